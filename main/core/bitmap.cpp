/*
 * Decodes an uncompressed 24- or 32-bit BMP held in memory into top-row-first 0xffRRGGBB pixels,
 * and loads such a file from disk first. readPlainBitmap checks the file header and info header
 * fields, bounds both sides and confirms that every row fits in the bytes, then copies the rows
 * while reordering each pixel's blue, green and red bytes. readPlainBitmapFile reads the whole
 * file, up to a cap, and hands the bytes to it. Rejected or short input gives nullopt.
 */
#include "core/bitmap.h"

#include <cstddef>

#include "core/readablefile.h"

namespace harvel {

namespace {

// Joins `size` bytes starting at `at`, the lowest address least significant: 0x36,0,0,0 gives 54.
// The caller keeps at+size within `bytes`.
std::uint32_t littleEndian(std::span<const unsigned char> bytes, std::size_t at, int size) {
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | bytes[at + std::size_t(i)];
    return value;
}

constexpr std::size_t kFileHeader = 14;
constexpr std::uint32_t kInfoHeader = 40;
// Each side is at most 16384 pixels, so the pixel vector holds at most 16384 x 16384 entries.
constexpr std::int64_t kLargestSide = 1 << 14;
constexpr std::int64_t kLargestFile = 64 << 20;

}  // namespace

std::optional<Bitmap> readPlainBitmap(std::span<const unsigned char> file) {
    // Reading starts only after this 54-byte minimum, which puts every fixed-offset read below (up
    // to offset 34) in range.
    if (file.size() < kFileHeader + kInfoHeader || file[0] != 'B' || file[1] != 'M') return std::nullopt;
    const std::uint32_t dataAt = littleEndian(file, 10, 4);
    const std::uint32_t infoSize = littleEndian(file, 14, 4);
    const auto width = std::int32_t(littleEndian(file, 18, 4));
    const auto storedHeight = std::int32_t(littleEndian(file, 22, 4));
    const std::uint32_t planes = littleEndian(file, 26, 2);
    const std::uint32_t bits = littleEndian(file, 28, 2);
    const std::uint32_t compression = littleEndian(file, 30, 4);
    if (infoSize < kInfoHeader || planes != 1 || (bits != 24 && bits != 32) || compression != 0) return std::nullopt;
    // Widened to 64 bits before negating, so a stored height of INT32_MIN cannot overflow.
    const std::int64_t height = storedHeight < 0 ? -std::int64_t(storedHeight) : storedHeight;
    if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide) return std::nullopt;
    const std::size_t pixelBytes = bits / 8;
    // Width 3 at 24 bits: 9 bytes are padded to 12.
    const std::size_t rowBytes = (std::size_t(width) * pixelBytes + 3) / 4 * 4;  // rows end on 4-byte bounds
    // The data must start after both headers and inside the file. Dividing the remaining bytes by
    // rowBytes (never 0, since width >= 1) avoids overflowing height * rowBytes.
    if (dataAt < kFileHeader + infoSize || dataAt > file.size() || (file.size() - dataAt) / rowBytes < std::size_t(height))
        return std::nullopt;

    Bitmap picture;
    picture.width = width;
    picture.height = int(height);
    picture.pixels.resize(std::size_t(width) * std::size_t(height));
    const bool bottomUp = storedHeight > 0;  // the usual order: the last row first
    for (std::size_t y = 0; y < std::size_t(height); ++y) {
        // In bottom-up order, output row 0 reads the last stored row.
        const std::size_t row = dataAt + (bottomUp ? std::size_t(height) - 1 - y : y) * rowBytes;
        std::uint32_t* out = picture.pixels.data() + y * std::size_t(width);
        for (std::size_t x = 0; x < std::size_t(width); ++x) {
            const std::size_t at = row + x * pixelBytes;  // blue, green, red
            // With 32 bits the fourth byte is ignored, and alpha is always set to ff.
            out[x] = 0xff000000u | std::uint32_t(file[at + 2]) << 16 | std::uint32_t(file[at + 1]) << 8 | file[at];
        }
    }
    return picture;
}

std::optional<Bitmap> readPlainBitmapFile(const std::string& path) {
    ReadableFile file(path);
    // The size is checked against the cap before anything is allocated.
    if (!file.isOpen() || file.size() > kLargestFile) return std::nullopt;
    std::vector<unsigned char> bytes(std::size_t(file.size()));
    std::size_t got = 0;
    // Reads until full or until a read returns 0. A short read shrinks the buffer, and the
    // parser's own length checks then reject a truncated picture.
    while (got < bytes.size())
        if (const std::size_t n = file.read(reinterpret_cast<char*>(bytes.data() + got), bytes.size() - got))
            got += n;
        else
            break;
    bytes.resize(got);
    return readPlainBitmap(bytes);
}

}  // namespace harvel
