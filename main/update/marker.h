// The update check: is the marker file "Update.txt" on the update web root?
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <string_view>

namespace harvel::update {

enum class MarkerStatus {
    Available,     // the server answered 2xx for the marker (its content is not read)
    NotAvailable,  // no such file, no server, a refused redirect or scheme
    TimedOut,      // the server did not answer within the time limit
};

struct MarkerResult {
    MarkerStatus status = MarkerStatus::NotAvailable;
    std::string detail;  // libcurl's reason when not available
};

struct MarkerLimits {
    long connectMs = 10000;  // to open the connection
    long totalMs = 20000;    // for the whole check, redirects included
};

// Fetches `url` over http or https only, following at most five redirects
// (each again http or https). Only an answer whose status line is well
// formed counts: libcurl takes some lines that are not one for "200". Blocks for at most `limits.totalMs`, or until
// `cancelled` (when given) becomes true, which counts as not available. The
// body is discarded; a marker of any size or content counts as present.
//
// `connected`, when given, is called each time a connection to the server
// is made, before the request goes out (a test's server answers then, on
// the check's own thread).
using ConnectionMade = std::function<void()>;
MarkerResult checkMarker(const std::string& url, const MarkerLimits& limits = {},
                         const std::atomic<bool>* cancelled = nullptr, const ConnectionMade& connected = {});

// The status code of an HTTP status line ("HTTP/1.1 200 OK", "HTTP/2 204"),
// or -1 for a line that is not one.
int statusOfLine(std::string_view line);

// The verdict on a finished fetch of the marker: libcurl's result code, the
// HTTP status, and whether the fetch was stopped because enough of the body
// had arrived.
MarkerStatus markerStatus(int curlCode, long httpStatus, bool stoppedWithEnough);

}  // namespace harvel::update
