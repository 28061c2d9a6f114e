// A temporary program folder with the shipped settings file, for window tests.
// A window loaded from it makes it the current folder; when it goes, the
// current folder it found is current again, so no later test (or a process
// it starts) runs in a folder that no longer exists.
#pragma once

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/filebytes.h"

namespace harvel::test {

class ProgramFolder {
public:
    explicit ProgramFolder(bool withSettings = true) : before_(QDir::currentPath()) {
        if (withSettings) QFile::copy(HARVEL_SOURCE_DIR "/assets/def4.txt", path("def4.txt"));
        QFile::copy(HARVEL_SOURCE_DIR "/assets/Harvel_Logo.bmp", path("Harvel_Logo.bmp"));
        QFile::setPermissions(path("def4.txt"), QFile::ReadOwner | QFile::WriteOwner);
    }
    ~ProgramFolder() {
        if (QDir::currentPath().startsWith(dir_.path())) QDir::setCurrent(before_);
    }
    ProgramFolder(const ProgramFolder&) = delete;
    ProgramFolder& operator=(const ProgramFolder&) = delete;

    QString path() const { return dir_.path(); }
    QString path(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    QByteArray read(const QString& name) const { return bytesOf(path(name)); }
    void write(const QString& name, const QByteArray& bytes) const {
        QFile f(path(name));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(bytes);
    }

private:
    QString before_;
    QTemporaryDir dir_;
};

}  // namespace harvel::test
