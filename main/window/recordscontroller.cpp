#include "window/recordscontroller.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <algorithm>
#include <cerrno>
#include <cstring>

#include "chart/chartbox.h"
#include "core/failure.h"
#include "core/filelocations.h"
#include "core/numbers.h"
#include "core/settings.h"
#include "window/chartpanel.h"
#include "window/createpanel.h"
#include "window/dialogs.h"
#include "window/filelist.h"
#include "window/identity.h"
#include "evaluation/evaluation.h"
#include "window/showntest.h"
#include "window/probepanel.h"
#include "window/search.h"
#include "window/stepgrid.h"
#include "window/text.h"

namespace harvel {

using records::Field;
using records::Outcome;
using records::TestDatabase;
using records::TestRecord;

namespace {

// The field each search option searches by: Name, Breed, Age, Sex, Stable,
// Trainer, Date.
constexpr std::array<Field, SearchPanel::kOptions> kOptionFields = {
    Field::Name, Field::Breed, Field::Age, Field::Sex, Field::Stable, Field::Trainer, Field::DateText};

// The unit of a stored discipline word: its unit caption, its option and
// the speed column's caption after loading ("" keeps the setup's caption).
struct LoadedUnit {
    const char *word, *paceUnit, *option, *speedHeader;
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

QString fileNameOf(const QString& path) { return QFileInfo(path).fileName(); }

}  // namespace

RecordsController::RecordsController(RecordsControllerHost& w, const QString& dataFolder,
                                     const QString& defaultDatabase, QObject* parent)
    : QObject(parent), window_(w), dataFolder_(dataFolder), defaultDatabase_(defaultDatabase) {
    beep_ = [] { QApplication::beep(); };
}

TestDatabase RecordsController::currentDatabase() const { return TestDatabase(str(databasePath_), busyTimeoutMs_); }

Field RecordsController::chosenSearchField() const {
    const int option = window_.search().chosenOption();
    return option >= 0 ? kOptionFields[option] : Field::Name;
}

void RecordsController::tellFailure(const QString& lead, const Outcome& o, const QString& fileName) {
    const QString name = fileName.isNull() ? fileNameOf(databasePath_) : fileName;
    showMessage(window_.dialogParent(), lead + qstr(records::outcomeMessage(o, str(name))));
}

// ---------------------------------------------------------------- start-up

void RecordsController::startUp() {
    const PathSplit split = splitPath(str(savedPath_));
    databaseFolder_ = qstr(split.folder);
    databaseFileName_ = qstr(split.fileName);
    workName_ = databaseFileName_;
    std::string beforePoint;
    // The create box starts with an absolute path: a stored name without a
    // folder lies in the working folder (the data folder), as the database
    // itself does. The default database is named by its own path, whatever
    // folder the stored one names: the points of a folder such as
    // ~/.local/share would cut it short.
    if (databaseFileName_ == "Start.mdb")
        window_.createPanel().setTypedPath(defaultDatabase_.chopped(4));
    else if (pathBeforeFirstPoint(str(savedPath_), beforePoint))
        window_.createPanel().setTypedPath(QDir::current().absoluteFilePath(qstr(beforePoint)));
    // The data folder, unless it could not be made.
    QString folder = QFileInfo(dataFolder_).isDir() ? dataFolder_ : QDir::currentPath();
    if (!databaseFolder_.isEmpty() && QFileInfo(databaseFolder_).isDir()) folder = QDir(databaseFolder_).absolutePath();
    window_.fileList().setFolder(folder);  // the folder list shows it, the file list follows
    if (databaseFileName_ == "Start.mdb") {
        databaseFolder_ = dataFolder_ + "/";
        databasePath_ = defaultDatabase_;
    } else {
        databasePath_ = savedPath_;
    }
    namedDatabaseUnchecked_ = true;
    if (databaseFileName_ == "Start.mdb" && !QFileInfo::exists(databasePath_)) {
        Outcome o;
        if (!makeFolders(str(dataFolder_)))
            o = {records::Status::CannotCreate, "folder " + str(dataFolder_) + ": " + std::strerror(errno)};
        else
            o = TestDatabase(str(databasePath_)).create();
        // Told once the window shows, with the file's whole path.
        if (!o.ok() && o.status != records::Status::Exists)
            defaultDatabaseFailure_ = qstr(records::outcomeMessage(o, str(databasePath_)));
        else
            namedDatabaseUnchecked_ = false;
    }
    searchFieldName_ = "Namn";
}

void RecordsController::checkNamedDatabase() {
    if (!namedDatabaseUnchecked_) return;
    namedDatabaseUnchecked_ = false;
    if (!defaultDatabaseFailure_.isEmpty()) {
        showMessage(window_.dialogParent(), defaultDatabaseFailure_);
        defaultDatabaseFailure_.clear();
        return;
    }
    if (workName_.isEmpty() || !QFileInfo::exists(databasePath_)) return;
    // Checked as a file chosen in the list is: a damaged file or one that is
    // no test database is refused and not chosen. The stored path stays for
    // the next start; a save into it refuses on its own check.
    const Outcome o = currentDatabase().check();
    if (o.status == records::Status::Damaged || o.status == records::Status::NotATestDatabase) {
        showMessage(window_.dialogParent(), qstr(records::outcomeMessage(o, str(workName_))));
        workName_.clear();
    }
}

// What a double-click on a database file does once it is current; the save
// does the same after every stored test. Nothing in picture mode.
void RecordsController::openCurrentDatabase() {
    if (window_.fileList().listsPictures()) return;
    SearchPanel& search = window_.search();
    window_.fileList().close();
    search.setTypedValue("");
    search.testList().clear();
    search.setComments("");
    window_.clearAll();
    // The window no longer shows the imported test: a test typed next is
    // saved with its own date, never with the recording's.
    window_.shownTest().imported = false;
    searchFieldName_ = "Namn";
    if (search.chosenOption() != 0) search.chooseOption(0);
    search.refill();
}

// ---------------------------------------------------------------- create

void RecordsController::createClicked() {
    const records::CreatePlan plan = records::planCreate(str(window_.createPanel().typedPath()));
    if (!plan.message.empty()) {
        showMessage(window_.dialogParent(), qstr(plan.message));
        return;
    }
    QDir().mkdir(qstr(plan.folder));  // one level; a failure shows when the file cannot be made
    // The path becomes the current database once a file is there: an
    // existing one (never overwritten) or the one made now. A file that
    // could not be made leaves the current database as it was.
    const QString path = qstr(plan.dbPath);
    const Outcome o = QFileInfo::exists(path) || QFileInfo(path).isSymLink() ? Outcome{records::Status::Exists, "exists"}
                                                                             : TestDatabase(plan.dbPath).create();
    if (!o.ok() && o.status != records::Status::Exists) {
        tellFailure("", o, fileNameOf(path));
        return;
    }
    databasePath_ = path;
    if (o.status == records::Status::Exists) {
        if (beep_) beep_();
        return;
    }
    window_.createPanel().close();
    window_.fileList().setFolder(window_.fileList().folder());
    window_.clearAll();
    window_.search().testList().clear();
}

// ---------------------------------------------------------------- save

void RecordsController::saveWorkClicked() {
    if (reading()) {
        afterReads([this] { saveWorkClicked(); });
        return;
    }
    if (workName_.isEmpty()) {
        showMessage(window_.dialogParent(), "Database not selected !");
        return;
    }
    IdentityPanel& identity = window_.identity();
    for (IdentityField f : {IdentityField::Name, IdentityField::Breed, IdentityField::Age, IdentityField::Sex})
        if (identity.text(f).isEmpty()) {
            showMessage(window_.dialogParent(), "Id data missing!");
            identity.focus(f);
            return;
        }
    // What a tick would do, so that a click right after typing saves what was typed.
    StepGrid& steps = window_.stepGrid();
    identity.setDisciplineCaption(steps.discipline());
    steps.convertSpeeds();
    std::int16_t count = 0;
    ShownTest& shown = window_.shownTest();
    if (shown.live) {
        count = 6;
        shown.live = false;
    } else {
        while (count < 6 && lenientNumber(str(steps.heartRateText(count))) != 0) ++count;
    }
    window_.evaluation().setTestStepCount(count);
    if (steps.heartRateOnly())
        for (int i = 0; i < StepGrid::kSteps; ++i) steps.setLactateText(i, "0.1");
    window_.fileList().close();
    window_.pauseTick();
    if (!save()) return;
    window_.search().testList().clear();
    window_.search().clearValues();
    window_.search().setComments(" ");
    window_.search().refill();
}

bool RecordsController::save() {
    StepGrid& steps = window_.stepGrid();
    for (int i = 0; i < 3; ++i)
        if (steps.heartRateText(i).isEmpty() || steps.speedText(i).isEmpty()) {
            if (!steps.heartRateOnly()) steps.focusLactate(i);
            showMessage(window_.dialogParent(), "incomplete indata");
        }

    const QDateTime now = QDateTime::currentDateTime();
    std::optional<std::string> datum;
    std::string exDatum;
    if (window_.shownTest().imported) {
        // A recording without a valid date (the date cell is then empty) is
        // stored all the same, its `Datum` without a value.
        const std::optional<records::DateTime> d = records::parseDateTime(str(window_.historyFirstDate()));
        if (d) datum = records::storedDateTime(*d);
        exDatum = str(importDate_);
        if (exDatum.empty() && d) exDatum = records::storedDate(*d);
    } else {
        datum = str(now.toString("yyyy-MM-dd hh:mm:ss"));
        exDatum = str(now.date().toString("yyyy-MM-dd"));
    }
    const Outcome o =
        currentDatabase().append(storedRowOf(window_.testSheet(), window_.evaluation().testStepCount(), datum, exDatum));
    if (!o.ok()) {
        tellFailure("The test was not saved. ", o);
        window_.resumeTick();
        return false;
    }
    openCurrentDatabase();
    window_.resumeTick();
    return true;
}

// ---------------------------------------------------------------- search

void RecordsController::searchOptionClicked(int option) {
    if (!searchAllowed_) return;
    searchFieldName_ = records::fieldName(kOptionFields[option]);
    window_.search().refill();
}

// While a search or a refill reads, the window's events run (the window
// repaints and answers) and the wait cursor shows. What those events may
// start meanwhile:
// - another search or refill reads on a connection of its own, inside the
//   first one's events; the later one wins: a search is over once the test
//   list has changed since it emptied it, a refill once another refill has
//   begun, and what is over shows nothing of what it read;
// - Exit ends every read at its next row;
// - a save and an erase wait until no read is left (afterReads): the file
//   cannot be written while a read holds it;
// - a load needs no file and runs at once. The test list is empty while a
//   search or a refill reads (both empty it first), so only a search that
//   ended inside a refill's events leaves entries to click.
class RecordsController::Reading {
public:
    explicit Reading(RecordsController& records) : records_(records) {
        ++records_.readDepth_;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    }
    ~Reading() {
        QGuiApplication::restoreOverrideCursor();
        if (--records_.readDepth_ == 0 && !records_.afterReads_.empty())
            QMetaObject::invokeMethod(&records_, [r = &records_] { r->runAfterReads(); }, Qt::QueuedConnection);
    }
    Reading(const Reading&) = delete;
    Reading& operator=(const Reading&) = delete;

private:
    RecordsController& records_;
};

records::ReadPause RecordsController::readPause(std::function<bool()> wanted) {
    return [this, wanted = std::move(wanted), since = QElapsedTimer()]() mutable {
        if (window_.ended()) return false;
        if (!since.isValid() || since.nsecsElapsed() >= std::int64_t(eventIntervalMs_) * 1000000) {
            QCoreApplication::processEvents();
            since.start();
        }
        return !window_.ended() && wanted();
    };
}

void RecordsController::afterReads(std::function<void()> work) {
    if (readDepth_ == 0)
        work();
    else
        afterReads_.push_back(std::move(work));
}

void RecordsController::runAfterReads() {
    // Inside the events of a read that began since, the work waits for it.
    while (!afterReads_.empty() && readDepth_ == 0 && !window_.ended()) {
        std::function<void()> work = std::move(afterReads_.front());
        afterReads_.erase(afterReads_.begin());
        work();
    }
}

void RecordsController::refillValueList() {
    // Never reported: with no usable database the value list stays empty.
    SearchPanel& search = window_.search();
    search.clearValues();
    // Emptied first, so that nothing of the list is loaded or erased while
    // the values are read; a search chosen meanwhile keeps what it found.
    search.testList().clear();
    const std::uint64_t refill = ++refills_;
    const Field field = chosenSearchField();
    std::vector<std::string> values;
    // The options choose the query; the values are taken from the field the
    // options last set, so an option chosen before "List" gives no values.
    if (searchFieldName_ == records::fieldName(field)) {
        const Reading reading(*this);
        const Outcome o =
            currentDatabase().distinctValues(field, values, readPause([this, refill] { return refills_ == refill; }));
        if (o.status == records::Status::Stopped) return;
    }
    QStringList texts;
    texts.reserve(qsizetype(values.size()));
    for (const std::string& v : values) texts << qstr(v);
    search.setValues(texts);
}

void RecordsController::searchClicked() {
    SearchPanel& search = window_.search();
    FoundTestsModel& listed = search.testList().tests();
    listed.clear();
    const std::uint64_t emptied = listed.changes();
    window_.shownTest().imported = false;
    window_.fileList().close();
    search.setComments(" ");
    const QString value = search.typedValue();
    std::vector<TestRecord> found;
    Outcome o;
    {
        const Reading reading(*this);
        o = currentDatabase().find(chosenSearchField(), str(value), found, records::kMostFoundTests,
                                   readPause([&listed, emptied] { return listed.changes() == emptied; }));
    }
    if (o.status == records::Status::Stopped) return;
    if (!o.ok()) {
        tellFailure("", o);
        return;
    }
    listed.setTests(std::move(found));
}

// ---------------------------------------------------------------- the test list

void RecordsController::testListClicked() {
    if (listBusy_) return;  // a click while a load or erase pumps events
    if (reading() && window_.search().eraseValue() == 1) {
        afterReads([this] { testListClicked(); });
        return;
    }
    listBusy_ = true;
    window_.chartPanel().setHeartRateSlider(120);
    window_.chartPanel().setLactateSlider(0);
    workName_ = " ";
    TestList& list = window_.search().testList();
    const int k = list.currentRow();
    // Until the record is being filled in, a failure ends the click silently.
    if (k >= 0 && k < list.count()) exitOnFailure([this, &list, k] {
        const TestRecord r = list.tests().test(k);
        IdentityPanel& identity = window_.identity();
        identity.setText(IdentityField::MaxHeartRate, qstr(r.text(records::Field::MaxHeartRate)));
        window_.stepGrid().setDiscipline(qstr(r.text(records::Field::Discipline)));
        identity.setText(IdentityField::Stable, qstr(r.text(records::Field::Stable)));
        identity.setText(IdentityField::Trainer, qstr(r.text(records::Field::Trainer)));
        if (window_.search().eraseValue() == 1) {
            eraseSelected(r);
        } else {
            // Comments written under Windows keep CR LF line breaks.
            window_.search().setComments(qstr(r.text(records::Field::Comments)).replace("\r\n", "\n"));
            loadRecord(r);
        }
    });
    listBusy_ = false;
}

// The loaded test's background picture, only while "Freeze curve" is not
// ticked. The picture is a file name inside the database folder. A picture
// that cannot be read leaves the chart as the load left it: nothing of the
// previous test's drawing becomes the background.
void RecordsController::showLoadedPicture() {
    ChartPanel& chart = window_.chartPanel();
    if (!chart.pictureDropped()) chart.chart().clearBackgroundPicture();
    if (window_.search().backgroundValue() != 1) return;
    chart.surface().setPixelScale();  // the calculation sets the chart's scale again
    const QString name = qstr(records::pictureFileName(str(chart.testPicture())));
    if (name.isEmpty()) return;
    chart.showLoadedPicture(QDir(databaseFolder_).filePath(name));
}

// A record into the window, then the calculation and the comparison.
void RecordsController::loadRecord(const TestRecord& r) {
    StepGrid& steps = window_.stepGrid();
    IdentityPanel& identity = window_.identity();
    SearchPanel& search = window_.search();
    window_.probe().clear();
    if (search.freezeValue() == 0) window_.evaluation().startFreezeSeries();
    window_.chartPanel().setCleared(false);
    steps.clearSteps();
    steps.clearSpareColumn();

    // From here on a failing step is skipped.
    const QString word = qstr(r.text(records::Field::Discipline));
    // Each box is a step of its own: one whose handling fails does not keep
    // the next from being filled.
    skipStep([&] { identity.setText(IdentityField::Name, qstr(r.text(records::Field::Name))); });
    window_.shownTest().loadedDate = qstr(r.text(records::Field::TakenAt));
    skipStep([&] { identity.setText(IdentityField::Breed, qstr(r.text(records::Field::Breed))); });
    skipStep([&] { identity.setText(IdentityField::Age, qstr(r.text(records::Field::Age))); });
    skipStep([&] { identity.setText(IdentityField::Sex, qstr(r.text(records::Field::Sex))); });
    steps.setDiscipline(word);
    const LoadedUnit* unit = loadedUnit(word);
    if (unit) {
        skipStep([&] { window_.probe().setPaceUnit(QString::fromUtf8(unit->paceUnit)); });
        skipStep([&] { steps.chooseUnit(unit->option); });
    }
    window_.chartPanel().setTestPicture(qstr(r.text(records::Field::Picture)));
    if (search.freezeValue() == 0) skipStep([&] { showLoadedPicture(); });
    skipStep([&] {
        if (unit && *unit->speedHeader) steps.setSpeedHeader(QString::fromUtf8(unit->speedHeader));
    });

    const records::DecodedSteps decoded = records::decodeData(r.text(records::Field::Steps));
    window_.evaluation().setTestStepCount(static_cast<std::int16_t>(decoded.count));
    steps.showSteps(records::loadedSteps(decoded), StepWrites::Loaded);
    const bool heartRateOnly = lenientNumber(str(steps.lactateText(0))) == 0.1;
    steps.showLactates(!heartRateOnly);
    if (heartRateOnly) {
        window_.probe().clearBoxes();
        window_.probe().clearPace();
    }

    // The timer converts the loaded speeds during the wait; converting once
    // more afterwards makes the calculation independent of its timing.
    window_.resumeTick();
    window_.delay();
    if (window_.ended()) return;
    identity.setDisciplineCaption(steps.discipline());
    steps.convertSpeeds();
    if (search.freezeValue() == 0) {
        window_.evaluation().clearHistory();
        window_.showHistory();
    }
    window_.calculate();
    window_.compareTests();
}

// The erase: after Yes, the selected entries' rows go, exactly those.
void RecordsController::eraseSelected(const TestRecord& clicked) {
    SearchPanel& search = window_.search();
    if (askYesNo(window_.dialogParent(), "Do you want to erase ?", "Message") != Answer::Yes) {
        search.setEraseValue(0);
        return;
    }
    std::vector<TestRecord> rows;
    TestList& list = search.testList();
    for (int k = 0; k < list.count(); ++k)
        if (list.isRowSelected(k)) rows.push_back(list.tests().test(k));
    if (rows.empty()) {  // nothing selected: the clicked test is loaded, without its comments
        loadRecord(clicked);
        return;
    }
    QCoreApplication::processEvents();
    const Outcome o = currentDatabase().erase(rows);
    if (!o.ok()) {
        tellFailure("Nothing was erased. ", o);
        return;
    }
    search.setEraseValue(0);
    window_.chartPanel().setCleared(true);
    window_.fileList().clearChoice();
    window_.chartPanel().surface().clear();
    window_.clearScreen();
    search.refill();
}

// ---------------------------------------------------------------- file-list panel

void RecordsController::fileClicked() {
    FileListPanel& files = window_.fileList();
    if (files.listsPictures() || files.chosenFile().isNull()) return;
    const QString name = QFileInfo(files.chosenFile()).fileName();
    const QString path = QDir(files.folder()).filePath(name);
    // A file that is no test database is refused here and stays untouched;
    // the current database stays what it was.
    const Outcome o = TestDatabase(str(path), busyTimeoutMs_).check();
    if (!o.ok()) {
        showMessage(window_.dialogParent(), qstr(records::outcomeMessage(o, str(name))));
        return;
    }
    databasePath_ = path;
    workName_ = name;
    databaseFolder_ = QDir(files.folder()).absolutePath();
    if (!databaseFolder_.endsWith('/')) databaseFolder_ += '/';
    window_.createPanel().setTypedPath(databasePath_.left(std::max<qsizetype>(0, databasePath_.size() - 4)));
    window_.search().setCaption(name);
}

void RecordsController::fileDoubleClicked() {
    FileListPanel& files = window_.fileList();
    if (files.listsPictures() || files.chosenFile().isNull()) return;
    // The click before it made the file current, unless it refused the file.
    const QString name = QFileInfo(files.chosenFile()).fileName();
    if (databasePath_ != QDir(files.folder()).filePath(name)) return;
    openCurrentDatabase();
}

void RecordsController::eraseFileClicked() {
    FileListPanel& files = window_.fileList();
    const QString listed = files.chosenFile();
    if (listed == "Harvel_Logo.bmp") return;
    if (askYesNo(window_.dialogParent(), "Do you want to erase ?", "Message", Icon::Stop) != Answer::Yes) return;
    // From here on a failure ends the erase silently.
    const QString name = QFileInfo(listed).fileName();
    if (name.isEmpty() || name == "." || name == "..") return;
    if (!QFile::remove(QDir(files.folder()).filePath(name))) return;
    files.refreshFiles();
    if (files.fileCount() == 0) {
        // The data folder stays, as the program folder does (it holds the
        // program): it is the working folder, and the default database's.
        if (QDir(files.folder()) == QDir(dataFolder_) || !QDir().rmdir(files.folder())) return;
        files.setFolder(QDir::currentPath());
        files.close();
    }
    window_.createPanel().setTypedPath("");
}

}  // namespace harvel
