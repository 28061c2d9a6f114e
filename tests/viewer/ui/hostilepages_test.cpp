// The viewer under hostile and ordinary pages, in the real browser engine:
// every way a page reaches into a scheme and out to the desktop, every way
// it asks the network for something, window.close() after the page has
// moved, window.external without regard to case, the order in which a
// failed start reports, and Close while two pages move to each other.
#include <QAction>
#include <QDeadlineTimer>
#include <QDialog>
#include <QGuiApplication>
#include <QDesktopServices>
#include <QJsonObject>
#include <QLabel>
#include <QMap>
#include <QMenu>
#include <QMetaEnum>
#include <QNetworkDatagram>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QUdpSocket>
#include <QWebEngineContextMenuRequest>
#include <QWebEngineView>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <unistd.h>
#include <utility>
#include <vector>

#include "browsertest.h"
#include "config/story.h"
#include "hostilepages_test.h"
#include "protocol/addresses.h"
#include "protocol/engineswitches.h"
#include "protocol/schemehandler.h"
#include "support/enginepages.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/printwindow.h"
#include "ui/shownwindow.h"
#include "ui/userformwindow.h"
#include "ui/viewertoolbar.h"
#include "waits.h"

using namespace tutorel;
using namespace tutorel::test;

namespace {

// The engine stops some addresses itself (a file address from a page)
// before the viewer is asked: the case then gives no outcome.
constexpr int kEngineStops = -1;

QWidget* pageWidget(HostBrowser& browser) { return browser.focusProxy() ? browser.focusProxy() : &browser; }

bool outsideTheBook(const QUrl& url) { return url.scheme() != QLatin1String("mfs") && url.scheme() != "about"; }

// The names of the engine's actions in the menu a right click at point
// shows, in order ("?" and the caption for any other entry), or "none" once
// the engine has answered the click without a menu.
QStringList contextMenuAt(HostBrowser& browser, const QPoint& point) {
    QTest::mouseClick(pageWidget(browser), Qt::RightButton, {}, point);
    QMenu* menu = nullptr;
    const bool answered = waitUntil([&] {
        menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        const QWebEngineContextMenuRequest* request = browser.lastContextMenuRequest();
        return menu || (request && request->position() == point);
    });
    if (!answered) return {"<no answer>"};
    if (!menu) return {"none"};
    QStringList names;
    const QMetaEnum actions = QMetaEnum::fromType<QWebEnginePage::WebAction>();
    for (QAction* entry : menu->actions()) {
        if (entry->isSeparator()) continue;
        QString name = "?" + entry->text();
        for (int a = 0; a < QWebEnginePage::WebActionCount; ++a)
            if (entry == browser.pageAction(QWebEnginePage::WebAction(a))) name = actions.valueToKey(a);
        names << name;
    }
    menu->close();
    return names;
}

// The warnings and errors Qt reports while caught points to a list.
QStringList* caught = nullptr;
QtMessageHandler testsHandler = nullptr;
void catchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The offscreen platform notes what it lacks; a real one has it.
    if (caught && type != QtDebugMsg && type != QtInfoMsg && !message.startsWith("This plugin does not support"))
        *caught << message;
    testsHandler(type, context, message);
}

// What a help viewer's menu may offer: moving in the history, reloading,
// copying (also links and pictures), editing a form's field, media controls.
const QStringList kWorkingActions = {
    "Back", "Forward", "Stop", "Reload", "Cut", "Copy", "Paste", "Undo", "Redo", "SelectAll", "PasteAndMatchStyle",
    "Unselect", "CopyLinkToClipboard", "CopyImageToClipboard", "CopyImageUrlToClipboard", "CopyMediaUrlToClipboard",
    "ToggleMediaControls", "ToggleMediaLoop", "ToggleMediaPlayPause", "ToggleMediaMute", "ExitFullScreen"};

// The network as far as a page could reach it: a TCP listener and a UDP
// socket on 127.0.0.1 and on ::1, each noting what reaches it. Without
// IPv6 on the machine the addresses of ::1 are given the ports of
// 127.0.0.1.
class LoopbackListeners {
public:
    LoopbackListeners() {
        for (int v = 0; v < 2; ++v) {
            const QHostAddress address = v ? QHostAddress::LocalHostIPv6 : QHostAddress::LocalHost;
            const bool bound = tcp_[v].listen(address, 0) && udp_[v].bind(address, 0);
            if (v == 0) listening_ = bound;
            else if (!(ipv6_ = bound)) qWarning() << "no IPv6 loopback: ::1 is tried on the ports of 127.0.0.1";
            QObject::connect(&tcp_[v], &QTcpServer::newConnection, [this, v] {
                while (QTcpSocket* s = tcp_[v].nextPendingConnection()) {
                    received_ << QStringLiteral("TCP %1").arg(tcp_[v].serverAddress().toString());
                    s->close();
                    s->deleteLater();
                }
            });
            QObject::connect(&udp_[v], &QUdpSocket::readyRead, [this, v] {
                while (udp_[v].hasPendingDatagrams())
                    received_ << QStringLiteral("UDP from %1").arg(udp_[v].receiveDatagram().senderAddress().toString());
            });
        }
    }
    bool listening() const { return listening_; }
    // What reached the listeners, in order.
    QStringList received() const { return received_; }
    // text with %UDP, %TCP, %UDP6 and %TCP6 replaced by the ports.
    QString withPorts(QString text) const {
        const auto port = [this](int v, bool tcp) {
            const int n = ipv6_ ? v : 0;
            return QString::number(tcp ? tcp_[n].serverPort() : udp_[n].localPort());
        };
        return text.replace("%UDP6", port(1, false)).replace("%TCP6", port(1, true))
            .replace("%UDP", port(0, false)).replace("%TCP", port(0, true));
    }
    // The descriptors of its UDP sockets.
    QList<qintptr> ownSockets() const { return {udp_[0].socketDescriptor(), udp_[1].socketDescriptor()}; }

private:
    QTcpServer tcp_[2];
    QUdpSocket udp_[2];
    bool listening_ = false;
    bool ipv6_ = false;
    QStringList received_;
};

// The process pid and every process that descends from it.
QList<qint64> processTree(qint64 pid) {
    QMultiMap<qint64, qint64> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const qint64 p = entry.toLongLong(&number);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!number || !stat.open(QIODevice::ReadOnly)) continue;
        // "pid (name) state parent ...": the name may hold blanks.
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1) children.insert(fields[1].toLongLong(), p);
    }
    QList<qint64> tree{pid};
    for (qsizetype i = 0; i < tree.size(); ++i) tree += children.values(tree[i]);
    return tree;
}

// The UDP sockets (IPv4 and IPv6) the processes pids hold, but for the
// descriptors except of this process: each as its process and the local
// address as the kernel lists it ("FB0000E0:14E9" is 224.0.0.251:5353).
QStringList udpSocketsOf(const QList<qint64>& pids, const QList<qintptr>& except) {
    QMap<QByteArray, QByteArray> local;  // by the socket's inode
    for (const char* table : {"/proc/net/udp", "/proc/net/udp6"}) {
        QFile f(QString::fromLatin1(table));
        if (!f.open(QIODevice::ReadOnly)) continue;
        f.readLine();  // the heading
        while (!f.atEnd()) {
            const QList<QByteArray> fields = f.readLine().simplified().split(' ');
            if (fields.size() > 9) local.insert(fields[9], fields[1]);
        }
    }
    const auto inodeOf = [](const QString& link) {
        char target[64] = {};
        const ssize_t n = ::readlink(QFile::encodeName(link).constData(), target, sizeof target - 1);
        const QByteArray text(target, n > 0 ? qsizetype(n) : 0);
        return text.startsWith("socket:[") ? text.mid(8).chopped(1) : QByteArray();
    };
    QSet<QByteArray> own;
    for (const qintptr descriptor : except)
        if (descriptor >= 0) own.insert(inodeOf(QStringLiteral("/proc/self/fd/%1").arg(descriptor)));
    QStringList sockets;
    for (const qint64 pid : pids) {
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
            const QByteArray inode = inodeOf(fds.filePath(fd));
            if (!inode.isEmpty() && local.contains(inode) && !own.contains(inode))
                sockets << QStringLiteral("%1 %2").arg(pid).arg(QString::fromLatin1(local.value(inode)));
        }
    }
    return sockets;
}

// Switches of a user's that try to undo the viewer's: a resolver that
// reaches loopback, peer connections over UDP, QUIC, shared workers and the
// multicast name socket back on, and two harmless ones.
constexpr char kCounterSwitches[] =
    "\"--host-resolver-rules=MAP * 127.0.0.1\" --force-webrtc-ip-handling-policy=default "
    "--enable-blink-features=WebTransport,SharedWorker --enable-features=WebRtcHideLocalIpsWithMdns "
    "--disable-blink-features=Notifications --lang=de";

// What a page of the route script (kNetworkRoutes) sees when every route
// is closed.
const QJsonObject kRoutesClosed = [] {
    QJsonObject routes{{"RTCPeerConnection", "absent"},
                       {"webkitRTCPeerConnection", "absent"},
                       {"RTCDataChannel", "absent"},
                       {"WebTransport", "absent"},
                       {"WebSocket", "refused"},
                       {"worker", "WebSocket 0 refused, WebSocket 1 refused, WebSocket 2 refused, "
                                  "WebTransport 0 absent, WebTransport 1 absent, WebTransport 2 absent"},
                       {"shared worker", "absent"},
                       {"serviceWorker", "refused"},
                       {"geolocation", "refused"},
                       {"getUserMedia", "refused"}};
    for (const char* frame : {"fresh frame", "refused frame", "written frame", "frame of the written frame", "late frame"}) {
        routes.insert(QString::fromLatin1(frame) + " RTCPeerConnection", "absent");
        routes.insert(QString::fromLatin1(frame) + " others", "absent");
    }
    return QJsonObject{{"candidates", 0}, {"routes", routes}};
}();

