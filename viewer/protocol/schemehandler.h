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
#include <QString>
#include <QWebEngineUrlSchemeHandler>
#include <functional>

#include "protocol/imagescheme.h"

class QWebEngineProfile;

namespace tutorel {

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

    void requestStarted(QWebEngineUrlRequestJob* job) override;

private:
    const SchemeRegistry& registry_;
    ExternalSink sink_;
};

}  // namespace tutorel
