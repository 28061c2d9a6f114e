// The main window's side of the horse and test records: "Database" >
// "Create" and "List", the file-list panel in database mode, "Save work",
// the search options, the value list, the test list and its two roads
// (load a test, erase the selected tests).
//
// The records themselves (the table, the `Data` text, the SQLite file) live
// in records/record.h and records/database.h; see database.h for what must
// survive a failed save or erase. Here: a save clears the test only after
// the row is in the file, and an erase clears the window only after the rows
// are gone; on failure the user is told and the window stays as it was.
#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <algorithm>
#include <cstdio>

#include "chart/chartbox.h"
#include "records/database.h"
#include "window/dialogs.h"
#include "core/failure.h"
#include "window/mainwindow.h"
#include "core/numbers.h"

namespace harvel {

using records::Field;
using records::Outcome;
using records::TestDatabase;
using records::TestRecord;

namespace {

std::string str(const QString& s) { return s.toStdString(); }
QString qstr(const std::string& s) { return QString::fromStdString(s); }

// The field each search option searches by: Option1..Option7.
constexpr std::array<Field, 7> kOptionFields = {Field::Namn, Field::Ras,   Field::Alder,  Field::Kon,
                                                Field::Stall, Field::Coach, Field::ExDatum};

Field selectedSearchField(const MainWindow& w) {
    for (int i = 0; i < 7; ++i)
        if (w.searchOption[i]->value()) return kOptionFields[i];
    return Field::Namn;
}

TestDatabase currentDatabase(const MainWindow& w) { return TestDatabase(str(w.dbPath), w.dbBusyTimeoutMs); }

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

void tellFailure(MainWindow& w, const QString& lead, const Outcome& o) {
    showMessage(&w, lead + qstr(records::outcomeMessage(o, str(fileNameOf(w.dbPath)))));
}

// What a double-click on a database file does once it is current; the save
// does the same after every stored test. Nothing in picture mode.
void openCurrentDatabase(MainWindow& w) {
    if (w.fileListPictures) return;
    w.fillista->hide();
    w.Combo1->setEditText("");
    w.List1->clear();
    w.Text56->setText("");
    w.raderaAllt();
    w.searchFieldName = "Namn";
    if (!w.searchOption[0]->value()) w.searchOption[0]->setValue(true);
    w.SSCommand8->click();
}

// The unit of a stored discipline word: its unit caption, its option and
// the speed column's caption after loading ("" keeps the setup's caption).
struct LoadedUnit {
    const char *word, *label21, *option, *label3;
};
constexpr LoadedUnit kLoadedUnits[] = {
    {"Trav", "min/km", "SSOption5", "Speed (min/km)"},   {"Rid", "met/min", "SSOption6", "Speed (mt/min)"},
    {"Galopp", "sek/200m", "SSOption7", "Speed (sek/200m)"}, {"Endur", "km/hour", "SSOption4", "Speed (km/hour)"},
    {"Recovery", "Time (min)", "Option8", ""},
};

const LoadedUnit* loadedUnit(const QString& word) {
    for (const LoadedUnit& u : kLoadedUnits)
        if (word == QString::fromUtf8(u.word)) return &u;
    return nullptr;
}

// The loaded test's background picture, only while "Freeze curve" is not
// ticked. The picture is a file name inside the database folder. A stretched
// picture is made in memory (no scratch file is written into the user's
// folder), and a picture that cannot be read leaves the chart as step one
// left it: nothing of the previous test's drawing becomes the background.
void showLoadedPicture(MainWindow& w) {
    if (!w.pictureSet) w.lakta->clearBackgroundPicture();
    if (w.SSCheck1->value() != 1) return;
    w.lakta->surface().setPixelScale();  // the calculation sets the chart's scale again
    const QString name = qstr(records::pictureFileName(str(w.testPicture)));
    if (name.isEmpty()) return;
    const QImage picture = chart::ChartBox::readPicture(QDir(w.dbFolder).filePath(name));
    if (picture.isNull()) return;
    if (w.stretchPicture) {
        w.lakta->surface().clear();
        w.lakta->paintPicture(picture, QRect(0, 0, w.chartWidth, w.chartHeight));
        w.lakta->setBackgroundPicture(w.lakta->snapshot());
        w.lakta->surface().clear();
    } else {
        w.lakta->setBackgroundPicture(picture);
    }
}

// The load road from its step 7 on: the record into the window, then the
// calculation and the comparison.
void loadRecord(MainWindow& w, const TestRecord& r) {
    for (TextBox* b : {w.Text1, w.Text2, w.Text3}) b->setText("");
    for (Label* l : {w.Label18, w.Label25, w.Label58, w.Label65}) l->setCaption("");
    if (w.SSCheck2->value() == 0) w.evaluation.frozenCount = 0;
    w.chartCleared = false;
    for (int i = 0; i < 6; ++i) {
        w.lakt[i]->setText("");
        w.puls[i]->setText("");
        w.temp[i]->setText("");
    }
    for (QString& m : w.stepMetersPerMin) m.clear();
    for (TextBox* b : w.xBox) b->setText("");
    for (TextBox* b : w.Text49) b->setText("");

    // From here on a failing step is skipped.
    const QString word = qstr(r.slot[6]);
    // Each box is a step of its own: one whose handling fails does not keep
    // the next from being filled.
    skipStep([&] { w.Text4->setText(qstr(r.slot[1])); });
    w.loadedTestDate = qstr(r.slot[2]);
    skipStep([&] { w.Text5->setText(qstr(r.slot[3])); });
    skipStep([&] { w.Text6->setText(qstr(r.slot[4])); });
    skipStep([&] { w.Text7->setText(qstr(r.slot[5])); });
    w.curDiscipline = word;
    const LoadedUnit* unit = loadedUnit(word);
    if (unit) {
        skipStep([&] { w.Label21->setCaption(QString::fromUtf8(unit->label21)); });
        skipStep([&] { w.unitOption.at(unit->option)->setValue(true); });
    }
    w.testPicture = qstr(r.slot[7]);
    if (w.SSCheck2->value() == 0) skipStep([&] { showLoadedPicture(w); });
    skipStep([&] {
        if (unit && *unit->label3) w.Label3->setCaption(QString::fromUtf8(unit->label3));
    });

    const records::DecodedSteps steps = records::decodeData(r.slot[8]);
    w.evaluation.testStepCount = static_cast<std::int16_t>(steps.count);
    if (steps.loadable())
        for (int i = 0; i < steps.count; ++i) {
            const records::TestStep& s = steps.rows[i];
            skipStep([&] { w.lakt[i]->setText(qstr(records::loadedValueText(s.lactate))); });
            skipStep([&] { w.puls[i]->setText(qstr(records::loadedValueText(s.heartRate))); });
            skipStep([&] { w.temp[i]->setText(qstr(records::loadedValueText(s.speed))); });
        }
    const bool heartRateOnly = lenientNumber(str(w.lakt[0]->text())) == 0.1;
    for (TextBox* b : w.lakt) b->setVisible(!heartRateOnly);
    w.Label1->setVisible(!heartRateOnly);
    if (heartRateOnly) {
        for (TextBox* b : {w.Text1, w.Text2, w.Text3}) b->setText("");
        w.Label18->setCaption("");
    }

    // The timer converts the loaded speeds during the wait; converting once
    // more afterwards makes the calculation independent of its timing.
    w.Timer1->start(300);
    w.delay();
    if (w.ended()) return;
    w.Label23->setCaption(w.curDiscipline);
    w.convertSpeeds();
    if (w.SSCheck2->value() == 0) {
        w.evaluation.history.clear();
        w.showHistory();
    }
    w.beräkna();
    w.compareTests();
}

// Gives its button the keyboard focus whenever the mouse pointer moves over it.
class PointerTakesFocus : public QObject {
public:
    explicit PointerTakesFocus(QWidget* button) : QObject(button), button_(button) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == button_ && (event->type() == QEvent::Enter || event->type() == QEvent::MouseMove))
            button_->setFocus();
        return QObject::eventFilter(watched, event);
    }

private:
    QWidget* button_;
};

