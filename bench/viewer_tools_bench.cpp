// The viewer's search and toolbar: searching a book of 1,000 pages (20 MB)
// and one of 10,000 pages (20 MB) through its page sequence, and building the toolbar from its file (the
// shipped shape of 20 buttons with pictures, and 10,000 buttons).
//   viewer_tools_bench [rounds]
#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <utility>
#include <vector>

#include "config/booksearch.h"
#include "config/story.h"
#include "storage/mfs.h"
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

}  // namespace

int main(int argc, char** argv) {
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
    return 0;
}
