#include "window/mainwindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSaveFile>
#include <QScreen>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "chart/chartbox.h"
#include "window/dialogs.h"
#include "core/disciplines.h"
#include "window/modulestate.h"
#include "core/numbers.h"
#include "core/settings.h"

namespace harvel {

ModuleState& moduleState() {
    static ModuleState state;
    return state;
}

namespace {

std::string str(const QString& s) { return s.toStdString(); }
QString qstr(const std::string& s) { return QString::fromStdString(s); }

// The change rule of the step grid: every "," becomes ".".
void commaRule(TextBox* b) {
    b->onChange = [b] {
        QString t = b->text();
        if (t.contains(',')) b->setText(t.replace(',', '.'));
    };
}

QChar commaKey(QChar c) { return c == ',' ? QChar('.') : c; }

}  // namespace

MainWindow::MainWindow(const QString& programFolder, QWidget* parent)
    : QMainWindow(parent), programFolder_(QDir(programFolder).absolutePath()) {
    setObjectName("laktat");
    setWindowTitle("Harvel Morrow");
    setWindowIcon(QIcon(programFolder_ + "/Harvel_Logo.bmp"));
    programEnd = [] {
        std::fflush(nullptr);
        std::_Exit(0);
    };

    auto* client = new QWidget(this);
    client->setObjectName("laktatClient");
    client->setMinimumSize(px(15135), px(10800));
    setCentralWidget(client);
    QFont base(QStringLiteral("Sans Serif"));
    base.setStyleHint(QFont::SansSerif);
    base.setPointSizeF(8.25);
    client->setFont(base);

    buildMenu();
    // The step grid comes first: its eighteen boxes are the window's first tab stops.
    buildStepGrid(client);
    buildIdentity(client);
    buildProbePanel(client);
    buildHistory(client);
    buildChart(client);
    buildPanels(client);
    Text62 = new TextBox(client);
    Text62->setObjectName("Text62");
    Text62->setText("Text62");
    Text62->setGeometry(px(420), px(9570), px(765), px(585));
    Text62->setStyleSheet("QLineEdit { border: none; background: palette(button); color: palette(button); }");
    Text62->lower();

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    connect(Timer1, &QTimer::timeout, this, &MainWindow::tick);
    Winsock1 = new QObject(this);
    Winsock1->setObjectName("Winsock1");

    wireInputRules();
    wireStylePanels();
    wireBackground();
    wireProbe();
    wireRecords();  // File1, Combo1, List1, Save, Create, Erase

    connect(menu["Pja"], &QAction::triggered, this, &MainWindow::onlyHrYes);
    connect(menu["Pnej"], &QAction::triggered, this, &MainWindow::onlyHrNo);
    connect(menu["Help"], &QAction::triggered, this, &MainWindow::helpClicked);
    connect(menu[QString::fromUtf8("Skärm")], &QAction::triggered, this, [this] { Frame1->show(); Frame1->raise(); });
    connect(menu["Skrivare"], &QAction::triggered, this, [this] {
        Frame2->show();
        Frame2->raise();
        Command13->setEnabled(true);
    });
    connect(menu["dbas1"], &QAction::triggered, this, [this] {
        fileListPictures = false;
        fillista->show();
        fillista->raise();
        filePattern = "*.mdb";
        setDirPath(dirPath);
        fillista->setCaption("Select database (DblClick)");
        searchActive = true;
    });
    Command12->onClick = [this] { Frame1->hide(); };
    Command13->onClick = [this] { Frame2->hide(); };
    Command7->onClick = [this] { fillista->hide(); };
    Command9->onClick = [this] { calculateClicked(); };
    SSCOmmand15->onClick = [this] { clearScreen(); };
    SSCommand6->onClick = [this] { exitProgram(); };
    SSCheck2->onClick = [this] { freezeClicked(); };
    SSCommand8->onClick = [this] {
        Combo1->show();
        SSFrame2->show();
        if (refillSearchList) refillSearchList();
        Combo1->show();
        Combo1->setFocus();
    };

    // The file-list panel: folders, files and the database chosen in them.
    Dir1->onDblClick = [this] {
        if (auto* item = Dir1->currentItem()) setDirPath(QDir(dirPath).absoluteFilePath(item->text()));
    };
    connect(Dir1, &QListWidget::itemDoubleClicked, this, [this] { Dir1->onDblClick(); });
    connect(Drive1, &QComboBox::activated, this, [this] { setDirPath(Drive1->currentText()); });
    connect(File1, &QListWidget::itemClicked, this, [this] { if (File1->onClick) File1->onClick(); });
    connect(File1, &QListWidget::itemDoubleClicked, this, [this] { if (File1->onDblClick) File1->onDblClick(); });
    for (const QFileInfo& root : QDir::drives()) Drive1->addItem(root.absolutePath());
}

MainWindow::~MainWindow() = default;

bool MainWindow::heartRateOnly() const { return lakt[0]->isHidden(); }

OptionButton* MainWindow::chosenUnit() const {
    for (const auto& [name, option] : unitOption)
        if (option->value()) return option;
    return nullptr;
}

void MainWindow::wireInputRules() {
    for (int i = 0; i < 6; ++i) {
        for (TextBox* b : {lakt[i], temp[i]}) {
            b->onKeyPress = commaKey;
            commaRule(b);
        }
        puls[i]->onKeyPress = commaKey;
        commaRule(xBox[i]);
    }
    for (Label* l : {Label18, Label25, Label58, Label65})
        l->onChange = [l] {
            QString c = l->caption();
            if (c.contains(',')) l->setCaption(c.replace(',', '.'));
        };
    Text56->onKeyPress = [](QChar c) { return (c >= 'a' && c <= 'z') ? QChar(c.unicode() - 32) : c; };
    Text60->onLostFocus = [this] {
        // Runs once the focus has arrived wherever the user sent it.
        QTimer::singleShot(0, this, [this] {
            if (importedTest)
                Command6->setFocus();
            else if (!lakt[0]->isHidden())
                lakt[0]->setFocus();
            else
                puls[0]->setFocus();
        });
    };
}

// ---------------------------------------------------------------- start-up

bool MainWindow::load() {
    const QSize screenSize = screen() ? screen()->geometry().size() : QSize(1024, 768);
    if (isSmallScreen(screenSize.height())) sizeChart(lakta->width(), kLowChartHeight);
    move(0, 0);
    resize(screenSize);
    for (QWidget* w : {static_cast<QWidget*>(Frame1), static_cast<QWidget*>(Frame2), static_cast<QWidget*>(SSFrame3),
                       static_cast<QWidget*>(fillista), static_cast<QWidget*>(Combo1), static_cast<QWidget*>(Frame5),
                       static_cast<QWidget*>(Drive1), static_cast<QWidget*>(Dir1), static_cast<QWidget*>(Label80)})
        w->hide();
    stretchPicture = true;
    droppedPicture = "dummy.jpg";
    QDir::setCurrent(programFolder_);
    moduleState().appFolder = programFolder_;

    // Only a regular file is read; anything else counts as missing.
    const std::optional<SettingsValues> settings = readSettingsFile(str(QDir(programFolder_).filePath("def4.txt")));
    if (!settings) {
        showMessage(this, "def4.txt missing !");
        return false;
    }
    focusIdPending = true;
    puls[6]->hide();
    liveMode = false;
    recalcPending = false;
    CommonDialog1 = {1, 1, 1};

    // From here on a failing step is skipped.
    Timer1->setInterval(300);
    Timer1->start();
    chartWidth = lakta->width();
    chartHeight = lakta->height();
    chartCleared = false;
    Label15->hide();
    Label50->hide();
    Drive1->show();
    Dir1->show();
    applySettings(*settings);
    applyDatabasePath();
    ensureDefaultDatabase();
    searchFieldName = "Namn";
    skipStep([this] {
        QPalette p = Label54->palette();
        const chart::Colour c = chart::paletteColourOf(str(styleBox["Text45"]->text()));
        p.setColor(QPalette::WindowText, QColor(chart::redOf(c), chart::greenOf(c), chart::blueOf(c)));
        Label54->setPalette(p);
    });
    unitOption["SSOption5"]->setValue(true);
    return true;
}

void MainWindow::applySettings(const SettingsValues& v) {
    const auto& lines = styleLines();
    for (std::size_t i = 0; i < lines.size(); ++i) styleBox[lines[i].box]->setText(qstr(v.style[i]));
    for (const char* name : {"Text27", "Text28", "Text23"})
        styleBox[name]->setText(styleBox[name]->text().replace(',', '.'));
    savedDbPath = qstr(v.dbPath);
    moduleState().lastHrmFolder = qstr(v.lastHrmFolder);
    savedFrameColor = frameColourValue(v.frameColour);
    styleBox["Text59"]->setText(qstr(v.frameColour));
    settingsAsRead_ = v;
    settingsAtStart_ = currentSettings();
    settingsAtStart_.dbPath = str(savedDbPath);
}

void MainWindow::applyDatabasePath() {
    const PathSplit split = splitPath(str(savedDbPath));
    dbFolder = qstr(split.folder);
    dbFileName = qstr(split.fileName);
    workName = dbFileName;
    std::string beforePoint;
    if (pathBeforeFirstPoint(str(savedDbPath), beforePoint)) Text55->setText(qstr(beforePoint));
    dirPath = programFolder_;
    if (!dbFolder.isEmpty() && QFileInfo(dbFolder).isDir()) dirPath = QDir(dbFolder).absolutePath();
    setDirPath(dirPath);  // the folder list shows it, the file list follows
    if (dbFileName == "Start.mdb") {
        dbFolder = programFolder_ + "/";
        dbPath = QDir::current().filePath("Start.mdb");
    } else {
        dbPath = savedDbPath;
    }
}

// ---------------------------------------------------------------- Exit

SettingsValues MainWindow::currentSettings() const {
    SettingsValues v;
    const auto& lines = styleLines();
    for (std::size_t i = 0; i < lines.size(); ++i) v.style[i] = str(styleBox.at(lines[i].box)->text());
    v.dbPath = str(dbPath);
    v.lastHrmFolder = str(moduleState().lastHrmFolder);
    v.frameColour = str(styleBox.at("Text59")->text());
    return v;
}

void MainWindow::writeSettingsFile() {
    const SettingsOutput written = writeSettings(currentSettings(), settingsAsRead_, settingsAtStart_);
    const std::string& bytes = written.bytes;
    // One message, however many values could not be stored.
    const auto& kept = written.keptLines;
    if (std::find(kept.begin(), kept.end(), 26) != kept.end())
        showMessage(this, "The database path holds a line break and cannot be stored in def4.txt; the previous path is kept.");
    else if (!kept.empty())
        showMessage(this, "A setting holds a line break and cannot be stored in def4.txt; its previous value is kept.");
    // Written beside the old file and renamed over it: a failed write keeps
    // the previous settings.
    QSaveFile out(QDir::current().filePath("def4.txt"));
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()) ||
        !out.commit())
        std::fprintf(stderr, "Harvel: def4.txt could not be written; the previous settings are kept\n");
}

