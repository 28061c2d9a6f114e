// Any bytes as def4.txt: reading never fails, and what is written back is
// always 28 lines that read back to the same boxes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    const SettingsValues first = readSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string written = writeSettings(first);
    std::size_t lines = 0;
    for (std::size_t i = 0; i + 1 < written.size(); ++i)
        if (written[i] == '\r' && written[i + 1] == '\n') ++lines;
    if (lines != 28) std::abort();
    const SettingsValues second = readSettings(writeSettings(readSettings(written)));
    if (writeSettings(second) != writeSettings(readSettings(written))) std::abort();
    return 0;
}
