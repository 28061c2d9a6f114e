// The viewer's browser: a web view whose page answers the host's questions
// the way the viewer's windows rely on. New windows open nothing; a page's
// window.close() is announced as closeAllowed (also after the page has
// moved); the engine's own context menu shows with only the entries that
// work in a help viewer (no saving, no new tab or window, no page source).
//
// Every address a page reaches (a link in either slash form, location, a
// form, WebBrowser.Navigate) meets one rule (linkOutcome in
// protocol/addresses.h): a page stays within its own scheme; http, https and
// mailto go to the desktop, and only for a user's click or key on the
// document the browser shows, at most once per action; everything else is
// refused.
// A form sent to an address for the desktop is refused too: its data cannot
// go with the address.
//
// Nothing of a page reaches the network by any other way either: its pages
// have no peer connections, QUIC or shared workers (ui/externalscript.h,
// and the engine's switches in protocol/engineswitches.h), look no name up
// ahead, send no pings, and are refused every device and permission they
// ask for.
#pragma once

#include <QUrl>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <algorithm>
#include <cstdint>
#include <functional>

#include "protocol/addresses.h"

class QWebEngineProfile;

namespace tutorel {

// The longest side a window holding a browser is given: the engine fails on
// a view of a few thousand million pixels, and no screen is that large. A
// side is never negative.
inline constexpr int kMaxWindowSide = 8192;
inline int boundedWindowSide(int side) { return std::clamp(side, 0, kMaxWindowSide); }
// The places a window can have: the window system keeps a window's place in
// 16 bits, and Qt's own arithmetic on a place near the ends of an int wraps.
inline constexpr int kMinWindowPosition = -32768;
inline constexpr int kMaxWindowPosition = 32767;
inline int boundedWindowPosition(int place) { return std::clamp(place, kMinWindowPosition, kMaxWindowPosition); }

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
    // 0 uninitialised, 1 loading (also from the viewer's own navigation to
    // another document until the engine starts it), 4 complete.
    virtual int readyState() const = 0;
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

    // The base a document shown at another address resolves its links
    // against (its <base>); empty when the document's address is its base.
    // A link to that base with a fragment is a jump within the document, as
    // it would be if the document stood at its base.
    void setDocumentBase(const QUrl& base) { documentBase_ = base; }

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
    // Whether the engine goes to url (acceptNavigationRequest without what
    // every accepted move does besides).
    bool decideNavigation(const QUrl& url, NavigationType type, bool isMainFrame);
    // The rule's outcome carried out; true when the browser shows url.
    bool carryOut(const QUrl& url, LinkOutcome outcome);

    ExternalOpener opener_;
    QUrl turnedTo_;  // the last address a link was turned into
    QUrl documentBase_;
};

// The user's clicks and keys in the viewer's browsers, on the document
// itself (an answer to the page's own alert, confirm or prompt, or an entry
// of a menu, is none). Each action allows one address for the desktop to
// the page it was made in, and only while it is unused: every address that
// page goes to (wherever it leads) uses up one of its actions, the oldest
// unused one first; an action not used within kLifespanMs lapses, and the
// page's unused actions go when it moves on to another document (by a
// link, a script or the viewer's own moves), so no later document and no
// other window's page can use them.
//
// One allowance per action, not one for the latest action: the engine asks
// about the addresses of two quick clicks in its own order, not always the
// clicks' order, and a single allowance would go to whichever it asks about
// first, so a refused link clicked just before a web link would leave the
// web link nothing. Each allowance is used once, so no action lets more
// than one address out; an action that leads nowhere can be used by the
// same document's scripts until it lapses, as the latest action always
// could.
namespace userActions {
// How long an unused action lasts (the engine's own rule for what a click
// allows is of the same length).
inline constexpr qint64 kLifespanMs = 5000;
// Counts every mouse press and key press (not an auto-repeat) aimed at a
// HostBrowser, for that browser's page; installed once, with the first
// browser.
void watch();
// True (once per action) when an action made in page is unused.
bool take(const QWebEnginePage* page);
// Forgets the unused actions made in page.
void drop(const QWebEnginePage* page);
// The clock, in milliseconds, that actions are timed by; an empty one
// stands for the system's monotonic clock. A test that must not race the
// lifespan gives a clock of its own. The unused actions are forgotten.
void setClock(std::function<qint64()> clock);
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

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    void applyOptions();
    // The engine starts loading a document only after the call that asked
    // for it has returned; until then the browser counts as loading. A move
    // within the document shown loads nothing, and neither does an address
    // outside the viewer's schemes and about:blank (the engine refuses it).
    void expectLoad(const QUrl& target, bool inHistory);

    HostPage* page_;
    std::uint32_t downloadOptions_ = DownloadImages | DownloadVideos | DownloadBackgroundSounds;
    std::uint32_t userInterfaceOptions_ = 0;
    bool loading_ = false;
    bool loaded_ = false;
    bool loadAsked_ = false;  // see expectLoad
};

}  // namespace tutorel
