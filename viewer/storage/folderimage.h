// Building an MFS image from a folder on the disk: the first step of packing
// a book. Every file and folder below the folder becomes an item of the same
// name, with its modification time as DOS date-time and attributes 0x20 (a
// file) or 0x10 (a folder).
//
// Refused, with an Error naming the disk path: names that differ only in
// case within one folder (the image could hold only one of them), names that
// isSafeItemName refuses or that hold a "\" or a character outside
// Windows-1252, symbolic links and anything else that is neither a regular
// file nor a folder, and files that cannot be read.
#pragma once

#include <QString>

#include "storage/mfs.h"

namespace tutorel {

// Replaces the tree of image by the contents of diskFolder.
void buildImageFromFolder(const QString& diskFolder, Mfs& image);

}  // namespace tutorel
