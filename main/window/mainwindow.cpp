#include "window/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>
#include <QMenuBar>
#include <QPalette>
#include <QProcess>
#include <QScrollArea>
#include <QScreen>
#include <QThreadPool>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/chartbox.h"
#include "chart/style.h"
#include "core/bitmap.h"
#include "core/disciplines.h"
#include "core/failure.h"
#include "core/filelocations.h"
#include "core/replacefile.h"
#include "core/settings.h"
#include "evaluation/comparison.h"
#include "evaluation/pointer.h"
#include "window/chartpanel.h"
#include "window/createpanel.h"
#include "window/dialogs.h"
#include "window/filelist.h"
#include "hrinput/livelink.h"
#include "window/heartrateinput.h"
#include "window/history.h"
#include "window/identity.h"
#include "window/layout.h"
#include "window/linkpanel.h"
#include "window/probepanel.h"
#include "window/recordscontroller.h"
#include "window/reportcontroller.h"
#include "window/search.h"
#include "window/stepgrid.h"
#include "window/stylepanels.h"
#include "window/text.h"
#include "window/thresholdprobe.h"
#include "update/updatecommand.h"

namespace harvel {

namespace {

// The bare name of a listed file: a name never leads out of the list's folder.
QString bareFileName(const QString& listed) {
    const QString name = QFileInfo(listed).fileName();
    return (name == "." || name == "..") ? QString() : name;
}

// The window's icon. A plain bitmap, as the program's logo is, is read here:
// Qt's image reader first lists and inspects every picture-format plug-in
// installed, which costs more than the rest of the icon. Any other picture
// goes to Qt's reader of bitmaps.
QImage readLogo(const QString& path) {
    if (const std::optional<Bitmap> plain = readPlainBitmapFile(str(path))) {
        QImage image(plain->width, plain->height, QImage::Format_RGB32);
        for (int y = 0; y < plain->height; ++y)
            std::copy_n(plain->pixels.begin() + std::ptrdiff_t(y) * plain->width, plain->width,
                        reinterpret_cast<QRgb*>(image.scanLine(y)));
        return image;
    }
    QImageReader reader(path, "bmp");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The tick that shows the discipline and converts the typed speeds.
constexpr int kTickMs = 300;

}  // namespace

MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : MainWindow(harvel::fileLocations(str(QDir(programFolder).absolutePath())), parent) {}

MainWindow::MainWindow(const FileLocations& locations, QWidget* parent)
    : QMainWindow(parent), locations_(locations), programFolder_(qstr(locations.programFolder)) {
    setObjectName("laktat");
    setWindowTitle("Harvel Morrow");
    setWindowIcon(QIcon(QPixmap::fromImage(readLogo(programFolder_ + "/Harvel_Logo.bmp"))));
    programEnd_ = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    // The client area keeps the designed size; on a screen smaller than it the
    // window scrolls, so every control can be reached.
    auto* scroller = new QScrollArea(this);
    scroller->setFrameShape(QFrame::NoFrame);
    scroller->setWidgetResizable(true);
    scroller->setFocusPolicy(Qt::NoFocus);  // the step grid keeps the first tab stops
    auto* client = new QWidget;
    client->setObjectName("laktatClient");
    client->setMinimumSize(px(15135), px(10800));
    scroller->setWidget(client);
    setCentralWidget(scroller);
    client->setFont(layout::fontOf(8.25));

    buildMenu();
    // The panels in the designer's order: the step grid's eighteen boxes are
    // the window's first tab stops, and later panels lie over earlier ones.
    steps_ = new StepGrid(client);
    identity_ = new IdentityPanel(client, evaluation_);
    probe_ = new ProbePanel(client);
    history_ = new HistoryPanel(client);
    search_ = new SearchPanel(history_->tableFrame());
    chart_ = new ChartPanel(client);
    fileList_ = new FileListPanel(client);
    create_ = new CreatePanel(client);
    link_ = new LinkPanel(client);
    // The import window and the live heart-rate link.
    heartRateInput_ = new HeartRateInput(*this, heartRateState_, this);
    connect(link_, &LinkPanel::connectClicked, heartRateInput_, &HeartRateInput::connectClicked);
    connect(link_, &LinkPanel::closeClicked, heartRateInput_, &HeartRateInput::closeLinkClicked);
    screenStyle_ = new ScreenStylePanel(client, chart_->chart());
    printerStyle_ = new PrinterStylePanel(client, *screenStyle_);
    auto* hiddenBox = new TextBox(client);
    hiddenBox->setObjectName("Text62");
    hiddenBox->setText("Text62");
    hiddenBox->setGeometry(px(420), px(9570), px(765), px(585));
    // Hidden in plain sight: no frame, text and background in the button colour.
    hiddenBox->setFrame(false);
    QPalette hidden = hiddenBox->palette();
    hidden.setColor(QPalette::Base, hidden.color(QPalette::Button));
    hidden.setColor(QPalette::Text, hidden.color(QPalette::Button));
    hiddenBox->setPalette(hidden);
    hiddenBox->lower();
    // Only the import hand-over gives it the focus, never Tab or a click.
    hiddenBox->setFocusPolicy(Qt::NoFocus);
    // The tab chain reads the window column by column: the step grid and
    // its units first; then the rest of the left column (maximum heart rate,
    // recovery per cent, the probe and its buttons), the right column
    // (search, test list, comments, sliders) and the panels opened on
    // demand; the identity boxes close it, so that Tab from the trainer (and
    // the jump its lost focus makes) comes round to the grid.
    identity_->closeTabChain();

    tickTimer_ = new QTimer(this);
    tickTimer_->setObjectName("Timer1");
    connect(tickTimer_, &QTimer::timeout, this, &MainWindow::tick);

    connect(steps_, &StepGrid::unitClicked, this, &MainWindow::unitClicked);
    connect(identity_, &IdentityPanel::trainerLeft, this, &MainWindow::trainerLeft);
    // The chart's background picture: "Background" lists the pictures, one is
    // dragged from the list onto the chart.
    connect(menu_.background, &QAction::triggered, fileList_, &FileListPanel::openForPictures);
    connect(menu_.adjustFrameToPicture, &QAction::triggered, this, [this] { chart_->setStretchPictures(false); });
    connect(menu_.stretchPictureToFrame, &QAction::triggered, this, [this] { chart_->setStretchPictures(true); });
    connect(fileList_, &FileListPanel::pictureDragStarted, this,
            [this](int y) { chart_->startPictureDrag(y, fileList_->chosenFile(), font()); });
    connect(chart_, &ChartPanel::pictureDragDropped, this, &MainWindow::pictureDropped);
    connect(chart_, &ChartPanel::pointerMoved, this, &MainWindow::showPointerReading);
    thresholds_ = new ThresholdProbe(*this, this);
    connect(chart_, &ChartPanel::heartRateSliderMoved, thresholds_, &ThresholdProbe::heartRateSliderMoved);
    connect(chart_, &ChartPanel::lactateSliderMoved, thresholds_, &ThresholdProbe::lactateSliderMoved);
    connect(chart_, &ChartPanel::heartRateSliderReleased, thresholds_, &ThresholdProbe::heartRateSliderReleased);
    connect(chart_, &ChartPanel::lactateSliderReleased, thresholds_, &ThresholdProbe::lactateSliderReleased);
    connect(probe_, &ProbePanel::lactateChanged, thresholds_, &ThresholdProbe::lactateChanged);
    connect(probe_, &ProbePanel::heartRateChanged, thresholds_, &ThresholdProbe::heartRateChanged);
    connect(probe_, &ProbePanel::speedChanged, thresholds_, &ThresholdProbe::speedChanged);
    connect(probe_, &ProbePanel::heartRateDoubleClicked, thresholds_, &ThresholdProbe::heartRateDoubleClicked);
    records_ = new RecordsController(*this, qstr(locations_.dataFolder), qstr(locations_.defaultDatabase), this);
    connect(create_, &CreatePanel::createClicked, records_, &RecordsController::createClicked);
    connect(search_, &SearchPanel::saveClicked, records_, &RecordsController::saveWorkClicked);
    connect(fileList_, &FileListPanel::eraseClicked, records_, &RecordsController::eraseFileClicked);
    connect(search_, &SearchPanel::optionClicked, records_, &RecordsController::searchOptionClicked);
    connect(search_, &SearchPanel::valueChosen, records_, &RecordsController::searchClicked);
    connect(search_, &SearchPanel::testClicked, records_, &RecordsController::testListClicked);
    connect(fileList_, &FileListPanel::fileClicked, records_, &RecordsController::fileClicked);
    connect(fileList_, &FileListPanel::fileDoubleClicked, records_, &RecordsController::fileDoubleClicked);
    connect(menu_.createDatabase, &QAction::triggered, create_, &CreatePanel::open);
    // "Check for updates" talks to the user through the dialogs and ends the
    // program through Exit, so the settings are written before the update.
    update_ = new update::UpdateCommand(this, programFolder_);
    update_->settingsPath = qstr(locations_.updateSettingsFile);
    update_->message = [this](const QString& text, const QString& title) {
        showMessage(this, text, title.isEmpty() ? kProgramTitle : title);
    };
    update_->ask = [this](const QString& text, const QString& title) {
        return askYesNo(this, text, title) == Answer::Yes;
    };
    update_->clearCaption = [this] { setWindowTitle(QString()); };
    update_->endProgram = [this] { exitProgram(); };
    connect(menu_.checkForUpdates, &QAction::triggered, update_, &update::UpdateCommand::run);
    connect(update_, &update::UpdateCommand::runningChanged, this,
            [this](bool running) { menu_.checkForUpdates->setEnabled(!running); });
    report_ = new ReportController(*this, this);
    connect(probe_, &ProbePanel::printClicked, report_, &ReportController::printClicked);
    connect(menu_.printerDialog, &QAction::triggered, report_, &ReportController::printerDialogClicked);
    setPrinterDocumentEnd([this] { report_->endDocument(); });

    connect(menu_.importHeartRates, &QAction::triggered, heartRateInput_, &HeartRateInput::importClicked);
    // "Internet" is never made available; it would show the live link's panel.
    connect(menu_.liveLink, &QAction::triggered, link_, &LinkPanel::open);
    connect(menu_.heartRateOnlyOn, &QAction::triggered, this, &MainWindow::enterHeartRateOnly);
    connect(menu_.heartRateOnlyOff, &QAction::triggered, this, &MainWindow::leaveHeartRateOnly);
    connect(menu_.help, &QAction::triggered, this, &MainWindow::helpClicked);
    connect(menu_.screenStyle, &QAction::triggered, screenStyle_, &StylePanel::open);
    connect(menu_.printerStyle, &QAction::triggered, this, [this] {
        printerStyle_->open();
        printerStyle_->enableClose();
    });
    connect(menu_.listDatabases, &QAction::triggered, this, [this] {
        fileList_->openForDatabases();
        records_->allowSearch();
    });
    connect(probe_, &ProbePanel::calculateClicked, this, &MainWindow::calculateClicked);
    connect(probe_, &ProbePanel::clearScreenClicked, this, &MainWindow::clearScreen);
    connect(probe_, &ProbePanel::exitClicked, this, &MainWindow::exitProgram);
    connect(search_, &SearchPanel::freezeClicked, this, [this] { evaluation_.freezeChanged(chart_->surface()); });
    connect(search_, &SearchPanel::refillClicked, this, [this] {
        search_->showValueList();
        search_->show();
        records_->refillValueList();
        search_->showValueList();
        search_->focusValueList();
    });
}

MainWindow::~MainWindow() = default;

void MainWindow::buildMenu() {
    // Each entry keeps its designer name as objectName.
    auto add = [this](QMenu* into, const QString& name, const QString& caption) {
        QAction* a = into ? into->addAction(caption) : menuBar()->addAction(caption);
        a->setObjectName(name);
        return a;
    };
    auto sub = [this](QMenu* into, const QString& name, const QString& caption) {
        QMenu* m = into ? into->addMenu(caption) : menuBar()->addMenu(caption);
        m->setObjectName(name + QStringLiteral("Menu"));
        m->menuAction()->setObjectName(name);
        return m;
    };
    menu_.printerDialog = add(nullptr, "format", "&Printer");
    QMenu* preferences = sub(nullptr, "inst", "Preferences");
    menu_.screenStyle = add(preferences, QString::fromUtf8("Skärm"), "Screen");
    menu_.printerStyle = add(preferences, "Skrivare", "Printer");
    QMenu* onlyHr = sub(preferences, "EndPuls", "Only Hr");
    menu_.heartRateOnlyOn = add(onlyHr, "Pja", "Yes");
    menu_.heartRateOnlyOn->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    menu_.heartRateOnlyOff = add(onlyHr, "Pnej", "No");
    menu_.heartRateOnlyOff->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    QMenu* frameSize = sub(preferences, "Framesize", "Adjust frame to background");
    menu_.adjustFrameToPicture = add(frameSize, "Ja1", "Yes");
    menu_.stretchPictureToFrame = add(frameSize, "No1", "No");
    QMenu* database = sub(nullptr, "dbas", "Database");
    menu_.listDatabases = add(database, "dbas1", "List");
    menu_.createDatabase = add(database, "creat", "Create");
    menu_.liveLink = add(nullptr, "intn", "Internet");
    menu_.liveLink->setEnabled(false);
    menu_.importHeartRates = add(nullptr, "Export", "Import");
    menu_.background = add(nullptr, "bakg", "Background");
    menu_.checkForUpdates = add(nullptr, "Updat", "Check for updates");
    menu_.help = add(nullptr, "Help", " Help");
}

void MainWindow::setWorkName(const QString& name) { records_->setWorkName(name); }
void MainWindow::setImportDate(const QString& date) { records_->setImportDate(date); }
int MainWindow::freezeValue() const { return search_->freezeValue(); }
void MainWindow::untickFreeze() { search_->setFreezeValue(0); }

void MainWindow::setRecordedHeartRates(const QString& maximum, const QString& resting) {
    identity_->setText(IdentityField::MaxHeartRate, maximum);
    identity_->setText(IdentityField::RestingHeartRate, resting);
}

void MainWindow::focusName() { identity_->focus(IdentityField::Name); }
void MainWindow::showHistory() { history_->show(evaluation_.history()); }
QString MainWindow::historyFirstDate() const { return history_->firstDate(); }

QString MainWindow::styleText(const QString& box) const { return styleOf(box).text(box); }

StylePanel& MainWindow::styleOf(const QString& box) const {
    if (screenStyle_->holds(box)) return *screenStyle_;
    return *printerStyle_;
}

// ---------------------------------------------------------------- start-up

bool MainWindow::load() {
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(1024, 768);
    if (isSmallScreen(screenSize.height())) chart_->resizeChart(chart_->chart().width(), kLowChartHeight);
    move(0, 0);
    resize(screenSize);
    // On a screen smaller than the window the first paint draws a scroll
    // bar, whose long translucent lines Qt hands to a helper thread: that
    // thread is started now, so the paint need not wait for it.
    const QSize client = qobject_cast<QScrollArea*>(centralWidget())->widget()->minimumSize();
    if (client.width() > screenSize.width() || client.height() > screenSize.height())
        QThreadPool::globalInstance()->start([] {});
    screenStyle_->close();
    printerStyle_->close();
    link_->close();
    fileList_->close();
    search_->hideValueList();
    create_->close();
    fileList_->showFolderLists(false);
    chart_->hidePointerCaption();
    chart_->setStretchPictures(true);
    chart_->setDroppedPicture("dummy.jpg");
    QDir::setCurrent(programFolder_);
    // A user who cannot write the program folder has a def4.txt of their
    // own, copied from the program folder's at the first start; when it
    // cannot be made, this run starts from the program folder's.
    const std::string& settingsFile = locations_.settingsFile;
    const bool ownSettings = provideOwnSettings(locations_);
    // A write of the settings that was ended midway left its temporary file.
    removeReplaceLeftovers(settingsFile);

    // Only a regular file is read; anything else counts as missing.
    const std::optional<SettingsLines> settings =
        readSettingsFileLines(ownSettings ? settingsFile : locations_.shippedSettingsFile);
    if (!settings) {
        showMessage(this, "def4.txt missing !");
        return false;
    }
    // Stored names without a folder (the default database's among them) lie
    // in the data folder.
    if (!locations_.ownProgramFolder && makeFolders(locations_.dataFolder)) QDir::setCurrent(qstr(locations_.dataFolder));
    focusNamePending_ = true;
    steps_->hideSeventhHeartRate();
    shown_.live = false;
    printerPresets_ = {1, 1, 1};

    // From here on a failing step is skipped.
    resumeTick();
    chart_->rememberStartSize();
    chart_->setCleared(false);
    steps_->hideSpeedUnitHeaders();
    fileList_->showFolderLists(true);
    settingsRead_ = *settings;
    applySettings(readSettings(*settings));
    records_->startUp();
    // What Exit compares with to find the lines this run changed.
    settingsAtStart_ = currentSettings();
    skipStep([this] { screenStyle_->colourHeartRateCaption(); });
    steps_->chooseUnit("SSOption5");
    return true;
}

void MainWindow::applySettings(const SettingsValues& v) {
    const auto& lines = styleLines();
    for (std::size_t i = 0; i < lines.size(); ++i) styleOf(lines[i].box).setText(lines[i].box, qstr(v.style[i]));
    for (const char* name : {"Text27", "Text28", "Text23"})
        styleOf(name).setText(name, styleText(name).replace(',', '.'));
    records_->setSavedDatabasePath(qstr(v.dbPath));
    heartRateState_.lastHrmFolder = qstr(v.lastHrmFolder);
    screenStyle_->setText("Text59", qstr(v.frameColour));
}

// ---------------------------------------------------------------- Exit

SettingsValues MainWindow::currentSettings() const {
    SettingsValues v;
    const auto& lines = styleLines();
    for (std::size_t i = 0; i < lines.size(); ++i) v.style[i] = str(styleText(lines[i].box));
    v.dbPath = str(records_->databasePath());
    v.lastHrmFolder = str(heartRateState_.lastHrmFolder);
    v.frameColour = str(styleText("Text59"));
    return v;
}

void MainWindow::writeSettingsFile() {
    // Written over the file as it stands now: the lines another run wrote
    // since start-up stay, unless this run changed them too.
    const std::string& path = locations_.settingsFile;
    const SettingsOutput written =
        writeSettingsOver(currentSettings(), settingsAtStart_, settingsRead_, readSettingsFileLines(path));
    const std::string& bytes = written.bytes;
    // One message, however many values could not be stored.
    const auto& kept = written.keptLines;
    if (std::find(kept.begin(), kept.end(), 26) != kept.end())
        showMessage(this, "The database path holds a line break and cannot be stored in def4.txt; the previous path is kept.");
    else if (!kept.empty())
        showMessage(this, "A setting holds a line break and cannot be stored in def4.txt; its previous value is kept.");
    // Written beside the old file, synced and renamed over it: a failed
    // write keeps the previous settings.
    if (!makeFolders(str(QFileInfo(qstr(path)).absolutePath())) || !replaceFile(path, bytes, *files_)) {
        const int error = errno;
        showMessage(this, settingsNotWrittenText(qstr(path), QString::fromLocal8Bit(std::strerror(error))));
    }
}

QString MainWindow::settingsNotWrittenText(const QString& path, const QString& reason) {
    return "The settings could not be written to " + path + " (" + reason + "); the previous settings are kept.";
}

void MainWindow::exitProgram() {
    if (ended_) return;
    pauseTick();
    if (endPrinterDocument_) endPrinterDocument_();
    update_->programEnds();
    writeSettingsFile();
    hide();
    ended_ = true;
    if (delayLoop_) delayLoop_->quit();
    programEnd_();
}

bool MainWindow::event(QEvent* e) {
    // The check of the database named by the settings file waits for the
    // window's first paint: the window is on screen at once, and a message
    // about the file stands over it.
    if (e->type() == QEvent::Paint && records_ && records_->namedDatabaseUnchecked())
        QTimer::singleShot(0, records_, &RecordsController::checkNamedDatabase);
    return QMainWindow::event(e);
}

void MainWindow::closeEvent(QCloseEvent* e) {
    exitProgram();
    e->accept();
}

void MainWindow::helpClicked() {
    // The viewer is always the program folder's, and runs there.
    const QString viewer = QDir(programFolder_).filePath("Tutorel");
    if (QFileInfo(viewer).isExecutable()) QProcess::startDetached(viewer, {}, programFolder_);
}

void MainWindow::delay() {
    if (ended_) return;
    QCoreApplication::processEvents();
    QEventLoop loop;
    QTimer::singleShot(600, &loop, &QEventLoop::quit);
    QEventLoop* outer = delayLoop_;
    delayLoop_ = &loop;
    if (!ended_) loop.exec();
    delayLoop_ = outer;
}

// ---------------------------------------------------------------- disciplines

void MainWindow::pauseTick() { tickTimer_->stop(); }
void MainWindow::resumeTick() { tickTimer_->start(kTickMs); }

void MainWindow::tick() {
    if (focusNamePending_) {
        identity_->focus(IdentityField::Name);
        focusNamePending_ = false;
    }
    identity_->setDisciplineCaption(steps_->discipline());
    steps_->convertSpeeds();
}

void MainWindow::unitClicked(const QString& option) {
    const DisciplineInfo* d = disciplineByOption(str(option));
    if (!d) return;
    chart_->setSlidersEnabled(!d->recovery);
    // Recovery has no pace: its unit captions are greyed until a speed unit is chosen.
    probe_->setUnitCaptionsEnabled(!d->recovery);
    evaluation_.setUnitMapping(d->recovery);  // xOffset and xDivisor
    history_->setHeader(d->recovery ? kRecoveryHeader : kSpeedHeader);
    setupDiscipline(d->word);
}

void MainWindow::setupDiscipline(const QString& word) {
    const DisciplineInfo* d = disciplineByWord(str(word));
    if (!d) return;
    pauseTick();
    steps_->setDiscipline(d->word);
    steps_->setSpeedHeader(d->label3);
    probe_->setPaceUnit(d->label21);
    steps_->focusFirstStep();
    fileList_->clearChoice();
    resumeTick();
}

void MainWindow::trainerLeft() {
    // Runs once the focus has arrived wherever the user sent it.
    QTimer::singleShot(0, this, [this] {
        if (shown_.imported)
            search_->focusSave();
        else
            steps_->focusFirstStep();
    });
}

// ---------------------------------------------------------------- commands

void MainWindow::calculateClicked() {
    if (!steps_->chosenUnit()) {
        showMessage(this, "Select Speed !");
        return;
    }
    exitOnFailure([this] {
        if (steps_->lactateText(0) == "0") enterHeartRateOnly();
        if (identity_->text(IdentityField::Name).isEmpty())
            identity_->focus(IdentityField::Name);
        else
            search_->focusSave();
        // The speeds just typed are converted now, not only at the next tick.
        steps_->convertSpeeds();
        calculate();
        // A recording's note goes into the comments once, after the first
        // calculation of the imported test; typed comments stay otherwise.
        if (recordingNote_) {
            search_->setComments(*recordingNote_);
            recordingNote_.reset();
        }
    });
}

void MainWindow::enterHeartRateOnly() { steps_->enterHeartRateOnly(); }

void MainWindow::leaveHeartRateOnly() {
    steps_->showLactates(true);
    steps_->clearSteps();
    identity_->clearName();
    steps_->setDiscipline("");
    identity_->setCreatedCaption("");
    // The grid and the name are gone: a test typed next is a new one.
    shown_.loadedDate.clear();
}

void MainWindow::clearAll() {
    steps_->clearSteps();
    identity_->clearName();
    steps_->clearSpareColumn();
    probe_->clear();
    identity_->clearTheRest();
    search_->setBackgroundValue(0);
    // No unit stays chosen once the discipline is forgotten.
    steps_->clearUnit();
    chart_->clearDragCaption();
    search_->setComments(" ");
    steps_->setDiscipline("");
    identity_->setCreatedCaption("");
    shown_.loadedDate.clear();
    history_->clear();
    evaluation_.clearHistory();
    evaluation_.clearTestResults();
    evaluation_.forgetCurrentFit();
    // The test shown alone has gone with the window's boxes: nothing prints
    // or reads it as a curve. A freeze series stays until "Freeze curve"
    // changes.
    if (!search_->freezeValue()) evaluation_.startFreezeSeries();
    heartRateState_.samples.clear();
    chart_->surface().clear();
}

void MainWindow::clearScreen() {
    chart_->chart().clearBackgroundPicture();
    chart_->setHeartRateSlider(0);
    chart_->setLactateSlider(0);
    chart_->setCleared(true);
    fileList_->clearChoice();
    search_->testList().clear();
    chart_->setTestPicture(QString());
    search_->clearValues();
    shown_.imported = false;
    chart_->surface().clear();
    chart_->setPictureDropped(false);
    clearAll();
    search_->refill();
    chart_->restoreStartSize();
    search_->setFreezeValue(0);
}

// ---------------------------------------------------------------- calculation

TestSheet MainWindow::testSheet() const {
    TestSheet t;
    t.name = identity_->text(IdentityField::Name);
    t.breed = identity_->text(IdentityField::Breed);
    t.age = identity_->text(IdentityField::Age);
    t.sex = identity_->text(IdentityField::Sex);
    t.stable = identity_->text(IdentityField::Stable);
    t.trainer = identity_->text(IdentityField::Trainer);
    t.maxHeartRate = identity_->text(IdentityField::MaxHeartRate);
    for (int z = 0; z < 5; ++z) t.zones[static_cast<std::size_t>(z)] = identity_->zoneText(z);
    t.disciplineCaption = identity_->disciplineCaption();
    t.steps = steps_->steps();
    t.speedsInMs = steps_->convertedSpeeds();
    t.heartRateOnly = steps_->heartRateOnly();
    t.recovery = steps_->recoveryChosen();
    t.discipline = steps_->discipline();
    t.speedHeading = steps_->speedHeader();
    t.freezeValue = search_->freezeValue();
    t.comments = search_->comments();
    t.probeLactate = probe_->lactateText();
    t.probeHeartRate = probe_->heartRateText();
    t.probeSpeed = probe_->speedText();
    t.probePace = probe_->paceCaption();
    t.testPicture = chart_->testPicture();
    t.droppedPicture = chart_->droppedPicture();
    for (const chart::StyleBoxInfo& b : chart::styleBoxes()) t.styleTexts[QString::fromLatin1(b.box)] = styleText(b.box);
    t.shown = shown_;
    return t;
}

void MainWindow::calculate() {
    const evaluation::CalcInputs in = calcInputsOf(testSheet());
    const evaluation::CalcOutputs out = evaluation_.calculate(in, chart_->surface());
    // What the run wrote into the grid goes back into the boxes, each write
    // running the box's change rule.
    for (int i = 0; i < StepGrid::kSteps; ++i)
        if (out.lactates[i] != in.steps[i].lactate) steps_->setLactateText(i, qstr(out.lactates[i]));
    if (out.firstHeartRate != in.steps[0].heartRate) steps_->setHeartRateText(0, qstr(out.firstHeartRate));
    shown_.liveAxis = out.liveAxis;
    if (out.slider2Max) chart_->setLactateSliderMaximum(*out.slider2Max);
    showHistory();
    emit calculated();
}

void MainWindow::compareTests() {
    evaluation::compareTests(evaluation_, steps_->recoveryChosen(), chart_->surface());
    showHistory();
}

// ---------------------------------------------------------------- the chart's picture and pointer

void MainWindow::pictureDropped() {
    // A picture goes only under an empty step grid.
    if (!steps_->lactateText(0).isEmpty() || !steps_->heartRateText(0).isEmpty()) return;
    const QString name = bareFileName(fileList_->chosenFile());
    const QString path = name.isEmpty() ? QString() : QDir(fileList_->folder()).filePath(name);
    chart_->dropPicture(path, name);
    fileList_->close();
}

void MainWindow::showPointerReading(const QPointF& position) {
    if (search_->freezeValue() != 1) return;
    const evaluation::ChartPoint p = evaluation::pointerPosition(chart_->surface(), position.x(), position.y());
    const std::optional<evaluation::PointerHit> hit = evaluation::frozenCurveAt(evaluation_.frozenPoints(), p.x, p.y);
    if (!hit) return;
    chart_->showPointerCaption(position.toPoint(), qstr(evaluation::pointerCaption(hit->curve)));
    // Pointer moves during the wait run this handler again inside it; each
    // run hides the label when its own wait ends.
    delay();
    chart_->hidePointerCaption();
}

}  // namespace harvel