void MainWindow::exitProgram() {
    if (ended_) return;
    Timer1->stop();
    if (endPrinterDocument) endPrinterDocument();
    writeSettingsFile();
    hide();
    ended_ = true;
    if (delayLoop_) delayLoop_->quit();
    programEnd();
}

void MainWindow::closeEvent(QCloseEvent* e) {
    exitProgram();
    e->accept();
}

void MainWindow::helpClicked() {
    const QString viewer = QDir::current().filePath("Tutorel");
    if (QFileInfo(viewer).isExecutable()) QProcess::startDetached(viewer, {}, QDir::currentPath());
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

void MainWindow::tick() {
    if (focusIdPending) {
        Text4->setFocus();
        focusIdPending = false;
    }
    Label23->setCaption(curDiscipline);
    convertSpeeds();
}

void MainWindow::convertSpeeds() {
    std::array<std::string, 6> typed;
    for (int i = 0; i < 6; ++i) typed[i] = str(temp[i]->text());
    const TickWrites w = convertSteps(str(curDiscipline), typed);
    for (std::size_t i = 0; i < w.xTexts.size(); ++i) {
        if (i < w.metersPerMin.size()) stepMetersPerMin[i] = qstr(w.metersPerMin[i]);
        xBox[i]->setText(qstr(w.xTexts[i]));
    }
}

void MainWindow::unitClicked(const QString& option) {
    const DisciplineInfo* d = disciplineByOption(str(option));
    if (!d) return;
    Slider1->setEnabled(!d->recovery);
    Slider2->setEnabled(!d->recovery);
    // Recovery has no pace: its unit captions are greyed until a speed unit is chosen.
    for (Label* l : {Label60, Label66, Label19, Label61}) l->setEnabled(!d->recovery);
    evaluation.setUnitMapping(d->recovery);  // xOffset and xDivisor
    Frame4->setCaption(d->recovery ? kRecoveryHeader : kSpeedHeader);
    setupDiscipline(d->word);
}

void MainWindow::setupDiscipline(const QString& word) {
    const DisciplineInfo* d = disciplineByWord(str(word));
    if (!d) return;
    Timer1->stop();
    curDiscipline = d->word;
    Label3->setCaption(d->label3);
    Label21->setCaption(d->label21);
    if (!lakt[0]->isHidden())
        lakt[0]->setFocus();
    else
        puls[0]->setFocus();
    File1->clearSelection();
    File1->setCurrentItem(nullptr);
    Timer1->start(300);
}

// ---------------------------------------------------------------- commands

void MainWindow::calculateClicked() {
    if (!chosenUnit()) {
        showMessage(this, "Select Speed !");
        return;
    }
    exitOnFailure([this] {
        if (lakt[0]->text() == "0") onlyHrYes();
        if (Text4->text().isEmpty())
            Text4->setFocus();
        else
            Command6->setFocus();
        // The speeds just typed are converted now, not only at the next tick.
        convertSpeeds();
        beräkna();
        // A recording's note goes into the comments once, after the first
        // calculation of the imported test; typed comments stay otherwise.
        ModuleState& m = moduleState();
        if (m.hrmNotePending) {
            Text56->setText(m.hrmNote);
            m.hrmNotePending = false;
        }
    });
}

void MainWindow::onlyHrYes() {
    for (TextBox* b : lakt) {
        b->setText("0.1");
        b->hide();
    }
    Label1->hide();
}

void MainWindow::onlyHrNo() {
    for (TextBox* b : lakt) b->show();
    Label1->show();
    clearStepsAndName();
    curDiscipline.clear();
    Label24->setCaption("");
}

void MainWindow::clearStepsAndName() {
    for (int i = 0; i < 6; ++i) {
        lakt[i]->setText("");
        puls[i]->setText("");
        temp[i]->setText("");
    }
    for (QString& m : stepMetersPerMin) m.clear();
    for (TextBox* b : xBox) b->setText("");
    for (TextBox* b : {Text4, Text5, Text6, Text7}) b->setText("");
}

void MainWindow::raderaAllt() {
    clearStepsAndName();
    for (TextBox* b : Text49) b->setText("");
    for (TextBox* b : {Text1, Text2, Text3}) b->setText("");
    for (Label* l : {Label18, Label25, Label58, Label65}) l->setCaption("");
    for (TextBox* b : {Text21, Text57, Text8, Text60}) b->setText("");
    for (Label* l : Label64) l->setCaption("");
    Text58->setText("");
    label68->setCaption("");
    Label69->setCaption("");
    SSCheck1->setValue(0);
    // No unit stays chosen once the discipline is forgotten.
    for (const auto& [name, option] : unitOption) option->setValue(false);
    Label73->setCaption("");
    Text56->setText(" ");
    curDiscipline.clear();
    Label24->setCaption("");
    loadedTestDate.clear();
    for (int k = 0; k < 6; ++k)
        for (Label* l : {history.labelx[k], history.datex[k], history.VLA4[k], history.Vla2[k], history.Hr2x[k],
                         history.Hr4x[k], history.Hr5[k], history.Hr10[k], history.Hr20[k]})
            l->setCaption("");
    for (int k = 0; k < 5; ++k)
        for (Label* l : {history.V200P[k], history.Vla4P[k], history.Vla2P[k], history.Hr2P[k], history.Hf4P[k],
                         history.H5p[k], history.H10p[k], history.H20p[k]})
            l->setCaption("");
    evaluation.history.clear();
    evaluation.clearTestResults();
    evaluation.laFitValid = evaluation.hrFitValid = false;  // no curve is shown any more
    moduleState().SampleCount = 0;
    lakta->surface().clear();
}

void MainWindow::clearScreen() {
    lakta->clearBackgroundPicture();
    Slider1->setValue(0);
    Slider2->setValue(0);
    chartCleared = true;
    File1->clearSelection();
    File1->setCurrentItem(nullptr);
    List1->clear();
    testPicture.clear();
    Combo1->clear();
    importedTest = false;
    lakta->surface().clear();
    pictureSet = false;
    raderaAllt();
    SSCommand8->click();
    sizeChart(chartWidth, chartHeight);
    SSCheck2->setValue(0);
}

void MainWindow::freezeClicked() { evaluation.freezeChanged(lakta->surface()); }

// ---------------------------------------------------------------- calculation

evaluation::CalcInputs MainWindow::calcInputs() const {
    evaluation::CalcInputs in;
    for (int i = 0; i < 6; ++i) {
        in.lakt[i] = str(lakt[i]->text());
        in.puls[i] = str(puls[i]->text());
        in.temp[i] = str(temp[i]->text());
        in.xText[i] = str(xBox[i]->text());
    }
    in.laktVisible = !lakt[0]->isHidden();
    in.recovery = unitOption.at("Option8")->value();
    in.freezeValue = SSCheck2->value();
    auto style = [this](const char* name) { return str(styleBox.at(name)->text()); };
    in.style.Text22 = style("Text22");
    in.style.Text23 = style("Text23");
    in.style.Text24 = style("Text24");
    in.style.Text25 = style("Text25");
    in.style.Text42 = style("Text42");
    in.style.Text44 = style("Text44");
    in.style.Text45 = style("Text45");
    in.style.Text59 = style("Text59");
    in.style.Text43 = style("Text43");
    in.style.Text46 = style("Text46");
    in.style.Text32 = style("Text32");
    in.style.Text36 = style("Text36");
    in.style.Text37 = style("Text37");
    in.importedTest = importedTest;
    in.liveMode = liveMode;
    in.liveAxis = liveAxis;
    in.curDiscipline = str(curDiscipline);
    in.loadedTestDate = str(loadedTestDate);
    return in;
}

void MainWindow::beräkna() {
    const evaluation::CalcInputs in = calcInputs();
    const evaluation::CalcOutputs out = evaluation.beräkna(in, lakta->surface());
    // What the run wrote into the grid goes back into the boxes, each write
    // running the box's change rule.
    for (int i = 0; i < 6; ++i)
        if (out.lakt[i] != in.lakt[i]) lakt[i]->setText(qstr(out.lakt[i]));
    if (out.puls1 != in.puls[0]) puls[0]->setText(qstr(out.puls1));
    liveAxis = out.liveAxis;
    if (out.slider2Max) Slider2->setMaximum(*out.slider2Max);
    showHistory();
    if (afterCalculation) afterCalculation();
}

void MainWindow::showHistory() {
    const evaluation::HistoryTable& h = evaluation.history;
    auto show = [](const auto& labels, const auto& texts) {
        for (std::size_t k = 0; k < labels.size(); ++k) labels[k]->setCaption(qstr(texts[k]));
    };
    show(history.datex, h.datex);
    show(history.labelx, h.labelx);
    show(history.Vla2, h.Vla2);
    show(history.VLA4, h.VLA4);
    show(history.Hr2x, h.Hr2x);
    show(history.Hr4x, h.Hr4x);
    show(history.Hr5, h.Hr5);
    show(history.Hr10, h.Hr10);
    show(history.Hr20, h.Hr20);
    show(history.V200P, h.V200P);
    show(history.Vla2P, h.Vla2P);
    show(history.Vla4P, h.Vla4P);
    show(history.Hr2P, h.Hr2P);
    show(history.Hf4P, h.Hf4P);
    show(history.H5p, h.H5p);
    show(history.H10p, h.H10p);
    show(history.H20p, h.H20p);
}

void MainWindow::sizeChart(int width, int height) {
    // The drawing area follows at once, also while the window is not shown yet.
    lakta->resize(width, height);
    lakta->screen().resize(QSize(width, height));
}

// ---------------------------------------------------------------- file list

void MainWindow::setDirPath(const QString& path) {
    QFileInfo info(path);
    if (!info.isDir()) return;
    dirPath = info.absoluteFilePath();
    Dir1->clear();
    QDir dir(dirPath);
    if (!dir.isRoot()) Dir1->addItem("..");
    for (const QString& sub : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        Dir1->addItem(sub);
    refreshFileList();
}

void MainWindow::refreshFileList() {
    File1->clear();
    QDir dir(dirPath);
    for (const QString& name : dir.entryList({filePattern}, QDir::Files, QDir::Name | QDir::IgnoreCase))
        File1->addItem(name);
}

}  // namespace harvel
