/*
 * Turns the viewer's addresses into the engine's URLs and back, decides where a link may go, and
 * picks the content type of a served file. engineUrl escapes the percent signs of the path with
 * escapePercentSigns and turns "\" into "/"; viewerAddress goes the other way, where
 * undoEngineEscapes decodes only the escapes of the characters in escapedByEngine and of UTF-8
 * runs, then turns "/" into "\". escapePercentSigns and the sequence both use
 * withoutQueryAndFragment to find where the path ends. contentTypeFor looks at the extension first
 * and at the data second.
 */
#include "protocol/addresses.h"

#include <algorithm>

#include <QStringDecoder>
#include <QStringList>

#include "storage/text.h"

namespace tutorel {

// Only the part after the colon is cut, never the scheme: "mfs:\a.htm" gives "mfs" and "\a.htm",
// and "a.htm" with no colon gives an empty scheme and "a.htm".
AddressParts splitAddress(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    AddressParts parts;
    if (colon < 0) {
        parts.rest = address.left(kMaxAddressRest).toString();
    } else {
        parts.scheme = address.left(colon).toString();
        parts.rest = address.mid(colon + 1).left(kMaxAddressRest).toString();
    }
    return parts;
}

QString decodeBlanks(QString rest) { return rest.replace(QStringLiteral("%20"), QStringLiteral(" ")); }

bool isViewerScheme(QStringView scheme) {
    return std::any_of(kViewerSchemes.begin(), kViewerSchemes.end(),
                       [scheme](const char* name) { return sameName(scheme, QString::fromLatin1(name)); });
}

QString combineInImage(QString base, QString relative) {
    base.replace(u'/', u'\\');
    relative.replace(u'/', u'\\');
    if (relative.startsWith(u'\\')) return relative;
    // A base without "\" gives lastIndexOf -1, so left(0) leaves the relative path alone;
    // "\dir\a.htm" with "b.htm" gives "\dir\b.htm".
    return base.left(base.lastIndexOf(u'\\') + 1) + relative;
}

namespace {

// The rest with every percent sign of its path (up to its query or
// fragment) escaped but that of "%20", which stands for a blank: a name's
// "%41" is its own three characters, which the engine would read as "A".
QString escapePercentSigns(QStringView rest) {
    // Percent signs in the query or fragment are copied untouched, because only indexes below
    // pathEnd are escaped.
    const qsizetype pathEnd = withoutQueryAndFragment(rest).size();
    QString out;
    out.reserve(rest.size());
    for (qsizetype i = 0; i < rest.size(); ++i) {
        out += rest[i];
        // "\t5%41.htm" becomes "\t5%2541.htm". Near the end mid() gives fewer than three
        // characters, so a "%" in the last two places is escaped too.
        if (i < pathEnd && rest[i] == u'%' && rest.mid(i, 3) != u"%20") out += QLatin1String("25");
    }
    return out;
}

}  // namespace

QUrl engineUrl(QStringView address) {
    const qsizetype colon = address.indexOf(u':');
    if (colon < 0 || !isViewerScheme(address.left(colon))) return QUrl(address.toString());
    QString rest = escapePercentSigns(address.mid(colon + 1));
    rest.replace(u'\\', u'/');
    // A bare "mfs:" keeps its empty rest, and a rest that starts with a query or fragment gets no
    // separator.
    if (!rest.isEmpty() && !rest.startsWith(u'/') && !rest.startsWith(u'?') && !rest.startsWith(u'#'))
        rest.prepend(u'/');
    // Only the scheme is lowered. The rest keeps its case.
    return QUrl(address.left(colon).toString().toLower() + u':' + rest);
}

namespace {

int hexValue(QChar c) {
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'f') return u - 'a' + 10;
    if (u >= 'A' && u <= 'F') return u - 'A' + 10;
    return -1;
}

// The byte of an escape at position i ("%XX"), or -1.
int escapedByte(const QString& s, qsizetype i) {
    // An escape needs two characters after the "%", so a "%4" at the end gives -1. Because -1
    // matches no case of escapedByEngine, plain characters fall through to the copy below.
    if (i + 2 >= s.size() || s[i] != u'%') return -1;
    const int high = hexValue(s[i + 1]);
    const int low = hexValue(s[i + 2]);
    return high < 0 || low < 0 ? -1 : high * 16 + low;
}

// The characters a name may hold that the engine escapes in a path of its
// own accord: "\", "%" (escaped by engineUrl) and those that URLs write
// escaped. Their escape and the character name the same page; a blank
// ("%20"), "/", "?" and "#" keep their escapes.
bool escapedByEngine(int byte) {
    switch (byte) {
    case '\\': case '%': case '"': case '<': case '>': case '`': case '{': case '}': case '^': case '|':
        return true;
    default:
        return false;
    }
}

// Undoes the engine's escapes of the characters above and of UTF-8
// sequences; keeps the rest.
QString undoEngineEscapes(const QString& encoded) {
    QString out;
    out.reserve(encoded.size());
    for (qsizetype i = 0; i < encoded.size();) {
        const int byte = escapedByte(encoded, i);
        // "%5C" becomes "\" and "%25" becomes "%", which undoes the escaping engineUrl added.
        if (escapedByEngine(byte)) {
            out += QChar(byte);
            i += 3;
            continue;
        }
        if (byte >= 0x80) {
            QByteArray run;
            qsizetype j = i;
            // Every following escape of 0x80 or more is taken into one run, so "%C3%A9" is decoded
            // together as "é".
            for (int b; (b = escapedByte(encoded, j)) >= 0x80; j += 3) run.append(char(b));
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            const QString decoded = utf8.decode(run);
            // An invalid run is not decoded. Its "%" is copied and the loop moves on one
            // character, so the escape stays as written.
            if (!utf8.hasError()) {
                out += decoded;
                i = j;
                continue;
            }
        }
        out += encoded[i];
        ++i;
    }
    return out;
}

}  // namespace

