/*
 * Turns the parsed tree of the toolbar file into a ToolButtonsFile. Pictures are read first,
 * numbered by their position and indexed by name, so a button's Image= can name any picture
 * wherever it stands in the file. Buttons follow, with bookmarks read only for the favourites
 * kind.
 */
#include "config/toolbuttons.h"

#include "storage/mfs.h"

namespace tutorel {

std::optional<PictureType> pictureTypeOf(const QString& path) {
    // mid(1) skips the point that starts the extension, so "pics\Next.BMP" yields "BMP", which
    // sameName matches to "bmp".
    const QString extension = Mfs::extractExt(Mfs::normalizeDelimiters(path)).mid(1);
    if (sameName(extension, u"wmf") || sameName(extension, u"emf")) return PictureType::Metafile;
    if (sameName(extension, u"ico")) return PictureType::Icon;
    if (sameName(extension, u"bmp")) return PictureType::Bitmap;
    if (sameName(extension, u"jpg") || sameName(extension, u"jpeg")) return PictureType::Jpeg;
    return std::nullopt;
}

PictureType requirePictureType(const QString& path) {
    if (const auto type = pictureTypeOf(path)) return *type;
    // The message repeats the extension exactly as written in the path.
    throw ToolbarError(errorText(texts::kUnknownPictureExtension, Mfs::extractExt(Mfs::normalizeDelimiters(path)).mid(1)));
}

namespace {

ToolbarPicture readPicture(const XmlNode& node) {
    ToolbarPicture picture;
    picture.name = node.textAttribute(u"Name");
    picture.path = node.textAttribute(u"Path");
    picture.xMask = node.integerAttribute(u"XMask", 0);
    picture.yMask = node.integerAttribute(u"YMask", 0);
    // MaskColor is set only when the attribute is present, so an absent mask colour stays distinct
    // from a colour of 0.
    if (node.attributes().find(u"MaskColor")) picture.maskColor = node.integerAttribute(u"MaskColor", 0);
    return picture;
}

std::vector<BookMark> readBookMarks(const XmlNode& button) {
    std::vector<BookMark> marks;
    // The try spans the whole loop: a conversion error on the third mark keeps the first two,
    // drops the rest and does not propagate.
    try {
        for (std::size_t j = 0; j < button.childCount(); ++j) {
            const XmlNode& node = button.child(j);
            BookMark mark;
            // Passing the mark's own fields as fallbacks keeps "Description" and "URL" when an
            // attribute is absent.
            mark.caption = node.textAttribute(u"caption", mark.caption);
            mark.url = node.textAttribute(u"url", mark.url);
            mark.newWindow = node.booleanAttribute(u"NewWindow", false);
            marks.push_back(std::move(mark));
        }
    } catch (const Error&) {
        // A mark that cannot be read ends the list there.
    }
    return marks;
}

}  // namespace

ToolButtonsFile ToolButtonsFile::read(const XmlNode& root) {
    ToolButtonsFile file;
    if (const XmlNode* images = root.findChild(u"Images")) {
        file.pictures.reserve(images->childCount());
        for (std::size_t i = 0; i < images->childCount(); ++i) {
            ToolbarPicture picture = readPicture(images->child(i));
            // A picture with an empty name is still stored and numbered but cannot be found by
            // name; insert_or_assign makes a later picture of the same name win, e.g. two named
            // "next" at 0 and 3 give 3.
            if (!picture.name.isEmpty()) file.imageIndexes.insert_or_assign(picture.name, int(i));
            file.pictures.push_back(std::move(picture));
        }
    }
    if (const XmlNode* buttons = root.findChild(u"Buttons")) {
        file.buttons.reserve(buttons->childCount());
        for (std::size_t i = 0; i < buttons->childCount(); ++i) {
            const XmlNode& node = buttons->child(i);
            ToolbarButton button;
            // Only the low byte is kept: Kind=261 becomes 5.
            button.kind = kindByte(node.integerAttribute(u"Kind", 0));
            button.onClick = node.textAttribute(u"OnClick");
            // A separator gets no caption or picture, but its OnClick is still read.
            if (button.kind != std::uint8_t(ToolButtonKind::Separator)) {
                button.caption = node.textAttribute(u"Caption");
                button.imageIndex = node.integerAttribute(u"ImageIndex", -1);
                // Image= overrides ImageIndex=, and an unknown name gives -1 even when ImageIndex
                // was valid: ImageIndex=2 Image="nope" gives -1.
                if (node.attributes().find(u"Image")) {
                    const auto found = file.imageIndexes.find(node.textAttribute(u"Image"));
                    button.imageIndex = found == file.imageIndexes.end() ? -1 : found->second;
                }
            }
            // The full byte is compared, so Kind=141 gets no bookmarks although its click kind is
            // 13.
            if (button.kind == std::uint8_t(ToolButtonKind::Favourites)) button.bookMarks = readBookMarks(node);
            file.buttons.push_back(std::move(button));
        }
    }
    return file;
}

}  // namespace tutorel
