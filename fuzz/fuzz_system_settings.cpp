// Any bytes as the viewer's System.xml: reading the settings fails with one
// of the viewer's errors or gives the settings; it never crashes or hangs.
#include "config/settings.h"
#include "storage/errors.h"
#include "viewerimage.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace tutorel;
    const auto image = imageWithFile(SystemSettings::fileName, data, size);
    try {
        (void)SystemSettings::load(*image);
    } catch (const Error&) {
    }
    return 0;
}
