// The window's side of the horse and test records: "Database" > "Create" and
// "List", the file-list panel in database mode, "Save work", the search
// options, the value list, the test list and what a click on it does (load
// the test, or erase the selected tests).
//
// The records themselves (the table, the `Data` text, the SQLite file) live
// in records/record.h and records/database.h; see database.h for what must
// survive a failed save or erase. Here: a save clears the test only after
// the row is in the file, and an erase clears the window only after the rows
// are gone; on failure the user is told and the window stays as it was.
#pragma once

#include <QObject>
#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

#include "records/database.h"
#include "records/record.h"
#include "window/testsheet.h"

namespace harvel {

namespace evaluation { class Evaluation; }

class ChartPanel;
class CreatePanel;
class FileListPanel;
class IdentityPanel;
class ProbePanel;
class SearchPanel;
class StepGrid;
struct ShownTest;

// What the records use of the window: the panels a test is read from and
// loaded into, the database panels, the evaluation a loaded test is
// calculated in, and the window's commands around a load, a save and an
// erase.
class RecordsControllerHost {
public:
    virtual StepGrid& stepGrid() = 0;
    virtual IdentityPanel& identity() = 0;
    virtual ProbePanel& probe() = 0;
    virtual SearchPanel& search() = 0;
    virtual ChartPanel& chartPanel() = 0;
    virtual FileListPanel& fileList() = 0;
    virtual CreatePanel& createPanel() = 0;
    virtual evaluation::Evaluation& evaluation() = 0;
    virtual ShownTest& shownTest() = 0;
    // The 300 ms tick that converts the typed speeds: stopped, and started
    // afresh.
    virtual void pauseTick() = 0;
    virtual void resumeTick() = 0;
    // The test on show, read from the panels.
    virtual TestSheet testSheet() const = 0;
    // The history table shows the evaluation's history.
    virtual void showHistory() = 0;
    // The history table's first date: the recording date of an imported test.
    virtual QString historyFirstDate() const = 0;

    virtual void clearAll() = 0;
    virtual void clearScreen() = 0;
    virtual void delay() = 0;
    virtual bool ended() const = 0;
    virtual void calculate() = 0;
    virtual void compareTests() = 0;
    // The parent of its messages.
    virtual QWidget* dialogParent() = 0;

protected:
    ~RecordsControllerHost() = default;
};

class RecordsController : public QObject {
    Q_OBJECT
public:
    // `dataFolder` holds the default database `defaultDatabase` (Start.mdb);
    // the Database panel's lists start there.
    RecordsController(RecordsControllerHost& window, const QString& dataFolder, const QString& defaultDatabase,
                      QObject* parent);

    // Start-up: the database path from the settings file, the folder list
    // showing its folder, and the default database made when missing.
    void setSavedDatabasePath(const QString& path) { savedPath_ = path; }
    void startUp();
    // What start-up leaves to the window's first paint, so that its message
    // stands over the window: the message that the default database could
    // not be made, or the check of the database named by the settings file
    // (a damaged file or one that is no test database is refused with a
    // message and not chosen). Runs once.
    void checkNamedDatabase();
    bool namedDatabaseUnchecked() const { return namedDatabaseUnchecked_; }

    // The current test database and the name it is shown by (" " once a
    // test was loaded, empty when none was chosen).
    const QString& databasePath() const { return databasePath_; }
    void setDatabasePath(const QString& path) { databasePath_ = path; }
    // The folder of the current database, ending in "/": pictures are found there.
    const QString& databaseFolder() const { return databaseFolder_; }
    void setDatabaseFolder(const QString& folder) { databaseFolder_ = folder; }
    const QString& databaseFileName() const { return databaseFileName_; }
    const QString& workName() const { return workName_; }
    void setWorkName(const QString& name) { workName_ = name; }
    // The field the value list was last filled from ("Namn", "Ras", ...).
    const QString& searchFieldName() const { return searchFieldName_; }
    // The search options act once "Database" > "List" was used.
    void allowSearch() { searchAllowed_ = true; }
    bool searchAllowed() const { return searchAllowed_; }
    // An imported test's recording date, "yyyy-mm-dd".
    void setImportDate(const QString& date) { importDate_ = date; }
    // The create command's beep; tests count it.
    void setBeep(std::function<void()> beep) { beep_ = std::move(beep); }
    // While a search or a refill reads, the window's events run before the
    // first row and again whenever this many milliseconds have passed (0:
    // before every row); tests set it.
    void setEventInterval(int ms) { eventIntervalMs_ = ms; }
    // A search or a refill is reading.
    bool reading() const { return readDepth_ > 0; }

    void createClicked();
    void saveWorkClicked();
    bool save();  // false when nothing was stored
    void refillValueList();
    void searchOptionClicked(int option);
    void searchClicked();
    void testListClicked();
    void fileClicked();
    void fileDoubleClicked();
    void eraseFileClicked();

private:
    class Reading;
    // The pause of a read: lets the window's events run now and then; false
    // once the program has ended or `wanted` says the read is no longer.
    records::ReadPause readPause(std::function<bool()> wanted);
    // Work that would write the file a read holds: done once no read is
    // left, or at once when none runs.
    void afterReads(std::function<void()> work);
    void runAfterReads();

    records::TestDatabase currentDatabase() const;
    records::Field chosenSearchField() const;
    // The outcome's message about the database `fileName` (the current one's
    // unless given).
    void tellFailure(const QString& lead, const records::Outcome& o, const QString& fileName = QString());
    void openCurrentDatabase();
    void loadRecord(const records::TestRecord& r);
    void showLoadedPicture();
    void eraseSelected(const records::TestRecord& clicked);

    RecordsControllerHost& window_;
    QString dataFolder_, defaultDatabase_;
    QString defaultDatabaseFailure_;  // the message start-up leaves to the first paint
    QString databasePath_, databaseFolder_, databaseFileName_, workName_, savedPath_, searchFieldName_;
    QString importDate_;
    bool searchAllowed_ = false;
    bool listBusy_ = false;  // a click on the test list is being handled
    int busyTimeoutMs_ = 2000;  // how long to wait for another program's lock
    std::function<void()> beep_;
    bool namedDatabaseUnchecked_ = false;
    int eventIntervalMs_ = 5;
    int readDepth_ = 0;          // searches and refills reading, one inside another's events
    std::uint64_t refills_ = 0;  // refills begun: a refill that reads is over once another begins
    std::vector<std::function<void()>> afterReads_;
};

}  // namespace harvel
