// The viewer's start and its schemes, each against a bare web view, every
// side in a process of its own with a cold engine.
//   viewer_bench PROGRAM [requests] [rounds]
// PROGRAM is the packed Tutorel. The benchmark starts itself once as the
// viewer to note the page it serves (not counted), then, in each round, as
// the bare web view and as the viewer, in turn and alternating which goes
// first. Each child reports:
// - start: from creating the window to its first page finished and painted
//   (the bare view shows a static page);
// - a page per request, fetched by a page in a loop of synchronous requests:
//   the viewer's from the book image through the engine, the bare view's
//   the same bytes from memory through a bare scheme handler;
// - a scripting-object call (Story.Bof) per call, against a bare synchronous
//   request of the same form to the bare handler, answered at once;
// - the viewer alone: a user window (the shipped "About") opened by the page
//   and closed from its own page, until the page that opened it has its
//   answer, the 10th and the 200th of a session of 200 (every window of a
//   session should open as fast as the first ones);
// - the peak resident memory of its process (the engine's helper processes
//   are not counted).
// The medians and minimums of the rounds and their ratios are printed.
// Run on the offscreen platform with QTWEBENGINE_DISABLE_SANDBOX=1 as root.
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrlQuery>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineUrlRequestJob>
#include <QWebEngineUrlScheme>
#include <QWebEngineUrlSchemeHandler>
#include <QWebEngineView>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "median.h"
#include "procstatus.h"
#include "protocol/imagescheme.h"
#include "protocol/schemehandler.h"
#include "ui/hostbrowser.h"
#include "ui/mainwindow.h"
#include "ui/userformwindow.h"

namespace {

constexpr char kBareScheme[] = "bare";
constexpr char kStaticPage[] = "<html><body style='background:#fdfdf8'><h1>Harvel</h1><p>static page</p></body></html>";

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

// Milliseconds a page spends on `count` synchronous requests to `address`
// (a running number appended), optionally with the scripting call's header.
double requestLoop(QWebEnginePage& page, const QString& address, int count, bool callHeader, bool parse) {
    return evaluate(page, QString("(function(){var t=performance.now();"
                                  "for(var i=0;i<%1;i++){var r=new XMLHttpRequest();"
                                  "r.open('GET','%2'+i,false);%3r.send();%4}"
                                  "return performance.now()-t;})()")
                              .arg(count)
                              .arg(address)
                              .arg(callHeader ? QString("r.setRequestHeader('%1','1');").arg(QLatin1String(tutorel::kExternalCallHeader))
                                              : QString())
                              .arg(parse ? "JSON.parse(r.responseText);" : ""));
}

// Answers from memory: the noted page, a call's answer, or the start page.
class BareHandler : public QWebEngineUrlSchemeHandler {
public:
    BareHandler(QByteArray page, QByteArray contentType) : page_(std::move(page)), type_(std::move(contentType)) {}
    void requestStarted(QWebEngineUrlRequestJob* job) override {
        const QUrl url = job->requestUrl();
        if (url.path() == QLatin1String("/index.htm")) return reply(job, "text/html", kStaticPage);
        if (url.hasQuery() && QUrlQuery(url).hasQueryItem(QLatin1String(tutorel::kExternalCallKey)))
            return reply(job, "application/json", "{\"ok\":true,\"value\":true}");
        reply(job, type_, page_);
    }

private:
    static void reply(QWebEngineUrlRequestJob* job, const QByteArray& type, const QByteArray& data) {
        auto* buffer = new QBuffer(job);
        buffer->setData(data);
        buffer->open(QIODevice::ReadOnly);
        job->reply(type, buffer);
    }
    QByteArray page_, type_;
};

struct Figures {
    double startMs = 0, pageUs = 0, callUs = 0, peakKib = 0;
    double form10Ms = 0, form200Ms = 0;  // the viewer's user windows; 0 for the bare view
};

void report(const Figures& f) {
    std::printf("figures %.1f %.2f %.2f %.0f %.1f %.1f\n", f.startMs, f.pageUs, f.callUs, f.peakKib, f.form10Ms,
                f.form200Ms);
}

// The user windows of a session.
constexpr int kSessionForms = 200;

// Milliseconds from a page's ShowUserForm('About') to its answer, the window
// closed from its own page once that has loaded, for `count` windows one
// after another. The window's modal loop runs inside the wait, so a timer
// that runs there closes it.
std::vector<double> userFormTimes(QWebEnginePage& page, int count) {
    QPointer<tutorel::UserFormWindow> asked;  // the window asked to close
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* form = qobject_cast<tutorel::UserFormWindow*>(w);
            if (!form || form == asked || !form->isVisible() || form->browser()->readyState() != 4) continue;
            asked = form;
            form->browser()->page()->runJavaScript("window.external.UserForm.Close()");
        }
    });
    closer.start(1);
    std::vector<double> times;
    for (int n = 0; n < count; ++n) {
        QElapsedTimer clock;
        clock.start();
        evaluate(page, "window.external.ShowUserForm('About'), 1");
        times.push_back(clock.nsecsElapsed() / 1e6);
    }
    return times;
}

