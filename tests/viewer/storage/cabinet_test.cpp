// The cabinet reader over the image's streams.
#include <gtest/gtest.h>

#include "testsupport.h"

#include <QRandomGenerator>

#include "cabfixtures.h"
#include "storage/cabinet.h"

using namespace tutorel;
using namespace cabfixtures;

namespace {

// Builds a small image with one file in a subfolder and one at the root, serialized. A reload from
// a cabinet must give back exactly these bytes.
QByteArray sampleImage() {
    Mfs mfs;
    MfsSession& s = mfs.session();
    s.forceFolders("pages");
    s.createFile("pages\\one.htm", 0, false)->setData("<p>one</p>");
    s.createFile("Story.xml", 0, false)->setData("<story/>");
    return mfs.saveToBytes();
}

QString loadFailure(const QByteArray& cabinet) {
    return failureOf([&] {
        Mfs target;
        loadImageFromCabinet(target, cabinet);
    });
}

// The scratch image the way loadImageFromCabinet builds it, for tests that
// look inside it.
struct Scratch {
    Mfs mfs;
    // Stores the cabinet as \info.cab in the root of a fresh image, so CabReader can open it there
    // by a relative or an absolute name.
    explicit Scratch(const QByteArray& cabinet) {
        mfs.session().createFile("\\info.cab", 0, false)->setData(cabinet);
    }
};

}  // namespace

// With errorSet false only "FDI error" appears, whatever the code. With it set, each known code
// has its own text followed by the code in hex, padded to four digits, while an unknown code shows
// in full, as 0x1F2E3 does. In these rows the reason "why" follows on a new line only where
// errorType is -1.
TEST(CabinetErrorText, BuiltFromTheRecord) {
    struct Case { CabErrorRecord record; const char* text; };
    const Case cases[] = {
        {{4, 0, false}, "FDI error"},
        {{0, 0, true}, "No error [0x0000]"},
        {{1, 0, true}, "Cabinet not found [0x0001]"},
        {{2, 0, true}, "Cabinet file does not have the correct format [0x0002]"},
        {{3, 0, true}, "Cabinet file has an unknown version number [0x0003]"},
        {{4, 0, true}, "Cabinet file is corrupt [0x0004]"},
        {{5, 0, true}, "Could not allocate enough memory [0x0005]"},
        {{6, 0, true}, "Unknown compression type in a cabinet folder [0x0006]"},
        {{7, 0, true}, "Failure decompressing data from a cabinet file [0x0007]"},
        {{8, -1, true}, "Failure writing to target file [0x0008].\r\nwhy"},
        {{9, 0, true}, "Cabinets in a set do not have the same RESERVE sizes [0x0009]"},
        {{10, 0, true}, "Cabinet returned on fdintNEXT_CABINET is incorrect [0x000A]"},
        {{11, -1, true}, "FDI aborted [0x000B].\r\nwhy"},
        {{0x1F2E3, 0, true}, "FDI error [0x1F2E3]"},
    };
    for (const Case& c : cases) EXPECT_EQ(cabinetErrorText(c.record, "why"), c.text) << c.record.operationError;
}

// gcab writes MSZIP cabinets holding the image alone, under an upper-case name, and between other
// entries, one of them 5000 bytes. Each must give back the image byte for byte, with its files
// found in any case.
TEST(CabinetReader, LoadsTheImageOfAGcabCabinet) {
    const QByteArray image = sampleImage();
    const std::vector<std::vector<std::pair<QString, QByteArray>>> cabinets = {
        {{"info.mfs", image}},
        {{"INFO.MFS", image}},
        {{"a.txt", "before"}, {"info.mfs", image}, {"z.bin", QByteArray(5000, 'z')}},
    };
    for (const auto& files : cabinets) {
        const QByteArray cabinet = gcabCabinet(files);
        // An empty result means gcab could not run or exited with a failure.
        ASSERT_FALSE(cabinet.isEmpty()) << "gcab";
        Mfs target;
        loadImageFromCabinet(target, cabinet);
        EXPECT_EQ(target.saveToBytes(), image) << files.size();
        EXPECT_EQ(target.session().openFile("\\pages\\ONE.htm")->data(), "<p>one</p>");
    }
}

// Of three stored entries, only the one matching "Info.Mfs" without regard to case is extracted.
// Its attributes 0x61 keep the low six bits, 0x21. The stamp storedCabinet wrote returns with the
// date in the high half and the time in the low half, 30 seconds stored as 15.
TEST(CabinetReader, ExtractsOnlyTheNamedEntryWithItsStampAndAttributes) {
    Scratch scratch(storedCabinet({{"readme.txt", "not this", 0, 0x20},
                                   {"info.mfs", "the image", 0, 0x61},
                                   {"other.bin", "nor this", 0, 0x20}}));
    {
        // The inner scope destroys the reader before the checks look at the image.
        CabReader reader(scratch.mfs.session(), "info.cab");
        reader.extractFile("Info.Mfs", "\\out\\deeper\\x.mfs");  // missing folders are made
    }
    MfsSession& s = scratch.mfs.session();
    MfsFile* out = s.openFile("\\out\\deeper\\x.mfs");
    EXPECT_EQ(out->data(), "the image");
    EXPECT_EQ(out->attributes(), 0x21u);  // the entry's attributes & 0x3F
    EXPECT_EQ(out->dateTime(), std::uint32_t((40 << 9 | 6 << 5 | 15) << 16 | (13 << 11 | 45 << 5 | 15)));
    EXPECT_EQ(scratch.mfs.root().count(), 2);  // info.cab and out: nothing else was written
    EXPECT_EQ(s.forceFolders("out\\deeper")->count(), 1);
}

