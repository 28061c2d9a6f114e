#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/replacefile.h"

namespace fs = std::filesystem;
using namespace harvel;

namespace {

struct TempFolder {
    fs::path path;
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "replacefile.XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ec;
        fs::permissions(path, fs::perms::owner_all, ec);
        fs::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return (path / name).string(); }
    void write(const std::string& name, const std::string& bytes) const { std::ofstream(file(name)) << bytes; }
    std::string read(const std::string& name) const {
        std::ifstream in(file(name), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::set<std::string> names() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(path)) out.insert(e.path().filename().string());
        return out;
    }
};

int failingSync(int) {
    errno = EIO;
    return -1;
}

}  // namespace

TEST(ReplaceFile, ReplacesTheFileWholeWithItsPermissions) {
    TempFolder f;
    f.write("def4.txt", "old");
    ::chmod(f.file("def4.txt").c_str(), 0640);
    ASSERT_TRUE(replaceFile(f.file("def4.txt"), "new\r\n"));
    EXPECT_EQ(f.read("def4.txt"), "new\r\n");
    struct stat info {};
    ASSERT_EQ(::stat(f.file("def4.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
    EXPECT_EQ(f.names(), std::set<std::string>{"def4.txt"});
}

// A sync that fails is a failed write: the old file stays, nothing is left.
TEST(ReplaceFile, AFailedSyncOrAnUnwritableFolderKeepsTheOldFile) {
    TempFolder f;
    f.write("def4.txt", "old");
    EXPECT_FALSE(replaceFile(f.file("def4.txt"), "new", failingSync));
    EXPECT_EQ(f.read("def4.txt"), "old");
    EXPECT_EQ(f.names(), std::set<std::string>{"def4.txt"});
    if (::geteuid() != 0) {  // root writes into any folder
        ::chmod(f.path.c_str(), 0500);
        EXPECT_FALSE(replaceFile(f.file("def4.txt"), "new"));
        EXPECT_EQ(f.read("def4.txt"), "old");
    }
    EXPECT_FALSE(replaceFile(f.file("no-such-folder/def4.txt"), "new"));
}

TEST(ReplaceFile, LeftoversOfAnEndedWriteAreRemovedAndNothingElse) {
    TempFolder f;
    f.write("def4.txt", "settings");
    f.write("def4.txt.a1B2c3", "half");   // the temporary of an ended write
    f.write("def4.txt.Zz9Yy8", "half");
    f.write("def4.txt.a1B2c", "kept");    // five characters
    f.write("def4.txt.old123x", "kept");  // seven
    f.write("def4.txt.ab-cde", "kept");   // not letters and digits
    f.write("def4.txt.backup", "kept");   // a word
    f.write("def5.txt.a1B2c3", "kept");   // another file's
    fs::create_directory(f.path / "def4.txt.Qwe123");
    fs::create_symlink(f.file("def4.txt"), f.path / "def4.txt.Link01");
    EXPECT_EQ(removeReplaceLeftovers(f.file("def4.txt")), 2);
    EXPECT_EQ(f.names(), (std::set<std::string>{"def4.txt", "def4.txt.a1B2c", "def4.txt.old123x", "def4.txt.ab-cde",
                                                "def4.txt.backup", "def5.txt.a1B2c3", "def4.txt.Qwe123", "def4.txt.Link01"}));
    EXPECT_EQ(f.read("def4.txt"), "settings");
}
