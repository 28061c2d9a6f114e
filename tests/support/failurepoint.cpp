/*
 * Each wrapped file call first goes through fails(), which, under the mutex, counts the call by
 * kind and decides from the armed kind, nth and persistence whether to fail it. A failing call
 * returns -1 with the armed errno; any other call goes on to the layer posixFileCalls() returns.
 * arm() and disarm() both zero every count, so counts always run from the latest of them.
 */
#include "support/failurepoint.h"

namespace harvel::test {

const char* nameOf(FileCall kind) {
    switch (kind) {
    case FileCall::Open: return "open";
    case FileCall::Write: return "write";
    case FileCall::Sync: return "sync";
    case FileCall::Truncate: return "truncate";
    case FileCall::Close: return "close";
    case FileCall::Mode: return "mode";
    case FileCall::Rename: return "rename";
    case FileCall::Unlink: return "unlink";
    }
    return "?";
}

void FailurePoint::arm(FileCall kind, int nth, int error, bool persistent) {
    std::lock_guard lock(mutex_);
    // All counts restart here, so `nth` is counted from this arm() and not from an earlier run.
    calls_ = {};
    kind_ = kind;
    nth_ = nth;
    error_ = error;
    persistent_ = persistent;
    failed_ = false;
}

void FailurePoint::disarm() {
    std::lock_guard lock(mutex_);
    calls_ = {};
    // nth_ 0 means that no call fails. Kind, error and persistence stay set but are not read.
    nth_ = 0;
    failed_ = false;
}

int FailurePoint::calls(FileCall kind) const {
    std::lock_guard lock(mutex_);
    return calls_[int(kind)];
}

bool FailurePoint::failed() const {
    std::lock_guard lock(mutex_);
    return failed_;
}

bool FailurePoint::fails(FileCall kind) {
    std::lock_guard lock(mutex_);
    const int n = ++calls_[int(kind)];
    // Example: armed with nth 3, the third call of that kind has n 3 and fails, while the first,
    // second and fourth pass. With persistent, every call from the third on fails. Calls of other
    // kinds are only counted.
    if (nth_ == 0 || kind != kind_ || n < nth_ || (n > nth_ && !persistent_)) return false;
    failed_ = true;
    // Setting errno here lets each wrapper just return -1, and its caller reads the error as if it
    // came from the system.
    errno = error_;
    return true;
}

int FailurePoint::open(const char* path, int flags, mode_t mode) {
    return fails(FileCall::Open) ? -1 : posixFileCalls().open(path, flags, mode);
}

int FailurePoint::openTemporary(char* pattern, int flags) {
    return fails(FileCall::Open) ? -1 : posixFileCalls().openTemporary(pattern, flags);
}

ssize_t FailurePoint::write(int fd, const void* data, std::size_t size) {
    return fails(FileCall::Write) ? -1 : posixFileCalls().write(fd, data, size);
}

int FailurePoint::sync(int fd) { return fails(FileCall::Sync) ? -1 : posixFileCalls().sync(fd); }

// A failing close still closes: the descriptor is gone either way.
int FailurePoint::close(int fd) {
    if (!fails(FileCall::Close)) return posixFileCalls().close(fd);
    // The real close may overwrite errno, so the armed error is saved and put back.
    const int error = errno;
    posixFileCalls().close(fd);
    errno = error;
    return -1;
}

int FailurePoint::chmod(const char* path, mode_t mode) {
    return fails(FileCall::Mode) ? -1 : posixFileCalls().chmod(path, mode);
}

int FailurePoint::rename(const char* from, const char* to) {
    return fails(FileCall::Rename) ? -1 : posixFileCalls().rename(from, to);
}

int FailurePoint::unlink(const char* path) {
    return fails(FileCall::Unlink) ? -1 : posixFileCalls().unlink(path);
}

}  // namespace harvel::test
