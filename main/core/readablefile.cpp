/*
 * Wraps a read-only descriptor of a regular file. The constructor opens and checks it, read hands
 * out bytes until it returns 0, and the destructor closes it.
 */
#include "core/readablefile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace harvel {

ReadableFile::ReadableFile(const std::string& path)
    : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)) {
    struct stat st {};
    if (fd_ >= 0 && (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode))) {
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ >= 0) size_ = st.st_size;
}

ReadableFile::~ReadableFile() {
    if (fd_ >= 0) ::close(fd_);
}

std::size_t ReadableFile::read(char* into, std::size_t count) {
    if (fd_ < 0) return 0;
    for (;;) {
        const ssize_t n = ::read(fd_, into, count);
        // An interrupted read is retried, so a signal never ends the file early.
        if (n < 0 && errno == EINTR) continue;
        return n > 0 ? std::size_t(n) : 0;
    }
}

}  // namespace harvel
