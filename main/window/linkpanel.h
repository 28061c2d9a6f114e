// The live heart-rate link's panel ("SSFrame3"): this computer's address and
// the link's "Connect" and "Close".
#pragma once

#include <QObject>

#include "window/controls.h"

namespace harvel {

class LinkPanel : public QObject {
    Q_OBJECT
public:
    explicit LinkPanel(QWidget* client);

    Frame& frame() { return *frame_; }
    void open() { frame_->show(); }
    void close() { frame_->hide(); }
    // What the link answered when it was opened: the address or that the
    // port is in use.
    void setLocalAddress(const QString& caption);

signals:
    void connectClicked();
    void closeClicked();

private:
    Frame* frame_{};
    Label* localAddress_{};
};

}  // namespace harvel
