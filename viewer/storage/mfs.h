// The MFS image: an in-memory file system of folders and files, loaded from
// and saved to one serialized byte string.
//
// Serialized form (integers little-endian, unsigned 32-bit):
//   "MFS", the checksum of everything after offset 11 as 8 upper-case hex
//   digits, then the root folder record, which runs to the end of the bytes.
//   Item header: name length, name bytes (Windows-1252), DOS date-time (date
//   in the high 16 bits), attributes. A folder record is the header, the
//   child count and each child as a tag byte ("F" file, "D" folder) plus its
//   record; a file record is the header, the data length and the data.
//
// Names compare without regard to case (text.h). Paths use "\" as separator
// and accept "/"; a path that begins with "\" starts at the root, any other
// at the session's current folder.
//
// Every refusal throws MfsError with the texts of errors.h; a record that runs
// past the end of the bytes throws StreamReadError. Nothing here is
// thread-safe: an image and its sessions belong to one thread.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

#include "storage/containers.h"

namespace tutorel {

class Mfs;
class MfsFile;
class MfsFileStream;
class MfsFolder;
class MfsSession;

inline constexpr std::uint32_t kFolderAttribute = 0x10;
inline constexpr std::uint32_t kFileAttribute = 0x20;
// The attribute bits that creating a file takes from the caller.
inline constexpr std::uint32_t kCreationAttributeMask = 0x3F;
// In the flags of MfsSession::createFileStream: the file is deleted when its
// last stream closes.
inline constexpr std::uint32_t kFreeOnLastClose = 0x04000000;

// An MS-DOS date-time: the date (years since 1980, month, day) in the high 16
// bits, the time (hours, minutes, seconds / 2) in the low 16. Years are
// clamped to 1980..2107; the other fields are taken as they are, masked to
// their bits.
std::uint32_t dosDateTime(int year, int month, int day, int hour, int minute, int second);
// The current local time in that form.
std::uint32_t currentDosDateTime();

// One entry of a folder: a file or a folder.
class MfsItem {
public:
    virtual ~MfsItem() = default;
    MfsItem(const MfsItem&) = delete;
    MfsItem& operator=(const MfsItem&) = delete;

    const QString& name() const { return name_; }
    std::uint32_t dateTime() const { return dateTime_; }
    void setDateTime(std::uint32_t value) { dateTime_ = value; }
    std::uint32_t attributes() const { return attributes_; }
    void setAttributes(std::uint32_t value) { attributes_ = value; }
    // The folder holding this item; nullptr for the root and for an item taken
    // out of its folder.
    MfsFolder* parent() const { return parent_; }

    virtual bool isFolder() const = 0;
    MfsFolder* asFolder();
    MfsFile* asFile();

    // The absolute path: "\" for the root, "\a\b\" for a folder, "\a\f" for a
    // file.
    QString absolutePath() const;

    // Writes the item to the disk: a file's data to diskPath, a folder as a
    // disk folder (created with missing parents) holding its children under
    // their names. A child whose name is empty, ".", "..", or holds "\", "/"
    // or NUL is refused with `File name "%s" is incorrect` before anything of
    // that folder is written; a disk failure throws MfsError naming the path.
    virtual void saveToDisk(const QString& diskPath) const = 0;

protected:
    MfsItem(QString name, std::uint32_t dateTime, std::uint32_t attributes)
        : name_(std::move(name)), dateTime_(dateTime), attributes_(attributes) {}

private:
    friend class MfsFolder;
    QString name_;
    std::uint32_t dateTime_;
    std::uint32_t attributes_;
    MfsFolder* parent_ = nullptr;
};

class MfsFolder : public MfsItem {
public:
    MfsFolder(QString name, std::uint32_t dateTime, std::uint32_t attributes = kFolderAttribute)
        : MfsItem(std::move(name), dateTime, attributes) {}
    ~MfsFolder() override;
    bool isFolder() const override { return true; }

    // "." is this folder, ".." its parent (nullptr at the root), any other name
    // the entry or nullptr.
    MfsItem* child(QStringView name) const;
    // The entry itself (no "." or ".."), or nullptr.
    MfsItem* entry(QStringView name) const { return items_.find(name); }

