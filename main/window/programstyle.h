// The program's style: the platform's own, except that its standard icons
// are read from their files only when first drawn. Reading any picture makes
// Qt load and ask every picture-format plug-in, which costs more than half of
// the window's first paint; and the icons asked for at start-up (the menu
// bar's overflow arrow, the folders of the hidden file-list panel) are not on
// screen then.
#pragma once

#include <QIcon>
#include <QProxyStyle>
#include <functional>

namespace harvel {

class ProgramStyle : public QProxyStyle {
public:
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};

// Makes ProgramStyle the application's style and sizes Qt's thread pool for
// a program of small windows; call before the first window is made.
void setUpApplication();

// An icon that `make` gives when the icon is first drawn or measured.
QIcon deferredIcon(std::function<QIcon()> make);

}  // namespace harvel
