// The main window "laktat": every control of the designer, the start-up and
// Exit, the disciplines with their 300 ms conversion timer, the input rules
// of the step grid, Calculate, heart-rate-only mode and clearing.
#pragma once

#include <QMainWindow>
#include <QTimer>
#include <array>
#include <functional>
#include <map>

#include "core/settings.h"
#include "evaluation/evaluation.h"
#include "records/record.h"
#include "window/controls.h"

class QAction;
class QEventLoop;
class QMimeData;
class QMenu;

namespace harvel {

namespace chart { class ChartBox; }

// The printer dialog's presets (copies and page range).
struct PrinterDialogState {
    int copies = 0, fromPage = 0, toPage = 0;
};

// The seventeen label arrays of the history table.
struct HistoryLabels {
    std::array<Label*, 6> datex{}, labelx{}, Vla2{}, VLA4{}, Hr2x{}, Hr4x{}, Hr5{}, Hr10{}, Hr20{};
    std::array<Label*, 5> V200P{}, Vla2P{}, Vla4P{}, Hr2P{}, Hf4P{}, H5p{}, H10p{}, H20p{};
};

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    // `programFolder` holds def4.txt, Tutorel and the default database.
    explicit MainWindow(const QString& programFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Start-up; false when def4.txt could not be opened (the message has
    // been shown and the program is to end).
    bool load();

    // Ends the program once Exit has written the settings. The default ends
    // the process at once; tests replace it.
    std::function<void()> programEnd;
    bool ended() const { return ended_; }

    // Shared commands other parts of the program call.
    void delay();
    void raderaAllt();
    void exitProgram();  // the Click handler of "Exit"
    // The calculation run over the step grid: fits, draws and fills the
    // history table.
    void beräkna();
    // Runs after every calculation run (tests watch the runs with it).
    std::function<void()> afterCalculation;
    // Hooks the records and report layers fill in.
    std::function<void()> refillSearchList;    // Click of the hidden "öppna arbete"
    std::function<void()> endPrinterDocument;  // Exit's call on the printer

    // Window values.
    QString dbPath, dbFolder, dbFileName, workName, savedDbPath, searchFieldName;
    QString curDiscipline, testPicture, droppedPicture, loadedTestDate;
    bool stretchPicture = false, focusIdPending = false, liveMode = false, liveAxis = false;
    bool recalcPending = false, chartCleared = false, importedTest = false, pictureSet = false;
    bool fileListPictures = false, searchActive = false;
    int chartWidth = 0, chartHeight = 0, savedFrameColor = 0;
    std::array<QString, 6> stepMetersPerMin;
    PrinterDialogState CommonDialog1;
    QTimer* Timer1 = nullptr;

    // Controls the other parts of the program work with.
    std::array<TextBox*, 6> lakt{}, temp{}, xBox{}, Text49{};
    std::array<TextBox*, 7> puls{};
    TextBox *Text1{}, *Text2{}, *Text3{}, *Text4{}, *Text5{}, *Text6{}, *Text7{}, *Text8{}, *Text21{};
    TextBox *Text55{}, *Text57{}, *Text58{}, *Text60{}, *Text62{};
    MemoBox* Text56{};
    std::map<QString, TextBox*> styleBox;  // Text22..Text48, Text59
    Label *Label1{}, *Label3{}, *Label15{}, *Label16{}, *Label18{}, *Label19{}, *Label21{}, *Label23{}, *Label24{};
    Label *Label25{}, *Label50{}, *Label54{}, *Label58{}, *Label60{}, *Label61{}, *Label65{}, *Label66{};
    Label *Label73{}, *Label80{}, *label68{}, *Label69{}, *Label20{}, *Image1{};
    std::array<Label*, 5> Label64{};
    HistoryLabels history;
    std::map<QString, OptionButton*> unitOption;  // SSOption4..7, Option8
    std::array<OptionButton*, 7> searchOption{};  // Option1..Option7
    CheckBox *SSCheck1{}, *SSCheck2{}, *SSCheck3{};
    Slider *Slider1{}, *Slider2{};
    Button *Command2{}, *Command3{}, *Command4{}, *Command5{}, *Command6{}, *Command7{}, *Command8{};
    Button *Command9{}, *Command10{}, *Command12{}, *Command13{}, *SSCOmmand15{}, *SSCommand6{}, *SSCommand8{};
    Frame *Frame1{}, *Frame2{}, *Frame4{}, *Frame5{}, *Frame7{}, *SSFrame2{}, *SSFrame3{}, *fillista{};
    QWidget *Shape1{}, *Shape2{}, *Shape3{}, *Shape4{}, *Frame6{}, *Frame8{}, *Frame9{};
    ComboBox* Combo1{};
    ListBox* List1{};
    QComboBox* Drive1{};
    ListBox *Dir1{}, *File1{};
    QString dirPath, filePattern = QStringLiteral("*.*");  // the folder and file lists
    chart::ChartBox* lakta{};
    QObject* Winsock1{};
    std::map<QString, QAction*> menu;

    // The fit, the frozen curves, the history and the chart scale.
    evaluation::Evaluation evaluation;
    evaluation::CalcInputs calcInputs() const;
    void showHistory();

    bool heartRateOnly() const;
    OptionButton* chosenUnit() const;

    // Event handlers.
    void tick();
    void convertSpeeds();  // what a tick converts
    void unitClicked(const QString& option);
    void setupDiscipline(const QString& word);
    void calculateClicked();  // Command9
    void onlyHrYes();         // Pja
    void onlyHrNo();          // Pnej
    void clearScreen();       // SSCOmmand15
    void freezeClicked();     // SSCheck2
    // The probe, the chosen threshold, the zones and the comparison of
    // frozen tests (probe.cpp).
    void wireProbe();
    void slider1Scroll();
    void slider2Scroll();
    void slider1Release();
    void slider2Release();
    void text1Changed();
    void text2Changed();
    void text3Changed();
    void text2DblClick();
    void tröskel();
    void text21Changed();  // the zones follow the maximum heart rate
    void text58Changed();  // the recovery ranges follow the percentage
    void compareTests();   // per cents of each later test against the first
    std::int16_t maxHr = 0;
    void helpClicked();
    void refreshFileList();
    void setDirPath(const QString& path);
    void sizeChart(int width, int height);
    // The chart's background picture and its pointer read-out (background.cpp).
    void backgroundClicked();                   // bakg
    bool file1MouseDown(const QPoint& position);  // true when a drag was started
    void laktaDragDrop();
    void laktaMouseMove(const QPointF& position);
    // Runs the drag of Label73 and takes ownership of its payload; a QDrag by
    // default. Tests replace it to catch the payload.
    std::function<void(QMimeData*)> runDrag;
    // Horse and test records: the test database, saving, searching, loading
    // and erasing tests, the file-list panel's database mode
    // (records/records_window.cpp).
    void wireRecords();
    // Start-up: makes Start.mdb in the program folder when it is the one
    // named and missing; a named file that is damaged or no test database is
    // refused with a message and is not chosen.
    void ensureDefaultDatabase();
    void createClicked();                  // Command4
    void saveWorkClicked();                // Command6
    bool spara();                          // false when nothing was stored
    void refillValueList();                // the refill behind SSCommand8
    void searchOptionClicked(int option);  // Option1..Option7 as 0..6
    void searchClicked();                  // Combo1
    void testListClicked();                // List1
    void fileClicked();                    // File1
    void fileDoubleClicked();              // File1
    void eraseFileClicked();               // Command8
    std::vector<records::TestRecord> FoundTests, ListedTests;
    QString importDate;              // an imported test's recording date, "yyyy-mm-dd"
    std::function<void()> beep;      // the create command's beep; tests count it
    int dbBusyTimeoutMs = 2000;      // wait for another program's lock on the database
    bool listBusy = false;           // a click on List1 is being handled

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    void buildMenu();
    void clearStepsAndName();  // step grid, converted speeds, name..sex
    void buildIdentity(QWidget* c);
    void buildStepGrid(QWidget* c);
    void buildProbePanel(QWidget* c);
    void buildChart(QWidget* c);
    void buildHistory(QWidget* c);
    void buildPanels(QWidget* c);
    void buildScreenPanel(QWidget* c);
    void buildPrinterPanel(QWidget* c);
    void wireStylePanels();  // style.cpp
    void wireBackground();   // background.cpp
    void wireInputRules();
    void writeSettingsFile();
    void applySettings(const SettingsValues& read);  // into the boxes and values
    SettingsValues currentSettings() const;  // what Exit would store now
    void applyDatabasePath();

    QString programFolder_;
    // def4.txt as start-up read it and as the boxes showed it then: Exit
    // keeps what it cannot write anew.
    SettingsValues settingsAsRead_, settingsAtStart_;
    std::vector<OptionButton*> unitGroup_, searchGroup_;
    bool ended_ = false;
    QEventLoop* delayLoop_ = nullptr;
};

}  // namespace harvel