// The erase road: after Yes, the selected entries' rows go, exactly those.
void eraseSelected(MainWindow& w, const TestRecord& clicked) {
    if (askYesNo(&w, "Do you want to erase ?", "Message") != Answer::Yes) {
        w.SSCheck3->setValue(0);
        return;
    }
    std::vector<TestRecord> rows;
    for (int k = 0; k < w.List1->count(); ++k)
        if (w.List1->item(k)->isSelected() && k < int(w.ListedTests.size())) rows.push_back(w.ListedTests[k]);
    if (rows.empty()) {  // nothing selected: the clicked test is loaded, without its comments
        loadRecord(w, clicked);
        return;
    }
    QCoreApplication::processEvents();
    const Outcome o = currentDatabase(w).erase(rows);
    if (!o.ok()) {
        tellFailure(w, "Nothing was erased. ", o);
        return;
    }
    w.SSCheck3->setValue(0);
    w.chartCleared = true;
    w.File1->clearSelection();
    w.File1->setCurrentItem(nullptr);
    w.lakta->surface().clear();
    w.SSCOmmand15->click();
    w.SSCommand8->click();
}

}  // namespace

// ---------------------------------------------------------------- wiring

void MainWindow::wireRecords() {
    beep = [] { QApplication::beep(); };
    refillSearchList = [this] { refillValueList(); };
    connect(menu["creat"], &QAction::triggered, this, [this] {
        Frame5->show();
        Frame5->raise();
        Text55->setFocus();
    });
    Command4->onClick = [this] { createClicked(); };
    Command5->onClick = [this] { Frame5->hide(); };
    Command6->onClick = [this] { saveWorkClicked(); };
    // The pointer over "Save work" gives it the focus: the box being edited
    // loses it (and runs its lost-focus rule) before the click.
    Command6->setMouseTracking(true);
    Command6->installEventFilter(new PointerTakesFocus(Command6));
    Command8->onClick = [this] { eraseFileClicked(); };
    for (int i = 0; i < 7; ++i) searchOption[i]->onClick = [this, i] { searchOptionClicked(i); };
    Combo1->onClick = [this] { searchClicked(); };
    List1->onClick = [this] { testListClicked(); };
    connect(List1, &QListWidget::itemClicked, this, [this] { List1->onClick(); });
    File1->onClick = [this] { fileClicked(); };
    File1->onDblClick = [this] { fileDoubleClicked(); };
}