// Draws 300000 bytes from a 13-character alphabet with a fixed seed, so every run compresses the
// same data; cabextract's output is the reference.
TEST(CabinetReader, ExtractionMatchesCabextractByteForByte) {
    QByteArray data(300000, Qt::Uninitialized);
    QRandomGenerator random(11);
    for (qsizetype i = 0; i < data.size(); ++i)  // text-like, so MSZIP has work to do
        data[i] = char("abcdefgh <>/\n"[random.bounded(13)]);
    const QByteArray cabinet = gcabCabinet({{"info.mfs", data}});
    ASSERT_FALSE(cabinet.isEmpty());

    QTemporaryDir dir;
    writeFile(dir.filePath("in.cab"), cabinet);
    ASSERT_EQ(runProgram("cabextract", {"-q", "-d", dir.filePath("x"), dir.filePath("in.cab")}).first, 0);
    const QByteArray reference = readFile(dir.filePath("x/info.mfs"));
    ASSERT_EQ(reference.size(), data.size());

    Scratch scratch(cabinet);
    // Here the cabinet is named with a leading backslash, while the previous test used a relative
    // name from the root.
    CabReader(scratch.mfs.session(), "\\info.cab").extractFile("info.mfs", "\\info.mfs");
    EXPECT_TRUE(scratch.mfs.session().openFile("\\info.mfs")->data() == reference);
}

