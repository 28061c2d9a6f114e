// The processes of this machine that run one program file, found by the
// file their /proc entry runs, and their end: for tests whose program starts
// another that does not end by itself (the manual's viewer, Harvel run as
// another user).
#pragma once

#include <signal.h>

#include <QDir>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QTest>

#include "support/eventwait.h"

namespace harvel::test {

inline QList<qint64> processesRunning(const QString& program) {
    QList<qint64> found;
    const QString wanted = QFileInfo(program).canonicalFilePath();
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const qint64 id = entry.toLongLong(&number);
        if (number && QFileInfo(QStringLiteral("/proc/%1/exe").arg(entry)).canonicalFilePath() == wanted)
            found << id;
    }
    return found;
}

// Kills them; true once they are gone, within the tests' bound.
inline bool endProcessesRunning(const QString& program) {
    for (qint64 id : processesRunning(program)) ::kill(static_cast<pid_t>(id), SIGKILL);
    return QTest::qWaitFor([&] { return processesRunning(program).isEmpty(); }, kEventWaitMs);
}

}  // namespace harvel::test
