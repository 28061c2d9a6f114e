// Saving, searching and loading with 100,000 stored tests: the database calls
// alone and the window's commands over them.
//   records_bench [stored tests]
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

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

class NoDialogs : public harvel::Dialogs {
public:
    harvel::Answer message(QWidget*, const QString& text, const QString&, harvel::Buttons) override {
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
    harvel::records::at(row, Field::Namn) = "Horse 0042";
    harvel::records::at(row, Field::Datum) = "2020-01-01 10:00:00";
    measure("save one test (open, check, insert, commit)", 20, [&] { db.append(row); });
    std::vector<std::string> values;
    measure("value list of names (distinct Namn)", 10, [&] { db.distinctValues(Field::Namn, values); });
    std::printf("  %zu names\n", values.size());
    measure("value list of dates (distinct ExDatum)", 10, [&] { db.distinctValues(Field::ExDatum, values); });
    std::vector<TestRecord> found;
    measure("test list of one horse (Namn = 'Horse 0042')", 10, [&] { db.find(Field::Namn, "Horse 0042", found); });
    std::printf("  %zu tests\n", found.size());
    measure("test list of one sex (half of all tests)", 5, [&] { db.find(Field::Kon, "Sto", found); });
    std::printf("  %zu tests\n", found.size());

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
    action(&w, "dbas1")->trigger();
    control<Frame>(&w, "fillista")->hide();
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
