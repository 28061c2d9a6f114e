/*
 * Maps a transfer state to its log line. The names table is indexed by the enum's value, so its
 * order must follow the enum; Error with code "0" and text "t" gives "Error:     0", a newline and
 * "    t".
 */
#include "update/statelines.h"

#include <array>

namespace harvel::update {

std::string stateLine(TransferState state, const std::string& responseCode, const std::string& responseText) {
    const int number = int(state);
    static const std::array<const char*, 11> names = {
        "None",       "Resolving Host", "Host Resolved", "Connecting",    "Connected",   "Requesting",
        "Request Sent", "Receiving Response", "Response Received", "Disconnecting", "Disconnected",
    };
    if (number >= 0 && number < int(names.size())) return names[std::size_t(number)];
    // Error and Completed lie outside the table, so they are tested only after the index check.
    if (state == TransferState::Error) return "Error:     " + responseCode + "\n    " + responseText;
    if (state == TransferState::Completed) return responseText;
    return "State = " + std::to_string(number);
}

}  // namespace harvel::update
