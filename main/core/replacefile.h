// A file replaced whole or not at all, as the settings file is written.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "core/filecalls.h"

namespace harvel {

// Fills the temporary file, given open as `fd` and by its name `temporary`
// (for a writer that opens it itself); false when it could not.
using TemporaryWriter = std::function<bool(int fd, const std::string& temporary)>;

// Makes the file at `path` whole or not at all: `write` fills a temporary
// file "<name>.harvel-XXXXXX" beside it (with the old file's permissions,
// locked while it is written), which is synced to the disk, renamed over
// `path`, then the folder synced. False when `write` or any step fails, a
// failing sync included; the old file then stays as it was and the
// temporary file is removed. Every step but `write` is a call of `files`.
bool replaceFileBy(const std::string& path, const TemporaryWriter& write, FileCalls& files = posixFileCalls());

// Writes `bytes` as the file at `path`, by replaceFileBy (the settings file
// is written so).
bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files = posixFileCalls());

// Removes what a write of `path` left when the program was ended midway: the
// regular files of this user named "<name>.harvel-" and six letters or
// digits in `path`'s folder, but not one that a write still holds locked.
// Returns how many were removed.
int removeReplaceLeftovers(const std::string& path);

}  // namespace harvel
