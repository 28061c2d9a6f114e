// The viewer's schemes inside the browser engine: their registration (which
// must happen before the application object exists) and the handler that
// answers the engine's requests from a SchemeRegistry.
//
// The same handler carries the calls of the pages' scripting object: a page
// of the viewer asks its own scheme (same origin) with a synchronous request
// whose query holds the member and its arguments; such a request is handed
// to the external-call sink, which answers it, possibly later (a modal user
// window answers when it closes). Requests that only look like calls (not
// from a page, or without the call header) are refused.
//
// A page reaches only its own scheme: a request that a page of the other
// scheme, or of any other origin, makes is refused.
#pragma once

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

#include "protocol/imagescheme.h"

class QWebEnginePage;
class QWebEngineProfile;

namespace tutorel {

// The query key of a document the viewer shows itself (offerDocument).
inline constexpr char kOwnDocumentKey[] = "tutorel-document";

// The query key and the request header of a scripting call.
inline constexpr char kExternalCallKey[] = "tutorel-external";
inline constexpr char kExternalArgumentsKey[] = "arguments";
inline constexpr char kExternalCallHeader[] = "X-Tutorel-External";

// A call may carry at most this many bytes of arguments; scripts pass a few
// short values, and the limit keeps a hostile page from handing over
// megabytes per call.
inline constexpr qsizetype kMaxExternalArguments = 16384;

struct ExternalCall {
    QString member;       // "Story.Next", "ShowUserForm", "UserForm.Left", ...
    QByteArray arguments; // a JSON array as the page sent it
    QString originScheme; // the calling page's scheme ("mfs" or "system")
};

// The answer to a call: a JSON document.
using ExternalReply = std::function<void(const QByteArray& json)>;
using ExternalSink = std::function<void(const ExternalCall& call, ExternalReply reply)>;

// Registers "mfs" and "system" with the engine: path syntax, secure,
// CORS-enabled, never local access. Call once, before QApplication.
void registerViewerSchemes();

class ViewerSchemeHandler : public QWebEngineUrlSchemeHandler {
    Q_OBJECT
public:
    // registry must outlive the handler.
    explicit ViewerSchemeHandler(const SchemeRegistry& registry, QObject* parent = nullptr);

    void setExternalSink(ExternalSink sink) { sink_ = std::move(sink); }
    // Installs this handler for both schemes in profile.
    void installIn(QWebEngineProfile& profile);

    // A document the viewer makes and shows itself in page (the print
    // window's wrapped section), of any size: served as UTF-8 HTML at the
    // address returned, in scheme (one of the two), so that what it links
    // and shows resolves as on that scheme's pages. Only page gets it (the
    // viewer's navigation and the page's own reload), until
    // withdrawDocument(address) or the handler's end; whatever else asks
    // for that address (another page, a frame, a worker, the viewer moving
    // another browser there for a page) is refused. The handler knows the
    // page by a key that page's own request interceptor, installed here,
    // puts on each of its requests: made at random, never in an address.
    QUrl offerDocument(QWebEnginePage& page, const QString& scheme, const QByteArray& utf8Html);
    void withdrawDocument(const QUrl& address);

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    struct OwnDocument {
        QByteArray html;
        QByteArray key;  // of the page it is offered to
    };

    const SchemeRegistry& registry_;
    ExternalSink sink_;
    QMap<QString, OwnDocument> documents_;  // by the number in their address
    quint64 lastDocument_ = 0;
};

// The requests the engine makes for a profile's pages: anything but the
// viewer's two schemes (pictures, style sheets, scripts, frames, fetches,
// beacons and sockets to the network or to files) is refused, so a book's
// page loads nothing from outside. Links to http, https and mailto never get
// here: the browser hands them to the desktop before any request is made.
// The one exception is a data address that the viewer itself (not a page)
// shows in a main frame.
class ViewerRequestGuard : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    // Whether a request for url goes ahead: any of the viewer's schemes; a
    // data address only as the main frame of a navigation the viewer typed
    // itself, never a page's request for it and never one restored by
    // Back, Forward or Reload.
    static bool lets(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType resource,
                     QWebEngineUrlRequestInfo::NavigationType navigation);

    // Installs this guard in profile.
    void installIn(QWebEngineProfile& profile);

    void interceptRequest(QWebEngineUrlRequestInfo& info) override;

signals:
    void refused(const QUrl& url);
};

// Starts the browser engine with the viewer's switches and the user's own
// (protocol/engineswitches.h): they close what the request guard never
// sees. A text of the user's that cannot be combined with them is left out
// with one line on standard error. Call it before anything else of the
// engine runs; later calls do nothing. The switches reach only the engine:
// the environment is as before once it has started, so a program the viewer
// hands an address to starts without them.
void startEngine();

}  // namespace tutorel
