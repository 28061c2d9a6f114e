// A file layer whose calls are counted by kind and that makes the Nth call
// of one chosen kind fail (with ENOSPC, EIO, ...), as a full or failing disk
// would; every other call is the system's. The SQLite file system of the
// tests (faultvfs.h) asks the same point.
//
// The tests drive a writer once for N = 1, 2, 3, ...: each run makes the
// Nth call of the kind fail, until a run no longer reaches N calls.
#pragma once

#include <array>
#include <cerrno>
#include <mutex>
#include <ostream>

#include "core/filecalls.h"

namespace harvel::test {

enum class FileCall { Open, Write, Sync, Truncate, Close, Mode, Rename, Unlink };
inline constexpr int kFileCallKinds = 8;

// "open", "write", ...: a failing case names its kind with it.
const char* nameOf(FileCall kind);

// A case of a test that makes the calls of one kind fail in turn: its name
// (a parameterised GoogleTest case is named and printed by it), the kind, the
// error, and whether every call after the failing one fails too.
struct FailingCall {
    const char* name;
    FileCall kind;
    int error;
    bool persistent = false;
};
inline void PrintTo(const FailingCall& c, std::ostream* out) { *out << c.name; }

class FailurePoint : public FileCalls {
public:
    // From now on, calls are counted from zero; the `nth` call of `kind`
    // fails with `error`, and with `persistent` every later one too.
    void arm(FileCall kind, int nth, int error, bool persistent = false);
    // Calls are counted but none fails.
    void disarm();
    // Calls of `kind` since arm() or disarm().
    int calls(FileCall kind) const;
    // Whether a call was made to fail since arm().
    bool failed() const;

    // Counts one call of `kind`: true, with errno set, when it is to fail.
    bool fails(FileCall kind);

    int open(const char* path, int flags, mode_t mode) override;
    int openTemporary(char* pattern, int flags) override;
    ssize_t write(int fd, const void* data, std::size_t size) override;
    int sync(int fd) override;
    int close(int fd) override;
    int chmod(const char* path, mode_t mode) override;
    int rename(const char* from, const char* to) override;
    int unlink(const char* path) override;

private:
    mutable std::mutex mutex_;
    std::array<int, kFileCallKinds> calls_{};
    FileCall kind_ = FileCall::Open;
    int nth_ = 0;  // 0: none fails
    int error_ = EIO;
    bool persistent_ = false;
    bool failed_ = false;
};

}  // namespace harvel::test