QString callAddress(const char* scheme) {
    return QString("%1:/?%2=Story.Bof&%3=%5B%5D&n=").arg(scheme).arg(tutorel::kExternalCallKey).arg(tutorel::kExternalArgumentsKey);
}

int runBare(int argc, char** argv, const QString& notedPage, int requests) {
    QWebEngineUrlScheme scheme(kBareScheme);
    scheme.setSyntax(QWebEngineUrlScheme::Syntax::Path);
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QFile noted(notedPage);
    if (!noted.open(QIODevice::ReadOnly)) return 1;
    const QByteArray type = noted.readLine().trimmed();
    const QByteArray bytes = noted.readAll();

    Figures f;
    QElapsedTimer clock;
    clock.start();
    QWebEngineView bare;
    bare.resize(920, 640);
    bare.show();
    bare.setHtml(kStaticPage);
    waitLoaded(bare);
    waitPainted(bare);
    f.startMs = clock.nsecsElapsed() / 1e6;

    BareHandler handler(bytes, type);
    bare.page()->profile()->installUrlSchemeHandler(kBareScheme, &handler);
    bare.setUrl(QUrl(QString("%1:/index.htm").arg(kBareScheme)));
    waitLoaded(bare);
    f.pageUs = requestLoop(*bare.page(), QString("%1:/testday.htm?").arg(kBareScheme), requests, false, false) * 1000.0 /
               requests;
    f.callUs = requestLoop(*bare.page(), callAddress(kBareScheme), requests, true, true) * 1000.0 / requests;
    f.peakKib = double(statusKib("VmHWM:"));
    report(f);
    return 0;
}

int runViewer(int argc, char** argv, const QString& program, const QString& notePage, int requests) {
    tutorel::registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    Figures f;
    QElapsedTimer clock;
    clock.start();
    tutorel::MainWindow window(program);
    if (!window.created()) {
        std::fprintf(stderr, "%s\n", qPrintable(window.startupError()));
        return 1;
    }
    window.show();
    waitLoaded(*window.browser());
    waitPainted(*window.browser());
    f.startMs = clock.nsecsElapsed() / 1e6;

    if (!notePage.isEmpty()) {
        // The page as the register serves it, for the bare handler to serve.
        tutorel::ImageScheme scheme(QStringLiteral("mfs"), window.bookImage());
        tutorel::SchemeRegistry registry;
        registry.add(scheme);
        const tutorel::SchemeResponse r = registry.respond(u"mfs:\\testday.htm");
        QFile out(notePage);
        if (!out.open(QIODevice::WriteOnly)) return 1;
        out.write(r.contentType + '\n' + r.data);
        std::printf("noted page: %lld bytes, %s\n", static_cast<long long>(r.data.size()), r.contentType.constData());
    }
    QWebEnginePage& page = *window.browser()->page();
    // The engine's fetch() refuses custom schemes; a page's own request
    // object reaches them.
    f.pageUs = requestLoop(page, "mfs:/testday.htm?", requests, false, false) * 1000.0 / requests;
    f.callUs = evaluate(page, QString("(function(){var t=performance.now();"
                                      "for(var i=0;i<%1;i++){window.external.Story.Bof;}"
                                      "return performance.now()-t;})()")
                                  .arg(requests)) *
               1000.0 / requests;
    // The memory of the start, the pages and the calls, as the bare view's.
    f.peakKib = double(statusKib("VmHWM:"));
    const std::vector<double> forms = userFormTimes(page, kSessionForms);
    f.form10Ms = forms[9];
    f.form200Ms = forms[kSessionForms - 1];
    report(f);
    return 0;
}

