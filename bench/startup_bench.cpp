// Time from process start to the main window shown, and from Exit to the
// end of the process. Runs the window in a child process per round.
//   startup_bench [rounds]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "window/mainwindow.h"

extern char** environ;

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

int child(int argc, char** argv, const char* folder, const char* stampFile) {
    QApplication app(argc, argv);
    harvel::MainWindow window(folder);
    if (!window.load()) return 1;
    window.show();
    while (!window.windowHandle() || !window.windowHandle()->isExposed()) QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    const long long shown = nowNs();
    FILE* f = std::fopen(stampFile, "w");
    std::fprintf(f, "%lld\n", shown);
    const long long exitAt = nowNs();
    std::fprintf(f, "%lld\n", exitAt);
    std::fclose(f);
    window.exitProgram();  // ends the process
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::string(argv[1]) == "--child") return child(argc, argv, argv[2], argv[3]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    QFile::copy(QString(HARVEL_SOURCE_DIR) + "/assets/def4.txt", dir.filePath("def4.txt"));
    const std::string stamps = folder + "/stamps";
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    std::vector<double> start, end;
    for (int r = 0; r < rounds; ++r) {
        char self[4096];
        ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
        if (n <= 0) return 1;
        self[n] = 0;
        char* args[] = {self, const_cast<char*>("--child"), const_cast<char*>(folder.c_str()),
                        const_cast<char*>(stamps.c_str()), nullptr};
        const long long t0 = nowNs();
        pid_t pid = 0;
        if (posix_spawn(&pid, self, nullptr, nullptr, args, environ) != 0) return 1;
        int status = 0;
        waitpid(pid, &status, 0);
        const long long t1 = nowNs();
        long long shown = 0, exitAt = 0;
        FILE* f = std::fopen(stamps.c_str(), "r");
        if (!f || std::fscanf(f, "%lld %lld", &shown, &exitAt) != 2) return 1;
        std::fclose(f);
        start.push_back((shown - t0) / 1e6);
        end.push_back((t1 - exitAt) / 1e6);
    }
    auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    std::printf("rounds %d\nstart to window shown: median %.1f ms (min %.1f)\nExit to process end: median %.1f ms (min %.1f)\n",
                rounds, median(start), *std::min_element(start.begin(), start.end()), median(end),
                *std::min_element(end.begin(), end.end()));
    return 0;
}
