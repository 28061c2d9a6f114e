// Stand-ins until the viewer's storage library lands: the error base, the one
// name comparison and the code page. Replaced by viewer/storage.
#pragma once

#include <cctype>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tutorel {

class ViewerError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Compares byte by byte with case folded by std::tolower; when one name starts the other, the
// shorter sorts first, so "ab" comes before "ABC".
inline int compareNames(std::string_view a, std::string_view b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        const int x = std::tolower(static_cast<unsigned char>(a[i]));
        const int y = std::tolower(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

inline bool sameName(std::string_view a, std::string_view b) { return compareNames(a, b) == 0; }

// is_transparent lets ordered containers look names up by string_view without building a key.
struct NameLess {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const { return compareNames(a, b) < 0; }
};

// Each byte becomes the code point of the same value.
inline char16_t windows1252ToUnicode(unsigned char byte) { return byte; }
inline std::string unicodeToWindows1252(std::u16string_view text) {
    std::string out;
    // Any character above 255 becomes '?', so converting back does not restore it.
    for (char16_t c : text) out.push_back(c < 256 ? static_cast<char>(c) : '?');
    return out;
}

} // namespace tutorel
