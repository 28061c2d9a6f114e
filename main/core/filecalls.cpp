/*
 * Supplies the real POSIX implementation of FileCalls as one shared object, and writeAll, which
 * repeats FileCalls::write until every byte is written. A test double and the real calls therefore
 * go through the same retry logic.
 */
#include "core/filecalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

namespace harvel {
namespace {

class PosixFileCalls final : public FileCalls {
public:
    int open(const char* path, int flags, mode_t mode) override { return ::open(path, flags, mode); }
    // mkostemp rewrites `pattern` in place, so the caller's buffer must be writable and end in six
    // X.
    int openTemporary(char* pattern, int flags) override { return ::mkostemp(pattern, flags); }
    ssize_t write(int fd, const void* data, std::size_t size) override { return ::write(fd, data, size); }
    int sync(int fd) override { return ::fsync(fd); }
    int close(int fd) override { return ::close(fd); }
    int chmod(const char* path, mode_t mode) override { return ::chmod(path, mode); }
    int rename(const char* from, const char* to) override { return std::rename(from, to); }
    int unlink(const char* path) override { return ::unlink(path); }
};

}  // namespace

FileCalls& posixFileCalls() {
    // Created on first use and shared by every caller.
    static PosixFileCalls calls;
    return calls;
}

bool writeAll(FileCalls& files, int fd, const void* data, std::size_t size) {
    const char* bytes = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = files.write(fd, bytes, size);
        // An interrupted write is retried with the same pointer and size.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        // A write of zero bytes would loop forever, so it is reported as EIO.
        if (n == 0) {
            errno = EIO;
            return false;
        }
        // After a short write, only the unwritten rest is sent again.
        bytes += n;
        size -= std::size_t(n);
    }
    return true;
}

}  // namespace harvel