void MainWindow::ensureDefaultDatabase() {
    if (dbFileName == "Start.mdb" && !QFileInfo::exists(dbPath)) {
        const Outcome o = TestDatabase(str(dbPath)).create();
        if (!o.ok() && o.status != records::Status::Exists)
            std::fprintf(stderr, "Harvel: %s\n", records::outcomeMessage(o, "Start.mdb").c_str());
        return;
    }
    if (workName.isEmpty() || !QFileInfo::exists(dbPath)) return;
    // Checked as a file chosen in the list is. The stored path stays for the
    // next start; a save into it refuses on its own check.
    const Outcome o = currentDatabase(*this).check();
    if (o.status == records::Status::Damaged || o.status == records::Status::NotATestDatabase) {
        showMessage(this, qstr(records::outcomeMessage(o, str(workName))));
        workName.clear();
    }
}

// ---------------------------------------------------------------- create

void MainWindow::createClicked() {
    const records::CreatePlan plan = records::planCreate(str(Text55->text()));
    if (!plan.message.empty()) {
        showMessage(this, qstr(plan.message));
        return;
    }
    QDir().mkdir(qstr(plan.folder));  // one level; a failure shows when the file cannot be made
    dbPath = qstr(plan.dbPath);
    if (QFileInfo::exists(dbPath) || QFileInfo(dbPath).isSymLink()) {
        if (beep) beep();
        return;
    }
    const Outcome o = TestDatabase(plan.dbPath).create();
    if (o.status == records::Status::Exists) {
        if (beep) beep();
        return;
    }
    if (!o.ok()) {
        tellFailure(*this, "", o);
        return;
    }
    Frame5->hide();
    setDirPath(dirPath);
    raderaAllt();
    List1->clear();
}

// ---------------------------------------------------------------- save

