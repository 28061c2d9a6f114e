/*
 * Implements the MFS image: an in-memory tree of folders and files, byte streams over file data,
 * sessions that resolve backslash paths against a current folder, and a serialized form. The
 * serialized bytes are "MFS", eight hex digits of a checksum over the body, and then the root
 * record. Each record holds a name length, a Windows-1252 name, a DOS date-time and attributes,
 * followed for folders by a child count and tagged ('F'/'D') child records, and for files by a
 * data length and the data. Streams and sessions keep raw back-pointers; the file or image clears
 * them when it is destroyed, and a session's folder is reset to the new root on load.
 */
#include "storage/mfs.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>

namespace tutorel {

namespace {

// The only separator inside the image; "/" is turned into it by normalizeDelimiters before any
// lookup.
constexpr QChar kSep = u'\\';

[[noreturn]] void fail(const char* text, const QString& quoted) { throw MfsError(errorText(text, quoted)); }

// These names can never be stored as items: "." and ".." are taken by MfsFolder::child, and "" is
// the root's name.
bool isPlaceholderName(QStringView name) { return name.isEmpty() || name == u"." || name == u".."; }

// A part of whole that shares its bytes (no copy). The part keeps the whole
// buffer alive; writing to either copies first, as with any shared
// QByteArray. Bytes Qt does not own (fromRawData) are copied.
QByteArray sharedPart(const QByteArray& whole, qsizetype from, qsizetype count) {
    // The copy holder gives non-const access to the shared data pointer while whole itself stays
    // unchanged.
    QByteArray holder = whole;
    QByteArray::DataPointer& shared = holder.data_ptr();
    if (count == 0 || !shared.d_ptr()) return whole.sliced(from, count);
    // Copying the DataPointer takes a reference on whole's block; only ptr and size are narrowed.
    // For example, a 100-byte whole with from 20 and count 10 gives a part that starts at byte 20
    // and is 10 bytes long.
    QByteArray::DataPointer part = shared;
    part.ptr += from;
    part.size = count;
    return QByteArray(std::move(part));
}

// Reads the serialized records of whole from start, checking every length
// against the bytes left before anything is allocated. A file's data is a
// shared part of whole.
class RecordReader {
public:
    // pos_ counts from start, not from the beginning of whole. whole_ is a reference, so the
    // caller's array must outlive the reader.
    RecordReader(const QByteArray& whole, qsizetype start) : whole_(whole), data_(QByteArrayView(whole).sliced(start)) {}

