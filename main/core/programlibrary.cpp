/*
 * Finds the running executable's folder through /proc/self/exe and wraps dlopen, dlsym and dlclose
 * so that libraries are opened only by an explicit path.
 */
#include "core/programlibrary.h"

#include <dlfcn.h>
#include <unistd.h>

#include <climits>

namespace harvel {

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return {};
    const std::string program(path, size_t(n));
    return program.substr(0, program.rfind('/') + 1);
}

void* openLibrary(const std::string& path) {
    // A name without "/" would make dlopen search library paths, so it is refused.
    if (path.find('/') == std::string::npos) return nullptr;
    return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
}

void* librarySymbol(void* library, const char* name) { return ::dlsym(library, name); }

void closeLibrary(void* library) { ::dlclose(library); }

}  // namespace harvel
