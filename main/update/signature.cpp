/*
 * Turns hexadecimal key text into a 32-byte public key, and gives the text the user sees for each
 * verdict of the signature check.
 */
#include "update/signature.h"

namespace harvel::update {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<PublicKey> parsePublicKey(std::string_view hex) {
    PublicKey key{};
    // Only exactly 64 characters can fill the key; shorter, longer or empty text is refused before
    // any digit is read.
    if (hex.size() != key.size() * 2) return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // The first digit of each pair is the high half: "a0" gives 160.
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

std::string verdictMessage(Verdict verdict) {
    switch (verdict) {
    case Verdict::Verified:
        return {};
    case Verdict::NoKey:
        return "This build of Harvel has no update key, so it cannot check where an update comes from. "
               "Updates are refused.";
    case Verdict::NoSignature:
        return "The update was not installed: the server offers no signature for it. "
               "The downloaded file has been deleted.";
    case Verdict::BadSignature:
        return "The update was not installed: the downloaded file is not signed by the maker "
               "(it is incomplete, damaged or altered). It has been deleted.";
    case Verdict::Unreadable:
        return "The update was not installed: the downloaded file could not be read. It has been deleted.";
    }
    // Reached only for a value outside the enumerators, which gets no message, the same as
    // Verified.
    return {};
}

}  // namespace harvel::update
