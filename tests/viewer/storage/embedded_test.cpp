// The cabinets inside the Tutorel file, the packer, and images built from
// folders.
#include <gtest/gtest.h>

#include "testsupport.h"

#include <QDateTime>
#include <QFileInfo>

#include "cabfixtures.h"
#include "storage/cabinet.h"
#include "storage/folderimage.h"
#include "storage/resources.h"

using namespace tutorel;
using namespace cabfixtures;

namespace {

const QString kProgram = QStringLiteral(TUTOREL_PROGRAM);
const QString kPacker = QStringLiteral(TUTOREL_PACK);

// Collects the names of the image root's direct children in the order the root hands them out, so
// a test can check for a name or compare the whole list.
QStringList rootNames(Mfs& image) {
    QStringList names;
    for (MfsItem* item : image.root().children()) names << item->name();
    return names;
}

// Builds an image from the given folder into a throwaway Mfs and gives back the failure text that
// failureOf reports, which the refused-folder cases compare word for word.
QString buildFailure(const QString& folder) {
    return failureOf([&] {
        Mfs image;
        buildImageFromFolder(folder, image);
    });
}

}  // namespace

TEST(EmbeddedCabinets, TheBuiltProgramCarriesBothImages) {
    Mfs system, book;
    // Both images are read from the same built program file: the system image from one section and
    // the book image from another.
    loadSystemImage(system, kProgram);
    loadBookImage(book, kProgram);
    EXPECT_TRUE(rootNames(system).contains("System.xml"));
    // Paths are looked up with a leading backslash, with none, and with forward slashes, so these
    // lines also check that the session accepts each form.
    EXPECT_TRUE(system.session().exists("\\story.xml"));
    EXPECT_TRUE(system.session().exists("toolbar/ToolButtons.xml"));
    EXPECT_TRUE(book.session().exists("\\COVER.HTM"));
    EXPECT_TRUE(book.session().exists("style.css"));
    // That the program starts on the book's first page is the window tests'
    // part: the viewer now opens its window and waits for the user.
}

TEST(EmbeddedCabinets, AProgramWithoutTheSectionsFailsWithTheResourceError) {
    QTemporaryDir dir;
    // The viewer makes its application object before it reads its sections:
    // it runs on the offscreen platform, with a runtime folder of its own so
    // that Qt has nothing to warn about, and with the engine's sandbox
    // turned off as for a test (run by root without it, the viewer says so
    // first).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The runtime folder is the temporary directory, which is removed when the test ends.
    qputenv("XDG_RUNTIME_DIR", dir.path().toLocal8Bit());
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    struct Case { const char* what; QStringList removed; };
    const Case cases[] = {
        {"both sections removed", {"--remove-section=FILES_MFS", "--remove-section=SYSTEM_MFS"}},
        {"only the book removed", {"--remove-section=FILES_MFS"}},
    };
    for (const Case& c : cases) {
        const QString copy = dir.filePath("Tutorel");
        QFile::remove(copy);
        // objcopy writes a copy of the program without the listed sections, and the original stays
        // untouched for the later tests; the copy is removed first so that each case starts from
        // nothing.
        ASSERT_EQ(runProgram("objcopy", c.removed + QStringList{kProgram, copy}).first, 0);
        const auto [status, error] = runProgram(copy, {});
        EXPECT_EQ(status, 1) << c.what;
        // The viewer reports the same error whether both sections or only the book section are
        // gone, so the missing book section alone is enough to cause it.
        EXPECT_EQ(error, "File \"\\info.cab\" is not a cabinet\n") << c.what;
        // A program without the section gives empty data rather than an error, and so does a file
        // that does not exist, as checked after the loop.
        EXPECT_TRUE(loadResourceData(kBookSection, copy).isEmpty()) << c.what;
    }
    EXPECT_TRUE(loadResourceData(kBookSection, dir.filePath("no such file")).isEmpty());
}

