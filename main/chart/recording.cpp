/*
 * Queries over the RecordingBackend's log of primitives. Each query scans the whole log in drawing
 * order.
 */
#include "chart/recording.h"

#include <algorithm>

namespace harvel::chart {

std::size_t RecordingBackend::count(PrimitiveKind kind) const {
    return static_cast<std::size_t>(
        std::count_if(log_.begin(), log_.end(), [kind](const Primitive& p) { return p.kind == kind; }));
}

std::vector<Primitive> RecordingBackend::of(PrimitiveKind kind) const {
    std::vector<Primitive> out;
    for (const Primitive& p : log_)
        if (p.kind == kind) out.push_back(p);
    return out;
}

std::vector<std::string> RecordingBackend::texts() const {
    std::vector<std::string> out;
    for (const Primitive& p : log_)
        if (p.kind == PrimitiveKind::Text) out.push_back(p.text);
    return out;
}

const Primitive* RecordingBackend::findText(const std::string& text) const {
    for (const Primitive& p : log_)
        if (p.kind == PrimitiveKind::Text && p.text == text) return &p;
    return nullptr;
}

std::set<Colour> RecordingBackend::colours() const {
    std::set<Colour> out;
    for (const Primitive& p : log_)
        if (p.kind != PrimitiveKind::Clear) out.insert(p.colour);
    return out;
}

std::vector<Primitive> RecordingBackend::sinceClear() const {
    // The reverse search finds the last Clear. Its base() points just past that Clear, so the
    // Clear itself is left out. With no Clear in the log, base() is begin() and the whole log is
    // returned.
    auto last = std::find_if(log_.rbegin(), log_.rend(),
                             [](const Primitive& p) { return p.kind == PrimitiveKind::Clear; });
    return std::vector<Primitive>(last.base(), log_.end());
}

DevicePoint RecordingBackend::fixedTextExtent(const std::string& text, const Font& font) {
    // Example: size 12 gives 16 pixels, so the height is 18.4 and each character is 8.8 wide.
    // "abc" is therefore 26.4 wide. text.size() counts bytes, so a multi-byte UTF-8 character adds
    // more than one width.
    const double pixels = font.size * 4.0 / 3.0;
    return {0.55 * pixels * static_cast<double>(text.size()), 1.15 * pixels};
}

}  // namespace harvel::chart
