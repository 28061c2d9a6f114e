// Any bytes as an MFS image: loading either fails with one of the viewer's
// errors or gives a tree whose image, loaded again, writes the same bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "storage/mfs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tutorel::Mfs image;
    try {
        image.loadFromBytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    } catch (const tutorel::Error&) {
        return 0;
    }
    const QByteArray written = image.saveToBytes();
    tutorel::Mfs again;
    again.loadFromBytes(written);
    if (again.saveToBytes() != written) std::abort();
    return 0;
}
