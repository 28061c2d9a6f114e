// The viewer's configuration readers: reading a 1 MB configuration file from
// a system image, loading a variables file whose values nest, and expanding
// 10,000 variable references.
//   config_bench [rounds]
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

#include "config/imagefiles.h"
#include "config/variables.h"
#include "config/xmldialect.h"
#include "storage/mfs.h"

#include "median.h"

using namespace tutorel;

namespace {

// About 1 MB in the shape of the shipped files: elements with typed
// attributes, nested chapters and text with escapes.
QByteArray configurationOf(qsizetype bytes) {
    QByteArray text = "<story Path=\"book\">\r\n";
    // The loop checks the size before each chapter, so the text passes `bytes` by up to one
    // chapter of 20 pages, plus the closing tag.
    for (int chapter = 0; text.size() < bytes; ++chapter) {
        text += "  <chapter Title=\"Chapter " + QByteArray::number(chapter) + "\" Level=1 Weight=1.5 Open=True>\r\n";
        for (int page = 0; page < 20; ++page) {
            // Each page mixes single and double quotes, a $ followed by the page number in hex,
            // bare True values and a backslash escape in its text, so one file covers the parser's
            // several value and text forms.
            text += "    <page Page='c" + QByteArray::number(chapter) + "p" + QByteArray::number(page) +
                    ".htm' Pagename=\"Page " + QByteArray::number(page) + " of chapter\" Searchable=True Id=$" +
                    QByteArray::number(page, 16) + ">Text of the page \\<b\\> with an escape</page>\r\n";
        }
        text += "  </chapter>\r\n";
    }
    return text + "</story>\r\n";
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    Mfs image;
    const QByteArray configuration = configurationOf(1 << 20);
    // The generated text becomes a file in the image's root, and the timed rounds below read it
    // back through the session each time.
    image.session().createFile(QStringLiteral("\\Story.xml"), 0, false)->setData(configuration);
    std::size_t nodes = 0;
    // Set inside the lambda so the printout can report it; it holds the last round's count.
    const double readMs = medianMs(rounds, [&] {
        XmlParser parser;
        parseImageFile(parser, image.session(), QStringLiteral("\\Story.xml"));
        nodes = parser.root().childCount();
    });
    // The rate is MiB over seconds: 1 MiB read in 20 ms prints 50.0 MB/s.
    std::printf("read a %.2f MB configuration file (%zu chapters): %.1f ms (%.1f MB/s)\n",
                configuration.size() / 1048576.0, nodes, readMs, configuration.size() / 1048576.0 / (readMs / 1000));

    // mallinfo2's uordblks is glibc's count of bytes currently allocated, so the difference taken
    // after a parse is the heap the parser has added.
    const std::size_t before = mallinfo2().uordblks;
    {
        XmlParser parser;
        parseImageFile(parser, image.session(), QStringLiteral("\\Story.xml"));
        // This is read inside the block, while the parser is still alive, so its tree is counted
        // before it is freed.
        const std::size_t held = mallinfo2().uordblks - before;
        std::printf("its tree holds %.1f MB (%.1f bytes per byte read)\n", held / 1048576.0,
                    double(held) / double(configuration.size()));
    }

    // 1,000 variables, each referring to the next: the last value is met
    // through every level.
    QByteArray variablesFile = "<variables>\n";
    // v0 refers to v1, v1 to v2 and so on up to v1000, which holds plain text, so a full expansion
    // passes through all 1,000 links.
    for (int i = 0; i < 1000; ++i)
        variablesFile += "<v Name='v" + QByteArray::number(i) + "'>" + QByteArray::number(i) + "-%{v" +
                         QByteArray::number(i + 1) + "}</v>\n";
    variablesFile += "<v Name='v1000'>end</v>\n</variables>\n";
    // Each round builds a Variables object from the text and drops it at once.
    const double loadMs = medianMs(rounds, [&] { Variables(variablesFile, true); });
    std::printf("load 1,001 variables nested 1,000 deep: %.1f ms\n", loadMs);

    QByteArray smallFile = "<variables>\n";
    for (int i = 0; i < 100; ++i)
        smallFile += "<v Name='name" + QByteArray::number(i) + "'>value number " + QByteArray::number(i) + "</v>\n";
    smallFile += "</variables>\n";
    const Variables variables(smallFile, true);
    QString text;
    // arg fills only %1, with i % 100, so the references run NAME0 to NAME99 a hundred times over;
    // the %{ is left as it is.
    for (int i = 0; i < 10000; ++i) text += QStringLiteral("<p>Some text %{NAME%1} more</p>\n").arg(i % 100);
    qsizetype length = 0;
    // The result's length is kept so it can be printed after the rounds.
    const double expandMs = medianMs(rounds, [&] { length = variables.expand(text).size(); });
    std::printf("expand 10,000 references in %lld characters: %.2f ms (result %lld characters)\n",
                static_cast<long long>(text.size()), expandMs, static_cast<long long>(length));
    return 0;
}
