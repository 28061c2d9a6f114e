// Paths, sessions and the path helpers of the MFS image.
#include <gtest/gtest.h>

#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

#include "storage/mfs.h"

using namespace tutorel;

namespace {

// \a\b\page.htm, \a\f.txt, \Story.xml
struct SmallTree : ::testing::Test {
    Mfs mfs;
    // The default session of the image; SetUp and every test use it.
    MfsSession& s = mfs.session();
    void SetUp() override {
        s.forceFolders("\\a\\b");
        s.createFile("\\a\\b\\page.htm", 0, false)->setData("page");
        s.createFile("\\a\\f.txt", 0, false)->setData("f");
        s.createFile("\\Story.xml", 0, false)->setData("story");
    }
};

}  // namespace

TEST(MfsPaths, Helpers) {
    struct Case { const char* what; std::function<QString(const QString&)> f; const char* in; const char* out; };
    // The static path helpers work on text alone. A trailing separator marks a folder, extractExt
    // takes only the part after the last dot of the last name, and normalizePath resolves "." and
    // ".." but leaves a doubled separator as it is.
    const Case cases[] = {
        {"normalize", Mfs::normalizeDelimiters, "a/b\\c/", "a\\b\\c\\"},
        {"include", Mfs::includeTrailingDelimiter, "a", "a\\"},
        {"include kept", Mfs::includeTrailingDelimiter, "a\\", "a\\"},
        {"include empty", Mfs::includeTrailingDelimiter, "", ""},
        {"exclude", Mfs::excludeTrailingDelimiter, "a\\\\", "a\\"},
        {"exclude none", Mfs::excludeTrailingDelimiter, "a", "a"},
        {"path", Mfs::extractPath, "\\a\\b.htm", "\\a\\"},
        {"path none", Mfs::extractPath, "b.htm", ""},
        {"name", Mfs::extractName, "\\a\\b.htm", "b.htm"},
        {"name none", Mfs::extractName, "b.htm", "b.htm"},
        {"name of folder", Mfs::extractName, "\\a\\", ""},
        {"ext", Mfs::extractExt, "\\a\\b.tar.gz", ".gz"},
        {"ext dot in folder", Mfs::extractExt, "\\a.d\\b", ""},
        {"ext none", Mfs::extractExt, "b", ""},
        {"normalize dots", Mfs::normalizePath, "\\a\\.\\b\\..\\c\\", "\\a\\c\\"},
        {"normalize root", Mfs::normalizePath, "\\", "\\"},
        {"normalize back to root", Mfs::normalizePath, "\\a\\..\\", "\\"},
        {"normalize doubled separator", Mfs::normalizePath, "\\a\\\\b", "\\a\\\\b"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.f(c.in), c.out) << c.what << ": " << c.in;
}

TEST_F(SmallTree, FindingFilesByPath) {
    EXPECT_EQ(s.openFile("\\STORY.XML")->name(), "Story.xml");
    EXPECT_EQ(s.openFile("a/b/page.htm"), s.openFile("\\a\\b\\page.htm"));
    EXPECT_EQ(s.findItem("\\a\\f.txt")->name(), "f.txt");
    // An empty path means the current folder, which here is still the root.
    EXPECT_EQ(s.findItem(""), &mfs.root());
    EXPECT_EQ(s.findItem("\\a\\b\\"), s.findItem("a\\b"));
    EXPECT_TRUE(s.exists(""));
    EXPECT_TRUE(s.exists("a/b/"));
    EXPECT_TRUE(s.exists("A\\F.TXT"));
    // A trailing separator asks for a folder, so a file of that name does not count.
    EXPECT_FALSE(s.exists("a\\f.txt\\"));
    EXPECT_FALSE(s.exists("nothing"));
    s.changeDir("a/b");
    EXPECT_EQ(s.currentFolder()->name(), "b");
    EXPECT_EQ(s.openFile("page.htm")->data(), "page");
    EXPECT_EQ(s.openFile("..\\f.txt")->data(), "f");
    EXPECT_EQ(s.openFile("\\Story.xml")->data(), "story");
    // Changing to an empty path keeps the current folder, as the next line shows.
    s.changeDir("");
    EXPECT_EQ(s.currentFolder()->name(), "b");
    // expandPath puts the current folder in front of a relative name, whether or not that file
    // exists.
    EXPECT_EQ(s.expandPath("x.htm"), "\\a\\b\\x.htm");
}

TEST_F(SmallTree, EveryPathFailureWithItsText) {
    struct Case { const char* what; std::function<void()> run; const char* text; };
    const Case cases[] = {
        {"file with a separator appended", [&] { s.findItem("\\a\\f.txt\\"); }, "Path \"\\a\\f.txt\\\" not found"},
        {"through a file", [&] { s.findItem("a\\f.txt\\x"); }, "Path \"a\\f.txt\\x\" not found"},
        {"missing", [&] { s.findItem("\\nope"); }, "Path \"\\nope\" not found"},
        {"change into a file", [&] { s.changeDir("a/f.txt"); }, "Path \"a\\f.txt\\\" not found"},
        {"change above the root", [&] { s.changeDir(".."); }, "Path \"..\\\" not found"},
        {"open a folder", [&] { s.openFile("/a/b"); }, "File \"/a/b\" not found"},
        {"open a missing file", [&] { s.openFile("a\\none.htm"); }, "File \"a\\none.htm\" not found"},
        {"open below a missing folder", [&] { s.openFile("zz/page.htm"); }, "Path \"zz\\\" not found"},
        {"create present file", [&] { s.createFile("/a/F.TXT", 0, false); }, "File \"/a/F.TXT\" already exists"},
        {"create over a folder", [&] { s.createFile("a\\b", 0, true); }, "Folder \"a\\b\" already exists"},
        {"create in a missing folder", [&] { s.createFile("q\\x", 0, true); }, "Path \"q\\\" not found"},
        {"create nameless", [&] { s.createFile("\\a\\", 0, true); }, "File name \"\\a\\\" is incorrect"},
        {"create dot-dot at the root", [&] { s.createFile("..", 0, true); }, "File name \"..\" is incorrect"},
        {"force through a file", [&] { s.forceFolders("a/f.txt/x/y"); }, "File \"a\\f.txt\\\" already exists"},
        {"force onto a file", [&] { s.forceFolders("a/f.txt"); }, "File \"a/f.txt\" already exists"},
        {"expand above the root", [&] { s.expandPath("\\a\\..\\..\\x"); }, "File name \"\\a\\..\\..\\x\" is incorrect"},
        {"expand relative above the root", [&] { s.expandPath("../x"); }, "File name \"\\..\\x\" is incorrect"},
        {"stream mode 6", [&] { s.createFileStream("a\\f.txt", 6, 0); },
         "Incorrect parameters in method \"TMFSSession.CreateFileStream\""},
        {"stream mode 1 on a present file", [&] { s.createFileStream("a\\f.txt", 1, 0); },
         "File \"a\\f.txt\" already exists"},
        {"stream mode 3 on a missing file", [&] { s.createFileStream("a\\g.txt", 3, 0); }, "File \"a\\g.txt\" not found"},
    };
    // Each failure gives its exact text. The path is quoted as it was given, or as normalized with
    // a trailing backslash when a folder was being looked for.
    for (const Case& c : cases) EXPECT_EQ(failureOf(c.run), c.text) << c.what;
    EXPECT_EQ(s.currentFolder(), &mfs.root());  // failed changes left it
}

TEST_F(SmallTree, TheTwoDotDotsAreKeptApart) {
    // Resolving walks ".." through the folders themselves; it cannot pass a
    // file and stops at the root.
    s.changeDir("\\a\\b");
    // From \a\b, two ".." steps go up through the folders to the root.
    EXPECT_EQ(s.findItem("..\\..\\Story.xml")->name(), "Story.xml");
    // ".." cannot be applied after a file, because resolving moves to the parent of a folder; a
    // name that only textually cancels out still fails.
    EXPECT_EQ(failureOf([&] { s.findItem("page.htm\\..\\page.htm"); }), "Path \"page.htm\\..\\page.htm\" not found");
    // ".." at the root has no parent, so the lookup fails instead of staying at the root.
    EXPECT_EQ(failureOf([&] { s.findItem("\\..\\Story.xml"); }), "Path \"\\..\\Story.xml\" not found");
    // Expanding is textual: the same paths expand whether or not they exist.
    EXPECT_EQ(s.expandPath("page.htm\\..\\page.htm"), "\\a\\b\\page.htm");
    EXPECT_EQ(s.expandPath("..\\..\\none\\.\\x\\"), "\\none\\x\\");
    s.changeDir("\\a");
    EXPECT_EQ(s.expandPath("b\\.\\c\\..\\d"), "\\a\\b\\d");
    EXPECT_EQ(s.expandPath("/"), "\\");
    // An empty path expands to the current folder, with a trailing separator.
    EXPECT_EQ(s.expandPath(""), "\\a\\");
}

TEST_F(SmallTree, CreatingFilesAndFolders) {
    MfsFolder* made = s.forceFolders("new/deeper/deepest/");
    EXPECT_EQ(made->absolutePath(), "\\new\\deeper\\deepest\\");
    // Forcing folders that already exist, named in another case, returns the existing folder and
    // creates nothing.
    EXPECT_EQ(s.forceFolders("\\NEW\\Deeper"), made->parent());
    EXPECT_EQ(s.forceFolders("/"), &mfs.root());
    EXPECT_EQ(s.forceFolders(""), &mfs.root());
    MfsFile* file = s.createFile("new\\x.bin", 0x01 | 0x40 | 0x100, false);
    // The file attribute 0x20 is always set; 0x40 falls outside the low six bits and 0x100 is
    // dropped, so only 0x01 of the requested bits is kept.
    EXPECT_EQ(file->attributes(), 0x20u | 0x01u | (0x40u & 0x3Fu));
    EXPECT_EQ(file->absolutePath(), "\\new\\x.bin");
    // With true as the last argument, an existing file of that name, in any case, is returned
    // instead of an error.
    EXPECT_EQ(s.createFile("NEW\\X.BIN", 0, true), file);
    EXPECT_EQ(mfs.root().child(u".."), nullptr);
    // "." names the folder itself, while ".." is not kept as a child; the parent is reached only
    // through path resolution.
    EXPECT_EQ(mfs.root().child(u"."), &mfs.root());
}

TEST_F(SmallTree, SavingToDiskWritesTheTreeAndRefusesUnsafeNames) {
    QTemporaryDir dir;
    mfs.root().saveToDisk(dir.path() + "/out");
    QFile page(dir.path() + "/out/a/b/page.htm");
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    EXPECT_EQ(page.readAll(), "page");

    const char* unsafe[] = {"..", ".", "x/y", "x\\y", "", "nul\0"};
    for (const char* name : unsafe) {
        Mfs bad;
        // For the last entry the length 4 is passed so that the embedded NUL becomes part of the
        // name; with -1 the text would stop at the NUL.
        bad.root().createFile(QString::fromUtf8(name, name == unsafe[5] ? 4 : -1))->setData("escape");
        EXPECT_THROW(bad.root().saveToDisk(dir.path() + "/bad"), MfsError) << name;
        // A refused name must not create anything outside the target, and must leave the target
        // empty.
        EXPECT_FALSE(QFile::exists(dir.path() + "/escape")) << name;
        EXPECT_TRUE(QDir(dir.path() + "/bad").isEmpty()) << name;
    }
}
