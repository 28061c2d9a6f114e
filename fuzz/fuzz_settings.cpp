// Any bytes as def4.txt: reading never fails, and what is written back is
// always 28 lines that read back to the same boxes; written against the file
// as read (bytes that are not UTF-8 kept), it is 28 lines as well.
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
    const std::string kept = writeSettings(first, first, first).bytes;
    std::size_t keptLines = 0;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i)
        if (kept[i] == '\r' && kept[i + 1] == '\n') ++keptLines;
    if (keptLines != 28 || readSettings(kept).dbPath != first.dbPath) std::abort();
    const std::string rewritten = writeSettings(readSettings(written));
    if (writeSettings(readSettings(rewritten)) != rewritten) std::abort();
    return 0;
}
