// A file replaced whole or not at all, as the settings file is written.
#pragma once

#include <string>
#include <string_view>

#include "core/filecalls.h"

namespace harvel {

// Writes `bytes` as the file at `path`: into a temporary file
// "<name>.harvel-XXXXXX" beside it (with the old file's permissions, locked
// while it is written), synced to the disk, renamed
// over `path`, then the folder synced. False when any step fails, a failing
// sync included; the old file then stays as it was and the temporary file
// is removed. Every step is a call of `files`.
bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files = posixFileCalls());

// Removes what a write of `path` left when the program was ended midway: the
// regular files of this user named "<name>.harvel-" and six letters or
// digits in `path`'s folder, but not one that a write still holds locked.
// Returns how many were removed.
int removeReplaceLeftovers(const std::string& path);

}  // namespace harvel
