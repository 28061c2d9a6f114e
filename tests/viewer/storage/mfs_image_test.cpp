// The serialized image: checksum, worked bytes, round trips and bad input.
#include <gtest/gtest.h>

#include "testsupport.h"

#include "storage/mfs.h"

using namespace tutorel;

namespace {

// A fixed date and time value, used for every record so that the expected bytes do not depend on
// the clock.
constexpr std::uint32_t kStamp = 0x5A8B6C21;

// Writes the value as four bytes, low byte first, which is how every count, length and stamp is
// encoded in the image.
QByteArray u32(std::uint32_t v) {
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}
// The header that every item shares: the name's length, the name bytes, then the stamp and the
// attributes.
QByteArray header(const QByteArray& name, std::uint32_t attributes) {
    return u32(std::uint32_t(name.size())) + name + u32(kStamp) + u32(attributes);
}
QByteArray fileRecord(const QByteArray& name, const QByteArray& data) {
    // A file record is the tag byte 'F', a header with attributes 0x20, the data length, and then
    // the data.
    return "F" + header(name, 0x20) + u32(std::uint32_t(data.size())) + data;
}
QByteArray folderRecord(const QByteArray& name, const QList<QByteArray>& children, char tag = 'D') {
    // A folder record is a tag byte (normally 'D'), a header with attributes 0x10, the child
    // count, and then each child record in turn; a different tag lets tests make a bad record.
    QByteArray out = QByteArray(1, tag) + header(name, 0x10) + u32(std::uint32_t(children.size()));
    for (const QByteArray& c : children) out += c;
    return out;
}
// The root is written as a folder record without its tag byte, so the tag is cut off.
QByteArray rootBody(const QList<QByteArray>& children) { return folderRecord({}, children).mid(1); }
// A whole image is "MFS", then the eight checksum digits of the body, then the body. Tests use
// this to make valid checksums around bodies they have damaged on purpose.
QByteArray image(const QByteArray& body) { return "MFS" + Mfs::checksumText(Mfs::checksum(body)) + body; }

QString loadFailure(const QByteArray& bytes) {
    return failureOf([&] { Mfs().loadFromBytes(bytes); });
}

}  // namespace

TEST(MfsChecksum, WorkedValues) {
    struct Case { const char* text; const char* digits; };
    // The checksum of the empty text is all zeros, and "abc " gives the same digits as "abc", so a
    // trailing space does not change the result.
    const Case cases[] = {{"", "00000000"}, {"abc", "40C6C4C2"}, {"abc ", "40C6C4C2"}, {"abcde", "D1CDCA4F"}};
    for (const Case& c : cases) EXPECT_EQ(Mfs::checksumText(Mfs::checksum(c.text)), c.digits) << c.text;
}

TEST(MfsImage, WorkedBytesOfTheEmptyRootAndARootWithOneFile) {
    Mfs mfs;
    mfs.root().setDateTime(kStamp);
    const QByteArray empty = mfs.saveToBytes();
    // 27 bytes: 3 for "MFS", 8 checksum digits, and a 16-byte root made of name length 0, no name,
    // stamp, attributes and child count, each 4 bytes.
    EXPECT_EQ(empty.size(), 27);
    EXPECT_EQ(empty.toHex(), "4d4653443435423631344100000000216c8b5a1000000000000000");

    // The last argument false means a name that already exists is an error, as the session failure
    // cases show.
    MfsFile* file = mfs.session().createFile("A.txt", 0, false);
    file->setDateTime(kStamp);
    file->setData("hi");
    const QByteArray one = mfs.saveToBytes();
    // The first eleven bytes are the magic and the checksum digits in upper-case hex.
    EXPECT_EQ(one.left(11), "MFS3293E083");
    EXPECT_EQ(one.toHex(),
              "4d4653333239334530383300000000216c8b5a10000000010000004605000000412e747874216c8b5a20000000020000006869");

    Mfs back;
    back.loadFromBytes(one);
    EXPECT_EQ(back.root().attributes(), 0x10u);
    // The file is found again with a leading backslash and different case, and it keeps the name
    // as it was written.
    MfsFile* read = back.session().openFile("\\a.TXT");
    EXPECT_EQ(read->name(), "A.txt");
    EXPECT_EQ(read->data(), "hi");
    EXPECT_EQ(read->dateTime(), kStamp);
    EXPECT_EQ(read->attributes(), 0x20u);
}

