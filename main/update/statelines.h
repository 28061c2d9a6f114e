// The transfer states of the file-transfer window and the log line of each.
#pragma once

#include <string>

namespace harvel::update {

// The states a transfer reports, in the order a good download passes them
// (Requesting to Response Received once per command sent to the server).
enum class TransferState : int {
    None = 0,
    ResolvingHost = 1,
    HostResolved = 2,
    Connecting = 3,
    Connected = 4,
    Requesting = 5,
    RequestSent = 6,
    ReceivingResponse = 7,
    ResponseReceived = 8,
    Disconnecting = 9,
    Disconnected = 10,
    Error = 11,
    Completed = 12,
};

// The log line for `state`: its name for 0..10, the error line with the
// response code and text for 11 (two lines, "\n" between them), the
// response text for 12, and "State = n" for any other number.
std::string stateLine(TransferState state, const std::string& responseCode, const std::string& responseText);

}  // namespace harvel::update
