// The toolbar file: pictures and their names, buttons in order with their
// kinds, captions and pictures, bookmarks, and the picture types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/toolbuttons.h"
#include "image.h"

namespace tutorel {
namespace {

using support::failureOf;

// Parses the text straight into a tree and reads the toolbar from its root, so no image is needed.
ToolButtonsFile fileOf(const std::string& text) {
    XmlParser parser;
    parser.parse(QByteArrayView(text.data(), qsizetype(text.size())));
    return ToolButtonsFile::read(parser.root());
}

TEST(ToolButtonsFile, ReadsButtonsInOrderWithResolvedPictures) {
    // Every child of Images becomes a picture in order, whatever its element name. That includes
    // Picture and the nameless one, so four in all.
    const ToolButtonsFile file = fileOf(R"x(<ToolBar Ignored=1>
  <Images>
    <Img Name="next" Path="a\next.bmp" XMask=3 YMask=4/>
    <Img Name="prior" Path="prior.jpg" MaskColor=$FF00FF/>
    <Picture Name="NEXT" Path="next2.ico"/>
    <Img Path="nameless.bmp"/>
  </Images>
  <Buttons>
    <Btn Kind=5 Caption="Next" Image="next" ImageIndex=1 OnClick="go()"/>
    <Btn Kind=0 Caption="never shown" ImageIndex=1/>
    <Other Kind=4 Caption="Prior" ImageIndex=1/>
    <Btn Kind=6 Caption="Last" Image="unknown" ImageIndex=1/>
    <Btn Caption="Kindless"/>
    <Btn Kind=261 Caption="Low byte"/>
    <Btn Kind=-1 Caption="All bits"/>
  </Buttons>
</ToolBar>)x");
    ASSERT_EQ(file.pictures.size(), 4u);
    EXPECT_EQ(file.pictures[0].path.toStdString(), "a\\next.bmp");
    EXPECT_EQ(file.pictures[0].xMask, 3);
    EXPECT_EQ(file.pictures[0].yMask, 4);
    EXPECT_FALSE(file.pictures[0].maskColor.has_value());
    // MaskColor takes a $ hexadecimal literal. XMask, YMask and MaskColor are kept separately, and
    // MaskColor is empty when the attribute is absent.
    EXPECT_EQ(file.pictures[1].maskColor, 0xFF00FF);
    // The later of two equal names (any case) wins; nameless pictures get no name.
    EXPECT_EQ(file.imageIndexes.size(), 2u);
    // next is at index 0 and NEXT at index 2. The later one wins and both are found under Next,
    // while prior keeps index 1.
    EXPECT_EQ(file.imageIndexes.at(QStringLiteral("Next")), 2);

    struct Expected {
        int kind;
        const char* caption;
        int imageIndex;
    };
    // Kind keeps only its low byte, so 261 becomes 5 and -1 becomes 255. A separator drops any
    // caption and ImageIndex it was given.
    const std::vector<Expected> expected = {
        {5, "Next", 2},         // Image wins over ImageIndex
        {0, "", -1},            // a separator has no caption and no picture
        {4, "Prior", 1},        // any element name is a button
        {6, "Last", -1},        // an unknown Image means no picture at all
        {0, "", -1},            // Kind defaults to the separator
        {5, "Low byte", -1},    // 261 & 0xFF
        {255, "All bits", -1},  // a click acts on 255 & 0x7F = 127: nothing
    };
    ASSERT_EQ(file.buttons.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(file.buttons[i].kind, expected[i].kind);
        EXPECT_EQ(file.buttons[i].caption.toStdString(), expected[i].caption);
        EXPECT_EQ(file.buttons[i].imageIndex, expected[i].imageIndex);
    }
    // OnClick is kept as written, as text.
    EXPECT_EQ(file.buttons[0].onClick.toStdString(), "go()");
    EXPECT_EQ(clickKind(file.buttons[6].kind), 127);
}

TEST(ToolButtonsFile, FavouritesCarryTheirBookmarks) {
    // Only children of the Kind=13 button are read as bookmarks, under any element name. Children
    // of the Kind=5 button give none.
    const ToolButtonsFile file = fileOf(R"(<T><Buttons>
  <Btn Kind=13 Caption="Favourites">
    <Mark caption="Contents" url="mfs:\contents.htm"/>
    <Anything NewWindow=True url="https://example.org/"/>
    <Mark/>
    <Mark caption=null url="x"/>
    <Mark caption="after the bad one"/>
  </Btn>
  <Btn Kind=5><Mark caption="not a bookmark"/></Btn>
</Buttons></T>)");
    ASSERT_EQ(file.buttons.size(), 2u);
    const auto& marks = file.buttons[0].bookMarks;
    // A mark that cannot be read ends the list there, quietly.
    ASSERT_EQ(marks.size(), 3u);
    // A missing caption defaults to Description and a missing url to URL. NewWindow is false
    // unless the attribute sets it.
    EXPECT_EQ(marks[0].caption.toStdString(), "Contents");
    EXPECT_EQ(marks[0].url.toStdString(), "mfs:\\contents.htm");
    EXPECT_FALSE(marks[0].newWindow);
    EXPECT_EQ(marks[1].caption.toStdString(), "Description");
    EXPECT_TRUE(marks[1].newWindow);
    EXPECT_EQ(marks[2].url.toStdString(), "URL");
    EXPECT_TRUE(file.buttons[1].bookMarks.empty());
}

TEST(ToolButtonsFile, MissingSectionsGiveAnEmptyToolbar) {
    // A missing Images or Buttons section, or an empty file, gives empty lists rather than a
    // failure.
    EXPECT_TRUE(fileOf("<ToolBar><Images/></ToolBar>").buttons.empty());
    EXPECT_TRUE(fileOf("<ToolBar><Buttons/></ToolBar>").pictures.empty());
    EXPECT_TRUE(fileOf("").buttons.empty());
    // A value of the wrong kind outside the bookmarks is the reader's error.
    EXPECT_EQ(failureOf([] { fileOf("<T><Buttons><Btn Kind='five'/></Buttons></T>"); }),
              "Could not convert variant of type (String) into type (Integer)");
}

TEST(ToolButtonsFile, TenThousandButtonsAreRead) {
    std::string text = "<T><Buttons>";
    // Kinds cycle from 0 to 19, so every twentieth button is a separator and loses its caption.
    // Button 9999 has Kind 19, so its caption survives.
    for (int i = 0; i < 10000; ++i) text += "<Btn Kind=" + std::to_string(i % 20) + " Caption=\"b" + std::to_string(i) + "\"/>\n";
    text += "</Buttons></T>";
    const ToolButtonsFile file = fileOf(text);
    ASSERT_EQ(file.buttons.size(), 10000u);
    EXPECT_EQ(file.buttons[9999].caption.toStdString(), "b9999");
}

TEST(PictureType, FollowsTheExtension) {
    struct Case {
        const char* path;
        std::optional<PictureType> type;
        const char* failure;
    };
    // The extension is matched without regard to case, and jpg and jpeg, like wmf and emf, share
    // one type. The type comes from the text after the last dot of the file name only. A dot
    // inside a folder name, after either kind of slash, counts as no extension, and the failure
    // then shows just the dot.
    const std::vector<Case> cases = {
        {"a.bmp", PictureType::Bitmap, "<no failure>"},
        {"A.BMP", PictureType::Bitmap, "<no failure>"},
        {"d\\x.JpEg", PictureType::Jpeg, "<no failure>"},
        {"x.jpg", PictureType::Jpeg, "<no failure>"},
        {"x.ico", PictureType::Icon, "<no failure>"},
        {"x.wmf", PictureType::Metafile, "<no failure>"},
        {"x.emf", PictureType::Metafile, "<no failure>"},
        {"x.png", std::nullopt, "Unknown picture file extension (.png)"},
        {"noextension", std::nullopt, "Unknown picture file extension (.)"},
        {"dot.d\\noextension", std::nullopt, "Unknown picture file extension (.)"},
        {"dot.d/noextension", std::nullopt, "Unknown picture file extension (.)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const QString path = QString::fromUtf8(c.path);
        EXPECT_EQ(pictureTypeOf(path), c.type);
        EXPECT_EQ(failureOf([&] { requirePictureType(path); }), c.failure);
    }
}

}  // namespace
}  // namespace tutorel
