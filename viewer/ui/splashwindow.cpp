/*
 * A borderless, always-on-top splash window showing one picture, with the pop-up alternative
 * chosen in showSplash. g_splashClosed is the state all splashes share: a constructor clears it,
 * and release or the destructor sets it, and showSplash polls it at close. loadPicture starts the
 * timer, and requestClose then either releases the window at once or marks the close as pending.
 * The pending close is carried out by timerFired or by a click.
 */
#include "ui/splashwindow.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>

#include "storage/errors.h"
#include "storage/mfs.h"
#include "ui/viewertoolbar.h"

namespace tutorel {

namespace {
// One flag for the whole program, true while no splash is alive.
bool g_splashClosed = true;
}

bool SplashWindow::splashClosed() { return g_splashClosed; }

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::Tool) {
    setObjectName(QStringLiteral("TfrmSplash"));
    setWindowTitle(QStringLiteral("frmSplash"));
    // release's close() therefore deletes the window, and the destructor sets the flag again.
    setAttribute(Qt::WA_DeleteOnClose);
    picture_ = new QLabel(this);
    picture_->setObjectName(QStringLiteral("imgSplash"));
    // The label covers the whole window, so its clicks are routed to mousePressEvent.
    picture_->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(picture_);
    timer_.setObjectName(QStringLiteral("tmrSplash"));
    timer_.setSingleShot(true);
    connect(&timer_, &QTimer::timeout, this, &SplashWindow::timerFired);
    g_splashClosed = false;
}

SplashWindow::~SplashWindow() { g_splashClosed = true; }

bool SplashWindow::loadPicture(const QString& fileName, const QByteArray& bytes, int intervalSeconds, bool closeOnClick) {
    // Example: 25 becomes 10 and -3 becomes 0. At 0 the timer is never started.
    const int interval = std::clamp(intervalSeconds, 0, 10);
    closeOnClick_ = closeOnClick;
    const auto type = pictureTypeOf(fileName);
    if (!type) return false;
    const QImage image = decodePicture(bytes, *type);
    if (image.isNull()) return false;
    picture_->setPixmap(QPixmap::fromImage(image));
    setFixedSize(image.size());
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        // Example: a 1920x1080 screen and a 400x300 picture give (760, 390).
        move((area.width() - width()) / 2, (area.height() - height()) / 2);
    }
    shown_ = true;
    if (interval > 0) timer_.start(interval * 1000);
    return true;
}

void SplashWindow::requestClose() {
    // True only for a shown picture closing on click whose timer never started; such a timer's
    // interval stays 0.
    const bool waitForClick = !timer_.isActive() && shown_ && closeOnClick_ && timer_.interval() == 0;
    if (timer_.isActive() || waitForClick) {
        closePending_ = true;
        return;
    }
    // Also reached when loadPicture failed (shown_ false), so an unshown window is removed at
    // once.
    release();
}

void SplashWindow::timerFired() {
    timer_.stop();
    // A timer that fires before the request leaves the window up; requestClose then finds no
    // active timer and releases at once.
    if (closePending_) release();
}

void SplashWindow::release() {
    // Set before close() so a waiting loop ends without waiting for the deferred deletion.
    g_splashClosed = true;
    timer_.stop();
    close();  // deletes the window
}

void SplashWindow::mousePressEvent(QMouseEvent* event) {
    QWidget::mousePressEvent(event);
    if (!closeOnClick_) return;
    // A click counts as the close request and releases the window now, whether or not requestClose
    // was called.
    closePending_ = true;
    timerFired();
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == picture_ && event->type() == QEvent::MouseButtonPress) {
        mousePressEvent(static_cast<QMouseEvent*>(event));
        // Returning true keeps the label from handling the press itself.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void showSplash(const SplashOptions* options, bool start, MfsSession& systemSession, const SplashHost& host) {
    if (!options) return;
    const QString fileName = start ? QStringLiteral("SplashS.bmp") : QStringLiteral("SplashE.bmp");
    const SplashType type = start ? options->splashTypeStart : options->splashTypeEnd;
    const QString text = start ? options->popUpTextStart : options->popUpTextEnd;
    if (type == SplashType::PopUp) {
        if (host.popUp) host.popUp(text);
        return;
    }
    // Only the Splash type shows a picture, and only when the session has that file.
    if (type != SplashType::Splash || !systemSession.exists(fileName)) return;
    SplashWindow* splash = nullptr;
    try {
        splash = new SplashWindow;
        // openFile or decoding may throw Error; a failed load leaves the window unshown.
        if (splash->loadPicture(fileName, systemSession.openFile(fileName)->data(), options->intervalSeconds,
                                options->closeOnClick)) {
            splash->show();
            splash->repaint();
        }
    } catch (const Error&) {
        // A splash that cannot be shown is skipped.
    }
    // Null only when constructing the window threw.
    if (!splash) return;
    splash->requestClose();
    // At start the splash lives on until its timer or a click. At close, messages run until the
    // flag is set; without runMessages nothing waits.
    if (start) return;
    while (!SplashWindow::splashClosed() && host.runMessages) host.runMessages();
}

}  // namespace tutorel
