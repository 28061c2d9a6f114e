/*
 * Finds a named section in an ELF image held as bytes and returns it. The program file is mapped,
 * or read whole when it cannot be mapped, and the section is copied out. ElfBytes reads every
 * header field only after findElfSection has checked its range. The system and book loaders both
 * go through loadResourceData and then hand the bytes to the cabinet loader.
 */
#include "storage/resources.h"

#include <QFile>
#include <cstdint>

#include "storage/cabinet.h"

namespace tutorel {

namespace {

// Little-endian fields of the ELF headers, read only where the bytes hold
// them.
class ElfBytes {
public:
    explicit ElfBytes(QByteArrayView bytes) : bytes_(bytes) {}
    // Compares the size against what is left after the offset, so a huge offset or size cannot
    // overflow the sum and still pass.
    bool has(std::uint64_t offset, std::uint64_t size) const {
        return offset <= std::uint64_t(bytes_.size()) && size <= std::uint64_t(bytes_.size()) - offset;
    }
    // Builds the value from the highest byte down, so bytes 34 12 with size 2 give 0x1234; the
    // caller must have checked the range with has().
    std::uint64_t get(std::uint64_t offset, int size) const {
        std::uint64_t v = 0;
        for (int i = size - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(bytes_[qsizetype(offset) + i]);
        return v;
    }
    QByteArrayView view(std::uint64_t offset, std::uint64_t size) const {
        return bytes_.sliced(qsizetype(offset), qsizetype(size));
    }

private:
    QByteArrayView bytes_;
};

constexpr std::uint32_t kNoBits = 8;          // section type without file bytes
constexpr std::uint64_t kExtendedIndex = 0xFFFF;

}  // namespace

std::optional<QByteArrayView> findElfSection(QByteArrayView elf, QByteArrayView name) {
    const ElfBytes in(elf);
    // Byte 5 must be 1, little-endian data; byte 4 picks the 32- or 64-bit layout below.
    if (!in.has(0, 16) || elf.first(4) != QByteArrayView("\x7f" "ELF") || elf[5] != 1) return std::nullopt;
    const bool wide = elf[4] == 2;
    if (!wide && elf[4] != 1) return std::nullopt;
    // Where the fields stand in the file header and in a section header.
    const int word = wide ? 8 : 4;
    const std::uint64_t headerSize = wide ? 64 : 52;
    const std::uint64_t shoffAt = wide ? 0x28 : 0x20, shentsizeAt = wide ? 0x3A : 0x2E;
    const std::uint64_t entryOffsetAt = wide ? 24 : 16, entrySizeAt = wide ? 32 : 20, entryLinkAt = wide ? 40 : 24;
    const std::uint64_t entryMinimum = wide ? 64 : 40;
    if (!in.has(0, headerSize)) return std::nullopt;
    const std::uint64_t shoff = in.get(shoffAt, word);
    const std::uint64_t entrySize = in.get(shentsizeAt, 2);
    std::uint64_t count = in.get(shentsizeAt + 2, 2);
    std::uint64_t namesIndex = in.get(shentsizeAt + 4, 2);
    // Section 0 must lie inside the file, and an entry must be large enough to hold every field
    // read from it.
    if (shoff == 0 || entrySize < entryMinimum || !in.has(shoff, entrySize)) return std::nullopt;
    // Files with many sections keep the count and the names index in section 0.
    if (count == 0) count = in.get(shoff + entrySizeAt, word);
    if (namesIndex == kExtendedIndex) namesIndex = in.get(shoff + entryLinkAt, 4);
    // Bounds every entry inside the file at once: with shoff 1000, a 2000-byte file and 40-byte
    // entries, at most 25 entries fit. The names index must also name one of them.
    if (count > (std::uint64_t(elf.size()) - shoff) / entrySize || namesIndex >= count) return std::nullopt;

    const auto entry = [&](std::uint64_t i) { return shoff + i * entrySize; };
    const std::uint64_t namesOffset = in.get(entry(namesIndex) + entryOffsetAt, word);
    const std::uint64_t namesSize = in.get(entry(namesIndex) + entrySizeAt, word);
    if (!in.has(namesOffset, namesSize)) return std::nullopt;
    const QByteArrayView names = in.view(namesOffset, namesSize);

    for (std::uint64_t i = 0; i < count; ++i) {
        const std::uint64_t at = entry(i);
        const std::uint64_t nameAt = in.get(at, 4);
        // A name offset outside the string table, or a name with no NUL after it, cannot match and
        // is skipped.
        if (nameAt >= std::uint64_t(names.size())) continue;
        const QByteArrayView rest = names.sliced(qsizetype(nameAt));
        const qsizetype end = rest.indexOf('\0');
        if (end < 0 || rest.first(end) != name) continue;
        // A section of this type occupies no bytes in the file, so its offset and size are not
        // checked.
        if (in.get(at + 4, 4) == kNoBits) return QByteArrayView();
        const std::uint64_t offset = in.get(at + entryOffsetAt, word);
        const std::uint64_t size = in.get(at + entrySizeAt, word);
        if (!in.has(offset, size)) return std::nullopt;
        return in.view(offset, size);
    }
    return std::nullopt;
}

QByteArray loadResourceData(const char* name, const QString& programFile) {
    QFile file(programFile);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // /proc/self/exe reports its size; a file that cannot be mapped is read.
    QByteArray whole;
    QByteArrayView bytes;
    if (const qint64 size = file.size(); size > 0) {
        if (uchar* mapped = file.map(0, size)) bytes = QByteArrayView(reinterpret_cast<const char*>(mapped), size);
    }
    // A null view means the size was zero or mapping failed; the whole file is then read into the
    // buffer, which outlives the view.
    if (bytes.isNull()) {
        whole = file.readAll();
        bytes = whole;
    }
    const std::optional<QByteArrayView> section = findElfSection(bytes, name);
    // Copies the section while the file is still open, because the mapping ends when the file
    // closes.
    return section ? section->toByteArray() : QByteArray();
}

void loadSystemImage(Mfs& image, const QString& programFile) {
    loadImageFromCabinet(image, loadResourceData(kSystemSection, programFile));
}

void loadBookImage(Mfs& image, const QString& programFile) {
    loadImageFromCabinet(image, loadResourceData(kBookSection, programFile));
}

}  // namespace tutorel
