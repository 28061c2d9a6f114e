// Start-up against a bare Qt main window, in the same run: process start to
// the first paint of the window (what a user waits for) and peak memory, for
// the Harvel main window and for a bare QMainWindow of the same size, built
// as a program of its own that links Qt Widgets alone (bare_window, beside
// this benchmark). Each round starts both as child processes, alternately.
// For comparison also the bare window showing one label (any window with
// text loads the fonts), and Harvel against that window. Also times Exit to
// the end of the process, and lists the shared objects each program maps at
// its first paint.
//   startup_bench [rounds]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <ctime>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <set>
#include <vector>

#include "firstpaint.h"
#include "median.h"
#include "window/mainwindow.h"
#include "window/programstyle.h"
#include "window/recordscontroller.h"

extern char** environ;

using startup::nowNs;
using startup::Phases;
using startup::processorNs;
using startup::showAndWaitForPaint;
using startup::writeStamps;

namespace {

int harvelChild(int argc, char** argv, const char* folder, const char* stampFile) {
    Phases phases;
    harvel::prepareApplication(argc, argv);  // as the program's main() does
    QApplication app(argc, argv);
    harvel::setUpApplication();
    phases.application = nowNs();
    harvel::MainWindow window(folder);
    phases.built = nowNs();
    if (!window.load()) return 1;
    phases.loaded = nowNs();
    phases.painted = showAndWaitForPaint(window);
    phases.processor = processorNs();
    // What start-up leaves to the first paint runs before Exit, so the peak
    // memory holds it.
    while (window.records().namedDatabaseUnchecked()) QCoreApplication::processEvents();
    writeStamps(stampFile, phases, nowNs());
    window.exitProgram();  // ends the process
    return 0;
}

struct Round {
    double startMs = 0, exitMs = 0, peakMb = 0, processorMs = 0;
    // From process start to QApplication, then each phase's own length.
    double applicationMs = 0, buildMs = 0, loadMs = 0, paintMs = 0;
    std::set<std::string> objects;  // the shared objects mapped at the first paint
};

// The program file beside this benchmark named name, or this benchmark itself.
std::string programBeside(const char* name) {
    char self[4096];
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n <= 0) std::exit(1);
    self[n] = 0;
    std::string path(self);
    if (!name) return path;
    return path.substr(0, path.rfind('/') + 1) + name;
}

Round runChild(const std::string& program, const std::vector<std::string>& arguments, const std::string& stamps) {
    std::vector<char*> args{const_cast<char*>(program.c_str())};
    for (const std::string& a : arguments) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::remove(stamps.c_str());
    const long long t0 = nowNs();
    pid_t pid = 0;
    posix_spawn_file_actions_t quiet;  // the children's Qt notes are not wanted here
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 2, "/dev/null", O_WRONLY, 0);
    const int spawned = posix_spawn(&pid, program.c_str(), &quiet, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) std::exit(1);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    const long long t1 = nowNs();
    long long exitAt = 0, processor = 0;
    Phases p;
    FILE* f = std::fopen(stamps.c_str(), "r");
    if (!f || std::fscanf(f, "%lld %lld %lld %lld %lld %lld\n", &p.painted, &exitAt, &processor, &p.application,
                          &p.built, &p.loaded) != 6) {
        std::fprintf(stderr, "%s gave no stamps\n", program.c_str());
        std::exit(1);
    }
    Round round{(p.painted - t0) / 1e6,    (t1 - exitAt) / 1e6,
                usage.ru_maxrss / 1024.0,   processor / 1e6,
                (p.application - t0) / 1e6, (p.built - p.application) / 1e6,
                (p.loaded - p.built) / 1e6, (p.painted - p.loaded) / 1e6,
                {}};
    char line[4096];
    while (std::fgets(line, sizeof line, f)) {
        std::string object(line);
        if (!object.empty() && object.back() == '\n') object.pop_back();
        if (!object.empty()) round.objects.insert(object);
    }
    std::fclose(f);
    return round;
}