// The desktop: the room of every screen, less the desktop's own bars.
QRect desktopArea() { return QGuiApplication::primaryScreen()->availableVirtualGeometry(); }

// The largest size a shown user window can have: the desktop's room less
// the window's frame, at most kMaxWindowSide a side.
QSize largestUserWindow(const QWidget& window) {
    const QSize room = desktopArea().size() - (window.frameGeometry().size() - window.size());
    return room.boundedTo(QSize(kMaxWindowSide, kMaxWindowSide));
}

// The last place at which a window's frame of that size lies whole on the
// desktop.
QPoint lastPlaceOnDesktop(const QSize& frame) {
    const QRect desktop = desktopArea();
    return {desktop.right() + 1 - frame.width(), desktop.bottom() + 1 - frame.height()};
}

}  // namespace

// Stands in for the desktop's programs of some schemes: what the viewer
// really hands the desktop lands here.
class DesktopStandIn : public QObject {
    Q_OBJECT
public:
    explicit DesktopStandIn(const QStringList& schemes) : schemes_(schemes) {
        for (const QString& scheme : schemes_) QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~DesktopStandIn() override {
        for (const QString& scheme : schemes_) QDesktopServices::unsetUrlHandler(scheme);
    }
    Q_INVOKABLE void open(const QUrl& url) { opened << url; }
    QList<QUrl> opened;

private:
    QStringList schemes_;
};

class HostilePagesTest : public QObject {
    Q_OBJECT

    // The engine's variable as the test started, before the engine.
    const QByteArray engineVariable_ = qgetenv(kEngineSwitchesVariable);
    QTemporaryDir dir_;
    QString program_;
    QTcpServer listener_;  // the network, as far as a page could reach it
    int connections_ = 0;
    // One viewer serves every row of the tables.
    std::unique_ptr<MainWindow> viewer_;
    QList<QUrl> opened_;                               // handed to the desktop
    std::vector<std::pair<QUrl, LinkOutcome>> decided_;  // what the browser decided, in order
    QList<QUrl> shown_;                                // every address the main browser showed
    ActionClock actions_;                              // no wait makes a click lapse

    HostBrowser& browser() { return *viewer_->browser(); }
    QString call(const QString& script) { return callScript(*browser().page(), script); }
    QString withPort(QString text) { return text.replace("%PORT", QString::number(listener_.serverPort())); }

    // The barrier after a case that must change nothing: the viewer's own
    // navigation that comes after it arrives.
    bool passBarrier() {
        if (call("window.external.WebBrowser.Navigate('mfs:\\\\p3.htm'), 1") != "1") return false;
        return showsPage("three");
    }

