// The FTP download of the new program file and its signature, with libcurl.
//
// What survives a failure, and where:
//   nothing  -> the program file is written to `partPath` only;
//   error    -> (state 11) `partPath` is removed before the last event; no
//               other file is touched; a file that cannot be written, synced
//               or closed is such an error;
//   complete -> (state 12) `partPath` holds the whole program file as the
//               server sent it, synced to the disk, and the result holds its
//               signature (if the server had one). Checking it and putting
//               it in place is the update command's work, never this one's.
// The password goes to libcurl as a credential only: never into the URL,
// and never into an event (server texts are scrubbed of it).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "core/filecalls.h"
#include "update/statelines.h"

namespace harvel::update {

// One state change of a transfer (see statelines.h) with the server's
// response code and text where the state carries them (11 and 12).
struct TransferEvent {
    TransferState state = TransferState::None;
    std::string responseCode;
    std::string responseText;
};

struct FtpLimits {
    long connectSeconds = 20;  // to open a connection
    long stallSeconds = 30;    // the longest wait for an answer or for data
};

struct DownloadRequest {
    std::string url;  // ftp://host[:port]/path of the program file (see ftpUrl)
    std::string user;
    std::string password;
    std::string partPath;  // where the program file is written
    FtpLimits limits;
    FileCalls* files = &posixFileCalls();  // every call on the part file
};

struct DownloadResult {
    bool completed = false;                // state 12 was reported
    std::optional<std::string> signature;  // bytes of <file>.sig; nullopt when the server had none
};

using EventSink = std::function<void(const TransferEvent&)>;

// The error text of a download that has no transfer library to run it.
inline constexpr char kNoTransferLibraryText[] =
    "The update's transfer library (libharvel_transfer.so) is missing from the program folder";

// Runs a download on the calling thread, reporting every state change to
// `sink` in order; the last event is 11 or 12, and `beforeLastEvent` (when
// given) receives the result just before it. `cancelled` becoming true ends
// the transfer soon (as an error).
DownloadResult runDownload(const DownloadRequest& request, const EventSink& sink, const std::atomic<bool>& cancelled,
                           const std::function<void(const DownloadResult&)>& beforeLastEvent = {});

// The URL of `remotePath` on `host`: the host text is "ftp://" (any case)
// followed by a host name or address and an optional ":port", with nothing
// else but an optional "/"; `remotePath` is percent-encoded, a leading "/"
// meaning the server's root. nullopt for a host with user information or
// other characters, or an empty path.
std::optional<std::string> ftpUrl(const std::string& host, const std::string& remotePath);

// ftpUrl of what the transfer window's boxes hold (each without its outer
// blanks): the Host box may name the host with or without "ftp://" (any
// case) in front.
std::optional<std::string> ftpUrlOfBoxes(const std::string& hostBox, const std::string& remotePath);

// What runs one download: runDownload, or the same function of the
// transfer library (transferlibrary.h).
using DownloadRunner = DownloadResult (*)(const DownloadRequest&, const EventSink&, const std::atomic<bool>&,
                                          const std::function<void(const DownloadResult&)>&);

// A download on a worker thread of its own, run by the runner it was made
// with. Events arrive on that thread.
class FtpDownload {
public:
    explicit FtpDownload(DownloadRunner run) : run_(run) {}
    FtpDownload(const FtpDownload&) = delete;
    FtpDownload& operator=(const FtpDownload&) = delete;
    ~FtpDownload();  // cancels and waits

    // Starts a download; false when one is still running. Without a runner
    // nothing starts: `sink` gets the error state at once, on this thread.
    bool start(DownloadRequest request, EventSink sink);
    // Ends a running download and waits for its worker.
    void cancel();
    bool running() const { return running_; }
    // The outcome of the last download; set before its last event is sent.
    DownloadResult result() const;

private:
    void join();
    DownloadRunner run_;
    std::thread worker_;
    std::atomic<bool> cancelled_{false}, running_{false};
    mutable std::mutex mutex_;
    DownloadResult result_;
};

}  // namespace harvel::update
