// Windows bitmap files (BMP) of the plain kind: uncompressed, 24 or 32 bits
// a pixel, with the usual 40-byte (or longer) info header. Any other kind,
// or a damaged file, gives no picture, and the caller reads the file another
// way.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace harvel {

struct Bitmap {
    int width = 0;
    int height = 0;
    // Top row first, each pixel 0xffRRGGBB: these files keep no transparency.
    std::vector<std::uint32_t> pixels;
};

std::optional<Bitmap> readPlainBitmap(std::span<const unsigned char> file);

// The same from a file: none when it can't be read, isn't a regular file or
// is larger than any picture read here.
std::optional<Bitmap> readPlainBitmapFile(const std::string& path);

}  // namespace harvel
