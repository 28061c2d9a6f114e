// The viewer's search, toolbar and print window: searching a book of 1,000
// pages (20 MB) and one of 10,000 pages (20 MB) through its page sequence,
// building the toolbar from its file (the shipped shape of 20 buttons with
// pictures, and 10,000 buttons), and printing a section of 3 MB: from
// choosing it on the shown page to its text shown in the print window.
//   viewer_tools_bench [rounds]
#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QImage>
#include <QMainWindow>
#include <QTimer>
#include <QToolBar>
#include <QWebEngineProfile>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "config/booksearch.h"
#include "config/printsection.h"
#include "config/story.h"
#include "protocol/imagescheme.h"
#include "protocol/schemehandler.h"
#include "storage/mfs.h"
#include "ui/hostbrowser.h"
#include "ui/printwindow.h"
#include "ui/viewertoolbar.h"

#include "median.h"

using namespace tutorel;

namespace {

void addFile(Mfs& image, const QString& path, QByteArray data) {
    image.session().forceFolders(Mfs::extractPath(path));
    image.session().createFile(path, 0, true)->setData(std::move(data));
}

// A page of about `bytes` of marked-up prose; the word "needle" only on
// every hundredth page.
QByteArray pageOf(int number, qsizetype bytes) {
    QByteArray page = "<html><head><title>Page</title></head><body><div class=\"text\" id=\"p" +
                      QByteArray::number(number) + "Page\">\r\n";
    const QByteArray paragraph =
        "<p>The <b>lactate</b> curve of a horse rises slowly at first and then <i>steeply</i>; "
        "the <a href=\"threshold.htm\">threshold</a> lies where it bends.</p>\r\n";
    while (page.size() < bytes) page += paragraph;
    if (number % 100 == 0) page += "<p>needle</p>";
    return page + "</div></body></html>";
}

QByteArray picture(int size) {
    QImage image(size, size, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// Runs the event loop until done() holds; false when a minute passes first.
template <typename Done>
bool runUntil(Done done) {
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < 60000) {
        QEventLoop loop;
        QTimer::singleShot(1, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return done();
}

// The value of script in page, once it answers. The answer is kept apart
// from this frame, since a page that answers after the wait still answers.
QVariant answerOf(QWebEnginePage& page, const QString& script) {
    auto answer = std::make_shared<std::optional<QVariant>>();
    page.runJavaScript(script, [answer](const QVariant& value) { *answer = value; });
    runUntil([&] { return answer->has_value(); });
    return answer->value_or(QVariant());
}

// A page whose section "longPage" holds about `bytes` of prose, the last
// words "the long section ends here".
QByteArray longSectionPage(qsizetype bytes) {
    const QByteArray paragraph =
        "<p>The <b>lactate</b> curve of a horse rises slowly at first and then <i>steeply</i>; "
        "the threshold lies where it bends.</p>\r\n";
    QByteArray section;
    section.reserve(bytes + paragraph.size());
    while (section.size() < bytes) section += paragraph;
    return "<html><head><title>Long</title></head><body><p>Before the section.</p><div id=\"longPage\">" + section +
           "<p>the long section ends here</p></div></body></html>";
}

// Choosing the section of 3 MB on the shown page (as the print menu does:
// its HTML taken from the page, wrapped, shown in a print window) to its
// text shown there, in a browser on the viewer's own scheme.
void benchPrintSection(int rounds) {
    Mfs book;
    addFile(book, QStringLiteral("\\long.htm"), longSectionPage(3 * 1024 * 1024));
    ImageScheme scheme(QLatin1String(kBookScheme), book);
    SchemeRegistry schemes;
    schemes.add(scheme);
    QWebEngineProfile profile;
    ViewerSchemeHandler handler(schemes);
    handler.installIn(profile);
    {
        HostBrowser shown(&profile, nullptr);
        bool loaded = false;
        QObject::connect(&shown, &QWebEngineView::loadFinished, [&loaded] { loaded = true; });
        // The engine's own cost of such a document, for comparison: the page
        // itself loaded in a browser.
        QElapsedTimer pageClock;
        pageClock.start();
        shown.navigateTo(QStringLiteral("mfs:\\long.htm"));
        if (!runUntil([&] { return loaded; })) {
            std::printf("print section: the page did not load\n");
            return;
        }
        const qint64 pageMs = pageClock.elapsed();
        bool allShown = true;
        const double ms = medianMs(rounds, [&] {
            // Kept apart from this frame, as answerOf's answer is.
            auto html = std::make_shared<std::optional<std::optional<QString>>>();
            findSectionHtml(*shown.page(), QStringLiteral("longPage"),
                            [html](const std::optional<QString>& found) { *html = found; });
            runUntil([&] { return html->has_value(); });
            PrintWindow window(&profile, &handler);
            const std::optional<QString> section = html->value_or(std::nullopt);
            const bool ok = section && window.loadHtml(printDocumentFor(*section), QUrl(QStringLiteral("mfs:/")));
            if (!ok || answerOf(*window.browser()->page(),
                                QStringLiteral("document.body.innerText.indexOf('the long section ends here') >= 0"))
                               .toBool() != true)
                allShown = false;
        });
        std::printf("print section of 3.0 MB, chosen to its text shown in the print window: %.0f ms median of %d%s; "
                    "the page holding it loaded in %lld ms\n",
                    ms, rounds, allShown ? "" : " (NOT SHOWN)", static_cast<long long>(pageMs));
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerViewerSchemes();
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    // The books: 1,000 pages of 20 kB and 10,000 pages of 2 kB, in ten
    // chapters each. The search's cost grows with the book's entries and
    // bytes: ten times the entries at the same bytes must cost about the
    // same, not a hundred times as much.
    Mfs system;
    for (const auto& [pages, pageBytes] : {std::pair{1000, 20 * 1024}, std::pair{10000, 2 * 1024}}) {
        Mfs book;
        Mfs storyImage;
        QByteArray story = "<Book>\r\n";
        qsizetype bookBytes = 0;
        const int perChapter = pages / 10;
        for (int chapter = 0; chapter < 10; ++chapter) {
            story += "<Chapter pagename=\"Chapter " + QByteArray::number(chapter) + "\">\r\n";
            for (int i = 0; i < perChapter; ++i) {
                const int number = chapter * perChapter + i;
                const QByteArray name =
                    "\\chapter" + QByteArray::number(chapter) + "\\page" + QByteArray::number(number) + ".htm";
                story += "<Page page=\"" + name + "\" pagename=\"Page " + QByteArray::number(number) + "\"/>\r\n";
                QByteArray page = pageOf(number, pageBytes);
                bookBytes += page.size();
                addFile(book, QString::fromLatin1(name), std::move(page));
            }
            story += "</Chapter>\r\n";
        }
        story += "</Book>\r\n";
        addFile(storyImage, QStringLiteral("\\Story.xml"), story);
        Story sequence(storyImage);
        int found = 0;
        const double searchMs = medianMs(rounds, [&] {
            found = 0;
            searchStory(sequence, book, QStringLiteral("needle"), [&](const FoundPage&) { ++found; });
        });
        std::printf("search over %d pages (%.1f MB): %.1f ms median of %d, %d found, %.0f MB/s, %.1f us a page\n",
                    pages, double(bookBytes) / 1e6, searchMs, rounds, found,
                    double(bookBytes) / 1e6 / (searchMs / 1000.0), searchMs * 1000.0 / pages);
    }

    // The toolbar: the shipped shape (17 pictures, 20 buttons) and 10,000 buttons.
    QByteArray shipped = "<ToolBar><Images>\r\n";
    for (int i = 0; i < 17; ++i) {
        shipped += "<Img Name=\"p" + QByteArray::number(i) + "\" Path=\"p" + QByteArray::number(i) + ".bmp\"/>\r\n";
        addFile(system, "\\toolbar\\p" + QString::number(i) + ".bmp", picture(24));
    }
    shipped += "</Images><Buttons>\r\n";
    for (int i = 0; i < 20; ++i)
        shipped += "<Btn Kind=" + QByteArray::number(i % 18) + " Caption=\"Button\" Image=\"p" + QByteArray::number(i % 17) + "\"/>\r\n";
    shipped += "</Buttons></ToolBar>\r\n";
    addFile(system, QStringLiteral("\\toolbar\\ToolButtons.xml"), shipped);
    QByteArray many = "<ToolBar><Buttons>\r\n";
    for (int i = 0; i < 10000; ++i) many += "<Btn Kind=" + QByteArray::number(i % 18) + " Caption=\"B\"/>\r\n";
    many += "</Buttons></ToolBar>\r\n";
    addFile(system, QStringLiteral("\\Many.xml"), many);

    ToolbarOptions look;
    for (const char* file : {"toolbar\\ToolButtons.xml", "Many.xml"}) {
        WindowSettings settings;
        settings.toolButtons = QString::fromLatin1(file);
        QMainWindow window;
        ViewerToolbar toolbar(new QToolBar(&window), &window);
        const double ms = medianMs(rounds, [&] { toolbar.build(settings, look, system); });
        std::printf("toolbar from %s (%zu buttons): %.2f ms median of %d\n", file, toolbar.buttonKinds().size(), ms,
                    rounds);
    }

    benchPrintSection(rounds);
    return 0;
}
