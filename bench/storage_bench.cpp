// Extracting and loading a 20 MB book from its cabinet, against cabextract
// extracting the same cabinet into a tmpfs folder (in turn, in one run), and
// the resident memory of a process that has loaded it against the bytes of
// its files.
//   storage_bench [rounds]
// (Run with --load CABINET it only loads that cabinet and prints its memory;
// with --load-image IMAGE it loads an image file and prints the same.)
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "median.h"
#include "procstatus.h"
#include "storage/cabinet.h"

namespace {

QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// About 20 MB of pages: 400 files of HTML-like text in 20 folders.
QByteArray bookImage() {
    static const char* words[] = {"lactate", "speed", "heart", "rate", "horse", "step", "test", "<p>", "</p>",
                                  "threshold", "curve", "zone", "the", "a", "of", "and", "<b>", "</b>", "\n"};
    QRandomGenerator random(5);
    tutorel::Mfs image;
    for (int f = 0; f < 400; ++f) {
        QByteArray page;
        while (page.size() < 50000) page += QByteArray(words[random.bounded(19)]) + ' ';
        image.session().forceFolders(QString("chapter%1").arg(f % 20));
        image.session().createFile(QString("chapter%1\\page%2.htm").arg(f % 20).arg(f), 0, false)->setData(page);
    }
    return image.saveToBytes();
}

int loadOnly(const QString& cabinet) {
    QByteArray bytes = readAll(cabinet);
    const long before = statusKib("VmRSS:");
    tutorel::Mfs book;
    tutorel::loadImageFromCabinet(book, std::move(bytes));
    qsizetype bytesHeld = 0;
    std::vector<tutorel::MfsFolder*> folders{&book.root()};
    while (!folders.empty()) {
        tutorel::MfsFolder* folder = folders.back();
        folders.pop_back();
        for (tutorel::MfsItem* item : folder->children())
            if (item->isFolder()) folders.push_back(item->asFolder());
            else bytesHeld += item->asFile()->data().size();
    }
    std::printf("%ld %ld %ld %lld\n", before, statusKib("VmRSS:"), statusKib("VmHWM:"), static_cast<long long>(bytesHeld));
    return 0;
}

// Loads an image file in a fresh process and prints the memory the tree
// takes against the image's size.
int loadImageOnly(const QString& path) {
    const QByteArray bytes = readAll(path);
    const long before = statusKib("VmRSS:");
    tutorel::Mfs loaded;
    loaded.loadFromBytes(bytes);
    const long after = statusKib("VmRSS:");
    std::printf("100,000 empty files: image %.1f MB, loaded tree %.1f MB (%.1f times the image)\n", bytes.size() / 1e6,
                (after - before) * 1024 / 1e6, (after - before) * 1024.0 / double(bytes.size()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The loading children are bare processes: no application object.
    if (argc == 3 && QByteArray(argv[1]) == "--load") return loadOnly(argv[2]);
    if (argc == 3 && QByteArray(argv[1]) == "--load-image") return loadImageOnly(argv[2]);
    QCoreApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 15;

    QTemporaryDir dir;
    const QByteArray image = bookImage();
    QFile out(dir.filePath("info.mfs"));
    out.open(QIODevice::WriteOnly);
    out.write(image);
    out.close();
    if (QProcess::execute("gcab", {"-c", "-z", "-n", dir.filePath("book.cab"), dir.filePath("info.mfs")}) != 0) {
        std::fputs("gcab failed\n", stderr);
        return 1;
    }
    const QByteArray cabinet = readAll(dir.filePath("book.cab"));
    std::printf("book image %.1f MB, cabinet %.1f MB\n", image.size() / 1e6, cabinet.size() / 1e6);

    // cabextract writes into a folder of memory (tmpfs), as the viewer
    // extracts into memory; the two run in turn, alternating which goes first.
    QTemporaryDir shm(QStringLiteral("/dev/shm/storage_bench-XXXXXX"));
    const QString extracted = (shm.isValid() ? shm.path() : dir.path()) + QStringLiteral("/x");
    if (!shm.isValid()) std::puts("(no /dev/shm: cabextract writes to the temporary folder)");
    std::vector<double> ours, theirs, ratios;
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            QElapsedTimer t;
            if ((turn + r) % 2 == 0) {
                t.start();
                {
                    tutorel::Mfs book;
                    tutorel::loadImageFromCabinet(book, cabinet);
                }
                ours.push_back(t.nsecsElapsed() / 1e6);
            } else {
                QDir(extracted).removeRecursively();
                t.start();
                QProcess::execute("cabextract", {"-q", "-d", extracted, dir.filePath("book.cab")});
                theirs.push_back(t.nsecsElapsed() / 1e6);
            }
        }
        ratios.push_back(ours.back() / theirs.back());
    }
    QDir(extracted).removeRecursively();
    std::printf("extract and load: median %.1f ms, min %.1f ms; cabextract into tmpfs: median %.1f ms, min %.1f ms "
                "(%d rounds)\n",
                median(ours), fastest(ours), median(theirs), fastest(theirs), rounds);
    std::printf("ratio: of medians %.2f, of minimums %.2f, median of rounds %.2f\n", median(ours) / median(theirs),
                fastest(ours) / fastest(theirs), median(ratios));

    QProcess child;
    child.start(QCoreApplication::applicationFilePath(), {"--load", dir.filePath("book.cab")});
    child.waitForFinished(-1);
    const QList<QByteArray> kib = child.readAllStandardOutput().trimmed().split(' ');
    if (kib.size() == 4) {
        const double held = kib[3].toLongLong() / 1048576.0, peak = kib[2].toLong() / 1024.0;
        std::printf("resident memory: %.1f MiB before loading, %.1f MiB after (holding %.1f MiB of file data), peak %.1f MiB\n",
                    kib[0].toLong() / 1024.0, kib[1].toLong() / 1024.0, held, peak);
        std::printf("peak against the file bytes: %.2f times (the process's peak), %.2f times (the peak above the start)\n",
                    peak / held, (peak - kib[0].toLong() / 1024.0) / held);
    }
    {
        tutorel::Mfs many;  // the worst case of memory per image byte
        for (int i = 0; i < 100000; ++i) many.root().createFile(QString::number(i));
        QFile manyFile(dir.filePath("many.mfs"));
        manyFile.open(QIODevice::WriteOnly);
        manyFile.write(many.saveToBytes());
    }
    std::fflush(stdout);
    QProcess items;
    items.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    items.start(QCoreApplication::applicationFilePath(), {"--load-image", dir.filePath("many.mfs")});
    items.waitForFinished(-1);
    return 0;
}
