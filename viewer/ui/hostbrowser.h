// The viewer's browser: a web view whose page answers the host's questions
// the way the viewer's windows rely on. New windows open nothing; a page's
// window.close() is announced as closeAllowed (also after the page has
// moved); the engine's own context menu shows unless the window holding the
// browser turns it off.
//
// Every address a page reaches (a link in either slash form, location, a
// form, WebBrowser.Navigate) meets one rule (linkOutcome in
// protocol/addresses.h): a page stays within its own scheme; http, https and
// mailto go to the desktop, and only for a user's click or key in one of the
// viewer's browsers, at most once per action; everything else is refused.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdint>
#include <functional>

#include "protocol/addresses.h"

class QWebEngineProfile;

namespace tutorel {

// The longest side a window holding a browser is given: the engine fails on
// a view of a few thousand million pixels, and no screen is that large.
inline constexpr int kMaxWindowSide = 8192;
inline int boundedWindowSide(int side) { return side < kMaxWindowSide ? side : kMaxWindowSide; }

// What the browser downloads and runs (the host's download-control flags).
enum DownloadOption : std::uint32_t {
    DownloadImages = 0x10,
    DownloadVideos = 0x20,
    DownloadBackgroundSounds = 0x40,
    NoScripts = 0x80,
};
// How the browser draws itself (the host's user-interface flags).
enum UserInterfaceOption : std::uint32_t {
    NoScrollBars = 0x8,
};

// The members a page reaches through window.external.WebBrowser.
class BrowserControl {
public:
    virtual ~BrowserControl() = default;
    virtual QString locationUrl() const = 0;   // the viewer's form of the address
    virtual QString locationName() const = 0;  // the document's title
    virtual int readyState() const = 0;        // 0 uninitialised, 1 loading, 4 complete
    virtual void navigateTo(const QString& address) = 0;
    // Navigate asked for by a page of originScheme: the link rule decides.
    virtual void navigateFor(const QString& address, const QString& originScheme) = 0;
    virtual void goBack() = 0;
    virtual void goForward() = 0;
    virtual void goHome() = 0;
    virtual void refresh() = 0;
    virtual void stopLoading() = 0;
};

class HostPage : public QWebEnginePage {
    Q_OBJECT
public:
    using ExternalOpener = std::function<void(const QUrl&)>;

    HostPage(QWebEngineProfile* profile, QObject* parent);

    // Receives http, https and mailto links; the desktop's default by default.
    void setExternalOpener(ExternalOpener opener) { opener_ = std::move(opener); }

    // Goes to url as a page of originScheme would: inside, to the desktop
    // (for a user's action), or nowhere. Reports the outcome.
    void goFor(const QUrl& url, const QString& originScheme);

    // The console line by which the viewer's script on a page asks to close
    // the page's window (see ui/externalscript.h).
    static QString closeRequestLine();

signals:
    // Every address a page asked for, with where it went.
    void linkDecided(const QUrl& url, tutorel::LinkOutcome outcome);
    // The viewer's script on the page asked to close its window.
    void closeRequestedByPage();

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel level, const QString& message, int lineNumber,
                                  const QString& sourceId) override;

private:
    // The rule's outcome carried out; true when the browser shows url.
    bool carryOut(const QUrl& url, LinkOutcome outcome);

    ExternalOpener opener_;
    QUrl turnedTo_;  // the last address a link was turned into
};

// The user's clicks and keys in the viewer's browsers. An address for the
// desktop is handed over only while an action is unused; the next address a
// page goes to (wherever it leads) uses it up, and an action not used
// within a few seconds lapses.
namespace userActions {
// Counts every mouse press and key press (not an auto-repeat) aimed at a
// HostBrowser; installed once, with the first browser.
void watch();
// True (once) when an action is unused.
bool take();
}  // namespace userActions

class HostBrowser : public QWebEngineView, public BrowserControl {
    Q_OBJECT
public:
    HostBrowser(QWebEngineProfile* profile, QWidget* parent);

    HostPage* hostPage() const { return page_; }

    // The download options are the host's defaults: images, videos and
    // background sounds, scripts on.
    std::uint32_t userInterfaceOptions() const { return userInterfaceOptions_; }
    void setUserInterfaceOptions(std::uint32_t options);

    // The viewer's address: "mfs:\a.htm" and the like, or any URL.
    void navigateTo(const QString& address) override;
    void navigateFor(const QString& address, const QString& originScheme) override;
    QString locationUrl() const override;
    QString locationName() const override;
    int readyState() const override;
    void goBack() override;
    void goForward() override;
    void goHome() override;
    void refresh() override;
    void stopLoading() override;

signals:
    // A page asked to close its window.
    void closeAllowed();

private:
    void applyOptions();

    HostPage* page_;
    std::uint32_t downloadOptions_ = DownloadImages | DownloadVideos | DownloadBackgroundSounds;
    std::uint32_t userInterfaceOptions_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
};

}  // namespace tutorel
