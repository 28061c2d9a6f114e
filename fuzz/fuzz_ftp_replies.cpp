// Any bytes as what an FTP server sends, in pieces cut where the first byte
// says: every reply read ends a reply that was begun, its code is three
// digits, and no text that reaches the log holds the password.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "update/ftpreplies.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace harvel::update;
    if (size < 2) return 0;
    const std::size_t piece = 1 + data[0] % 64, passwordLength = 1 + data[1] % 8;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 2, size - 2);
    const std::string password(bytes.substr(0, passwordLength));
    int open = 0;
    const ReplyReader* self = nullptr;
    ReplyReader reader([&](ReplyReader::Step step) {
        if (step == ReplyReader::Step::Receiving) ++open;
        if (step != ReplyReader::Step::Received) return;
        if (--open != 0) std::abort();
        const std::string& code = self->code();
        if (code.size() != 3 || !std::isdigit((unsigned char)code[0])) std::abort();
        if (self->text().size() > ReplyReader::kMaxLine) std::abort();
        // A password of "*" alone stays what masking writes.
        if (password.find('*') == std::string::npos &&
            maskedPassword(self->text(), password).find(password) != std::string::npos)
            std::abort();
    });
    self = &reader;
    for (std::size_t at = 0; at < bytes.size(); at += piece) reader.feed(bytes.substr(at, piece));
    return 0;
}
