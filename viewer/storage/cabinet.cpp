/*
 * Extracts entries of a cabinet stored in an MFS image back into that image by handing libmspack a
 * table of callbacks whose files are image streams. The constructor builds the table, opens the
 * cabinet and undoes everything if that fails; extractFile then walks the entries, asking notify
 * whether to unpack each one and setting the date and attributes afterwards. Callbacks never throw
 * into the library: they store a message through recordCallbackFailure, and raise later turns the
 * error code plus that message into a CabSystemError.
 */
#include "storage/cabinet.h"

#include <mspack.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>

namespace tutorel {

namespace {

// Maps a CabErrorCode value to its message; any value outside 0..11 falls back to the generic
// text.
const char* codeText(std::int32_t code) {
    switch (code) {
    case 0: return "No error";
    case 1: return "Cabinet not found";
    case 2: return "Cabinet file does not have the correct format";
    case 3: return "Cabinet file has an unknown version number";
    case 4: return "Cabinet file is corrupt";
    case 5: return "Could not allocate enough memory";
    case 6: return "Unknown compression type in a cabinet folder";
    case 7: return "Failure decompressing data from a cabinet file";
    case 8: return "Failure writing to target file";
    case 9: return "Cabinets in a set do not have the same RESERVE sizes";
    case 10: return "Cabinet returned on fdintNEXT_CABINET is incorrect";
    case 11: return "FDI aborted";
    default: return "FDI error";
    }
}

// Entries flagged as UTF-8 are decoded as UTF-8, all others as Windows-1252.
QString entryName(const mscabd_file* entry) {
    return (entry->attribs & MSCAB_ATTRIB_UTF_NAME) ? QString::fromUtf8(entry->filename)
                                                    : fromWindows1252(entry->filename);
}

std::uint32_t entryDosDateTime(const mscabd_file* entry) {
    return dosDateTime(entry->date_y, entry->date_m, entry->date_d, entry->time_h, entry->time_m, entry->time_s);
}

// The message of any exception, for the record.
QString messageOf(std::exception_ptr failure) {
    // Rethrowing the stored exception lets one set of catch clauses pick out the message, whatever
    // the exception's type was.
    try {
        std::rethrow_exception(failure);
    } catch (const Error& e) {
        return e.message();
    } catch (const std::exception& e) {
        // The text of a foreign exception is cut to 1024 characters so it cannot blow up the error
        // message.
        return QString::fromUtf8(e.what()).left(1024);
    } catch (...) {
        return QStringLiteral("Unknown exception");
    }
}

}  // namespace

QString cabinetErrorText(const CabErrorRecord& record, const QString& lastErrorText) {
    if (!record.errorSet) return QStringLiteral("FDI error");
    // For example, code 6 with no callback failure gives "Unknown compression type in a cabinet
    // folder [0x0006]". rightJustified pads to four digits but never truncates a longer value.
    QString text = QString::fromLatin1(codeText(record.operationError)) + QStringLiteral(" [0x") +
                   QString::number(std::uint32_t(record.operationError), 16).toUpper().rightJustified(4, u'0') + u']';
    if (record.errorType != 0) text += QStringLiteral(".\r\n") + lastErrorText;
    return text;
}

// The library's I/O table, one per reader, so the callbacks find their reader
// without any shared state.
struct CabReader::System : mspack_system {
    // Lets the static callbacks, which only get the mspack_system pointer, reach their reader.
    CabReader* reader;
};

// What the library holds as an open file.
struct StreamHandle {
    // Owns the stream, so deleting the handle in close also closes the stream.
    CabReader* reader;
    std::unique_ptr<MfsFileStream> stream;
};

struct CabReader::Callbacks {
    // The library treats mspack_file as opaque, so each pointer it holds is really a StreamHandle
    // made by open.
    static StreamHandle* handle(mspack_file* file) { return reinterpret_cast<StreamHandle*>(file); }

    static mspack_file* open(mspack_system* self, const char* filename, int mode) {
        CabReader* reader = static_cast<System*>(self)->reader;
        try {
            int creation = MfsSession::kOpenExisting;
            if (mode == MSPACK_SYS_OPEN_WRITE) creation = MfsSession::kCreateOrTruncate;
            else if (mode == MSPACK_SYS_OPEN_APPEND) creation = MfsSession::kOpenOrCreate;
            // Recorded so that an MSPACK_ERR_OPEN from extract can tell a failed target file from
            // a failed cabinet file.
            reader->lastOpenWasTarget_ = mode != MSPACK_SYS_OPEN_READ;
            auto h = std::make_unique<StreamHandle>(StreamHandle{reader, nullptr});
            h->stream = reader->session_.createFileStream(QString::fromUtf8(filename), creation, 0);
            if (mode == MSPACK_SYS_OPEN_APPEND) h->stream->seek(0, 2);
            // expectedLength_ was set by notify(CopyFile) just before extract, so the target is
            // sized once for the entry.
            if (mode == MSPACK_SYS_OPEN_WRITE) h->stream->file()->reserve(reader->expectedLength_);
            // Ownership passes to the library here and comes back in close.
            return reinterpret_cast<mspack_file*>(h.release());
        } catch (...) {
            reader->recordCallbackFailure(messageOf(std::current_exception()));
            return nullptr;
        }
    }

