/*
 * Reads the viewer's settings from the system image. readRoot parses the settings file once, fills
 * the window settings and keeps the parsed tree, so the toolbar and splash steps find their
 * children without parsing again. The variables come from a separate file whose name the root
 * gives. Toolbar placement and splash type names become enum values through their position in a
 * fixed list of names.
 */
#include "config/settings.h"

#include "config/imagefiles.h"

#include <array>
#include <iterator>

namespace tutorel {

namespace {

// The position of the first matching name is cast straight to the enumeration, so each list must
// follow the enumerators' order: "tpBottom" sits at 1 and gives ToolbarPlacement::Bottom. When
// nothing matches, the loop ends and 0 is returned.
template <std::size_t N>
int indexOfName(const std::array<QStringView, N>& names, const QString& name) {
    for (std::size_t i = 0; i < N; ++i)
        if (sameAsciiWord(names[i], name)) return int(i);
    return 0;
}

}  // namespace

ToolbarPlacement toolbarPlacementNamed(const QString& name) {
    static constexpr std::array<QStringView, 3> names = {u"tpTop", u"tpBottom", u"tpNoToolbar"};
    return ToolbarPlacement(indexOfName(names, name));
}

SplashType splashTypeNamed(const QString& name) {
    static constexpr std::array<QStringView, 3> names = {u"vsNone", u"vsPopUp", u"vsSplash"};
    return SplashType(indexOfName(names, name));
}

// Every field is assigned, so a present element overwrites any value set earlier. The defaults
// passed here replace the field's current value when the attribute is absent; they are not a way
// to keep it.
void ToolbarOptions::loadFromNode(const XmlNode* node) {
    if (!node) return;
    placement = toolbarPlacementNamed(node->textAttribute(u"ToolbarPlacement"));
    logoDisplay = node->booleanAttribute(u"LogoDisplay", false);
    textColor = node->integerAttribute(u"ToolbarTextColor", 0);
    backColor = node->integerAttribute(u"ToolbarBackColor", 0);
    buttonWidth = node->integerAttribute(u"ToolbarBtnW", 32);
    buttonHeight = node->integerAttribute(u"ToolbarBtnH", 32);
    imageWidth = node->integerAttribute(u"ToolbarImgW", 24);
    imageHeight = node->integerAttribute(u"ToolbarImgH", 24);
    showCaption = node->booleanAttribute(u"ToolbarShowCaption", true);
    flat = node->booleanAttribute(u"ToolbarFlat", false);
    logoLink = node->textAttribute(u"LogoLink");
    logoText = node->textAttribute(u"LogoText");
}

void SplashOptions::loadFromNode(const XmlNode* node) {
    if (!node) return;
    popUpTextStart = node->textAttribute(u"PopUpTextS");
    popUpTextEnd = node->textAttribute(u"PopUpTextE");
    splashTypeStart = splashTypeNamed(node->textAttribute(u"SplashTypeS"));
    splashTypeEnd = splashTypeNamed(node->textAttribute(u"SplashTypeE"));
    intervalSeconds = node->integerAttribute(u"Interval", 3);
    closeOnClick = node->booleanAttribute(u"CloseOnClick", false);
}

// The defaults written here match the field initialisers: 800 by 600, not maximised, not
// resizable.
void WindowSettings::loadFromNode(const XmlNode& root) {
    forms = root.textAttribute(u"Forms");
    story = root.textAttribute(u"Story");
    variables = root.textAttribute(u"Variables");
    toolButtons = root.textAttribute(u"ToolButtons");
    applicationTitle = root.textAttribute(u"ApplicationTitle");
    mainFormCaption = root.textAttribute(u"MainFormCaption");
    width = root.integerAttribute(u"Width", 800);
    height = root.integerAttribute(u"Height", 600);
    runMaximized = root.booleanAttribute(u"RunMaximized", false);
    resizableWindow = root.booleanAttribute(u"ResizableWindow", false);
}

// The window settings are filled before file_ is set. If a conversion throws, the parsed tree is
// dropped together with the partial settings. Because file_ is a shared pointer, copies of the
// returned settings share one parsed tree.
SystemSettings SystemSettings::readRoot(Mfs& systemImage) {
    auto file = std::make_shared<XmlParser>();
    parseImageFile(*file, systemImage.session(), QString::fromUtf16(fileName));
    SystemSettings settings;
    settings.window.loadFromNode(file->root());
    settings.file_ = std::move(file);
    return settings;
}

// window.variables must already hold the root's attribute, so readRoot has to run first. Any
// earlier variables are replaced.
void SystemSettings::readVariables(Mfs& systemImage) {
    variables = Variables::fromImage(systemImage.session(), window.variables, true);
}

void SystemSettings::readToolbarOptions() {
    if (file_) toolbar.loadFromNode(file_->root().findChild(u"toolbar"));
}

void SystemSettings::readSplashOptions() {
    if (file_) splash.loadFromNode(file_->root().findChild(u"splash"));
}

SystemSettings SystemSettings::load(Mfs& systemImage) {
    SystemSettings settings = readRoot(systemImage);
    settings.readVariables(systemImage);
    settings.readToolbarOptions();
    settings.readSplashOptions();
    return settings;
}

}  // namespace tutorel
