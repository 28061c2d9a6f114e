// Any text as a number: the readings never fail unexpectedly, and a strict
// reading, when it succeeds, agrees with the lenient one.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/numbers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const double lenient = lenientNumber(text);
    if (!std::isfinite(lenient)) std::abort();
    if (auto strict = parseNumber(text)) {
        if (*strict != lenient && !(std::isnan(*strict) && std::isnan(lenient))) std::abort();
        (void)defaultText(*strict);
    }
    try {
        (void)toInt16(lenient);
    } catch (const StepFailure&) {
    }
    return 0;
}
