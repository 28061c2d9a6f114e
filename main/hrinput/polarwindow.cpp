/*
 * Builds the "Polar" import window from fixed-position widgets, lists the .hrm files of its
 * current folder and reads a clicked file into one shared recording that the sample list, the mark
 * boxes and the extraction all use. Reading first clears what was shown, sets the remembered
 * folder, feeds the stored samples to the sample store and keeps the recording only when it was
 * read well enough. Focus coming back from another non-modal window of the program runs
 * activate(). "Extract Polardata" and "Close" both hide the window before emitting importFinished.
 */
#include "hrinput/polarwindow.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QWindow>

#include "hrinput/folderlist.h"
#include "hrinput/samplelist.h"

namespace harvel::hrinput {
namespace {

// The file of `folder` named `name`, matched without regard to case when no
// file has exactly that name; empty when there is none.
QString findFile(const QDir& folder, const QString& name) {
    // The exact name wins. The case-blind scan is only the fallback, and it takes the first match
    // in entryList order.
    if (QFileInfo(folder.filePath(name)).isFile()) return folder.filePath(name);
    for (const QString& entry : folder.entryList(QDir::Files))
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder.filePath(entry);
    return {};
}

// Names and positions a widget, then returns it, so each child is made, placed and stored in one
// statement.
template <class W>
W* placed(W* w, const QString& name, int left, int top, int width, int height) {
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

}  // namespace

// folder_ starts at the working directory; lastFolder is first used by activate().
PolarWindow::PolarWindow(SampleStore& samples, QString& lastFolder, MessageSink showMessage, QWidget* parent)
    : QWidget(parent, Qt::Window),
      samples_(samples),
      lastFolder_(lastFolder),
      showMessage_(std::move(showMessage)),
      folder_(QDir::currentPath()) {
    setObjectName("Polar");
    setWindowTitle("Polar");
    // build() must run first: refreshFileList() fills folderList_ and fileList_, which it makes.
    build();
    refreshFileList();
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, &PolarWindow::focusWindowChanged);
}

PolarWindow::~PolarWindow() = default;

void PolarWindow::build() {
    setFixedSize(780, 500);
    driveList_ = placed(new QComboBox(this), "Drive1", 10, 10, 200, 24);
    for (const QFileInfo& root : QDir::drives()) driveList_->addItem(root.absolutePath());
    folderList_ = placed(new QListWidget(this), "Dir1", 10, 40, 200, 210);
    fileList_ = placed(new QListWidget(this), "File1", 10, 260, 200, 230);

    auto* heading = placed(new QLabel(this), "Label1", 220, 10, 340, 16);
    heading->setText("Pulse     Pace      Altitude         Time");
    auto* units = placed(new QLabel(this), "Label2", 220, 28, 340, 16);
    units->setText("b/min   km/h*10  meter  ");
    sampleList_ = placed(new QListView(this), "List1", 220, 48, 330, 410);
    sampleList_->setUniformItemSizes(true);
    sampleList_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sampleModel_ = new SampleListModel(this);
    sampleList_->setModel(sampleModel_);
    auto* intervalCaption = placed(new QLabel(this), "Label3", 220, 468, 100, 20);
    intervalCaption->setText("Sample interval");
    intervalLabel_ = placed(new QLabel(this), "Label4", 330, 468, 100, 20);

    timeEvents_ = placed(new QGroupBox(this), "Frame1", 560, 10, 210, 250);
    timeEvents_->setTitle("Time Events");
    // Box i sits at row i/2, column i%2, so each start/end pair extractSteps reads stands side by
    // side. For example, i = 5 gives row 2, column 1, which is left 110, top 97.
    for (std::size_t i = 0; i < kMarkBoxes; ++i) {
        const int row = static_cast<int>(i / 2), column = static_cast<int>(i % 2);
        markBoxes_[i] = placed(new QLineEdit(timeEvents_), QString("Text1(%1)").arg(i), 10 + column * 100,
                               25 + row * 36, 90, 26);
    }
    extractButton_ = placed(new QPushButton(this), "Command1", 560, 280, 210, 32);
    extractButton_->setText("Extract Polardata");
    closeButton_ = placed(new QPushButton(this), "Command2", 560, 322, 210, 32);
    closeButton_->setText("Close");

    connect(extractButton_, &QPushButton::clicked, this, &PolarWindow::extract);
    connect(closeButton_, &QPushButton::clicked, this, &PolarWindow::closeWithoutSteps);
    connect(driveList_, &QComboBox::activated, this, [this] { setFolder(driveList_->currentText()); });
    connect(folderList_, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { setFolder(item->data(Qt::UserRole).toString()); });
    connect(fileList_, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { readFile(item->text()); });
}

void PolarWindow::focusWindowChanged(QWindow* window) {
    // The flag is left as it is, so coming back from another program does not re-activate the
    // window.
    if (!window) return;  // another program took the focus
    if (window == windowHandle()) {
        // The flag starts true, so the first focus on this window also activates it.
        if (cameFromProgramWindow_) {
            cameFromProgramWindow_ = false;
            activate();
        }
    } else if (window->modality() == Qt::NonModal) {
        cameFromProgramWindow_ = true;  // message boxes are not windows of the program's own
    }
}

void PolarWindow::activate() {
    clearShown();
    setFolder(lastFolder_);
}

bool PolarWindow::setFolder(const QString& path) {
    const QFileInfo info(path);
    // On failure, folder_ and both lists stay as they were.
    if (path.isEmpty() || !info.isDir()) return false;
    // Makes the path absolute and drops any trailing slash, so "/data/" becomes "/data".
    folder_ = QDir(info.absoluteFilePath()).absolutePath();
    refreshFileList();
    return true;
}

void PolarWindow::refreshFileList() {
    listFolderPath(*folderList_, folder_);
    const QDir dir(folder_);
    fileList_->clear();
    QStringList files;
    // Keeps names ending in .hrm in any case, sorted by name without regard to case.
    for (const QString& name : dir.entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (name.endsWith(".hrm", Qt::CaseInsensitive)) files << name;
    fileList_->addItems(files);
}

void PolarWindow::clearShown() {
    for (QLineEdit* b : markBoxes_) b->setText("");
    sampleModel_->clear();
    shown_.reset();
    shownPath_.clear();
}

void PolarWindow::readFile(const QString& fileName) {
    clearShown();
    const QDir dir(folder_);
    // Set before the file is looked for, so even a failed reading changes where activate() returns
    // to.
    lastFolder_ = folder_.endsWith('/') ? folder_ : folder_ + "/";

    // The recording of a test is the file of its series ending in 1 (or 2).
    const std::vector<std::string> candidates = candidateNames(fileName.toStdString());
    QString path;
    // Tries the candidates in order; once one is found, the rest are skipped.
    for (const std::string& c : candidates)
        if (path.isEmpty()) path = findFile(dir, QString::fromStdString(c));
    if (path.isEmpty()) {
        const QString names = candidates.empty() ? fileName
                                                 : QString::fromStdString(candidates[0]) + " or " +
                                                       QString::fromStdString(candidates[1]);
        showMessage_(this, "No file " + names + " in this folder !");
        return;
    }
    QFile file(path);
    // The size is checked before opening. The read below stops one byte past the limit, which
    // bounds a file that grew after this check.
    if (QFileInfo(path).size() > qint64(kMaxRecordingBytes)) {
        showMessage_(this, kTooLargeMessage);
        return;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        showMessage_(this, "The file " + QFileInfo(path).fileName() + " can't be read.");
        return;
    }
    const QByteArray bytes = file.read(qint64(kMaxRecordingBytes) + 1);
    auto rec = std::make_shared<HrmRecording>(readHrm(std::string_view(bytes.constData(), std::size_t(bytes.size()))));

    intervalLabel_->setText(QString::fromStdString(cp1252ToUtf8(rec->intervalText)));
    // Only these two statuses fill the mark boxes.
    if (rec->status == HrmStatus::Ok || rec->status == HrmStatus::NoTimeEvents)
        for (std::size_t i = 0; i < kMarkBoxes; ++i) markBoxes_[i]->setText(QString::fromStdString(rec->marks[i]));
    // Any other status shows its message, and shown_ stays empty after clearShown().
    if (rec->status != HrmStatus::Ok) {
        showMessage_(this, QString::fromStdString(rec->message));
        // A recording without time events still hands over the header
        // values it read; it has no samples and no steps.
        if (rec->status == HrmStatus::NoTimeEvents) {
            shown_ = rec;
            shownPath_ = path;
        }
        return;
    }
    for (const HrmSample& s : rec->samples)
        if (s.stored && !samples_.add({s.speed, s.heartRate})) break;
    shown_ = rec;
    shownPath_ = path;
    sampleModel_->show(shown_);
}

void PolarWindow::extract() {
    // The marks are read at click time, so edits made in the boxes count.
    std::array<std::string, kMarkBoxes> marks;
    for (std::size_t i = 0; i < kMarkBoxes; ++i) marks[i] = markBoxes_[i]->text().toStdString();
    // shown_ may be null. Its hand-over then keeps its defaults, with closed false.
    const ImportHandOver handOver = extractionHandOver(shown_.get(), marks);
    hide();
    emit importFinished(handOver);
}

void PolarWindow::closeWithoutSteps() {
    ImportHandOver handOver;
    handOver.closed = true;
    hide();
    emit importFinished(handOver);
}

}  // namespace harvel::hrinput
