// The check of a downloaded program file's signature, with libsodium.
#include <fcntl.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "update/signature.h"

namespace harvel::update {
namespace {

// Reads with pread from offset 0 in 64 KiB chunks, so the descriptor's own position does not
// matter; an empty file gives true with nothing read.
bool readWhole(int fd, std::vector<unsigned char>& out) {
    unsigned char chunk[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, chunk, sizeof chunk, at);
        // An interrupted read is retried at the same offset.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        // The limit is checked before appending, so the buffer never grows past kMaxProgramBytes;
        // a larger file counts as unreadable.
        if ((long long)(out.size() + size_t(n)) > kMaxProgramBytes) return false;
        out.insert(out.end(), chunk, chunk + n);
        at += n;
    }
}

}  // namespace

Verdict verifyFile(const std::string& path, const std::optional<std::string>& signature,
                   const std::optional<PublicKey>& key) {
    // The key and signature are checked before the file is opened, so a build without a key
    // reports NoKey even for a missing file.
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
    // sodium_init returns 1 when libsodium is already initialised, so repeated checks pass here
    // too.
    if (sodium_init() < 0) return Verdict::Unreadable;
    std::vector<unsigned char> bytes;
    if (!readWhole(fd, bytes)) return Verdict::Unreadable;
    const auto* sig = reinterpret_cast<const unsigned char*>(signature->data());
    // Verifies over the whole file held in memory; a result of 0 means the signature matches the
    // key.
    return crypto_sign_verify_detached(sig, bytes.data(), bytes.size(), key->data()) == 0 ? Verdict::Verified
                                                                                          : Verdict::BadSignature;
}

}  // namespace harvel::update
