// A memory figure of this process from /proc/self/status.
#pragma once

#include <QByteArray>
#include <QFile>
#include <cstring>

// "VmRSS:" or "VmHWM:" (the field with its colon) of this process in KiB; -1
// when it can't be read.
inline long statusKib(const char* field) {
    QFile status("/proc/self/status");
    if (!status.open(QIODevice::ReadOnly)) return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').first().toLong();
    return -1;
}
