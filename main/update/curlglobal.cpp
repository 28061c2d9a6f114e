/*
 * Runs curl_global_init once per process, even when several threads call ensureCurl together.
 */
#include "update/curlglobal.h"

#include <curl/curl.h>
#include <mutex>

namespace harvel::update {

void ensureCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace harvel::update