TEST(CabinetReader, FailuresWithTheirTexts) {
    const QByteArray good = gcabCabinet({{"info.mfs", sampleImage()}});
    ASSERT_FALSE(good.isEmpty());
    // Inverts the 20 bytes from 40 to 20 before the end, inside the compressed data. The block
    // checksum catches this and gives the corrupt-cabinet code.
    QByteArray flipped = good;                 // damage inside the compressed data
    for (qsizetype i = good.size() - 40; i < good.size() - 20; ++i) flipped[i] = char(~flipped[i]);
    QByteArray unchecked = good;               // the same damage with the block checksum cleared
    // Bytes 36 and 37 are the low half of the first folder's data offset, right after the 36-byte
    // header. The first four bytes of that data block are its checksum; clearing them lets the
    // same damage reach the decompressor and yield 0x0007.
    const qsizetype firstBlock = qsizetype(quint8(good[36])) | qsizetype(quint8(good[37])) << 8;
    unchecked.replace(firstBlock, 4, QByteArray(4, '\0'));
    for (qsizetype i = good.size() - 40; i < good.size() - 20; ++i) unchecked[i] = char(~unchecked[i]);
    QByteArray absurdOffset = storedCabinet({{"info.mfs", sampleImage()}});
    // The 36 bytes of header and 8 of the folder entry lead to the file entry. Skipping its 4-byte
    // size reaches its offset in the folder, which these four bytes replace.
    absurdOffset.replace(36 + 8 + 4, 4, QByteArray("\xf0\xff\xff\x00", 4));  // the entry far beyond its folder
    QByteArray deepOffset = storedCabinet({{"info.mfs", sampleImage()}});  // unpacking up to it passes the limit
    QByteArray deep;
    // An offset 8 short of kMaxCabinetUnpacked, so the entry's own size carries its end past the
    // limit, which is reported as too large.
    put32(deep, kMaxCabinetUnpacked - 8);
    deepOffset.replace(36 + 8 + 4, 4, deep);
    QByteArray absurdCounts = storedCabinet({{"info.mfs", sampleImage()}});
    // Bytes 26 to 29 hold the folder and file counts. The reader rejects 65535 of each as no
    // cabinet at all.
    absurdCounts[26] = absurdCounts[27] = absurdCounts[28] = absurdCounts[29] = char(0xFF);  // 65535 folders and files
    QByteArray blockBeyondEnd = storedCabinet({{"info.mfs", sampleImage()}});
    // Byte 38 is the third byte of the folder's data offset, so this pushes the offset far past
    // the end.
    blockBeyondEnd[36 + 2] = char(0x7F);       // the folder's data far beyond the end
    QByteArray unknownMethod = storedCabinet({{"info.mfs", sampleImage()}});
    // Byte 42 is the folder's compression type, set to a value the reader does not know.
    unknownMethod[36 + 6] = char(0x0F);

    struct Case { const char* what; QByteArray cabinet; const char* text; };
    // Sizes are summed over entries of one name regardless of case. Two entries of half plus one
    // exceed kMaxCabinetUnpacked, and the error names the second spelling, INFO.MFS. Forty entries
    // of a thirty-second each exceed it too.
    const Case cases[] = {
        {"empty section", "", "File \"\\info.cab\" is not a cabinet"},
        {"no cabinet", QByteArray(4000, 'x'), "File \"\\info.cab\" is not a cabinet"},
        {"truncated header", good.left(20), "File \"\\info.cab\" is not a cabinet"},
        {"no info.mfs", gcabCabinet({{"other.mfs", sampleImage()}}), "File \"\\info.mfs\" not found"},
        {"corrupt image inside", gcabCabinet({{"info.mfs", "MFS12345678abc"}}), "Incorrect serialized format"},
        {"image without a root", gcabCabinet({{"info.mfs", "MFS00000000"}}), "Stream read error"},
        {"truncated image inside", gcabCabinet({{"info.mfs", sampleImage().chopped(3)}}), "Incorrect serialized format"},
        {"damaged data", flipped, "Cabinet file is corrupt [0x0004]"},
        {"damaged data, no checksum", unchecked, "Failure decompressing data from a cabinet file [0x0007]"},
        {"truncated data", good.chopped(30), "Cabinet file is corrupt [0x0004]"},
        {"entry beyond its folder", absurdOffset, "Failure decompressing data from a cabinet file [0x0007]"},
        {"absurd counts", absurdCounts, "File \"\\info.cab\" is not a cabinet"},
        {"data block beyond the end", blockBeyondEnd, "Cabinet file is corrupt [0x0004]"},
        {"unknown compression", unknownMethod, "Unknown compression type in a cabinet folder [0x0006]"},
        {"continued from a previous cabinet", storedCabinet({{"info.mfs", sampleImage()}}, 1),
         "FDI aborted [0x000B].\r\nSpanned cabinets are unsupported now"},
        {"continued in a next cabinet", storedCabinet({{"info.mfs", sampleImage()}}, 2),
         "FDI aborted [0x000B].\r\nSpanned cabinets are unsupported now"},
        {"entry too large", storedCabinet({{"info.mfs", "tiny", kMaxCabinetUnpacked + 1}}),
         "FDI aborted [0x000B].\r\nFile \"info.mfs\" is too large"},
        {"entry too far into its folder", deepOffset, "FDI aborted [0x000B].\r\nFile \"info.mfs\" is too large"},
        {"entries of one name too large together",
         storedCabinet({{"info.mfs", "one", kMaxCabinetUnpacked / 2 + 1}, {"INFO.MFS", "two", kMaxCabinetUnpacked / 2 + 1}}),
         "FDI aborted [0x000B].\r\nFile \"INFO.MFS\" is too large"},
        {"many entries of one name",
         storedCabinet(std::vector<StoredEntry>(40, StoredEntry{"info.mfs", "x", kMaxCabinetUnpacked / 32})),
         "FDI aborted [0x000B].\r\nFile \"info.mfs\" is too large"},
    };
    for (const Case& c : cases) EXPECT_EQ(loadFailure(c.cabinet), c.text) << c.what;
    // The undamaged cabinet must load, so the failures above come from the damage and not from the
    // setup.
    EXPECT_EQ(loadFailure(good), "<no failure>");
}

// A missing cabinet named relative to the current folder \sub fails in the constructor with the
// full path. Extracting onto the folder \sub fails with code 8 and the reason appended, not from
// the compressor.
TEST(CabinetReader, ErrorsOfTheReaderItself) {
    const QByteArray good = storedCabinet({{"info.mfs", "data"}});
    Scratch scratch(good);
    MfsSession& s = scratch.mfs.session();
    // A missing cabinet file fails as opening it does, naming the full path.
    s.forceFolders("sub");
    s.changeDir("sub");
    try {
        CabReader reader(s, "none.cab");
        FAIL();
    } catch (const MfsError& e) {
        EXPECT_EQ(e.message(), "File \"\\sub\\none.cab\" not found");
    }
    // A target that cannot be written: the record says so, with the reason.
    {
        // From \sub, ..\info.cab reaches the cabinet in the root.
        CabReader reader(s, "..\\info.cab");
        try {
            reader.extractFile("info.mfs", "\\sub");
            FAIL();
        } catch (const CabSystemError& e) {
            EXPECT_EQ(e.message(), "Failure writing to target file [0x0008].\r\nFolder \"\\sub\" already exists");
            EXPECT_EQ(e.record().operationError, 8);
            EXPECT_EQ(e.record().errorType, -1);
            EXPECT_TRUE(e.record().errorSet);
            EXPECT_FALSE(e.fromCompressor());
        }
        // The reader stays usable, and the next extraction starts clean.
        reader.extractFile("info.mfs", "\\ok.mfs");
        EXPECT_EQ(s.openFile("\\ok.mfs")->data(), "data");
    }  // the reader closes the streams it kept open
    EXPECT_EQ(scratch.mfs.root().entry(u"info.cab")->asFile()->openStreamCount(), 0);  // every stream closed
}
