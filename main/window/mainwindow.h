// The main window "laktat": the composition of its panels, the menu, the
// start-up with the settings file, the 300 ms tick that converts the typed
// speeds, Calculate, heart-rate-only mode, clearing and Exit.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <functional>
#include <optional>

#include "core/filecalls.h"
#include "core/filelocations.h"
#include "core/settings.h"
#include "evaluation/evaluation.h"
#include "window/heartrateinput.h"
#include "window/recordscontroller.h"
#include "window/reportcontroller.h"
#include "window/showntest.h"
#include "window/thresholdprobe.h"

class QAction;
class QEventLoop;

namespace harvel {

class StepGrid;
class IdentityPanel;
class ProbePanel;
class HistoryPanel;
class SearchPanel;
class ChartPanel;
class FileListPanel;
class CreatePanel;
class LinkPanel;
class ScreenStylePanel;
class PrinterStylePanel;
class StylePanel;
class ThresholdProbe;
class RecordsController;
class ReportController;
class HeartRateInput;
class TextBox;

namespace update { class UpdateCommand; }

// The menu's commands; each action keeps its designer name as objectName.
struct MenuActions {
    QAction* printerDialog{};          // "Printer": the printer dialog
    QAction* screenStyle{};            // Preferences > "Screen"
    QAction* printerStyle{};           // Preferences > "Printer"
    QAction* heartRateOnlyOn{};        // Preferences > Only Hr > "Yes"
    QAction* heartRateOnlyOff{};       // Preferences > Only Hr > "No"
    QAction* adjustFrameToPicture{};   // Adjust frame to background > "Yes"
    QAction* stretchPictureToFrame{};  // Adjust frame to background > "No"
    QAction* listDatabases{};          // Database > "List"
    QAction* createDatabase{};         // Database > "Create"
    QAction* liveLink{};               // "Internet", never made available
    QAction* importHeartRates{};       // "Import"
    QAction* background{};             // "Background"
    QAction* checkForUpdates{};        // "Check for updates"
    QAction* help{};                   // "Help"
};

class MainWindow : public QMainWindow,
                   public HeartRateInputHost,
                   public ThresholdProbeHost,
                   public ReportControllerHost,
                   public RecordsControllerHost {
    Q_OBJECT
public:
    // `programFolder` holds Tutorel, the logo and the shipped def4.txt;
    // where the settings file and the default database live follows from
    // it (core/filelocations.h).
    explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);
    // With the files where `locations` puts them.
    explicit MainWindow(const FileLocations& locations, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up; false when def4.txt could not be opened (the message has
    // been shown and the program is to end).
    bool load();
    // Where this window's files live.
    const FileLocations& fileLocations() const { return locations_; }

    // Ends the program once Exit has written the settings. The default ends
    // the process at once; tests replace it.
    void setProgramEnd(std::function<void()> end) { programEnd_ = std::move(end); }
    // The file calls Exit writes the settings file with, and a print into a
    // file its temporary file; the system's unless a test puts failing ones
    // in their place.
    void setFileCalls(FileCalls& files) { files_ = &files; }
    FileCalls& fileCalls() override { return *files_; }
    // Exit's call on the printer's open document.
    void setPrinterDocumentEnd(std::function<void()> end) { endPrinterDocument_ = std::move(end); }
    bool ended() const override { return ended_; }
    void exitProgram();  // "Exit"
    // Exit's message when def4.txt at `path` cannot be written.
    static QString settingsNotWrittenText(const QString& path, const QString& reason);

    // Waits 0.6 s while events are handled (returns at once after Exit).
    void delay() override;
    // The 300 ms tick: the focus at start-up, the discipline caption and the
    // conversion of the typed speeds.
    void tick();
    void pauseTick() override;
    void resumeTick() override;
    // The name box takes the focus at the first tick after start-up.
    bool nameFocusPending() const { return focusNamePending_; }

    // "Calculate": needs a unit; converts the typed speeds and runs the calculation.
    void calculateClicked() override;
    // The calculation run over the step grid: fits, draws and fills the
    // history table; emits calculated().
    void calculate() override;
    // Per cents of each later test against the first.
    void compareTests() override;
    // The chosen discipline's captions and focus.
    void setupDiscipline(const QString& word) override;
    // "Only Hr" > "Yes" / "No".
    void enterHeartRateOnly() override;
    void leaveHeartRateOnly() override;
    // Everything typed, calculated and drawn goes; the pictures stay.
    void clearAll() override;
    // "Clear screen": clearAll(), the pictures and the lists too.
    void clearScreen() override;

    // The panels and their state.
    evaluation::Evaluation& evaluation() override { return evaluation_; }
    // The test on show, read from the panels.
    TestSheet testSheet() const override;
    StepGrid& stepGrid() override { return *steps_; }
    IdentityPanel& identity() override { return *identity_; }
    ProbePanel& probe() override { return *probe_; }
    SearchPanel& search() override { return *search_; }
    ChartPanel& chartPanel() override { return *chart_; }
    FileListPanel& fileList() override { return *fileList_; }
    CreatePanel& createPanel() override { return *create_; }
    LinkPanel& linkPanel() override { return *link_; }
    RecordsController& records() { return *records_; }
    HeartRateInput& heartRateInput() { return *heartRateInput_; }
    update::UpdateCommand& updateCommand() { return *update_; }
    ReportController& report() { return *report_; }
    ShownTest& shownTest() override { return shown_; }
    const MenuActions& menu() const { return menu_; }
    void setWorkName(const QString& name) override;
    void setImportDate(const QString& date) override;
    void setCaption(const QString& caption) override { setWindowTitle(caption); }
    void setRecordingNote(const QString& note) override { recordingNote_ = note; }
    int freezeValue() const override;
    void untickFreeze() override;
    void setRecordedHeartRates(const QString& maximum, const QString& resting) override;
    void focusName() override;
    void showHistory() override;
    QString historyFirstDate() const override;
    // The import window's folder and the samples, kept from one import to the next.
    HeartRateState& heartRateState() { return heartRateState_; }
    const PrinterDialogState& printerPresets() const override { return printerPresets_; }
    QWidget* dialogParent() override { return this; }
    // A style value of the Screen or Printer panel by its box's objectName.
    QString styleText(const QString& box) const override;

signals:
    // After every calculation run.
    void calculated();

protected:
    void closeEvent(QCloseEvent* e) override;
    bool event(QEvent* e) override;

private:
    void buildMenu();
    void unitClicked(const QString& option);
    void helpClicked();
    void showPointerReading(const QPointF& position);
    void pictureDropped();
    void trainerLeft();
    void applySettings(const SettingsValues& read);  // into the boxes and values
    SettingsValues currentSettings() const;          // what Exit would store now
    void writeSettingsFile();
    StylePanel& styleOf(const QString& box) const;

    FileLocations locations_;
    QString programFolder_;
    // def4.txt as start-up read it and the values the window had once
    // start-up was done: Exit writes the lines this run changed since, and
    // keeps what it cannot write anew.
    SettingsLines settingsRead_;
    SettingsValues settingsAtStart_;
    evaluation::Evaluation evaluation_;
    HeartRateState heartRateState_;
    // The note of the recording last imported, until a calculation has put
    // it into the comments.
    std::optional<QString> recordingNote_;
    StepGrid* steps_{};
    IdentityPanel* identity_{};
    ProbePanel* probe_{};
    HistoryPanel* history_{};
    SearchPanel* search_{};
    ChartPanel* chart_{};
    FileListPanel* fileList_{};
    CreatePanel* create_{};
    LinkPanel* link_{};
    HeartRateInput* heartRateInput_{};
    ScreenStylePanel* screenStyle_{};
    PrinterStylePanel* printerStyle_{};
    ThresholdProbe* thresholds_{};
    RecordsController* records_{};
    update::UpdateCommand* update_{};
    ReportController* report_{};
    QTimer* tickTimer_{};
    MenuActions menu_;

    ShownTest shown_;
    PrinterDialogState printerPresets_;
    bool focusNamePending_ = false;
    std::function<void()> programEnd_, endPrinterDocument_;
    FileCalls* files_ = &posixFileCalls();
    bool ended_ = false;
    QEventLoop* delayLoop_ = nullptr;
};

}  // namespace harvel