QString viewerAddress(const QUrl& url) {
    if (!isViewerScheme(url.scheme())) return url.toString(QUrl::FullyEncoded);
    // The path is taken fully encoded so that undoEngineEscapes sees every escape. The query and
    // fragment are appended still encoded.
    QString rest = undoEngineEscapes(url.path(QUrl::FullyEncoded));
    rest.replace(u'/', u'\\');
    QString address = url.scheme() + u':' + rest;
    if (url.hasQuery()) address += u'?' + url.query(QUrl::FullyEncoded);
    if (url.hasFragment()) address += u'#' + url.fragment(QUrl::FullyEncoded);
    return address;
}

LinkOutcome linkOutcome(const QUrl& target, QStringView originScheme) {
    const QString scheme = target.scheme();
    if (isViewerScheme(scheme))
        return originScheme.isEmpty() || sameName(scheme, originScheme) ? LinkOutcome::Inside : LinkOutcome::Refused;
    // This compares the whole URL, so about:blank with a fragment or query does not match.
    if (target == QUrl(QStringLiteral("about:blank"))) return LinkOutcome::Inside;
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https") || scheme == QLatin1String("mailto"))
        return LinkOutcome::Desktop;
    return LinkOutcome::Refused;
}

QString withoutQueryAndFragment(QStringView address) {
    qsizetype end = address.size();
    // The earlier of the two marks ends the path: "a#b?c" gives "a".
    for (char16_t mark : {u'?', u'#'}) {
        const qsizetype at = address.indexOf(QChar(mark));
        if (at >= 0 && at < end) end = at;
    }
    return address.left(end).toString();
}

QByteArray readErrorPage(QStringView rest, QStringView message) {
    const QString page =
        QStringLiteral("<html><pre><p>An exception occured during attempt to get data</p><p>URL: <b>%1</b></p>"
                       "<p>Exception: <b>%2</b></p></html>")
            .arg(rest.toString().toHtmlEscaped(), message.toString().toHtmlEscaped());
    return page.toUtf8();
}

namespace {

struct TypeByExtension {
    const char* extension;
    const char* type;
};

constexpr TypeByExtension kTypes[] = {
    {"htm", "text/html"},        {"html", "text/html"},   {"css", "text/css"},
    {"js", "text/javascript"},   {"txt", "text/plain"},   {"xml", "text/xml"},
    {"bmp", "image/bmp"},        {"gif", "image/gif"},    {"jpg", "image/jpeg"},
    {"jpeg", "image/jpeg"},      {"png", "image/png"},    {"ico", "image/x-icon"},
    {"svg", "image/svg+xml"},    {"wmf", "image/wmf"},    {"emf", "image/emf"},
};

}  // namespace

QByteArray contentTypeFor(QStringView path, const QByteArray& data) {
    // Neither separator gives -1. Requiring dot > slash keeps a dot in a folder name, as in
    // "\v.1\page", from counting as an extension.
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    const qsizetype dot = path.lastIndexOf(u'.');
    if (dot > slash) {
        const QStringView extension = path.mid(dot + 1);
        for (const TypeByExtension& t : kTypes)
            if (sameName(extension, QString::fromLatin1(t.extension))) return t.type;
    }
    // Only the first 512 bytes are examined, after leading and trailing whitespace is trimmed and
    // the letters are lowered.
    const QByteArray head = data.left(512).trimmed().toLower();
    if (head.startsWith("<html") || head.startsWith("<!doctype html") || head.startsWith("<head") ||
        head.startsWith("<body"))
        return "text/html";
    return "application/octet-stream";
}

}  // namespace tutorel