TEST(EmbeddedCabinets, BadElfHeadersFindNothing) {
    const QByteArray program = readFile(kProgram);
    // The real program must have the section first, so that each failure below comes from its
    // patch and not from the program itself.
    ASSERT_TRUE(findElfSection(program, kSystemSection).has_value());
    // Returns a copy of the program with bytes overwritten from offset at, keeping the size, so
    // each case breaks one header field and leaves the rest valid.
    const auto patched = [&](qsizetype at, QByteArray bytes) { return QByteArray(program).replace(at, bytes.size(), bytes); };
    struct Case { const char* what; QByteArray bytes; };
    const Case cases[] = {
        {"empty", {}},
        {"not ELF", patched(0, "\x7f" "ELG")},
        {"big-endian", patched(5, "\x02")},
        {"headers cut off", program.left(program.size() / 2)},
        {"section table beyond the end", patched(0x28, QByteArray("\xf0\xff\xff\xff\xff\xff\xff\x7f", 8))},
        {"too many sections", patched(0x3C, "\xff\x7f")},
        {"names index beyond the count", patched(0x3E, "\xfe\x7f")},
        {"section entries too small", patched(0x3A, QByteArray("\x08\x00", 2))},
    };
    // Every malformed header gives an empty result rather than a crash or a read past the end; the
    // last check shows that a valid file without the named section also gives nothing.
    for (const Case& c : cases) EXPECT_FALSE(findElfSection(c.bytes, kSystemSection).has_value()) << c.what;
    EXPECT_FALSE(findElfSection(program, "NO_SUCH_SECTION").has_value());
}

TEST(BookPacker, RepacksTheProgramInPlaceWithoutRebuilding) {
    QTemporaryDir dir;
    const QString copy = dir.filePath("Tutorel");
    ASSERT_TRUE(QFile::copy(kProgram, copy));
    writeFile(dir.filePath("book/first.htm"), "<p>new book</p>");
    writeFile(dir.filePath("book/Bilder/h\u00E4st.txt"), "horse");
    // The packer takes the program path and a SECTION=folder argument, and replaces only that
    // section inside the existing file.
    ASSERT_EQ(runProgram(kPacker, {copy, "FILES_MFS=" + dir.filePath("book")}).first, 0);
    // (The viewer opens its window on the book; reading both sections of the
    // repacked file is what it does first.)
    Mfs book, system;
    loadBookImage(book, copy);
    loadSystemImage(system, copy);  // the other section is kept
    EXPECT_EQ(rootNames(book), QStringList({"Bilder", "first.htm"}));
    // The lookup uses upper case and backslashes, and finds the file even though its name has a
    // non-ASCII letter in another case.
    EXPECT_EQ(book.session().openFile("BILDER\\H\u00C4ST.TXT")->data(), "horse");
    EXPECT_TRUE(system.session().exists("System.xml"));
    // The packed file is still executable after the section is rewritten.
    EXPECT_TRUE(QFileInfo(copy).isExecutable());

    // A refused folder leaves the program as it was.
    const QByteArray before = readFile(copy);
    writeFile(dir.filePath("bad/A.htm"), "1");
    // A.htm and a.HTM differ only in case, so the image cannot hold both; the packer has to refuse
    // the folder before it writes anything.
    writeFile(dir.filePath("bad/a.HTM"), "2");
    const auto [status, error] = runProgram(kPacker, {copy, "FILES_MFS=" + dir.filePath("bad")});
    EXPECT_EQ(status, 1);
    EXPECT_TRUE(error.contains("differ only in case")) << error.constData();
    EXPECT_TRUE(readFile(copy) == before);
}

