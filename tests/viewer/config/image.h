// A system image holding the given files, built in memory.
#pragma once

#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>

#include "../storage/testsupport.h"
#include "storage/mfs.h"

namespace tutorel::support {

struct ImageFile {
    const char* path;  // absolute, "\" separated
    std::string bytes;
};

inline std::unique_ptr<Mfs> imageWith(std::initializer_list<ImageFile> files) {
    auto image = std::make_unique<Mfs>();
    MfsSession& session = image->session();
    for (const ImageFile& file : files) {
        const QString path = QString::fromUtf8(file.path);
        session.forceFolders(Mfs::extractPath(path));
        session.createFile(path, 0, false)->setData(QByteArray::fromStdString(file.bytes));
    }
    return image;
}

// The message of the error that f throws, or "<no failure>", as a standard
// string for comparing with the tables' texts.
template <typename F>
std::string failureOf(F&& f) {
    return ::failureOf(std::forward<F>(f)).toStdString();
}

}  // namespace tutorel::support