    std::uint32_t u32() {
        need(4);
        const auto* p = reinterpret_cast<const unsigned char*>(data_.data() + pos_);
        pos_ += 4;
        // Little-endian: the bytes 01 02 00 00 read as 0x0201, which is 513.
        return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
    }
    char byte() {
        need(1);
        return data_[pos_++];
    }
    QByteArrayView bytes(std::uint32_t count) {
        need(count);
        QByteArrayView out = data_.sliced(pos_, qsizetype(count));
        pos_ += qsizetype(count);
        return out;
    }
    QByteArray fileData(std::uint32_t count) {
        const QByteArrayView view = bytes(count);
        // data_ is a view into whole_, so pointer subtraction gives the offset that sharedPart
        // needs.
        return sharedPart(whole_, view.data() - whole_.constData(), view.size());
    }
    bool atEnd() const { return pos_ == data_.size(); }

private:
    // The comparison is done in 64 bits, so a length read as 0xFFFFFFFF cannot wrap. The check
    // runs before anything is allocated for that length.
    void need(std::uint64_t count) const {
        if (count > std::uint64_t(data_.size() - pos_)) throw StreamReadError();
    }
    const QByteArray& whole_;
    QByteArrayView data_;
    qsizetype pos_ = 0;
};

struct ItemHeader {
    QString name;
    std::uint32_t dateTime;
    std::uint32_t attributes;
};

// The length is checked against the remaining bytes before the name is decoded.
ItemHeader readHeader(RecordReader& in) {
    ItemHeader h;
    const std::uint32_t nameLength = in.u32();
    h.name = fromWindows1252(in.bytes(nameLength));
    h.dateTime = in.u32();
    h.attributes = in.u32();
    return h;
}

// depth is the level of folder (0 for the root). A 'D' inside a folder at level kMaxDepth is
// refused, which bounds the recursion on crafted input.
void readFolderBody(RecordReader& in, MfsFolder& folder, int depth) {
    const std::uint32_t count = in.u32();
    for (std::uint32_t i = 0; i < count; ++i) {
        const char tag = in.byte();
        if (tag == 'F') {
            ItemHeader h = readHeader(in);
            auto file = std::make_unique<MfsFile>(std::move(h.name), h.dateTime, h.attributes);
            const std::uint32_t length = in.u32();
            // The data shares loadFromBytes' input buffer instead of copying it.
            file->setData(in.fileData(length));
            // adopt deletes an earlier child with the same name, so a repeated name in the bytes
            // keeps only the last item.
            folder.adopt(std::move(file));
        } else if (tag == 'D') {
            if (depth >= Mfs::kMaxDepth) throw MfsError(errorText(texts::kIncorrectSerializedFormat));
            ItemHeader h = readHeader(in);
            auto sub = std::make_unique<MfsFolder>(std::move(h.name), h.dateTime, h.attributes);
            readFolderBody(in, *sub, depth + 1);
            folder.adopt(std::move(sub));
        } else {
            throw MfsError(errorText(texts::kIncorrectSerializedFormat));
        }
    }
}

void putU32(QByteArray& out, std::uint64_t value) {
    // Counts and lengths above 32 bits cannot be stored, so they are refused with the method name
    // the text expects.
    if (value > 0xFFFFFFFFu) throw MfsError(errorText(texts::kIncorrectParameters, QStringLiteral("TMFS.SaveToBytes")));
    const char bytes[4] = {char(value), char(value >> 8), char(value >> 16), char(value >> 24)};
    out.append(bytes, 4);
}

void writeItem(QByteArray& out, const MfsItem& item) {
    // The root record is written with no tag byte; each child's tag is written by its parent's
    // loop just before the child's record, mirroring readFolderBody.
    if (!fitsWindows1252(item.name())) fail(texts::kFileNameIncorrect, item.name());  // it would not read back
    const QByteArray name = toWindows1252(item.name());
    putU32(out, std::uint64_t(name.size()));
    out.append(name);
    putU32(out, item.dateTime());
    putU32(out, item.attributes());
    // asFolder is non-const, but the folder is only read here.
    if (const MfsFolder* folder = const_cast<MfsItem&>(item).asFolder()) {
        const std::vector<MfsItem*> children = folder->children();
        putU32(out, children.size());
        for (const MfsItem* child : children) {
            out.append(child->isFolder() ? 'D' : 'F');
            writeItem(out, *child);
        }
    } else {
        const QByteArray& data = static_cast<const MfsFile&>(item).data();
        putU32(out, std::uint64_t(data.size()));
        out.append(data);
    }
}

qint64 saturatingAdd(qint64 a, qint64 b) {
    qint64 r;
    // On overflow the result is clamped toward the sign of b, so position max plus 1 stays at max
    // instead of wrapping negative.
    if (__builtin_add_overflow(a, b, &r)) return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

}  // namespace

std::uint32_t dosDateTime(int year, int month, int day, int hour, int minute, int second) {
    // The date goes in the high 16 bits: years since 1980 in bits 9 to 15 (so the year is clamped
    // to 1980 through 2107), the month in bits 5 to 8 and the day in bits 0 to 4.
    const std::uint32_t date =
        std::uint32_t((std::clamp(year, 1980, 2107) - 1980) << 9 | (month & 0x0F) << 5 | (day & 0x1F));
    // Hours go in bits 11 to 15, minutes in bits 5 to 10 and seconds halved in bits 0 to 4. For
    // example, 2000-01-02 03:04:06 gives the date 0x2822 and the time 0x1883, so the result is
    // 0x28221883.
    const std::uint32_t time = std::uint32_t((hour & 0x1F) << 11 | (minute & 0x3F) << 5 | ((second & 0x3F) / 2));
    return date << 16 | time;
}

std::uint32_t currentDosDateTime() {
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    return dosDateTime(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second());
}

bool isSafeItemName(QStringView name) {
    // Rejects the placeholders and any name holding a separator of either kind or NUL, so a name
    // can never step outside its folder on disk.
    if (isPlaceholderName(name)) return false;
    for (QChar c : name)
        if (c == u'\\' || c == u'/' || c == QChar(0)) return false;
    return true;
}

// ---- items

MfsFolder* MfsItem::asFolder() { return isFolder() ? static_cast<MfsFolder*>(this) : nullptr; }
// Both casts rely on isFolder alone to tell the two concrete kinds apart.
MfsFile* MfsItem::asFile() { return isFolder() ? nullptr : static_cast<MfsFile*>(this); }

// The walk stops at the root, whose parent is null, so the root's own name is never included. A
// file b in folder a gives "\a\b", folder a gives "\a\", and the root gives "\".
QString MfsItem::absolutePath() const {
    QStringList names;
    for (const MfsItem* item = this; item->parent(); item = item->parent()) names.prepend(item->name());
    QString path = kSep + names.join(kSep);
    if (isFolder() && !names.isEmpty()) path += kSep;
    return path;
}

MfsFolder::~MfsFolder() = default;

// At the root ".." yields a null parent, which callers treat as not found.
MfsItem* MfsFolder::child(QStringView name) const {
    if (name == u".") return const_cast<MfsFolder*>(this);
    if (name == u"..") return parent();
    return items_.find(name);
}

MfsItem* MfsFolder::adopt(std::unique_ptr<MfsItem> item) {
    // A child with the same name is destroyed first, so adopting replaces it; any pointers to the
    // old child become invalid.
    if (MfsItem* old = items_.find(item->name())) deleteChild(old);
    MfsItem* raw = item.get();
    // Registered before release, so if addNew throws the unique_ptr still frees the item.
    items_.addNew(raw->name(), raw);
    item.release();
    raw->parent_ = this;
    return raw;
}

MfsFile* MfsFolder::createFile(const QString& name) {
    // Like createFolder, this stamps the current time and silently replaces an existing item with
    // the same name.
    return static_cast<MfsFile*>(adopt(std::make_unique<MfsFile>(name, currentDosDateTime())));
}

MfsFolder* MfsFolder::createFolder(const QString& name) {
    return static_cast<MfsFolder*>(adopt(std::make_unique<MfsFolder>(name, currentDosDateTime())));
}

std::unique_ptr<MfsItem> MfsFolder::removeChild(MfsItem* item) {
    // Nothing is detached unless item is the very object registered under its name in this folder;
    // on success the caller owns it.
    if (!item || item->parent_ != this || items_.find(item->name()) != item) return nullptr;
    items_.take(item->name());
    item->parent_ = nullptr;
    return std::unique_ptr<MfsItem>(item);
}

void MfsFolder::saveToDisk(const QString& diskPath) const {
    // All names are checked before the folder is created, so an unsafe name fails with nothing
    // written at this level.
    const std::vector<MfsItem*> items = children();
    for (const MfsItem* item : items)
        if (!isSafeItemName(item->name())) fail(texts::kFileNameIncorrect, item->name());
    if (!QDir().mkpath(diskPath)) fail("Cannot create folder \"%1\"", diskPath);
    // Children are written under "/" paths, recursing through each item's own saveToDisk.
    for (const MfsItem* item : items) item->saveToDisk(diskPath + u'/' + item->name());
}

MfsFile::~MfsFile() {
    // Streams still open become inert: size 0, and reads and writes return 0.
    for (MfsFileStream* stream : streams_) stream->file_ = nullptr;
}

std::unique_ptr<MfsFileStream> MfsFile::openStream() {
    std::unique_ptr<MfsFileStream> stream(new MfsFileStream(this));
    streams_.push_back(stream.get());
    return stream;
}

void MfsFile::releaseStream(MfsFileStream* stream) {
    streams_.erase(std::remove(streams_.begin(), streams_.end(), stream), streams_.end());
    // This must be the last statement, because deleteChild destroys the file; by then streams_ is
    // empty, so the destructor touches no stream.
    if (freeOnLastClose_ && streams_.empty() && parent()) parent()->deleteChild(this);  // destroys this file
}

void MfsFile::saveToDisk(const QString& diskPath) const {
    // The result of mkpath is not checked; a folder that cannot be made shows up as the open below
    // failing.
    QDir().mkpath(QFileInfo(diskPath).absolutePath());
    QFile out(diskPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(data_) != data_.size())
        fail("Cannot create file \"%1\"", diskPath);
}

// ---- streams

MfsFileStream::~MfsFileStream() {
    // This may destroy the file if it was marked to be freed on last close.
    if (file_) file_->releaseStream(this);
}

qint64 MfsFileStream::size() const { return file_ ? file_->data_.size() : 0; }

qint64 MfsFileStream::read(char* buffer, qint64 count) {
    if (!file_ || count <= 0) return 0;
    // The read is clamped to the bytes left: with size 10, position 8 and count 5, it reads 2.
    const qint64 n = std::max<qint64>(0, std::min(count, size() - position_));
    if (n > 0) std::memcpy(buffer, file_->data_.constData() + position_, std::size_t(n));
    position_ += n;
    return n;
}

qint64 MfsFileStream::write(const char* buffer, qint64 count) {
    if (!file_ || count <= 0) return 0;
    QByteArray& data = file_->data_;
    // Refuses a write whose end would pass qint64's range instead of wrapping.
    if (count > std::numeric_limits<qint64>::max() - position_) return 0;
    const qint64 end = position_ + count;
    // Capacity at least doubles, so with capacity 8 and an end of 10 it reserves 16. Position
    // never passes the size, because seek and setSize both clamp it, so resize only extends the
    // end.
    if (end > data.capacity()) data.reserve(std::max(end, data.capacity() * 2));  // appending stays linear
    if (end > data.size()) data.resize(end);
    std::memcpy(data.data() + position_, buffer, std::size_t(count));
    position_ = end;
    return count;
}

qint64 MfsFileStream::seek(qint64 offset, int origin) {
    qint64 p = position_;
    switch (origin) {
    case 0: p = offset; break;
    case 1: p = saturatingAdd(position_, offset); break;
    case 2: p = saturatingAdd(size(), offset); break;
    default: break;
    }
    // origin 0 is the start, 1 the current position and 2 the end; any other origin keeps the
    // position. The result is clamped to 0 through size, so with size 10, seek(-3, 2) gives 7 and
    // seek(5, 2) gives 10.
    position_ = std::clamp<qint64>(p, 0, size());
    return position_;
}

void MfsFileStream::setSize(qint64 newSize) {
    if (!file_) return;
    newSize = std::max<qint64>(0, newSize);
    // Bytes added by growing are zero; shrinking pulls the position back to the new end.
    file_->data_.resize(newSize, '\0');
    position_ = std::min(position_, newSize);
}

// ---- sessions

MfsSession::MfsSession(Mfs& image, MfsFolder* folder) : image_(&image), folder_(folder ? folder : &image.root()) {
    // A null folder means the root. Registration lets the image move the session to a new root on
    // load and detach it on destruction.
    image.sessions_.push_back(this);
}

MfsSession::~MfsSession() {
    // image_ is null once the image has been destroyed, and then there is no list to leave.
    if (image_) {
        auto& all = image_->sessions_;
        all.erase(std::remove(all.begin(), all.end(), this), all.end());
    }
}

// An empty path is the current folder, and a leading "\" restarts at the root. Folders are always
// entered; a file must be the last component, and the path must not end with "\". From \a\, "b\c"
// finds file c, while "b\c\" and "c\x" fail.
MfsItem* MfsSession::findItem(const QString& path) const {
    if (path.isEmpty()) return folder_;
    MfsFolder* folder = folder_;
    QStringView rest(path);
    if (rest.startsWith(kSep)) {
        folder = &image_->root();
        rest = rest.sliced(1);
    }
    const bool endsWithSep = rest.endsWith(kSep);
    while (!rest.isEmpty()) {
        const qsizetype cut = rest.indexOf(kSep);
        const QStringView component = cut < 0 ? rest : rest.first(cut);
        rest = cut < 0 ? QStringView() : rest.sliced(cut + 1);
        MfsItem* item = folder->child(component);
        if (item && item->isFolder()) {
            folder = item->asFolder();
            continue;
        }
        if (!item || endsWithSep || !rest.isEmpty()) fail(texts::kPathNotFound, path);
        return item;
    }
    return folder;
}

void MfsSession::changeDir(const QString& path) {
    // The added trailing "\" makes a file at the end fail, so the result is always a folder; an
    // empty path stays empty and keeps the current folder.
    folder_ = findItem(Mfs::includeTrailingDelimiter(Mfs::normalizeDelimiters(path)))->asFolder();
}

MfsFolder* MfsSession::folderForName(const QString& normalized) const {
    // extractPath of "a\b" is "a\" and of "b" is "", which makes the name's folder the current
    // one.
    return findItem(Mfs::includeTrailingDelimiter(Mfs::extractPath(normalized)))->asFolder();
}

MfsFile* MfsSession::openFile(const QString& path) const {
    const QString n = Mfs::normalizeDelimiters(path);
    // child resolves "." and "..", which return folders and so fail as not found.
    MfsItem* item = folderForName(n)->child(Mfs::extractName(n));
    if (!item || item->isFolder()) fail(texts::kFileNotFound, path);
    return item->asFile();
}

MfsFile* MfsSession::createFile(const QString& path, std::uint32_t attributes, bool allowExisting) {
    const QString n = Mfs::normalizeDelimiters(path);
    MfsFolder* folder = folderForName(n);
    const QString name = Mfs::extractName(n);
    // "." and ".." come back as folders here and fail as existing folders; an existing file is
    // returned unchanged, and attributes are not applied to it.
    if (MfsItem* present = folder->child(name)) {
        if (present->isFolder()) fail(texts::kFolderAlreadyExists, path);
        if (!allowExisting) fail(texts::kFileAlreadyExists, path);
        return present->asFile();
    }
    if (isPlaceholderName(name)) fail(texts::kFileNameIncorrect, path);
    MfsFile* file = folder->createFile(name);
    // Only bits inside kCreationAttributeMask are added, on top of the new file's default
    // attributes.
    file->setAttributes(file->attributes() | (attributes & kCreationAttributeMask));
    return file;
}

MfsFolder* MfsSession::forceFolders(const QString& path) {
    if (path.isEmpty()) return folder_;
    const QString n = Mfs::normalizeDelimiters(path);
    if (n == kSep) return &image_->root();
    // Level 0 is the whole path; each next level is the folder part of the one
    // before (one trailing "\" dropped first), down to "" or "\". Levels are
    // kept as prefix lengths of n.
    const auto trimmed = [&](qsizetype length) { return n[length - 1] == kSep ? length - 1 : length; };
    std::vector<qsizetype> levels;
    MfsFolder* folder = folder_;
    for (qsizetype length = n.size();;) {
        levels.push_back(length);
        const qsizetype t = trimmed(length);
        const qsizetype cut = t > 0 ? n.lastIndexOf(kSep, t - 1) : -1;
        const qsizetype parentLength = cut + 1;
        if (parentLength == 0) break;
        if (parentLength == 1) {
            folder = &image_->root();
            break;
        }
        length = parentLength;
    }
    int depth = 0;
    // depth counts parent links up to the root. A new folder is refused when its parent is already
    // at kMaxDepth, the same limit the reader and folderimage.cpp use.
    for (const MfsItem* f = folder; f->parent(); f = f->parent()) ++depth;
    for (auto level = levels.rbegin(); level != levels.rend(); ++level) {
        const qsizetype t = trimmed(*level);
        const qsizetype cut = n.lastIndexOf(kSep, t - 1);
        const QString name = n.mid(cut + 1, t - cut - 1);
        // Errors quote the path as given for the last level, and the prefix up to that level for
        // the others.
        const QString quoted = level + 1 == levels.rend() ? path : n.left(*level);
        MfsItem* item = folder->child(name);
        if (!item) {
            if (isPlaceholderName(name) || depth >= Mfs::kMaxDepth) fail(texts::kFileNameIncorrect, quoted);
            item = folder->createFolder(name);
        } else if (!item->isFolder()) {
            fail(texts::kFileAlreadyExists, quoted);
        }
        folder = item->asFolder();
        depth = 0;
        // The count stops once past kMaxDepth, enough for the check above, even when ".." leads
        // deep or "." revisits the same folder.
        for (const MfsItem* f = folder; f->parent() && depth <= Mfs::kMaxDepth; f = f->parent()) ++depth;
    }
    return folder;
}

std::unique_ptr<MfsFileStream> MfsSession::createFileStream(const QString& path, int mode, std::uint32_t flags) {
    MfsFile* file = nullptr;
    switch (mode) {
    case kCreateNew: file = createFile(path, flags, false); break;
    case kCreateOrTruncate:
        file = createFile(path, flags, true);
        // Truncation clears the data that every open stream on this file shares.
        file->setData({});
        break;
    case kOpenExisting: file = openFile(path); break;
    case kOpenOrCreate: file = createFile(path, flags, true); break;
    case kOpenAndTruncate:
        file = openFile(path);
        file->setData({});
        break;
    default: fail(texts::kIncorrectParameters, QStringLiteral("TMFSSession.CreateFileStream"));
    }
    // flags serves both as creation attributes and as the kFreeOnLastClose switch, which is set
    // even on an existing file.
    if (flags & kFreeOnLastClose) file->setFreeOnLastClose(true);
    return file->openStream();
}

QString MfsSession::expandPath(const QString& path) const {
    QString n = Mfs::normalizeDelimiters(path);
    // absolutePath of a folder ends with "\". From \a\, "b\..\c" becomes "\a\b\..\c" and then
    // normalizes to "\a\c"; nothing is looked up.
    if (!n.startsWith(kSep)) n.prepend(folder_->absolutePath());
    return Mfs::normalizePath(n);
}

bool MfsSession::exists(const QString& path) const {
    try {
        // Without a trailing "\" added, "x" is true for a file or a folder named x, while "x\" is
        // false for a file.
        findItem(Mfs::normalizeDelimiters(path));
        return true;
    } catch (const MfsError&) {
        return false;
    }
}

// ---- the image

Mfs::Mfs() : root_(std::make_unique<MfsFolder>(QString(), currentDosDateTime())) {}

Mfs::~Mfs() {
    // The default session goes first, while image_ is still valid, so it can unregister itself.
    session_.reset();
    for (MfsSession* s : sessions_) s->image_ = nullptr;  // sessions must not be used past this point
}

MfsSession& Mfs::session() {
    // Created on first use at the root and owned by the image.
    if (!session_) session_ = std::make_unique<MfsSession>(*this, root_.get());
    return *session_;
}

// The caller owns the session; a null folder means the root.
std::unique_ptr<MfsSession> Mfs::createSession(MfsFolder* folder) { return std::make_unique<MfsSession>(*this, folder); }

void Mfs::loadFromBytes(const QByteArray& data) {
    // The 11 bytes are "MFS" and the eight checksum digits; the checksum covers everything after
    // them.
    if (data.size() < 11 || QByteArrayView(data).first(3) != QByteArrayView("MFS"))
        throw MfsError(errorText(texts::kIncorrectSerializedFormat));
    const QByteArrayView body = QByteArrayView(data).sliced(11);
    if (QByteArrayView(data).sliced(3, 8) != QByteArrayView(checksumText(checksum(body))))
        throw MfsError(errorText(texts::kIncorrectSerializedFormat));
    RecordReader in(data, 11);
    ItemHeader h = readHeader(in);
    auto root = std::make_unique<MfsFolder>(std::move(h.name), h.dateTime, h.attributes);
    // The tree is parsed into a fresh root, so any throw leaves the image unchanged.
    readFolderBody(in, *root, 0);
    if (!in.atEnd()) throw MfsError(errorText(texts::kIncorrectSerializedFormat));
    // After the swap, root holds the old tree, which is destroyed on return; streams on its files
    // become inert, and every session moves to the new root.
    root_.swap(root);
    for (MfsSession* s : sessions_) s->folder_ = root_.get();
}

QByteArray Mfs::saveToBytes() const {
    QByteArray body;
    // The root is written without a tag, as loadFromBytes reads it.
    writeItem(body, *root_);
    return QByteArray("MFS") + checksumText(checksum(body)) + body;
}

std::uint32_t Mfs::checksum(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    std::uint32_t s = 0;
    const auto add = [&s](std::uint32_t w) {
        s += w;
        // Each little-endian word is added and the sum is then rotated left by one bit.
        s = s << 1 | s >> 31;
    };
    qsizetype i = 0;
    for (; i + 4 <= n; i += 4)
        add(std::uint32_t(p[i]) | std::uint32_t(p[i + 1]) << 8 | std::uint32_t(p[i + 2]) << 16 | std::uint32_t(p[i + 3]) << 24);
    if (i < n) {
        // A tail of 1 to 3 bytes is padded with spaces: "A" gives the word 0x20202041, and
        // rotating it gives 0x40404082. Empty input gives 0.
        unsigned char last[4] = {' ', ' ', ' ', ' '};
        std::memcpy(last, p + i, std::size_t(n - i));
        add(std::uint32_t(last[0]) | std::uint32_t(last[1]) << 8 | std::uint32_t(last[2]) << 16 | std::uint32_t(last[3]) << 24);
    }
    return s;
}

// The text is uppercase and zero-padded to eight digits: 0x1A gives "0000001A".
QByteArray Mfs::checksumText(std::uint32_t value) { return QByteArray::number(value, 16).toUpper().rightJustified(8, '0'); }

QString Mfs::normalizeDelimiters(const QString& s) { return QString(s).replace(u'/', kSep); }

// An empty path stays empty, so it still means the current folder rather than the root.
QString Mfs::includeTrailingDelimiter(const QString& s) { return s.isEmpty() || s.endsWith(kSep) ? s : s + kSep; }

QString Mfs::excludeTrailingDelimiter(const QString& s) { return s.endsWith(kSep) ? s.chopped(1) : s; }

QString Mfs::extractPath(const QString& s) { return s.left(s.lastIndexOf(kSep) + 1); }

// "a\b" gives "b", and "a\" gives "", which then fails as a name.
QString Mfs::extractName(const QString& s) { return s.mid(s.lastIndexOf(kSep) + 1); }

QString Mfs::extractExt(const QString& s) {
    const qsizetype dot = s.lastIndexOf(u'.');
    // The dot must come after the last separator: "a.b\c" gives "" and "c.txt" gives ".txt".
    return dot >= 0 && dot > s.lastIndexOf(kSep) ? s.mid(dot) : QString();
}

QString Mfs::normalizePath(const QString& s) {
    const bool leading = s.startsWith(kSep);
    const bool trailing = s.endsWith(kSep) && s != kSep;
    QStringView rest(s);
    if (leading) rest = rest.sliced(1);
    if (trailing && !rest.isEmpty()) rest.chop(1);
    std::vector<QStringView> kept;
    if (!rest.isEmpty() || (leading && trailing)) {
        for (QStringView c : rest.split(kSep)) {
            if (c == u".") continue;
            if (c == u"..") {
                // ".." with nothing left to remove fails instead of climbing above the first
                // component.
                if (kept.empty()) fail(texts::kFileNameIncorrect, s);
                kept.pop_back();
                continue;
            }
            kept.push_back(c);
        }
    }
    QString out;
    if (leading) out += kSep;
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i) out += kSep;
        out += kept[i];
    }
    // Keeps a trailing "\" without doubling the root's: "\a\.\b\..\c\" gives "\a\c\", and "\a\..\"
    // gives "\".
    if (trailing && !(leading && kept.empty())) out += kSep;
    return out;
}

}  // namespace tutorel
