// Any bytes as a bitmap file: the reader never reads outside them, and a
// picture it gives has one pixel for each place of its width and height.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/bitmap.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    if (const auto picture = readPlainBitmap(std::span<const unsigned char>(data, size))) {
        if (picture->width <= 0 || picture->height <= 0) std::abort();
        if (picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height)) std::abort();
        for (const std::uint32_t pixel : picture->pixels)
            if (pixel >> 24 != 0xff) std::abort();
    }
    return 0;
}