    // A new empty file or folder stamped with the current time (attributes
    // 0x20 or 0x10), replacing (and destroying) an entry of the same name.
    MfsFile* createFile(const QString& name);
    MfsFolder* createFolder(const QString& name);
    // Puts an item in, replacing (and destroying) an entry of the same name.
    MfsItem* adopt(std::unique_ptr<MfsItem> item);

    // Takes the item out without destroying it.
    std::unique_ptr<MfsItem> removeChild(MfsItem* item);
    // Takes the item out and destroys it.
    void deleteChild(MfsItem* item) { removeChild(item); }
    // Destroys every child.
    void clear() { items_.clear(); }

    qsizetype count() const { return items_.count(); }
    // The children in key order.
    std::vector<MfsItem*> children() const { return items_.values(); }

    void saveToDisk(const QString& diskPath) const override;

private:
    ObjectDictionary<MfsItem> items_{true};
};

class MfsFile : public MfsItem {
public:
    MfsFile(QString name, std::uint32_t dateTime, std::uint32_t attributes = kFileAttribute)
        : MfsItem(std::move(name), dateTime, attributes) {}
    // Streams still open are detached first: they then read and write nothing.
    ~MfsFile() override;
    bool isFolder() const override { return false; }

    // The one copy of the content; every stream works on it. A loaded file's
    // data shares the bytes of its image until it is changed, so it is not
    // followed by a NUL: never read it as a C string (constData() with no
    // size), always with its size.
    const QByteArray& data() const { return data_; }
    void setData(QByteArray data) { data_ = std::move(data); }
    // Room for size bytes, for a writer that knows how much will come.
    void reserve(qsizetype size) { data_.reserve(size); }

    // A new stream at position 0, registered with the file. The caller owns
    // it; destroying it unregisters it (and may delete the file, see
    // freeOnLastClose). It must not be used after the file is destroyed.
    std::unique_ptr<MfsFileStream> openStream();
    qsizetype openStreamCount() const { return qsizetype(streams_.size()); }

    // When set, the file deletes itself from its folder as its last stream
    // closes.
    bool freeOnLastClose() const { return freeOnLastClose_; }
    void setFreeOnLastClose(bool value) { freeOnLastClose_ = value; }

    void saveToDisk(const QString& diskPath) const override;

private:
    friend class MfsFileStream;
    void releaseStream(MfsFileStream* stream);
    QByteArray data_;
    std::vector<MfsFileStream*> streams_;
    bool freeOnLastClose_ = false;
};

// Reads and writes one file's bytes. The position stays within 0..size.
class MfsFileStream {
public:
    ~MfsFileStream();
    MfsFileStream(const MfsFileStream&) = delete;
    MfsFileStream& operator=(const MfsFileStream&) = delete;

    // Up to count bytes from the position; the number read (0 at the end).
    qint64 read(char* buffer, qint64 count);
    // Writes count bytes at the position, growing the file to exactly
    // position + count when needed; the number written.
    qint64 write(const char* buffer, qint64 count);
    // origin 0 from the start, 1 from the position, 2 from the end; any other
    // origin keeps the position. The result is clamped to 0..size.
    qint64 seek(qint64 offset, int origin);
    // Sets the file's size (new bytes are zero), pulling the position back
    // when it was beyond.
    void setSize(qint64 size);

    qint64 position() const { return position_; }
    qint64 size() const;
    // The file, or nullptr once the file has been destroyed.
    MfsFile* file() const { return file_; }

private:
    friend class MfsFile;
    explicit MfsFileStream(MfsFile* file) : file_(file) {}
    MfsFile* file_;
    qint64 position_ = 0;
};

// Addresses the files of an image by path, from a current folder.
class MfsSession {
public:
    // Creation modes of createFileStream.
    static constexpr int kCreateNew = 1;        // createFile, an existing file fails
    static constexpr int kCreateOrTruncate = 2; // createFile allowing one, then emptied
    static constexpr int kOpenExisting = 3;     // openFile
    static constexpr int kOpenOrCreate = 4;     // createFile allowing one, data kept
    static constexpr int kOpenAndTruncate = 5;  // openFile, then emptied

    MfsSession(Mfs& image, MfsFolder* folder);
    ~MfsSession();
    MfsSession(const MfsSession&) = delete;
    MfsSession& operator=(const MfsSession&) = delete;

    MfsFolder* currentFolder() const { return folder_; }
    Mfs& image() const { return *image_; }