void MainWindow::saveWorkClicked() {
    if (workName.isEmpty()) {
        showMessage(this, "Database not selected !");
        return;
    }
    for (TextBox* b : {Text4, Text5, Text6, Text7})
        if (b->text().isEmpty()) {
            showMessage(this, "Id data missing!");
            b->setFocus();
            return;
        }
    // What a tick would do, so that a click right after typing saves what was typed.
    Label23->setCaption(curDiscipline);
    convertSpeeds();
    std::int16_t count = 0;
    if (liveMode) {
        count = 6;
        liveMode = false;
    } else {
        while (count < 6 && lenientNumber(str(puls[count]->text())) != 0) ++count;
    }
    evaluation.testStepCount = count;
    if (lakt[0]->isHidden())
        for (TextBox* b : lakt) b->setText("0.1");
    fillista->hide();
    Timer1->stop();
    if (!spara()) return;
    List1->clear();
    Combo1->clear();
    Text56->setText(" ");
    SSCommand8->click();
}

bool MainWindow::spara() {
    for (int i = 0; i < 3; ++i)
        if (puls[i]->text().isEmpty() || temp[i]->text().isEmpty()) {
            if (!lakt[i]->isHidden()) lakt[i]->setFocus();
            showMessage(this, "incomplete indata");
        }

    records::StoredRow row;
    auto set = [&row](Field f, const QString& v) { records::at(row, f) = str(v); };
    auto orBlank = [](const QString& v) { return v.isEmpty() ? QString(" ") : v; };
    const QDateTime now = QDateTime::currentDateTime();
    std::string datum, exDatum;
    if (importedTest) {
        const QString recorded = history.datex[0]->caption();
        const std::optional<records::DateTime> d = records::parseDateTime(str(recorded));
        if (!d) {
            showMessage(this, "The test was not saved. The test date \"" + recorded + "\" is not a date.");
            Timer1->start(300);
            return false;
        }
        datum = records::storedDateTime(*d);
        exDatum = importDate.isEmpty() ? records::storedDate(*d) : str(importDate);
    } else {
        datum = str(now.toString("yyyy-MM-dd hh:mm:ss"));
        exDatum = str(now.date().toString("yyyy-MM-dd"));
    }
    set(Field::Namn, Text4->text());
    records::at(row, Field::Datum) = datum;
    set(Field::Ras, Text5->text());
    set(Field::Alder, Text6->text());
    set(Field::Kon, Text7->text());
    if (!Label23->caption().isEmpty()) set(Field::Disiplin, Label23->caption());
    records::at(row, Field::Bitmap) = records::bitmapToStore(str(testPicture), str(droppedPicture));
    set(Field::Maxpuls, orBlank(Text21->text()));
    set(Field::Stall, orBlank(Text8->text()));
    set(Field::Coach, orBlank(Text60->text()));
    records::at(row, Field::ExDatum) = exDatum;
    const int count = evaluation.testStepCount;
    if (count >= 3 && count <= 6) {
        std::vector<records::TestStep> steps;
        for (int i = 0; i < count; ++i) steps.push_back({str(lakt[i]->text()), str(puls[i]->text()), str(temp[i]->text())});
        records::at(row, Field::Data) = records::encodeData(steps);
    }
    set(Field::Kommentarer, orBlank(Text56->text()));

    const Outcome o = currentDatabase(*this).append(row);
    if (!o.ok()) {
        tellFailure(*this, "The test was not saved. ", o);
        Timer1->start(300);
        return false;
    }
    openCurrentDatabase(*this);
    Timer1->start(300);
    return true;
}

// ---------------------------------------------------------------- search

void MainWindow::searchOptionClicked(int option) {
    if (!searchActive) return;
    searchFieldName = records::fieldName(kOptionFields[option]);
    SSCommand8->click();
}

void MainWindow::refillValueList() {
    // Never reported: with no usable database the value list stays empty.
    Combo1->clear();
    const Field field = selectedSearchField(*this);
    std::vector<std::string> values;
    // The options choose the query; the values are taken from the field the
    // options last set, so an option chosen before "List" gives no values.
    if (searchFieldName == records::fieldName(field)) currentDatabase(*this).distinctValues(field, values);
    for (const std::string& v : values) Combo1->addItem(qstr(v));
    // Emptying the list empties its text line too, and adding values puts
    // none of them there: only choosing one does.
    Combo1->setCurrentIndex(-1);
    Combo1->setEditText("");
    List1->clear();
}

