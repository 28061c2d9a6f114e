// A file replaced whole or not at all, as the settings file is written.
#pragma once

#include <string>
#include <string_view>

#include "core/filecalls.h"

namespace harvel {

// The file that `path` names: a symbolic link is followed to the file it
// names (which need not exist yet), through up to 40 links; `path` itself
// when it is no link. Empty, with errno ELOOP, for a longer chain or a loop.
std::string linkedFile(const std::string& path);

// Writes `bytes` as the file at `path`, or through a symbolic link at `path`
// as the file it names (linkedFile; the link stays): into a temporary file
// "<name>.harvel-XXXXXX" beside it (with the old file's permissions, locked
// while it is written), synced to the disk, renamed over it, then the folder
// synced. False, with errno as the failing step left it, when any step
// fails, a failing sync included; the old file then stays as it was and the
// temporary file is removed. Every step is a call of `files`.
bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files = posixFileCalls());

// Removes what a write of `path` left when the program was ended midway: the
// regular files of this user named "<name>.harvel-" and six letters or
// digits beside the file `path` names, but not one that a write still holds
// locked. Returns how many were removed.
int removeReplaceLeftovers(const std::string& path);

}  // namespace harvel
