// The two cabinets inside the Tutorel program file: named ELF sections
// "FILES_MFS" (the book) and "SYSTEM_MFS" (the viewer's own files), found by
// reading the program's own file and looking the sections up by name.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

#include "storage/mfs.h"

namespace tutorel {

inline constexpr char kBookSection[] = "FILES_MFS";
inline constexpr char kSystemSection[] = "SYSTEM_MFS";

// The bytes of the section called name in an ELF file (32- or 64-bit,
// little-endian), or nothing when the bytes are no such file, hold no such
// section, or any offset or size of the headers points outside them. A
// section without file bytes gives an empty view.
std::optional<QByteArrayView> findElfSection(QByteArrayView elf, QByteArrayView name);

// The bytes of the section name of programFile (the running program by
// default); empty when the file cannot be read or has no such section.
QByteArray loadResourceData(const char* name, const QString& programFile = QStringLiteral("/proc/self/exe"));

// Loads the system image and the book image from the sections of programFile.
// A missing or empty section fails with `File "\info.cab" is not a cabinet`.
void loadSystemImage(Mfs& image, const QString& programFile = QStringLiteral("/proc/self/exe"));
void loadBookImage(Mfs& image, const QString& programFile = QStringLiteral("/proc/self/exe"));

}  // namespace tutorel
