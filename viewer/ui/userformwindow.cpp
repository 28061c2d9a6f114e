/*
 * Shows a book's user window as a dialog holding only a browser, sized, framed and placed as its
 * definition says. applyDefinition turns the definition into a wanted rectangle and window flags.
 * Every change of place or size goes through place, which clamps the rectangle onto the desktop
 * with keptOnDesktop; such changes come from the definition, from the page through the setters, or
 * from showing the window. Before the window is shown its frame counts as zero, so showEvent
 * places it again once it is framed. fixedSize_, set by applyDefinition, decides whether place
 * fixes the size or only resizes.
 */
#include "ui/userformwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/hostbrowser.h"

namespace tutorel {

namespace {

// Bounded as any window side first, then raised to the smallest user window side, so a bounded
// width of 50 becomes 200.
int userFormWidth(int width) { return std::max(boundedWindowSide(width), kMinUserFormWidth); }
int userFormHeight(int height) { return std::max(boundedWindowSide(height), kMinUserFormHeight); }

// The desktop a window is kept on: all screens of the window's own.
QRect desktopArea(const QWidget& window) {
    // A window not yet on a screen falls back to the primary screen; with no screen at all the
    // empty rectangle makes keptOnDesktop return the wanted rectangle unchanged.
    const QScreen* screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableVirtualGeometry() : QRect();
}

}  // namespace

QRect keptOnDesktop(QRect wanted, const QSize& frame, const QRect& area) {
    if (area.isEmpty()) return wanted;
    // The size shrinks to what fits beside the frame, never below zero: an area 1920 wide with a
    // frame 16 wide allows at most 1904.
    wanted.setWidth(std::min(wanted.width(), std::max(area.width() - frame.width(), 0)));
    wanted.setHeight(std::min(wanted.height(), std::max(area.height() - frame.height(), 0)));
    // The last left edge that keeps the framed window's right edge on the area (QRect::right is
    // inclusive, hence the + 1). For area 0..1919, width 1904 and frame 16 this is 0. It is never
    // below area.left(), so the clamp below always has low <= high.
    const int lastLeft = std::max(area.left(), area.right() + 1 - wanted.width() - frame.width());
    const int lastTop = std::max(area.top(), area.bottom() + 1 - wanted.height() - frame.height());
    wanted.moveTo(std::clamp(wanted.x(), area.left(), lastLeft), std::clamp(wanted.y(), area.top(), lastTop));
    return wanted;
}

UserFormWindow::UserFormWindow(QWebEngineProfile* profile, QWidget* parent)
    : QDialog(parent), browser_(new HostBrowser(profile, this)) {
    setObjectName(QStringLiteral("frmUserForm"));
    setWindowTitle(QStringLiteral("frmUserForm"));
    setMinimumSize(kMinUserFormWidth, kMinUserFormHeight);
    resize(688, 453);
    browser_->setObjectName(QStringLiteral("webUserForm"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(browser_);
    // A page closing its window closes the user window.
    connect(browser_, &HostBrowser::closeAllowed, this, &QDialog::reject);
}

void UserFormWindow::applyDefinition(const UserFormDefinition& form) {
    // Fields below zero keep the window's current place or size.
    QRect wanted(pos(), size());
    if (form.width >= 0) wanted.setWidth(userFormWidth(form.width));
    if (form.height >= 0) wanted.setHeight(userFormHeight(form.height));
    if (form.left >= 0) wanted.moveLeft(boundedWindowPosition(form.left));
    if (form.top >= 0) wanted.moveTop(boundedWindowPosition(form.top));

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form.maximize) flags |= Qt::WindowMaximizeButtonHint;
    // No border drops every title bar hint chosen above, whatever systemMenu, minimize or maximize
    // say.
    if (form.border == UserFormDefinition::Border::None) flags = Qt::Dialog | Qt::FramelessWindowHint;
    setWindowFlags(flags);
    // Only a sizeable border lets the user resize; place reads this.
    fixedSize_ = form.border != UserFormDefinition::Border::Sizeable;

    if (form.center) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            // Centring uses the whole primary screen, not its available part; place then keeps the
            // result on the desktop. A 688x453 window on a 1920x1080 screen at 0,0 goes to
            // 616,313.
            const QRect area = screen->geometry();
            wanted.moveTo(area.x() + (area.width() - wanted.width()) / 2, area.y() + (area.height() - wanted.height()) / 2);
        }
    }
    place(wanted);

    setWindowTitle(form.caption);
    if (form.hideScrollBar) browser_->setUserInterfaceOptions(browser_->userInterfaceOptions() | NoScrollBars);
    if (!form.path.isEmpty()) browser_->navigateTo(QStringLiteral("mfs:") + form.path);
}

void UserFormWindow::place(QRect wanted) {
    // The frame is known once the window system has framed the window.
    const QSize frame = isVisible() ? frameGeometry().size() - size() : QSize(0, 0);
    const QRect kept = keptOnDesktop(wanted, frame, desktopArea(*this));
    // setFixedSize also sets the minimum and maximum to this size, so the user cannot drag it
    // larger or smaller.
    if (fixedSize_) setFixedSize(kept.size());
    else resize(kept.size());
    move(kept.topLeft());
}

void UserFormWindow::setFormLeft(int value) { place(QRect(QPoint(boundedWindowPosition(value), y()), size())); }

void UserFormWindow::setFormTop(int value) { place(QRect(QPoint(x(), boundedWindowPosition(value)), size())); }

void UserFormWindow::setFormWidth(int value) { place(QRect(pos(), QSize(userFormWidth(value), height()))); }

void UserFormWindow::setFormHeight(int value) { place(QRect(pos(), QSize(width(), userFormHeight(value)))); }

BrowserControl& UserFormWindow::formBrowser() { return *browser_; }

void UserFormWindow::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The same rectangle again, now with the real frame, so a title bar pushed off the desktop
    // comes back.
    place(QRect(pos(), size()));
}

void UserFormWindow::keyPressEvent(QKeyEvent* event) {
    // Only the page or its close button ends a user window, not Escape.
    if (event->key() == Qt::Key_Escape) {
        // Accepted here so QDialog never sees Escape, which it would turn into reject.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tutorel