    static void close(mspack_file* file) {
        if (!file) return;
        delete handle(file);  // closing a stream never fails
    }

    static int read(mspack_file* file, void* buffer, int bytes) {
        // A negative count from the library is answered with -1 rather than passed on as a huge
        // unsigned size.
        if (bytes < 0) return -1;
        return int(handle(file)->stream->read(static_cast<char*>(buffer), bytes));
    }

    static int write(mspack_file* file, void* buffer, int bytes) {
        if (bytes < 0) return -1;
        StreamHandle* h = handle(file);
        try {
            return int(h->stream->write(static_cast<const char*>(buffer), bytes));
        } catch (...) {
            h->reader->recordCallbackFailure(messageOf(std::current_exception()));
            return -1;
        }
    }

    // Positions outside the file are refused rather than clamped, so the
    // library notices offsets that point past the end.
    static int seek(mspack_file* file, off_t offset, int mode) {
        MfsFileStream& stream = *handle(file)->stream;
        const qint64 base = mode == MSPACK_SYS_SEEK_START ? 0
                            : mode == MSPACK_SYS_SEEK_CUR ? stream.position()
                            : mode == MSPACK_SYS_SEEK_END ? stream.size()
                                                          : -1;
        if (base < 0) return -1;
        qint64 target;
        // With size 1000, position 900, SEEK_CUR and offset 200, the target is 1100 and the call
        // fails instead of seeking; an unknown mode already failed through a base of -1.
        if (__builtin_add_overflow(base, qint64(offset), &target) || target < 0 || target > stream.size()) return -1;
        stream.seek(target, 0);
        return 0;
    }

    static off_t tell(mspack_file* file) { return off_t(handle(file)->stream->position()); }

    static void message(mspack_file*, const char*, ...) {}

