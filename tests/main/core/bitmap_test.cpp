#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/bitmap.h"

using namespace harvel;

namespace {

void put(std::vector<unsigned char>& out, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) out[at + std::size_t(i)] = static_cast<unsigned char>(value >> (8 * i));
}

// A bitmap file of `width` x `rows` (negative: top row first) whose pixel at
// column x of stored row r is (x, r, x + r) as red, green, blue.
std::vector<unsigned char> bitmapFile(int width, int rows, int bits, std::uint32_t compression = 0) {
    const int height = rows < 0 ? -rows : rows;
    const std::size_t rowBytes = (std::size_t(width) * std::size_t(bits / 8) + 3) / 4 * 4;
    std::vector<unsigned char> out(54 + rowBytes * std::size_t(height), 0);
    out[0] = 'B';
    out[1] = 'M';
    put(out, 2, std::uint32_t(out.size()), 4);
    put(out, 10, 54, 4);
    put(out, 14, 40, 4);
    put(out, 18, std::uint32_t(width), 4);
    put(out, 22, std::uint32_t(rows), 4);
    put(out, 26, 1, 2);
    put(out, 28, std::uint32_t(bits), 2);
    put(out, 30, compression, 4);
    for (int r = 0; r < height; ++r)
        for (int x = 0; x < width; ++x) {
            const std::size_t at = 54 + std::size_t(r) * rowBytes + std::size_t(x) * std::size_t(bits / 8);
            // Blue, green, red, and a fourth byte that is not transparency in
            // a plain bitmap: as many of them as a pixel of `bits` holds.
            const unsigned char bytes[] = {static_cast<unsigned char>(x + r), static_cast<unsigned char>(r),
                                           static_cast<unsigned char>(x), 0x40};
            for (int i = 0; i < bits / 8 && i < 4; ++i) out[at + std::size_t(i)] = bytes[i];
        }
    return out;
}

std::uint32_t storedPixel(int x, int r) { return 0xff000000u | std::uint32_t(x) << 16 | std::uint32_t(r) << 8 | std::uint32_t(x + r); }

}  // namespace

TEST(PlainBitmap, ReadsRowsTopFirstWhateverTheStoredOrder) {
    struct Case { int width, rows, bits; };
    // Width 3 at 24 bits pads each row to 12 bytes.
    for (const Case c : {Case{3, 2, 24}, Case{3, -2, 24}, Case{5, 3, 32}, Case{4, -1, 32}, Case{64, 32, 24}}) {
        const std::vector<unsigned char> file = bitmapFile(c.width, c.rows, c.bits);
        const std::optional<Bitmap> picture = readPlainBitmap(file);
        ASSERT_TRUE(picture) << c.width << "x" << c.rows << "@" << c.bits;
        const int height = c.rows < 0 ? -c.rows : c.rows;
        ASSERT_EQ(picture->width, c.width);
        ASSERT_EQ(picture->height, height);
        for (int y = 0; y < height; ++y) {
            const int stored = c.rows < 0 ? y : height - 1 - y;
            for (int x = 0; x < c.width; ++x)
                EXPECT_EQ(picture->pixels[std::size_t(y * c.width + x)], storedPixel(x, stored)) << x << "," << y;
        }
    }
}

TEST(PlainBitmap, OtherKindsAndDamagedFilesGiveNoPicture) {
    auto damaged = [](std::size_t at, std::uint32_t value, int size) {
        std::vector<unsigned char> file = bitmapFile(3, 2, 24);
        put(file, at, value, size);
        return file;
    };
    std::vector<unsigned char> truncated = bitmapFile(3, 2, 24);
    truncated.pop_back();
    const std::vector<unsigned char> headerOnly(truncated.begin(), truncated.begin() + 40);
    const std::vector<std::vector<unsigned char>> others = {
        {},
        headerOnly,
        damaged(0, 'X', 1),            // not "BM"
        bitmapFile(4, 2, 8),           // a palette
        bitmapFile(4, 2, 16),
        bitmapFile(4, 2, 24, 1),       // run-length coded
        bitmapFile(4, 2, 32, 3),       // bit fields
        damaged(14, 12, 4),            // the old 12-byte header
        damaged(26, 2, 2),             // two planes
        damaged(18, 0, 4),             // no width
        damaged(22, 0, 4),             // no height
        damaged(18, 0x80000000u, 4),   // a negative width
        damaged(18, 20000, 4),         // wider than any picture read here
        damaged(10, 20, 4),            // pixels inside the header
        damaged(10, 0xffffff00u, 4),   // pixels past the end
        truncated,
    };
    for (std::size_t i = 0; i < others.size(); ++i) EXPECT_FALSE(readPlainBitmap(others[i])) << "case " << i;
}

TEST(PlainBitmap, ReadsRegularFilesOnly) {
    char folder[] = "/tmp/bitmap_test_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string path = std::string(folder) + "/logo.bmp";
    const std::vector<unsigned char> bytes = bitmapFile(3, 2, 24);
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    const std::optional<Bitmap> fromFile = readPlainBitmapFile(path);
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->pixels, readPlainBitmap(bytes)->pixels);
    EXPECT_FALSE(readPlainBitmapFile(std::string(folder) + "/missing.bmp"));
    EXPECT_FALSE(readPlainBitmapFile(folder));  // a folder
    std::remove(path.c_str());
    rmdir(folder);
}
