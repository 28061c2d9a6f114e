// seedfiles: writes the first inputs of every fuzz target, so that each
// starts from files of its format instead of from nothing.
//
//   seedfiles SOURCE_FOLDER TUTOREL_PACK SEEDS_FOLDER
//
// SEEDS_FOLDER/<target> is emptied and filled with: the files the program
// ships (def4.txt, the viewer's system files, the toolbar's pictures, the
// book's links); MFS images and cabinets of some of them, made by the
// packing tool (and gcab, as the packing tool calls it, for a cabinet that
// keeps its file uncompressed); recordings from the tests' generator; step
// texts from the record's own writer; and short hand-written inputs for the
// formats the repository keeps no file of (numbers, datagrams, the servers'
// answers, the pages' calls). Every seed stays below the 4096 bytes the
// targets are run with; longer files would reach them cut off.
// Exit status 0, or 1 with a message on standard error.
#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "externalmembers.h"
#include "main/hrinput/hrmgen.h"
#include "records/record.h"

namespace {

constexpr qsizetype kMaxSeed = 4096;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString source;  // the repository's folder
QString seeds;   // SEEDS_FOLDER

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw Failure("cannot read " + path.toStdString());
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size() || !file.flush())
        throw Failure("cannot write " + path.toStdString());
}

// One seed of a target; a seed too long to reach the target whole is an
// error of this program, not something to pass on cut off.
void seed(const char* target, const QString& name, const QByteArray& bytes) {
    if (bytes.size() > kMaxSeed)
        throw Failure(std::string("the seed ") + target + "/" + name.toStdString() + " is longer than 4096 bytes");
    writeFile(seeds + u'/' + QLatin1String(target) + u'/' + name, bytes);
}

void seed(const char* target, const QString& name, const std::string& bytes) {
    seed(target, name, QByteArray::fromStdString(bytes));
}

// A shipped file, by its path in the repository.
void shipped(const char* target, const QString& path) { seed(target, QFileInfo(path).fileName(), readFile(source + u'/' + path)); }

void run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.start(program, arguments);
    if (!process.waitForStarted(-1) || !process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        throw Failure((program + u' ' + arguments.join(u' ') + " failed").toStdString());
}

// A folder of shipped files: each entry is "folder/name=repository path".
QString stage(const QTemporaryDir& scratch, const QString& name, const QStringList& entries) {
    const QString folder = scratch.filePath(name);
    for (const QString& entry : entries) {
        const qsizetype eq = entry.indexOf(u'=');
        const QString target = folder + u'/' + entry.left(eq);
        QDir().mkpath(QFileInfo(target).path());
        writeFile(target, readFile(source + u'/' + entry.mid(eq + 1)));
    }
    return folder;
}

void viewerFiles() {
    for (const char* name : {"Story.xml", "System.xml", "Forms.xml", "Variables.xml", "toolbar/ToolButtons.xml"})
        shipped("fuzz_xml_dialect", QStringLiteral("viewer/system/") + QLatin1String(name));
    shipped("fuzz_story", "viewer/system/Story.xml");
    shipped("fuzz_system_settings", "viewer/system/System.xml");
    shipped("fuzz_userforms", "viewer/system/Forms.xml");
    shipped("fuzz_toolbuttons", "viewer/system/toolbar/ToolButtons.xml");
    // The rules the shipped story does not use: folders for relative pages,
    // and a page listed twice.
    seed("fuzz_story", "paths-and-twice.xml",
         QByteArray("<Book path=\"book\">\r\n"
                    "  <Cover page=\"cover.htm\" pagename=\"Cover\" searchable=False/>\r\n"
                    "  <Part path=\"part\" pagename=\"Part\">\r\n"
                    "    <Page page=\"one.htm\" pagename=\"One\"/>\r\n"
                    "    <Page page=\"\\two.htm\" pagename=\"Two\" searchable=True/>\r\n"
                    "  </Part>\r\n"
                    "  <Again page=\"\\BOOK\\Cover.htm\"/>\r\n"
                    "  <Back page=\"back.htm\"/>\r\n"
                    "</Book>\r\n"));
}

void pictures() {
    const QDir toolbar(source + "/viewer/system/toolbar");
    for (const QString& name : toolbar.entryList({"*.bmp"}, QDir::Files, QDir::Name))
        shipped("fuzz_bitmap", "viewer/system/toolbar/" + name);
}