// The file names of the shared objects in objects that others lacks.
std::string objectsOnlyIn(const std::set<std::string>& objects, const std::set<std::string>& others) {
    std::string names;
    for (const std::string& object : objects)
        if (!others.count(object)) names += (names.empty() ? "" : " ") + object.substr(object.rfind('/') + 1);
    return names.empty() ? "none" : names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 5 && std::string(argv[1]) == "--child" && std::string(argv[2]) == "harvel")
        return harvelChild(argc, argv, argv[3], argv[4]);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString();
    // The program folder as a build or an install leaves it.
    for (const char* file : {"def4.txt", "Harvel_Logo.bmp"})
        QFile::copy(QString(HARVEL_SOURCE_DIR) + "/assets/" + file, dir.filePath(file));
    const std::string stamps = folder + "/stamps";
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    const std::string self = programBeside(nullptr), bareWindow = programBeside("bare_window");
    std::vector<Round> harvelRounds, bareRounds;
    std::vector<double> start, bareStart, labelStart, exitTime, peak, barePeak, labelPeak, ratios, cpu, bareCpu;
    for (int r = 0; r < rounds; ++r) {
        const Round bare = runChild(bareWindow, {stamps}, stamps);
        const Round label = runChild(bareWindow, {stamps, "--label"}, stamps);
        labelStart.push_back(label.startMs);
        labelPeak.push_back(label.peakMb);
        const Round harvel = runChild(self, {"--child", "harvel", folder, stamps}, stamps);
        harvelRounds.push_back(harvel);
        bareRounds.push_back(bare);
        start.push_back(harvel.startMs);
        exitTime.push_back(harvel.exitMs);
        peak.push_back(harvel.peakMb);
        bareStart.push_back(bare.startMs);
        cpu.push_back(harvel.processorMs);
        bareCpu.push_back(bare.processorMs);
        barePeak.push_back(bare.peakMb);
        ratios.push_back(harvel.startMs / bare.startMs);
    }
    std::printf("rounds %d\n", rounds);
    std::printf("start to first paint: Harvel %.1f ms, bare QMainWindow %.1f ms (medians)\n", median(start),
                median(bareStart));
    std::printf("start-up ratio: %.2f (median of paired rounds %.2f; goal 1.3 or less)\n",
                median(start) / median(bareStart), median(ratios));
    std::printf("processor time to first paint: Harvel %.1f ms, bare QMainWindow %.1f ms, ratio %.2f "
                "(steadier than the times on a busy machine)\n",
                median(cpu), median(bareCpu), median(cpu) / median(bareCpu));
    std::printf("peak memory: Harvel %.1f MB, bare QMainWindow %.1f MB, ratio %.2f (goal 1.3 or less)\n",
                median(peak), median(barePeak), median(peak) / median(barePeak));
    std::printf("bare window with one label: start-up ratio %.2f, peak memory ratio %.2f (%.1f ms, %.1f MB)\n",
                median(labelStart) / median(bareStart), median(labelPeak) / median(barePeak), median(labelStart),
                median(labelPeak));
    // What the window costs beyond any window with text: the label window
    // has already loaded the fonts.
    std::printf("Harvel against the window with one label: start-up ratio %.2f, peak memory ratio %.2f\n",
                median(start) / median(labelStart), median(peak) / median(labelPeak));
    auto phase = [](const std::vector<Round>& rounds, double Round::*field) {
        std::vector<double> v;
        for (const Round& r : rounds) v.push_back(r.*field);
        return median(v);
    };
    for (const auto& [name, rounds] : {std::pair{"Harvel", &harvelRounds}, std::pair{"bare QMainWindow", &bareRounds}})
        std::printf("phases, %s (medians): to QApplication %.1f ms, window built %.1f ms, settings read %.1f ms, "
                    "shown to first paint %.1f ms\n",
                    name, phase(*rounds, &Round::applicationMs), phase(*rounds, &Round::buildMs),
                    phase(*rounds, &Round::loadMs), phase(*rounds, &Round::paintMs));
    std::printf("shared objects mapped at the first paint: Harvel %zu, bare QMainWindow %zu\n",
                harvelRounds.back().objects.size(), bareRounds.back().objects.size());
    std::printf("  only Harvel's: %s\n", objectsOnlyIn(harvelRounds.back().objects, bareRounds.back().objects).c_str());
    std::printf("Exit to process end: median %.1f ms (min %.1f)\n", median(exitTime),
                *std::min_element(exitTime.begin(), exitTime.end()));
    return 0;
}
