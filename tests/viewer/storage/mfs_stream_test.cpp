// File streams: positions, shared buffers, the five creation modes and
// free-on-last-close.
#include <gtest/gtest.h>

#include "testsupport.h"

#include "storage/mfs.h"

using namespace tutorel;

TEST(MfsStream, SeekIsClampedAndReadStopsAtTheEnd) {
    Mfs mfs;
    mfs.session().createFile("f", 0, false)->setData("abcd");
    auto stream = mfs.session().createFileStream("f", MfsSession::kOpenExisting, 0);
    struct Case { qint64 offset; int origin; qint64 position; };
    // Origin 0 counts from the start, 1 from the current position and 2 from the end, and the
    // result is clamped to 0..4. For example, (-2, 1) from 3 gives 1, (1, 7) with an unknown
    // origin leaves 2, and the extreme offsets clamp without overflowing.
    const Case cases[] = {{10, 0, 4}, {-1, 2, 3}, {-2, 1, 1}, {-5, 1, 0}, {2, 0, 2}, {1, 7, 2}, {5, 2, 4},
                          {std::numeric_limits<qint64>::max(), 1, 4}, {std::numeric_limits<qint64>::min(), 2, 0}};
    for (const Case& c : cases) EXPECT_EQ(stream->seek(c.offset, c.origin), c.position) << c.offset << "/" << c.origin;
    char buffer[8] = {};
    stream->seek(1, 0);
    // Reading 8 bytes from position 1 of a 4-byte file returns only the 3 that are left and moves
    // to the end.
    EXPECT_EQ(stream->read(buffer, 8), 3);
    EXPECT_EQ(QByteArray(buffer, 3), "bcd");
    EXPECT_EQ(stream->read(buffer, 8), 0);
    EXPECT_EQ(stream->position(), 4);
}

TEST(MfsStream, StreamsShareTheFilesBytes) {
    Mfs mfs;
    auto writer = mfs.session().createFileStream("f", MfsSession::kCreateNew, 0);
    // The file is opened as "F" while it was created as "f"; both streams refer to the same file
    // object.
    auto reader = mfs.session().createFileStream("F", MfsSession::kOpenExisting, 0);
    EXPECT_EQ(writer->write("hello", 5), 5);
    EXPECT_EQ(reader->size(), 5);
    char buffer[16] = {};
    EXPECT_EQ(reader->read(buffer, 16), 5);
    writer->seek(3, 0);
    writer->write("p!!", 3);  // overwrites two bytes and grows by one
    EXPECT_EQ(mfs.session().openFile("f")->data(), "help!!");
    // The reader stopped at 5, so only the one byte that was added is new to it.
    EXPECT_EQ(reader->read(buffer, 16), 1);
    EXPECT_EQ(buffer[0], '!');

    writer->setSize(2);  // shrinking pulls both positions back on their next use
    EXPECT_EQ(writer->position(), 2);
    EXPECT_EQ(reader->read(buffer, 16), 0);
    EXPECT_EQ(reader->seek(0, 1), 2);
    writer->setSize(4);
    EXPECT_EQ(mfs.session().openFile("f")->data(), QByteArray("he\0\0", 4));
    // Both streams are still open on the file, so the count is 2.
    EXPECT_EQ(mfs.session().openFile("f")->openStreamCount(), 2);
}

TEST(MfsStream, TheFiveModes) {
    struct Case { int mode; bool present; QByteArray after; std::uint32_t attributes; };
    const Case cases[] = {
        {MfsSession::kCreateNew, false, "", 0x20 | 0x02},
        {MfsSession::kCreateOrTruncate, true, "", 0x20 | 0x01},   // keeps its attributes, emptied
        {MfsSession::kCreateOrTruncate, false, "", 0x20 | 0x02},
        {MfsSession::kOpenExisting, true, "old", 0x20 | 0x01},
        {MfsSession::kOpenOrCreate, true, "old", 0x20 | 0x01},
        {MfsSession::kOpenOrCreate, false, "", 0x20 | 0x02},
        {MfsSession::kOpenAndTruncate, true, "", 0x20 | 0x01},
    };
    for (const Case& c : cases) {
        Mfs mfs;
        mfs.session().forceFolders("d");
        if (c.present) mfs.session().createFile("d\\f", 0x01, false)->setData("old");
        // The requested attributes include 0x02 and 0x1000. New files get 0x20|0x02, and files
        // that already exist keep 0x01 even when they are truncated. The 0x1000 bit sets neither
        // an attribute nor free-on-last-close.
        auto stream = mfs.session().createFileStream("d/f", c.mode, 0x02 | 0x1000);
        MfsFile* file = mfs.session().openFile("d\\f");
        EXPECT_EQ(stream->file(), file) << c.mode;
        EXPECT_EQ(file->data(), c.after) << c.mode;
        EXPECT_EQ(file->attributes(), c.attributes) << c.mode;
        EXPECT_FALSE(file->freeOnLastClose());
    }
}

TEST(MfsStream, FreeOnLastClose) {
    for (int streams : {1, 2}) {
        Mfs mfs;
        // kFreeOnLastClose marks the file to be deleted when the last stream open on it closes.
        auto first = mfs.session().createFileStream("tmp", MfsSession::kCreateNew, kFreeOnLastClose);
        std::unique_ptr<MfsFileStream> second;
        if (streams == 2) second = mfs.session().createFileStream("tmp", MfsSession::kOpenExisting, 0);
        first->write("x", 1);
        first.reset();
        // With one stream, closing it deletes the file; with two, the file stays until the second
        // one closes.
        EXPECT_EQ(mfs.session().exists("tmp"), streams == 2) << streams;
        second.reset();
        EXPECT_FALSE(mfs.session().exists("tmp")) << streams;
        EXPECT_EQ(mfs.root().count(), 0);
    }
    // Without the flag the file stays.
    Mfs mfs;
    mfs.session().createFileStream("kept", MfsSession::kCreateNew, 0).reset();
    EXPECT_TRUE(mfs.session().exists("kept"));
}

TEST(MfsStream, AStreamOutlivingItsFileIsDetached) {
    Mfs mfs;
    auto stream = mfs.session().createFileStream("f", MfsSession::kCreateNew, 0);
    stream->write("abc", 3);
    // Deletes the file while its stream is still open.
    mfs.root().deleteChild(mfs.root().entry(u"f"));
    EXPECT_EQ(stream->file(), nullptr);
    char buffer[4];
    // The detached stream reads nothing, writes nothing and seeks only to 0, instead of touching
    // freed data.
    EXPECT_EQ(stream->read(buffer, 4), 0);
    EXPECT_EQ(stream->write("z", 1), 0);
    EXPECT_EQ(stream->seek(2, 0), 0);
    stream.reset();  // closing touches nothing
    EXPECT_EQ(mfs.root().count(), 0);
}
