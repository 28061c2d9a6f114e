// Any bytes as a Polar recording and, split off its first bytes, as a live
// datagram: reading never fails otherwise than by status, every sample line
// lies inside the bytes, and cutting the recording into steps never gives
// more than six steps or a grid row for fewer than three.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hrinput/live.h"
#include "hrinput/steps.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel::hrinput;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const HrmRecording r = readHrm(bytes);
    if (r.status != HrmStatus::Ok && !r.samples.empty()) std::abort();
    for (std::size_t i = 0; i < r.samples.size(); ++i) {
        const Span s = r.samples[i].line;
        if (std::size_t(s.offset) + s.length > r.bytes.size()) std::abort();
        if (r.listLine(i).empty()) std::abort();
    }
    const ImportHandOver h = extractionHandOver(&r, r.marks);
    if (h.stepCount > 6 || (!h.rows.empty() && h.stepCount < 3)) std::abort();
    const Datagram d = readDatagram(bytes.substr(0, 80));
    if (d.kind == Datagram::Sample && !(d.heartRate >= 0 && d.heartRate <= 32767)) std::abort();
    return 0;
}