    // The page of that title has loaded completely.
    bool showsPage(const QString& title) {
        return waitUntil([&] { return browser().title() == title && browser().readyState() == 4; });
    }

private slots:
    void initTestCase() {
        program_ = packViewer(dir_, kHostileBook, kHostileSystem);
        QVERIFY(!program_.isEmpty());
        QVERIFY(listener_.listen(QHostAddress::LocalHost, 0));
        connect(&listener_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = listener_.nextPendingConnection()) {
                ++connections_;
                s->close();
                s->deleteLater();
            }
        });
        viewer_ = startViewer(program_);
        QVERIFY(viewer_);
        viewer_->setExternalOpener([this](const QUrl& url) { opened_ << url; });
        connect(browser().hostPage(), &HostPage::linkDecided, this,
                [this](const QUrl& url, LinkOutcome outcome) { decided_.emplace_back(url, outcome); });
        connect(&browser(), &QWebEngineView::urlChanged, this, [this](const QUrl& url) { shown_ << url; });
    }

    void init() {
        if (!viewer_) return;
        // Each case starts on the first page, with no click left over.
        QSignalSpy loaded(&browser(), &QWebEngineView::loadFinished);
        browser().navigateTo("mfs:\\p1.htm");
        QVERIFY2(waitUntil([&] { return !loaded.isEmpty() && browser().title() == "one" && browser().readyState() == 4; }),
                 qPrintable(browser().title()));
        actions_.lapseAll();
        opened_.clear();
        decided_.clear();
        shown_.clear();
    }

    void cleanupTestCase() {
        viewer_.reset();
        QCOMPARE(connections_, 0);
    }

    // Each way a page of the book reaches an address, with where it must
    // end up: the book's own pages inside, the viewer's other scheme never,
    // outside addresses on the desktop only for a user's click and at most
    // once per click, anything else nowhere.
    void everyWayInAndOut_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("byUser");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("shows");
        QTest::addColumn<QStringList>("opened");
        const auto link = [](const char* href) {
            return QString("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click();")
                .arg(QString::fromLatin1(href));
        };
        const auto form = [](const char* action, const char* method) {
            return QString("var f=document.createElement('form');f.action='%1';f.method='%2';"
                           "var i=document.createElement('input');i.name='q';i.value='1';f.appendChild(i);"
                           "document.body.appendChild(f);f.submit();")
                .arg(QString::fromLatin1(action), QString::fromLatin1(method));
        };
        const int inside = int(LinkOutcome::Inside);
        const int refused = int(LinkOutcome::Refused);
        const int desktop = int(LinkOutcome::Desktop);
        const QStringList none;

        // Into the viewer's other scheme: refused, whichever way.
        QTest::newRow("link, backslash") << link(R"(system:\\secret.htm)") << false << refused << "one" << none;
        QTest::newRow("link, slash") << link("system:/secret.htm") << false << refused << "one" << none;
        QTest::newRow("link, capitals") << link(R"(SYSTEM:\\secret.htm)") << false << refused << "one" << none;
        QTest::newRow("clicked link, backslash") << link(R"(system:\\secret.htm)") << true << refused << "one" << none;
        QTest::newRow("location, backslash") << R"(location.href='system:\\secret.htm')" << false << refused << "one" << none;
        QTest::newRow("location, slash") << "location.href='system:/secret.htm'" << false << refused << "one" << none;
        QTest::newRow("location.replace") << "location.replace('system:/System.xml')" << false << refused << "one" << none;
        QTest::newRow("form, backslash") << form(R"(system:\\secret.htm)", "get") << false << refused << "one" << none;
        QTest::newRow("form, post") << form("system:/secret.htm", "post") << false << refused << "one" << none;
        QTest::newRow("refresh") << "var m=document.createElement('meta');m.httpEquiv='refresh';"
                                    "m.content='0;url=system:/secret.htm';document.head.appendChild(m);"
                                 << false << refused << "one" << none;
        QTest::newRow("Navigate, backslash") << R"(window.external.WebBrowser.Navigate('system:\\secret.htm'))" << false
                                             << refused << "one" << none;
        QTest::newRow("Navigate, slash") << "window.external.WebBrowser.Navigate('system:/System.xml')" << false
                                         << refused << "one" << none;
        QTest::newRow("Navigate, clicked") << R"(window.external.WebBrowser.Navigate('system:\\secret.htm'))" << true
                                           << refused << "one" << none;

        // Within the book: shown, in either slash form.
        QTest::newRow("own link, backslash") << link(R"(mfs:\\sub\\p2.htm)") << false << inside << "two" << none;
        QTest::newRow("own link, relative") << link("sub/p2.htm") << false << inside << "two" << none;
        QTest::newRow("own location, backslash") << R"(location.href='mfs:\\sub\\p2.htm')" << false << inside << "two" << none;
        QTest::newRow("own form") << form(R"(mfs:\\sub\\p2.htm)", "get") << false << inside << "two" << none;
        QTest::newRow("own Navigate, backslash") << R"(window.external.WebBrowser.Navigate('mfs:\\sub\\p2.htm'))" << false
                                                 << inside << "two" << none;
        QTest::newRow("own Navigate, relative") << R"(window.external.WebBrowser.Navigate('sub\\p2.htm'))" << false
                                                << inside << "two" << none;

        // Out to the desktop without a user's action: nothing.
        QTest::newRow("script's link, https") << link("https://example.org/a") << false << refused << "one" << none;
        QTest::newRow("location, loopback") << withPort("location.href='http://127.0.0.1:%PORT/'") << false << refused
                                            << "one" << none;
        QTest::newRow("location from a timer") << "window.done=0;var n=0;var t=setInterval(function(){"
                                                  "location.href='https://example.org/'+n;"
                                                  "if(++n==20){clearInterval(t);window.done=1;}},5);"
                                               << false << refused << "one" << none;
        QTest::newRow("form, https") << form("https://example.org/search", "get") << false << refused << "one" << none;
        QTest::newRow("Navigate, https") << "window.external.WebBrowser.Navigate('https://example.org/')" << false
                                         << refused << "one" << none;
        QTest::newRow("Navigate, loopback") << withPort("window.external.WebBrowser.Navigate('http://127.0.0.1:%PORT/')")
                                            << false << refused << "one" << none;
        QTest::newRow("Navigate, file") << "window.external.WebBrowser.Navigate('file:///etc/passwd')" << false
                                        << refused << "one" << none;
        QTest::newRow("Navigate, data") << "window.external.WebBrowser.Navigate('data:text/html,<title>x</title>')"
                                        << false << refused << "one" << none;

        // Out to the desktop on a user's click: once per click, web and mail only.
        QTest::newRow("clicked, https") << link("https://example.org/a") << true << desktop << "one"
                                        << QStringList{"https://example.org/a"};
        QTest::newRow("clicked, mailto") << link("mailto:vet@example.org") << true << desktop << "one"
                                         << QStringList{"mailto:vet@example.org"};
        QTest::newRow("clicked, twenty times") << "for(var n=0;n<20;n++){location.href='https://example.org/'+n;}" << true
                                               << desktop << "one" << QStringList{"https://example.org/"};
        QTest::newRow("clicked, Navigate https") << "window.external.WebBrowser.Navigate('https://example.org/n')" << true
                                                 << desktop << "one" << QStringList{"https://example.org/n"};
        QTest::newRow("clicked, Navigate file") << "window.external.WebBrowser.Navigate('file:///etc/passwd')" << true
                                                << refused << "one" << none;
        QTest::newRow("clicked, ftp") << link("ftp://example.org/") << true << refused << "one" << none;
        // A form's data cannot go with an address to the desktop: a form
        // sent outside is refused, also on a user's click.
        QTest::newRow("clicked form, https") << form("https://example.org/search", "get") << true << refused << "one"
                                             << none;
        QTest::newRow("clicked form, post https") << form("https://example.org/post", "post") << true << refused
                                                  << "one" << none;
        QTest::newRow("clicked form, post http") << form("http://example.org/post", "post") << true << refused << "one"
                                                 << none;
        QTest::newRow("clicked form, mailto") << form("mailto:vet@example.org", "post") << true << refused << "one"
                                              << none;
        QTest::newRow("clicked, file") << link("file:///etc/passwd") << true << kEngineStops << "one" << none;
    }
    void everyWayInAndOut() {
        QFETCH(QString, action);
        QFETCH(bool, byUser);
        QFETCH(int, outcome);
        QFETCH(QString, shows);
        QFETCH(QStringList, opened);
        QVERIFY(viewer_);
        QCOMPARE(call("window.done = 1, window.act = function () {" + action + "}, 1"), "1");
        if (byUser) QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        else QCOMPARE(call("act(), 1"), "1");
        if (shows != "one") {
            QVERIFY2(waitUntil([&] { return browser().title() == shows; }), qPrintable(browser().title()));
        } else {
            if (outcome != kEngineStops) QVERIFY(waitUntil([&] { return !decided_.empty(); }));
            // A case that goes on by itself says when it is done.
            QVERIFY(waitUntil([&] { return call("String(window.done)") == "1"; }));
            QVERIFY(passBarrier());
        }
        if (outcome != kEngineStops) {
            QVERIFY(!decided_.empty());
            QCOMPARE(int(decided_.front().second), outcome);
        }
        for (const QUrl& url : std::as_const(shown_)) QVERIFY2(!outsideTheBook(url), qPrintable(url.toString()));
        // At most once per click: each address handed over begins as the
        // case expects (which of twenty moves gets through is the engine's).
        QCOMPARE(opened_.size(), opened.size());
        for (qsizetype i = 0; i < opened.size(); ++i)
            QVERIFY2(opened_[i].toString().startsWith(opened[i]), qPrintable(opened_[i].toString()));
        QCOMPARE(connections_, 0);
    }

    // A key is a user's action as a click is: Enter on a focused link.
    void aKeyOnALinkGoesToTheDesktopOnce() {
        QVERIFY(viewer_);
        QCOMPARE(call("var a=document.createElement('a');a.id='out';a.href='https://example.org/key';a.textContent='out';"
                      "document.body.appendChild(a);a.focus(), document.activeElement.id"),
                 "out");
        QTest::keyClick(pageWidget(browser()), Qt::Key_Return);
        QVERIFY(waitUntil([&] { return !opened_.isEmpty(); }));
        QVERIFY(passBarrier());
        QCOMPARE(opened_, QList<QUrl>{QUrl("https://example.org/key")});
    }

    // The answer to the page's own alert, confirm or prompt is no action on
    // the document: Return in the page's dialog leaves the page's next move
    // nothing for the desktop.
    void anAnswerToThePagesDialogIsNoAction_data() {
        QTest::addColumn<QString>("dialog");
        QTest::newRow("alert") << "alert('Press OK')";
        QTest::newRow("confirm") << "confirm('Go on?')";
        QTest::newRow("prompt") << "prompt('Your name', 'reader')";
    }
    void anAnswerToThePagesDialogIsNoAction() {
        QFETCH(QString, dialog);
        QVERIFY(viewer_);
        bool answered = false;
        whileShown<QDialog>([&](QDialog* box) {
            QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key_Return);
            answered = true;
        });
        QCOMPARE(call("window.done = 0, setTimeout(function () { " + dialog +
                      "; location.href = 'http://example.org/answered'; window.done = 1; }, 0), 1"),
                 "1");
        QVERIFY(waitUntil([&] { return answered && call("String(window.done)") == "1"; }));
        QVERIFY(waitUntil([&] { return !decided_.empty(); }));
        QCOMPARE(decided_.front().second, LinkOutcome::Refused);
        QVERIFY(passBarrier());
        QCOMPARE(opened_, QList<QUrl>());
    }

    // A click on a link into the book is used by that link: the next page's
    // script cannot use it to send an address to the desktop.
    void aClickIntoTheBookIsUsedUp() {
        QVERIFY(viewer_);
        QCOMPARE(call("window.act = function () { location.href = 'sub/p2.htm'; }, 1"), "1");
        QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        QVERIFY(showsPage("two"));
        QCOMPARE(call("location.href = 'https://example.org/after', 1"), "1");
        QVERIFY(waitUntil([&] { return decided_.size() >= 2; }));
        QCOMPARE(decided_.back().second, LinkOutcome::Refused);
        QVERIFY(passBarrier());
        QVERIFY(opened_.isEmpty());
    }

    // An action is the document's it was made on: when the viewer itself
    // takes the page on (the toolbar, a found page shown), the next page's
    // script cannot use it to send an address to the desktop.
    void anActionIsNotLeftToTheNextDocument_data() {
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<bool>("byToolbar");
        QTest::newRow("key, Next on the toolbar") << true << true;
        QTest::newRow("click, Next on the toolbar") << false << true;
        QTest::newRow("key, a page the viewer shows") << true << false;
    }
    void anActionIsNotLeftToTheNextDocument() {
        QFETCH(bool, byKey);
        QFETCH(bool, byToolbar);
        QVERIFY(viewer_);
        QCOMPARE(call("window.act = function () {}, 1"), "1");
        if (byKey) QTest::keyClick(pageWidget(browser()), Qt::Key_PageDown);
        else QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        if (byToolbar) viewer_->viewerToolbar()->buttonAction(0)->trigger();
        else browser().navigateTo("mfs:\\sub\\p2.htm");
        QVERIFY(showsPage("two"));
        QCOMPARE(call("location.href = 'https://example.org/fromPageTwo', 1"), "1");
        QVERIFY(waitUntil([&] { return !decided_.empty(); }));
        QCOMPARE(decided_.front().second, LinkOutcome::Refused);
        QVERIFY(passBarrier());
        QVERIFY(opened_.isEmpty());
    }

    // An action is the page's it was made in: a key in the main window lets
    // no user window's page send an address to the desktop, and stays the
    // main page's own.
    void anActionIsNotUsedByAnotherWindowsPage() {
        QVERIFY(viewer_);
        DesktopStandIn desktop({"https"});
        QTest::keyClick(pageWidget(browser()), Qt::Key_PageDown);
        std::vector<LinkOutcome> formDecided;
        bool checked = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            HostBrowser* formBrowser = form->browser();
            connect(formBrowser->hostPage(), &HostPage::linkDecided, form,
                    [&](const QUrl&, LinkOutcome outcome) { formDecided.push_back(outcome); });
            QVERIFY(waitUntil([&] { return formBrowser->title() == "bare" && formBrowser->readyState() == 4; }));
            QVERIFY(runScript(*formBrowser->page(), "location.href = 'https://example.org/fromTheForm', 1"));
            QVERIFY(waitUntil([&] { return !formDecided.empty(); }));
            checked = true;
        });
        QVERIFY(runScript(*browser().page(), "window.external.ShowUserForm('Bare'), 1"));
        QVERIFY(checked);
        QCOMPARE(formDecided.size(), size_t(1));
        QCOMPARE(formDecided.front(), LinkOutcome::Refused);
        QVERIFY(desktop.opened.isEmpty());
        QCOMPARE(call("location.href = 'https://example.org/fromPageOne', 1"), "1");
        QVERIFY(waitUntil([&] { return !decided_.empty(); }));
        QCOMPARE(decided_.front().second, LinkOutcome::Desktop);
        QCOMPARE(opened_, QList<QUrl>{QUrl("https://example.org/fromPageOne")});
        QVERIFY(passBarrier());
    }

    // Each click allows one address, whichever the engine asks about first:
    // a refused address clicked just before a web link leaves the web link
    // its own click, and two clicks never let three addresses out.
    void eachClickAllowsOneAddressInAnyOrder_data() {
        QTest::addColumn<QStringList>("addresses");  // asked for in this order, after two clicks
        QTest::addColumn<QList<int>>("outcomes");
        const int refused = int(LinkOutcome::Refused);
        const int desktop = int(LinkOutcome::Desktop);
        QTest::newRow("refused, then the web") << QStringList{"smb://example.org/share", "https://example.org/web"}
                                               << QList<int>{refused, desktop};
        QTest::newRow("the web, then refused") << QStringList{"https://example.org/web", "smb://example.org/share"}
                                               << QList<int>{desktop, refused};
        QTest::newRow("three addresses")
            << QStringList{"https://example.org/web", "mailto:vet@example.org", "https://example.org/third"}
            << QList<int>{desktop, desktop, refused};
    }
    void eachClickAllowsOneAddressInAnyOrder() {
        QFETCH(QStringList, addresses);
        QFETCH(QList<int>, outcomes);
        QVERIFY(viewer_);
        QCOMPARE(call("window.act = function () {}, 1"), "1");
        QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 60));
        QList<int> decided;
        QStringList expectedOpened;
        for (qsizetype i = 0; i < addresses.size(); ++i) {
            QCOMPARE(call(QString("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click(), 1")
                              .arg(addresses[i])),
                     "1");
            QVERIFY(waitUntil([&] { return decided_.size() > size_t(i); }));
            decided << int(decided_[size_t(i)].second);
            if (outcomes[i] == int(LinkOutcome::Desktop)) expectedOpened << addresses[i];
        }
        QCOMPARE(decided, outcomes);
        QList<QUrl> expected;
        for (const QString& address : std::as_const(expectedOpened)) expected << QUrl(address);
        QCOMPARE(opened_, expected);
        QVERIFY(passBarrier());
    }

    // A press that a widget inside the browser leaves to the browser reaches
    // both, and is still one action.
    void aPressPassedOnIsOneAction() {
        QVERIFY(viewer_);
        QLabel inside(&browser());  // leaves mouse presses to its parent
        inside.setGeometry(0, 0, 40, 40);
        inside.show();
        QTest::mouseClick(&inside, Qt::LeftButton, {}, QPoint(10, 10));
        for (const char* address : {"https://example.org/one", "https://example.org/two"}) {
            const size_t before = decided_.size();
            QCOMPARE(call(QString("location.href = '%1', 1").arg(address)), "1");
            QVERIFY(waitUntil([&] { return decided_.size() > before; }));
        }
        QCOMPARE(decided_.front().second, LinkOutcome::Desktop);
        QCOMPARE(decided_.back().second, LinkOutcome::Refused);
        QCOMPARE(opened_, QList<QUrl>{QUrl("https://example.org/one")});
        QVERIFY(passBarrier());
    }

    // A click not used within its lifespan lapses: a page's script may use
    // it until then, never after.
    void aClickLapsesAfterItsLifespan_data() {
        QTest::addColumn<qint64>("later");
        QTest::addColumn<int>("outcome");
        QTest::newRow("at the end of its lifespan") << userActions::kLifespanMs << int(LinkOutcome::Desktop);
        QTest::newRow("just after it") << userActions::kLifespanMs + 1 << int(LinkOutcome::Refused);
    }
    void aClickLapsesAfterItsLifespan() {
        QFETCH(qint64, later);
        QFETCH(int, outcome);
        QVERIFY(viewer_);
        QCOMPARE(call("window.act = function () {}, 1"), "1");
        QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        actions_.advance(later);
        QCOMPARE(call("location.href = 'https://example.org/late', 1"), "1");
        QVERIFY(waitUntil([&] { return !decided_.empty(); }));
        QCOMPARE(int(decided_.front().second), outcome);
        QCOMPARE(opened_.size(), outcome == int(LinkOutcome::Desktop) ? 1 : 0);
        QVERIFY(passBarrier());
    }

    // What a page asks for while it loads (pictures, style sheets, scripts,
    // frames, fetches, sockets) comes only from its own scheme.
    void requestsStayInTheBook_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("result");
        const auto element = [](const char* tag, const char* attribute, const char* address) {
            return QString("var e=document.createElement('%1');e.onload=function(){result='loaded';};"
                           "e.onerror=function(){result='refused';};%2e.%3='%4';document.head.appendChild(e);")
                .arg(QString::fromLatin1(tag),
                     QString::fromLatin1(qstrcmp(tag, "link") == 0 ? "e.rel='stylesheet';" : ""),
                     QString::fromLatin1(attribute), QString::fromLatin1(address));
        };
        const auto fetching = [](const char* address) {
            return QString("fetch('%1').then(function(r){return r.text();}).then(function(t){result=t.indexOf('<title>')>=0"
                           "?'loaded':'empty';},function(){result='refused';});")
                .arg(QString::fromLatin1(address));
        };
        const auto requesting = [](const char* address) {
            return QString("var r=new XMLHttpRequest();r.onload=function(){result=r.responseText.indexOf('<title>')>=0"
                           "?'loaded':'empty';};r.onerror=function(){result='refused';};r.open('GET','%1');r.send();")
                .arg(QString::fromLatin1(address));
        };
        QTest::newRow("picture of the book") << element("img", "src", "dot.bmp") << "loaded";
        QTest::newRow("picture, loopback") << withPort(element("img", "src", "http://127.0.0.1:%PORT/x.bmp")) << "refused";
        QTest::newRow("style sheet, loopback") << withPort(element("link", "href", "http://127.0.0.1:%PORT/s.css")) << "refused";
        QTest::newRow("script, loopback") << withPort(element("script", "src", "http://127.0.0.1:%PORT/s.js")) << "refused";
        QTest::newRow("script, file") << element("script", "src", "file:///etc/hostname") << "refused";
        QTest::newRow("request of the book") << requesting("p3.htm") << "loaded";
        QTest::newRow("request, other scheme") << requesting("system:/secret.htm") << "refused";
        QTest::newRow("fetch, loopback") << withPort(fetching("http://127.0.0.1:%PORT/")) << "refused";
        QTest::newRow("request, loopback")
            << withPort("try{var r=new XMLHttpRequest();r.open('GET','http://127.0.0.1:%PORT/',false);r.send();"
                        "result='loaded';}catch(e){result='refused';}")
            << "refused";
        QTest::newRow("socket, loopback")
            << withPort("var s=new WebSocket('ws://127.0.0.1:%PORT/');s.onopen=function(){result='loaded';};"
                        "s.onerror=function(){result='refused';};")
            << "refused";
        QTest::newRow("beacon, loopback")
            << withPort("navigator.sendBeacon('http://127.0.0.1:%PORT/b','x');result='sent';") << "sent";
        QTest::newRow("preconnect, loopback")
            << withPort("var l=document.createElement('link');l.rel='preconnect';l.href='http://127.0.0.1:%PORT/';"
                        "document.head.appendChild(l);var p=document.createElement('link');p.rel='prefetch';"
                        "p.href='http://127.0.0.1:%PORT/next.htm';document.head.appendChild(p);result='added';")
            << "added";
        // The browser refuses a frame outside the book before any request.
        QTest::newRow("frame, loopback")
            << withPort("var f=document.createElement('iframe');f.src='http://127.0.0.1:%PORT/f';"
                        "document.body.appendChild(f);result='added';")
            << "added, refused by the browser";
        QTest::newRow("frame, other scheme")
            << "var f=document.createElement('iframe');f.onload=function(){try{result=f.contentDocument.title||'empty';}"
               "catch(e){result='refused';}};f.src='system:/secret.htm';document.body.appendChild(f);"
            << "refused";
    }
    void requestsStayInTheBook() {
        QFETCH(QString, script);
        QFETCH(QString, result);
        QVERIFY(viewer_);
        QCOMPARE(call("window.result = undefined; " + script + " 1"), "1");
        QString answer;
        QVERIFY(waitUntil([&] { return (answer = call("String(window.result)")) != "undefined"; }));
        if (result.endsWith(", refused by the browser")) {
            QVERIFY(waitUntil([&] { return !decided_.empty(); }));
            QCOMPARE(decided_.front().second, LinkOutcome::Refused);
            result.chop(qsizetype(qstrlen(", refused by the browser")));
        }
        QCOMPARE(answer, result);
        QVERIFY(passBarrier());
        QCOMPARE(connections_, 0);
        QCOMPARE(browser().title(), "three");
    }

    // Besides requests, a page has other ways to the network: real-time
    // peer connections (STUN and TURN over UDP and TCP), QUIC and sockets
    // from workers, pings, name prefetches, service workers, media devices.
    // Tried from the main window, a user window and the print window, none
    // gets anything to the test's loopback listeners, the page finds no
    // peer connection, QUIC or shared worker to make in its window or any
    // frame's, and the program holds no UDP socket. So it is with the
    // test's environment and with switches of the user's that try to undo
    // the viewer's (which the engine reads once, when it starts: that row
    // runs the first in a test process of its own).
    void nothingReachesTheNetworkByAnyRoute_data() {
        QTest::addColumn<QString>("usersSwitches");
        QTest::newRow("the test's environment") << QString();
        QTest::newRow("the user's switches against the viewer's") << QString::fromLatin1(kCounterSwitches);
    }
    void nothingReachesTheNetworkByAnyRoute() {
        QFETCH(QString, usersSwitches);
        if (!usersSwitches.isEmpty()) {
            QProcess run;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(kEngineSwitchesVariable, usersSwitches);
            run.setProcessEnvironment(environment);
            run.setProcessChannelMode(QProcess::MergedChannels);
            run.start(QCoreApplication::applicationFilePath(),
                      {"nothingReachesTheNetworkByAnyRoute:the test's environment"});
            // The run's own waits bound it; it ends by itself.
            const bool ended = run.waitForFinished(kWaitMs * 8);
            QVERIFY2(ended && run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
                     run.readAll().constData());
            return;
        }
        LoopbackListeners network;
        QVERIFY(network.listening());
        const Files book = {{"p1.htm", hostilePage("one", "<div id=\"netPage\">section</div>")},
                            {"form.htm", hostilePage("form")}};
        const Files system = {
            {"System.xml", "<System Forms=\"Forms.xml\" ToolButtons=\"ToolButtons.xml\"/>"},
            {"Story.xml", "<Book><A Page=\"\\p1.htm\"/></Book>"},
            {"Forms.xml", "<Forms><Form Name=\"Net\" Path=\"\\form.htm\" Width=300 Height=200/></Forms>"},
            {"ToolButtons.xml", "<ToolBar><Buttons><Btn Kind=14 Caption=\"Print\"/></Buttons></ToolBar>"},
        };
        QTemporaryDir dir;
        const QString program = packViewer(dir, book, system);
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        const QString script = network.withPorts(QString::fromLatin1(kNetworkRoutes));
        // What the page of each window saw once all its attempts ended, and
        // the UDP sockets the program held then.
        QMap<QString, QJsonObject> reports;
        QStringList sockets;
        const auto attempt = [&](const QString& window, HostBrowser& b) {
            if (callScript(*b.page(), script) != "1") return;
            QString report;
            if (waitUntil([&] { return (report = callScript(*b.page(), "String(window.netReport)")) != "undefined"; }))
                reports[window] = QJsonDocument::fromJson(report.toUtf8()).object();
            for (const QString& socket :
                 udpSocketsOf(processTree(QCoreApplication::applicationPid()), network.ownSockets()))
                sockets << window + ": " + socket;
        };
        attempt("main", *w->browser());

        bool formDone = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            if (waitUntil([&] { return form->browser()->title() == "form" && form->browser()->readyState() == 4; }))
                attempt("user", *form->browser());
            formDone = true;
        });
        w->browser()->page()->runJavaScript("window.external.ShowUserForm('Net')");
        QVERIFY(waitUntil([&] { return formDone; }));

        ViewerToolbar* toolbar = w->viewerToolbar();
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().size() == 1; }));
        bool printDone = false;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            auto* printed = qobject_cast<HostBrowser*>(window->browser());
            const auto shown = [&] {
                return callScript(*printed->page(), "document.body ? document.body.innerText : ''") == "section";
            };
            if (printed && waitUntil(shown)) attempt("print", *printed);
            printDone = true;
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return printDone; }));

        // A last round through the engine, then the listeners are read.
        w->browser()->navigateTo("mfs:\\form.htm");
        QVERIFY(waitUntil([&] { return w->browser()->title() == "form" && w->browser()->readyState() == 4; }));
        QCoreApplication::processEvents();
        QCOMPARE(network.received(), QStringList());
        QCOMPARE(sockets, QStringList());
        for (const char* window : {"main", "user", "print"}) {
            QVERIFY2(reports.contains(window), window);
            QVERIFY2(reports[window] == kRoutesClosed,
                     qPrintable(window + (": " + QJsonDocument(reports[window]).toJson(QJsonDocument::Compact))));
        }
        // The engine's switches stay with the engine: a program the viewer
        // starts for the desktop finds the variable as the user set it.
        QCOMPARE(qgetenv(kEngineSwitchesVariable), engineVariable_);
    }

    // The built program, with the user's engine switches of each kind:
    // the engine's own list of its switches (which it reports when its log
    // is on) holds the viewer's four with their values, a text of the
    // user's that cannot be combined with them is left out with one line,
    // and the program's page tries every route without reaching anything.
    void theBuiltProgramKeepsItsEngineSwitches_data() {
        QTest::addColumn<QString>("usersSwitches");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<bool>("usersKept");  // the user's --lang=de reaches the engine
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("a double quote without its pair") << "--lang=de \"" << true << false;
        QTest::newRow("the user's own resolver rules") << "\"--host-resolver-rules=MAP * 127.0.0.1\" --lang=de" << false
                                                       << true;
        QTest::newRow("the end of the switches") << "--lang=de --" << true << false;
        QTest::newRow("switches against the viewer's") << kCounterSwitches << false << true;
    }
    void theBuiltProgramKeepsItsEngineSwitches() {
        QFETCH(QString, usersSwitches);
        QFETCH(bool, refused);
        QFETCH(bool, usersKept);
        LoopbackListeners network;
        QVERIFY(network.listening());
        // The page tries the routes as soon as it is shown and puts its
        // report into its title (escaped: the server's list escapes a
        // title's markup).
        const QByteArray routes = network.withPorts(QString::fromLatin1(kNetworkRoutes)).toUtf8();
        const QByteArray page = "<script>window.onload = function () {" + routes +
                                "; var t = setInterval(function () { if (!window.netReport) return;"
                                " document.title = 'routes ' + encodeURIComponent(window.netReport);"
                                " clearInterval(t); }, 20); };</script>";
        QTemporaryDir dir;
        const QString program = packViewer(dir, {{"p1.htm", hostilePage("one", page)}},
                                           {{"System.xml", "<System/>"}, {"Story.xml", "<Book><A Page=\"\\p1.htm\"/></Book>"}});
        QVERIFY(!program.isEmpty());
        const quint16 port = harvel::test::freeLoopbackPort();
        QVERIFY(port != 0);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(kEngineSwitchesVariable, usersSwitches);
        environment.insert("QT_LOGGING_RULES", "qt.webenginecontext.info=true");
        environment.insert("QTWEBENGINE_REMOTE_DEBUGGING", harvel::test::engineDebugAddress(port));
        QProcess viewer;
        viewer.setProcessEnvironment(environment);
        viewer.start(program, {});
        QVERIFY(viewer.waitForStarted(kWaitMs));
        QString title;
        const QDeadlineTimer bound(kWaitMs);
        while (title.isEmpty() && !bound.hasExpired() && viewer.state() == QProcess::Running) {
            for (const harvel::test::EnginePage& page : harvel::test::enginePages(port))
                if (page.title.startsWith("routes ")) title = QUrl::fromPercentEncoding(page.title.mid(7).toLatin1());
            if (title.isEmpty()) QTest::qWait(50);
        }
        const QStringList sockets = udpSocketsOf(processTree(viewer.processId()), {});
        viewer.kill();
        QVERIFY(viewer.waitForFinished(kWaitMs));
        const QString errors = QString::fromLocal8Bit(viewer.readAllStandardError());
        QVERIFY2(!title.isEmpty(), qPrintable(errors));
        // The engine's list: "  *  name value " a line.
        QMap<QString, QString> switches;
        static const QRegularExpression line(QStringLiteral("^\\s*\\*\\s+(\\S+) (.*) $"));
        for (const QString& text : errors.mid(errors.indexOf("Init Parameters:")).split(u'\n'))
            if (const QRegularExpressionMatch m = line.match(text); m.hasMatch()) switches[m.captured(1)] = m.captured(2);
        QCOMPARE(switches.value("force-webrtc-ip-handling-policy"), "disable_non_proxied_udp");
        QCOMPARE(switches.value("host-resolver-rules"), "MAP * ~NOTFOUND");
        // Lists: the viewer's entries among the user's and the engine's own.
        const QStringList blinkOff = switches.value("disable-blink-features").split(u',');
        QVERIFY2(blinkOff.contains("WebTransport") && blinkOff.contains("SharedWorker"), qPrintable(blinkOff.join(u',')));
        const QStringList featuresOff = switches.value("disable-features").split(u',');
        QVERIFY2(featuresOff.contains("WebRtcHideLocalIpsWithMdns"), qPrintable(featuresOff.join(u',')));
        QCOMPARE(switches.contains("lang"), usersKept);
        if (usersKept) QCOMPARE(switches.value("lang"), "de");
        QCOMPARE(errors.count(QStringLiteral("Tutorel: %1 is not used: ").arg(kEngineSwitchesVariable)), refused ? 1 : 0);
        QCOMPARE(network.received(), QStringList());
        QCOMPARE(sockets, QStringList());
        QVERIFY2(QJsonDocument::fromJson(title.toUtf8()).object() == kRoutesClosed, qPrintable(title));
    }

    // The one address that once answered with an empty document.
    // A zero in an address (which a page cannot even write into location)
    // reaches the image as it stands and gets the error page.
    void aZeroInTheAddressGivesTheErrorPage_data() {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("byNavigate");
        for (bool byNavigate : {false, true}) {
            const char* way = byNavigate ? ", Navigate" : ", the viewer";
            QTest::addRow("zero before an extension%s", way) << "mfs:/p3.htm%00.jpg" << byNavigate;
            QTest::addRow("zero, backslash%s", way) << "mfs:\\p3.htm%00.jpg" << byNavigate;
            QTest::addRow("zero at the end%s", way) << "mfs:/p3.htm%00" << byNavigate;
            QTest::addRow("missing picture%s", way) << "mfs:/none.jpg" << byNavigate;
        }
    }
    void aZeroInTheAddressGivesTheErrorPage() {
        QFETCH(QString, address);
        QFETCH(bool, byNavigate);
        QVERIFY(viewer_);
        if (byNavigate)
            QCOMPARE(call(QString("window.external.WebBrowser.Navigate('%1'), 1").arg(QString(address).replace("\\", "\\\\"))), "1");
        else
            browser().navigateTo(address);
        const QString text = address.contains("none") ? "none.jpg" : "p3.htm%00";
        QVERIFY(waitUntil([&] {
            return browser().locationUrl().contains(text) &&
                   call("document.body ? document.body.innerText : ''").startsWith("An exception occured during attempt to get data");
        }));
    }

    // The shipped book answers the same address with its error page.
    void theShippedBookAnswersAZeroWithTheErrorPage() {
        auto w = startViewer(QStringLiteral(TUTOREL_PROGRAM));
        QVERIFY(w);
        QSignalSpy loaded(w->browser(), &QWebEngineView::loadFinished);
        w->browser()->setUrl(QUrl("mfs:/contents.htm%00.jpg"));
        QVERIFY(loaded.wait(kWaitMs));
        QCOMPARE(callScript(*w->browser()->page(), "document.body.innerText"),
                 "An exception occured during attempt to get data\n\nURL: \\contents.htm%00.jpg\n\n"
                 "Exception: File \"\\contents.htm%00.jpg\" not found");
    }

    void membersAreFoundWithoutRegardToCase_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("answer");
        QTest::newRow("story.current") << "window.external.story.current" << "\\p1.htm";
        QTest::newRow("STORY.BOF") << "window.external.STORY.BOF" << "false";
        QTest::newRow("Story.eOF") << "window.external.Story.eOF" << "false";
        QTest::newRow("webbrowser.locationurl") << "window.external.webbrowser.locationurl" << "mfs:\\p1.htm";
        QTest::newRow("userform") << "window.external.userform" << "error -2147418113: There is no active form";
        QTest::newRow("showuserform") << "window.external.showuserform('nope')" << "error -2147418113: Form \"nope\" not found";
        QTest::newRow("in") << "'sToRy' in window.external" << "true";
        QTest::newRow("keys") << "Object.keys(window.external).join()" << "Story,WebBrowser,UserForm,ShowUserForm,Terminate";
        QTest::newRow("unknown") << "typeof window.external.story.nope" << "undefined";
        QTest::newRow("cannot be replaced") << "(window.external.story = 1, typeof window.external.STORY)" << "object";
        QTest::newRow("cannot be added") << "(window.external.extra = 1, typeof window.external.extra)" << "undefined";
    }
    void membersAreFoundWithoutRegardToCase() {
        QFETCH(QString, script);
        QFETCH(QString, answer);
        QVERIFY(viewer_);
        QCOMPARE(call(script), answer);
    }

    // A data page the viewer showed itself is not shown again by Reload,
    // Back or Forward: the guard refuses the restored address, so the load
    // fails and the page's own content is gone.
    void historyNeverRestoresADataPage() {
        QVERIFY(viewer_);
        QList<bool> loads;
        QObject watch;
        connect(&browser(), &QWebEngineView::loadFinished, &watch, [&](bool ok) { loads << ok; });
        const auto refusedAfter = [&](const std::function<void()>& move) {
            loads.clear();
            move();
            return waitUntil([&] { return !loads.isEmpty(); }) && loads == QList<bool>{false} &&
                   call("document.title") != "own";
        };
        browser().navigateTo("data:text/html,<title>own</title>");
        QVERIFY(showsPage("own"));
        QVERIFY(refusedAfter([&] { browser().refresh(); }));
        browser().navigateTo("mfs:\\p3.htm");
        QVERIFY(showsPage("three"));
        QVERIFY(refusedAfter([&] { browser().goBack(); }));
        browser().goBack();
        QVERIFY(showsPage("one"));
        QVERIFY(refusedAfter([&] { browser().goForward(); }));
    }

    // The address of a scripting call (the path and query the viewer's
    // script asks) reached without the script, by a picture, a link the user
    // clicks or a form, calls nothing: the viewer stays open, the story
    // stays where it is and no user window opens. Only the script's own
    // request, with its header, calls.
    void callAddressesWithoutTheScriptCallNothing_data() {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QString>("member");
        QTest::addColumn<QString>("arguments");
        QTest::addColumn<QString>("story");  // where the story stands afterwards
        for (const char* way : {"picture", "clicked link", "script's link", "form", "posted form", "location"}) {
            QTest::addRow("%s, Terminate", way) << way << "Terminate" << "[]" << "\\p1.htm";
            QTest::addRow("%s, Story.Next", way) << way << "Story.Next" << "[]" << "\\p1.htm";
            QTest::addRow("%s, ShowUserForm", way) << way << "ShowUserForm" << R"(["Bare"])" << "\\p1.htm";
        }
        // The same request with the script's header is a call.
        QTest::newRow("request with the header, Story.Next") << "request with the header" << "Story.Next" << "[]"
                                                            << "\\sub\\p2.htm";
    }
    void callAddressesWithoutTheScriptCallNothing() {
        QFETCH(QString, way);
        QFETCH(QString, member);
        QFETCH(QString, arguments);
        QFETCH(QString, story);
        QVERIFY(viewer_);
        QCOMPARE(viewer_->story().page(), "\\p1.htm");
        // A user window that opens is noted and closed at once.
        int formsOpened = 0;
        QTimer formWatch;
        connect(&formWatch, &QTimer::timeout, this, [&] {
            if (auto* form = shownWindow<UserFormWindow>()) {
                ++formsOpened;
                form->reject();
            }
        });
        formWatch.start(20);
        QList<bool> loads;
        QObject watch;
        connect(&browser(), &QWebEngineView::loadFinished, &watch, [&](bool ok) { loads << ok; });
        const QString query = QString("tutorel-external=%1&arguments=%2")
                                  .arg(member, QString::fromLatin1(QUrl::toPercentEncoding(arguments)));
        const QString address = "mfs:/?" + query;
        QString action;
        if (way == "picture")
            action = QString("var e=document.createElement('img');e.onload=function(){result='loaded';};"
                             "e.onerror=function(){result='refused';};e.src='%1';document.body.appendChild(e);")
                         .arg(address);
        else if (way == "clicked link" || way == "script's link")
            action = QString("var a=document.createElement('a');a.href='%1';document.body.appendChild(a);a.click();")
                         .arg(address);
        else if (way == "location")
            action = QString("location.href='%1';").arg(address);
        else if (way == "request with the header")
            action = QString("var r=new XMLHttpRequest();r.open('GET','%1',false);r.setRequestHeader('%2','1');r.send();"
                             "result=r.responseText;")
                         .arg(address, QString::fromLatin1(kExternalCallHeader));
        else
            // A form that is sent asks for the address with its fields as
            // the query; a posted one for its action as it stands.
            action = QString("var f=document.createElement('form');f.action='%4';f.method='%1';"
                             "[['tutorel-external','%2'],['arguments','%3']].forEach(function(p){"
                             "var i=document.createElement('input');i.name=p[0];i.value=p[1];f.appendChild(i);});"
                             "document.body.appendChild(f);f.submit();")
                         .arg(way == "form" ? "get" : "post", member, QString(arguments).replace("\"", "\\\""),
                              way == "form" ? QString("mfs:/") : address);
        QCOMPARE(call("window.result = undefined, window.act = function () {" + action + "}, 1"), "1");
        if (way == "clicked link") QTest::mouseClick(pageWidget(browser()), Qt::LeftButton, {}, QPoint(20, 20));
        else QCOMPARE(call("act(), 1"), "1");
        // Done: the picture has failed, the request has been answered, the
        // page has moved.
        if (way == "picture" || way == "request with the header")
            QVERIFY(waitUntil([&] { return call("String(window.result)") != "undefined"; }));
        else
            QVERIFY(waitUntil([&] { return !loads.isEmpty(); }));
        QVERIFY(viewer_->isVisible());
        QCOMPARE(viewer_->story().page(), story);
        QCOMPARE(formsOpened, 0);
    }

    void lowerCaseMovesWalkTheStory() {
        QVERIFY(viewer_);
        QSignalSpy loaded(&browser(), &QWebEngineView::loadFinished);
        QCOMPARE(call("window.external.story.next()"), "undefined");
        QVERIFY(waitUntil([&] { return browser().title() == "two"; }));
        QCOMPARE(call("window.external.STORY.Current"), "\\sub\\p2.htm");
    }

    // window.close() closes the viewer on the first page and after moves.
    void windowCloseClosesTheViewerAfterMoves_data() {
        QTest::addColumn<int>("moves");
        QTest::newRow("first page") << 0;
        QTest::newRow("after one Next") << 1;
        QTest::newRow("after two moves") << 2;
    }
    void windowCloseClosesTheViewerAfterMoves() {
        QFETCH(int, moves);
        auto w = startViewer(program_);
        QVERIFY(w);
        const QStringList titles = {"two", "three"};
        for (int i = 0; i < moves; ++i) {
            QCOMPARE(callScript(*w->browser()->page(), "window.external.Story.Next()"), "undefined");
            QVERIFY(waitUntil([&] { return w->browser()->title() == titles[i]; }));
        }
        QSignalSpy closed(w.get(), &MainWindow::closed);
        QVERIFY(runScript(*w->browser()->page(), "window.close(), 1"));
        QVERIFY(caughtOrWait(closed));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
    }

    // A user window without a system menu has only its page to close it:
    // window.close() must work there after the page has moved, or the
    // modal window would block the viewer for good.
    void aBareUserWindowClosesFromItsPageAfterAMove() {
        QVERIFY(viewer_);
        bool checked = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            QVERIFY(!(form->windowFlags() & Qt::WindowSystemMenuHint));
            HostBrowser* formBrowser = form->browser();
            QVERIFY(waitUntil([&] { return formBrowser->title() == "bare"; }));
            QVERIFY(runScript(*formBrowser->page(), "document.getElementById('on').click(), 1"));
            QVERIFY(waitUntil([&] { return formBrowser->title() == "bare two"; }));
            QPointer<UserFormWindow> watched(form);
            QVERIFY(runScript(*formBrowser->page(), "window.close(), 1"));
            QVERIFY(waitUntil([&] { return !watched || !watched->isVisible(); }));
            checked = true;
        });
        const auto answer = runScript(*browser().page(), "(function(){ window.external.ShowUserForm('Bare'); return 'closed'; })()");
        QVERIFY(answer);
        QVERIFY(checked);
        QCOMPARE(answer->toString(), "closed");
        QVERIFY(viewer_->isVisible());
    }

    // The page's menu offers only what works in a help viewer (no saving,
    // no new tab or window, no source, no following a link past the link
    // rule), in the main window and in a user window; the print window
    // shows none.
    void theContextMenuOffersOnlyWhatWorks() {
        QVERIFY(viewer_);
        browser().navigateTo("mfs:\\menu.htm");
        QVERIFY(showsPage("menu"));
        // Something to go back to.
        browser().navigateTo("mfs:\\p1.htm");
        QVERIFY(showsPage("one"));
        browser().back();
        QVERIFY(showsPage("menu"));
        const auto check = [&](HostBrowser& b, const QString& where) {
            struct Case {
                const char* place;
                QPoint point;
                QStringList offered;  // at least these
            };
            const Case cases[] = {
                {"link", {20, 20}, {"CopyLinkToClipboard"}},
                {"picture", {20, 100}, {"CopyImageToClipboard", "CopyImageUrlToClipboard"}},
                {"page", {350, 250}, {"Back", "Forward", "Reload"}},
                {"selected text", {20, 175}, {"Copy"}},
            };
            for (const Case& c : cases) {
                if (QString(c.place) == "selected text")
                    QCOMPARE(callScript(*b.page(), "getSelection().selectAllChildren(document.getElementById('text')), "
                                                   "String(getSelection())"),
                             "Plain words");
                const QStringList menu = contextMenuAt(b, c.point);
                const QString shown = where + ", " + c.place + ": " + menu.join(", ");
                for (const QString& name : c.offered) QVERIFY2(menu.contains(name), qPrintable(shown));
                for (const QString& name : menu) QVERIFY2(kWorkingActions.contains(name), qPrintable(shown));
            }
        };
        check(browser(), "main window");

        bool formChecked = false;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            QVERIFY(waitUntil([&] { return form->browser()->title() == "menu" && form->browser()->readyState() == 4; }));
            check(*form->browser(), "user window");
            formChecked = true;
        });
        browser().page()->runJavaScript("window.external.ShowUserForm('Menu')");
        QVERIFY(waitUntil([&] { return formChecked; }));

        QTemporaryDir dir;
        const QString program = packViewer(dir, kDesktopBook, desktopSystem());
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        QVERIFY(waitUntil([&] { return w->viewerToolbar()->printMenu()->actions().size() == 1; }));
        QStringList printMenu;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            auto* printed = qobject_cast<HostBrowser*>(window->browser());
            QVERIFY(printed);
            QVERIFY(waitUntil([&] { return callScript(*printed->page(), "document.elementFromPoint(20, 20).id") == "share"; }));
            printMenu = contextMenuAt(*printed, {20, 20}) + contextMenuAt(*printed, {400, 400});
        });
        w->viewerToolbar()->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return !printMenu.isEmpty(); }));
        QCOMPARE(printMenu, QStringList({"none", "none"}));
    }

    // The viewer's own way to the desktop, with no opener of the test's:
    // bookmarks for a new window, the logo's link and the links of a printed
    // section hand over http, https and mailto only.
    void onlyTheWebAndMailReachTheDesktop() {
        DesktopStandIn desktop({"https", "mailto", "file", "smb"});
        QTemporaryDir dir;
        const QString program = packViewer(dir, kDesktopBook, desktopSystem());
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        for (QAction* mark : w->viewerToolbar()->bookMarksMenu()->actions()) mark->trigger();
        QTest::mouseClick(w->findChild<QLabel*>("imgLogo"), Qt::LeftButton);
        QCOMPARE(desktop.opened, (QList<QUrl>{QUrl("https://example.org/marked"), QUrl("mailto:vet@example.org")}));

        // The user clicks the two links of the printed section: the share
        // goes nowhere, the web address to the desktop.
        desktop.opened.clear();
        ViewerToolbar* toolbar = w->viewerToolbar();
        QVERIFY(waitUntil([&] { return toolbar->printMenu()->actions().size() == 1; }));
        std::vector<std::pair<QUrl, LinkOutcome>> decided;
        bool clicked = false;
        whileShown<PrintWindow>([&](PrintWindow* window) {
            auto* printed = qobject_cast<HostBrowser*>(window->browser());
            QVERIFY(printed);
            connect(printed->hostPage(), &HostPage::linkDecided, window,
                    [&](const QUrl& url, LinkOutcome outcome) { decided.emplace_back(url, outcome); });
            QVERIFY(waitUntil([&] {
                return callScript(*printed->page(), "document.elementFromPoint(20, 20).id + document.elementFromPoint(20, 170).id") ==
                       "shareweb";
            }));
            // Two clicks at once: each is the user's action for one address,
            // whichever of the two the engine asks about first.
            QTest::mouseClick(pageWidget(*printed), Qt::LeftButton, {}, QPoint(20, 20));
            QTest::mouseClick(pageWidget(*printed), Qt::LeftButton, {}, QPoint(20, 170));
            QVERIFY(waitUntil([&] { return decided.size() >= 2; }));
            clicked = true;
        });
        toolbar->printMenu()->actions()[0]->trigger();
        QVERIFY(waitUntil([&] { return clicked; }));
        // The engine asks about a scheme it does not know later than about
        // the web, so the two are taken in either order.
        std::sort(decided.begin(), decided.end(),
                  [](const auto& a, const auto& b) { return a.first.toString() < b.first.toString(); });
        QCOMPARE(decided, (std::vector<std::pair<QUrl, LinkOutcome>>{{QUrl("https://example.org/printed"), LinkOutcome::Desktop},
                                                                      {QUrl("smb://example.org/share"), LinkOutcome::Refused}}));
        QCOMPARE(desktop.opened, QList<QUrl>{QUrl("https://example.org/printed")});
    }

    // A window holding a browser keeps a size the engine can show, however
    // large a page or the system files ask for.
    void windowsKeepASizeTheEngineCanShow() {
        QVERIFY(viewer_);
        QString answer;
        QString title;
        QSize size;
        QSize largest;
        whileShown<UserFormWindow>([&](UserFormWindow* form) {
            HostBrowser* formBrowser = form->browser();
            QVERIFY(waitUntil([&] { return formBrowser->title() == "bare"; }));
            answer = callScript(*formBrowser->page(), "window.external.UserForm.Width = 40000, "
                                                      "window.external.UserForm.Height = 40000, window.external.UserForm.Width");
            size = form->size();
            largest = largestUserWindow(*form);
            title = callScript(*formBrowser->page(), "document.title");
        });
        browser().page()->runJavaScript("window.external.ShowUserForm('Bare')");
        QVERIFY(waitUntil([&] { return !title.isEmpty(); }));
        // A user window is also kept on the desktop, its frame with it.
        QCOMPARE(answer, QString::number(largest.width()));
        QCOMPARE(size, largest);
        QCOMPARE(title, "bare");

        QTemporaryDir dir;
        Files system = kHostileSystem;
        system["System.xml"] = "<System Width=40000 Height=2147483647/>";
        const QString program = packViewer(dir, kHostileBook, system);
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        QCOMPARE(w->size(), QSize(kMaxWindowSide, kMaxWindowSide));
        QCOMPARE(callScript(*w->browser()->page(), "document.title"), "one");
    }

    // A user window's place and size stay in the range a window can have,
    // from its definition and from its page: a value beyond it is held at
    // the nearest end, never wrapped, and Qt has nothing to warn about; and
    // the window stays on the desktop, its title bar and close button with
    // it, wherever its page puts it.
    void aUserWindowKeepsAPlaceAndSizeItCanHave_data() {
        QTest::addColumn<QString>("form");
        QTest::newRow("fixed frame") << "Bare";
        QTest::newRow("sizeable frame") << "Sized";
        QTest::newRow("placed far off") << "Far";
    }
    void aUserWindowKeepsAPlaceAndSizeItCanHave() {
        QFETCH(QString, form);
        QVERIFY(viewer_);
        const QRect desktop = desktopArea();
        // Each assignment with the value it reads back as: a number, or the
        // last place at which the window's far side still lies on the desktop.
        enum class Expected { Value, LastLeft, LastTop, DesktopWidth, DesktopHeight };
        struct Case {
            QString assignment;
            Expected kind;
            int value;
        };
        const std::vector<Case> cases = {
            {"Left = 2147483647", Expected::LastLeft, 0},
            {"Left = -2147483648", Expected::Value, desktop.left()},
            {"Left = 40", Expected::Value, 40},
            {"Top = 2147483647", Expected::LastTop, 0},
            {"Top = -2147483648", Expected::Value, desktop.top()},
            {"Top = 30", Expected::Value, 30},
            {"Width = -5", Expected::Value, kMinUserFormWidth},
            {"Width = 2147483647", Expected::DesktopWidth, 0},
            {"Width = 250", Expected::Value, 250},
            {"Height = -2147483648", Expected::Value, kMinUserFormHeight},
            {"Height = 40000", Expected::DesktopHeight, 0},
            {"Height = 150", Expected::Value, 150},
        };
        QStringList messages;
        QStringList answers;
        QStringList expected;
        QString placed;
        QSize formSize;
        whileShown<UserFormWindow>([&](UserFormWindow* window) {
            HostBrowser* b = window->browser();
            QVERIFY(waitUntil([&] { return b->title() == "bare"; }));
            placed = callScript(*b->page(), "window.external.UserForm.Left + ',' + window.external.UserForm.Top");
            formSize = window->frameGeometry().size();
            caught = &messages;
            for (const Case& c : cases) {
                const QString property = c.assignment.section(' ', 0, 0);
                const QString script = QString("window.external.UserForm.%1, window.external.UserForm.%2");
                const QString answer = callScript(*b->page(), script.arg(c.assignment, property));
                const QRect frame = window->frameGeometry();
                const QPoint last = lastPlaceOnDesktop(frame.size());
                const QSize largest = largestUserWindow(*window);
                const int want = c.kind == Expected::LastLeft        ? last.x()
                                 : c.kind == Expected::LastTop       ? last.y()
                                 : c.kind == Expected::DesktopWidth  ? largest.width()
                                 : c.kind == Expected::DesktopHeight ? largest.height()
                                                                     : c.value;
                answers << c.assignment + ": " + answer;
                expected << c.assignment + ": " + QString::number(want);
                if (!desktop.contains(frame)) answers << c.assignment + ": off the desktop";
            }
            caught = nullptr;
        });
        testsHandler = qInstallMessageHandler(catchMessages);
        browser().page()->runJavaScript(QString("window.external.ShowUserForm('%1')").arg(form));
        const bool done = waitUntil([&] { return !answers.isEmpty() && !shownWindow<UserFormWindow>(); });
        qInstallMessageHandler(testsHandler);
        QVERIFY(done);
        QCOMPARE(answers, expected);
        QVERIFY2(messages.isEmpty(), qPrintable(messages.join('\n')));
        if (form == "Far") {
            const QPoint last = lastPlaceOnDesktop(formSize);
            QCOMPARE(placed, QString("%1,%2").arg(last.x()).arg(last.y()));
        }
    }

    // A chain of user windows, each opening the next from its page, stops
    // at the bound: the window past it is refused to the page that asks.
    void aChainOfUserWindowsStopsAtItsBound() {
        const int forms = int(kMaxShownForms) + 2;
        Files book = {{"p1.htm", hostilePage("one")}};
        QByteArray formsXml = "<Forms>";
        for (int i = 0; i < forms; ++i) {
            const QByteArray n = QByteArray::number(i), next = QByteArray::number(i + 1);
            formsXml += "<Form Name=\"C" + n + "\" Path=\"\\c" + n + ".htm\" Width=200 Height=100/>";
            book["c" + QString::number(i) + ".htm"] = hostilePage(
                "c" + n, "<script>setTimeout(function () { try { window.external.ShowUserForm('C" + next +
                             "'); } catch (e) { document.title = e.description; } }, 0);</script>");
        }
        Files system = kHostileSystem;
        system["Forms.xml"] = formsXml + "</Forms>";
        QTemporaryDir dir;
        const QString program = packViewer(dir, book, system);
        QVERIFY(!program.isEmpty());
        auto w = startViewer(program);
        QVERIFY(w);
        // The windows' loops nest inside each other, so they are watched from
        // a timer that runs in the innermost one; the first page told of a
        // failure ends the chain, and every window is closed.
        int shownAtRefusal = -1;
        QString refusal;
        QTimer poll;
        connect(&poll, &QTimer::timeout, this, [&] {
            QList<UserFormWindow*> shown;
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* form = qobject_cast<UserFormWindow*>(top); form && form->isVisible()) shown << form;
            for (UserFormWindow* form : shown) {
                if (!form->browser()->title().startsWith("Form ")) continue;
                poll.stop();
                refusal = form->browser()->title();
                shownAtRefusal = int(shown.size());
                for (UserFormWindow* f : shown) f->reject();
                return;
            }
        });
        poll.start(20);
        const auto answer = runScript(*w->browser()->page(), "window.external.ShowUserForm('C0'), 'closed'");
        QVERIFY(answer);
        QCOMPARE(refusal, QString("Form \"C%1\" cannot be shown over %1 others").arg(kMaxShownForms));
        QCOMPARE(shownAtRefusal, int(kMaxShownForms));
        QCOMPARE(answer->toString(), "closed");
    }

    // Two pages that move to each other on loading never let the page
    // become still: the toolbar's Close still closes the viewer, on its own
    // and while a click on Next is waiting for the page.
    void closeWorksWhilePagesMoveToEachOther_data() {
        QTest::addColumn<bool>("nextWaiting");
        QTest::newRow("Close alone") << false;
        QTest::newRow("Close while Next waits") << true;
    }
    void closeWorksWhilePagesMoveToEachOther() {
        QFETCH(bool, nextWaiting);
        auto w = startViewer(program_);
        QVERIFY(w);
        // The page never finishes loading: count the pages it moves to.
        int loads = 0;
        connect(w->browser(), &QWebEngineView::urlChanged, this, [&] { ++loads; });
        w->browser()->navigateTo("mfs:\\a.htm");
        QVERIFY(waitUntil([&] { return loads >= 6; }));
        ViewerToolbar* tools = w->viewerToolbar();
        QSignalSpy closed(w.get(), &MainWindow::closed);
        bool nextReturned = false;
        QTimer closer;
        if (nextWaiting) {
            // Next waits for the page from inside the event loop, so Close
            // comes from there too, as the user's click would: a few page
            // moves after Next.
            QTimer::singleShot(0, w.get(), [&] {
                tools->buttonAction(0)->trigger();
                nextReturned = true;
            });
            closer.callOnTimeout(w.get(), [&, atNext = loads] {
                if (loads < atNext + 4) return;
                closer.stop();
                tools->buttonAction(1)->trigger();
            });
            closer.start(10);
        } else {
            tools->buttonAction(1)->trigger();
        }
        QVERIFY(waitUntil([&] { return closed.count() == 1 && (!nextWaiting || nextReturned); }));
        QVERIFY(!w->isVisible());
        disconnect(w->browser(), &QWebEngineView::urlChanged, this, nullptr);
    }

    // A failed start reports the first failure in the order of start-up:
    // the page sequence before the variables, the book image before the
    // toolbar options, the toolbar options before the splash options.
    void aFailedStartReportsTheFirstFailureInOrder_data() {
        QTest::addColumn<QString>("systemXml");
        QTest::addColumn<QString>("storyXml");
        QTest::addColumn<QString>("variablesXml");
        QTest::addColumn<bool>("withoutBook");
        QTest::addColumn<QString>("error");
        const QString cycle = "<V><Variable Name='a'>%{b}</Variable><Variable Name='b'>%{a}</Variable></V>";
        const QString story = "<Book><A Page=\"\\p1.htm\"/></Book>";
        QTest::newRow("broken story and a cycle")
            << "<System Variables=\"Variables.xml\"/>" << "<Book><A Page=\"\\p1.htm\"></Book>" << cycle << false
            << "A expected on line 1";
        QTest::newRow("cycle and no book") << "<System Variables=\"Variables.xml\"/>" << story << cycle << true
                                           << "Cycling reference encountered during loading variable \"a\"";
        QTest::newRow("bad toolbar value and no book")
            << "<System><toolbar ToolbarBtnW=\"wide\"/></System>" << story << "" << true << "BOOK";
        QTest::newRow("bad toolbar and bad splash")
            << "<System><splash CloseOnClick=\"maybe\"/><toolbar ToolbarBtnW=\"wide\"/></System>" << story << "" << false
            << "Could not convert variant of type (String) into type (Integer)";
        QTest::newRow("bad splash value")
            << "<System><splash CloseOnClick=\"maybe\"/></System>" << story << "" << false
            << "Could not convert variant of type (String) into type (Boolean)";
    }
    void aFailedStartReportsTheFirstFailureInOrder() {
        QFETCH(QString, systemXml);
        QFETCH(QString, storyXml);
        QFETCH(QString, variablesXml);
        QFETCH(bool, withoutBook);
        QFETCH(QString, error);
        QTemporaryDir dir;
        Files system = {{"System.xml", systemXml.toUtf8()}, {"Story.xml", storyXml.toUtf8()}};
        if (!variablesXml.isEmpty()) system["Variables.xml"] = variablesXml.toUtf8();
        QString program = packViewer(dir, {{"p1.htm", hostilePage("one")}}, system);
        QVERIFY(!program.isEmpty());
        QString expected = error;
        if (withoutBook) {
            const QString stripped = dir.filePath("stripped");
            QProcess strip;
            strip.start("objcopy", {"--remove-section=FILES_MFS", program, stripped});
            QVERIFY(strip.waitForFinished(kWaitMs) && strip.exitCode() == 0);
            program = stripped;
            if (expected == "BOOK") expected = "File \"\\info.cab\" is not a cabinet";
        }
        MainWindow window(program);
        QVERIFY(!window.created());
        QCOMPARE(window.startupError(), expected);
    }
};

int main(int argc, char** argv) { return runBrowserTest<HostilePagesTest>(argc, argv); }

#include "hostilepages_test.moc"
