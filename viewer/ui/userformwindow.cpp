#include "ui/userformwindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/hostbrowser.h"

namespace tutorel {

namespace {

int userFormWidth(int width) { return std::max(boundedWindowSide(width), kMinUserFormWidth); }
int userFormHeight(int height) { return std::max(boundedWindowSide(height), kMinUserFormHeight); }

}  // namespace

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
    QSize size = this->size();
    if (form.width >= 0) size.setWidth(userFormWidth(form.width));
    if (form.height >= 0) size.setHeight(userFormHeight(form.height));
    resize(size);
    QPoint place = pos();
    if (form.left >= 0) place.setX(boundedWindowPosition(form.left));
    if (form.top >= 0) place.setY(boundedWindowPosition(form.top));
    move(place);

    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (form.systemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (form.minimize) flags |= Qt::WindowMinimizeButtonHint;
    if (form.maximize) flags |= Qt::WindowMaximizeButtonHint;
    if (form.border == UserFormDefinition::Border::None) flags = Qt::Dialog | Qt::FramelessWindowHint;
    setWindowFlags(flags);
    fixedSize_ = form.border != UserFormDefinition::Border::Sizeable;
    if (fixedSize_) setFixedSize(size);

    setWindowTitle(form.caption);
    if (form.hideScrollBar) browser_->setUserInterfaceOptions(browser_->userInterfaceOptions() | NoScrollBars);
    if (form.center) {
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->geometry();
            move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
        }
    }
    if (!form.path.isEmpty()) browser_->navigateTo(QStringLiteral("mfs:") + form.path);
}

void UserFormWindow::setFormLeft(int value) { move(boundedWindowPosition(value), y()); }

void UserFormWindow::setFormTop(int value) { move(x(), boundedWindowPosition(value)); }

void UserFormWindow::setFormWidth(int value) {
    value = userFormWidth(value);
    if (fixedSize_) setFixedWidth(value);
    else resize(value, height());
}

void UserFormWindow::setFormHeight(int value) {
    value = userFormHeight(value);
    if (fixedSize_) setFixedHeight(value);
    else resize(width(), value);
}

BrowserControl& UserFormWindow::formBrowser() { return *browser_; }

void UserFormWindow::keyPressEvent(QKeyEvent* event) {
    // Only the page or its close button ends a user window, not Escape.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

}  // namespace tutorel
