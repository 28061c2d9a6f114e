/*
 * Works out where the settings, data and update files live, from whether the program folder is
 * writable and from the XDG variables, and makes the user's own copies. userFolders resolves the
 * configuration and data folders, and fileLocations chooses between those and the program folder.
 * makeFolders creates missing folders recursively. provideOwnSettings copies the shipped def4.txt
 * once, calling makeFolders before replaceFile.
 */
#include "core/filelocations.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "core/readablefile.h"
#include "core/replacefile.h"

namespace harvel {
namespace {

constexpr const char* kFolderName = "Harvel";

std::string withoutTrailingSlashes(std::string path) {
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) return withoutTrailingSlashes(home);
    if (const passwd* entry = ::getpwuid(::geteuid()); entry && entry->pw_dir) return withoutTrailingSlashes(entry->pw_dir);
    // With neither HOME nor a password entry, the result is empty, and baseFolder then yields
    // "/.config" and "/.local/share".
    return {};
}

// $variable when it holds an absolute path, else the home folder's `fallback`.
std::string baseFolder(const char* variable, const char* fallback) {
    const char* value = std::getenv(variable);
    // A relative value is ignored, so files never land relative to the working folder.
    if (value && value[0] == '/') return withoutTrailingSlashes(value);
    return homeFolder() + fallback;
}

std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    // "/a/b" gives "/a", "/a" gives "/", and "a" gives ".".
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
}

}  // namespace

UserFolders userFolders() {
    return {baseFolder("XDG_CONFIG_HOME", "/.config") + "/" + kFolderName,
            baseFolder("XDG_DATA_HOME", "/.local/share") + "/" + kFolderName};
}

std::string updateSettingsFile(const UserFolders& user) { return user.config + "/update.ini"; }

FileLocations fileLocations(const std::string& programFolder, bool ownProgramFolder, const UserFolders& user) {
    FileLocations at;
    at.programFolder = withoutTrailingSlashes(programFolder);
    at.ownProgramFolder = ownProgramFolder;
    at.shippedSettingsFile = at.programFolder + "/def4.txt";
    // With a writable program folder, the settings file is the shipped file itself, so
    // provideOwnSettings has nothing to copy.
    at.settingsFile = ownProgramFolder ? at.shippedSettingsFile : user.config + "/def4.txt";
    at.dataFolder = ownProgramFolder ? at.programFolder : user.data;
    at.defaultDatabase = at.dataFolder + "/Start.mdb";
    at.updateSettingsFile = updateSettingsFile(user);
    return at;
}

FileLocations fileLocations(const std::string& programFolder) {
    return fileLocations(programFolder, canWriteFolder(programFolder), userFolders());
}

// Both write and search permission are needed to create files in the folder.
bool canWriteFolder(const std::string& folder) { return ::access(folder.c_str(), W_OK | X_OK) == 0; }

bool makeFolders(const std::string& path) {
    const std::string folder = withoutTrailingSlashes(path);
    struct stat info {};
    // An existing path succeeds only when it is a folder.
    if (::stat(folder.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) return true;
        errno = ENOTDIR;
        return false;
    }
    // Stat errors other than a missing entry, such as EACCES, end the walk with errno as set.
    if (errno != ENOENT) return false;
    const std::string parent = folderOf(folder);
    // The recursion stops at "/" or ".", where folderOf returns its argument unchanged.
    if (parent != folder && !makeFolders(parent)) return false;
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    // Made by another run meanwhile: there all the same.
    return errno == EEXIST && ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool provideOwnSettings(const FileLocations& at) {
    if (at.ownProgramFolder) return true;
    struct stat info {};
    // Any entry of that name is the user's, a link as well.
    if (::lstat(at.settingsFile.c_str(), &info) == 0) return true;
    ReadableFile shipped(at.shippedSettingsFile);
    if (!shipped.isOpen()) {
        // ENOENT is reported whatever the cause of the failed open.
        errno = ENOENT;
        return false;
    }
    std::string bytes;
    char buffer[65536];
    while (const std::size_t n = shipped.read(buffer, sizeof buffer)) bytes.append(buffer, n);
    // replaceFile is reached only once the folder exists.
    return makeFolders(folderOf(at.settingsFile)) && replaceFile(at.settingsFile, bytes);
}

}  // namespace harvel
