#include "protocol/imagescheme.h"

#include "protocol/addresses.h"
#include "storage/text.h"

namespace tutorel {

QByteArray ImageScheme::read(QString path) const {
    const QString prefix = scheme_ + u':';
    if (path.size() >= prefix.size() && sameName(QStringView(path).left(prefix.size()), prefix))
        path.remove(0, prefix.size());
    QByteArray data = image_->session().openFile(Mfs::normalizeDelimiters(path))->data();
    if (afterRead_) data = afterRead_(path, std::move(data));
    return data;
}

namespace {

// The error page is written in UTF-8 (it echoes names from beyond ASCII),
// while book pages are served as the bytes stored, read as Windows-1252
// unless they say otherwise.
constexpr char kErrorPageType[] = "text/html;charset=utf-8";

// The page of a failed read. The engine resolves no address against a page
// whose own address has an empty path ("mfs:"), not even the requests of the
// viewer's script on it; that page gets its scheme's root as its base, after
// the text (the engine takes a base wherever it stands).
QByteArray errorPage(const ImageScheme& scheme, const QString& path, const QString& message) {
    QByteArray page = readErrorPage(path, message);
    if (path.isEmpty()) page.append("<base href=\"" + scheme.scheme().toLower().toLatin1() + ":/\">");
    return page;
}

}  // namespace

void SchemeRegistry::add(ImageScheme& scheme) {
    if (scheme.scheme().isEmpty()) throw ProtocolError(errorText(texts::kProtocolNotSet));
    schemes_.addNew(scheme.scheme(), &scheme);
}

void SchemeRegistry::remove(QStringView name) { schemes_.take(name); }

SchemeResponse SchemeRegistry::respond(QStringView address) const {
    SchemeResponse response;
    AddressParts parts = splitAddress(address);
    const ImageScheme* scheme = find(parts.scheme);
    if (!scheme) {
        response.outcome = SchemeResponse::Outcome::UnknownScheme;
        return response;
    }
    const QString path = withoutQueryAndFragment(decodeBlanks(parts.rest));
    try {
        response.data = scheme->read(path);
        response.contentType = contentTypeFor(path, response.data);
    } catch (const Error& e) {
        response.data = errorPage(*scheme, path, e.message());
        response.contentType = kErrorPageType;
    } catch (const std::exception& e) {
        response.data = errorPage(*scheme, path, QString::fromLocal8Bit(e.what()));
        response.contentType = kErrorPageType;
    }
    if (response.data.isEmpty()) response.data = " ";
    return response;
}

}  // namespace tutorel
