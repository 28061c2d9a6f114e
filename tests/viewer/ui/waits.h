// Bounded waits, the clock of the user's actions, the started viewer and
// PDF readers shared by the viewer's window tests.
#pragma once

#include <QDebug>
#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTest>
#include <memory>

#include "browsertest.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"

namespace tutorel::test {

// Bounds every wait of these tests; reaching it means something hangs.
inline constexpr int kWindowWaitMs = kWaitMs;

// Runs the event loop until done() holds or the bound runs out.
template <typename Done>
bool waitUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWindowWaitMs) QTest::qWait(10);
    return done();
}

// The clock of the user's actions while it lives: it stands still unless
// the test moves it, so no wait of a loaded machine makes a click lapse.
// Made, it forgets the actions made before.
class ActionClock {
public:
    ActionClock() { userActions::setClock([this] { return now_; }); }
    ~ActionClock() { userActions::setClock({}); }
    ActionClock(const ActionClock&) = delete;
    ActionClock& operator=(const ActionClock&) = delete;
    void advance(qint64 ms) { now_ += ms; }
    // Every action made so far lapses.
    void lapseAll() { advance(userActions::kLifespanMs + 1); }

private:
    qint64 now_ = 0;
};

// The viewer of `program` shown with its first page loaded, or none (the
// reason noted) when it can't start.
inline std::unique_ptr<MainWindow> startViewer(const QString& program) {
    auto window = std::make_unique<MainWindow>(program);
    if (!window->created()) {
        qWarning() << window->startupError();
        return nullptr;
    }
    window->show();
    if (!waitForLoad(*window->browser())) return nullptr;
    return window;
}

// The text of a PDF file, as poppler's pdftotext reads it.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(kWindowWaitMs)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tutorel::test
