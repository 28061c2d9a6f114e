// The viewer's exceptions: one hierarchy, each failure carrying its fixed
// text. Catch tutorel::Error for any of them; message() is the text as the
// user sees it, what() the same text in UTF-8.
//
// The texts below are exact. A placeholder %1 (and %2) is filled with
// QString::arg, so a path that itself holds "%1" is quoted unchanged.
#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>

namespace tutorel {

class Error : public std::exception {
public:
    explicit Error(QString message);
    const QString& message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Index, capacity and count checks of the integer list.
class ListError : public Error {
public:
    using Error::Error;
};

// A name that must be present is missing, or one that must be new is present.
class DictionaryError : public Error {
public:
    using Error::Error;
};

// A record runs past the end of the bytes being read: "Stream read error".
class StreamReadError : public Error {
public:
    StreamReadError();
};

// Every refusal of the MFS image, its sessions and paths.
class MfsError : public Error {
public:
    using Error::Error;
};

// Base of the cabinet reader's failures.
class CabError : public Error {
public:
    using Error::Error;
};

// The reader's own refusals ("not a cabinet", spanned cabinets).
class CabReaderError : public CabError {
public:
    using CabError::CabError;
};

// The cabinet library's error record: the operation's error code, the error
// type (0, or -1 when one of the reader's own callbacks failed) and whether an
// error is set at all.
struct CabErrorRecord {
    std::int32_t operationError = 0;
    std::int32_t errorType = 0;
    bool errorSet = false;
};

// A failure reported by the cabinet library; the message is built from the
// record (see cabinet.h).
class CabSystemError : public CabError {
public:
    CabSystemError(QString message, CabErrorRecord record, bool compressor = false)
        : CabError(std::move(message)), record_(record), compressor_(compressor) {}
    const CabErrorRecord& record() const { return record_; }
    bool fromCompressor() const { return compressor_; }

private:
    CabErrorRecord record_;
    bool compressor_;
};

namespace texts {
inline constexpr char kListIndexOutOfBounds[] = "List index out of bounds (%1)";
inline constexpr char kListCapacityOutOfBounds[] = "List capacity out of bounds (%1)";
inline constexpr char kListCountOutOfBounds[] = "List count out of bounds (%1)";
inline constexpr char kAlreadyInCollection[] = "%1 - element \"%2\" is already in collection";
inline constexpr char kNotFoundInCollection[] = "%1 - element \"%2\" not found in collection";
inline constexpr char kStreamReadError[] = "Stream read error";
inline constexpr char kIncorrectSerializedFormat[] = "Incorrect serialized format";
inline constexpr char kPathNotFound[] = "Path \"%1\" not found";
inline constexpr char kFileNotFound[] = "File \"%1\" not found";
inline constexpr char kFileAlreadyExists[] = "File \"%1\" already exists";
inline constexpr char kFolderAlreadyExists[] = "Folder \"%1\" already exists";
inline constexpr char kFileNameIncorrect[] = "File name \"%1\" is incorrect";
inline constexpr char kIncorrectParameters[] = "Incorrect parameters in method \"%1\"";
inline constexpr char kNotACabinet[] = "File \"%1\" is not a cabinet";
inline constexpr char kSpannedCabinets[] = "Spanned cabinets are unsupported now";
}  // namespace texts

// A fixed text with its placeholders filled.
QString errorText(const char* text);
QString errorText(const char* text, const QString& a);
QString errorText(const char* text, const QString& a, const QString& b);

}  // namespace tutorel
