#include "update/transferlibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>
#include <mutex>

namespace harvel::update {
namespace {

// The folder of the running program, with its trailing "/"; empty when it
// can't be read.
std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string program(path, size_t(n));
    return program.substr(0, program.rfind('/') + 1);
}

}  // namespace

const TransferFunctions* loadTransferLibrary(const std::string& path) {
    // A path with a "/" is opened as it is, never looked for elsewhere.
    if (path.find('/') == std::string::npos) return nullptr;
    void* library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) return nullptr;
    using Entry = const TransferFunctions* (*)();
    const auto entry = reinterpret_cast<Entry>(::dlsym(library, kTransferEntryName));
    const TransferFunctions* functions = entry ? entry() : nullptr;
    if (!functions || functions->interfaceVersion != kTransferInterfaceVersion || !functions->checkMarker ||
        !functions->runDownload || !functions->verifyFile) {
        ::dlclose(library);
        return nullptr;
    }
    return functions;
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
