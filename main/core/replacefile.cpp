#include "core/replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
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

// The temporary names: "<name>.harvel-" and mkstemp's six random letters
// or digits. Only this program makes such a name, so removing one never
// takes a file the user made ("def4.txt.240115", "def4.txt.Backup").
constexpr std::string_view kTemporaryMark = ".harvel-";
constexpr size_t kRandomPart = 6;

bool isLeftoverName(const std::string& entry, const std::string& name) {
    if (entry.size() != name.size() + kTemporaryMark.size() + kRandomPart || entry.compare(0, name.size(), name) != 0 ||
        entry.compare(name.size(), kTemporaryMark.size(), kTemporaryMark) != 0)
        return false;
    for (size_t i = name.size() + kTemporaryMark.size(); i < entry.size(); ++i)
        if (!std::isalnum((unsigned char)entry[i])) return false;
    return true;
}

}  // namespace

bool replaceFileBy(const std::string& path, const TemporaryWriter& write, FileCalls& files) {
    const PathParts parts = partsOf(path);
    std::string temporary = path + std::string(kTemporaryMark) + std::string(kRandomPart, 'X');
    const int fd = files.openTemporary(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    // Held until the file is closed: another run of the program that looks
    // for leftovers meanwhile leaves a file in the writing alone.
    ::flock(fd, LOCK_EX | LOCK_NB);
    struct stat old {};
    const mode_t mode = ::stat(path.c_str(), &old) == 0 ? (old.st_mode & 07777) : 0644;
    // The sync reaches what was written through any descriptor of the file.
    const bool written = files.chmod(temporary.c_str(), mode) == 0 && write(fd, temporary) && files.sync(fd) == 0;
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

bool replaceFile(const std::string& path, std::string_view bytes, FileCalls& files) {
    return replaceFileBy(
        path, [&](int fd, const std::string&) { return writeAll(files, fd, bytes.data(), bytes.size()); }, files);
}

int removeReplaceLeftovers(const std::string& path) {
    const PathParts parts = partsOf(path);
    DIR* folder = ::opendir(parts.folder.c_str());
    if (!folder) return 0;
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string entryName = entry->d_name;
        if (!isLeftoverName(entryName, parts.name)) continue;
        const int fd = ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        struct stat info {};
        // A file that another run is still writing holds its lock.
        if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            ::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::unlinkat(::dirfd(folder), entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(folder);
    return removed;
}

}  // namespace harvel
