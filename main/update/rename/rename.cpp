// rename: puts a downloaded Harvel in place of the running one.
//
// Started by Harvel from the program folder once the new program file
// "HarvelX" has been downloaded and verified there. In its own folder it
//   1. waits until no process runs that folder's "Harvel" (at most a minute;
//      after that it changes nothing),
//   2. keeps the old program as "Harvel.old" (a second name of the same file),
//   3. puts "HarvelX" in place of "Harvel" in one rename,
//   4. starts "Harvel"; when that fails, the old program goes back in place
//      and is started instead; once the new one has started, "Harvel.old"
//      is removed.
// At every step the folder holds a complete "Harvel": either the old one or
// the new one. It takes no arguments; messages go to standard error.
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
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

constexpr auto kLongestWait = std::chrono::seconds(60);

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

// Starts `program` in `folder` in a session of its own; true once it runs
// (its exec succeeded).
bool start(const fs::path& program, const fs::path& folder) {
    int report[2];
    if (pipe2(report, O_CLOEXEC) != 0) return false;
    const pid_t child = fork();
    if (child < 0) {
        close(report[0]);
        close(report[1]);
        return false;
    }
    if (child == 0) {
        close(report[0]);
        // A second fork, so that the program is not left as our child.
        const pid_t grandchild = fork();
        if (grandchild > 0) _exit(0);
        if (grandchild == 0) setsid();
        if (grandchild == 0 && chdir(folder.c_str()) == 0) {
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
    waitpid(child, nullptr, 0);
    return got == 0;  // closed on exec: started
}

}  // namespace

int main() {
    std::error_code ec;
    const fs::path folder = fs::read_symlink("/proc/self/exe", ec).parent_path();
    if (ec) {
        say("cannot find its own folder");
        return 1;
    }
    const fs::path program = folder / "Harvel", fresh = folder / "HarvelX", backup = folder / "Harvel.old";

    const auto until = std::chrono::steady_clock::now() + kLongestWait;
    while (running(program)) {
        if (std::chrono::steady_clock::now() > until) {
            say("Harvel did not end; nothing was changed");
            return 1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }

    if (!fs::is_regular_file(fresh, ec)) {
        say("there is no new program file " + fresh.string() + "; nothing was changed");
        start(program, folder);
        return 1;
    }
    fs::remove(backup, ec);
    const bool hadProgram = fs::exists(program, ec);
    if (hadProgram && link(program.c_str(), backup.c_str()) != 0) {
        say("cannot keep the old program as " + backup.string() + ": " + std::strerror(errno) +
            "; nothing was changed");
        start(program, folder);
        return 1;
    }
    chmod(fresh.c_str(), 0755);
    if (std::rename(fresh.c_str(), program.c_str()) != 0) {
        say("cannot put the new program in place: " + std::string(std::strerror(errno)) + "; nothing was changed");
        fs::remove(backup, ec);
        start(program, folder);
        return 1;
    }
    if (start(program, folder)) {
        fs::remove(backup, ec);
        return 0;
    }
    say("the new program does not start; the old one is put back");
    if (hadProgram && std::rename(backup.c_str(), program.c_str()) == 0) start(program, folder);
    return 1;
}
