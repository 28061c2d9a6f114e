// The viewer's settings from "System.xml" of the system image: the window
// settings on its root element, the toolbar options from its first `toolbar`
// child and the splash options from its first `splash` child. Every value is
// read with its default at the point of use; one that is present but cannot
// be converted (Width="wide") throws VariantConversionError.
#pragma once

#include <QString>
#include <cstdint>
#include <memory>

#include "config/variables.h"
#include "config/xmldialect.h"
#include "storage/mfs.h"

namespace tutorel {

enum class ToolbarPlacement : std::uint8_t { Top = 0, Bottom = 1, NoToolbar = 2 };
enum class SplashType : std::uint8_t { None = 0, PopUp = 1, Splash = 2 };

// Colours are 32-bit values with red in the lowest byte, then green, then
// blue.
struct ToolbarOptions {
    ToolbarPlacement placement = ToolbarPlacement::Top;
    bool logoDisplay = false;
    std::int32_t textColor = 0;
    std::int32_t backColor = 0;
    std::int32_t buttonWidth = 32;
    std::int32_t buttonHeight = 32;
    std::int32_t imageWidth = 24;
    std::int32_t imageHeight = 24;
    bool showCaption = false;  // a `toolbar` element shows captions unless it says otherwise
    bool flat = false;
    QString logoLink;
    QString logoText;

    // Fills every field from the element (attributes ToolbarPlacement,
    // LogoDisplay, ToolbarTextColor, ToolbarBackColor, ToolbarBtnW,
    // ToolbarBtnH, ToolbarImgW, ToolbarImgH, ToolbarShowCaption, ToolbarFlat,
    // LogoLink, LogoText); nullptr leaves the fields as they are.
    void loadFromNode(const XmlNode* node);
};

// "S" is the splash when the viewer starts, "E" when it ends.
struct SplashOptions {
    QString popUpTextStart = QStringLiteral("Starting pop-up text...");
    QString popUpTextEnd = QStringLiteral("Ending pop-up text...");
    SplashType splashTypeStart = SplashType::None;
    SplashType splashTypeEnd = SplashType::None;
    std::int32_t intervalSeconds = 3;
    bool closeOnClick = false;

    // Fills every field from the element (PopUpTextS, PopUpTextE,
    // SplashTypeS, SplashTypeE, Interval, CloseOnClick; the texts default to
    // empty there); nullptr leaves the fields as they are.
    void loadFromNode(const XmlNode* node);
};

// The root element's attributes.
struct WindowSettings {
    QString forms;             // path of the user-forms file in the system image
    QString story;             // read but unused: the story is always "\Story.xml"
    QString variables;         // path of the variables file in the system image
    QString toolButtons;       // path of the toolbar file in the system image
    QString applicationTitle;  // applied after expanding variables, when not empty
    QString mainFormCaption;   // likewise
    std::int32_t width = 800;
    std::int32_t height = 600;
    bool runMaximized = false;
    bool resizableWindow = false;

    void loadFromNode(const XmlNode& root);
};

// What the viewer reads from "\System.xml" at start-up, and the variables
// file it names. Start-up reads it in steps, each where the main window
// needs it: the root's attributes first, the variables after the page
// sequence, the toolbar and splash options after the book image; so a
// failed start reports the first failure in that order.
struct SystemSettings {
    static constexpr char16_t fileName[] = u"\\System.xml";

    WindowSettings window;
    ToolbarOptions toolbar;
    SplashOptions splash;
    Variables variables;

    // Parses "\System.xml" of the image through its default session and
    // reads the root's attributes; the parsed file is kept for the steps
    // below. Throws MfsError `File "\System.xml" not found`, the reader's
    // errors and VariantConversionError.
    static SystemSettings readRoot(Mfs& systemImage);
    // The variables file the root names (one leading "$" of each value
    // dropped); none when the name is empty or the image lacks the file.
    // Throws the reader's errors and VariablesError.
    void readVariables(Mfs& systemImage);
    // The first `toolbar` and the first `splash` child of the root (absent
    // elements keep the defaults). Throw VariantConversionError. Without a
    // parsed file (readRoot not run) they change nothing.
    void readToolbarOptions();
    void readSplashOptions();

    // All four steps in that order.
    static SystemSettings load(Mfs& systemImage);

private:
    std::shared_ptr<const XmlParser> file_;
};

// The names of the enumerations' values ("tpTop", "tpBottom", "tpNoToolbar";
// "vsNone", "vsPopUp", "vsSplash") matched without regard to ASCII case; an
// empty or unknown name gives the first value.
ToolbarPlacement toolbarPlacementNamed(const QString& name);
SplashType splashTypeNamed(const QString& name);

}  // namespace tutorel
