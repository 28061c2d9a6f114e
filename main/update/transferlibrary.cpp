/*
 * Finds the transfer library's table of functions, and accepts it only when its interface version
 * equals this build's and all three of its function pointers are set.
 */
#include "update/transferlibrary.h"

#include "core/programlibrary.h"

namespace harvel::update {

namespace {

bool isThisBuilds(const TransferFunctions& functions) {
    return functions.interfaceVersion == kTransferInterfaceVersion && functions.checkMarker && functions.runDownload &&
           functions.verifyFile;
}

}  // namespace

const TransferFunctions* loadTransferLibrary(const std::string& path) {
    return loadLibraryTable<TransferFunctions>(path, kTransferEntryName, isThisBuilds);
}

const TransferFunctions* transferFunctions() {
    // Loaded once, by whichever thread asks first.
    static const TransferFunctions* const functions =
        loadProgramFolderTable<TransferFunctions>(kTransferLibraryName, kTransferEntryName, isThisBuilds);
    // The static is set once, even when it is nullptr, so a failed load is never tried again.
    return functions;
}

}  // namespace harvel::update
