// "ToolButtons.xml" of the system image: the pictures and the buttons of the
// viewer's toolbar, in the viewer's XML dialect.
//
//   <ToolBar>                                     root: any name, no attributes read
//     <Images>                                    first child of that name
//       <Img Name="next" Path="next.bmp" XMask=0 YMask=0 MaskColor=$FF00FF/>
//     </Images>
//     <Buttons>                                   first child of that name
//       <Btn Kind=5 Caption="Next" Image="next" ImageIndex=2 OnClick=""/>
//       <Btn Kind=13 Caption="Favourites">
//         <Mark caption="Contents" url="mfs:\contents.htm" NewWindow=False/>
//       </Btn>
//     </Buttons>
//   </ToolBar>
//
// Children are taken whatever their element names; a picture's number is its
// position among the pictures, from 0.
#pragma once

#include <QString>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "config/xmldialect.h"
#include "storage/errors.h"
#include "storage/text.h"

namespace tutorel {

// What a toolbar button does; the file gives the number.
enum class ToolButtonKind : std::uint8_t {
    Separator = 0,
    Back = 1,
    Forward = 2,
    First = 3,
    Prior = 4,
    Next = 5,
    Last = 6,
    PriorChapter = 7,
    NextChapter = 8,
    About = 9,
    Exit = 10,
    FontSize = 11,
    Search = 12,
    Favourites = 13,
    Print = 14,
    Copy = 15,
    Refresh = 16,
    Home = 17,
};

// A button is made by the low byte of its Kind; a click acts on the low
// seven bits of that byte. Bytes 18 to 127 (and their upper halves) make a
// captioned button that does nothing.
inline std::uint8_t kindByte(std::int32_t kind) { return static_cast<std::uint8_t>(kind & 0xFF); }
inline std::uint8_t clickKind(std::uint8_t kindByte) { return static_cast<std::uint8_t>(kindByte & 0x7F); }

// Picture files the toolbar and the splash know, by extension.
enum class PictureType { Metafile, Icon, Bitmap, Jpeg };

// The type for the extension of path (after the last "." behind the last
// "\"), compared without case: "wmf"/"emf", "ico", "bmp", "jpg"/"jpeg";
// nothing for any other extension.
std::optional<PictureType> pictureTypeOf(const QString& path);

class ToolbarError : public Error {
public:
    using Error::Error;
};

namespace texts {
inline constexpr char kUnknownPictureExtension[] = "Unknown picture file extension (.%1)";
inline constexpr char kInvalidToolbarImageSize[] = "Invalid toolbar image size";
}  // namespace texts

// pictureTypeOf, or ToolbarError "Unknown picture file extension (.<ext>)"
// (nothing after the point when the path has no extension).
PictureType requirePictureType(const QString& path);

struct ToolbarPicture {
    QString name;
    QString path;  // in the system image, relative to the toolbar file's folder
    std::int32_t xMask = 0;
    std::int32_t yMask = 0;
    std::optional<std::int32_t> maskColor;  // red in the lowest byte
};

struct BookMark {
    QString caption = QStringLiteral("Description");
    QString url = QStringLiteral("URL");
    bool newWindow = false;
};

struct ToolbarButton {
    std::uint8_t kind = 0;   // the low byte of Kind
    QString caption;
    QString onClick;         // kept, never run
    std::int32_t imageIndex = -1;  // the picture, after Image= is resolved
    std::vector<BookMark> bookMarks;  // buttons of the favourites kind only
};

struct ToolButtonsFile {
    std::vector<ToolbarPicture> pictures;
    std::vector<ToolbarButton> buttons;
    // Picture name to its number; a later equal name replaces the earlier.
    std::map<QString, int, NameLess> imageIndexes;

    // Reads the tree of a parsed file. A value that cannot be converted
    // throws VariantConversionError, except inside a favourites button,
    // where it ends that button's bookmarks quietly.
    static ToolButtonsFile read(const XmlNode& root);
};

}  // namespace tutorel
