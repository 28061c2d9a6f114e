#include "update/signature.h"

#include <sodium.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace harvel::update {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readWhole(const std::string& path, std::vector<unsigned char>& out) {
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
    if (!f) return false;
    unsigned char chunk[65536];
    size_t n = 0;
    while ((n = std::fread(chunk, 1, sizeof chunk, f.get())) > 0) {
        if ((long long)(out.size() + n) > kMaxProgramBytes) return false;
        out.insert(out.end(), chunk, chunk + n);
    }
    return !std::ferror(f.get());
}

}  // namespace

std::optional<PublicKey> parsePublicKey(std::string_view hex) {
    PublicKey key{};
    if (hex.size() != key.size() * 2) return std::nullopt;
    for (size_t i = 0; i < key.size(); ++i) {
        const int high = hexDigit(hex[2 * i]), low = hexDigit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        key[i] = static_cast<unsigned char>(high * 16 + low);
    }
    return key;
}

Verdict verifyFile(const std::string& path, const std::optional<std::string>& signature,
                   const std::optional<PublicKey>& key) {
    if (!key) return Verdict::NoKey;
    if (!signature) return Verdict::NoSignature;
    if (signature->size() != crypto_sign_BYTES) return Verdict::BadSignature;
    if (sodium_init() < 0) return Verdict::Unreadable;
    std::vector<unsigned char> bytes;
    if (!readWhole(path, bytes)) return Verdict::Unreadable;
    const auto* sig = reinterpret_cast<const unsigned char*>(signature->data());
    return crypto_sign_verify_detached(sig, bytes.data(), bytes.size(), key->data()) == 0 ? Verdict::Verified
                                                                                          : Verdict::BadSignature;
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
    return {};
}

}  // namespace harvel::update