void MainWindow::searchClicked() {
    List1->clear();
    importedTest = false;
    fillista->hide();
    Text56->setText(" ");
    const QString value = Combo1->text();
    const Outcome o = currentDatabase(*this).find(selectedSearchField(*this), str(value), FoundTests);
    if (!o.ok()) {
        tellFailure(*this, "", o);
        return;
    }
    // The list is sorted by its entry text; each entry keeps the index of its
    // own found row, so two entries with the same text still load their own.
    std::vector<std::pair<QString, int>> entries;
    entries.reserve(FoundTests.size());
    for (std::size_t n = 0; n < FoundTests.size(); ++n) entries.emplace_back(qstr(FoundTests[n].entryText()), int(n));
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return a.first.compare(b.first) < 0; });
    const bool sorting = List1->isSortingEnabled();
    List1->setSortingEnabled(false);
    for (const auto& [text, n] : entries) {
        auto* item = new QListWidgetItem(text);
        item->setData(Qt::UserRole, n);
        List1->addItem(item);
    }
    List1->setSortingEnabled(sorting);
    ListedTests.clear();
    ListedTests.reserve(FoundTests.size());
    for (int k = 0; k < List1->count(); ++k) ListedTests.push_back(FoundTests[List1->item(k)->data(Qt::UserRole).toInt()]);
}

// ---------------------------------------------------------------- the test list

void MainWindow::testListClicked() {
    if (listBusy) return;  // a click while a load or erase pumps events
    listBusy = true;
    Slider1->setValue(120);
    Slider2->setValue(0);
    workName = " ";
    const int k = List1->currentRow();
    // Until the record is being filled in, a failure ends the click silently.
    if (k >= 0 && k < int(ListedTests.size())) exitOnFailure([this, k] {
        const TestRecord r = ListedTests[k];
        Text21->setText(qstr(r.slot[10]));
        curDiscipline = qstr(r.slot[6]);
        Text8->setText(qstr(r.slot[11]));
        Text60->setText(qstr(r.slot[12]));
        if (SSCheck3->value() == 1) {
            eraseSelected(*this, r);
        } else {
            // Comments written under Windows keep CR LF line breaks.
            Text56->setText(qstr(r.slot[9]).replace("\r\n", "\n"));
            loadRecord(*this, r);
        }
    });
    listBusy = false;
}

// ---------------------------------------------------------------- file-list panel

void MainWindow::fileClicked() {
    if (fileListPictures || !File1->currentItem()) return;
    const QString name = QFileInfo(File1->currentItem()->text()).fileName();
    const QString path = QDir(dirPath).filePath(name);
    // A file that is no test database is refused here and stays untouched;
    // the current database stays what it was.
    const Outcome o = TestDatabase(str(path), dbBusyTimeoutMs).check();
    if (!o.ok()) {
        showMessage(this, qstr(records::outcomeMessage(o, str(name))));
        return;
    }
    dbPath = path;
    workName = name;
    dbFolder = QDir(dirPath).absolutePath();
    if (!dbFolder.endsWith('/')) dbFolder += '/';
    Text55->setText(dbPath.left(std::max<qsizetype>(0, dbPath.size() - 4)));
    SSFrame2->setCaption(name);
}

void MainWindow::fileDoubleClicked() {
    if (fileListPictures || !File1->currentItem()) return;
    // The click before it made the file current, unless it refused the file.
    const QString name = QFileInfo(File1->currentItem()->text()).fileName();
    if (dbPath != QDir(dirPath).filePath(name)) return;
    openCurrentDatabase(*this);
}

void MainWindow::eraseFileClicked() {
    QListWidgetItem* item = File1->currentItem();
    const QString listed = item ? item->text() : QString();
    if (listed == "Harvel_Logo.bmp") return;
    if (askYesNo(this, "Do you want to erase ?", "Message") != Answer::Yes) return;
    // From here on a failure ends the erase silently.
    const QString name = QFileInfo(listed).fileName();
    if (name.isEmpty() || name == "." || name == "..") return;
    if (!QFile::remove(QDir(dirPath).filePath(name))) return;
    refreshFileList();
    if (File1->count() == 0) {
        if (!QDir().rmdir(dirPath)) return;
        setDirPath(QDir::currentPath());
        fillista->hide();
    }
    Text55->setText("");
}

}  // namespace harvel
