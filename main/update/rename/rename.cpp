// rename: puts a downloaded Harvel in place of the running one.
//
// Started by Harvel from the program folder once the new program file
// "HarvelX" and its signature "HarvelX.sig" have been downloaded and checked
// there. In its own folder it
//   1. waits until no process runs that folder's "Harvel" (at most a minute;
//      after that it changes nothing),
//   2. opens "HarvelX" without following a link and takes it only when it is
//      a regular file of the user who runs rename, with one name, whose
//      signature checks against the key this build trusts (the key Harvel
//      was built with); it makes that open file executable,
//   3. keeps the old program as "Harvel.old" (a second name of the same file),
//   4. puts "HarvelX" in place of "Harvel" in one rename,
//   5. starts "Harvel" and keeps "Harvel.old" until the new program has shown
//      that it runs: it is still running after a short trial, or it has
//      ended of itself with status 0. Otherwise the old program goes back in
//      place and is started instead.
// Whatever it refuses leaves the old program in place, and starts it. At
// every step the folder holds a complete "Harvel": either the old one or the
// new one. It takes no arguments; messages go to standard error.
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#ifdef RENAME_CLOCK_FILE
#include <fstream>
#endif
#include <optional>
#include <string>
#include <thread>

#include "update/signature.h"

namespace fs = std::filesystem;
using harvel::update::Verdict;

namespace {

constexpr auto kLongestWait = std::chrono::seconds(60);
// How long a new program must keep running (or end well) to count as one
// that runs: a program that cannot load its libraries ends at once.
constexpr auto kTrial = std::chrono::seconds(3);
constexpr size_t kSignatureBytes = 64;

// The time the waits of rename in `folder` are measured on: the system's
// monotonic clock. A build with RENAME_CLOCK_FILE (the tests' builds) reads
// it instead, in milliseconds, from the file "clock" in the folder (none:
// 0), so that the test decides when a wait runs out and no load can
// stretch it.
#ifdef RENAME_CLOCK_FILE
std::chrono::milliseconds now(const fs::path& folder) {
    long long ms = 0;
    std::ifstream in(folder / "clock");
    in >> ms;
    return std::chrono::milliseconds(ms);
}
#else
std::chrono::milliseconds now(const fs::path&) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch());
}
#endif

void say(const std::string& text) { std::fprintf(stderr, "rename: %s\n", text.c_str()); }

// True while a process other than this one runs `program`.
bool running(const fs::path& program) {
    std::error_code ec;
    const fs::path wanted = fs::canonical(program, ec);
    if (ec) return false;
    const std::string self = std::to_string(getpid());
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        const std::string pid = entry.path().filename();
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos || pid == self) continue;
        std::error_code linkError;
        const fs::path exe = fs::read_symlink(entry.path() / "exe", linkError);
        if (!linkError && exe == wanted) return true;
    }
    return false;
}

// How a started program fared in its trial.
enum class Trial { Runs, NotStarted, Ended };

// Starts `program` in `folder` in a session of its own and watches it for
// the trial, which counts from the start: Runs when it is still running at
// the end of it or ended with status 0 within it; `how` says how it ended
// otherwise.
Trial start(const fs::path& program, const fs::path& folder, std::string& how) {
    const auto until = now(folder) + kTrial;
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return Trial::NotStarted;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return Trial::NotStarted;
    }
    if (child == 0) {
        close(report[0]);
        setsid();
        if (chdir(folder.c_str()) == 0) {
            const std::string path = program.string();
            char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
            execv(path.c_str(), argv);
        }
        const int error = errno;
        ssize_t ignored = write(report[1], &error, sizeof error);
        (void)ignored;
        _exit(127);
    }
    close(report[1]);
    int error = 0;
    ssize_t got;
    do {
        got = read(report[0], &error, sizeof error);
    } while (got < 0 && errno == EINTR);
    close(report[0]);
    if (got != 0) {  // the pipe closes on exec: anything read means exec failed
        waitpid(child, nullptr, 0);
        how = std::strerror(error);
        return Trial::NotStarted;
    }
    while (now(folder) < until) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return Trial::Runs;
            how = WIFEXITED(status) ? "it ended with status " + std::to_string(WEXITSTATUS(status))
                                    : "it was ended by signal " + std::to_string(WTERMSIG(status));
            return Trial::Ended;
        }
        if (ended < 0 && errno != EINTR) return Trial::Runs;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Trial::Runs;  // still running: this process leaves it to run on
}

// Starts the program that is in place, saying so when it does not run.
void startInPlace(const fs::path& program, const fs::path& folder) {
    std::string how;
    if (start(program, folder, how) != Trial::Runs) say("cannot start " + program.string() + ": " + how);
}

// A file of this folder open for reading, taken only when it is what an
// update installs: a regular file (never a link) of this user with one name.
struct OwnFile {
    int fd = -1;
    struct stat info {};
    std::string refusal;  // why it was not taken; empty when taken

