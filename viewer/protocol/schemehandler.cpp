#include "protocol/schemehandler.h"

#include <QBuffer>
#include <QMap>
#include <QPointer>
#include <QRandomGenerator>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <cstdio>
#include <optional>

#include "protocol/addresses.h"
#include "protocol/engineswitches.h"
#include "storage/text.h"

namespace tutorel {

void registerViewerSchemes() {
    for (const char* name : kViewerSchemes) {
        QWebEngineUrlScheme scheme(name);
        scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
        scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
        QWebEngineUrlScheme::registerScheme(scheme);
    }
}

ViewerSchemeHandler::ViewerSchemeHandler(const SchemeRegistry& registry, QObject* parent)
    : QWebEngineUrlSchemeHandler(parent), registry_(registry) {}

void ViewerSchemeHandler::installIn(QWebEngineProfile& profile) {
    for (const char* name : kViewerSchemes) profile.installUrlSchemeHandler(name, this);
}

namespace {

void replyWith(QWebEngineUrlRequestJob* job, const QByteArray& contentType, const QByteArray& data) {
    auto* buffer = new QBuffer(job);
    buffer->setData(data);
    buffer->open(QIODevice::ReadOnly);
    job->reply(contentType, buffer);
}

// The request header that carries the key of a page's own documents.
constexpr char kOwnDocumentHeader[] = "X-Tutorel-Document";

// Puts its page's key on every request of the page it is the interceptor
// of: the page's own navigations, reloads, frames and requests (a page's
// request interceptor runs after the profile's, so the page cannot have
// sent a key of its own).
class OwnDocumentMark : public QWebEngineUrlRequestInterceptor {
    Q_OBJECT
public:
    OwnDocumentMark(QByteArray key, QObject* parent) : QWebEngineUrlRequestInterceptor(parent), key_(std::move(key)) {}
    const QByteArray& key() const { return key_; }
    void interceptRequest(QWebEngineUrlRequestInfo& info) override { info.setHttpHeader(kOwnDocumentHeader, key_); }

private:
    QByteArray key_;
};

// The key of page's documents: made once, with its mark.
QByteArray ownDocumentKey(QWebEnginePage& page) {
    auto* mark = page.findChild<OwnDocumentMark*>(QString(), Qt::FindDirectChildrenOnly);
    if (!mark) {
        QByteArray key(16, Qt::Uninitialized);
        QRandomGenerator::system()->generate(key.begin(), key.end());
        mark = new OwnDocumentMark(key.toHex(), &page);
        page.setUrlRequestInterceptor(mark);
    }
    return mark->key();
}

}  // namespace

QUrl ViewerSchemeHandler::offerDocument(QWebEnginePage& page, const QString& scheme, const QByteArray& utf8Html) {
    const QString number = QString::number(++lastDocument_);
    documents_.insert(number, OwnDocument{utf8Html, ownDocumentKey(page)});
    QUrl address;
    address.setScheme(scheme.toLower());
    address.setPath(QStringLiteral("/"));
    address.setQuery(QLatin1String(kOwnDocumentKey) + u'=' + number);
    return address;
}

void ViewerSchemeHandler::withdrawDocument(const QUrl& address) {
    documents_.remove(QUrlQuery(address).queryItemValue(QLatin1String(kOwnDocumentKey)));
}

void ViewerSchemeHandler::requestStarted(QWebEngineUrlRequestJob* job) {
    const QUrl url = job->requestUrl();
    // A page reads only its own image: what a page of the other scheme or
    // of any other origin asks for is refused. The viewer's own navigations
    // have no initiator.
    const QUrl initiator = job->initiator();
    if (!initiator.isEmpty() && !sameName(initiator.scheme(), url.scheme())) {
        job->fail(QWebEngineUrlRequestJob::RequestDenied);
        return;
    }
    const QUrlQuery query(url);
    if (query.hasQueryItem(QLatin1String(kOwnDocumentKey))) {
        // Only the page the document was offered to asks with its key.
        const auto document = documents_.constFind(query.queryItemValue(QLatin1String(kOwnDocumentKey)));
        if (document == documents_.constEnd() || job->requestHeaders().value(kOwnDocumentHeader) != document->key) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        replyWith(job, "text/html;charset=utf-8", document->html);
        return;
    }
    if (query.hasQueryItem(QLatin1String(kExternalCallKey))) {
        // Only the viewer's own pages call: same scheme as the page, and the
        // header a link or a form cannot add.
        const bool ownPage = !initiator.isEmpty() && job->requestHeaders().contains(kExternalCallHeader);
        const QByteArray arguments =
            query.queryItemValue(QLatin1String(kExternalArgumentsKey), QUrl::FullyDecoded).toUtf8();
        if (!ownPage || !sink_ || arguments.size() > kMaxExternalArguments) {
            job->fail(QWebEngineUrlRequestJob::RequestDenied);
            return;
        }
        ExternalCall call{query.queryItemValue(QLatin1String(kExternalCallKey), QUrl::FullyDecoded), arguments,
                          initiator.scheme()};
        QPointer<QWebEngineUrlRequestJob> pending(job);
        sink_(call, [pending](const QByteArray& json) {
            if (pending) replyWith(pending, "application/json", json);
        });
        return;
    }
    const SchemeResponse response = registry_.respond(viewerAddress(url));
    if (response.outcome == SchemeResponse::Outcome::UnknownScheme) {
        job->fail(QWebEngineUrlRequestJob::UrlInvalid);
        return;
    }
    replyWith(job, response.contentType, response.data);
}

void startEngine() {
    static bool started = false;
    if (started) return;
    started = true;
    const bool wasSet = qEnvironmentVariableIsSet(kEngineSwitchesVariable);
    const QByteArray before = qgetenv(kEngineSwitchesVariable);
    const EngineSwitches switches =
        engineSwitches(wasSet ? std::optional<QString>(QString::fromLocal8Bit(before)) : std::nullopt);
    if (!switches.refusal.isEmpty())
        std::fprintf(stderr, "Tutorel: %s is not used: %s; the browser engine starts with the viewer's own switches.\n",
                     kEngineSwitchesVariable, switches.refusal.toLocal8Bit().constData());
    qputenv(kEngineSwitchesVariable, switches.variable.toLocal8Bit());
    QWebEngineProfile::defaultProfile();  // the engine starts with its first profile
    if (wasSet) qputenv(kEngineSwitchesVariable, before);
    else qunsetenv(kEngineSwitchesVariable);
}

void ViewerRequestGuard::installIn(QWebEngineProfile& profile) { profile.setUrlRequestInterceptor(this); }

bool ViewerRequestGuard::lets(const QUrl& url, QWebEngineUrlRequestInfo::ResourceType resource,
                              QWebEngineUrlRequestInfo::NavigationType navigation) {
    if (isViewerScheme(url.scheme())) return true;
    // A page the viewer itself shows from a data address (never a page's
    // request, never the network).
    return url.scheme() == QLatin1String("data") && resource == QWebEngineUrlRequestInfo::ResourceTypeMainFrame &&
           navigation == QWebEngineUrlRequestInfo::NavigationTypeTyped;
}

void ViewerRequestGuard::interceptRequest(QWebEngineUrlRequestInfo& info) {
    const QUrl url = info.requestUrl();
    if (lets(url, info.resourceType(), info.navigationType())) return;
    info.block(true);
    emit refused(url);
}

}  // namespace tutorel

#include "schemehandler.moc"
