// The FTP download itself, with libcurl: one transfer of the program file
// and its signature over one connection.
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/socket.h>

#include "update/curlglobal.h"
#include "update/ftpdownload.h"
#include "update/ftpreplies.h"
#include "update/signature.h"
#include "update/statelines.h"

namespace harvel::update {
namespace {

// A detached signature is 64 bytes; anything much longer is not one.
constexpr size_t kMaxSignatureBytes = 4096;
constexpr char kCannotWriteText[] = "The downloaded file cannot be written in the program folder";

// What the callbacks of one download share. The states come from libcurl's
// callbacks: the first socket opened (host resolved, connecting), the
// server's first reply line (connected), each command sent (requesting,
// sent) and each reply (receiving, received). Command lines are never kept:
// one of them carries the password; every text is masked of it.
struct Session {
    // These references point at runDownload's arguments, so a Session must not outlive that call.
    const EventSink& sink;
    const std::atomic<bool>& cancelled;
    const std::string& password;
    FileCalls& files;
    bool quiet = false;  // after the transfers: closing is reported as one step
    bool socketOpened = false;
    bool reachedServer = false;  // the server's first line arrived
    int file = -1;  // the part file
    // Counts bytes offered, those of a rejected chunk included, so the check trips on the first
    // chunk that would pass kMaxProgramBytes.
    long long written = 0;
    bool tooLarge = false;
    bool writeFailed = false;
    // Set only for the signature transfer, where onSignatureData appends to it.
    std::string* memory = nullptr;
    // Maps each reader step to one transfer state; emit also sets reachedServer on Connected.
    ReplyReader replies{[this](ReplyReader::Step step) {
        emit(step == ReplyReader::Step::Connected   ? TransferState::Connected
             : step == ReplyReader::Step::Receiving ? TransferState::ReceivingResponse
                                                    : TransferState::ResponseReceived);
    }};

    Session(const EventSink& sink, const std::atomic<bool>& cancelled, const std::string& password, FileCalls& files)
        : sink(sink), cancelled(cancelled), password(password), files(files) {}

    // Both the code and the text are masked before reaching the sink, libcurl's own error texts
    // included.
    void emit(TransferState state, const std::string& code = {}, const std::string& text = {}) {
        if (state == TransferState::Connected) reachedServer = true;
        sink(TransferEvent{state, maskedPassword(code, password), maskedPassword(text, password)});
    }
};

// HEADER_OUT is a command sent, reported as two states with no content because one command carries
// the password; HEADER_IN is reply bytes, fed to the reader in whatever pieces libcurl gives.
int onDebug(CURL*, curl_infotype type, char* data, size_t size, void* user) {
    auto* s = static_cast<Session*>(user);
    if (s->quiet) return 0;
    if (type == CURLINFO_HEADER_OUT) {
        s->emit(TransferState::Requesting);
        s->emit(TransferState::RequestSent);
    } else if (type == CURLINFO_HEADER_IN) {
        s->replies.feed(std::string_view(data, size));
    }
    return 0;
}

// States are reported for the first socket only; SOCK_CLOEXEC keeps the socket out of programs
// started later.
curl_socket_t onOpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto* s = static_cast<Session*>(user);
    if (!s->socketOpened && !s->quiet) {
        s->socketOpened = true;
        s->emit(TransferState::HostResolved);
        s->emit(TransferState::Connecting);
    }
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// Returning fewer bytes than given makes libcurl stop with a write error; the flag set first tells
// failure() which text to show.
size_t onFileData(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Session*>(user);
    const size_t bytes = size * count;
    s->written += (long long)bytes;
    if (s->written > kMaxProgramBytes) {
        s->tooLarge = true;
        return 0;
    }
    if (!writeAll(s->files, s->file, data, bytes)) {
        s->writeFailed = true;
        return 0;
    }
    return bytes;
}

// A signature over kMaxSignatureBytes stops the signature transfer, which failure() then reports
// as an error.
size_t onSignatureData(char* data, size_t size, size_t count, void* user) {
    auto* s = static_cast<Session*>(user);
    const size_t bytes = size * count;
    if (s->memory->size() + bytes > kMaxSignatureBytes) return 0;
    s->memory->append(data, bytes);
    return bytes;
}

// A non-zero return aborts the transfer, so cancelling takes effect at libcurl's next progress
// call.
int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Session*>(user)->cancelled ? 1 : 0;
}

// The error line's code and text: the server's refusal when it refused,
// else libcurl's reason.
TransferEvent failure(CURLcode rc, CURL* curl, const char* errorBuffer, const Session& s) {
    // The server's refusal is shown only when libcurl's response code is 400 or more and equals
    // the reader's last code, e.g. 550 with the server's text; otherwise the reason is, in this
    // order, cancelling, size, writing, then libcurl's message.
    long reply = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply);
    if (reply >= 400 && std::to_string(reply) == s.replies.code())
        return {TransferState::Error, s.replies.code(), s.replies.text()};
    if (s.cancelled) return {TransferState::Error, std::to_string(int(rc)), "Cancelled"};
    if (s.tooLarge) return {TransferState::Error, std::to_string(int(rc)), "The file is larger than a program file can be"};
    if (s.writeFailed) return {TransferState::Error, std::to_string(int(rc)), kCannotWriteText};
    return {TransferState::Error, std::to_string(int(rc)), errorBuffer[0] ? errorBuffer : curl_easy_strerror(rc)};
}

}  // namespace

