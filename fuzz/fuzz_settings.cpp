// Any bytes as def4.txt: reading never fails, and what is written back is
// always 28 lines that read back to the same boxes; written against the file
// as read (bytes that are not UTF-8 kept), it is 28 lines as well, also over
// those bytes as the file another run left at Exit, and over the file as it
// was read it is what the run alone writes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/settings.h"

namespace {

std::size_t linesIn(const std::string& bytes) {
    std::size_t lines = 0;
    for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
        if (bytes[i] == '\r' && bytes[i + 1] == '\n') ++lines;
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    const SettingsLines read = settingsLinesOf(std::string_view(reinterpret_cast<const char*>(data), size));
    const SettingsValues first = readSettings(read);
    const std::string written = writeSettings(first);
    if (linesIn(written) != 28) std::abort();
    const std::string kept = writeSettings(first, first, first).bytes;
    if (linesIn(kept) != 28 || readSettings(kept).dbPath != first.dbPath) std::abort();
    if (writeSettingsOver(first, first, read, read).bytes != kept) std::abort();
    const SettingsLines shipped = settingsLinesOf(writeSettings(formDefaults()));
    if (linesIn(writeSettingsOver(formDefaults(), formDefaults(), shipped, read).bytes) != 28) std::abort();
    const std::string rewritten = writeSettings(readSettings(written));
    if (writeSettings(readSettings(rewritten)) != rewritten) std::abort();
    return 0;
}
