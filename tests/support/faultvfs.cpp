/*
 * Builds an SQLite VFS that sits in front of the default one and becomes the default itself. Each
 * file it opens is a FaultFile header followed, in the same block, by the wrapped VFS's own file.
 * That file's methods ask the FailurePoint before writes, truncations and syncs, and at the VFS
 * level open and delete ask it too. Every other call is passed unchanged to the wrapped file or
 * VFS. The FaultVfs destructor makes the previous VFS the default again.
 */
#include "support/faultvfs.h"

#include <cerrno>

namespace harvel::test {
namespace {

// Whom the VFS asks, and the VFS it wraps.
struct Wrapped {
    // Not owned; the FailurePoint has to outlive the FaultVfs, since every open file keeps a
    // pointer to it.
    FailurePoint* point;
    sqlite3_vfs* real;
};

// One open file: this header, then the wrapped VFS's own file.
struct FaultFile {
    sqlite3_file base;
    FailurePoint* point;
    // The wrapped file starts right after this header, in the room szOsFile reserves for it.
    sqlite3_file* real() { return reinterpret_cast<sqlite3_file*>(this + 1); }
};

// SQLite passes back the block it allocated with szOsFile bytes, and that block starts with the
// FaultFile, so this cast recovers the header.
FaultFile* faultFile(sqlite3_file* f) { return reinterpret_cast<FaultFile*>(f); }
sqlite3_file* realFile(sqlite3_file* f) { return faultFile(f)->real(); }
const sqlite3_io_methods* realMethods(sqlite3_file* f) { return realFile(f)->pMethods; }
// pAppData holds the Wrapped that the FaultVfs constructor allocated.
Wrapped* wrapped(sqlite3_vfs* vfs) { return static_cast<Wrapped*>(vfs->pAppData); }

// The code of a failed call: a full disk is the engine's own code.
int failure(int ioCode) { return errno == ENOSPC ? SQLITE_FULL : ioCode; }

// SQLite calls this only when vfsOpen installed kMethods, so the wrapped file always has methods
// to close through.
int fileClose(sqlite3_file* f) { return realMethods(f)->xClose(realFile(f)); }
int fileRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return realMethods(f)->xRead(realFile(f), data, amount, offset);
}
int fileWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    // A failing write returns before the wrapped write, so no bytes reach the file. With errno
    // ENOSPC the result is SQLITE_FULL, and otherwise it is SQLITE_IOERR_WRITE.
    if (faultFile(f)->point->fails(FileCall::Write)) return failure(SQLITE_IOERR_WRITE);
    return realMethods(f)->xWrite(realFile(f), data, amount, offset);
}
int fileTruncate(sqlite3_file* f, sqlite3_int64 size) {
    if (faultFile(f)->point->fails(FileCall::Truncate)) return failure(SQLITE_IOERR_TRUNCATE);
    return realMethods(f)->xTruncate(realFile(f), size);
}
int fileSync(sqlite3_file* f, int flags) {
    if (faultFile(f)->point->fails(FileCall::Sync)) return failure(SQLITE_IOERR_FSYNC);
    return realMethods(f)->xSync(realFile(f), flags);
}
int fileSize(sqlite3_file* f, sqlite3_int64* size) { return realMethods(f)->xFileSize(realFile(f), size); }
int fileLock(sqlite3_file* f, int level) { return realMethods(f)->xLock(realFile(f), level); }
int fileUnlock(sqlite3_file* f, int level) { return realMethods(f)->xUnlock(realFile(f), level); }
int fileCheckReservedLock(sqlite3_file* f, int* out) { return realMethods(f)->xCheckReservedLock(realFile(f), out); }
int fileControl(sqlite3_file* f, int op, void* arg) { return realMethods(f)->xFileControl(realFile(f), op, arg); }
int fileSectorSize(sqlite3_file* f) { return realMethods(f)->xSectorSize(realFile(f)); }
int fileDeviceCharacteristics(sqlite3_file* f) { return realMethods(f)->xDeviceCharacteristics(realFile(f)); }
int fileShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realMethods(f)->xShmMap(realFile(f), region, size, extend, out);
}
int fileShmLock(sqlite3_file* f, int offset, int n, int flags) {
    return realMethods(f)->xShmLock(realFile(f), offset, n, flags);
}
void fileShmBarrier(sqlite3_file* f) { realMethods(f)->xShmBarrier(realFile(f)); }
int fileShmUnmap(sqlite3_file* f, int deleteFlag) { return realMethods(f)->xShmUnmap(realFile(f), deleteFlag); }
int fileFetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
    return realMethods(f)->xFetch(realFile(f), offset, amount, out);
}
int fileUnfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return realMethods(f)->xUnfetch(realFile(f), offset, page);
}

// Version 3, as the system's own VFS on Linux: memory-mapped reads and
// shared memory are passed on.
const sqlite3_io_methods kMethods = {
    3,
    fileClose,
    fileRead,
    fileWrite,
    fileTruncate,
    fileSync,
    fileSize,
    fileLock,
    fileUnlock,
    fileCheckReservedLock,
    fileControl,
    fileSectorSize,
    fileDeviceCharacteristics,
    fileShmMap,
    fileShmLock,
    fileShmBarrier,
    fileShmUnmap,
    fileFetch,
    fileUnfetch,
};

int vfsOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* f, int flags, int* outFlags) {
    Wrapped* w = wrapped(vfs);
    FaultFile* file = faultFile(f);
    // pMethods is cleared first, so an open that fails, here or in the wrapped VFS with no methods
    // left, gives SQLite nothing to close.
    file->base.pMethods = nullptr;
    // The point is copied into each file, so the file methods never need to reach the VFS.
    file->point = w->point;
    // An injected open failure gives SQLITE_CANTOPEN whatever error was armed, and the wrapped VFS
    // is never asked.
    if (w->point->fails(FileCall::Open)) return SQLITE_CANTOPEN;
    const int rc = w->real->xOpen(w->real, name, file->real(), flags, outFlags);
    // A file the wrapped VFS left methods on is closed through them.
    if (file->real()->pMethods) file->base.pMethods = &kMethods;
    return rc;
}
int vfsDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
    Wrapped* w = wrapped(vfs);
    // A deletion counts as Unlink, the same kind the POSIX layer uses for unlink.
    if (w->point->fails(FileCall::Unlink)) return SQLITE_IOERR_DELETE;
    return w->real->xDelete(w->real, name, syncFolder);
}
int vfsAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
    // This and the remaining VFS methods forward unchanged; they are never counted and never fail.
    return wrapped(vfs)->real->xAccess(wrapped(vfs)->real, name, flags, out);
}
int vfsFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
    return wrapped(vfs)->real->xFullPathname(wrapped(vfs)->real, name, size, out);
}
void* vfsDlOpen(sqlite3_vfs* vfs, const char* name) { return wrapped(vfs)->real->xDlOpen(wrapped(vfs)->real, name); }
void vfsDlError(sqlite3_vfs* vfs, int size, char* out) { wrapped(vfs)->real->xDlError(wrapped(vfs)->real, size, out); }
void (*vfsDlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
    return wrapped(vfs)->real->xDlSym(wrapped(vfs)->real, handle, symbol);
}
void vfsDlClose(sqlite3_vfs* vfs, void* handle) { wrapped(vfs)->real->xDlClose(wrapped(vfs)->real, handle); }
int vfsRandomness(sqlite3_vfs* vfs, int size, char* out) {
    return wrapped(vfs)->real->xRandomness(wrapped(vfs)->real, size, out);
}
int vfsSleep(sqlite3_vfs* vfs, int microseconds) {
    return wrapped(vfs)->real->xSleep(wrapped(vfs)->real, microseconds);
}
int vfsCurrentTime(sqlite3_vfs* vfs, double* out) { return wrapped(vfs)->real->xCurrentTime(wrapped(vfs)->real, out); }
int vfsGetLastError(sqlite3_vfs* vfs, int size, char* out) {
    return wrapped(vfs)->real->xGetLastError(wrapped(vfs)->real, size, out);
}
int vfsCurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) {
    return wrapped(vfs)->real->xCurrentTimeInt64(wrapped(vfs)->real, out);
}

}  // namespace

FaultVfs::FaultVfs(FailurePoint& point) {
    sqlite3_initialize();
    previous_ = sqlite3_vfs_find(nullptr);
    // At version 2, SQLite does not read the version 3 system-call methods, which stay null here.
    vfs_.iVersion = 2;
    // Example: if the default's szOsFile were 120 and FaultFile took 16 bytes, SQLite would
    // allocate 136 bytes for each file, the last 120 of them for the wrapped file.
    vfs_.szOsFile = int(sizeof(FaultFile)) + previous_->szOsFile;
    vfs_.mxPathname = previous_->mxPathname;
    vfs_.zName = "harvel-faults";
    // The wrapped VFS is the default that was found above, so every forwarder reaches it through
    // pAppData.
    vfs_.pAppData = new Wrapped{&point, previous_};
    vfs_.xOpen = vfsOpen;
    vfs_.xDelete = vfsDelete;
    vfs_.xAccess = vfsAccess;
    vfs_.xFullPathname = vfsFullPathname;
    vfs_.xDlOpen = vfsDlOpen;
    vfs_.xDlError = vfsDlError;
    vfs_.xDlSym = vfsDlSym;
    vfs_.xDlClose = vfsDlClose;
    vfs_.xRandomness = vfsRandomness;
    vfs_.xSleep = vfsSleep;
    vfs_.xCurrentTime = vfsCurrentTime;
    vfs_.xGetLastError = vfsGetLastError;
    vfs_.xCurrentTimeInt64 = vfsCurrentTimeInt64;
    // A makeDefault of 1 makes this VFS the default, so any database opened without naming a VFS
    // goes through it.
    sqlite3_vfs_register(&vfs_, 1);
}

FaultVfs::~FaultVfs() {
    sqlite3_vfs_unregister(&vfs_);
    // Registering the earlier default again with makeDefault 1 puts it back as the default, rather
    // than leaving the choice to whichever VFS heads SQLite's list.
    sqlite3_vfs_register(previous_, 1);
    // This is freed only after the VFS is unregistered, because every forwarder reads it through
    // pAppData.
    delete static_cast<Wrapped*>(vfs_.pAppData);
}

}  // namespace harvel::test
