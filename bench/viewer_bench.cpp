// The viewer's start and its schemes.
//   viewer_bench PROGRAM [requests]
// 1. The floor: a bare web view showing a static page (the engine's own
//    start), in the same run before the viewer.
// 2. The viewer on PROGRAM (the packed Tutorel): from creating the main
//    window to the first page finished and painted.
// 3. A page served from the book image, per request: in the scheme register
//    alone, and through the engine (a page fetching it in a loop).
// 4. A scripting-object call from a page (a synchronous request), per call.
// 5. Peak resident memory of the process (the engine's helper processes are
//    not counted).
// Run on the offscreen platform with QTWEBENGINE_DISABLE_SANDBOX=1 as root.
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>
#include <cstdio>
#include <cstring>

#include "procstatus.h"
#include "protocol/imagescheme.h"
#include "protocol/schemehandler.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"

namespace {

// Runs the event loop for about ms milliseconds.
void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool waitLoaded(QWebEngineView& view) {
    QEventLoop loop;
    bool loaded = false;
    QObject::connect(&view, &QWebEngineView::loadFinished, &loop, [&] {
        loaded = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return loaded;
}

// Runs a script and waits for its number.
double evaluate(QWebEnginePage& page, const QString& script) {
    bool done = false;
    double value = -1;
    page.runJavaScript(script, [&](const QVariant& v) {
        value = v.toDouble();
        done = true;
    });
    while (!done) pump(1);
    return value;
}

// Waits until the view has painted a frame after its load.
void waitPainted(QWebEngineView& view) {
    while (view.grab().toImage().pixel(view.width() / 2, view.height() / 2) == 0) pump(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_bench PROGRAM [requests]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const int requests = argc > 2 ? std::atoi(argv[2]) : 2000;
    tutorel::registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);

    QElapsedTimer clock;
    clock.start();
    {
        QWebEngineView bare;
        bare.resize(920, 640);
        bare.show();
        bare.setHtml("<html><body style='background:#fdfdf8'><h1>Harvel</h1><p>static page</p></body></html>");
        waitLoaded(bare);
        waitPainted(bare);
        std::printf("bare web view, static page painted: %lld ms\n", clock.elapsed());
    }

    clock.restart();
    tutorel::MainWindow window(program);
    if (!window.created()) {
        std::fprintf(stderr, "%s\n", qPrintable(window.startupError()));
        return 1;
    }
    const qint64 created = clock.elapsed();
    window.show();
    waitLoaded(*window.browser());
    const qint64 loaded = clock.elapsed();
    waitPainted(*window.browser());
    std::printf("viewer: window created %lld ms, first page loaded %lld ms, painted %lld ms\n", created, loaded,
                clock.elapsed());

    // The register alone.
    tutorel::ImageScheme scheme(QStringLiteral("mfs"), window.bookImage());
    tutorel::SchemeRegistry registry;
    registry.add(scheme);
    clock.restart();
    qint64 bytes = 0;
    for (int i = 0; i < requests * 10; ++i) bytes += registry.respond(u"mfs:\\testday.htm").data.size();
    std::printf("page from the image (register only): %.2f us per request (%lld bytes each)\n",
                clock.nsecsElapsed() / 1000.0 / (requests * 10), bytes / (requests * 10));

    QWebEnginePage& page = *window.browser()->page();
    // The engine's fetch() refuses custom schemes; a page's own request
    // object reaches them.
    const double took = evaluate(page, QString("(function(){var t=performance.now();"
                                               "for(var i=0;i<%1;i++){var r=new XMLHttpRequest();"
                                               "r.open('GET','mfs:/testday.htm?'+i,false);r.send();}"
                                               "return performance.now()-t;})()")
                                           .arg(requests));
    std::printf("page from the image (through the engine): %.1f us per request\n", took * 1000.0 / requests);

    const double callMs = evaluate(page, QString("(function(){var t=performance.now();"
                                                 "for(var i=0;i<%1;i++){window.external.Story.Bof;}"
                                                 "return performance.now()-t;})()")
                                             .arg(requests));
    std::printf("scripting-object call (Story.Bof): %.1f us per call\n", callMs * 1000.0 / requests);
    std::printf("peak resident memory of the viewer process: %ld KiB\n", statusKib("VmHWM:"));
    return 0;
}
