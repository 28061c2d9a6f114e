#include "update/transferlibrary.h"

#include <mutex>

#include "core/programlibrary.h"

namespace harvel::update {

const TransferFunctions* loadTransferLibrary(const std::string& path) {
    return loadLibraryTable<TransferFunctions>(path, kTransferEntryName, [](const TransferFunctions& functions) {
        return functions.interfaceVersion == kTransferInterfaceVersion && functions.checkMarker &&
               functions.runDownload && functions.verifyFile;
    });
}

const TransferFunctions* transferFunctions() {
    static std::once_flag once;
    static const TransferFunctions* functions = nullptr;
    std::call_once(once, [] {
        const std::string folder = programFolder();
        if (!folder.empty()) functions = loadTransferLibrary(folder + kTransferLibraryName);
    });
    return functions;
}

}  // namespace harvel::update