TEST(BookPacker, WritesCabinetsThatCabextractAndTheReaderAgreeOn) {
    QTemporaryDir dir;
    writeFile(dir.filePath("book/index.htm"), "<p>x</p>");
    // --cabinet writes a cabinet of the folder and --image writes the bare image, so the two
    // outputs can be compared.
    ASSERT_EQ(runProgram(kPacker, {"--cabinet", dir.filePath("book"), dir.filePath("book.cab")}).first, 0);
    ASSERT_EQ(runProgram(kPacker, {"--image", dir.filePath("book"), dir.filePath("book.mfs")}).first, 0);
    ASSERT_EQ(runProgram("cabextract", {"-q", "-d", dir.filePath("x"), dir.filePath("book.cab")}).first, 0);
    // The cabinet holds one member, info.mfs, and the external extractor must produce exactly the
    // bytes of the bare image.
    EXPECT_TRUE(readFile(dir.filePath("x/info.mfs")) == readFile(dir.filePath("book.mfs")));
    Mfs image;
    loadImageFromCabinet(image, readFile(dir.filePath("book.cab")));
    // Reading the cabinet with the viewer's own reader and saving again gives the same image
    // bytes, so the reader and the packer agree on the format.
    EXPECT_TRUE(image.saveToBytes() == readFile(dir.filePath("book.mfs")));
}

TEST(FolderImage, FilesAndFoldersWithTheirTimes) {
    QTemporaryDir dir;
    writeFile(dir.filePath("b/pages/one.htm"), "one");
    writeFile(dir.filePath("b/Story.xml"), "story");
    QFile stamped(dir.filePath("b/Story.xml"));
    ASSERT_TRUE(stamped.open(QIODevice::ReadWrite));
    ASSERT_TRUE(stamped.setFileTime(QDateTime(QDate(2024, 3, 9), QTime(17, 5, 42)), QFileDevice::FileModificationTime));
    stamped.close();
    Mfs image;
    buildImageFromFolder(dir.filePath("b"), image);
    // The file was written as Story.xml but is opened as story.xml, so the lookup ignores case.
    MfsFile* story = image.session().openFile("story.xml");
    EXPECT_EQ(story->data(), "story");
    // Files from a folder get the attribute value 0x20, and folders, including the root, get 0x10.
    EXPECT_EQ(story->attributes(), 0x20u);
    EXPECT_EQ(story->dateTime(), std::uint32_t((44 << 9 | 3 << 5 | 9) << 16 | (17 << 11 | 5 << 5 | 21)));
    EXPECT_EQ(image.session().findItem("\\pages")->attributes(), 0x10u);
    // The root has an empty name, whatever the folder it was built from is called.
    EXPECT_EQ(image.root().name(), "");
    EXPECT_EQ(image.root().attributes(), 0x10u);
}

TEST(FolderImage, RefusedFolders) {
    QTemporaryDir dir;
    writeFile(dir.filePath("case/sub/Page.htm"), "1");
    writeFile(dir.filePath("case/sub/PAGE.htm"), "2");
    writeFile(dir.filePath("caseFolders/x/a"), "1");
    writeFile(dir.filePath("caseFolders/X"), "2");
    writeFile(dir.filePath("backslash/a\\b.htm"), "1");
    writeFile(dir.filePath("outside/\u03C0.htm"), "1");
    writeFile(dir.filePath("link/real.htm"), "1");
    // A symbolic link that points outside the folder; it must be refused as not a regular file,
    // not followed.
    QFile::link("/etc/hostname", dir.filePath("link/escape.htm"));
    struct Case { const char* folder; QString text; };
    const Case cases[] = {
        {"case", "Names differ only in case: \"" + dir.filePath("case/sub/PAGE.htm") + "\" and \"" +
                     dir.filePath("case/sub/Page.htm") + "\""},
        {"caseFolders", "Names differ only in case: \"" + dir.filePath("caseFolders/X") + "\" and \"" +
                            dir.filePath("caseFolders/x") + "\""},
        {"backslash", "Unsafe name: \"" + dir.filePath("backslash/a\\b.htm") + "\""},
        {"outside", "Unsafe name: \"" + dir.filePath("outside/\u03C0.htm") + "\""},
        {"link", "Not a regular file or folder: \"" + dir.filePath("link/escape.htm") + "\""},
        {"missing", "Not a folder: \"" + dir.filePath("missing") + "\""},
    };
    // Each folder is built on its own, and the whole error text is checked, including the full
    // path of the offending entry.
    for (const Case& c : cases) EXPECT_EQ(buildFailure(dir.filePath(c.folder)), c.text) << c.folder;
}
