// The user-window definitions of a book's forms file.
#include <gtest/gtest.h>

#include "storage/errors.h"
#include "ui/userforms.h"
#include "ui/userformwindow.h"

using namespace tutorel;

namespace {

// Creates the file's parent folders first, then the file with its bytes.
void put(Mfs& image, const QString& path, const QByteArray& data) {
    image.session().forceFolders(Mfs::extractPath(path));
    image.session().createFile(path, 0, true)->setData(data);
}

TEST(UserForms, EveryAttributeWithItsDefault) {
    Mfs system;
    put(system, "\\forms\\Forms.xml",
        "<Forms>"
        "<Form Name=\"About\" Path=\"about.htm\" Width=380 Height=240 Top=5 Left=7 Center=True SystemMenu=True"
        "      Minimize=True Maximize=True HideScrollBar=True Caption=\"About Harvel\"/>"
        "<Form Name=\"Plain\"/>"
        "<Form Name=\"Frameless\" HideBorder=True Sizable=True Path=\"..\\x.htm\"/>"
        "<Form Name=\"Sized\" Sizable=True Path=\"\\root.htm\" width=10 WIDTHS=20/>"
        "<Other Name=\"Ignored\"/>"
        "<Form Name=\"plain\" Caption=\"later\"/>"
        "</Forms>");
    // Relative Path values resolve against the forms file's folder, \forms.
    const UserForms forms = UserForms::fromImage(system, "forms\\Forms.xml");
    // There are four forms: Other is not a Form, and the lower-case "plain" replaces Plain instead
    // of adding a fifth.
    EXPECT_EQ(forms.count(), 4);
    // Reading leaves the session's current folder back at the root.
    EXPECT_EQ(system.session().currentFolder(), &system.root());

    // Form names are matched ignoring case.
    const UserFormDefinition* about = forms.find(u"ABOUT");
    ASSERT_TRUE(about);
    EXPECT_EQ(about->path, "\\forms\\about.htm");
    EXPECT_EQ(about->width, 380);
    EXPECT_EQ(about->height, 240);
    EXPECT_EQ(about->top, 5);
    EXPECT_EQ(about->left, 7);
    EXPECT_TRUE(about->center && about->systemMenu && about->minimize && about->maximize && about->hideScrollBar);
    // The border is Single when neither HideBorder nor Sizable is given.
    EXPECT_EQ(about->border, UserFormDefinition::Border::Single);
    EXPECT_EQ(about->caption, "About Harvel");

    const UserFormDefinition* plain = forms.find(u"Plain");
    ASSERT_TRUE(plain);
    // The later definition's caption is the one kept.
    EXPECT_EQ(plain->caption, "later");
    EXPECT_EQ(plain->path, "");
    // Unset sizes and positions are -1, and unset flags are false.
    EXPECT_EQ(plain->width, -1);
    EXPECT_EQ(plain->left, -1);
    EXPECT_FALSE(plain->center || plain->systemMenu || plain->hideScrollBar);
    EXPECT_EQ(plain->border, UserFormDefinition::Border::Single);

    // HideBorder outranks Sizable, and "..\x.htm" climbs from \forms up to the root.
    EXPECT_EQ(forms.find(u"Frameless")->border, UserFormDefinition::Border::None);
    EXPECT_EQ(forms.find(u"Frameless")->path, "\\x.htm");
    EXPECT_EQ(forms.find(u"Sized")->border, UserFormDefinition::Border::Sizeable);
    EXPECT_EQ(forms.find(u"Sized")->path, "\\root.htm");
    // Attribute names ignore case, so width=10 is read, while WIDTHS is a different name and is
    // ignored.
    EXPECT_EQ(forms.find(u"Sized")->width, 10);
    EXPECT_FALSE(forms.find(u"Ignored"));
}

TEST(UserForms, NoFileNoForms) {
    Mfs system;
    // An empty or missing path gives no forms and no error.
    EXPECT_EQ(UserForms::fromImage(system, "").count(), 0);
    EXPECT_EQ(UserForms::fromImage(system, "missing.xml").count(), 0);
    put(system, "\\Forms.xml", "<Forms><Form Name=\"A\" Width=\"wide\"/></Forms>");
    try {
        UserForms::fromImage(system, "Forms.xml");
        ADD_FAILURE() << "a width that is no number was read";
    } catch (const Error& e) {
        // A Width that is not a number throws Error with the conversion message.
        EXPECT_EQ(e.message().toStdString(), "Could not convert variant of type (String) into type (Integer)");
    }
    // The folder is restored even when reading throws.
    EXPECT_EQ(system.session().currentFolder(), &system.root());
}

// A user window stays whole on the desktop, its frame with it, whatever
// place and size it is given.
TEST(UserFormPlace, KeptOnTheDesktop) {
    // wanted is the asked-for rectangle, frame the extra width and height of the window frame,
    // area the desktop, and kept the expected result.
    struct Case {
        QRect wanted;
        QSize frame;
        QRect area;
        QRect kept;
    };
    const QRect screen(0, 0, 800, 600);
    const QRect second(-1024, 100, 1024, 768);  // a screen left of the first
    // For example, x = 32767 on an 800-wide screen with a frame 4 wide gives 800 - 300 - 4 = 496,
    // and y gives 600 - 200 - 24 = 376. A window too large shrinks to 796×576 at the origin, and
    // an empty area leaves the rectangle as asked.
    const Case cases[] = {
        {{40, 30, 300, 200}, {0, 0}, screen, {40, 30, 300, 200}},
        {{32767, 32767, 300, 200}, {0, 0}, screen, {500, 400, 300, 200}},
        {{32767, 32767, 300, 200}, {4, 24}, screen, {496, 376, 300, 200}},
        {{-32768, -32768, 300, 200}, {4, 24}, screen, {0, 0, 300, 200}},
        {{10, 10, 8192, 8192}, {4, 24}, screen, {0, 0, 796, 576}},
        {{-2000, 0, 300, 200}, {0, 0}, second, {-1024, 100, 300, 200}},
        {{32767, 32767, 300, 200}, {0, 0}, QRect(), {32767, 32767, 300, 200}},
    };
    // The wanted position is printed with any failing case.
    for (const Case& c : cases) EXPECT_EQ(keptOnDesktop(c.wanted, c.frame, c.area), c.kept) << c.wanted.x() << "," << c.wanted.y();
}

}  // namespace
