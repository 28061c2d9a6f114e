// The page sequence over "\Story.xml" of a system image: resolved paths,
// walks both ways, chapters, the ends and going to pages.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "config/errors.h"
#include "config/story.h"
#include "image.h"

namespace tutorel {
namespace {

using support::failureOf;
using support::imageWith;

// Follows StoryLine::nextPage from firstPage until it yields null and collects each node's
// resolved page, so nested pages such as two1a.htm come straight after their holder and before its
// next sibling.
std::vector<std::string> allPages(const StoryLine& line) {
    std::vector<std::string> pages;
    for (const XmlNode* node = line.firstPage(); node; node = StoryLine::nextPage(node))
        pages.push_back(StoryLine::pageOf(node).toStdString());
    return pages;
}

// Each Path joins onto its parent's resolved path, and an absolute path or page replaces
// everything above it. A chapter with no Path, like the one holding c.htm, gives its pages exactly
// as written, not under \book.
TEST(StoryLine, PagesAreResolvedAgainstTheirParentsPath) {
    const auto image = imageWith({{"\\Story.xml", R"(<story path='book'>
  <p page='a.htm'/>
  <c path='sub'><p page='b.htm'/></c>
  <c><p page='c.htm'/></c>
  <c path="\abs"><p page='d.htm'/><p page="\e.htm"/></c>
  <c path='x'><c path='y'><p page='f.htm'/></c></c>
</story>)"}});
    const StoryLine line(*image);
    EXPECT_EQ(allPages(line), (std::vector<std::string>{"\\book\\a.htm", "\\book\\sub\\b.htm", "c.htm",
                                                        "\\abs\\d.htm", "\\e.htm", "\\book\\x\\y\\f.htm"}));
    // Without a Path on the root the top level stays as written.
    const auto plain = imageWith({{"\\Story.xml", "<s><p page='a.htm'/><c path='d'><p page='b.htm'/></c></s>"}});
    EXPECT_EQ(allPages(StoryLine(*plain)), (std::vector<std::string>{"a.htm", "d\\b.htm"}));
}

// cover | chapter one: one1, one2 | chapter two: two1 (holding two1a), two2
const char* twoChapters = R"(<story>
  <cover page='cover.htm' pagename="Cover"/>
  <chapter>
    <p page='one1.htm' pagename="One, first"/>
    <p page='one2.htm' searchable=false/>
  </chapter>
  <chapter>
    <p page='two1.htm'><p page='two1a.htm'/></p>
    <p page='two2.htm'/>
  </chapter>
</story>)";

// One expected move: the name of the move, the status it returns, and the page and end flags the
// story shows afterwards.
struct Step {
    const char* move;
    std::int32_t status;
    const char* page;
    bool bof;
    bool eof;
};

// Maps each move name to a call on the story. map::at throws for a name that is not listed here,
// so a misspelt step fails the test instead of being skipped.
void walk(Story& story, const std::vector<Step>& steps) {
    const std::map<std::string, std::function<std::int32_t()>> moves = {
        {"next", [&] { return story.next(); }},
        {"prior", [&] { return story.prior(); }},
        {"nextChapter1", [&] { return story.nextChapter(1); }},
        {"priorChapter1", [&] { return story.priorChapter(1); }},
        {"nextChapter2", [&] { return story.nextChapter(2); }},
        {"priorChapter2", [&] { return story.priorChapter(2); }},
        {"nextChapter0", [&] { return story.nextChapter(0); }},
        {"priorChapter-1", [&] { return story.priorChapter(-1); }},
    };
    // The step number goes into every failure message so a broken expectation can be found in the
    // table.
    int number = 0;
    for (const Step& step : steps) {
        ++number;
        EXPECT_EQ(moves.at(step.move)(), step.status) << "step " << number << " " << step.move;
        EXPECT_EQ(story.page().toStdString(), step.page) << "step " << number << " " << step.move;
        EXPECT_EQ(story.bof(), step.bof) << "step " << number << " " << step.move;
        EXPECT_EQ(story.eof(), step.eof) << "step " << number << " " << step.move;
    }
}

// Shorter names so the step tables stay readable.
constexpr std::int32_t ok = Story::statusOk;
constexpr std::int32_t unexpected = Story::statusUnexpected;

TEST(Story, WalksTwoChaptersBothWaysAndStopsAtTheEnds) {
    const auto image = imageWith({{"\\Story.xml", twoChapters}});
    Story story(*image);
    EXPECT_EQ(story.page().toStdString(), "cover.htm");
    EXPECT_FALSE(story.bof());
    EXPECT_FALSE(story.eof());
    // Moving past either end first only sets the end flag and keeps the page, and a further move
    // that way returns unexpected. Leaving an end takes one move: prior from the eof state goes
    // straight to two1a.htm and next from the bof state goes straight to one1.htm, without first
    // revisiting the end page.
    walk(story, {
                    {"next", ok, "one1.htm", false, false},
                    {"next", ok, "one2.htm", false, false},
                    {"next", ok, "two1.htm", false, false},
                    {"next", ok, "two1a.htm", false, false},
                    {"next", ok, "two2.htm", false, false},
                    {"next", ok, "two2.htm", false, true},
                    {"next", unexpected, "two2.htm", false, true},
                    {"prior", ok, "two1a.htm", false, false},
                    {"prior", ok, "two1.htm", false, false},
                    {"prior", ok, "one2.htm", false, false},
                    {"prior", ok, "one1.htm", false, false},
                    {"prior", ok, "cover.htm", false, false},
                    {"prior", ok, "cover.htm", true, false},
                    {"prior", unexpected, "cover.htm", true, false},
                    {"next", ok, "one1.htm", false, false},
                });
    // Pins the exact 32-bit value. Read as std::int32_t it is negative.
    EXPECT_EQ(Story::statusUnexpected, static_cast<std::int32_t>(0x8000FFFF));
}

TEST(Story, ChapterMovesByLevel) {
    const auto image = imageWith({{"\\Story.xml", twoChapters}});
    Story story(*image);
    // At level 1 every top-level element is a chapter, and a move lands on a chapter's first page.
    // nextChapter1 from two1 sets eof and keeps two1. At level 2, two1a is passed over because it
    // lies inside two1. Levels below one return unexpected and leave the page and both flags
    // unchanged, whereas the StoryLine functions throw for them.
    walk(story, {
                    // From the cover (level 1, a chapter of its own).
                    {"nextChapter1", ok, "one1.htm", false, false},
                    {"nextChapter1", ok, "two1.htm", false, false},
                    {"nextChapter1", ok, "two1.htm", false, true},
                    {"nextChapter1", unexpected, "two1.htm", false, true},
                    {"priorChapter1", ok, "one1.htm", false, false},
                    {"priorChapter1", ok, "cover.htm", false, false},
                    {"priorChapter1", ok, "cover.htm", true, false},
                    // Level 2 inside a chapter: its pages are the chapters.
                    {"next", ok, "one1.htm", false, false},
                    {"nextChapter2", ok, "one2.htm", false, false},
                    {"nextChapter2", ok, "two1.htm", false, false},
                    {"next", ok, "two1a.htm", false, false},
                    {"nextChapter2", ok, "two2.htm", false, false},
                    {"priorChapter2", ok, "two1.htm", false, false},
                    {"nextChapter0", unexpected, "two1.htm", false, false},
                    {"priorChapter-1", unexpected, "two1.htm", false, false},
                });
}

TEST(Story, ChapterMovesOverChaptersWithoutPages) {
    // Four chapter elements with no page of their own, each holding c<n>p1 to c<n>p3.
    std::string text = "<book>";
    for (int chapter = 1; chapter <= 4; ++chapter) {
        text += "<chapter>";
        for (int page = 1; page <= 3; ++page)
            text += "<p page='c" + std::to_string(chapter) + "p" + std::to_string(page) + ".htm'/>";
        text += "</chapter>";
    }
    text += "</book>";
    const auto image = imageWith({{"\\Story.xml", text}});
    Story story(*image);
    story.goToPage(u"c3p1.htm");
    EXPECT_EQ(story.nextChapter(1), ok);
    EXPECT_EQ(story.page().toStdString(), "c4p1.htm");
    story.goToPage(u"c3p1.htm");
    EXPECT_EQ(story.priorChapter(1), ok);
    EXPECT_EQ(story.page().toStdString(), "c2p1.htm");
    // From the last page of chapter three, priorChapter lands on the start of chapter two, not on
    // the start of the current chapter.
    story.goToPage(u"c3p3.htm");
    EXPECT_EQ(story.priorChapter(1), ok);
    EXPECT_EQ(story.page().toStdString(), "c2p1.htm");
    story.last();
    EXPECT_EQ(story.page().toStdString(), "c4p3.htm");
    story.first();
    EXPECT_EQ(story.page().toStdString(), "c1p1.htm");
}

TEST(Story, GoingToPages) {
    const auto image = imageWith({{"\\Story.xml", R"(<s path='b'>
  <p page='One.htm'/><p page='two.htm'/><p page='one.htm' pagename="again"/><p page='three.htm'/>
</s>)"}});
    // Paths are matched without regard to case, and the page comes back as it is stored:
    // \B\TWO.HTM finds \b\two.htm. A missing path or an empty one leaves the current page where it
    // was.
    Story story(*image);
    story.goToPage(u"\\B\\TWO.HTM");
    EXPECT_EQ(story.page().toStdString(), "\\b\\two.htm");
    story.goToPage(u"\\b\\missing.htm");
    EXPECT_EQ(story.page().toStdString(), "\\b\\two.htm");
    story.goToPage(u"");
    EXPECT_EQ(story.page().toStdString(), "\\b\\two.htm");

    // A page that occurs twice: the first element carrying it is the one
    // every move starts from.
    story.last();
    EXPECT_EQ(story.prior(), ok);
    EXPECT_EQ(story.pageName().toStdString(), "again");
    EXPECT_EQ(story.next(), ok);
    EXPECT_EQ(story.page().toStdString(), "\\b\\two.htm");

    // Going to another page clears the end flags.
    story.first();
    // prior on the first page only sets bof. goToPage clears it even though the page is found.
    EXPECT_EQ(story.prior(), ok);
    EXPECT_TRUE(story.bof());
    story.goToPage(u"\\b\\three.htm");
    EXPECT_FALSE(story.bof());
}

TEST(Story, PageNamesAndSearchable) {
    const auto image = imageWith({{"\\Story.xml", twoChapters}});
    Story story(*image);
    // When pagename is missing the name is empty. searchable is true unless the element sets it to
    // false, as one2.htm does.
    const struct {
        const char* page;
        const char* name;
        bool searchable;
    } cases[] = {{"cover.htm", "Cover", true}, {"one1.htm", "One, first", true}, {"one2.htm", "", false}};
    for (const auto& c : cases) {
        story.goToPage(QString::fromUtf8(c.page));
        EXPECT_EQ(story.pageName().toStdString(), c.name) << c.page;
        EXPECT_EQ(story.searchable(), c.searchable) << c.page;
    }
}

TEST(Story, AStoryWithoutPages) {
    // Chapters with no p elements, an empty file and an empty root all load without error. Each
    // gives an empty story that sits at both ends at once, has no current node, and rejects every
    // move.
    for (const char* text : {"<story><chapter/><chapter><x/></chapter></story>", "", "<story/>"}) {
        const auto image = imageWith({{"\\Story.xml", text}});
        Story story(*image);
        EXPECT_TRUE(story.bof()) << text;
        EXPECT_TRUE(story.eof()) << text;
        EXPECT_EQ(story.page().toStdString(), "") << text;
        EXPECT_TRUE(story.searchable()) << text;
        EXPECT_EQ(story.current(), nullptr) << text;
        EXPECT_EQ(story.next(), unexpected) << text;
        EXPECT_EQ(story.prior(), unexpected) << text;
        EXPECT_EQ(story.nextChapter(1), unexpected) << text;
    }
}

TEST(Story, FailuresOfLoadingAndOfStatuses) {
    // The file must exist in the image. The second case shows the lookup of \STORY.XML ignores
    // case and that a parse error names the expected element and the line.
    const auto noStory = imageWith({{"\\Other.xml", "<s/>"}});
    EXPECT_EQ(failureOf([&] { Story story(*noStory); }), "File \"\\Story.xml\" not found");
    const auto broken = imageWith({{"\\STORY.XML", "<s>\n<p page='a.htm'></s>"}});
    EXPECT_EQ(failureOf([&] { Story story(*broken); }), "p expected on line 2");
    // A page attribute that is not a string fails the whole load with the reader's conversion
    // error.
    const auto badPage = imageWith({{"\\Story.xml", "<s><p page=null/></s>"}});
    EXPECT_EQ(failureOf([&] { Story story(*badPage); }),
              "Could not convert variant of type (Null) into type (String)");

    // throwOnFailedStatus throws for the failing status with its value in hexadecimal. For
    // statusOk nothing is thrown, so failureOf gives its "<no failure>" text.
    EXPECT_EQ(failureOf([] { throwOnFailedStatus(Story::statusUnexpected); }), "OLE error 8000FFFF");
    EXPECT_EQ(failureOf([] { throwOnFailedStatus(Story::statusOk); }), "<no failure>");
}

// A story of `depth` nested chapters, each with a Path of `name` letters,
// holding `pages` pages at the bottom.
std::string nestedStory(int depth, int name, int pages) {
    std::string text = "<story>\n";
    // Each level opens a chapter whose Path is `name` copies of the letter f.
    for (int i = 0; i < depth; ++i) text += "<c path='" + std::string(std::size_t(name), 'f') + "'>\n";
    // Every page has the same name, so only the path length differs between cases.
    for (int i = 0; i < pages; ++i) text += "<p page='p.htm'/>\n";
    for (int i = 0; i < depth; ++i) text += "</c>";
    return text + "</story>";
}

TEST(StoryLine, ResolvedPathsGrowWithinTheirBound) {
    struct Case { const char* what; std::string story; const char* failure; };
    // About 41000 characters for one page, and about 60000 for each of 300 pages, both fail. A
    // thousand pages of 4105 characters load.
    const Case cases[] = {
        {"deep folders of long names", nestedStory(1000, 40, 1), "Story paths grow too large"},
        {"many pages in a folder of a long name", nestedStory(1, 60000, 300), "Story paths grow too large"},
        {"below the bound", nestedStory(100, 40, 1000), "<no failure>"},
    };
    for (const Case& c : cases) {
        const auto image = imageWith({{"\\Story.xml", c.story}});
        EXPECT_EQ(failureOf([&] { StoryLine line(*image); }), c.failure) << c.what;
    }
    const auto image = imageWith({{"\\Story.xml", nestedStory(100, 40, 1000)}});
    const StoryLine line(*image);
    const std::vector<std::string> pages = allPages(line);
    ASSERT_EQ(pages.size(), 1000u);
    // The root has no Path, so the first level adds its 40 letters with no leading backslash. The
    // other 99 levels add 41 each and \p.htm adds 6: 40 + 4059 + 6 = 4105 = 100 * 41 + 5.
    EXPECT_EQ(pages.back().size(), 100u * 41 + 5);
}

TEST(StoryLine, ChapterLevelOutOfRange) {
    const auto image = imageWith({{"\\Story.xml", twoChapters}});
    const StoryLine line(*image);
    // The static StoryLine chapter functions throw for a level below one and put the level in the
    // message.
    EXPECT_EQ(failureOf([&] { StoryLine::nextChapterPage(line.firstPage(), 0); }),
              "Chapter level is out of range (0)");
    EXPECT_EQ(failureOf([&] { StoryLine::priorChapterPage(line.firstPage(), -1); }),
              "Chapter level is out of range (-1)");
}

}  // namespace
}  // namespace tutorel
