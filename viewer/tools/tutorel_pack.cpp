// tutorel_pack: packs folders into the cabinets that Tutorel carries.
//
//   tutorel_pack PROGRAM [--output FILE] SECTION=FOLDER...
//       Each FOLDER becomes an MFS image, the image a cabinet holding the one
//       file "info.mfs" (gcab, MSZIP), and the cabinet the ELF section
//       SECTION of the program (objcopy), replacing a section of that name.
//       Without --output the program file is changed in place, so a book is
//       repacked without rebuilding the viewer.
//   tutorel_pack --cabinet FOLDER FILE    writes only the cabinet
//   tutorel_pack --image FOLDER FILE      writes only the MFS image
//
// A folder holding names that differ only in case, unsafe names or anything
// but files and folders is refused (folderimage.h). Exit status 0 on success,
// 1 with a message on standard error otherwise.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>

#include "storage/folderimage.h"

namespace {

using tutorel::Error;

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile out(path);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(bytes) != bytes.size() || !out.flush())
        throw Error(QStringLiteral("Cannot write \"%1\"").arg(path));
}

// Runs a tool with an argument list (never through a shell).
void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForStarted(-1)) throw Error(QStringLiteral("Cannot start %1").arg(program));
    process.waitForFinished(-1);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(QStringLiteral("%1 failed: %2").arg(program, arguments.join(u' ')));
}

QByteArray imageOf(const QString& folder) {
    tutorel::Mfs image;
    tutorel::buildImageFromFolder(folder, image);
    return image.saveToBytes();
}

void writeCabinet(const QString& folder, const QString& cabinet, const QTemporaryDir& scratch, const QString& tag) {
    const QDir work(scratch.path() + u'/' + tag);
    QDir().mkpath(work.path());
    writeFile(work.filePath("info.mfs"), imageOf(folder));
    QFile::remove(cabinet);
    run(QStringLiteral("gcab"), {"--create", "--zip", "--nopath", cabinet, work.filePath("info.mfs")});
}

int usage() {
    std::fputs("usage: tutorel_pack PROGRAM [--output FILE] SECTION=FOLDER...\n"
               "       tutorel_pack --cabinet FOLDER FILE\n"
               "       tutorel_pack --image FOLDER FILE\n",
               stderr);
    return 2;
}

int pack(QStringList args) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw Error(QStringLiteral("Cannot make a scratch folder"));
    if (args.size() == 3 && args[0] == "--image") {
        writeFile(args[2], imageOf(args[1]));
        return 0;
    }
    if (args.size() == 3 && args[0] == "--cabinet") {
        writeCabinet(args[1], QFileInfo(args[2]).absoluteFilePath(), scratch, "cab");
        return 0;
    }
    if (args.isEmpty() || args[0].startsWith("--")) return usage();
    const QString program = args.takeFirst();
    QString output = program;
    QStringList objcopy;
    static const QRegularExpression sectionName(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    while (!args.isEmpty()) {
        const QString arg = args.takeFirst();
        if (arg == "--output" && !args.isEmpty()) {
            output = args.takeFirst();
            continue;
        }
        const qsizetype eq = arg.indexOf(u'=');
        const QString section = arg.left(eq);
        if (eq <= 0 || !sectionName.match(section).hasMatch()) return usage();
        const QString cabinet = scratch.filePath(section + ".cab");
        writeCabinet(arg.mid(eq + 1), cabinet, scratch, section);
        objcopy << "--remove-section=" + section << "--add-section" << section + u'=' + cabinet
                << "--set-section-flags" << section + "=noload,readonly";
    }
    if (objcopy.isEmpty()) return usage();
    // objcopy writes a new file; the output appears whole or not at all.
    const QString written = scratch.filePath("program");
    run(QStringLiteral("objcopy"), objcopy << program << written);
    QFile::Permissions permissions = QFile::permissions(program);
    QFile::remove(output + ".new");
    if (!QFile::copy(written, output + ".new")) throw Error(QStringLiteral("Cannot write \"%1\"").arg(output));
    QFile::setPermissions(output + ".new", permissions);
    // rename() puts the new file in the old one's place in one step: the
    // program is never missing, and a failure leaves the old one.
    if (std::rename(QFile::encodeName(output + ".new").constData(), QFile::encodeName(output).constData()) != 0) {
        QFile::remove(output + ".new");
        throw Error(QStringLiteral("Cannot write \"%1\"").arg(output));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    try {
        return pack(app.arguments().mid(1));
    } catch (const Error& e) {
        std::fprintf(stderr, "tutorel_pack: %s\n", e.what());
        return 1;
    }
}
