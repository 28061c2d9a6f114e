// A limit on the size of every file this process writes, as a disk that
// fills up sets one: a write beyond it fails (EFBIG; its signal, SIGXFSZ,
// is ignored meanwhile). Root is bound by it too. The limit and the signal's
// handling in force before come back when it goes.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace harvel::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, signal_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit before_{};
    sighandler_t signal_ = SIG_DFL;
};

}  // namespace harvel::test