// Starts this program in one of its child forms; the figures it reported.
bool child(const QStringList& arguments, Figures& f) {
    QProcess p;
    p.start(QCoreApplication::applicationFilePath(), arguments);
    // The engine's start-up chatter is shown only when the child fails.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fputs(p.readAllStandardError().constData(), stderr);
        return false;
    }
    for (const QByteArray& line : p.readAllStandardOutput().split('\n'))
        if (line.startsWith("noted page")) std::printf("%s\n", line.constData());
        else if (std::sscanf(line.constData(), "figures %lf %lf %lf %lf %lf %lf", &f.startMs, &f.pageUs, &f.callUs,
                             &f.peakKib, &f.form10Ms, &f.form200Ms) == 6)
            return true;
    return false;
}

void line(const char* what, const char* unit, const std::vector<double>& viewer, const std::vector<double>& bare) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < viewer.size(); ++i) ratios.push_back(viewer[i] / bare[i]);
    std::printf("%-22s viewer median %8.2f min %8.2f %s | bare median %8.2f min %8.2f %s | ratio of medians %.2f, "
                "of minimums %.2f, median of rounds %.2f\n",
                what, median(viewer), fastest(viewer), unit, median(bare), fastest(bare), unit, median(viewer) / median(bare),
                fastest(viewer) / fastest(bare), median(ratios));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--bare") == 0) return runBare(argc, argv, QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));
    if (argc >= 4 && std::strcmp(argv[1], "--viewer") == 0)
        return runViewer(argc, argv, QString::fromLocal8Bit(argv[2]), argc > 4 ? QString::fromLocal8Bit(argv[4]) : QString(),
                         std::atoi(argv[3]));
    if (argc < 2) {
        std::fprintf(stderr, "usage: viewer_bench PROGRAM [requests] [rounds]\n");
        return 2;
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    QCoreApplication app(argc, argv);
    const QString program = QString::fromLocal8Bit(argv[1]);
    const QString requests = QString::number(argc > 2 ? std::max(1, std::atoi(argv[2])) : 2000);
    const int rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 7;
    QTemporaryDir dir;
    const QString noted = dir.filePath("page");
    Figures f;
    if (!child({"--viewer", program, requests, noted}, f)) {
        std::fprintf(stderr, "the viewer did not start\n");
        return 1;
    }
    std::printf("%s requests per loop, %d rounds, each side a process of its own\n", qPrintable(requests), rounds);
    std::vector<double> start[2], page[2], call[2], peak[2];  // [0] the viewer, [1] the bare view
    std::vector<double> form10, form200;                        // the viewer's
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            const int side = (turn + r) % 2;
            const QStringList arguments =
                side == 0 ? QStringList{"--viewer", program, requests} : QStringList{"--bare", noted, requests};
            if (!child(arguments, f)) {
                std::fprintf(stderr, "a child failed\n");
                return 1;
            }
            start[side].push_back(f.startMs);
            page[side].push_back(f.pageUs);
            call[side].push_back(f.callUs);
            peak[side].push_back(f.peakKib / 1024.0);
            if (side == 0) {
                form10.push_back(f.form10Ms);
                form200.push_back(f.form200Ms);
            }
        }
    }
    line("start to first paint", "ms", start[0], start[1]);
    line("page per request", "us", page[0], page[1]);
    line("scripting call", "us", call[0], call[1]);
    line("peak resident memory", "MiB", peak[0], peak[1]);
    std::printf("%-22s 10th median %8.1f min %8.1f ms | 200th median %8.1f min %8.1f ms | 200th to 10th: ratio of "
                "medians %.2f, of minimums %.2f\n",
                "user window", median(form10), fastest(form10), median(form200), fastest(form200),
                median(form200) / median(form10), fastest(form200) / fastest(form10));
    return 0;
}
