// Addresses of the viewer's schemes and the serving of image files under
// them.
#include <gtest/gtest.h>

#include <QUrl>

#include "protocol/addresses.h"
#include "protocol/imagescheme.h"
#include "../qtprinters.h"
#include "storage/errors.h"

using namespace tutorel;

namespace {

// The scheme is the text before the first colon, and everything after it is the rest, later colons
// included. Without a colon the scheme is empty and the whole address is the rest. The rest is cut
// to 255 characters in both forms, so 300 'a's become 255.
TEST(Addresses, SplitAtTheFirstColonAndCutTheRest) {
    struct Case { const char* address; const char* scheme; QString rest; };
    const QString longRest = QString(300, u'a');
    const Case cases[] = {
        {"mfs:\\about1.htm", "mfs", "\\about1.htm"},
        {"mfs:a:b", "mfs", "a:b"},
        {"no colon", "", "no colon"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        const AddressParts parts = splitAddress(QString::fromLatin1(c.address));
        EXPECT_EQ(parts.scheme, QString::fromLatin1(c.scheme)) << c.address;
        EXPECT_EQ(parts.rest, c.rest) << c.address;
    }
    EXPECT_EQ(splitAddress(QStringLiteral("mfs:") + longRest).rest, longRest.left(255));
    EXPECT_EQ(splitAddress(longRest).rest.size(), 255);
}

TEST(Addresses, OnlyTheBlankEscapeIsDecoded) {
    // Only "%20" becomes a blank. Other escapes, and broken ones such as "%2" or "%zz", are left
    // exactly as written.
    EXPECT_EQ(decodeBlanks("\\My%20Page%20.htm"), "\\My Page .htm");
    EXPECT_EQ(decodeBlanks("\\a%2Fb.htm"), "\\a%2Fb.htm");
    EXPECT_EQ(decodeBlanks("%2%20%zz%"), "%2 %zz%");
}

TEST(Addresses, RelativeAddressesCombineWithTheBaseFolder) {
    struct Case { const char* base; const char* relative; const char* combined; };
    // The relative part is joined to the base's folder and its "/" become "\\". A leading "/"
    // starts from the image root, ".." is kept as written, and a base with no folder returns the
    // relative part unchanged.
    const Case cases[] = {
        {"\\about1.htm", "about1.files/style.css", "\\about1.files\\style.css"},
        {"\\about1.htm", "/x.htm", "\\x.htm"},
        {"\\dir\\a.htm", "page2.htm", "\\dir\\page2.htm"},
        {"\\dir\\a.htm", "..\\b.htm", "\\dir\\..\\b.htm"},
        {"a.htm", "b.htm", "b.htm"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(combineInImage(c.base, c.relative), QString::fromLatin1(c.combined)) << c.base << " + " << c.relative;
}

TEST(Addresses, TheEngineFormAndTheViewerFormTurnIntoEachOther) {
    struct Case { const char* viewer; const char* engine; const char* back; };
    // The round trip lowercases the scheme, turns "\\" into "/" and adds a missing leading
    // separator. A blank comes back as "%20", not as a blank. A "%" that is not part of "%20" is
    // escaped to "%25", so names that contain a percent sign return unchanged. The query and
    // fragment pass through without escaping.
    const Case cases[] = {
        {"mfs:\\about1.htm", "mfs:/about1.htm", "mfs:\\about1.htm"},
        {"MFS:\\Sub\\Page.htm", "mfs:/Sub/Page.htm", "mfs:\\Sub\\Page.htm"},
        {"system:\\toolbar\\first.bmp", "system:/toolbar/first.bmp", "system:\\toolbar\\first.bmp"},
        {"mfs:page.htm", "mfs:/page.htm", "mfs:\\page.htm"},
        {"mfs:\\My Page.htm", "mfs:/My%20Page.htm", "mfs:\\My%20Page.htm"},
        {"mfs:\\My%20Page.htm", "mfs:/My%20Page.htm", "mfs:\\My%20Page.htm"},
        // A percent sign is the name's own but in "%20".
        {"mfs:\\a%2Fb.htm", "mfs:/a%252Fb.htm", "mfs:\\a%2Fb.htm"},
        {"mfs:\\t5%41.htm", "mfs:/t5%2541.htm", "mfs:\\t5%41.htm"},
        {"mfs:\\%zz%%.htm?q=%3D#x", "mfs:/%25zz%25%25.htm?q=%3D#x", "mfs:\\%zz%%.htm?q=%3D#x"},
        {"mfs:\\t5%2541.htm", "mfs:/t5%252541.htm", "mfs:\\t5%2541.htm"},
        // Characters that URLs write escaped stand as they are.
        {"mfs:\\\"<b>\" {x}^|`.htm", "mfs:/%22%3Cb%3E%22%20%7Bx%7D%5E%7C%60.htm", "mfs:\\\"<b>\"%20{x}^|`.htm"},
        {"mfs:\\\xc3\x84rger.htm", "mfs:/%C3%84rger.htm", "mfs:\\\xc3\x84rger.htm"},
        {"mfs:\\a.htm?x=1#part", "mfs:/a.htm?x=1#part", "mfs:\\a.htm?x=1#part"},
        {"mfs:", "mfs:", "mfs:"},
        {"https://example.org/a b", "https://example.org/a%20b", "https://example.org/a%20b"},
    };
    for (const Case& c : cases) {
        const QUrl url = engineUrl(QString::fromUtf8(c.viewer));
        EXPECT_EQ(url.toString(QUrl::FullyEncoded), QString::fromUtf8(c.engine)) << c.viewer;
        EXPECT_EQ(viewerAddress(url), QString::fromUtf8(c.back)) << c.viewer;
    }
    // The engine's escape of a backslash (a link written mfs:\x.htm) and an
    // invalid UTF-8 run.
    EXPECT_EQ(viewerAddress(QUrl("mfs:%5Ccontents.htm")), "mfs:\\contents.htm");
    // Escapes that do not decode as UTF-8 are kept as they were written.
    EXPECT_EQ(viewerAddress(QUrl("mfs:/%FF%FE.htm")), "mfs:\\%FF%FE.htm");
    // A link to a name with a percent sign has it escaped.
    EXPECT_EQ(viewerAddress(QUrl("mfs:/100%25%20sure.htm")), "mfs:\\100%%20sure.htm");
    // Both markers are cut from whichever comes first, so "#x?y" goes as a whole.
    EXPECT_EQ(withoutQueryAndFragment(u"\\a.htm#x?y"), "\\a.htm");
}

TEST(Addresses, TheReadErrorPageEscapesWhatItEchoes) {
    // Both echoed values are HTML-escaped: "<", ">" and double quotes become entities, so no
    // markup from an address reaches the page.
    const QByteArray page = readErrorPage(u"\\<script>alert(1)</script>.htm", u"File \"\\<b>\" not found");
    EXPECT_TRUE(page.startsWith("<html><pre><p>An exception occured during attempt to get data</p><p>URL: <b>"));
    EXPECT_TRUE(page.contains("\\&lt;script&gt;alert(1)&lt;/script&gt;.htm"));
    EXPECT_TRUE(page.contains("File &quot;\\&lt;b&gt;&quot; not found"));
    EXPECT_FALSE(page.contains("<script>"));
}

TEST(Addresses, ContentTypesFollowTheExtensionOrTheData) {
    struct Case { const char* path; QByteArray data; const char* type; };
    // Extensions match without case. A path with no extension is judged by its data, and leading
    // blanks before "<HTML>" still give text/html. The dot in "dir.x" is in a folder name and is
    // ignored. Anything else is application/octet-stream.
    const Case cases[] = {
        {"\\a.HTM", "x", "text/html"},      {"\\s.css", "", "text/css"},       {"\\n.js", "", "text/javascript"},
        {"\\p.bmp", "BM", "image/bmp"},     {"\\p.JPEG", "", "image/jpeg"},   {"\\dir.x\\noext", "  <HTML>", "text/html"},
        {"\\data.bin", "\x01\x02", "application/octet-stream"},
    };
    for (const Case& c : cases) EXPECT_EQ(contentTypeFor(QString::fromLatin1(c.path), c.data), QByteArray(c.type)) << c.path;
}

// An image with a page, a sub-folder, a blank in a name, an empty file and a
// picture.
class Serving : public ::testing::Test {
protected:
    void SetUp() override {
        // "%{Product}" is left in the files so the hook test can see it replaced.
        put("\\about1.htm", "<html>%{Product}</html>");
        put("\\about1.files\\style.css", "body{}");
        put("\\My Page.htm", "blank");
        put("\\empty.txt", "");
        // The explicit length of 14 keeps the two NUL bytes and the text after them.
        put("\\pic.bmp", QByteArray("BM\0\0%{Product}", 14));
        // "\\" plus 254 'x' is 255 characters, the length a longer address is cut to.
        put(QStringLiteral("\\") + QString(254, u'x'), "long");
        put("\\secret.txt", "system data");
        // Registers the "mfs" scheme. "system" is never registered, so secret.txt can only be
        // reached through "mfs".
        registry.add(book);
    }
    void put(const QString& path, const QByteArray& data) {
        MfsSession& s = image.session();
        // Missing folders are created before the file, so nested paths such as about1.files can be
        // put directly.
        s.forceFolders(Mfs::extractPath(path));
        s.createFile(path, 0, true)->setData(data);
    }
    SchemeResponse served(const QString& address) { return registry.respond(address); }

    Mfs image;
    // book is declared after image on purpose: members are built in declaration order, and book
    // receives image in its initializer.
    ImageScheme book{QStringLiteral("mfs"), image};
    SchemeRegistry registry;
};

TEST_F(Serving, FilesAreServedWithTheirTypes) {
    struct Case { QString address; QByteArray data; QByteArray type; };
    // Scheme and path match without case, and a missing leading "\\" is added. "%20" finds "My
    // Page.htm". An empty file is served as a single blank with text/plain. A repeated "mfs:"
    // still finds the file, and the query and fragment are dropped. 300 'x's are cut to the
    // 254-'x' file, which has no extension and so is served as octet-stream.
    const Case cases[] = {
        {"mfs:\\about1.htm", "<html>%{Product}</html>", "text/html"},
        {"MFS:\\ABOUT1.HTM", "<html>%{Product}</html>", "text/html"},
        {"mfs:about1.htm", "<html>%{Product}</html>", "text/html"},
        {"mfs:\\about1.files\\style.css", "body{}", "text/css"},
        {"mfs:\\My%20Page.htm", "blank", "text/html"},
        {"mfs:\\empty.txt", " ", "text/plain"},
        {"mfs:mfs:\\about1.htm", "<html>%{Product}</html>", "text/html"},
        {"mfs:\\about1.htm?query#part", "<html>%{Product}</html>", "text/html"},
        {"mfs:\\" + QString(300, u'x'), "long", "application/octet-stream"},
    };
    for (const Case& c : cases) {
        const SchemeResponse r = served(c.address);
        EXPECT_EQ(r.outcome, SchemeResponse::Outcome::Served) << c.address.left(40);
        EXPECT_EQ(r.data, c.data) << c.address.left(40);
        EXPECT_EQ(r.contentType, c.type) << c.address.left(40);
    }
}

TEST_F(Serving, TheHookSeesEveryFilePicturesIncluded) {
    // The hook runs on every file, binary ones included. The picture shrinks from 14 to 10 bytes
    // because the 10-byte "%{Product}" becomes the 6-byte "Harvel".
    book.setAfterRead([](const QString&, QByteArray data) { return data.replace("%{Product}", "Harvel"); });
    EXPECT_EQ(served("mfs:\\about1.htm").data, "<html>Harvel</html>");
    EXPECT_EQ(served("mfs:\\pic.bmp").data, QByteArray("BM\0\0Harvel", 10));
}

TEST_F(Serving, ReadFailuresAnswerTheErrorPage) {
    struct Case { QString address; const char* message; };
    // A failed read still has the Served outcome and answers with the error page. "%2F" is not
    // decoded, so "a%2Fb.htm" is not found, and ".." steps are reported as not found. Even 65,536
    // '<' produce a page under 4000 bytes, with the echo escaped.
    const Case cases[] = {
        {"mfs:\\missing.htm", "File &quot;\\missing.htm&quot; not found"},
        {"mfs:\\no\\such\\page.htm", "Path &quot;\\no\\such\\&quot; not found"},
        {"mfs:\\a%2Fb.htm", "a%2Fb.htm"},
        {"mfs:", "File &quot;&quot; not found"},
        {"mfs:\\about1.htm%00", "about1.htm%00"},
        {"mfs:\\..\\..\\..\\etc\\passwd", "not found"},
        {"mfs:\\%zz%%.htm", "%zz%%.htm"},
        {"mfs:\\" + QString(65536, u'<'), "&lt;&lt;&lt;"},
    };
    for (const Case& c : cases) {
        const SchemeResponse r = served(c.address);
        EXPECT_EQ(r.outcome, SchemeResponse::Outcome::Served) << c.address.left(40);
        EXPECT_TRUE(r.data.startsWith("<html><pre><p>An exception occured")) << c.address.left(40);
        EXPECT_TRUE(r.data.contains(c.message)) << c.address.left(40) << " " << r.data.toStdString();
        EXPECT_LT(r.data.size(), 4000) << c.address.left(40);
        EXPECT_EQ(r.contentType, "text/html;charset=utf-8");
    }
    // A NUL character inside an address makes the file not found.
    const SchemeResponse withNul = served(QStringLiteral("mfs:\\about1.htm") + QChar(0) + u'x');
    EXPECT_TRUE(withNul.data.contains("not found"));
    // An Error thrown by the hook is caught and its message appears in the page.
    book.setAfterRead([](const QString&, QByteArray) -> QByteArray { throw Error("hook failed"); });
    EXPECT_TRUE(served("mfs:\\about1.htm").data.contains("hook failed"));
}

TEST_F(Serving, UnknownSchemesAreRefusedAndRegistrationChecked) {
    // Unregistered schemes, and addresses without any scheme, are refused rather than answered.
    EXPECT_EQ(served("system:\\secret.txt").outcome, SchemeResponse::Outcome::UnknownScheme);
    EXPECT_EQ(served("http://example.org/").outcome, SchemeResponse::Outcome::UnknownScheme);
    EXPECT_EQ(served("about1.htm").outcome, SchemeResponse::Outcome::UnknownScheme);

    Mfs other;
    ImageScheme same(QStringLiteral("MFS"), other);
    ImageScheme unnamed(QString(), other);
    const auto failure = [&](ImageScheme& s) {
        try {
            registry.add(s);
        } catch (const Error& e) {
            return e.message();
        }
        return QStringLiteral("<no failure>");
    };
    // Scheme names compare without case, so "MFS" collides with the registered "mfs".
    EXPECT_EQ(failure(same), "TDictionary.Add - element \"MFS\" is already in collection");
    EXPECT_EQ(failure(unnamed), "Protocol not set");
    // Removal also ignores case. After "same" is added, "mfs" points at the empty image, so the
    // read fails and the error page is served.
    registry.remove(u"Mfs");
    EXPECT_EQ(served("mfs:\\about1.htm").outcome, SchemeResponse::Outcome::UnknownScheme);
    registry.add(same);
    EXPECT_EQ(served("mfs:\\about1.htm").data.left(30), "<html><pre><p>An exception occ");
}

}  // namespace
