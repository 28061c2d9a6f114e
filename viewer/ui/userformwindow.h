// A user window: a dialog holding only its browser, shown modally with a
// page of the book as its definition says.
#pragma once

#include <QDialog>

#include "ui/hostexternal.h"
#include "ui/userforms.h"

class QWebEngineProfile;

namespace tutorel {

class HostBrowser;

// The smallest size a user window is given, whatever its definition or its
// page asks for: room for the caption and the buttons of its title bar and
// for some of its page, so that it can always be seen and closed. A window
// of no size would still be modal, blocking the viewer with nothing to
// close.
inline constexpr int kMinUserFormWidth = 200;
inline constexpr int kMinUserFormHeight = 100;

// A window's place and size (without its frame, which adds `frame`) kept on
// the desktop's `area`: no larger than the area, and placed so that the
// whole window, its title bar and close button with it, lies on it. An
// empty area (no screen) keeps `wanted` as it is.
QRect keptOnDesktop(QRect wanted, const QSize& frame, const QRect& area);

class UserFormWindow : public QDialog, public UserFormControl {
    Q_OBJECT
public:
    UserFormWindow(QWebEngineProfile* profile, QWidget* parent);

    // Size, place, frame, title, scroll bars, and the page (navigation
    // starts at once).
    void applyDefinition(const UserFormDefinition& form);

    HostBrowser* browser() const { return browser_; }

    int formLeft() const override { return x(); }
    int formTop() const override { return y(); }
    int formWidth() const override { return width(); }
    int formHeight() const override { return height(); }
    QString formCaption() const override { return windowTitle(); }
    // A place or a size beyond what a window can have is held at the
    // nearest end (see hostbrowser.h), a size below the smallest at that;
    // then the window is kept on the desktop (keptOnDesktop).
    void setFormLeft(int value) override;
    void setFormTop(int value) override;
    void setFormWidth(int value) override;
    void setFormHeight(int value) override;
    void setFormCaption(const QString& value) override { setWindowTitle(value); }
    void closeForm() override { reject(); }
    BrowserControl& formBrowser() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Once framed, the window is kept on the desktop with its frame.
    void showEvent(QShowEvent* event) override;

private:
    // Gives the window `wanted` (its place and its size without the frame)
    // as far as it fits on the desktop.
    void place(QRect wanted);

    HostBrowser* browser_;
    bool fixedSize_ = false;
};

}  // namespace tutorel
