// The file-list panel: drives, folders and the files of one folder. It lists
// either test databases ("*.mdb", chosen by a double click) or pictures
// ("*.bmp", dragged onto the chart). Its controls are made when it first
// opens; until then it keeps the folder and lists nothing.
#pragma once

#include <QObject>
#include <QPointer>

#include "window/controls.h"

namespace harvel {

class FileListPanel : public QObject {
    Q_OBJECT
public:
    explicit FileListPanel(QWidget* client);

    void openForDatabases();
    void openForPictures();
    void close();
    void showFolderLists(bool shown);  // the drive and folder lists
    bool listsPictures() const { return pictures_; }

    // The folder shown; a path that is no folder changes nothing.
    const QString& folder() const { return folder_; }
    void setFolder(const QString& path);
    void refreshFiles();
    int fileCount() const;  // the files listed
    // The text of the file entry chosen; null when none is.
    QString chosenFile() const;
    void clearChoice();
    void setCaption(const QString& caption);

signals:
    void fileClicked();
    void fileDoubleClicked();
    void eraseClicked();
    // A mouse press on the file list in picture mode, at `y` in the list.
    void pictureDragStarted(int y);

private:
    bool built() const { return frame_ != nullptr; }
    void build();
    void open(const QString& pattern);
    void listFolders();
    bool pressed(const QPoint& position);  // true when a drag was started

    QWidget* client_;
    QPointer<QWidget> tabsAfter_;  // the tab stop the panel's follow
    Frame* frame_{};
    QComboBox* drives_{};
    ListBox *folders_{}, *files_{};
    Button *closeButton_{}, *eraseButton_{};
    QString folder_, pattern_ = QStringLiteral("*.*"), caption_;
    bool pictures_ = false;
    bool folderListsShown_ = true;
    bool endingDoubleClick_ = false;  // the file list's next click ends a double click
};

}  // namespace harvel
