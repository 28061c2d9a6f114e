// An SQLite file system (VFS) over the default one whose opens, writes,
// syncs, truncations and deletions ask a FailurePoint first: a call that is
// to fail returns the engine's code for it (SQLITE_FULL for ENOSPC) and does
// nothing. While the object lives it is the default VFS, so every database
// the code under test opens goes through it; the previous default is
// restored when it goes.
#pragma once

#include <sqlite3.h>

#include "support/failurepoint.h"

namespace harvel::test {

class FaultVfs {
public:
    explicit FaultVfs(FailurePoint& point);
    ~FaultVfs();
    FaultVfs(const FaultVfs&) = delete;
    FaultVfs& operator=(const FaultVfs&) = delete;

private:
    sqlite3_vfs vfs_{};
    sqlite3_vfs* previous_ = nullptr;
};

}  // namespace harvel::test