TEST(MfsImage, TreesWrittenByTheWriterReadBackWhole) {
    Mfs mfs;
    MfsSession& s = mfs.session();
    s.forceFolders("Pics/Sm\u00E5/deep");
    s.createFile("\\Pics\\logo.bmp", 0x01 | 0x02 | 0x04 | 0x80, false)->setData(QByteArray("\0\1\2\xff", 4));
    s.createFile("Story.xml", 0, false)->setData("<story/>");
    s.createFile("b.htm", 0, false);
    s.createFile("\u00C4ra.htm", 0, false)->setData(QByteArray(70000, 'x'));
    const QByteArray bytes = mfs.saveToBytes();

    Mfs back;
    back.loadFromBytes(bytes);
    EXPECT_EQ(back.saveToBytes(), bytes);  // the same bytes again: key order and every field kept
    std::vector<QString> names;
    for (MfsItem* item : back.root().children()) names.push_back(item->name());
    EXPECT_EQ(names, std::vector<QString>({"b.htm", "Pics", "Story.xml", "\u00C4ra.htm"}));
    MfsFile* logo = back.session().openFile("/PICS/LOGO.BMP");
    EXPECT_EQ(logo->data(), QByteArray("\0\1\2\xff", 4));
    EXPECT_EQ(logo->attributes(), 0x20u | 0x07u);  // only the low six bits were taken
    EXPECT_TRUE(back.session().exists("\\pics\\SM\u00C5\\Deep\\"));
    EXPECT_EQ(back.session().openFile("\u00E4RA.HTM")->data().size(), 70000);
    // The name bytes are Windows-1252; a name the code page cannot hold is
    // refused rather than written as something else.
    EXPECT_TRUE(bytes.contains(QByteArray("Sm\xe5")));
    s.createFile("\u03C0.htm", 0, false);
    EXPECT_EQ(failureOf([&] { mfs.saveToBytes(); }), "File name \"\u03C0.htm\" is incorrect");
}

TEST(MfsImage, ReaderTakesAnyOrderAndALaterDuplicateReplacesTheFirst) {
    Mfs mfs;
    mfs.loadFromBytes(image(rootBody({fileRecord("z", "1"), fileRecord("a", "2"), fileRecord("Z", "3"),
                                      folderRecord("sub", {fileRecord("x", "4")})})));
    // Names are matched without regard to case, so "Z" replaces "z": the root ends up with z/Z, a
    // and sub. The later record's data and spelling are the ones kept.
    EXPECT_EQ(mfs.root().count(), 3);
    EXPECT_EQ(mfs.session().openFile("z")->data(), "3");
    EXPECT_EQ(mfs.session().openFile("z")->name(), "Z");
    EXPECT_EQ(mfs.session().openFile("sub\\x")->data(), "4");
}

TEST(MfsImage, BadImagesGiveTheirTexts) {
    const QByteArray good = image(rootBody({fileRecord("a", "abc")}));
    QByteArray lowerDigits = image(rootBody({fileRecord("a", "xyz")}));
    // Lower-cases only the eight checksum digits. The assert on the next line makes sure the
    // digits contain hex letters, because otherwise lower-casing would change nothing and the case
    // would test nothing.
    lowerDigits.replace(3, 8, lowerDigits.mid(3, 8).toLower());
    ASSERT_NE(lowerDigits.mid(3, 8), lowerDigits.mid(3, 8).toUpper());  // the digits hold letters
    QByteArray notM = good;
    notM[0] = 'N';

    // A chain of folders, each holding the next, the last a file.
    const auto chain = [](int folders) {
        // folderRecord("d", {}) ends in a child count of zero, and this replaces it with a count
        // of one. Repeating that record makes each folder the only child of the one before it, and
        // a file named leaf ends the chain.
        return folderRecord("d", {}).chopped(4).append(u32(1)).repeated(folders) + fileRecord("leaf", "");
    };
    const QByteArray deep = chain(200000);
    const QByteArray deepest = chain(Mfs::kMaxDepth);

    // A length or count of 0xFFFFFFFF, larger than any input; the reader has to report a read
    // error instead of trusting it.
    const QByteArray huge = u32(0xFFFFFFFF);
    struct Case { const char* what; QByteArray bytes; const char* text; };
    const Case cases[] = {
        {"empty", "", "Incorrect serialized format"},
        {"only the magic", "MFS", "Incorrect serialized format"},
        {"first byte not M", notM, "Incorrect serialized format"},
        {"lower-case checksum digits", lowerDigits, "Incorrect serialized format"},
        {"wrong checksum", good.left(11) + good.mid(11).replace("abc", "abd"), "Incorrect serialized format"},
        {"truncated, checksum kept valid", image(good.mid(11).chopped(1)), "Stream read error"},
        {"truncated after the magic", good.left(20), "Incorrect serialized format"},
        {"wrong tag", image(rootBody({folderRecord("a", {}, 'X')})), "Incorrect serialized format"},
        {"wrong tag deep down", image(rootBody({folderRecord("a", {fileRecord("f", "").replace(0, 1, "f")})})),
         "Incorrect serialized format"},
        {"bytes after the root", image(rootBody({}) + "x"), "Incorrect serialized format"},
        {"name length 4 GiB", image(huge + u32(kStamp) + u32(0x10) + u32(0)), "Stream read error"},
        {"data length 4 GiB", image(rootBody({"F" + header("a", 0x20) + huge})), "Stream read error"},
        {"child count 4 GiB", image(header({}, 0x10) + huge + fileRecord("a", "")), "Stream read error"},
        {"200,000 folders deep", image(rootBody({deep})), "Incorrect serialized format"},
        {"one level too deep", image(rootBody({folderRecord("top", {deepest})})), "Incorrect serialized format"},
    };
    for (const Case& c : cases) EXPECT_EQ(loadFailure(c.bytes), c.text) << c.what;
    // A chain of exactly kMaxDepth folders loads, and the case just above, which adds one more
    // folder, is refused. Together they pin the limit at kMaxDepth.
    EXPECT_EQ(loadFailure(image(rootBody({deepest}))), "<no failure>");  // exactly the deepest allowed
}

