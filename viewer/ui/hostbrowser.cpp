#include "ui/hostbrowser.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "protocol/addresses.h"
#include "storage/text.h"

namespace tutorel {

namespace userActions {
namespace {

// An action unused for this long lapses (the engine's own rule for what a
// click allows is of the same length).
constexpr qint64 kLifespanMs = 5000;

class Gate : public QObject {
public:
    bool unused = false;
    QElapsedTimer since;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool action = type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
                            (type == QEvent::KeyPress && !static_cast<QKeyEvent*>(event)->isAutoRepeat());
        if (action) {
            for (auto* w = qobject_cast<QWidget*>(watched); w; w = w->parentWidget()) {
                if (qobject_cast<HostBrowser*>(w)) {
                    unused = true;
                    since.start();
                    break;
                }
            }
        }
        return false;
    }
};

QPointer<Gate> gate;

}  // namespace

void watch() {
    if (gate || !QCoreApplication::instance()) return;
    gate = new Gate;
    gate->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
}

bool take() {
    if (!gate || !gate->unused) return false;
    gate->unused = false;
    return gate->since.elapsed() <= kLifespanMs;
}

}  // namespace userActions

namespace {

// The viewer's own navigations (its page sequence, bookmarks, the history
// buttons) against those a page starts.
bool startedByPage(QWebEnginePage::NavigationType type) {
    return type != QWebEnginePage::NavigationTypeTyped && type != QWebEnginePage::NavigationTypeBackForward &&
           type != QWebEnginePage::NavigationTypeReload;
}

// The engine's URL of the path rest in scheme; a relative path is taken
// from the folder of page when page is of the same scheme.
QUrl fromPage(const QString& scheme, QString rest, const QUrl& page) {
    if (!rest.startsWith(u'\\') && !rest.isEmpty()) {
        const AddressParts current = splitAddress(viewerAddress(page));
        if (sameName(current.scheme, scheme)) rest = combineInImage(withoutQueryAndFragment(current.rest), rest);
    }
    return engineUrl(QString(scheme + u':' + rest));
}

// The scheme a page's address stands in; never empty, since empty means the
// viewer itself.
QString originSchemeOf(const QUrl& page) {
    const QString scheme = page.scheme();
    return scheme.isEmpty() ? QStringLiteral("about") : scheme;
}

}  // namespace

HostPage::HostPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), opener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

QString HostPage::closeRequestLine() { return QStringLiteral("tutorel-external:window.close"); }

bool HostPage::carryOut(const QUrl& url, LinkOutcome outcome) {
    // Whatever the address, it uses up the user's action: a click on a link
    // into the book leaves nothing for the next page's scripts.
    const bool byUser = userActions::take();
    switch (outcome) {
    case LinkOutcome::Inside:
        emit linkDecided(url, outcome);
        return true;
    case LinkOutcome::Desktop:
        if (byUser) {
            opener_(url);
            emit linkDecided(url, outcome);
            return false;
        }
        break;
    case LinkOutcome::Refused:
        break;
    }
    emit linkDecided(url, LinkOutcome::Refused);
    return false;
}

void HostPage::goFor(const QUrl& url, const QString& originScheme) {
    if (carryOut(url, linkOutcome(url, originScheme))) setUrl(url);
}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!startedByPage(type)) return true;
    if (!isMainFrame) {
        // A frame shows only the viewer's schemes, and the scheme handler
        // serves a frame only its own page's scheme; nothing leaves the
        // viewer from a frame.
        if (isViewerScheme(url.scheme()) || url == QUrl(QStringLiteral("about:blank"))) return true;
        emit linkDecided(url, LinkOutcome::Refused);
        return false;
    }
    const LinkOutcome outcome = linkOutcome(url, originSchemeOf(this->url()));
    if (outcome != LinkOutcome::Inside || !isViewerScheme(url.scheme())) return carryOut(url, outcome);
    // The engine resolves links only in the "/" form; an address written
    // with "\" (or relative, as mfs:page.htm) is turned into it first. The
    // rule above has already held the address to the page's own scheme.
    const AddressParts parts = splitAddress(viewerAddress(url));
    const QUrl canonical = fromPage(parts.scheme, parts.rest, this->url());
    // One turn per address: an address that does not come back the same
    // is shown as it stands rather than turned again.
    if (canonical != url && canonical != turnedTo_) {
        userActions::take();
        turnedTo_ = canonical;
        QTimer::singleShot(0, this, [this, canonical] { setUrl(canonical); });
        emit linkDecided(url, LinkOutcome::Inside);
        return false;
    }
    return carryOut(url, LinkOutcome::Inside);
}

QWebEnginePage* HostPage::createWindow(WebWindowType) { return nullptr; }

void HostPage::javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                        const QString& sourceId) {
    if (message == closeRequestLine()) {
        emit closeRequestedByPage();
        return;
    }
    QWebEnginePage::javaScriptConsoleMessage(level, message, lineNumber, sourceId);
}

HostBrowser::HostBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent), page_(new HostPage(profile, this)) {
    setPage(page_);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Links to schemes the engine does not know (mailto and the like) are
    // asked about like any other link, never handed to the desktop directly.
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    applyOptions();
    // The engine lets a script close its window only while the window has
    // shown one page; the viewer's script asks on its own line instead, so
    // window.close() works after any move. Both come here.
    const auto closeRequested = [this] { emit closeAllowed(); };
    connect(page_, &QWebEnginePage::windowCloseRequested, this, closeRequested);
    connect(page_, &HostPage::closeRequestedByPage, this, closeRequested);
    userActions::watch();
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        loaded_ = false;
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        loaded_ = true;
    });
}

void HostBrowser::setUserInterfaceOptions(std::uint32_t options) {
    userInterfaceOptions_ = options;
    applyOptions();
}

void HostBrowser::applyOptions() {
    QWebEngineSettings* s = page_->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, downloadOptions_ & DownloadImages);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, !(downloadOptions_ & NoScripts));
    s->setAttribute(QWebEngineSettings::ShowScrollBars, !(userInterfaceOptions_ & NoScrollBars));
}

void HostBrowser::navigateTo(const QString& address) { setUrl(engineUrl(address)); }

void HostBrowser::navigateFor(const QString& address, const QString& originScheme) {
    QUrl target;
    if (address.contains(u':')) {
        target = engineUrl(address);
    } else {
        // A relative address is taken from the page shown, as a link is.
        const QString scheme = url().scheme();
        target = isViewerScheme(scheme) ? fromPage(scheme, address, url()) : url().resolved(QUrl(address));
    }
    page_->goFor(target, originScheme);
}

QString HostBrowser::locationUrl() const { return url().isEmpty() ? QString() : viewerAddress(url()); }

QString HostBrowser::locationName() const { return title(); }

int HostBrowser::readyState() const { return loading_ ? 1 : loaded_ ? 4 : 0; }

void HostBrowser::goBack() { back(); }
void HostBrowser::goForward() { forward(); }
void HostBrowser::goHome() { setUrl(QUrl(QStringLiteral("about:blank"))); }
void HostBrowser::refresh() { reload(); }
void HostBrowser::stopLoading() { stop(); }

}  // namespace tutorel
