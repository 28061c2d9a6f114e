// The viewer's settings from "\System.xml" of a system image: the window,
// the toolbar and splash options and their defaults.
#include <gtest/gtest.h>

#include <QFile>
#include <memory>
#include <string>
#include <vector>

#include "config/errors.h"
#include "config/settings.h"
#include "config/story.h"
#include "image.h"

namespace tutorel {
namespace {

using support::failureOf;
using support::imageWith;

// The image is destroyed when this returns, so the tests also show that the loaded settings stay
// usable without it.
SystemSettings settingsOf(const std::string& systemXml) {
    const auto image = imageWith({{"\\System.xml", systemXml}});
    return SystemSettings::load(*image);
}

// Values appear bare, in double quotes, as True/False, as $-prefixed hex and across a line break,
// so one file covers each form the reader accepts; $C0C0C0 reads as 0xC0C0C0.
const std::string shippedLike = R"(<System Story="\Story.xml" Variables="\Variables.xml" ToolButtons="\ToolButtons.xml"
    ApplicationTitle="%{Title}" MainFormCaption="%{Title} - Help" Width=1024 Height="700" RunMaximized=False ResizableWindow=True>
  <splash SplashTypeS="vsNone" SplashTypeE="vsNone" Interval=3 CloseOnClick=True
      PopUpTextS="Welcome
to the manual" PopUpTextE=""/>
  <toolbar ToolbarPlacement="tpTop" LogoDisplay=True ToolbarTextColor=0 ToolbarBackColor=$C0C0C0
      ToolbarBtnW=32 ToolbarBtnH=32 ToolbarImgW=24 ToolbarImgH=24 ToolbarShowCaption=True ToolbarFlat=True
      LogoLink="https://example.org/" LogoText="%{Title}"/>
</System>)";

TEST(SystemSettings, ReadsEverySettingOfAFullFile) {
    const SystemSettings s = settingsOf(shippedLike);
    EXPECT_EQ(s.window.story.toStdString(), "\\Story.xml");
    EXPECT_EQ(s.window.variables.toStdString(), "\\Variables.xml");
    EXPECT_EQ(s.window.toolButtons.toStdString(), "\\ToolButtons.xml");
    // No Forms attribute is given, so that setting reads as empty.
    EXPECT_EQ(s.window.forms.toStdString(), "");
    EXPECT_EQ(s.window.applicationTitle.toStdString(), "%{Title}");
    EXPECT_EQ(s.window.mainFormCaption.toStdString(), "%{Title} - Help");
    EXPECT_EQ(s.window.width, 1024);
    EXPECT_EQ(s.window.height, 700);
    EXPECT_FALSE(s.window.runMaximized);
    EXPECT_TRUE(s.window.resizableWindow);

    EXPECT_EQ(s.toolbar.placement, ToolbarPlacement::Top);
    EXPECT_TRUE(s.toolbar.logoDisplay);
    EXPECT_EQ(s.toolbar.textColor, 0);
    EXPECT_EQ(s.toolbar.backColor, 0xC0C0C0);
    EXPECT_EQ(s.toolbar.buttonWidth, 32);
    EXPECT_EQ(s.toolbar.buttonHeight, 32);
    EXPECT_EQ(s.toolbar.imageWidth, 24);
    EXPECT_EQ(s.toolbar.imageHeight, 24);
    EXPECT_TRUE(s.toolbar.showCaption);
    EXPECT_TRUE(s.toolbar.flat);
    EXPECT_EQ(s.toolbar.logoLink.toStdString(), "https://example.org/");
    EXPECT_EQ(s.toolbar.logoText.toStdString(), "%{Title}");

    EXPECT_EQ(s.splash.splashTypeStart, SplashType::None);
    EXPECT_EQ(s.splash.splashTypeEnd, SplashType::None);
    EXPECT_EQ(s.splash.intervalSeconds, 3);
    EXPECT_TRUE(s.splash.closeOnClick);
    // The line break inside PopUpTextS stays in the value as a newline.
    EXPECT_EQ(s.splash.popUpTextStart.toStdString(), "Welcome\nto the manual");
    EXPECT_EQ(s.splash.popUpTextEnd.toStdString(), "");
}

// An element that is absent and one that is present but empty give different defaults: showCaption
// false with the placeholder pop-up texts, against true with empty texts.
TEST(SystemSettings, AbsentAndEmptyElementsGiveTheirOwnDefaults) {
    const struct {
        const char* file;
        bool showCaption;
        const char* popUpStart;
        const char* popUpEnd;
    } cases[] = {
        {"<System/>", false, "Starting pop-up text...", "Ending pop-up text..."},
        {"<System><toolbar/><splash/></System>", true, "", ""},
        {"<System><TOOLBAR></TOOLBAR><Splash></Splash></System>", true, "", ""},
        {"<System><other><toolbar/></other></System>", false, "Starting pop-up text...", "Ending pop-up text..."},
        {"<System><toolbar ToolbarShowCaption=0/><toolbar/></System>", false, "Starting pop-up text...",
         "Ending pop-up text..."},
    };
    // Tag names match without case; a toolbar nested inside another element is not read, as if
    // absent; with two toolbar elements the first one's ToolbarShowCaption=0 stands, and the
    // second, empty one does not turn it back to true.
    for (const auto& c : cases) {
        const SystemSettings s = settingsOf(c.file);
        EXPECT_EQ(s.toolbar.showCaption, c.showCaption) << c.file;
        EXPECT_EQ(s.splash.popUpTextStart.toStdString(), c.popUpStart) << c.file;
        EXPECT_EQ(s.splash.popUpTextEnd.toStdString(), c.popUpEnd) << c.file;
        // The rest is the same either way.
        EXPECT_EQ(s.toolbar.placement, ToolbarPlacement::Top) << c.file;
        // Width 800, height 600 and the other values checked here hold in every case, whichever of
        // the two default sets applies.
        EXPECT_EQ(s.toolbar.buttonWidth, 32) << c.file;
        EXPECT_EQ(s.toolbar.imageHeight, 24) << c.file;
        EXPECT_FALSE(s.toolbar.flat) << c.file;
        EXPECT_EQ(s.splash.intervalSeconds, 3) << c.file;
        EXPECT_FALSE(s.splash.closeOnClick) << c.file;
        EXPECT_EQ(s.window.width, 800) << c.file;
        EXPECT_EQ(s.window.height, 600) << c.file;
        EXPECT_FALSE(s.window.runMaximized) << c.file;
        EXPECT_FALSE(s.window.resizableWindow) << c.file;
        EXPECT_EQ(s.variables.items().count(), 0) << c.file;
    }
}

// Names match without case; any other word, an empty name or a trailing blank falls back to Top
// and None.
TEST(SystemSettings, EnumerationNames) {
    const struct {
        const char* name;
        ToolbarPlacement placement;
        SplashType splash;
    } cases[] = {
        {"tpTop", ToolbarPlacement::Top, SplashType::None},
        {"TPBOTTOM", ToolbarPlacement::Bottom, SplashType::None},
        {"tpnotoolbar", ToolbarPlacement::NoToolbar, SplashType::None},
        {"left", ToolbarPlacement::Top, SplashType::None},
        {"", ToolbarPlacement::Top, SplashType::None},
        {"vsPopUp", ToolbarPlacement::Top, SplashType::PopUp},
        {"VSSPLASH", ToolbarPlacement::Top, SplashType::Splash},
        {"vsSplash ", ToolbarPlacement::Top, SplashType::None},
    };
    // Each name is tried in both lookups, so a splash name reads as Top and a toolbar name reads
    // as None.
    for (const auto& c : cases) {
        EXPECT_EQ(toolbarPlacementNamed(QString::fromUtf8(c.name)), c.placement) << c.name;
        EXPECT_EQ(splashTypeNamed(QString::fromUtf8(c.name)), c.splash) << c.name;
    }
    // Single and double quotes are both accepted around a value.
    const SystemSettings s = settingsOf(
        "<System><toolbar ToolbarPlacement='tpBottom'/><splash SplashTypeS=\"vsPopUp\" SplashTypeE='vsSplash'/></System>");
    EXPECT_EQ(s.toolbar.placement, ToolbarPlacement::Bottom);
    EXPECT_EQ(s.splash.splashTypeStart, SplashType::PopUp);
    EXPECT_EQ(s.splash.splashTypeEnd, SplashType::Splash);
    // A bare word is no value of the dialect.
    EXPECT_EQ(failureOf([] { settingsOf("<System><splash SplashTypeE=vsSplash/></System>"); }),
              "Attribute type not supported");
}

// A quoted or bare number converts to an integer, 900.5 converts to 900, and both 1 and 'true'
// read as true.
TEST(SystemSettings, ValuesConvertWithTheVariantRules) {
    const struct {
        const char* root;
        std::int32_t width;
        bool runMaximized;
    } cases[] = {
        {"<System Width=\"800\" RunMaximized=1/>", 800, true},
        {"<System Width=800 RunMaximized='true'/>", 800, true},
        {"<System Width=900.5 RunMaximized=0/>", 900, false},
        {"<System width=$400 runmaximized=\"FALSE\"/>", 1024, false},
    };
    // In the last case the attribute names are in lower case and still match, and $400 is hex, so
    // Width comes out as 1024.
    for (const auto& c : cases) {
        const SystemSettings s = settingsOf(c.root);
        EXPECT_EQ(s.window.width, c.width) << c.root;
        EXPECT_EQ(s.window.runMaximized, c.runMaximized) << c.root;
    }
    // Text that is neither a number nor a boolean throws a message naming both types, and the
    // reading stops.
    EXPECT_EQ(failureOf([] { settingsOf("<System Width=\"wide\"/>"); }),
              "Could not convert variant of type (String) into type (Integer)");
    EXPECT_EQ(failureOf([] { settingsOf("<System><toolbar LogoDisplay=\"maybe\"/></System>"); }),
              "Could not convert variant of type (String) into type (Boolean)");
}

// A Variables path without a leading backslash still finds \vars\Variables.xml in the image.
TEST(SystemSettings, VariablesComeFromTheFileTheRootNames) {
    const auto image = imageWith({
        {"\\System.xml", "<System Variables=\"vars\\Variables.xml\"/>"},
        {"\\vars\\Variables.xml", "<v><v Name='Title'>$Horse help</v></v>"},
    });
    // Variable names match without case, so %{title} finds Title.
    EXPECT_EQ(SystemSettings::load(*image).variables.expand(u"%{title}").toStdString(), "Horse help");

    // A missing file, a path naming a folder and an empty name each give no variables, not a
    // failure.
    for (const char* root : {"<System Variables=\"\\missing.xml\"/>", "<System Variables=\"\\vars\"/>",
                             "<System Variables=\"\"/>"}) {
        const auto other = imageWith({{"\\System.xml", root}, {"\\vars\\Variables.xml", "<v/>"}});
        EXPECT_EQ(SystemSettings::load(*other).variables.items().count(), 0) << root;
    }
}

// Each failure throws out of load with its own message.
TEST(SystemSettings, FailuresStopTheReading) {
    const auto noFile = imageWith({{"\\Story.xml", "<s/>"}});
    // Without System.xml the message names the file that was looked for.
    EXPECT_EQ(failureOf([&] { SystemSettings::load(*noFile); }), "File \"\\System.xml\" not found");
    EXPECT_EQ(failureOf([] { settingsOf("<System>\n<toolbar>\n</System>"); }), "toolbar expected on line 3");
    const auto cycle = imageWith({
        {"\\System.xml", "<System Variables=\"\\v.xml\"/>"},
        {"\\v.xml", "<v><v Name='a'>%{b}</v><v Name='b'>%{a}</v></v>"},
    });
    // a refers to b and b refers back to a, so expanding a loops; the error names a, the variable
    // whose loading found the cycle.
    EXPECT_EQ(failureOf([&] { SystemSettings::load(*cycle); }),
              "Cycling reference encountered during loading variable \"a\"");
}

}  // namespace
}  // namespace tutorel

