// What a started window notes for startup_bench: the moments of its start-up
// up to the first paint, written to a stamp file that the benchmark reads.
// Shared by the Harvel child and the bare window program, which links Qt
// Widgets alone.
#pragma once

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <ctime>
#include <sys/resource.h>

namespace startup {

inline long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Notes the first paint event of a window.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    bool painted = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == window_ && event->type() == QEvent::Paint) painted = true;
        return false;
    }

private:
    QWidget* window_;
};

// Shows the window and returns when its first paint is on the screen.
inline long long showAndWaitForPaint(QWidget& window) {
    FirstPaint paint(&window);
    window.show();
    while (!paint.painted) QCoreApplication::processEvents();
    return nowNs();
}

// Processor time of this process so far (user and system), ns.
inline long long processorNs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ns = [](const timeval& t) { return t.tv_sec * 1000000000LL + t.tv_usec * 1000LL; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

// Moments of a child's start-up, ns on the monotonic clock.
struct Phases {
    long long application = 0;  // QApplication made
    long long built = 0;        // window constructed
    long long loaded = 0;       // settings read (Harvel only; else = built)
    long long painted = 0;      // first paint done
    long long processor = 0;    // processor time used up to the first paint
};

// The shared objects this process has mapped, one path each.
inline std::set<std::string> mappedSharedObjects() {
    std::set<std::string> objects;
    FILE* maps = std::fopen("/proc/self/maps", "r");
    if (!maps) return objects;
    char line[4096];
    while (std::fgets(line, sizeof line, maps)) {
        const char* path = std::strchr(line, '/');
        if (!path || !std::strstr(path, ".so")) continue;
        std::string name(path);
        if (!name.empty() && name.back() == '\n') name.pop_back();
        objects.insert(name);
    }
    std::fclose(maps);
    return objects;
}

// The stamp file: the moments, then the shared objects mapped, a line each.
inline void writeStamps(const char* stampFile, const Phases& phases, long long exitAt) {
    FILE* f = std::fopen(stampFile, "w");
    if (!f) std::exit(2);
    std::fprintf(f, "%lld %lld %lld %lld %lld %lld\n", phases.painted, exitAt, phases.processor, phases.application,
                 phases.built, phases.loaded);
    for (const std::string& object : mappedSharedObjects()) std::fprintf(f, "%s\n", object.c_str());
    std::fclose(f);
}

}  // namespace startup
