// The transfer states of the file-transfer window and the log line of each.
#pragma once

#include <string>

namespace harvel::update {

// The states a transfer reports, in the order a good download passes them
// (Requesting to Response Received once per command sent to the server).
enum TransferState : int {
    kNone = 0,
    kResolvingHost = 1,
    kHostResolved = 2,
    kConnecting = 3,
    kConnected = 4,
    kRequesting = 5,
    kRequestSent = 6,
    kReceivingResponse = 7,
    kResponseReceived = 8,
    kDisconnecting = 9,
    kDisconnected = 10,
    kError = 11,
    kCompleted = 12,
};

// The log line for `state`: its name for 0..10, the error line with the
// response code and text for 11 (two lines, "\n" between them), the
// response text for 12, and "State = n" for any other number.
std::string stateLine(int state, const std::string& responseCode, const std::string& responseText);

}  // namespace harvel::update
