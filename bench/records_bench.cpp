// Saving, searching and loading with 100,000 stored tests: the database calls
// alone and the window's commands over them.
// The two queries behind the value list of names and the test list of one
// horse are also timed against the same query in the sqlite3 shell, in
// processor time, as pairs within one run: the database calls alone, and
// the window's commands from the click to the list painted on the shown
// window (the figure a user sees). The test list of one horse is also set
// against its floor: the shell's time for the same query plus a bare Qt list
// showing the same entries. A search that every stored test matches, and the
// value list of names, are timed whole and by the window's longest stretch
// without answering its events.
//   records_bench [stored tests]
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "median.h"
#include "records/database.h"
#include "window/dialogs.h"
#include "window/mainwindow.h"
#include "support/controls.h"
#include "window/recordscontroller.h"

using namespace harvel;
using namespace harvel::test;
using harvel::records::Field;
using harvel::records::TestDatabase;
using harvel::records::TestRecord;

namespace {

constexpr int kHorses = 2000;

// Median and minimum of `rounds` runs, in milliseconds.
void measure(const char* what, int rounds, const std::function<void()>& run) {
    std::vector<double> ms;
    for (int r = 0; r < rounds; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        run();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("%-52s median %9.2f ms   min %9.2f ms   (%d runs)\n", what, ms[ms.size() / 2], ms.front(), rounds);
}

// Fills the table as another program would, in one transaction.
bool fill(const std::string& path, int tests) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO MyTable (Namn, Datum, Ras, \"\xC3\x85lder\", \"K\xC3\xB6n\", Disiplin, Bitmap, Maxpuls,"
                       " Stall, Coach, ExDatum, Data, Kommentarer) VALUES (?1, ?2, 'Varmblod', ?3, ?4, 'Trav', 'dummy.jpg',"
                       " '220', ?5, ' ', ?6, '1.2 150 2.30 1.9 172 2.10 3.6 190 1.55 6.8 205 1.45', ' ')",
                       -1, &s, nullptr);
    for (int i = 0; i < tests; ++i) {
        char name[32], date[32], day[16], stable[32];
        std::snprintf(name, sizeof name, "Horse %04d", i % kHorses);
        std::snprintf(date, sizeof date, "20%02d-%02d-%02d 10:%02d:%02d", 10 + i % 10, 1 + i % 12, 1 + i % 28, i % 60,
                      (i / 60) % 60);
        std::snprintf(day, sizeof day, "%.10s", date);
        std::snprintf(stable, sizeof stable, "Stall %d", i % 50);
        sqlite3_bind_text(s, 1, name, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, date, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 3, std::to_string(2 + i % 15).c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 4, i % 2 ? "Sto" : "Valack", -1, SQLITE_STATIC);
        sqlite3_bind_text(s, 5, stable, -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 6, day, -1, SQLITE_TRANSIENT);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return true;
}

// Processor time of this process so far, in milliseconds.
double processorMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// Processor time (user + system) the sqlite3 shell reports for a statement,
// in a fresh shell on the file: its first run (a fresh connection, as the
// program opens one for every query) and a second run in the same session
// (schema and page cache warm). The rows are read and dropped.
struct ShellTimes {
    double first = 0, again = 0;
};

std::optional<ShellTimes> shellMs(const std::string& file, const std::string& sql) {
    // The shell reports its timer for statements it reads as input.
    const std::string script = file + ".sql";
    if (FILE* f = std::fopen(script.c_str(), "w")) {
        std::fprintf(f, ".timer on\n%s\n%s\n", sql.c_str(), sql.c_str());
        std::fclose(f);
    } else {
        return std::nullopt;
    }
    int out[2];
    if (::pipe(out) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, script.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], 1);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string shell = "sqlite3", batch = "-batch", readonly = "-readonly";
    std::string fileArg = file;
    char* argv[] = {shell.data(), batch.data(), readonly.data(), fileArg.data(), nullptr};
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "sqlite3", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    if (rc != 0) {
        ::close(out[0]);
        return std::nullopt;
    }
    std::string text;
    char buffer[65536];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, std::size_t(n));
    ::close(out[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // "Run Time: real 0.012 user 0.010123 sys 0.001234", once per statement
    std::vector<double> runs;
    for (std::size_t at = text.find("Run Time:"); at != std::string::npos; at = text.find("Run Time:", at + 1)) {
        double real = 0, user = 0, sys = 0;
        if (std::sscanf(text.c_str() + at, "Run Time: real %lf user %lf sys %lf", &real, &user, &sys) == 3)
            runs.push_back((user + sys) * 1e3);
    }
    if (runs.size() != 2) return std::nullopt;
    return ShellTimes{runs[0], runs[1]};
}

// Processor time of `run` after `prepare`, in milliseconds.
double processorMsOf(const std::function<void()>& run, const std::function<void()>& prepare) {
    if (prepare) prepare();
    const double t0 = processorMs();
    run();
    return processorMs() - t0;
}

// One pair: this program's `run`, then the shell's `sql`; nullopt (and said)
// when the shell could not be run.
std::optional<ShellTimes> pairWithShell(const char* what, std::vector<double>& own, const std::function<void()>& run,
                                        const std::string& file, const std::string& sql,
                                        const std::function<void()>& prepare) {
    own.push_back(processorMsOf(run, prepare));
    std::optional<ShellTimes> s = shellMs(file, sql);
    if (!s) std::printf("%-28s the sqlite3 shell could not be run\n", what);
    return s;
}

// Pairs of (this program, the shell) in turn; prints the medians and the
// median of the pairs' ratios against the shell's first and repeated run.
void againstShell(const char* what, int rounds, const std::function<void()>& run, const std::string& file,
                  const std::string& sql, const std::function<void()>& prepare = {}) {
    std::vector<double> own, first, again, ratioFirst, ratioAgain;
    for (int r = 0; r < rounds; ++r) {
        const std::optional<ShellTimes> s = pairWithShell(what, own, run, file, sql, prepare);
        if (!s) return;
        first.push_back(s->first);
        again.push_back(s->again);
        ratioFirst.push_back(own.back() / std::max(s->first, 1e-3));
        ratioAgain.push_back(own.back() / std::max(s->again, 1e-3));
    }
    // The fastest runs as well: on a busy machine they vary least.
    std::printf("%-24s %6.2f ms | shell %6.2f ms, ratio %.2f | shell again %6.2f ms, ratio %.2f\n", what, median(own),
                median(first), median(ratioFirst), median(again), median(ratioAgain));
    std::printf("%-24s %6.2f ms | shell %6.2f ms, ratio %.2f | shell again %6.2f ms, ratio %.2f   (fastest runs)\n", "",
                fastest(own), fastest(first), fastest(own) / fastest(first), fastest(again), fastest(own) / fastest(again));
}

// Pairs of (this program, its floor) in turn: the floor is the shell's first
// run of `sql` plus `bare`, the same entries in a bare Qt list, in processor
// time of this process. Prints the medians and the median of the ratios.
void againstFloor(const char* what, int rounds, const std::function<void()>& run, const std::string& file,
                  const std::string& sql, const std::function<void()>& bare, const std::function<void()>& prepare) {
    std::vector<double> own, shell, list, ratio;
    for (int r = 0; r < rounds; ++r) {
        const std::optional<ShellTimes> s = pairWithShell(what, own, run, file, sql, prepare);
        if (!s) return;
        list.push_back(processorMsOf(bare, prepare));
        shell.push_back(s->first);
        ratio.push_back(own.back() / std::max(s->first + list.back(), 1e-3));
    }
    std::printf("%-24s %6.2f ms | shell %6.2f ms + bare list %5.2f ms, ratio %.2f\n", what, median(own), median(shell),
                median(list), median(ratio));
    std::printf("%-24s %6.2f ms | shell %6.2f ms + bare list %5.2f ms, ratio %.2f   (fastest runs)\n", "", fastest(own),
                fastest(shell), fastest(list), fastest(own) / (fastest(shell) + fastest(list)));
}

// A command that reads, timed whole (click to the list painted, wall clock)
// and by the longest time in it during which the window's events did not
// run: a zero timer fires whenever they do.
void answering(const char* what, int rounds, const std::function<void()>& run) {
    std::vector<double> whole, stretch;
    for (int r = 0; r < rounds; ++r) {
        using Clock = std::chrono::steady_clock;
        Clock::time_point last = Clock::now();
        const Clock::time_point start = last;
        double longest = 0;
        QTimer timer;
        timer.setInterval(0);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            const Clock::time_point now = Clock::now();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
            last = now;
        });
        timer.start();
        run();
        timer.stop();
        const Clock::time_point end = Clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(end - last).count());
        whole.push_back(std::chrono::duration<double, std::milli>(end - start).count());
        stretch.push_back(longest);
    }
    std::printf("%-46s whole %8.2f ms   longest without events %6.2f ms   (medians of %d)\n", what, median(whole),
                median(stretch), rounds);
}

