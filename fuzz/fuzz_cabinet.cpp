// Any bytes as an embedded cabinet: loading its image either fails with one
// of the viewer's errors or succeeds; never a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>

#include "storage/cabinet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tutorel::Mfs image;
    try {
        tutorel::loadImageFromCabinet(image, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const tutorel::Error&) {
    }
    return 0;
}