    OwnFile(const fs::path& path, const std::string& what) {
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0) {
            refusal = errno == ELOOP    ? what + " " + path.string() + " is a symbolic link"
                      : errno == ENOENT ? what + " " + path.string() + " is missing"
                                        : "cannot open " + what + " " + path.string() + ": " + std::strerror(errno);
            return;
        }
        if (fstat(fd, &info) != 0)
            refusal = "cannot examine " + what + " " + path.string() + ": " + std::strerror(errno);
        else if (!S_ISREG(info.st_mode))
            refusal = what + " " + path.string() + " is not a regular file";
        else if (info.st_uid != geteuid())
            refusal = what + " " + path.string() + " belongs to another user";
        else if (info.st_nlink != 1)
            refusal = what + " " + path.string() + " has more than one name";
    }
    ~OwnFile() {
        if (fd >= 0) close(fd);
    }
    OwnFile(const OwnFile&) = delete;
    OwnFile& operator=(const OwnFile&) = delete;
    bool taken() const { return fd >= 0 && refusal.empty(); }
};

// The signature of the new program: its 64 bytes, or why there is none.
std::optional<std::string> readSignature(const fs::path& path, std::string& refusal) {
    OwnFile file(path, "the signature");
    if (!file.taken()) {
        refusal = file.refusal;
        return std::nullopt;
    }
    std::string bytes(kSignatureBytes + 1, '\0');
    ssize_t got;
    do {
        got = pread(file.fd, bytes.data(), bytes.size(), 0);
    } while (got < 0 && errno == EINTR);
    if (got != ssize_t(kSignatureBytes)) {
        refusal = "the signature " + path.string() + " is not a signature";
        return std::nullopt;
    }
    bytes.resize(kSignatureBytes);
    return bytes;
}

std::string verdictReason(Verdict verdict) {
    switch (verdict) {
    case Verdict::Verified:
        return {};
    case Verdict::NoKey:
        return "this build trusts no update key";
    case Verdict::NoSignature:
        return "the new program has no signature";
    case Verdict::BadSignature:
        return "the new program is not signed by the maker";
    case Verdict::Unreadable:
        return "the new program cannot be read";
    }
    return "the new program cannot be checked";
}

}  // namespace

int main() {
    signal(SIGCHLD, SIG_DFL);  // the trial waits for its child, whatever Harvel left set
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) {
        say("cannot find its own folder");
        return 1;
    }
    const fs::path program = folder / "Harvel", fresh = folder / "HarvelX", backup = folder / "Harvel.old";
    const fs::path signature = folder / "HarvelX.sig";

    const auto until = now(folder) + kLongestWait;
    while (running(program)) {
        if (now(folder) > until) {
            say("Harvel did not end; nothing was changed");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    auto refuse = [&](const std::string& why) {
        say(why + "; nothing was changed");
        startInPlace(program, folder);
        return 1;
    };

    // Everything below uses this open file: what was checked is what moves.
    const OwnFile update(fresh, "the new program");
    if (!update.taken()) return refuse(update.refusal);
    std::string signatureRefusal;
    const std::optional<std::string> signatureBytes = readSignature(signature, signatureRefusal);
    if (!signatureBytes) return refuse(signatureRefusal);
    const Verdict verdict =
        harvel::update::verifyOpenFile(update.fd, signatureBytes, harvel::update::buildTimePublicKey());
    if (verdict != Verdict::Verified) return refuse(verdictReason(verdict));
    if (fchmod(update.fd, 0755) != 0)
        return refuse("cannot make the new program executable: " + std::string(std::strerror(errno)));

    fs::remove(backup, ec);
    const bool hadProgram = fs::exists(fs::symlink_status(program, ec));
    if (hadProgram && link(program.c_str(), backup.c_str()) != 0)
        return refuse("cannot keep the old program as " + backup.string() + ": " + std::strerror(errno));
    if (std::rename(fresh.c_str(), program.c_str()) != 0) {
        const std::string error = std::strerror(errno);
        fs::remove(backup, ec);
        return refuse("cannot put the new program in place: " + error);
    }
    auto putBack = [&](const std::string& why) {
        say(why + "; the old program is put back");
        if (hadProgram && std::rename(backup.c_str(), program.c_str()) == 0)
            startInPlace(program, folder);
        else if (hadProgram)
            say("cannot put the old program back: " + std::string(std::strerror(errno)) + "; it stays as " +
                backup.string());
        return 1;
    };
    // The name now holds the file that was checked, not one put there since.
    struct stat placed {};
    if (lstat(program.c_str(), &placed) != 0 || placed.st_dev != update.info.st_dev ||
        placed.st_ino != update.info.st_ino)
        return putBack("the new program changed while it was put in place");
    std::string how;
    switch (start(program, folder, how)) {
    case Trial::Runs:
        fs::remove(backup, ec);
        fs::remove(signature, ec);
        return 0;
    case Trial::NotStarted:
        return putBack("the new program does not start: " + how);
    case Trial::Ended:
        return putBack("the new program does not run: " + how);
    }
    return 1;
}
