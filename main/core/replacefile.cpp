#include "core/replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>

namespace harvel {
namespace {

struct PathParts {
    std::string folder;  // with its "/", or "./" when `path` names none
    std::string name;
};

PathParts partsOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return {"./", path};
    return {path.substr(0, slash + 1), path.substr(slash + 1)};
}

// The temporary names: "<name>." and six random letters or digits
// (mkstemp's and QSaveFile's). Six small letters are taken for a word the
// user chose ("def4.txt.backup") and left alone.
bool isLeftoverName(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + 7 || entry.compare(0, name.size(), name) != 0 || entry[name.size()] != '.')
        return false;
    bool word = true;
    for (size_t i = name.size() + 1; i < entry.size(); ++i) {
        const unsigned char c = (unsigned char)entry[i];
        if (!std::isalnum(c)) return false;
        if (!std::islower(c)) word = false;
    }
    return !word;
}

}  // namespace

bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files) {
    const PathParts parts = partsOf(path);
    std::string temporary = path + ".XXXXXX";
    const int fd = files.openTemporary(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    const bool written = files.chmod(temporary.c_str(), mode) == 0 && writeAll(files, fd, bytes.data(), bytes.size()) &&
                         files.sync(fd) == 0;
    if (files.close(fd) != 0 || !written || files.rename(temporary.c_str(), path.c_str()) != 0) {
        files.unlink(temporary.c_str());
        return false;
    }
    // The new name reaches the disk with the folder.
    const int folder = files.open(parts.folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (folder >= 0) {
        files.sync(folder);
        files.close(folder);
    }
    return true;
}

int removeReplaceLeftovers(const std::string& path) {
    const PathParts parts = partsOf(path);
    DIR* folder = ::opendir(parts.folder.c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (!isLeftoverName(entryName, parts.name)) continue;
        struct stat info {};
        if (::fstatat(::dirfd(folder), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        if (::unlinkat(::dirfd(folder), entry->d_name, 0) == 0) ++removed;
    }
    ::closedir(folder);
    return removed;
}

}  // namespace harvel
