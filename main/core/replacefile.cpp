#include "core/replacefile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <climits>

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

// As many links as the system follows in one path.
constexpr int kMaxLinks = 40;

}  // namespace

std::string linkedFile(const std::string& path) {
    std::string file = path;
    for (int links = 0; links <= kMaxLinks; ++links) {
        struct stat info {};
        if (::lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return file;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(file.c_str(), target.data(), target.size());
        if (n <= 0) return file;
        target.resize(std::size_t(n));
        // A relative target lies in the folder of its link.
        file = target.front() == '/' ? target : partsOf(file).folder + target;
    }
    errno = ELOOP;
    return {};
}

bool replaceFileBy(const std::string& named, const TemporaryWriter& write, FileCalls& files) {
    const std::string path = linkedFile(named);
    if (path.empty()) return false;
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
    const int writeError = written ? 0 : errno;
    const bool closed = files.close(fd) == 0;
    if (!written || !closed || files.rename(temporary.c_str(), path.c_str()) != 0) {
        // The reason is the first failing step's.
        const int error = writeError ? writeError : errno;
        files.unlink(temporary.c_str());
        errno = error;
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

int removeReplaceLeftovers(const std::string& named) {
    const std::string path = linkedFile(named);
    if (path.empty()) return 0;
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
