// Searching the book: the text without its markup, the walk over the page
// sequence and its failures, and the printable sections of a page.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

#include "config/booksearch.h"
#include "config/printsection.h"
#include "config/story.h"
#include "image.h"

namespace tutorel {
namespace {

using support::failureOf;
using support::imageWith;

TEST(StripMarkup, KeepsTheTextBetweenTags) {
    struct Case {
        const char* page;
        const char* text;
    };
    const std::vector<Case> cases = {
        {"a<b>c", "a c"},
        {"<p>one</p><p>two</p>", " one  two "},
        {"x<a href=\"q>r\">y", "x y"},           // ">" inside a quoted value
        {"x<a title='q>r'>y", "x r'>y"},         // single quotes are plain
        {"a &amp; b", "a &amp; b"},              // entities stay
        {"text<unfinished tag", "text "},        // an open tag at the end is dropped
        {"text<a \"open quote>never", "text "},  // so is an open quote
        {"", ""},
        {"no markup", "no markup"},
        {"a>b", "a>b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        EXPECT_EQ(stripMarkup(QString::fromUtf8(c.page)).toStdString(), c.text);
    }
}

TEST(PageText, MatchesWithoutCaseUpToAZero) {
    struct Case {
        QString text;
        const char* query;
        bool found;
    };
    const std::vector<Case> cases = {
        {QStringLiteral("The Lactate Curve"), "lactate", true},
        {QStringLiteral("Die Übung"), "üBUNG", true},
        {QStringLiteral("anything"), "", false},
        {QStringLiteral("before") + QChar(0) + QStringLiteral("after"), "after", false},
        {QStringLiteral("before") + QChar(0) + QStringLiteral("after"), "before", true},
        {QStringLiteral("a c"), "a c", true},
        {QStringLiteral("LACTATE INFORMATION"), "information", true},
        {QStringLiteral("information"), "INFORMATION", true},
        {QStringLiteral("Straße"), "STRASSE", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.query);
        EXPECT_EQ(pageTextHolds(c.text, upperQuery(QString::fromUtf8(c.query))), c.found);
    }
}

class BookSearch : public ::testing::Test {
protected:
    std::unique_ptr<Mfs> system = imageWith({{"\\Story.xml", R"(<Book>
  <Cover page="\cover.htm" pagename="Cover" searchable=False/>
  <Part pagename="Part">
    <Page page="\one.htm" pagename="One"/>
    <Page page="\two.htm" pagename="Two"/>
    <Page page="\three.htm" pagename="Three"/>
  </Part>
</Book>)"}});
    std::unique_ptr<Mfs> book = imageWith({
        {"\\cover.htm", "<h1>Threshold</h1>"},
        {"\\one.htm", "<p>The <b>thres</b>hold is found</p>"},
        {"\\two.htm", "<html><p class=\"threshold\">Lactate THRESHOLD</p></html>"},
        {"\\three.htm", "<p title=\"threshold\">nothing here</p>"},
    });

    std::vector<std::string> found(Story& story, const char* query) {
        std::vector<std::string> out;
        searchStory(story, *book, QString::fromUtf8(query), [&](const FoundPage& page) {
            out.push_back(page.name.toStdString() + "=" + page.path.toStdString());
        });
        return out;
    }
};

TEST_F(BookSearch, FindsTheSearchablePagesHoldingTheText) {
    Story story(*system);
    // The cover holds the word but is not searchable; "thres</b>hold" is two
    // words once the tag is a blank; attribute values never match.
    EXPECT_EQ(found(story, "threshold"), (std::vector<std::string>{"Two=\\two.htm"}));
    EXPECT_TRUE(story.eof());
    EXPECT_EQ(found(story, "Lactate"), (std::vector<std::string>{"Two=\\two.htm"}));
    EXPECT_EQ(found(story, "thres hold"), (std::vector<std::string>{"One=\\one.htm"}));
    EXPECT_EQ(found(story, "<b>"), (std::vector<std::string>{}));
    EXPECT_EQ(found(story, ""), (std::vector<std::string>{}));
    // A long query is just a query.
    EXPECT_EQ(found(story, std::string(10000, 'x').c_str()), (std::vector<std::string>{}));
}

TEST_F(BookSearch, AMissingPageStopsTheWalkKeepingWhatWasFound) {
    book->root().deleteChild(book->root().entry(u"three.htm"));
    Story story(*system);
    std::vector<std::string> out;
    const std::string failure = failureOf([&] {
        searchStory(story, *book, QStringLiteral("is found"),
                    [&](const FoundPage& page) { out.push_back(page.name.toStdString()); });
    });
    EXPECT_EQ(failure, "File \"\\three.htm\" not found");
    EXPECT_EQ(out, (std::vector<std::string>{"One"}));
    EXPECT_EQ(story.page().toStdString(), "\\three.htm");
}

// The shipped book, read from its sources: a search for the product's name
// finds every searchable page, and each page names it in its own text, not
// only through a variable (the search reads pages as stored).
TEST(ShippedBook, ASearchForTheProductFindsEveryPage) {
    auto read = [](const QString& path) {
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
        return f.readAll();
    };
    auto add = [](Mfs& image, const QString& path, const QByteArray& bytes) {
        image.session().forceFolders(Mfs::extractPath(path));
        image.session().createFile(path, 0, false)->setData(bytes);
    };
    Mfs system, book;
    add(system, QStringLiteral("\\Story.xml"), read(QStringLiteral(TUTOREL_SOURCE_DIR "/viewer/system/Story.xml")));
    const QDir pages(QStringLiteral(TUTOREL_SOURCE_DIR "/viewer/book"));
    for (const QString& name : pages.entryList({QStringLiteral("*.htm")}, QDir::Files)) {
        const QByteArray bytes = read(pages.filePath(name));
        add(book, "\\" + name, bytes);
        const QString text = QString::fromUtf8(bytes);
        const QString body = stripMarkup(text.mid(text.indexOf(QStringLiteral("<body"))));
        EXPECT_TRUE(pageTextHolds(body, upperQuery(QStringLiteral("Harvel")))) << name.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("%{Product}"))) << name.toStdString();
    }
    Story story(system);
    std::vector<std::string> found;
    searchStory(story, book, QStringLiteral("harvel"), [&](const FoundPage& page) { found.push_back(page.path.toStdString()); });
    EXPECT_EQ(found, (std::vector<std::string>{"\\welcome.htm", "\\testday.htm", "\\window.htm", "\\steps.htm",
                                               "\\calculate.htm", "\\threshold.htm", "\\zones.htm", "\\compare.htm",
                                               "\\database.htm", "\\printing.htm", "\\import.htm", "\\styles.htm",
                                               "\\update.htm", "\\questions.htm", "\\colours.htm"}));
}

// A page listed twice (and a chapter that comes back to the start) would
// send a walk by page path back to the first entry for ever: the walk goes
// by entry, once each, in story order, and ends after the last one.
TEST_F(BookSearch, APageListedTwiceIsVisitedOnceForEachEntry) {
    system = imageWith({{"\\Story.xml", R"(<Book>
  <Page page="\one.htm" pagename="One"/>
  <Page page="\two.htm" pagename="Two"/>
  <Again pagename="Again">
    <Page page="\ONE.htm" pagename="One again"/>
    <Page page="\three.htm" pagename="Three"/>
  </Again>
  <Page page="\two.htm" pagename="Two again"/>
</Book>)"}});
    Story story(*system);
    EXPECT_EQ(found(story, "is found"), (std::vector<std::string>{"One=\\one.htm", "One again=\\ONE.htm"}));
    EXPECT_EQ(found(story, "lactate"), (std::vector<std::string>{"Two=\\two.htm", "Two again=\\two.htm"}));
    EXPECT_TRUE(story.eof());
    EXPECT_EQ(story.page().toStdString(), "\\two.htm");
    EXPECT_EQ(story.pageName().toStdString(), "Two again");
    story.first();
    EXPECT_EQ(story.pageName().toStdString(), "One");
}

TEST_F(BookSearch, AStoryWithoutPagesFindsNothing) {
    system = imageWith({{"\\Story.xml", "<Book><Chapter pagename=\"Empty\"/></Book>"}});
    Story story(*system);
    EXPECT_EQ(found(story, "threshold"), (std::vector<std::string>{}));
    EXPECT_TRUE(story.eof());
    EXPECT_TRUE(story.bof());
}

TEST(PrintSection, IdsEndingInPageAreSections) {
    struct Case {
        const char* id;
        bool section;
    };
    const std::vector<Case> cases = {{"chapterPage", true}, {"PAGE", true}, {"page", true},
                                     {"PAGES", false},      {"", false},    {"pager", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(isPrintSectionId(QString::fromUtf8(c.id)), c.section);
    }
    EXPECT_EQ(printDocumentFor(QStringLiteral("<p>x</p>")).toStdString(),
              "<html><head> <base href=\"mfs:\\\">  </head><body><p>x</p></body></html>");
}

}  // namespace
}  // namespace tutorel
