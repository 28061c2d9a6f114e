// Pieces shared by the viewer's browser tests: the start of a test program
// (the schemes must be registered before the application exists), waiting
// for a page, and running a script in a page.
#pragma once

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVariant>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <map>
#include <memory>
#include <optional>

#include "protocol/schemehandler.h"
#include "support/eventwait.h"

namespace tutorel::test {

// Bounds every wait of these tests; reaching it means something hangs.
inline constexpr int kWaitMs = harvel::test::kEventWaitMs;

// A book page of the tests: its title and its body's markup.
inline QByteArray bookPage(const char* title, const char* body = "") {
    return QByteArray("<html><head><title>") + title + "</title></head><body>" + body + "</body></html>";
}

// True once `spy` has caught a signal: at once when it already caught one
// (a synchronous script call or a click that lets events run may see the
// page finish before the wait starts), else when one comes within kWaitMs.
inline bool caughtOrWait(QSignalSpy& spy) { return !spy.isEmpty() || spy.wait(kWaitMs); }

// Waits for the view's next finished load; the result of the load.
inline bool waitForLoad(QWebEngineView& view) {
    QSignalSpy spy(&view, &QWebEngineView::loadFinished);
    if (!spy.wait(kWaitMs)) return false;
    return spy.first().first().toBool();
}

// Starts script in the page; its answer lands in what this returns. The
// answer is kept apart from the caller's frame: a page answers every script
// it was given when it goes, long after a wait that ran out has returned.
using ScriptAnswer = std::shared_ptr<std::optional<QVariant>>;
inline ScriptAnswer startScript(QWebEnginePage& page, const QString& script) {
    auto answer = std::make_shared<std::optional<QVariant>>();
    page.runJavaScript(script, [answer](const QVariant& v) { *answer = v; });
    return answer;
}

// Runs script in the page and waits for its value (nothing when the wait
// runs out).
inline std::optional<QVariant> runScript(QWebEnginePage& page, const QString& script, int waitMs = kWaitMs) {
    const ScriptAnswer answer = startScript(page, script);
    QElapsedTimer clock;
    clock.start();
    while (!*answer && clock.elapsed() < waitMs) QTest::qWait(5);
    return *answer;
}

// Runs script, which must end with an expression, inside try/catch: the
// value's text, or "error <number>: <message>" when it throws.
inline QString callScript(QWebEnginePage& page, const QString& script) {
    const auto value = runScript(page, QStringLiteral("(function(){try{return String(eval(%1));}catch(e){"
                                                      "return 'error ' + e.number + ': ' + e.message;}})()")
                                           .arg(QString::fromLatin1(QJsonDocument(QJsonArray{script}).toJson(QJsonDocument::Compact)).mid(1).chopped(1)));
    return value ? value->toString() : QStringLiteral("<no answer>");
}

// Files of a folder, by relative path ("/" between folders).
using Files = std::map<QString, QByteArray>;

inline void writeFiles(const QString& folder, const Files& files) {
    for (const auto& [name, bytes] : files) {
        const QString path = QDir(folder).filePath(name);
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(bytes);
    }
}

#ifdef TUTOREL_PACK
// A viewer program file carrying the book and the system files: the unpacked
// viewer with both packed in by the project's packer. Empty when packing
// fails.
inline QString packViewer(const QTemporaryDir& dir, const Files& book, const Files& system) {
    writeFiles(dir.filePath("book"), book);
    writeFiles(dir.filePath("system"), system);
    QDir().mkpath(dir.filePath("book"));
    QDir().mkpath(dir.filePath("system"));
    const QString program = dir.filePath("Tutorel");
    QProcess p;
    p.start(QStringLiteral(TUTOREL_PACK), {QStringLiteral(TUTOREL_UNPACKED), "--output", program,
                                           "FILES_MFS=" + dir.filePath("book"), "SYSTEM_MFS=" + dir.filePath("system")});
    if (!p.waitForFinished(kWaitMs) || p.exitCode() != 0) return {};
    return program;
}
#endif

// The main of a browser test: the schemes first, then the application.
template <typename TestObject>
int runBrowserTest(int argc, char** argv) {
    registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    TestObject test;
    return QTest::qExec(&test, argc, argv);
}

}  // namespace tutorel::test