DownloadResult runDownload(const DownloadRequest& request, const EventSink& sink, const std::atomic<bool>& cancelled,
                           const std::function<void(const DownloadResult&)>& beforeLastEvent) {
    ensureCurl();
    // A null files pointer falls back to the POSIX calls.
    FileCalls& files = request.files ? *request.files : posixFileCalls();
    Session s(sink, cancelled, request.password, files);
    DownloadResult result;
    // Any outcome but Completed removes the part file and empties the result; the result then
    // reaches beforeLastEvent before the last state is emitted, so FtpDownload's result is set
    // when listeners see that state.
    auto finish = [&](const TransferEvent& last) {
        if (last.state != TransferState::Completed) {
            files.unlink(request.partPath.c_str());
            result = {};
        }
        if (beforeLastEvent) beforeLastEvent(result);
        s.emit(last.state, last.responseCode, last.responseText);
        return result;
    };

    s.emit(TransferState::ResolvingHost);
    // O_TRUNC empties an older part file; mode 0600 leaves a new one readable by its owner only.
    s.file = files.open(request.partPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (s.file < 0) return finish({TransferState::Error, "0", kCannotWriteText});
    CURL* curl = curl_easy_init();
    if (!curl) {
        files.close(s.file);
        return finish({TransferState::Error, "0", "libcurl could not start"});
    }
    char error[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // libcurl refuses any scheme but ftp for this handle.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USERNAME, request.user.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, request.password.c_str());
    // TLS is tried, but plain FTP goes on when the server does not offer it.
    curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_TRY));
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, request.limits.connectSeconds);
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, request.limits.stallSeconds);
    // Under one byte a second for stallSeconds counts as a stall and ends the transfer.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, request.limits.stallSeconds);
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(kMaxProgramBytes));
    // libcurl then uses no signals, which a transfer on a worker thread needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error);
    curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);  // the debug callback sees the protocol lines
    curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, onDebug);
    curl_easy_setopt(curl, CURLOPT_DEBUGDATA, &s);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, onOpenSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &s);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &s);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onFileData);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &s);

    CURLcode rc = curl_easy_perform(curl);
    // A complete file is on the disk before the transfer says so.
    const bool synced = rc == CURLE_OK && files.sync(s.file) == 0;
    // Closed on every path, so a failed transfer leaves no open descriptor; the file itself is
    // removed by finish.
    const bool closed = files.close(s.file) == 0;
    s.file = -1;
    TransferEvent last{TransferState::Completed, {}, {}};
    if (rc != CURLE_OK) {
        last = failure(rc, curl, error, s);
    } else if (!synced || !closed) {
        last = {TransferState::Error, "0", kCannotWriteText};
    } else {
        // The completion text is the file transfer's last reply, e.g. "226 Transfer complete".
        last.responseText = s.replies.code() + " " + s.replies.text();
        // The signature beside it, over the same connection.
        std::string signature;
        s.memory = &signature;
        const std::string signatureUrl = request.url + ".sig";
        // Only the URL and the write function change; every other option stays, the error buffer
        // included, so it is cleared first.
        error[0] = 0;
        curl_easy_setopt(curl, CURLOPT_URL, signatureUrl.c_str());
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, onSignatureData);
        rc = curl_easy_perform(curl);
        // A missing signature is no error: signature stays nullopt and the download still
        // completes.
        if (rc == CURLE_OK)
            result.signature = signature;
        else if (rc != CURLE_REMOTE_FILE_NOT_FOUND)
            last = failure(rc, curl, error, s);
    }
    // Quiet keeps the cleanup's own protocol traffic from making request and reply states; closing
    // shows as two states only when the server was reached.
    s.quiet = true;
    if (s.reachedServer) s.emit(TransferState::Disconnecting);
    curl_easy_cleanup(curl);
    if (s.reachedServer) s.emit(TransferState::Disconnected);
    // completed is set before finish, which emits last and clears the result when last is an
    // error.
    result.completed = last.state == TransferState::Completed;
    return finish(last);
}

}  // namespace harvel::update
