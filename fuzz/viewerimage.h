// A system image, built in memory, holding one file with the fuzzer's bytes.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "storage/mfs.h"

inline std::unique_ptr<tutorel::Mfs> imageWithFile(const char16_t* path, const std::uint8_t* data, std::size_t size) {
    auto image = std::make_unique<tutorel::Mfs>();
    const QString name = QString::fromUtf16(path);
    image->session().forceFolders(tutorel::Mfs::extractPath(name));
    image->session().createFile(name, 0, false)->setData(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return image;
}
