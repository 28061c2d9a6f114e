#include "update/statelines.h"

#include <array>

namespace harvel::update {

std::string stateLine(int state, const std::string& responseCode, const std::string& responseText) {
    static const std::array<const char*, 11> names = {
        "None",       "Resolving Host", "Host Resolved", "Connecting",    "Connected",   "Requesting",
        "Request Sent", "Receiving Response", "Response Received", "Disconnecting", "Disconnected",
    };
    if (state >= 0 && state < int(names.size())) return names[std::size_t(state)];
    if (state == kError) return "Error:     " + responseCode + "\n    " + responseText;
    if (state == kCompleted) return responseText;
    return "State = " + std::to_string(state);
}

}  // namespace harvel::update
