// A file replaced whole or not at all, as the settings file is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/filecalls.h"

namespace harvel {

// The file that `path` names: a symbolic link is followed to the file it
// names (which need not exist yet), through up to 40 links; `path` itself
// when it is no link. Empty, with errno ELOOP, for a longer chain or a loop.
std::string linkedFile(const std::string& path);

// Fills the temporary file, given open as `fd` and by its name `temporary`
// (for a writer that opens it itself); false when it could not.
using TemporaryWriter = std::function<bool(int fd, const std::string& temporary)>;

// Makes the file at `path`, or through a symbolic link at `path` the file it
// names (linkedFile; the link stays), whole or not at all: `write` fills a
// temporary file "<name>.harvel-XXXXXX" beside it (with the old file's
// permissions, locked while it is written), which is synced to the disk,
// renamed over it, then the folder synced. False, with errno as the failing
// step left it, when `write` or any step fails, a failing sync included; the
// old file then stays as it was and the temporary file is removed. Every
// step but `write` is a call of `files`.
bool replaceFileBy(const std::string& path, const TemporaryWriter& write, FileCalls& files = posixFileCalls());

// Writes `bytes` as the file at `path`, by replaceFileBy (the settings file
// is written so).
bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files = posixFileCalls());

// Removes what a write of `path` left when the program was ended midway: the
// regular files of this user named "<name>.harvel-" and six letters or
// digits beside the file `path` names, but not one that a write still holds
// locked. Returns how many were removed.
int removeReplaceLeftovers(const std::string& path);

}  // namespace harvel
