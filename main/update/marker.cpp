/*
 * Decides whether a URL answers with a 2xx status by fetching it through libcurl, reading only a
 * little more than 64 KiB of the body and throwing it away. checkMarker sets up one easy handle
 * whose write, header and progress callbacks share a single Body on its stack. discard counts the
 * body bytes and stops the transfer once enough have arrived, onHeader records the status parsed
 * by statusOfLine from the first line of each answer's head, and onProgress aborts when the cancel
 * flag is set. After the transfer, libcurl's response code is kept only when it equals that parsed
 * status, and markerStatus turns the result into the verdict.
 */
#include "update/marker.h"

#include <curl/curl.h>

#include "update/curlglobal.h"

namespace harvel::update {
namespace {

// Enough of the body to know the marker is there; the rest is not fetched.
constexpr size_t kMarkerBytesRead = 64 * 1024;

struct Body {
    size_t received = 0;
    bool enough = false;
    int lastStatus = -1;  // of the last answer's status line; -1: not one
    // True when the next header line begins an answer's head: at the start, and after each blank
    // line.
    bool atStatusLine = true;
    const std::atomic<bool>* cancelled = nullptr;
};

// A nonzero return makes libcurl abort the transfer, which markerStatus reports as NotAvailable.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* body = static_cast<Body*>(user);
    return body->cancelled && *body->cancelled ? 1 : 0;
}

size_t discard(char*, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    body->received += size * count;
    // With 16384-byte chunks, the fourth brings received to exactly 65536 and is still accepted;
    // the fifth brings it to 81920 and stops the transfer with CURLE_WRITE_ERROR, which `enough`
    // marks as deliberate.
    if (body->received > kMarkerBytesRead) {
        body->enough = true;
        return 0;  // stops the transfer: the marker is present
    }
    return size * count;
}

// The first line of each answer's head is its status line; a blank line
// ends the head (another answer may follow: a redirect, "100 Continue").
size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    const std::string_view line(data, size * count);
    // After a redirect, the 301 head is parsed first and then the final head, so lastStatus ends
    // as the code of the last answer.
    if (body->atStatusLine) body->lastStatus = statusOfLine(line);
    body->atStatusLine = line == "\r\n" || line == "\n";
    return size * count;
}

// libcurl calls this once the connection is made and before the request is sent; returning OK lets
// the request go ahead.
int onConnected(void* user, char*, char*, int, int) {
    (*static_cast<const ConnectionMade*>(user))();
    return CURL_PREREQFUNC_OK;
}

}  // namespace

int statusOfLine(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (line.substr(0, 5) != "HTTP/" || line.size() < 6 || !digit(line[5])) return -1;
    size_t at = 6;
    // A minor version is optional: in "HTTP/1.1 200 OK", `at` moves from 6 to 8; in "HTTP/2 204",
    // it stays at 6.
    if (at + 1 < line.size() && line[at] == '.' && digit(line[at + 1])) at += 2;
    // The code must be exactly three digits, followed by a space or nothing, so "HTTP/1.1 2000" is
    // rejected.
    if (line.size() < at + 4 || line[at] != ' ' || !digit(line[at + 1]) || !digit(line[at + 2]) ||
        !digit(line[at + 3]) || (line.size() > at + 4 && line[at + 4] != ' '))
        return -1;
    return (line[at + 1] - '0') * 100 + (line[at + 2] - '0') * 10 + (line[at + 3] - '0');
}

MarkerStatus markerStatus(int curlCode, long httpStatus, bool stoppedWithEnough) {
    // CURLE_WRITE_ERROR counts as a finished answer only when discard stopped the transfer itself;
    // a code of 0 (no well-formed status line) then gives NotAvailable.
    if (curlCode == CURLE_OK || (curlCode == CURLE_WRITE_ERROR && stoppedWithEnough))
        return httpStatus >= 200 && httpStatus < 300 ? MarkerStatus::Available : MarkerStatus::NotAvailable;
    return curlCode == CURLE_OPERATION_TIMEDOUT ? MarkerStatus::TimedOut : MarkerStatus::NotAvailable;
}

MarkerResult checkMarker(const std::string& url, const MarkerLimits& limits, const std::atomic<bool>* cancelled,
                         const ConnectionMade& connected) {
    ensureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) return {MarkerStatus::NotAvailable, "libcurl could not start"};
    Body body;
    body.cancelled = cancelled;
    // Zeroed so that error[0] later shows whether libcurl wrote a message.
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Limits both the first request and every redirect to http and https.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    // An answer of 400 or above fails the transfer instead of counting as received.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &body);
    // Without this, libcurl never calls the transfer-info callback, and cancellation would go
    // unseen.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &body);
    if (connected) {
        curl_easy_setopt(curl, CURLOPT_PREREQFUNCTION, onConnected);
        curl_easy_setopt(curl, CURLOPT_PREREQDATA, &connected);
    }
    const CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);

    // If libcurl reads as 200 a line that statusOfLine rejects, lastStatus is -1, so code becomes
    // 0 and the verdict is NotAvailable.
    if (body.lastStatus != code) code = 0;  // no status line of its own: not an answer
    const MarkerStatus status = markerStatus(rc, code, body.enough);
    if (status == MarkerStatus::Available) return {status, {}};
    // These are answers that arrived but do not count, e.g. "answer 0" for a rejected status line.
    if (rc == CURLE_OK || rc == CURLE_WRITE_ERROR) return {status, "answer " + std::to_string(code)};
    return {status, error[0] ? error : curl_easy_strerror(rc)};
}

}  // namespace harvel::update