void imagesAndCabinets(const QString& pack) {
    QTemporaryDir scratch;
    if (!scratch.isValid()) throw Failure("cannot make a scratch folder");
    const QString system = stage(scratch, "system",
                                 {"System.xml=viewer/system/System.xml", "Forms.xml=viewer/system/Forms.xml",
                                  "Variables.xml=viewer/system/Variables.xml",
                                  "toolbar/ToolButtons.xml=viewer/system/toolbar/ToolButtons.xml"});
    const QString pages = stage(scratch, "pages",
                                {"cover.htm=viewer/book/cover.htm", "back.htm=viewer/book/back.htm",
                                 "about.htm=viewer/book/about.htm", "scripts/nav.js=viewer/book/nav.js"});
    const QString stories = stage(scratch, "stories",
                                  {"Story.xml=viewer/system/Story.xml", "System.xml=viewer/system/System.xml",
                                   "Forms.xml=viewer/system/Forms.xml", "Variables.xml=viewer/system/Variables.xml",
                                   "toolbar/ToolButtons.xml=viewer/system/toolbar/ToolButtons.xml",
                                   "toolbar/next.bmp=viewer/system/toolbar/next.bmp"});
    for (const QString& folder : {system, pages}) {
        const QString image = folder + ".mfs";
        run(pack, {"--image", folder, image});
        seed("fuzz_mfs", QFileInfo(image).fileName(), readFile(image));
    }
    for (const QString& folder : {pages, stories}) {
        const QString cabinet = folder + ".cab";
        run(pack, {"--cabinet", folder, cabinet});
        seed("fuzz_cabinet", QFileInfo(cabinet).fileName(), readFile(cabinet));
    }
    // The cabinet's one file is "info.mfs"; gcab without --zip stores it.
    const QString stored = scratch.filePath("stored");
    QDir().mkpath(stored);
    run(pack, {"--image", system, stored + "/info.mfs"});
    run("gcab", {"--create", "--nopath", stored + ".cab", stored + "/info.mfs"});
    seed("fuzz_cabinet", "stored.cab", readFile(stored + ".cab"));
}

void settingsFiles() {
    shipped("fuzz_settings", "assets/def4.txt");
    // The README's update.ini, and one with the forms the values may take.
    seed("fuzz_update_ini", "update.ini",
         QByteArray("[General]\n"
                    "WebRoot=https://www.example.org/harvel/\n"
                    "Host=ftp.example.org\n"
                    "User=harvel\n"
                    "RemoteFile=/www/Harvel\n"));
    seed("fuzz_update_ini", "forms.ini",
         QByteArray("[General]\r\n"
                    "WebRoot = http://127.0.0.1:8080/updates\r\n"
                    "Host = FTP://127.0.0.1:2121/\r\n"
                    "User = \"harvel user\"\r\n"
                    "RemoteFile = \"releases/Harvel new\"\r\n"
                    "[Other]\r\n"
                    "Host=elsewhere\r\n"));
}

void recordings() {
    using namespace harvel::test;
    const std::vector<StepPlan> steps{{60, 120, {"4.0", "4.2"}, "140", "1.1"},
                                      {180, 240, {"5.5"}, "160", "2.3"},
                                      {300, 360, {"7.0", "6.9", "7.1"}, "185", "4.8"}};
    seed("fuzz_hrm", "steps.hrm", makeHrm(stepRecording(steps, 5, 1)));
    RecordingPlan noted = stepRecording({steps[0], steps[1]}, 10);
    noted.eol = "\n";
    noted.finalEol = false;
    noted.note = std::vector<std::string>{"Lactate test, outdoor track", "Rider: A. Example"};
    seed("fuzz_hrm", "note-lf.hrm", makeHrm(noted));
    RecordingPlan plain;
    plain.interval = "Interval=1";
    for (int t = 0; t < 40; ++t) plain.samples.push_back(std::to_string(100 + t) + (t % 7 ? "\t55\t30" : ""));
    seed("fuzz_hrm", "no-laps.hrm", makeHrm(plain));
}

void records() {
    using harvel::records::encodeData;
    seed("fuzz_data", "three.txt", encodeData({{"1.2", "120", "4.0"}, {"2.5", "150", "5.5"}, {"6.1", "190", "7.0"}}));
    seed("fuzz_data", "six.txt",
         encodeData({{"0.8", "110", "300"}, {"1.0", "125", "330"}, {"1,4", "140", "360"}, {"2.2", "160", "390"},
                     {"4.0", "180", "420"}, {"7.9", "205", "450"}}));
    seed("fuzz_data", "heart-rate-only.txt", encodeData({{"0.1", "100", "2"}, {"0.1", "", "4"}, {"0.1", "90", "6"}}));
    int n = 0;
    for (const char* number : {"3.4", "-12.5e3", "  7 ", "3,5", "1e309", "0.0000001", "+.5", "32767", "-32769"})
        seed("fuzz_numbers", QString::number(++n), QByteArray(number));
}