std::string columnsForShell() {
    std::string out;
    for (Field f : harvel::records::allFields()) out += std::string(", \"") + harvel::records::fieldName(f) + "\"";
    return out;
}

class NoDialogs : public harvel::Dialogs {
public:
    harvel::Answer message(QWidget*, const QString& text, const QString&, harvel::Buttons, harvel::Icon) override {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
        return harvel::Answer::No;
    }
    QString openFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
    bool printDialog(QWidget*, QPrinter&) override { return false; }
};

}  // namespace

int main(int argc, char** argv) {
    const int tests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 100000;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    QTemporaryDir dir;
    QFile::copy(QString(HARVEL_SOURCE_DIR) + "/assets/def4.txt", dir.filePath("def4.txt"));
    QFile::setPermissions(dir.filePath("def4.txt"), QFile::ReadOwner | QFile::WriteOwner);
    const std::string path = dir.filePath("Start.mdb").toStdString();
    const TestDatabase db(path);
    if (!db.create().ok() || !fill(path, tests)) return 1;
    std::printf("%d stored tests of %d horses, file %.1f MB\n\n", tests, kHorses,
                QFileInfo(QString::fromStdString(path)).size() / 1e6);

    std::printf("database calls\n");
    harvel::records::StoredRow row;
    for (Field f : harvel::records::allFields()) harvel::records::at(row, f) = "x";
    harvel::records::at(row, Field::Name) = "Saved horse";  // the searched horse keeps its own tests
    harvel::records::at(row, Field::TakenAt) = "2020-01-01 10:00:00";
    measure("save one test (open, check, insert, commit)", 20, [&] { db.append(row); });
    std::vector<std::string> values;
    measure("value list of names (distinct Namn)", 10, [&] { db.distinctValues(Field::Name, values); });
    std::printf("  %zu names\n", values.size());
    measure("value list of dates (distinct ExDatum)", 10, [&] { db.distinctValues(Field::DateText, values); });
    std::vector<TestRecord> found;
    measure("test list of one horse (Namn = 'Horse 0042')", 10, [&] { db.find(Field::Name, "Horse 0042", found); });
    std::printf("  %zu tests\n", found.size());
    measure("test list of one sex (half of all tests)", 5, [&] { db.find(Field::Sex, "Sto", found); });
    std::printf("  %zu tests\n", found.size());

    // The shell has no collation of ours; NOCASE is its nearest one.
    std::printf("\nprocessor time against the sqlite3 shell (COLLATE NOCASE there), 31 pairs\n");
    againstShell("value list of names", 31, [&] { db.distinctValues(Field::Name, values); }, path,
                 "SELECT DISTINCT \"Namn\" COLLATE NOCASE FROM \"MyTable\" WHERE \"Namn\" IS NOT NULL AND \"Namn\" <> ''"
                 " ORDER BY 1;");
    againstShell("test list of one horse", 31, [&] { db.find(Field::Name, "Horse 0042", found); }, path,
                 "SELECT rowid" + columnsForShell() + " FROM \"MyTable\" WHERE \"Namn\" = 'Horse 0042' COLLATE NOCASE;");

    std::printf("\nwindow commands\n");
    NoDialogs dialogs;
    harvel::setDialogs(&dialogs);
    harvel::MainWindow w(dir.path());
    w.setProgramEnd([] {});
    if (!w.load()) return 1;
    searchOption(&w, 0)->setValue(true);
    measure("value-list refill of names (SSCommand8)", 10, [&] { control<Button>(&w, "SSCommand8")->click(); });
    auto search = [&w](const QString& value) {
        control<ComboBox>(&w, "Combo1")->setEditText(value);
        w.records().searchClicked();
    };
    measure("search one horse into List1", 10, [&] { search("Horse 0042"); });

    // The same two lists at the shown window: from the click to the list
    // painted (the posted paints run before the clock stops).
    w.show();
    QCoreApplication::processEvents();
    const auto painted = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    std::printf("\nprocessor time at the shown window, click to the list painted, against the sqlite3 shell, 31 pairs\n");
    againstShell("window: value list", 31, [&] {
        control<Button>(&w, "SSCommand8")->click();
        painted();
    }, path, "SELECT DISTINCT \"Namn\" COLLATE NOCASE FROM \"MyTable\" WHERE \"Namn\" IS NOT NULL AND \"Namn\" <> ''"
             " ORDER BY 1;", painted);
    againstShell("window: test list", 31, [&] {
        search("Horse 0042");
        painted();
    }, path, "SELECT rowid" + columnsForShell() + " FROM \"MyTable\" WHERE \"Namn\" = 'Horse 0042' COLLATE NOCASE;",
                 [&] {
                     control<TestList>(&w, "List1")->clear();
                     painted();
                 });
    std::printf("  %d entries\n", control<TestList>(&w, "List1")->count());

    // The floor of the test list of one horse: the same entries in a bare list.
    QStringList entries;
    for (int k = 0; k < control<TestList>(&w, "List1")->count(); ++k) entries << control<TestList>(&w, "List1")->entryText(k);
    QListWidget bare;
    bare.resize(control<TestList>(&w, "List1")->size());
    bare.show();
    std::printf("\nprocessor time at the shown window, click to the list painted, against its floor, 31 pairs\n");
    againstFloor("window: test list", 31, [&] {
        search("Horse 0042");
        painted();
    }, path, "SELECT rowid" + columnsForShell() + " FROM \"MyTable\" WHERE \"Namn\" = 'Horse 0042' COLLATE NOCASE;",
                 [&] {
                     bare.addItems(entries);
                     painted();
                 },
                 [&] {
                     control<TestList>(&w, "List1")->clear();
                     bare.clear();
                     painted();
                 });
    bare.hide();

    std::printf("\nthe window answering while it reads\n");
    action(&w, "dbas1")->trigger();
    control<Frame>(&w, "fillista")->hide();
    searchOption(&w, 1)->setValue(true);
    answering("search that every test matches (Breed)", 5, [&] {
        search("Varmblod");
        painted();
    });
    std::printf("  %d entries\n", control<TestList>(&w, "List1")->count());
    searchOption(&w, 0)->setValue(true);
    answering("value-list refill of names", 5, [&] {
        control<Button>(&w, "SSCommand8")->click();
        painted();
    });
    answering("search one horse", 5, [&] {
        search("Horse 0042");
        painted();
    });
    std::printf("\n");
    searchOption(&w, 3)->setValue(true);
    measure("search one sex into List1 (half of all tests)", 3, [&] { search("Sto"); });
    std::printf("  %d entries\n", control<TestList>(&w, "List1")->count());
    searchOption(&w, 0)->setValue(true);
    search("Horse 0042");
    measure("load a test from List1 (includes the fixed 0.6 s wait)", 5, [&] {
        control<TestList>(&w, "List1")->setCurrentRow(3);
        w.records().testListClicked();
    });
    control<TextBox>(&w, "Text4")->setText("Horse 0042");
    control<TextBox>(&w, "Text5")->setText("Varmblod");
    control<TextBox>(&w, "Text6")->setText("5");
    control<TextBox>(&w, "Text7")->setText("Sto");
    measure("Save work with the window's refill afterwards", 5, [&] {
        option(&w, "SSOption5")->setValue(true);
        for (int i = 0; i < 4; ++i) {
            lactateBox(&w, i)->setText("2");
            heartRateBox(&w, i)->setText("160");
            speedBox(&w, i)->setText("2.1");
        }
        for (auto* b : {control<TextBox>(&w, "Text4"), control<TextBox>(&w, "Text5"), control<TextBox>(&w, "Text6"), control<TextBox>(&w, "Text7")}) b->setText("Horse 0042");
        control<Button>(&w, "Command6")->click();
    });
    harvel::setDialogs(nullptr);
    return 0;
}
