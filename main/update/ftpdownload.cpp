/*
 * Turns the typed host and path into an FTP URL with the path percent-encoded, and runs one
 * download on a worker thread through a runner given at construction. The runner's callback stores
 * the result under the mutex and clears running_ before the last event, so result() is ready when
 * a listener sees that event. cancel() sets the flag the runner polls, then joins.
 */
#include "update/ftpdownload.h"

#include <cctype>

#include "update/statelines.h"

namespace harvel::update {
namespace {

bool isUnreserved(unsigned char c) {
    return std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~';
}

// Keeps unreserved bytes and '/', and writes every other byte as '%' plus two upper-case hex
// digits; e.g. "a b" becomes "a%20b".
std::string percentEncoded(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (isUnreserved(c) || c == '/') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

namespace {

bool startsWithFtpScheme(const std::string& host) {
    std::string scheme = host.substr(0, 6);
    for (char& c : scheme) c = char(std::tolower((unsigned char)c));
    return scheme == "ftp://";
}

}  // namespace

std::optional<std::string> ftpUrl(const std::string& host, const std::string& remotePath) {
    if (!startsWithFtpScheme(host) || remotePath.empty()) return std::nullopt;
    std::string authority = host.substr(6);
    if (!authority.empty() && authority.back() == '/') authority.pop_back();
    if (authority.empty()) return std::nullopt;
    for (unsigned char c : authority)
        if (!(std::isalnum(c) || c == '.' || c == '-' || c == '_' || c == ':' || c == '[' || c == ']'))
            return std::nullopt;
    // A leading '/' becomes "/%2F", which makes the server start from its root: "/pub/h" gives
    // "/%2Fpub/h", while "pub/h" gives "/pub/h".
    const std::string path =
        remotePath[0] == '/' ? "/%2F" + percentEncoded(remotePath.substr(1)) : "/" + percentEncoded(remotePath);
    return "ftp://" + authority + path;
}

std::optional<std::string> ftpUrlOfBoxes(const std::string& hostBox, const std::string& remotePath) {
    return ftpUrl(startsWithFtpScheme(hostBox) ? hostBox : "ftp://" + hostBox, remotePath);
}

FtpDownload::~FtpDownload() { cancel(); }

bool FtpDownload::start(DownloadRequest request, EventSink sink) {
    if (running_) return false;
    if (!run_) {
        sink(TransferEvent{TransferState::Error, "0", kNoTransferLibraryText});
        return false;
    }
    // The last worker may still be sending its final event after clearing running_, so it is
    // joined before worker_ is assigned; assigning over a joinable thread calls std::terminate.
    join();
    cancelled_ = false;
    running_ = true;
    worker_ = std::thread([this, request = std::move(request), sink = std::move(sink)] {
        run_(request, sink, cancelled_, [this](const DownloadResult& r) {
            std::lock_guard lock(mutex_);
            result_ = r;
            running_ = false;
        });
    });
    return true;
}

void FtpDownload::cancel() {
    cancelled_ = true;
    join();
}

void FtpDownload::join() {
    if (worker_.joinable()) worker_.join();
}

DownloadResult FtpDownload::result() const {
    std::lock_guard lock(mutex_);
    return result_;
}

}  // namespace harvel::update
