// Finds the windows' controls by their objectNames, the windows' outside
// contract; a name that is missing ends the test program with its name.
// The finders below name each control after what it is and hold its
// objectName, once; tests that are about the names themselves use control().
#pragma once

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMetaType>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <type_traits>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "window/text.h"
#include "window/controls.h"
#include "window/testlist.h"

namespace harvel::test {

template <class T = QWidget>
T* control(const QObject* window, const QString& name) {
    T* found = window->findChild<T*>(name);
    if (!found) qFatal("no control \"%s\" of the wanted kind", qPrintable(name));
    return found;
}

inline OptionButton* option(const QObject* w, const QString& name) { return control<OptionButton>(w, name); }
inline QAction* action(const QObject* w, const QString& name) { return control<QAction>(w, name); }

// The panels that menus open ("Screen", "Printer", the database list) make
// their controls when first opened: opens one from its menu, as a user
// would, and closes it again; a panel opened before stays as it is.
inline void openMenuPanel(const QObject* w, const char* menu, const char* panel) {
    if (w->findChild<QWidget*>(panel)) return;
    action(w, QString::fromUtf8(menu))->trigger();
    control(w, panel)->hide();
}
inline void openMenuPanels(const QObject* w) {
    openMenuPanel(w, "Sk\u00e4rm", "Frame1");
    openMenuPanel(w, "Skrivare", "Frame2");
    openMenuPanel(w, "dbas1", "fillista");
}

// A text box; a style box is reached through its panel.
inline TextBox* box(const QObject* w, const QString& name) {
    if (chart::styleBoxInfo(str(name))) {
        openMenuPanel(w, "Sk\u00e4rm", "Frame1");
        if (!w->findChild<TextBox*>(name)) openMenuPanel(w, "Skrivare", "Frame2");
    }
    return control<TextBox>(w, name);
}

// Where a finder looks: a window, or the main window of a started program;
// both convert on their own, so a test passes either.
class InWindow {
public:
    InWindow(const QObject* window) : window_(window) {}
    template <class Program>
        requires requires(const Program& p) { p.window.get(); }
    InWindow(const Program& program) : window_(program.window.get()) {}
    operator const QObject*() const { return window_; }
    // A text box through box(), which opens the panel of a style box.
    template <class T>
    T* find(const QString& name) const {
        if constexpr (std::is_same_v<T, TextBox>) return box(window_, name);
        else return control<T>(window_, name);
    }

private:
    const QObject* window_;
};

// Any finder as one that gives a widget, for tables of controls of
// different kinds: {asWidget<nameBox>, asWidget<zoneNamesLabel>}.
using WidgetFinder = QWidget* (*)(InWindow);
template <auto finder>
QWidget* asWidget(InWindow w) { return finder(w); }
// Finders of one kind, also as columns of data-driven tests.
using OptionFinder = OptionButton* (*)(InWindow);
using ActionFinder = QAction* (*)(InWindow);
using TextBoxFinder = TextBox* (*)(InWindow);

// The main window, one control a line.
// Identity, zones and status.
inline TextBox* nameBox(InWindow w) { return w.find<TextBox>("Text4"); }
inline TextBox* breedBox(InWindow w) { return w.find<TextBox>("Text5"); }
inline TextBox* ageBox(InWindow w) { return w.find<TextBox>("Text6"); }
inline TextBox* sexBox(InWindow w) { return w.find<TextBox>("Text7"); }
inline TextBox* stableBox(InWindow w) { return w.find<TextBox>("Text8"); }
inline TextBox* trainerBox(InWindow w) { return w.find<TextBox>("Text60"); }
inline TextBox* maxHeartRateBox(InWindow w) { return w.find<TextBox>("Text21"); }
inline TextBox* zonePercentBox(InWindow w) { return w.find<TextBox>("Text58"); }
inline TextBox* restHeartRateBox(InWindow w) { return w.find<TextBox>("Text57"); }
inline Label* restHeartRateLabel(InWindow w) { return w.find<Label>("Label67"); }
inline Label* zoneNamesLabel(InWindow w) { return w.find<Label>("Label63"); }
inline Label* recoveryZonesLabel(InWindow w) { return w.find<Label>("Label72"); }
inline Label* recoveryHardCell(InWindow w) { return w.find<Label>("label68"); }
inline Label* recoveryMaxCell(InWindow w) { return w.find<Label>("Label69"); }
inline Label* disciplineLabel(InWindow w) { return w.find<Label>("Label23"); }
inline Label* emptiedLabel(InWindow w) { return w.find<Label>("Label24"); }
inline Label* createdLabel(InWindow w) { return w.find<Label>("Label70"); }
// The step grid's headers and the seventh heart-rate box.
inline Label* lactateHeader(InWindow w) { return w.find<Label>("Label1"); }
inline Label* heartRateHeader(InWindow w) { return w.find<Label>("Label2"); }
inline Label* speedHeader(InWindow w) { return w.find<Label>("Label3"); }
inline Label* metresPerSecondHeader(InWindow w) { return w.find<Label>("Label16"); }
inline Label* paceHeader(InWindow w) { return w.find<Label>("Label15"); }
inline Label* secondsPer200mHeader(InWindow w) { return w.find<Label>("Label50"); }
inline TextBox* seventhHeartRateBox(InWindow w) { return w.find<TextBox>("puls7"); }
// The speed unit options.
inline OptionButton* minPerKmOption(InWindow w) { return w.find<OptionButton>("SSOption5"); }
inline OptionButton* kmPerHourOption(InWindow w) { return w.find<OptionButton>("SSOption4"); }
inline OptionButton* metresPerMinuteOption(InWindow w) { return w.find<OptionButton>("SSOption6"); }
inline OptionButton* secondsPer200mOption(InWindow w) { return w.find<OptionButton>("SSOption7"); }
inline OptionButton* recoveryOption(InWindow w) { return w.find<OptionButton>("Option8"); }
// The probe panel.
inline Frame* probePanel(InWindow w) { return w.find<Frame>("Frame7"); }
inline Label* probeHeader(InWindow w) { return w.find<Label>("Label4"); }
inline TextBox* probeLactateBox(InWindow w) { return w.find<TextBox>("Text1"); }
inline TextBox* probeHeartRateBox(InWindow w) { return w.find<TextBox>("Text2"); }
inline TextBox* probeSpeedBox(InWindow w) { return w.find<TextBox>("Text3"); }
inline Label* paceUnitLabel(InWindow w) { return w.find<Label>("Label21"); }
inline Label* kmPerHourUnitLabel(InWindow w) { return w.find<Label>("Label60"); }
inline Button* clearScreenButton(InWindow w) { return w.find<Button>("SSCOmmand15"); }
inline Button* calculateButton(InWindow w) { return w.find<Button>("Command9"); }
inline Button* printButton(InWindow w) { return w.find<Button>("Command10"); }
inline Button* exitButton(InWindow w) { return w.find<Button>("SSCommand6"); }
// The chart and the sliders.
inline chart::ChartBox* chartBox(InWindow w) { return w.find<chart::ChartBox>("lakta"); }
inline Label* pointerReadOut(InWindow w) { return w.find<Label>("Label80"); }
inline Slider* heartRateSlider(InWindow w) { return w.find<Slider>("Slider1"); }
inline Slider* lactateSlider(InWindow w) { return w.find<Slider>("Slider2"); }
inline QWidget* stretchedImage(InWindow w) { return w.find<QWidget>("Image1"); }
inline Label* pictureDragLabel(InWindow w) { return w.find<Label>("Label73"); }
// The history and records area.
inline Frame* historyFrame(InWindow w) { return w.find<Frame>("Frame4"); }
inline Frame* searchFrame(InWindow w) { return w.find<Frame>("SSFrame2"); }
inline ComboBox* valueList(InWindow w) { return w.find<ComboBox>("Combo1"); }
inline Button* saveWorkButton(InWindow w) { return w.find<Button>("Command6"); }
inline Button* refillValuesButton(InWindow w) { return w.find<Button>("SSCommand8"); }
inline CheckBox* freezeCheck(InWindow w) { return w.find<CheckBox>("SSCheck2"); }
inline CheckBox* eraseCheck(InWindow w) { return w.find<CheckBox>("SSCheck3"); }
inline CheckBox* backgroundCheck(InWindow w) { return w.find<CheckBox>("SSCheck1"); }
inline TestList* testList(InWindow w) { return w.find<TestList>("List1"); }
inline MemoBox* commentsBox(InWindow w) { return w.find<MemoBox>("Text56"); }
// The file-list panel, the create panel and the live-link panel.
inline Frame* fileListFrame(InWindow w) { return w.find<Frame>("fillista"); }
inline QWidget* driveList(InWindow w) { return w.find<QWidget>("Drive1"); }
inline ListBox* folderList(InWindow w) { return w.find<ListBox>("Dir1"); }
inline ListBox* fileList(InWindow w) { return w.find<ListBox>("File1"); }
inline Button* closeFileListButton(InWindow w) { return w.find<Button>("Command7"); }
inline Button* eraseFileButton(InWindow w) { return w.find<Button>("Command8"); }
inline Frame* createDatabasePanel(InWindow w) { return w.find<Frame>("Frame5"); }
inline TextBox* createPathBox(InWindow w) { return w.find<TextBox>("Text55"); }
inline Button* createButton(InWindow w) { return w.find<Button>("Command4"); }
inline Button* closeCreateButton(InWindow w) { return w.find<Button>("Command5"); }
inline Frame* livePanel(InWindow w) { return w.find<Frame>("SSFrame3"); }
inline Label* localAddressLabel(InWindow w) { return w.find<Label>("Label20"); }
inline Button* connectButton(InWindow w) { return w.find<Button>("Command2"); }
inline Button* closeLiveButton(InWindow w) { return w.find<Button>("Command3"); }
// The Screen panel: curve 1 and curves 2 to 6, and their swatches.
inline Frame* screenPanel(InWindow w) { return w.find<Frame>("Frame1"); }
inline TextBox* screenLactateColourBox(InWindow w) { return w.find<TextBox>("Text44"); }
inline TextBox* screenOtherLactateColourBox(InWindow w) { return w.find<TextBox>("Text43"); }
inline TextBox* screenHeartRateColourBox(InWindow w) { return w.find<TextBox>("Text45"); }
inline TextBox* screenOtherHeartRateColourBox(InWindow w) { return w.find<TextBox>("Text46"); }
inline TextBox* screenCurveWidthBox(InWindow w) { return w.find<TextBox>("Text22"); }
inline TextBox* screenCircleSizeBox(InWindow w) { return w.find<TextBox>("Text23"); }
inline TextBox* screenCircleWidthBox(InWindow w) { return w.find<TextBox>("Text24"); }
inline TextBox* screenHelpLineWidthBox(InWindow w) { return w.find<TextBox>("Text25"); }
inline TextBox* screenThresholdColourBox(InWindow w) { return w.find<TextBox>("Text41"); }
inline TextBox* screenBackgroundColourBox(InWindow w) { return w.find<TextBox>("Text42"); }
inline TextBox* screenSpeedAxisColourBox(InWindow w) { return w.find<TextBox>("Text59"); }
inline QWidget* lactateSwatch(InWindow w) { return w.find<QWidget>("Shape1"); }
inline QWidget* otherLactateSwatch(InWindow w) { return w.find<QWidget>("Shape2"); }
inline QWidget* heartRateSwatch(InWindow w) { return w.find<QWidget>("Shape3"); }
inline QWidget* otherHeartRateSwatch(InWindow w) { return w.find<QWidget>("Shape4"); }
inline QWidget* thresholdSwatch(InWindow w) { return w.find<QWidget>("Frame6"); }
inline QWidget* backgroundSwatch(InWindow w) { return w.find<QWidget>("Frame8"); }
inline QWidget* speedAxisSwatch(InWindow w) { return w.find<QWidget>("Frame9"); }
inline Label* screenColourLabel(InWindow w) { return w.find<Label>("Label54"); }
inline Button* closeScreenButton(InWindow w) { return w.find<Button>("Command12"); }
// The Printer panel: curves, marks and lines; a colour's label shows it.
inline Frame* printerPanel(InWindow w) { return w.find<Frame>("Frame2"); }
inline TextBox* printLactateWidthBox(InWindow w) { return w.find<TextBox>("Text40"); }
inline TextBox* printLactateColourBox(InWindow w) { return w.find<TextBox>("Text34"); }
inline TextBox* printOtherLactateBox(InWindow w) { return w.find<TextBox>("Text47"); }
inline TextBox* printHeartRateWidthBox(InWindow w) { return w.find<TextBox>("Text26"); }
inline TextBox* printHeartRateColourBox(InWindow w) { return w.find<TextBox>("Text30"); }
inline TextBox* printOtherHeartRateBox(InWindow w) { return w.find<TextBox>("Text48"); }
inline TextBox* printLactateMarkColourBox(InWindow w) { return w.find<TextBox>("Text31"); }
inline TextBox* printLactateMarkFillBox(InWindow w) { return w.find<TextBox>("Text37"); }
inline TextBox* printMarkSizeBox(InWindow w) { return w.find<TextBox>("Text27"); }
inline TextBox* printHeartRateMarkColourBox(InWindow w) { return w.find<TextBox>("Text35"); }
inline TextBox* printMarkWidthBox(InWindow w) { return w.find<TextBox>("Text28"); }
inline TextBox* printHeartRateMarkFillBox(InWindow w) { return w.find<TextBox>("Text36"); }
inline TextBox* printMarkTypeBox(InWindow w) { return w.find<TextBox>("Text32"); }
inline TextBox* printLactateLineWidthBox(InWindow w) { return w.find<TextBox>("Text38"); }
inline TextBox* printLactateLineColourBox(InWindow w) { return w.find<TextBox>("Text39"); }
inline TextBox* printHelpLineWidthBox(InWindow w) { return w.find<TextBox>("Text29"); }
inline TextBox* printHelpLineColourBox(InWindow w) { return w.find<TextBox>("Text33"); }
inline Label* printLactateColourLabel(InWindow w) { return w.find<Label>("Label35"); }
inline Label* printHeartRateColourLabel(InWindow w) { return w.find<Label>("Label31"); }
inline Label* printLactateMarkColourLabel(InWindow w) { return w.find<Label>("Label32"); }
inline Label* printLactateMarkFillLabel(InWindow w) { return w.find<Label>("Label38"); }
inline Label* printHeartRateMarkColourLabel(InWindow w) { return w.find<Label>("Label36"); }
inline Label* printHeartRateMarkFillLabel(InWindow w) { return w.find<Label>("Label37"); }
inline Label* printMarkTypeLabel(InWindow w) { return w.find<Label>("Label33"); }
inline Label* printLactateLineColourLabel(InWindow w) { return w.find<Label>("Label41"); }
inline Label* printHelpLineColourLabel(InWindow w) { return w.find<Label>("Label34"); }
inline Button* closePrinterButton(InWindow w) { return w.find<Button>("Command13"); }
// What shows the user nothing: the import's relay box, the tick, the live link.
inline TextBox* importRelayBox(InWindow w) { return w.find<TextBox>("Text62"); }
inline QTimer* tickTimer(InWindow w) { return w.find<QTimer>("Timer1"); }
inline QObject* liveLinkSocket(InWindow w) { return w.find<QObject>("Winsock1"); }
// The menu bar and its submenus.
inline QAction* printerSetupAction(InWindow w) { return w.find<QAction>("format"); }
inline QAction* preferencesMenu(InWindow w) { return w.find<QAction>("inst"); }
inline QAction* screenStyleAction(InWindow w) { return w.find<QAction>("Sk\u00e4rm"); }
inline QAction* printerStyleAction(InWindow w) { return w.find<QAction>("Skrivare"); }
inline QAction* onlyHeartRateMenu(InWindow w) { return w.find<QAction>("EndPuls"); }
inline QAction* onlyHeartRateOnAction(InWindow w) { return w.find<QAction>("Pja"); }
inline QAction* onlyHeartRateOffAction(InWindow w) { return w.find<QAction>("Pnej"); }
inline QAction* adjustFrameMenu(InWindow w) { return w.find<QAction>("Framesize"); }
inline QAction* adjustFrameOnAction(InWindow w) { return w.find<QAction>("Ja1"); }
inline QAction* adjustFrameOffAction(InWindow w) { return w.find<QAction>("No1"); }
inline QAction* databaseMenu(InWindow w) { return w.find<QAction>("dbas"); }
inline QAction* databaseListAction(InWindow w) { return w.find<QAction>("dbas1"); }
inline QAction* createDatabaseAction(InWindow w) { return w.find<QAction>("creat"); }
inline QAction* internetAction(InWindow w) { return w.find<QAction>("intn"); }
inline QAction* importAction(InWindow w) { return w.find<QAction>("Export"); }
inline QAction* backgroundAction(InWindow w) { return w.find<QAction>("bakg"); }
inline QAction* updateAction(InWindow w) { return w.find<QAction>("Updat"); }
inline QAction* helpAction(InWindow w) { return w.find<QAction>("Help"); }

// The boxes of step i (0..5): lakt1.., puls1.., temp1.., Text15.., Text49(0)..
inline TextBox* lactateBox(InWindow w, int step) { return box(w, QStringLiteral("lakt%1").arg(step + 1)); }
inline TextBox* heartRateBox(InWindow w, int step) { return box(w, QStringLiteral("puls%1").arg(step + 1)); }
inline TextBox* speedBox(InWindow w, int step) { return box(w, QStringLiteral("temp%1").arg(step + 1)); }
inline TextBox* convertedBox(InWindow w, int step) { return box(w, QStringLiteral("Text%1").arg(15 + step)); }
inline TextBox* spareBox(InWindow w, int step) { return box(w, QStringLiteral("Text49(%1)").arg(step)); }
// Search options Option1..Option7 as 0..6; zone cells Label64(0)..(4).
inline OptionButton* searchOption(InWindow w, int i) { return option(w, QStringLiteral("Option%1").arg(i + 1)); }
inline Label* zoneCell(InWindow w, int i) { return control<Label>(w, QStringLiteral("Label64(%1)").arg(i)); }
// The read-outs of the probe speed in four more units.
enum class ProbeReadOut { Pace, KmPerHour, MetresPerMinute, SecondsPer200m };
inline constexpr ProbeReadOut kProbeReadOuts[] = {ProbeReadOut::Pace, ProbeReadOut::KmPerHour,
                                                  ProbeReadOut::MetresPerMinute, ProbeReadOut::SecondsPer200m};
inline Label* probeReadOut(InWindow w, ProbeReadOut r) {
    static const char* const names[] = {"Label18", "Label25", "Label65", "Label58"};
    return control<Label>(w, names[static_cast<int>(r)]);
}
// The columns of the history table: values in rows 0..5, per cents in 0..4.
enum class History {
    Date, SpeedAt200, SpeedAt200Percent, SpeedAt2, SpeedAt2Percent, SpeedAt4, SpeedAt4Percent,
    HeartRateAt2, HeartRateAt2Percent, HeartRateAt4, HeartRateAt4Percent, HeartRateAt5, HeartRateAt5Percent,
    HeartRateAt10, HeartRateAt10Percent, HeartRateAt20, HeartRateAt20Percent
};
// A cell of the history table by its array's name: datex(0), V200P(4), ...
inline Label* historyCell(InWindow w, const QString& column, int row) {
    return control<Label>(w, QStringLiteral("%1(%2)").arg(column).arg(row));
}
inline Label* historyCell(InWindow w, History column, int row) {
    static const char* const names[] = {"datex", "labelx", "V200P", "Vla2", "Vla2P", "VLA4", "Vla4P", "Hr2x", "Hr2P",
                                        "Hr4x",  "Hf4P",   "Hr5",   "H5p",  "Hr10",  "H10p", "Hr20",  "H20p"};
    return historyCell(w, QString::fromLatin1(names[static_cast<int>(column)]), row);
}

// The test list's entries and its selection.
inline QStringList entries(InWindow w) {
    auto* list = testList(w);
    QStringList out;
    for (int i = 0; i < list->count(); ++i) out << list->entryText(i);
    return out;
}
inline void selectRow(TestList* list, int row) {
    list->selectionModel()->select(list->model()->index(row, 0), QItemSelectionModel::Select);
}
// A click on entry `k`, which loads its test.
inline void clickEntry(InWindow w, int k) {
    testList(w)->setCurrentRow(k);
    testList(w)->onClick();
}
// The value list's items, and a click on one of them, which searches it;
// false when the list does not hold it.
inline QStringList valueListItems(InWindow w) {
    QStringList out;
    for (int i = 0; i < valueList(w)->count(); ++i) out << valueList(w)->itemText(i);
    return out;
}
inline bool chooseValue(InWindow w, const QString& value) {
    const int i = valueList(w)->findText(value);
    if (i < 0) return false;
    valueList(w)->setCurrentIndex(i);
    valueList(w)->onClick();
    return true;
}

// Three steps of a test in min/km typed into the grid.
inline void typeThreeSteps(InWindow w) {
    minPerKmOption(w)->setValue(true);
    const char* steps[3][3] = {{"1.2", "150", "2.30"}, {"1.9", "172", "2.10"}, {"3.6", "190", "1.55"}};
    for (int i = 0; i < 3; ++i) {
        lactateBox(w, i)->setText(steps[i][0]);
        heartRateBox(w, i)->setText(steps[i][1]);
        speedBox(w, i)->setText(steps[i][2]);
    }
}
// The identity a save needs, of the horse `name`.
inline void typeIdentity(InWindow w, const QString& name) {
    nameBox(w)->setText(name);
    breedBox(w)->setText("Varmblod");
    ageBox(w)->setText("5");
    sexBox(w)->setText("Sto");
}
// A test that "Save work" stores: three steps and the identity.
inline void typeTestToSave(InWindow w, const QString& name) {
    typeThreeSteps(w);
    typeIdentity(w, name);
}

// The heart-rate import window.
inline QComboBox* recordingDriveList(InWindow w) { return w.find<QComboBox>("Drive1"); }
inline QListWidget* recordingFolderList(InWindow w) { return w.find<QListWidget>("Dir1"); }
inline QListWidget* recordingFileList(InWindow w) { return w.find<QListWidget>("File1"); }
inline QListView* sampleList(InWindow w) { return w.find<QListView>("List1"); }
inline QLabel* sampleHeadingsLabel(InWindow w) { return w.find<QLabel>("Label1"); }
inline QLabel* sampleUnitsLabel(InWindow w) { return w.find<QLabel>("Label2"); }
inline QLabel* intervalCaptionLabel(InWindow w) { return w.find<QLabel>("Label3"); }
inline QLabel* intervalLabel(InWindow w) { return w.find<QLabel>("Label4"); }
inline QGroupBox* timeEventsFrame(InWindow w) { return w.find<QGroupBox>("Frame1"); }
inline QPushButton* extractButton(InWindow w) { return w.find<QPushButton>("Command1"); }
inline QPushButton* closeImportButton(InWindow w) { return w.find<QPushButton>("Command2"); }
// Time event i (0..11): the start of step i / 2 + 1 when i is even, its end when odd.
inline QLineEdit* timeEventBox(InWindow w, int i) { return w.find<QLineEdit>(QStringLiteral("Text1(%1)").arg(i)); }

// The file-transfer window of the update.
inline QLineEdit* hostBox(InWindow w) { return w.find<QLineEdit>("txtHost"); }
inline QLineEdit* userNameBox(InWindow w) { return w.find<QLineEdit>("txtUserName"); }
inline QLineEdit* passwordBox(InWindow w) { return w.find<QLineEdit>("txtPassword"); }
inline QLineEdit* localFileBox(InWindow w) { return w.find<QLineEdit>("txtLocalFile"); }
inline QLineEdit* remoteFileBox(InWindow w) { return w.find<QLineEdit>("txtRemoteFile"); }
inline QPlainTextEdit* transferLog(InWindow w) { return w.find<QPlainTextEdit>("txtResults"); }
inline QProgressBar* transferProgress(InWindow w) { return w.find<QProgressBar>("ProgressBar1"); }
inline QPushButton* downloadButton(InWindow w) { return w.find<QPushButton>("cmdDownload"); }
inline QPushButton* uploadButton(InWindow w) { return w.find<QPushButton>("cmdUpload"); }
inline QObject* ftpTransfer(InWindow w) { return w.find<QObject>("inetFTP"); }

}  // namespace harvel::test

Q_DECLARE_METATYPE(harvel::test::WidgetFinder)
Q_DECLARE_METATYPE(harvel::test::OptionFinder)
Q_DECLARE_METATYPE(harvel::test::ActionFinder)
Q_DECLARE_METATYPE(harvel::test::TextBoxFinder)
Q_DECLARE_METATYPE(harvel::test::History)
