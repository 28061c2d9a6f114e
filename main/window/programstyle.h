// The program's style: the platform's own, except that its standard icons
// are read from their files only when first drawn. Reading any picture makes
// Qt load and ask every picture-format plug-in, which costs more than half of
// the window's first paint; and the icons asked for before they show (the
// menu bar's overflow arrow at start-up, the file list's folders while the
// list is being filled) are not on screen then.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <QString>
#include <functional>

namespace harvel {

class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// What tells which desktop theme Qt may load: the theme asked for
// (QT_QPA_PLATFORMTHEME or -platformtheme) and the desktop the program runs
// on (XDG_CURRENT_DESKTOP, DESKTOP_SESSION, a GNOME session's id).
struct DesktopHints {
    QString platformTheme;
    QString currentDesktop;
    QString desktopSession;
    bool gnomeSession = false;
};
DesktopHints desktopHints(int argc, char** argv);

// Whether Qt may load its GTK theme, whose file dialogs run on GLib's event
// loop: when one is asked for, or on a desktop built on GTK.
bool gtkThemeMayLoad(const DesktopHints& hints);

// Chooses Qt's own event loop where nothing needs GLib's; call before the
// QApplication is made. GLib's loop wakes itself with a system call for every
// event posted, and building the window posts a thousand; Qt's own wakes
// once for all that wait.
void prepareApplication(int argc, char** argv);

// Makes ProgramStyle the application's style and the window's font the
// application's, sizes Qt's thread pool for a program of small windows, and
// sets the C library's numbers back to the C locale that the application
// object took from the desktop; call before the first window is made.
void setUpApplication();

// An icon that `make` gives when the icon is first drawn or measured.
QIcon deferredIcon(std::function<QIcon()> make);

}  // namespace harvel
