/*
 * Lays out a red-captioned frame with a path box and two buttons. Create only emits createClicked
 * for the owner to act on, while Close and close() just hide the frame.
 */
#include "window/createpanel.h"

#include "window/layout.h"

namespace harvel {

using namespace layout;

CreatePanel::CreatePanel(QWidget* c) : QObject(c) {
    frame_ = frame(c, "Frame5", "Create Database (/folder/name)", 0, 60, 6405, 825);
    frame_->setCaptionColour(kRed);
    pathBox_ = box(frame_, "Text55", "", 90, 240, 4665, 345);
    Button* create = button(frame_, "Command4", "Create", 4800, 240, 735, 345);
    Button* closeButton = button(frame_, "Command5", "Close", 5580, 240, 735, 345);
    create->onClick = [this] { emit createClicked(); };
    closeButton->onClick = [this] { close(); };
}

QString CreatePanel::typedPath() const { return pathBox_->text(); }
// Goes through TextBox::setText, so a failure in the box's Change handler comes back from this
// call.
void CreatePanel::setTypedPath(const QString& path) { pathBox_->setText(path); }

void CreatePanel::open() {
    frame_->show();
    frame_->raise();
    pathBox_->setFocus();
}

void CreatePanel::close() { frame_->hide(); }

}  // namespace harvel
