/*
 * Builds the viewer's toolbar from a buttons file in the system image and turns its clicks into
 * signals. build clears all earlier state and reads the file. It decodes every picture into
 * images_ through decodePicture and imageListPicture, then adds one action per button with
 * addButton, which wires each one to a signal by its kind. kinds_, actions_ and buttons_ are
 * indexed by the button's position in the file, and each action carries that index as its data.
 * The font size menu is made once in the constructor and outlives clear; the bookmark and print
 * menus are refilled by build and setPrintSections.
 */
#include "ui/viewertoolbar.h"

#include <QAction>
#include <QBuffer>
#include <QImageReader>
#include <QMenu>
#include <QPainter>
#include <QToolBar>
#include <QToolButton>

#include "config/imagefiles.h"
#include "storage/mfs.h"

namespace tutorel {

// Red in the lowest byte, then green, then blue; the top byte is dropped. For example 0x00FF8040
// gives red 0x40, green 0x80, blue 0xFF.
QColor configurationColour(std::int32_t value) {
    const auto v = static_cast<std::uint32_t>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

QImage decodePicture(const QByteArray& bytes, PictureType type) {
    const char* format = nullptr;
    switch (type) {
    case PictureType::Metafile:
        return {};  // no reader for metafiles: the button stays text-only
    case PictureType::Icon:
        format = "ICO";
        break;
    case PictureType::Bitmap:
        format = "BMP";
        break;
    case PictureType::Jpeg:
        format = "JPEG";
        break;
    }
    QImage image;
    // On bytes that cannot be read as this format the image stays null, which callers take as no
    // picture.
    image.loadFromData(bytes, format);
    return image;
}

QPixmap imageListPicture(const QImage& picture, const ToolbarPicture& element, PictureType type, int width,
                         int height) {
    // Only a picture that is too small throws; a larger one is cropped by the copy at the end.
    if (picture.width() < width || picture.height() < height) throw ToolbarError(errorText(texts::kInvalidToolbarImageSize));
    // ARGB32 makes each scan line a row of QRgb and lets cleared pixels carry alpha 0.
    QImage image = picture.convertToFormat(QImage::Format_ARGB32);
    if (type != PictureType::Icon) {
        std::optional<QRgb> mask;
        // A configured mask colour wins over the pixel at (xMask, yMask); a point outside the
        // picture gives no mask, and no pixel is cleared.
        if (element.maskColor) {
            mask = configurationColour(*element.maskColor).rgb();
        } else if (image.valid(element.xMask, element.yMask)) {
            mask = image.pixel(element.xMask, element.yMask);
        }
        if (mask) {
            // Only red, green and blue are compared, alpha is ignored; matching pixels become
            // fully transparent black.
            const QRgb key = *mask & RGB_MASK;
            for (int y = 0; y < image.height(); ++y) {
                auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
                for (int x = 0; x < image.width(); ++x)
                    if ((line[x] & RGB_MASK) == key) line[x] = 0;
            }
        }
    }
    // The top-left width x height part is kept.
    return QPixmap::fromImage(image.copy(0, 0, width, height));
}

ViewerToolbar::ViewerToolbar(QToolBar* toolbar, QWidget* menuParent)
    : QObject(toolbar),
      toolbar_(toolbar),
      bookMarksMenu_(new QMenu(menuParent)),
      fontSizeMenu_(new QMenu(menuParent)),
      printMenu_(new QMenu(menuParent)) {
    bookMarksMenu_->setObjectName(QStringLiteral("popBookMarks"));
    fontSizeMenu_->setObjectName(QStringLiteral("popFontSize"));
    printMenu_->setObjectName(QStringLiteral("popPrint"));
    bookMarksMenu_->setToolTipsVisible(true);
    printMenu_->setToolTipsVisible(true);
    // Built only here, so clear leaves this menu and zoom_ as they are across rebuilds.
    buildFontSizeMenu();
}

void ViewerToolbar::buildFontSizeMenu() {
    static const char* const sizes[][2] = {{"mnuFS_ExtraSmall", "Extra Small"},
                                           {"mnuFS_Small", "Small"},
                                           {"mnuFS_Medium", "Medium"},
                                           {"mnuFS_Large", "Large"},
                                           {"mnuFS_ExtraLarge", "Extra Large"}};
    for (int tag = 0; tag < 5; ++tag) {
        QAction* item = fontSizeMenu_->addAction(QString::fromLatin1(sizes[tag][1]));
        item->setObjectName(QString::fromLatin1(sizes[tag][0]));
        item->setData(tag);
        connect(item, &QAction::triggered, this, [this, tag] {
            // zoom_ is updated before the signal, so slots that call zoom() see the new level.
            zoom_ = tag;
            emit zoomChosen(tag);
        });
    }
}

// Resets everything build fills, so a rebuild starts empty. printButton_ is reset because it
// pointed at a button of the cleared toolbar.
void ViewerToolbar::clear() {
    toolbar_->clear();
    bookMarksMenu_->clear();
    printMenu_->clear();
    images_.clear();
    kinds_.clear();
    onClick_.clear();
    bookMarks_.clear();
    actions_.clear();
    buttons_.clear();
    printButton_ = nullptr;
}

void ViewerToolbar::build(const WindowSettings& settings, const ToolbarOptions& look, Mfs& systemImage) {
    clear();
    toolbar_->setToolButtonStyle(look.showCaption ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
    toolbar_->setIconSize(QSize(look.imageWidth, look.imageHeight));

    MfsSession& session = systemImage.session();
    // The file name is resolved from the root; after reading, the session moves to the file's
    // folder so that the picture paths inside it resolve from there.
    session.changeDir(QStringLiteral("\\"));
    const QString path = Mfs::normalizeDelimiters(settings.toolButtons);
    if (!isImageFile(session, path)) {
        // The toolbar stays hidden until a later build finds a file.
        toolbar_->hide();
        return;
    }
    XmlParser parser;
    parseImageFile(parser, session, path);
    session.changeDir(Mfs::extractPath(session.expandPath(path)));
    const ToolButtonsFile file = ToolButtonsFile::read(parser.root());

    loadPictures(file, systemImage, look);
    const QColor textColor = configurationColour(look.textColor);
    // Hidden while it fills: a shown toolbar lays itself out after every button.
    toolbar_->hide();
    // Kinds and click texts are stored for every button before any button is added, so onClick_
    // already covers each index its click handler checks.
    for (std::size_t i = 0; i < file.buttons.size(); ++i) {
        kinds_.push_back(file.buttons[i].kind);
        onClick_.append(file.buttons[i].onClick);
    }
    for (std::size_t i = 0; i < file.buttons.size(); ++i) {
        // Separators return null and get neither the flat style nor the fixed size.
        if (QToolButton* made = addButton(int(i), file.buttons[i], textColor)) {
            made->setAutoRaise(look.flat);
            made->setFixedSize(look.buttonWidth, look.buttonHeight);
        }
    }
    toolbar_->show();
}

void ViewerToolbar::loadPictures(const ToolButtonsFile& file, Mfs& systemImage, const ToolbarOptions& look) {
    MfsSession& session = systemImage.session();
    // One entry per picture element, an undecodable one included, so a button's imageIndex keeps
    // pointing at its own picture.
    images_.reserve(file.pictures.size());
    for (const ToolbarPicture& element : file.pictures) {
        const PictureType type = requirePictureType(element.path);
        const QByteArray& bytes = session.openFile(Mfs::normalizeDelimiters(element.path))->data();
        const QImage picture = decodePicture(bytes, type);
        // A metafile or unreadable picture is stored as a null pixmap, which addButton leaves off
        // the button.
        images_.push_back(picture.isNull() ? QPixmap()
                                           : imageListPicture(picture, element, type, look.imageWidth, look.imageHeight));
    }
}

QToolButton* ViewerToolbar::addButton(int index, const ToolbarButton& definition, const QColor& textColor) {
    // A separator still takes its index in actions_ and buttons_ (with a null button), keeping
    // both aligned with file order.
    if (definition.kind == std::uint8_t(ToolButtonKind::Separator)) {
        QAction* separator = toolbar_->addSeparator();
        separator->setData(index);
        actions_.push_back(separator);
        buttons_.push_back(nullptr);
        return nullptr;
    }
    QAction* action = toolbar_->addAction(definition.caption);
    action->setToolTip(definition.caption);
    action->setData(index);
    // An index out of range or naming a null picture leaves the button text-only.
    if (definition.imageIndex >= 0 && std::size_t(definition.imageIndex) < images_.size() &&
        !images_[std::size_t(definition.imageIndex)].isNull())
        action->setIcon(QIcon(images_[std::size_t(definition.imageIndex)]));
    actions_.push_back(action);
    // The toolbar's own button for the action (found once: the search is
    // linear in the number of buttons).
    QToolButton* made = qobject_cast<QToolButton*>(toolbar_->widgetForAction(action));
    buttons_.push_back(made);
    if (made) {
        // Named by file index, so the fourth entry's button is "ToolButton(3)".
        made->setObjectName(QStringLiteral("ToolButton(%1)").arg(index));
        QPalette palette = made->palette();
        palette.setColor(QPalette::ButtonText, textColor);
        made->setPalette(palette);
    }

    // FontSize, Search and Favourites return early and never emit buttonClicked; Print falls
    // through and gets both its menu and the click signal.
    switch (ToolButtonKind(definition.kind)) {
    case ToolButtonKind::FontSize:
        if (made) {
            made->setMenu(fontSizeMenu_);
            made->setPopupMode(QToolButton::MenuButtonPopup);
        }
        return made;
    case ToolButtonKind::Search:
        connect(action, &QAction::triggered, this, &ViewerToolbar::searchRequested);
        return made;
    case ToolButtonKind::Favourites:
        // bookMarks_ holds the marks of the last favourites button built.
        bookMarks_.clear();
        for (std::size_t j = 0; j < definition.bookMarks.size(); ++j) {
            const BookMark& mark = definition.bookMarks[j];
            QAction* item = bookMarksMenu_->addAction(mark.caption);
            item->setToolTip(mark.url);
            item->setStatusTip(mark.url);
            item->setData(int(j));
            bookMarks_.push_back(mark);
            connect(item, &QAction::triggered, this, [this, j] {
                // j is checked against bookMarks_ when the item is clicked, not when it is made.
                if (j < bookMarks_.size()) emit bookMarkChosen(bookMarks_[j].url, bookMarks_[j].newWindow);
            });
        }
        if (made) {
            made->setMenu(bookMarksMenu_);
            made->setPopupMode(QToolButton::MenuButtonPopup);
        }
        return made;
    case ToolButtonKind::Print:
        // Kept so setPrintSections can switch its drop-down on and off.
        printButton_ = made;
        if (made) {
            made->setMenu(printMenu_);
            made->setPopupMode(QToolButton::MenuButtonPopup);
        }
        break;
    default:
        break;
    }
    // Worked out once and captured, so a click only emits.
    const int kind = clickKind(definition.kind);
    connect(action, &QAction::triggered, this, [this, index, kind] {
        // The check passes for every button that build adds, as onClick_ was filled before the
        // first addButton.
        if (index >= 0 && index < onClick_.size()) emit buttonClicked(kind);
    });
    return made;
}

QAction* ViewerToolbar::buttonAction(int index) const {
    // nullptr outside the range; a separator's index gives its separator action.
    return index >= 0 && std::size_t(index) < actions_.size() ? actions_[std::size_t(index)] : nullptr;
}

QToolButton* ViewerToolbar::button(int index) const {
    return index >= 0 && std::size_t(index) < buttons_.size() ? buttons_[std::size_t(index)] : nullptr;
}

void ViewerToolbar::setPrintSections(const QStringList& ids) {
    // Earlier items go with clear; each id is captured by value, so a later change of ids does not
    // reach the connected items.
    printMenu_->clear();
    for (const QString& id : ids) {
        QAction* item = printMenu_->addAction(id);
        item->setToolTip(id);
        connect(item, &QAction::triggered, this, [this, id] { emit printSectionChosen(id); });
    }
    if (!printButton_) return;
    if (ids.isEmpty()) {
        printButton_->setMenu(nullptr);
        // With no sections the menu is taken off, and the print button acts as a plain button that
        // only sends buttonClicked.
        printButton_->setPopupMode(QToolButton::DelayedPopup);
    } else {
        printButton_->setMenu(printMenu_);
        printButton_->setPopupMode(QToolButton::MenuButtonPopup);
    }
}

}  // namespace tutorel
