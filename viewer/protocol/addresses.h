// Addresses of the viewer's two schemes, "mfs" (the book) and "system" (the
// viewer's own files).
//
// The viewer writes an address as the scheme, a colon and a path in the
// image with "\" between folders: mfs:\about1.htm. The browser engine only
// resolves relative links in addresses whose path starts with "/", so on its
// side the same page is mfs:/about1.htm. engineUrl() and viewerAddress()
// turn one form into the other; everything the viewer compares or shows uses
// the viewer's form.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <QUrl>
#include <array>

namespace tutorel {

inline constexpr char kBookScheme[] = "mfs";
inline constexpr char kSystemScheme[] = "system";
// The viewer's schemes: every place that lists them reads this list.
inline constexpr std::array<const char*, 2> kViewerSchemes{kBookScheme, kSystemScheme};

// The part of an address after the scheme is cut to this many characters.
inline constexpr qsizetype kMaxAddressRest = 255;

struct AddressParts {
    QString scheme;  // before the first colon; empty when there is none
    QString rest;    // after it (the whole address without a colon), at most kMaxAddressRest characters
};

// Splits at the first colon and cuts the rest; never fails.
AddressParts splitAddress(QStringView address);

// Every "%20" of the rest becomes a blank; no other escape is decoded.
QString decodeBlanks(QString rest);

// True for the viewer's schemes, compared without regard to case.
bool isViewerScheme(QStringView scheme);

// A relative address combined with the folder of a base path inside one
// image: "/" becomes "\", a relative path starting with "\" is taken as it
// stands, any other is appended to the base up to its last "\". "." and ".."
// stay for the image to resolve.
QString combineInImage(QString base, QString relative);

// The viewer's address as the engine's URL. For the two schemes every "\" of
// the rest becomes "/" (a rest that is not empty and does not begin with a
// separator gets one, so mfs:page.htm is the root's page.htm), and every "%"
// of its path but that of "%20" is escaped, so that the URL names the page
// the address names (mfs:\t5%41.htm is the page t5%41.htm, never t5A.htm);
// any other address is parsed as it stands.
QUrl engineUrl(QStringView address);

// The engine's URL in the viewer's form. For the two schemes: the path with
// "/" turned into "\", the engine's own escapes of "\", of "%" and of
// characters beyond ASCII undone (other escapes, such as %20 and %2F, stay),
// then the
// query and fragment as the engine holds them. Any other URL: its full text.
QString viewerAddress(const QUrl& url);

// Where an address that a page (or the viewer for a page) goes to ends up.
enum class LinkOutcome {
    Inside,   // shown in the viewer's browser
    Desktop,  // handed to the desktop's default program
    Refused,  // nothing happens
};

// The one rule for every way a page reaches an address: a page reaches only
// its own scheme of the viewer's two (originScheme, without regard to case)
// and about:blank; http, https and mailto go to the desktop; everything else
// is refused. An empty originScheme is the viewer itself, which reaches both
// schemes. (Whether an address for the desktop is really handed over also
// needs a user's click or key; the browser decides that.)
LinkOutcome linkOutcome(const QUrl& target, QStringView originScheme);

// The viewer's address without query and fragment: what the page sequence
// follows.
QString withoutQueryAndFragment(QStringView address);

// The page a failed read is answered with: the rest of the address and the
// error's message, both escaped for HTML.
QByteArray readErrorPage(QStringView rest, QStringView message);

// A content type from the path's extension and, for unknown extensions, a
// look at the data (an HTML document is recognised by its first tag).
QByteArray contentTypeFor(QStringView path, const QByteArray& data);

}  // namespace tutorel
