// Any bytes as a stored test's Data text: decoding never fails, never gives
// more than seven rows, and a decoded 3..6-step test writes back to a text
// that decodes to the same steps.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "records/record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel::records;
    using harvel::TestStep;
    const DecodedSteps d = decodeData(std::string_view(reinterpret_cast<const char*>(data), size));
    if (d.count > 7) std::abort();
    if (d.count >= 3 && d.count <= 6) {
        std::vector<TestStep> steps(d.rows.begin(), d.rows.begin() + d.count);
        bool plain = true;  // a value with a blank inside cannot round-trip
        for (const TestStep& s : steps)
            for (const std::string* v : {&s.lactate, &s.heartRate, &s.speed})
                plain = plain && !v->empty() && v->find(' ') == std::string::npos;
        if (plain) {
            const DecodedSteps again = decodeData(encodeData(steps));
            if (again.count != d.count) std::abort();
            for (int i = 0; i < d.count; ++i)
                if (!(again.rows[i] == steps[i])) std::abort();
        }
    }
    return 0;
}
