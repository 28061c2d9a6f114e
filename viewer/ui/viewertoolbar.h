// The viewer's toolbar, built from "ToolButtons.xml" of the system image:
// the buttons in file order, their pictures (the image list), and the three
// menus it owns: the bookmarks ("Favourites"), the five text sizes and the
// print sections. It does nothing itself: every click is reported by kind,
// and the main window carries it out.
#pragma once

#include <QObject>
#include <QPixmap>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

#include "config/settings.h"
#include "config/toolbuttons.h"

class QAction;
class QMenu;
class QToolBar;
class QToolButton;
class QWidget;

namespace tutorel {

class Mfs;

class ViewerToolbar : public QObject {
    Q_OBJECT
public:
    // Fills toolbar (tbrMain); the menus are made as children of menuParent.
    ViewerToolbar(QToolBar* toolbar, QWidget* menuParent);

    // Applies the look (button and picture sizes, captions, flat style, the
    // caption colour), then reads the file that settings names from the
    // system image. Without a file name, or with one the image lacks, the
    // toolbar is hidden. Throws the image's and the reader's errors,
    // ToolbarError "Unknown picture file extension (.<ext>)" and ToolbarError
    // "Invalid toolbar image size" for a picture smaller than the image size
    // (a larger one is cropped). A picture that cannot be decoded leaves its
    // buttons without a picture. The system image's default session is left
    // in the toolbar file's folder.
    void build(const WindowSettings& settings, const ToolbarOptions& look, Mfs& systemImage);

    QToolBar* toolbar() const { return toolbar_; }
    QMenu* bookMarksMenu() const { return bookMarksMenu_; }
    QMenu* fontSizeMenu() const { return fontSizeMenu_; }
    QMenu* printMenu() const { return printMenu_; }

    // imglToolbar: one picture per picture element (null when undecodable).
    const std::vector<QPixmap>& images() const { return images_; }
    // One entry per button, in file order: the low byte of its Kind.
    const std::vector<std::uint8_t>& buttonKinds() const { return kinds_; }
    const std::vector<BookMark>& bookMarks() const { return bookMarks_; }
    // The toolbar's action for button i, and its tool button.
    QAction* buttonAction(int index) const;
    QToolButton* button(int index) const;
    // The print button (kind 14), or nullptr.
    QToolButton* printButton() const { return printButton_; }

    // The text size chosen in the menu, 0..4; starts at 2.
    int zoom() const { return zoom_; }

    // Refills the print sections menu; the print button drops it down only
    // when it has items.
    void setPrintSections(const QStringList& ids);

signals:
    // A button was clicked; kind is the low seven bits of its kind byte.
    // Not sent for separators, the text-size and favourites buttons, or the
    // search button.
    void buttonClicked(int kind);
    void searchRequested();
    void bookMarkChosen(const QString& url, bool newWindow);
    // A text size was chosen (0..4).
    void zoomChosen(int level);
    void printSectionChosen(const QString& id);

private:
    void buildFontSizeMenu();
    void loadPictures(const ToolButtonsFile& file, Mfs& systemImage, const ToolbarOptions& look);
    QToolButton* addButton(int index, const ToolbarButton& definition, const QColor& textColor);
    void clear();

    QToolBar* toolbar_;
    QMenu* bookMarksMenu_;
    QMenu* fontSizeMenu_;
    QMenu* printMenu_;
    std::vector<QPixmap> images_;
    std::vector<std::uint8_t> kinds_;
    QStringList onClick_;
    std::vector<BookMark> bookMarks_;
    std::vector<QAction*> actions_;      // a separator's own action
    std::vector<QToolButton*> buttons_;  // nullptr for a separator
    QToolButton* printButton_ = nullptr;
    int zoom_ = 2;
};

// A colour of the configuration (red in the lowest byte).
QColor configurationColour(std::int32_t value);

// The picture of a toolbar or splash file: the decoded picture of its type,
// or a null image when Qt cannot read it.
QImage decodePicture(const QByteArray& bytes, PictureType type);

// A picture made ready for an image list of size width x height: pixels of
// the mask colour become transparent (icons keep their own), and the picture
// is cut to the size. Throws ToolbarError "Invalid toolbar image size" when
// it is smaller.
QPixmap imageListPicture(const QImage& picture, const ToolbarPicture& element, PictureType type, int width, int height);

}  // namespace tutorel
