#include "ui/hostbrowser.h"

#include <QContextMenuEvent>
#include <QDesktopServices>
#include <QTimer>
#include <QWebEngineProfile>
#include <QWebEngineSettings>

#include "protocol/addresses.h"
#include "storage/text.h"

namespace tutorel {

HostPage::HostPage(QWebEngineProfile* profile, QObject* parent)
    : QWebEnginePage(profile, parent), opener_([](const QUrl& url) { QDesktopServices::openUrl(url); }) {}

bool HostPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) {
    const QString scheme = url.scheme();
    if (isViewerScheme(scheme)) {
        // The engine resolves links only in the "/" form; an address written
        // with "\" (or relative, as mfs:page.htm) is turned into it first.
        const QString address = viewerAddress(url);
        const AddressParts parts = splitAddress(address);
        QString rest = parts.rest;
        if (!rest.startsWith(u'\\') && !rest.isEmpty()) {
            const AddressParts current = splitAddress(viewerAddress(this->url()));
            if (sameName(current.scheme, parts.scheme)) rest = combineInImage(withoutQueryAndFragment(current.rest), rest);
        }
        const QUrl canonical = engineUrl(QString(parts.scheme + u':' + rest));
        if (isMainFrame && canonical != url) {
            QTimer::singleShot(0, this, [this, canonical] { setUrl(canonical); });
            return false;
        }
        return true;
    }
    // What the viewer itself opens (a bookmark, a test) is shown; what a
    // page links to is not, apart from about:blank.
    const bool fromPage = type == NavigationTypeLinkClicked || type == NavigationTypeFormSubmitted ||
                          type == NavigationTypeRedirect || type == NavigationTypeOther || !isMainFrame;
    if (!fromPage) return true;
    if (url == QUrl(QStringLiteral("about:blank"))) return true;
    if (type == NavigationTypeLinkClicked && isMainFrame &&
        (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto")))
        opener_(url);
    return false;
}

QWebEnginePage* HostPage::createWindow(WebWindowType) { return nullptr; }

HostBrowser::HostBrowser(QWebEngineProfile* profile, QWidget* parent)
    : QWebEngineView(parent), page_(new HostPage(profile, this)) {
    setPage(page_);
    page_->settings()->setDefaultTextEncoding(QStringLiteral("windows-1252"));
    page_->settings()->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    // Links to schemes the engine does not know (mailto and the like) are
    // asked about like any other link, never handed to the desktop directly.
    page_->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    applyOptions();
    connect(page_, &QWebEnginePage::windowCloseRequested, this, [this] {
        bool canClose = true;
        if (closeQuery_) closeQuery_(canClose);
        if (canClose) emit closeAllowed();
    });
    connect(page_, &QWebEnginePage::loadStarted, this, [this] {
        loading_ = true;
        loaded_ = false;
    });
    connect(page_, &QWebEnginePage::loadFinished, this, [this] {
        loading_ = false;
        loaded_ = true;
    });
}

void HostBrowser::setDownloadOptions(std::uint32_t options) {
    downloadOptions_ = options;
    applyOptions();
}

void HostBrowser::setUserInterfaceOptions(std::uint32_t options) {
    userInterfaceOptions_ = options;
    applyOptions();
}

void HostBrowser::applyOptions() {
    QWebEngineSettings* s = page_->settings();
    s->setAttribute(QWebEngineSettings::AutoLoadImages, downloadOptions_ & downloadImages);
    s->setAttribute(QWebEngineSettings::JavascriptEnabled, !(downloadOptions_ & noScripts));
    s->setAttribute(QWebEngineSettings::ShowScrollBars, !(userInterfaceOptions_ & noScrollBars));
}

void HostBrowser::navigateTo(const QString& address) { setUrl(engineUrl(address)); }

QString HostBrowser::locationUrl() const { return url().isEmpty() ? QString() : viewerAddress(url()); }

QString HostBrowser::locationName() const { return title(); }

int HostBrowser::readyState() const { return loading_ ? 1 : loaded_ ? 4 : 0; }

void HostBrowser::goBack() { back(); }
void HostBrowser::goForward() { forward(); }
void HostBrowser::goHome() { setUrl(QUrl(QStringLiteral("about:blank"))); }
void HostBrowser::refresh() { reload(); }
void HostBrowser::stopLoading() { stop(); }

void HostBrowser::contextMenuEvent(QContextMenuEvent* event) {
    if (contextMenu_ && contextMenu_(event->pos())) {
        event->accept();
        return;
    }
    QWebEngineView::contextMenuEvent(event);
}

}  // namespace tutorel
