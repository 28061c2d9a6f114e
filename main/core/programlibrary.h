// The libraries Harvel loads only when a command first needs them (the
// update's transfer library, the print library). Each lies in the folder of
// the running program and is opened from there alone, never through a
// search path; its one extern "C" entry point returns a table of functions.
#pragma once

#include <string>

namespace harvel {

// The folder of the running program, with its trailing "/"; empty when it
// can't be read.
std::string programFolder();

// The library at `path`, opened with all its symbols bound; nullptr when
// `path` holds no "/" (it is never looked for elsewhere), there is no such
// file or it is no library.
void* openLibrary(const std::string& path);
// The address of the symbol `name` of an opened library; nullptr without one.
void* librarySymbol(void* library, const char* name);
void closeLibrary(void* library);

// The table that the entry point `entry` of the library at `path` returns,
// when `accepted` takes it; nullptr when the library can't be opened, lacks
// the entry point or its table is refused (the library is then closed
// again). A library whose table was taken stays loaded until the program
// ends.
template <class Table>
const Table* loadLibraryTable(const std::string& path, const char* entry, bool (*accepted)(const Table&)) {
    void* library = openLibrary(path);
    if (!library) return nullptr;
    using Entry = const Table* (*)();
    const auto entryPoint = reinterpret_cast<Entry>(librarySymbol(library, entry));
    const Table* table = entryPoint ? entryPoint() : nullptr;
    if (!table || !accepted(*table)) {
        closeLibrary(library);
        return nullptr;
    }
    return table;
}

// The table of the library `name` in the folder of the running program, as
// loadLibraryTable gives it; nullptr when that folder can't be read.
template <class Table>
const Table* loadProgramFolderTable(const char* name, const char* entry, bool (*accepted)(const Table&)) {
    const std::string folder = programFolder();
    return folder.empty() ? nullptr : loadLibraryTable<Table>(folder + name, entry, accepted);
}

}  // namespace harvel