void liveAndUpdateAnswers() {
    int n = 0;
    for (const char* datagram : {"4.5:150", "12.25:0\r\n", " 3 :\t99", "utloggad", "7e0:32767.4"})
        seed("fuzz_datagram", QString::number(++n), QByteArray(datagram));
    seed("fuzz_marker", "ok", QByteArray("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: 4\r\n\r\n1.1\n"));
    seed("fuzz_marker", "missing", QByteArray("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"));
    seed("fuzz_marker", "chunked",
         QByteArray("HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n4\r\n1.1\n\r\n0\r\n\r\n"));
    seed("fuzz_marker", "moved", QByteArray("HTTP/1.0 301 Moved\r\nLocation: /elsewhere/Update.txt\r\n\r\n"));
    // fuzz_ftp_replies: the piece length, the password's length, then the
    // password and what the server says.
    seed("fuzz_ftp_replies", "login",
         QByteArray("\x07\x05secret220 FTP server ready\r\n331 Password required for harvel\r\n"
                    "230-Welcome\r\n230-secret is no secret\r\n230 Logged in\r\n"));
    seed("fuzz_ftp_replies", "transfer",
         QByteArray("\x3f\x02pw200 Type set to I\r\n227 Entering Passive Mode (127,0,0,1,4,1)\r\n"
                    "213 123456\r\n150 Opening BINARY mode\r\n226 Transfer complete\r\n550 pw: not found\n"));
}

void pagesAndCalls() {
    // The book's links, as the viewer's addresses of both schemes.
    QSet<QString> links;
    static const QRegularExpression link(QStringLiteral("(?:href|src)=\"([^\"#]+)\""));
    const QDir book(source + "/viewer/book");
    for (const QString& name : book.entryList({"*.htm"}, QDir::Files, QDir::Name))
        for (const auto& match : link.globalMatch(QString::fromUtf8(readFile(book.filePath(name)))))
            links.insert(match.captured(1));
    QStringList targets(links.begin(), links.end());
    targets.sort();
    int n = 0;
    for (const QString& target : targets) {
        seed("fuzz_addresses", QString::number(++n), ("mfs:\\" + target).toUtf8());
        seed("fuzz_addresses", QString::number(++n), ("mfs:///" + target + "?print=1#top").toUtf8());
    }
    for (const char* address : {"system:\\toolbar\\next.bmp", "system:/Logo.bmp", "mfs:\\a%20page.htm",
                                "MFS:%5Cwelcome.htm", "https://www.example.org/harvel/", "mailto:help@example.org"})
        seed("fuzz_addresses", QString::number(++n), QByteArray(address));

    // Each member of window.external called as the book's pages call it.
    n = 0;
    for (std::size_t i = 0; i < std::size(fuzzing::kExternalMembers); ++i) {
        const QString member = QLatin1String(fuzzing::kExternalMembers[i]);
        QByteArray arguments = "[]";
        if (member.endsWith("Chapter")) arguments = "[1]";
        if (member.endsWith("Navigate")) arguments = "[\"mfs:\\\\welcome.htm\"]";
        if (member == "ShowUserForm") arguments = "[\"About\"]";
        if (member == "UserForm.Caption") arguments = "[\"About Harvel\"]";
        if (member == "UserForm.Width") arguments = "[400]";
        seed("fuzz_external", QString::number(++n), QByteArray(1, char(i)) + arguments);
    }
    // A member named in the call itself.
    seed("fuzz_external", QString::number(++n), QByteArray("\xffStory.Next\0[]", 14));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        std::fputs("usage: seedfiles SOURCE_FOLDER TUTOREL_PACK SEEDS_FOLDER\n", stderr);
        return 2;
    }
    source = args[1];
    seeds = args[3];
    try {
        for (const char* target : {"fuzz_settings", "fuzz_bitmap", "fuzz_data", "fuzz_numbers", "fuzz_mfs",
                                   "fuzz_cabinet", "fuzz_xml_dialect", "fuzz_toolbuttons", "fuzz_story",
                                   "fuzz_system_settings", "fuzz_userforms", "fuzz_addresses", "fuzz_external",
                                   "fuzz_hrm", "fuzz_datagram", "fuzz_update_ini", "fuzz_marker", "fuzz_ftp_replies"}) {
            QDir folder(seeds + u'/' + QLatin1String(target));
            if (!folder.removeRecursively() || !QDir().mkpath(folder.path()))
                throw Failure(std::string("cannot empty ") + folder.path().toStdString());
        }
        viewerFiles();
        pictures();
        imagesAndCabinets(args[2]);
        settingsFiles();
        recordings();
        records();
        liveAndUpdateAnswers();
        pagesAndCalls();
    } catch (const Failure& e) {
        std::fprintf(stderr, "seedfiles: %s\n", e.what());
        return 1;
    }
    return 0;
}
