// Cabinets for the tests: made by gcab from files on the disk, or written
// here byte by byte (uncompressed) where a test needs a header gcab never
// writes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <utility>
#include <vector>

namespace cabfixtures {

inline QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
}

// Runs a program, bounded by its own end; the exit code (-1 when it could not
// run) and what it wrote to standard error.
inline std::pair<int, QByteArray> runProgram(const QString& program, const QStringList& arguments,
                                              const QString& workingDirectory = QString()) {
    QProcess p;
    if (!workingDirectory.isEmpty()) p.setWorkingDirectory(workingDirectory);
    p.start(program, arguments);
    if (!p.waitForStarted(-1) || !p.waitForFinished(-1) || p.exitStatus() != QProcess::NormalExit) return {-1, {}};
    return {p.exitCode(), p.readAllStandardError()};
}

// A MSZIP cabinet made by gcab of the named files, each with its content.
inline QByteArray gcabCabinet(const std::vector<std::pair<QString, QByteArray>>& files) {
    QTemporaryDir dir;
    QStringList args = {"--create", "--zip", dir.filePath("out.cab")};
    for (const auto& [name, data] : files) {
        writeFile(dir.filePath(name), data);
        args << name;
    }
    if (runProgram("gcab", args, dir.path()).first != 0) return {};
    return readFile(dir.filePath("out.cab"));
}

inline void put16(QByteArray& out, unsigned v) { out.append(char(v)).append(char(v >> 8)); }
inline void put32(QByteArray& out, unsigned v) { put16(out, v & 0xFFFF); put16(out, v >> 16); }

struct StoredEntry {
    QByteArray name;
    QByteArray data;
    unsigned declaredLength = 0;  // 0: the data's own length
    unsigned attributes = 0x20;
};

// An uncompressed cabinet with one folder and one data block; flags 1 (a
// previous cabinet) and 2 (a next one) add the names the format asks for.
inline QByteArray storedCabinet(const std::vector<StoredEntry>& entries, unsigned flags = 0) {
    QByteArray names;
    if (flags & 1) names += QByteArray("prev.cab\0disk1\0", 15);
    if (flags & 2) names += QByteArray("next.cab\0disk2\0", 15);
    QByteArray files, data;
    for (const StoredEntry& e : entries) {
        put32(files, e.declaredLength ? e.declaredLength : unsigned(e.data.size()));
        put32(files, unsigned(data.size()));
        put16(files, 0);                          // folder 0
        put16(files, (2020 - 1980) << 9 | 6 << 5 | 15);  // 15.06.2020
        put16(files, 13 << 11 | 45 << 5 | 30 / 2);        // 13:45:30
        put16(files, e.attributes);
        files += e.name + '\0';
        data += e.data;
    }
    const unsigned headerSize = 36 + unsigned(names.size());
    const unsigned filesAt = headerSize + 8;
    const unsigned dataAt = filesAt + unsigned(files.size());
    QByteArray out("MSCF");
    put32(out, 0);
    put32(out, dataAt + 8 + unsigned(data.size()));
    put32(out, 0);
    put32(out, filesAt);
    put32(out, 0);
    out.append(char(3)).append(char(1));
    put16(out, 1);                       // folders
    put16(out, unsigned(entries.size()));
    put16(out, flags);
    put16(out, 0x1234);                  // set id
    put16(out, 0);                       // index in the set
    out += names;
    put32(out, dataAt);                  // the folder's first data block
    put16(out, 1);                       // one block
    put16(out, 0);                       // no compression
    out += files;
    put32(out, 0);                       // no checksum
    put16(out, unsigned(data.size()));
    put16(out, unsigned(data.size()));
    out += data;
    return out;
}

}  // namespace cabfixtures
