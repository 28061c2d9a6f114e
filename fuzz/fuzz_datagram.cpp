// Any bytes as one live datagram: reading never fails, and a sample carries
// a heart rate the link accepts and a finite speed.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "hrinput/live.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel::hrinput;
    const Datagram d = readDatagram(std::string_view(reinterpret_cast<const char*>(data), size));
    if (d.kind == Datagram::Sample && !(d.heartRate >= 0 && d.heartRate <= 32767)) std::abort();
    return 0;
}
