// Bounded waits and PDF readers shared by the viewer's window tests.
#pragma once

#include <QElapsedTimer>
#include <QProcess>
#include <QString>
#include <QTest>

namespace tutorel::test {

// Bounds every wait of these tests; reaching it means something hangs.
inline constexpr int kWindowWaitMs = 30000;

// Runs the event loop until done() holds or the bound runs out.
template <typename Done>
bool waitUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < kWindowWaitMs) QTest::qWait(10);
    return done();
}

// The text of a PDF file, as poppler's pdftotext reads it.
inline QString pdfText(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    if (!p.waitForFinished(kWindowWaitMs)) return QStringLiteral("<pdftotext did not finish>");
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace tutorel::test
