// The cabinet reader: extracts one entry of a Microsoft Cabinet held in an
// MFS image into the same image, through libmspack. Every read and write the
// library makes goes to streams of the image, so nothing touches the disk.
//
// Failures:
// - a cabinet file missing from the image: MfsError `File "%s" not found`;
// - bytes that are no cabinet: CabReaderError `File "%s" is not a cabinet`;
// - anything the library reports: CabSystemError, its message built from the
//   error record by cabinetErrorText (for example
//   "Cabinet file is corrupt [0x0004]");
// - a spanned cabinet (one with a previous or next cabinet): CabSystemError
//   "FDI aborted [0x000B]" + ".\r\n" + "Spanned cabinets are unsupported now".
// No exception ever passes through the library's frames: every callback
// catches, records the message and answers failure.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

#include "storage/errors.h"
#include "storage/mfs.h"

struct mscab_decompressor;
struct mscabd_cabinet;
struct mscabd_file;

namespace tutorel {

// Error codes of the record, as the cabinet format's decompression interface
// numbers them.
enum CabErrorCode : std::int32_t {
    CabNoError = 0,
    CabNotFound = 1,
    CabNotACabinet = 2,
    CabUnknownVersion = 3,
    CabCorrupt = 4,
    CabOutOfMemory = 5,
    CabUnknownCompression = 6,
    CabDecompressFailure = 7,
    CabTargetFailure = 8,
    CabReserveMismatch = 9,
    CabWrongCabinet = 10,
    CabAborted = 11,
};

// "FDI error" when no error is set; else the code's text, " [0x" and the code
// in at least four upper-case hex digits, "]", and when errorType is not 0 a
// ".\r\n" followed by lastErrorText.
QString cabinetErrorText(const CabErrorRecord& record, const QString& lastErrorText);

// One extraction may unpack at most this many bytes: books are a few
// megabytes, and the limit keeps a hostile cabinet from filling memory or
// keeping the library busy for hours. The library unpacks an entry's folder
// from its start up to the entry (and starts again for an entry that lies
// before the one it unpacked last), so each entry extracted counts with its
// offset in its folder plus its length, and the entries of one name count
// together.
inline constexpr std::uint32_t kMaxCabinetUnpacked = 256u << 20;

class CabReader {
public:
    // Checks that the file cabinetName (a path in session's image, relative to
    // its current folder) is a cabinet.
    CabReader(MfsSession& session, const QString& cabinetName);
    ~CabReader();
    CabReader(const CabReader&) = delete;
    CabReader& operator=(const CabReader&) = delete;

    // Extracts every entry named fileName (compared without regard to case)
    // to the image path target, creating its missing folders. The extracted
    // file takes the entry's DOS date-time and its attributes & 0x3F. Entries
    // of other names are skipped unread. When those entries would unpack more
    // than kMaxCabinetUnpacked, nothing is extracted: `File "%s" is too
    // large` naming the entry that passes the limit.
    void extractFile(const QString& fileName, const QString& target);

private:
    struct Callbacks;
    struct System;
    enum NotifyKind { CabinetInfo = 0, PartialFile = 1, CopyFile = 2, CloseFile = 3, NextCabinet = 4 };

    int notify(NotifyKind kind, const mscabd_file* entry);
    std::int32_t walkEntries();
    [[noreturn]] void raise(std::int32_t code);
    void recordCallbackFailure(const QString& message);
    void release();

    MfsSession& session_;
    QString cabinetName_;       // absolute path in the image
    QByteArray cabinetNameUtf8_;  // the library keeps a pointer to it while the cabinet is open
    QString fileName_;          // entry to extract
    QString target_;            // absolute path to extract it to
    CabErrorRecord record_;
    QString lastErrorText_;
    std::int32_t callbackError_ = 0;  // 0, or -1 once a callback failed during the current call
    bool lastOpenWasTarget_ = false;
    qsizetype expectedLength_ = 0;    // length of the entry being extracted
    System* system_ = nullptr;
    mscab_decompressor* decompressor_ = nullptr;
    mscabd_cabinet* cabinet_ = nullptr;
};

// Fills target from a cabinet held in memory that holds the entry "info.mfs":
// a scratch image gets the cabinet as "\info.cab", the entry is extracted to
// "\info.mfs" and loaded into target (MfsImage::loadFromBytes rules). The
// scratch image is gone in every outcome.
void loadImageFromCabinet(Mfs& target, QByteArray cabinetBytes);

}  // namespace tutorel
