#include "window/filelist.h"

#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <utility>

#include "hrinput/folderlist.h"
#include "window/layout.h"

namespace harvel {

using namespace layout;

namespace {

// Mouse presses on a list, before the list itself sees them.
class PressFilter : public QObject {
public:
    PressFilter(std::function<bool(const QPoint&)> pressed, QObject* parent)
        : QObject(parent), pressed_(std::move(pressed)) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::MouseButtonPress) return QObject::eventFilter(watched, event);
        return pressed_(static_cast<QMouseEvent*>(event)->position().toPoint());
    }

private:
    std::function<bool(const QPoint&)> pressed_;
};

}  // namespace

FileListPanel::FileListPanel(QWidget* client)
    : QObject(client), client_(client), tabsAfter_(lastTabStop(client->window())) {}

void FileListPanel::build() {
    frame_ = frame(client_, "fillista", caption_, 60, 60, 4545, 3675);
    frame_->setCaptionColour(kRed);
    drives_ = place(new QComboBox(frame_), "Drive1", 150, 630, 1815, 315);
    folders_ = place(new ListBox(frame_), "Dir1", 90, 1260, 1875, 2115);
    files_ = place(new ListBox(frame_), "File1", 2340, 1230, 2025, 2235);
    closeButton_ = button(frame_, "Command7", "Close", 2340, 270, 975, 345);
    eraseButton_ = button(frame_, "Command8", "Erase", 3390, 270, 975, 345);

    closeButton_->onClick = [this] { close(); };
    eraseButton_->onClick = [this] { emit eraseClicked(); };
    folders_->onDblClick = [this] {
        if (auto* item = folders_->currentItem()) setFolder(item->data(Qt::UserRole).toString());
    };
    connect(folders_, &QListWidget::itemDoubleClicked, this, [this] { folders_->onDblClick(); });
    connect(drives_, &QComboBox::activated, this, [this] { setFolder(drives_->currentText()); });
    files_->onClick = [this] { emit fileClicked(); };
    files_->onDblClick = [this] { emit fileDoubleClicked(); };
    // A double click is one choice: the list reports the release that ends
    // it as one more click, which is not passed on (a refused file says so
    // once). The next press starts a new gesture.
    connect(files_, &QListWidget::itemClicked, this, [this] {
        if (std::exchange(endingDoubleClick_, false)) return;
        files_->onClick();
    });
    connect(files_, &QListWidget::itemDoubleClicked, this, [this] {
        endingDoubleClick_ = true;
        files_->onDblClick();
    });
    files_->viewport()->installEventFilter(new PressFilter([this](const QPoint& p) { return pressed(p); }, files_));
    for (const QFileInfo& root : QDir::drives()) drives_->addItem(root.absolutePath());
    showFolderLists(folderListsShown_);
    placeInTabOrder(frame_, tabsAfter_);
}

void FileListPanel::open(const QString& pattern) {
    if (!built()) build();
    frame_->show();
    frame_->raise();
    pattern_ = pattern;
}

void FileListPanel::openForDatabases() {
    pictures_ = false;
    open("*.mdb");
    setFolder(folder_);
    setCaption("Select database (DblClick)");
}

void FileListPanel::openForPictures() {
    pictures_ = true;
    const bool first = !built();
    open("*.bmp");
    // The folder list is made with the panel; later it shows what it showed.
    if (first && !folder_.isEmpty())
        listFolders();
    else
        refreshFiles();
    setCaption("Drag drop");
}

void FileListPanel::close() {
    if (built()) frame_->hide();
}

void FileListPanel::showFolderLists(bool shown) {
    folderListsShown_ = shown;
    if (!built()) return;
    drives_->setVisible(shown);
    folders_->setVisible(shown);
}

void FileListPanel::setFolder(const QString& path) {
    QFileInfo info(path);
    if (!info.isDir()) return;
    folder_ = info.absoluteFilePath();
    if (built()) listFolders();
}

void FileListPanel::listFolders() {
    hrinput::listFolderPath(*folders_, folder_);
    refreshFiles();
}

void FileListPanel::refreshFiles() {
    if (!built()) return;
    files_->clear();
    // The patterns are "*.*" or "*.<suffix>", matched without regard to case;
    // a plain comparison spares the start-up a regular-expression engine.
    const QString tail = pattern_.mid(1);
    for (const QString& name : QDir(folder_).entryList(QDir::Files, QDir::Name | QDir::IgnoreCase))
        if (tail == ".*" ? name.contains('.') : name.endsWith(tail, Qt::CaseInsensitive)) files_->addItem(name);
}

int FileListPanel::fileCount() const { return built() ? files_->count() : 0; }

QString FileListPanel::chosenFile() const {
    QListWidgetItem* item = built() ? files_->currentItem() : nullptr;
    return item ? item->text() : QString();
}

void FileListPanel::clearChoice() {
    if (!built()) return;
    files_->clearSelection();
    files_->setCurrentItem(nullptr);
}

void FileListPanel::setCaption(const QString& caption) {
    caption_ = caption;
    if (built()) frame_->setCaption(caption);
}

bool FileListPanel::pressed(const QPoint& position) {
    endingDoubleClick_ = false;
    if (!pictures_) return false;
    // The press chooses the file under the pointer, as in the list itself.
    if (QListWidgetItem* item = files_->itemAt(position)) files_->setCurrentItem(item);
    emit pictureDragStarted(position.y());
    return true;
}

}  // namespace harvel
