// The update's network and signature work (libcurl and libsodium) lives in a
// library of its own, libharvel_transfer.so in the program folder, loaded
// when an update first needs it: a start of Harvel maps neither libcurl nor
// libsodium and their own libraries.
#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "update/ftpdownload.h"
#include "update/marker.h"
#include "update/signature.h"

namespace harvel::update {

// Changes whenever TransferFunctions or what its functions take changes
// (DownloadRequest, MarkerLimits, ...): a library of another build is
// refused rather than called wrongly.
inline constexpr int kTransferInterfaceVersion = 2;
inline constexpr char kTransferLibraryName[] = "libharvel_transfer.so";
// The library's one entry point, an extern "C" function returning the table.
inline constexpr char kTransferEntryName[] = "harvelTransferFunctions";

struct TransferFunctions {
    int interfaceVersion;
    MarkerResult (*checkMarker)(const std::string& url, const MarkerLimits& limits,
                                const std::atomic<bool>* cancelled);
    DownloadRunner runDownload;
    Verdict (*verifyFile)(const std::string& path, const std::optional<std::string>& signature,
                          const std::optional<PublicKey>& key);
};

// The functions of the transfer library at `path`; nullptr when there is no
// such file, it is no library, lacks the entry point or is of another build.
// A library that gave its functions stays loaded until the program ends.
const TransferFunctions* loadTransferLibrary(const std::string& path);

// The transfer library's functions, loaded on the first call from the folder
// that holds the running program (never through a search path); nullptr
// when loadTransferLibrary gives none.
const TransferFunctions* transferFunctions();

}  // namespace harvel::update