    // Resolves a path whose separators are already "\"; "" is the current
    // folder. A file is found only as the last component of a path that does
    // not end with "\"; ".." goes to the parent (not above the root). Fails
    // with `Path "%s" not found`, quoting path as given.
    MfsItem* findItem(const QString& path) const;
    // Makes the folder named by path current ("" keeps it).
    void changeDir(const QString& path);
    // The existing file; `File "%s" not found` when it is a folder or missing.
    MfsFile* openFile(const QString& path) const;
    // A file in an existing folder, its attributes 0x20 plus attributes & 0x3F.
    // A file already there is returned when allowExisting, else
    // `File "%s" already exists`; a folder there gives `Folder "%s" already
    // exists`; the names "", "." and ".." give `File name "%s" is incorrect`.
    MfsFile* createFile(const QString& path, std::uint32_t attributes, bool allowExisting);
    // The folder, created with every missing level; a file in the way fails
    // with `File "%s" already exists`.
    MfsFolder* forceFolders(const QString& path);
    // A stream on the file the mode names (the constants above); any other
    // mode fails with `Incorrect parameters in method "TMFSSession.CreateFileStream"`.
    // flags & 0x3F are the attributes of a created file; kFreeOnLastClose marks
    // the file.
    std::unique_ptr<MfsFileStream> createFileStream(const QString& path, int mode, std::uint32_t flags);
    // The absolute, normalised path (existing or not); a ".." above the root
    // fails with `File name "%s" is incorrect`.
    QString expandPath(const QString& path) const;
    // True when findItem succeeds; "" (the current folder) exists.
    bool exists(const QString& path) const;

private:
    friend class Mfs;
    MfsFolder* folderForName(const QString& normalized) const;
    Mfs* image_;
    MfsFolder* folder_;
};

class Mfs {
public:
    // A folder may hold folders this many levels deep below the root; a
    // deeper image is refused (real books are a few levels deep).
    static constexpr int kMaxDepth = 1024;

    Mfs();
    ~Mfs();
    Mfs(const Mfs&) = delete;
    Mfs& operator=(const Mfs&) = delete;

    MfsFolder& root() { return *root_; }
    const MfsFolder& root() const { return *root_; }

    // The default session, created on first use at the root.
    MfsSession& session();
    // A new session at folder (the root when nullptr).
    std::unique_ptr<MfsSession> createSession(MfsFolder* folder = nullptr);

    // Replaces the tree by the image in data. Checks in order: the magic
    // "MFS", the 8 checksum digits (upper case only), then the records (a
    // wrong tag, a nesting beyond kMaxDepth or bytes after the root:
    // "Incorrect serialized format"; a record past the end: StreamReadError).
    // The new tree is built aside and swapped in only on success; every
    // session then stands at the new root. The files' data are parts of
    // data sharing its bytes (no second copy; the bytes stay while any file
    // holds a part, and changing a file copies its part first).
    void loadFromBytes(const QByteArray& data);
    // The serialized image of the tree, children in key order. A name with a
    // character outside Windows-1252 fails with `File name "%s" is incorrect`.
    QByteArray saveToBytes() const;

    static std::uint32_t checksum(QByteArrayView bytes);
    static QByteArray checksumText(std::uint32_t value);  // 8 upper-case hex digits

    // Path helpers (pure text; "\" is the separator).
    static QString normalizeDelimiters(const QString& s);       // "/" -> "\"
    static QString includeTrailingDelimiter(const QString& s);  // "" stays ""
    static QString excludeTrailingDelimiter(const QString& s);  // drops one final "\"
    static QString extractPath(const QString& s);               // up to and including the last "\"
    static QString extractName(const QString& s);               // after the last "\"
    static QString extractExt(const QString& s);                // from the last "." after the last "\"
    // Removes "." components and each ".." with the component before it; a
    // leading and a trailing "\" are kept. `File name "%s" is incorrect` when a
    // ".." has nothing before it.
    static QString normalizePath(const QString& s);

private:
    friend class MfsSession;
    std::unique_ptr<MfsFolder> root_;
    std::unique_ptr<MfsSession> session_;
    std::vector<MfsSession*> sessions_;
};

}  // namespace tutorel

namespace tutorel {
// True unless name is empty, ".", "..", or holds "\", "/" or NUL: the names
// that may become a file or folder on the disk.
bool isSafeItemName(QStringView name);
}  // namespace tutorel
