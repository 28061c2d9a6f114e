/*
 * Builds an MFS image from a disk folder. addFolder walks each disk folder recursively, checks
 * every entry, and fills an MfsFolder with files and subfolders stamped with their modification
 * times. buildImageFromFolder builds the whole tree in a separate Mfs and only then loads it into
 * the target image, so any refusal leaves the target unchanged.
 */
#include "storage/folderimage.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tutorel {

namespace {

// Splits a Qt date-time into the fields that the shared DOS packer in mfs.cpp expects.
std::uint32_t dosDateTime(const QDateTime& when) {
    const QDate d = when.date();
    const QTime t = when.time();
    return tutorel::dosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

// Every refusal here is a plain Error whose text quotes the disk path.
[[noreturn]] void refuse(const char* text, const QString& path) { throw Error(QString::fromLatin1(text).arg(path)); }

// depth: how many folders below the root into stands.
void addFolder(const QString& diskFolder, MfsFolder& into, int depth) {
    // Entries come sorted by name and include hidden and system items; "." and ".." are left out.
    const QDir dir(diskFolder);
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : entries) {
        const QString name = info.fileName();
        const QString path = info.filePath();
        // Names with "\", "/" or NUL, the placeholders "", "." and "..", and characters that
        // cannot be stored in Windows-1252 would not survive serialization.
        if (!isSafeItemName(name) || !fitsWindows1252(name)) refuse("Unsafe name: \"%1\"", path);
        // One disk folder cannot list the same name twice, so finding a name already adopted means
        // the two names differ only in case.
        if (MfsItem* present = into.entry(name))
            throw Error(QStringLiteral("Names differ only in case: \"%1\" and \"%2\"")
                            .arg(dir.filePath(present->name()), path));
        if (info.isSymLink() || !(info.isFile() || info.isDir())) refuse("Not a regular file or folder: \"%1\"", path);
        const std::uint32_t stamp = dosDateTime(info.lastModified());
        if (info.isDir()) {
            // depth is the level of into (0 for the root), so a subfolder found while filling a
            // folder at level kMaxDepth is refused before any recursion, as the reader in mfs.cpp
            // also does.
            if (depth >= Mfs::kMaxDepth) refuse("Folders nested too deep: \"%1\"", path);
            auto folder = std::make_unique<MfsFolder>(name, stamp);
            addFolder(path, *folder, depth + 1);
            into.adopt(std::move(folder));
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) refuse("Cannot read \"%1\"", path);
            auto item = std::make_unique<MfsFile>(name, stamp);
            // The whole file is read into memory; a read that fails after a successful open yields
            // whatever bytes readAll returned.
            item->setData(file.readAll());
            into.adopt(std::move(item));
        }
    }
}

}  // namespace

void buildImageFromFolder(const QString& diskFolder, Mfs& image) {
    const QFileInfo top(diskFolder);
    if (!top.isDir()) refuse("Not a folder: \"%1\"", diskFolder);
    // Built aside, so a refused folder leaves the image as it was.
    Mfs built;
    // The built root starts with the current time; its children are filled first, and then the
    // root takes the folder's own stamp.
    addFolder(diskFolder, built.root(), 0);
    built.root().setDateTime(dosDateTime(top.lastModified()));
    // The round trip through bytes goes through loadFromBytes, which swaps in the new tree and
    // points every session of image at the new root.
    image.loadFromBytes(built.saveToBytes());
}

}  // namespace tutorel
