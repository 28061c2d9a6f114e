/*
 * Masks the password in texts and cuts a stream of FTP reply bytes into lines, which drive the
 * reader's steps and keep the last reply's code and text.
 */
#include "update/ftpreplies.h"

#include <cctype>

namespace harvel::update {

std::string maskedPassword(std::string text, std::string_view password) {
    if (password.empty()) return text;
    // The search resumes past each replacement; e.g. masking "ab" in "xabab" gives "x****".
    for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + password.size()))
        text.replace(at, password.size(), std::string(password.size(), '*'));
    return text;
}

void ReplyReader::feed(std::string_view bytes) {
    while (!bytes.empty()) {
        const size_t nl = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, nl == std::string_view::npos ? bytes.size() : nl);
        // A line is capped at kMaxLine bytes and the rest up to its newline is dropped, but that
        // newline still ends the line.
        if (pending_.size() < kMaxLine) pending_.append(piece.substr(0, kMaxLine - pending_.size()));
        if (nl == std::string_view::npos) return;
        bytes.remove_prefix(nl + 1);
        std::string whole;
        whole.swap(pending_);
        line(whole);
    }
}

void ReplyReader::line(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.remove_suffix(1);
    if (line.empty()) return;
    if (!connected_) {
        connected_ = true;
        sink_(Step::Connected);
    }
    if (!inReply_) {
        inReply_ = true;
        sink_(Step::Receiving);
    }
    // A reply ends on three digits followed by nothing or a space: "220-Welcome" continues it,
    // while "220 Ready" ends it with code "220" and text "Ready".
    const bool last = line.size() >= 3 && std::isdigit((unsigned char)line[0]) &&
                      std::isdigit((unsigned char)line[1]) && std::isdigit((unsigned char)line[2]) &&
                      (line.size() == 3 || line[3] == ' ');
    if (!last) return;
    code_ = std::string(line.substr(0, 3));
    text_ = line.size() > 4 ? std::string(line.substr(4)) : std::string();
    inReply_ = false;
    sink_(Step::Received);
}

}  // namespace harvel::update