    // A zero-byte request still gets a real, zeroed block, so the library never receives a null
    // pointer for it.
    static void* alloc(mspack_system*, size_t bytes) { return std::calloc(bytes ? bytes : 1, 1); }
    static void free(void* block) { std::free(block); }
    // The library passes the source first, so the arguments are swapped for memmove, which also
    // allows overlapping blocks.
    static void copy(void* source, void* destination, size_t bytes) { std::memmove(destination, source, bytes); }
};

void CabReader::recordCallbackFailure(const QString& message) {
    lastErrorText_ = message;
    // The -1 ends up as the record's errorType in raise, which makes cabinetErrorText append
    // lastErrorText_.
    callbackError_ = -1;
}

CabReader::CabReader(MfsSession& session, const QString& cabinetName)
    : session_(session), cabinetName_(session.expandPath(cabinetName)), cabinetNameUtf8_(cabinetName_.toUtf8()) {
    system_ = new System{};
    system_->open = &Callbacks::open;
    system_->close = &Callbacks::close;
    system_->read = &Callbacks::read;
    system_->write = &Callbacks::write;
    system_->seek = &Callbacks::seek;
    system_->tell = &Callbacks::tell;
    system_->message = &Callbacks::message;
    system_->alloc = &Callbacks::alloc;
    system_->free = &Callbacks::free;
    system_->copy = &Callbacks::copy;
    system_->null_ptr = nullptr;
    system_->reader = this;
    // Whatever fails below, the catch releases the decompressor and table, because a constructor
    // that throws never runs its destructor.
    try {
        decompressor_ = mspack_create_cab_decompressor(system_);
        if (!decompressor_) raise(CabOutOfMemory);
        decompressor_->set_param(decompressor_, MSCABD_PARAM_DECOMPBUF, 65536);
        // The file must be there: a missing one fails as opening it would.
        session_.createFileStream(cabinetName_, MfsSession::kOpenExisting, 0).reset();
        cabinet_ = decompressor_->open(decompressor_, cabinetNameUtf8_.constData());
        if (!cabinet_) {
            const int error = decompressor_->last_error(decompressor_);
            // These three errors mean the bytes could not be read as a cabinet at all, so the
            // caller gets the plain "not a cabinet" error instead of a coded one.
            if (error == MSPACK_ERR_SIGNATURE || error == MSPACK_ERR_READ || error == MSPACK_ERR_SEEK)
                throw CabReaderError(errorText(texts::kNotACabinet, cabinetName));
            raise(error == MSPACK_ERR_NOMEMORY ? CabOutOfMemory : error == MSPACK_ERR_OPEN ? CabNotFound : CabCorrupt);
        }
    } catch (...) {
        release();
        throw;
    }
}

CabReader::~CabReader() { release(); }

// Clearing each pointer after freeing it keeps release harmless if it is reached again.
void CabReader::release() {
    if (decompressor_) {
        if (cabinet_) decompressor_->close(decompressor_, cabinet_);
        mspack_destroy_cab_decompressor(decompressor_);
    }
    cabinet_ = nullptr;
    decompressor_ = nullptr;
    delete system_;
    system_ = nullptr;
}

void CabReader::raise(std::int32_t code) {
    record_ = CabErrorRecord{code, callbackError_, true};
    throw CabSystemError(cabinetErrorText(record_, lastErrorText_), record_);
}

void CabReader::extractFile(const QString& fileName, const QString& target) {
    fileName_ = fileName;
    // callbackError_ and lastErrorText_ are reset on every call, so a failure left over from an
    // earlier extraction cannot leak into this record.
    target_ = session_.expandPath(target);
    callbackError_ = 0;
    lastErrorText_.clear();
    if (const std::int32_t code = walkEntries()) raise(code);
}

// The walk over the cabinet's entries; 0, or the error code that stopped it.
std::int32_t CabReader::walkEntries() {
    // A cabinet that belongs to a set is refused before anything is unpacked: notify throws for
    // these kinds, and its -1 turns into CabAborted.
    if ((cabinet_->flags & MSCAB_HDR_PREVCAB) && notify(PartialFile, nullptr) < 0) return CabAborted;
    if ((cabinet_->flags & MSCAB_HDR_NEXTCAB) && notify(NextCabinet, nullptr) < 0) return CabAborted;
    // What the walk will unpack, before anything is unpacked.
    std::uint64_t unpacked = 0;
    for (const mscabd_file* entry = cabinet_->files; entry; entry = entry->next) {
        if (!sameName(entryName(entry), fileName_)) continue;
        // For example, two matching entries at offsets 100 and 0 with lengths 50 and 200 count 150
        // + 200 = 350 bytes. The whole sum is checked before the first extraction, so nothing is
        // written when it is over the limit.
        unpacked += std::uint64_t(entry->offset) + entry->length;
        if (unpacked > kMaxCabinetUnpacked) {
            recordCallbackFailure(QStringLiteral("File \"%1\" is too large").arg(entryName(entry)));
            return CabAborted;
        }
    }
    const QByteArray targetName = target_.toUtf8();
    for (mscabd_file* entry = cabinet_->files; entry; entry = entry->next) {
        const int answer = notify(CopyFile, entry);
        if (answer < 0) return CabAborted;
        if (answer == 0) continue;
        // Only methods up to LZX are unpacked; anything numbered above is reported as an unknown
        // compression type before the library is asked to extract it.
        if (MSCABD_COMP_METHOD(entry->folder->comp_type) > MSCAB_COMP_LZX) return CabUnknownCompression;
        switch (decompressor_->extract(decompressor_, entry, targetName.constData())) {
        case MSPACK_ERR_OK: break;
        case MSPACK_ERR_OPEN: return lastOpenWasTarget_ ? CabTargetFailure : CabNotFound;
        case MSPACK_ERR_WRITE: return CabTargetFailure;
        case MSPACK_ERR_NOMEMORY: return CabOutOfMemory;
        case MSPACK_ERR_SIGNATURE: return CabNotACabinet;
        case MSPACK_ERR_DECRUNCH: return CabDecompressFailure;
        default: return CabCorrupt;  // read, seek, data format and checksum failures
        }
        // Runs only after a successful extract, when the target file exists and can take the
        // entry's date and attributes.
        if (notify(CloseFile, entry) < 0) return CabAborted;
    }
    return CabNoError;
}

// 0 skips an entry, 1 goes on, -1 stops the walk (the failure recorded).
int CabReader::notify(NotifyKind kind, const mscabd_file* entry) {
    try {
        switch (kind) {
        case PartialFile:
        // Spanned cabinets are refused by throwing, which the catch below turns into a recorded
        // message and -1.
        case NextCabinet: throw CabReaderError(errorText(texts::kSpannedCabinets));
        case CopyFile:
            if (!sameName(entryName(entry), fileName_)) return 0;
            // The target's folders are created before the library opens the target for writing.
            session_.forceFolders(Mfs::extractPath(target_));
            expectedLength_ = qsizetype(entry->length);
            return 1;
        case CloseFile: {
            MfsFile* file = session_.openFile(target_);
            file->setDateTime(entryDosDateTime(entry));
            file->setAttributes(std::uint32_t(entry->attribs) & kCreationAttributeMask);
            return 1;
        }
        default: return 0;
        }
    } catch (...) {
        recordCallbackFailure(messageOf(std::current_exception()));
        return -1;
    }
}

void loadImageFromCabinet(Mfs& target, QByteArray cabinetBytes) {
    Mfs scratch;
    scratch.session().createFile(QStringLiteral("\\info.cab"), 0, false)->setData(std::move(cabinetBytes));
    {
        // The inner block destroys the reader, closing the cabinet in the library, before the
        // extracted file is read back; an exception leaves through the same destructors, and
        // scratch goes with them.
        CabReader reader(scratch.session(), QStringLiteral("\\info.cab"));
        reader.extractFile(QStringLiteral("info.mfs"), QStringLiteral("\\info.mfs"));
    }
    target.loadFromBytes(scratch.session().openFile(QStringLiteral("\\info.mfs"))->data());
}

}  // namespace tutorel