TEST(MfsImage, AFailedLoadKeepsTheOldTreeAndSessionsFollowANewOne) {
    Mfs mfs;
    mfs.loadFromBytes(image(rootBody({folderRecord("old", {fileRecord("f", "1")})})));
    mfs.session().changeDir("old");
    // A second session with its own current folder, to show that a reload moves every session and
    // not just the default one.
    auto other = mfs.createSession(nullptr);
    other->changeDir("\\old");
    // The first file record here is valid and the second has a bad tag, so the load fails partway
    // through; neither this failure nor the truncated image on the next line may change the loaded
    // tree.
    EXPECT_THROW(mfs.loadFromBytes(image(rootBody({fileRecord("new", "2"), folderRecord("x", {}, '?')}))), MfsError);
    EXPECT_THROW(mfs.loadFromBytes(image(rootBody({fileRecord("new", "2")})).chopped(1)), MfsError);
    EXPECT_EQ(mfs.session().openFile("f")->data(), "1");
    EXPECT_FALSE(mfs.session().exists("\\new"));

    mfs.loadFromBytes(image(rootBody({fileRecord("new", "2")})));
    // A successful load puts every session back at the new root, since the folders they pointed
    // into are gone.
    EXPECT_EQ(mfs.session().currentFolder(), &mfs.root());
    EXPECT_EQ(other->currentFolder(), &mfs.root());
    EXPECT_EQ(other->openFile("new")->data(), "2");
}

// A loaded file's data is a part of the image's bytes, not a copy of them;
// writing to one file, growing it, or dropping the image leaves every other
// file and the image's bytes as they were.
TEST(MfsImage, LoadedFilesShareTheImageBytesAndChangeAlone) {
    QByteArray bytes = image(rootBody({fileRecord("a", "first"), fileRecord("b", "second"),
                                       folderRecord("sub", {fileRecord("c", "third"), fileRecord("empty", "")})}));
    const QByteArray original = bytes;
    Mfs mfs;
    mfs.loadFromBytes(bytes);
    MfsSession& s = mfs.session();
    // Taken before bytes is cleared, so the range check below compares against the buffer the
    // image was loaded from.
    const char* const begin = bytes.constData();
    for (const char* path : {"a", "b", "sub\\c"}) {
        const QByteArray& data = s.openFile(path)->data();
        // Each file's data lies inside the loaded buffer, which shows that the data was not
        // copied.
        EXPECT_TRUE(data.constData() >= begin && data.constData() + data.size() <= begin + bytes.size()) << path;
    }
    EXPECT_EQ(s.openFile("sub\\empty")->data(), QByteArray());

    {
        auto a = s.createFileStream("a", MfsSession::kOpenExisting, 0);
        a->seek(0, 2);
        // Writing past the end of a's part must not overwrite b's bytes, which follow it in the
        // buffer.
        EXPECT_EQ(a->write("-and-more", 9), 9);  // grows past its part
        a->seek(0, 0);
        EXPECT_EQ(a->write("F", 1), 1);
    }
    EXPECT_EQ(s.openFile("a")->data(), "First-and-more");
    EXPECT_EQ(s.openFile("b")->data(), "second");
    // The writes changed only the file, not the caller's buffer, which still matches its original
    // copy.
    EXPECT_EQ(bytes, original);

    bytes = QByteArray();  // the caller's bytes go; the files keep theirs
    // Shrinking c after the caller's buffer is released shows that the file still holds the bytes
    // it needs.
    s.createFileStream("sub\\c", MfsSession::kOpenExisting, 0)->setSize(3);
    EXPECT_EQ(s.openFile("sub\\c")->data(), "thi");
    {
        // The last file on the bytes may grow where they lie.
        auto b = s.createFileStream("b", MfsSession::kOpenExisting, 0);
        b->seek(0, 2);
        b->write("!!", 2);
    }
    EXPECT_EQ(s.openFile("b")->data(), "second!!");
    // Saving writes every change, and the result matches an image built fresh with the new
    // contents.
    EXPECT_EQ(mfs.saveToBytes(),
              image(rootBody({fileRecord("a", "First-and-more"), fileRecord("b", "second!!"),
                              folderRecord("sub", {fileRecord("c", "thi"), fileRecord("empty", "")})})));
}
