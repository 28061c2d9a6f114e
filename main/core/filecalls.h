// The file-system calls of the program's writers (the settings file, the
// update's download), behind one interface so that a test can make any one
// of them fail as a full or failing disk would. Each call behaves as the
// POSIX call of the same name: -1 with errno set on failure.
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace harvel {

class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open(const char* path, int flags, mode_t mode) = 0;
    // mkostemp: a new file named by `pattern`, whose last six "X" are
    // replaced in place.
    virtual int openTemporary(char* pattern, int flags) = 0;
    virtual ssize_t write(int fd, const void* data, std::size_t size) = 0;
    virtual int sync(int fd) = 0;
    virtual int close(int fd) = 0;
    virtual int chmod(const char* path, mode_t mode) = 0;
    virtual int rename(const char* from, const char* to) = 0;
    virtual int unlink(const char* path) = 0;
};

// The system's own calls.
FileCalls& posixFileCalls();

// Writes all `size` bytes, going on after a short or an interrupted write;
// false (errno set) when a write fails or writes nothing.
bool writeAll(FileCalls& files, int fd, const void* data, std::size_t size);

}  // namespace harvel
