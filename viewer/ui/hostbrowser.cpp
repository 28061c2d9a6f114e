#include "ui/hostbrowser.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QWebEngineHistory>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <chrono>
#include <deque>
#include <map>

#include "protocol/addresses.h"
#include "storage/text.h"
#include "ui/externalscript.h"

namespace tutorel {

namespace userActions {
namespace {

std::function<qint64()> givenClock;

qint64 now() {
    if (givenClock) return givenClock();
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

bool isAction(const QEvent* event) {
    const QEvent::Type type = event->type();
    return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick ||
           (type == QEvent::KeyPress && !static_cast<const QKeyEvent*>(event)->isAutoRepeat());
}

// The viewer's browser a widget is part of within its window, or none. A
// window the browser opens (the page's own alert, confirm or prompt, a menu)
// is a window of its own: what is done there is not done on the document.
const HostBrowser* browserOf(const QWidget* widget) {
    for (; widget; widget = widget->parentWidget()) {
        if (const auto* browser = qobject_cast<const HostBrowser*>(widget)) return browser;
        if (widget->isWindow()) return nullptr;
    }
    return nullptr;
}

class Gate : public QObject {
public:
    // Uses the oldest unused action made in page, if one is left.
    bool take(const QWebEnginePage* page) {
        const auto made = unused_.find(page);
        if (made == unused_.end()) return false;
        dropLapsed(made->second, now());
        if (made->second.empty()) return false;
        made->second.pop_front();
        return true;
    }
    void drop(const QWebEnginePage* page) {
        if (const auto made = unused_.find(page); made != unused_.end()) made->second.clear();
    }
    void forget() {
        for (auto& [page, made] : unused_) made.clear();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!isAction(event) || !widget) return false;
        const HostBrowser* browser = browserOf(widget);
        if (!browser) return false;
        // An event the widget under the pointer (or with the keys) leaves
        // goes on to its parents: it is still one action.
        const auto* input = static_cast<const QInputEvent*>(event);
        if (last_ && last_ != widget && widget->isAncestorOf(last_) && input->type() == lastType_ &&
            input->timestamp() == lastTimestamp_)
            return false;
        last_ = widget;
        lastType_ = input->type();
        lastTimestamp_ = input->timestamp();
        const QWebEnginePage* page = browser->page();
        auto made = unused_.find(page);
        if (made == unused_.end()) {
            made = unused_.emplace(page, std::deque<qint64>()).first;
            // A page's actions go with it.
            connect(page, &QObject::destroyed, this, [this, page] { unused_.erase(page); });
        }
        const qint64 t = now();
        dropLapsed(made->second, t);
        made->second.push_back(t);
        return false;
    }

private:
    static void dropLapsed(std::deque<qint64>& made, qint64 t) {
        while (!made.empty() && t - made.front() > kLifespanMs) made.pop_front();
    }

    // Per page, when each unused action was made in it, oldest first.
    std::map<const QWebEnginePage*, std::deque<qint64>> unused_;
    QPointer<QWidget> last_;  // the last action counted, to know it again at a parent
    QEvent::Type lastType_ = QEvent::None;
    quint64 lastTimestamp_ = 0;
};

QPointer<Gate> gate;

}  // namespace

void watch() {
    if (gate || !QCoreApplication::instance()) return;
    gate = new Gate;
    gate->setParent(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(gate);
}

bool take(const QWebEnginePage* page) { return gate && gate->take(page); }

void drop(const QWebEnginePage* page) {
    if (gate) gate->drop(page);
}

void setClock(std::function<qint64()> clock) {
    givenClock = std::move(clock);
    // The times kept so far are of the other clock.
    if (gate) gate->forget();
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
    : QWebEnginePage(profile, parent), opener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {
    // A book's page gets no camera, microphone, screen, position, mouse
    // lock or notifications: it is told no at once.
    connect(this, &QWebEnginePage::featurePermissionRequested, this, [this](const QUrl& origin, Feature feature) {
        setFeaturePermission(origin, feature, PermissionDeniedByUser);
    });
}

QString HostPage::closeRequestLine() { return QStringLiteral("tutorel-external:window.close"); }

bool HostPage::carryOut(const QUrl& url, LinkOutcome outcome) {
    // Whatever the address, it uses up the user's action: a click on a link
    // into the book leaves nothing for the next page's scripts.
    const bool byUser = userActions::take(this);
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
    const bool accepted = decideNavigation(url, type, isMainFrame);
    // The page goes on to another document, whoever moved it: what the user
    // did on this one allows nothing for the next one's scripts.
    if (accepted && isMainFrame) userActions::drop(this);
    return accepted;
}

bool HostPage::decideNavigation(const QUrl& url, NavigationType type, bool isMainFrame) {
    if (!startedByPage(type)) return true;
    if (!isMainFrame) {
        // A frame shows only the viewer's schemes, and the scheme handler
        // serves a frame only its own page's scheme; nothing leaves the
        // viewer from a frame.
        if (isViewerScheme(url.scheme()) || url == QUrl(QStringLiteral("about:blank"))) return true;
        emit linkDecided(url, LinkOutcome::Refused);
        return false;
    }
    if (!documentBase_.isEmpty() && url.hasFragment() && url.adjusted(QUrl::RemoveFragment) == documentBase_) {
        userActions::take(this);
        QUrl jump = this->url();
        jump.setFragment(url.fragment());
        QTimer::singleShot(0, this, [this, jump] { setUrl(jump); });
        emit linkDecided(url, LinkOutcome::Inside);
        return false;
    }
    LinkOutcome outcome = linkOutcome(url, originSchemeOf(this->url()));
    // A form's data cannot be handed to the desktop with its address: a
    // form sent outside the viewer is refused, whoever sent it.
    if (type == NavigationTypeFormSubmitted && outcome == LinkOutcome::Desktop) outcome = LinkOutcome::Refused;
    if (outcome != LinkOutcome::Inside || !isViewerScheme(url.scheme())) return carryOut(url, outcome);
    // The engine resolves links only in the "/" form; an address written
    // with "\" (or relative, as mfs:page.htm) is turned into it first. The
    // rule above has already held the address to the page's own scheme.
    const AddressParts parts = splitAddress(viewerAddress(url));
    const QUrl canonical = fromPage(parts.scheme, parts.rest, this->url());
    // One turn per address: an address that does not come back the same
    // is shown as it stands rather than turned again.
    if (canonical != url && canonical != turnedTo_) {
        userActions::take(this);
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
    addToProfile(*profile, closedRoutesScripts());
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Nothing is looked up or announced ahead of a click: no name prefetch,
    // no link pings.
    page_->settings()->setAttribute(QWebEngineSettings::DnsPrefetchEnabled, false);
    page_->settings()->setAttribute(QWebEngineSettings::HyperlinkAuditingEnabled, false);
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
        loadAsked_ = false;
        loading_ = true;
        loaded_ = false;
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        loadAsked_ = false;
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

void HostBrowser::expectLoad(const QUrl& target, bool inHistory) {
    if (!target.isValid() || (!isViewerScheme(target.scheme()) && target != QUrl(QStringLiteral("about:blank"))))
        return;
    const QUrl shown = url();
    // Within the document: another fragment of it (in the history, also
    // none); the same address again loads it anew.
    if (target.adjusted(QUrl::RemoveFragment) == shown.adjusted(QUrl::RemoveFragment) &&
        (inHistory || (target.hasFragment() && target != shown)))
        return;
    loadAsked_ = true;
}

// An empty address names no page: the browser stays where it is.
void HostBrowser::navigateTo(const QString& address) {
    if (address.isEmpty()) return;
    const QUrl target = engineUrl(address);
    expectLoad(target, false);
    setUrl(target);
}

void HostBrowser::navigateFor(const QString& address, const QString& originScheme) {
    if (address.isEmpty()) return;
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

int HostBrowser::readyState() const { return loading_ || loadAsked_ ? 1 : loaded_ ? 4 : 0; }

void HostBrowser::goBack() {
    if (history()->canGoBack()) expectLoad(history()->backItem().url(), true);
    back();
}
void HostBrowser::goForward() {
    if (history()->canGoForward()) expectLoad(history()->forwardItem().url(), true);
    forward();
}
void HostBrowser::goHome() {
    const QUrl home(QStringLiteral("about:blank"));
    expectLoad(home, false);
    setUrl(home);
}
void HostBrowser::refresh() {
    if (!url().isEmpty()) expectLoad(url(), false);
    reload();
}
void HostBrowser::stopLoading() { stop(); }

namespace {

// What the engine's menu offers that works in a help viewer: moving in the
// history, reloading, copying (a link's or a picture's address too), editing
// a form's field, the controls of a video. Saving, new tabs and windows and
// the page's source do nothing here and are left out.
bool worksInTheViewer(QWebEnginePage::WebAction action) {
    switch (action) {
    case QWebEnginePage::Back:
    case QWebEnginePage::Forward:
    case QWebEnginePage::Stop:
    case QWebEnginePage::Reload:
    case QWebEnginePage::Cut:
    case QWebEnginePage::Copy:
    case QWebEnginePage::Paste:
    case QWebEnginePage::Undo:
    case QWebEnginePage::Redo:
    case QWebEnginePage::SelectAll:
    case QWebEnginePage::PasteAndMatchStyle:
    case QWebEnginePage::Unselect:
    case QWebEnginePage::CopyLinkToClipboard:
    case QWebEnginePage::CopyImageToClipboard:
    case QWebEnginePage::CopyImageUrlToClipboard:
    case QWebEnginePage::CopyMediaUrlToClipboard:
    case QWebEnginePage::ToggleMediaControls:
    case QWebEnginePage::ToggleMediaLoop:
    case QWebEnginePage::ToggleMediaPlayPause:
    case QWebEnginePage::ToggleMediaMute:
    case QWebEnginePage::ExitFullScreen:
        return true;
    default:
        return false;
    }
}

}  // namespace

void HostBrowser::contextMenuEvent(QContextMenuEvent* event) {
    event->accept();
    QMenu* menu = createStandardContextMenu();  // deletes itself when closed
    // Only the engine's own actions that work stay; separators stay between
    // two entries.
    QSet<const QAction*> working;
    for (int a = 0; a < QWebEnginePage::WebActionCount; ++a)
        if (worksInTheViewer(QWebEnginePage::WebAction(a))) working.insert(pageAction(QWebEnginePage::WebAction(a)));
    QAction* pendingSeparator = nullptr;
    bool any = false;
    for (QAction* entry : menu->actions()) {
        if (entry->isSeparator()) {
            if (any && !pendingSeparator) pendingSeparator = entry;
            else menu->removeAction(entry);
            continue;
        }
        if (!working.contains(entry)) {
            menu->removeAction(entry);
            continue;
        }
        any = true;
        pendingSeparator = nullptr;
    }
    if (pendingSeparator) menu->removeAction(pendingSeparator);
    if (!any) {
        delete menu;
        return;
    }
    menu->popup(event->globalPos());
}

}  // namespace tutorel