namespace tutorel {
namespace {

// The system files the project packs into Tutorel, read into an image.
std::unique_ptr<Mfs> packedSystemFiles() {
    // Each file goes to the image root under a backslash path, so no folders need forcing.
    auto image = std::make_unique<Mfs>();
    for (const char* name : {"System.xml", "Story.xml", "Variables.xml"}) {
        QFile file(QStringLiteral(HARVEL_SOURCE_DIR "/viewer/system/") + QString::fromLatin1(name));
        // EXPECT_TRUE records a failure without stopping, so the loop goes on to the remaining
        // names.
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
        image->session().createFile(QLatin1Char('\\') + QString::fromLatin1(name), 0, false)->setData(file.readAll());
    }
    return image;
}

// The title and caption are checked only after expansion through the packed variables.
TEST(PackedSystemFiles, ReadAsTheViewerReadsThem) {
    const auto image = packedSystemFiles();
    const SystemSettings s = SystemSettings::load(*image);
    EXPECT_EQ(s.variables.expand(s.window.applicationTitle).toStdString(), "Tutorel");
    EXPECT_EQ(s.variables.expand(s.window.mainFormCaption).toStdString(), "Harvel - the user's book");
    EXPECT_EQ(s.window.width, 1320);
    EXPECT_EQ(s.window.height, 700);
    EXPECT_TRUE(s.window.resizableWindow);
    EXPECT_TRUE(s.toolbar.showCaption);
    EXPECT_TRUE(s.toolbar.logoDisplay);
    EXPECT_EQ(s.toolbar.textColor, 0x7F0000);
    EXPECT_EQ(s.splash.splashTypeStart, SplashType::Splash);
    EXPECT_EQ(s.splash.popUpTextStart.toStdString(), "");

    // The story is read from the same image, so the page order comes from the packed Story.xml.
    Story story(*image);
    std::vector<std::string> pages;
    // The do-while records the current page before each next, so the first page counts; the walk
    // stops when next fails or leaves the story at its end, after the last page has been recorded.
    do pages.push_back(story.page().toStdString());
    while (story.next() == Story::statusOk && !story.eof());
    // Unlike the search of the shipped book, this walk also includes the cover, contents and back
    // pages.
    EXPECT_EQ(pages, (std::vector<std::string>{
                         "\\cover.htm", "\\contents.htm", "\\welcome.htm", "\\testday.htm", "\\window.htm",
                         "\\steps.htm", "\\calculate.htm", "\\threshold.htm", "\\zones.htm", "\\compare.htm",
                         "\\database.htm", "\\printing.htm", "\\import.htm", "\\styles.htm", "\\update.htm",
                         "\\questions.htm", "\\colours.htm", "\\back.htm"}));
}

}  // namespace
}  // namespace tutorel
