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
    const std::atomic<bool>* cancelled = nullptr;
};

int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto* body = static_cast<Body*>(user);
    return body->cancelled && *body->cancelled ? 1 : 0;
}

size_t discard(char*, size_t size, size_t count, void* user) {
    auto* body = static_cast<Body*>(user);
    body->received += size * count;
    if (body->received > kMarkerBytesRead) {
        body->enough = true;
        return 0;  // stops the transfer: the marker is present
    }
    return size * count;
}

}  // namespace

MarkerStatus markerStatus(int curlCode, long httpStatus, bool stoppedWithEnough) {
    if (curlCode == CURLE_OK || (curlCode == CURLE_WRITE_ERROR && stoppedWithEnough))
        return httpStatus >= 200 && httpStatus < 300 ? MarkerStatus::Available : MarkerStatus::NotAvailable;
    return curlCode == CURLE_OPERATION_TIMEDOUT ? MarkerStatus::TimedOut : MarkerStatus::NotAvailable;
}

MarkerResult checkMarker(const std::string& url, const MarkerLimits& limits, const std::atomic<bool>* cancelled) {
    ensureCurl();
    CURL* curl = curl_easy_init();
    if (!curl) return {MarkerStatus::NotAvailable, "libcurl could not start"};
    Body body;
    body.cancelled = cancelled;
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, limits.connectMs);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, limits.totalMs);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, discard);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &body);
    const CURLcode rc = curl_easy_perform(curl);
    long code = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &code);
    curl_easy_cleanup(curl);

    const MarkerStatus status = markerStatus(rc, code, body.enough);
    if (status == MarkerStatus::Available) return {status, {}};
    if (rc == CURLE_OK || rc == CURLE_WRITE_ERROR) return {status, "answer " + std::to_string(code)};
    return {status, error[0] ? error : curl_easy_strerror(rc)};
}

}  // namespace harvel::update
