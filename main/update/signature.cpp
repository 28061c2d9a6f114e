#include "update/signature.h"

#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace harvel::update {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool readWhole(int fd, std::vector<unsigned char>& out) {
    unsigned char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if ((long long)(out.size() + size_t(n)) > kMaxProgramBytes) return false;
        out.insert(out.end(), chunk, chunk + n);
        at += n;
    }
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
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return Verdict::Unreadable;
    const Verdict verdict = verifyOpenFile(fd, signature, key);
    ::close(fd);
    return verdict;
}

Verdict verifyOpenFile(int fd, const std::optional<std::string>& signature, const std::optional<PublicKey>& key) {
    if (!key) return Verdict::NoKey;
    if (!signature) return Verdict::NoSignature;
    if (signature->size() != crypto_sign_BYTES) return Verdict::BadSignature;
    if (sodium_init() < 0) return Verdict::Unreadable;
    std::vector<unsigned char> bytes;
    if (!readWhole(fd, bytes)) return Verdict::Unreadable;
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
