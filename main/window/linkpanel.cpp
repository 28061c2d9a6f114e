/*
 * Builds the live link's frame from designed coordinates: a white local-address label and two
 * buttons, whose clicks the panel passes on as its own signals.
 */
#include "window/linkpanel.h"

#include "window/layout.h"

namespace harvel {

using namespace layout;

LinkPanel::LinkPanel(QWidget* c) : QObject(c) {
    frame_ = layout::frame(c, "SSFrame3", "Local Ip              Remote Ip                     ", 180, 240, 3945, 1245);
    localAddress_ = cell(frame_, "Label20", 90, 300, 1755, 315, kWhite);
    Button* connectButton = button(frame_, "Command2", "Connect", 90, 720, 1215, 375);
    // Only Connect gets the light-grey button colour; Close keeps the palette it was built with.
    QPalette grey = connectButton->palette();
    grey.setColor(QPalette::Button, QColor(192, 192, 192));
    connectButton->setPalette(grey);
    Button* closeButton = button(frame_, "Command3", "Close", 1440, 720, 1215, 375);
    connectButton->onClick = [this] { emit connectClicked(); };
    closeButton->onClick = [this] { emit closeClicked(); };
}

void LinkPanel::setLocalAddress(const QString& caption) { localAddress_->setCaption(caption); }

}  // namespace harvel
