// What a file holds, for tests that compare it: its bytes, and the lines of
// a settings file (def4.txt), each without its CR LF.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

namespace harvel::test {

// Empty when the file cannot be read.
inline QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline QList<QByteArray> linesOf(const QByteArray& file) {
    QList<QByteArray> lines = file.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
    for (QByteArray& l : lines) l.chop(1);  // the CR
    return lines;
}

}  // namespace harvel::test
