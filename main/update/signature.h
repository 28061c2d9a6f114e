// Whether a downloaded program file comes from the maker: an Ed25519
// detached signature checked with libsodium against the public key this
// build trusts.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace harvel::update {

using PublicKey = std::array<unsigned char, 32>;

// 64 hexadecimal digits (either case, nothing else) as a key; nullopt for
// any other text, the empty text included.
std::optional<PublicKey> parsePublicKey(std::string_view hex);

// The key fixed when this build was configured (HARVEL_UPDATE_PUBLIC_KEY);
// nullopt when none was configured: such a build refuses every update.
std::optional<PublicKey> buildTimePublicKey();

enum class Verdict {
    Verified,
    NoKey,         // this build trusts no key
    NoSignature,   // the server offered no signature file
    BadSignature,  // wrong size, or the file is altered, truncated or signed by another key
    Unreadable,    // the downloaded file could not be read
};

// The largest program file that is read for checking.
constexpr long long kMaxProgramBytes = 512LL * 1024 * 1024;

// Checks the file at `path` against `signature` (the 64 raw bytes of the
// signature file; nullopt when there was none). Reads the file; changes
// nothing on disk.
Verdict verifyFile(const std::string& path, const std::optional<std::string>& signature,
                   const std::optional<PublicKey>& key);
// The same for a file already open for reading (`fd`), read from its start.
Verdict verifyOpenFile(int fd, const std::optional<std::string>& signature, const std::optional<PublicKey>& key);

// What the user is told when an update is refused for `verdict`.
std::string verdictMessage(Verdict verdict);

}  // namespace harvel::update
