// The splash: a picture without a border, on top of other windows, shown at
// the viewer's start and at its close, or a pop-up message in its place, as
// the splash options of "System.xml" say.
//
// The splash closes when its timer runs out (the interval, 0 to 10
// seconds) after it was asked to close, or at once on a click when it closes
// on click. With an interval of 0 no timer runs: the splash then stays until
// a click when it closes on click, and goes at once otherwise.
#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>

#include "config/settings.h"
#include "config/toolbuttons.h"

class QLabel;

namespace tutorel {

class MfsSession;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    SplashWindow();
    ~SplashWindow() override;

    // ShowSplashImage: loads the picture of that file name's type (another
    // type loads nothing), sizes and centres the window on the screen and
    // starts the timer. False (and nothing shown) when the picture cannot
    // be read.
    bool loadPicture(const QString& fileName, const QByteArray& bytes, int intervalSeconds, bool closeOnClick);
    bool pictureShown() const { return shown_; }

    // The close request: closes now, or once the running timer fires.
    void requestClose();

    // True from the moment a splash is made until it has gone.
    static bool splashClosed();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void timerFired();
    void release();

    QLabel* picture_;  // imgSplash
    QTimer timer_;     // tmrSplash
    bool closeOnClick_ = false;
    bool shown_ = false;
    bool closePending_ = false;
};

// What showSplash needs from its surroundings: the pop-up message, and the
// loop that lets messages run while the closing splash is waited for.
struct SplashHost {
    std::function<void(const QString& text)> popUp;
    std::function<void()> runMessages;
};

// ShowSplash: at start ("SplashS.bmp", SplashTypeS, PopUpTextS) or at close
// ("SplashE.bmp", SplashTypeE, PopUpTextE). A splash picture is looked up
// from the session's current folder. At start the call returns at once; at
// close it returns once the splash has gone. Without options nothing
// happens.
void showSplash(const SplashOptions* options, bool start, MfsSession& systemSession, const SplashHost& host);

}  // namespace tutorel
