/*
 * Checks where the program keeps settings, data and the default database. fileLocations takes the
 * program folder, whether this user can write it, and the user's folders from userFolders. It puts
 * everything in the program folder when that folder is writable, and otherwise puts settings in
 * the user's config folder and data in the data folder. makeFolders, provideOwnSettings and
 * canWriteFolder run against a real temporary folder. userFolders runs against environment
 * variables set for each case.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

#include "core/filelocations.h"
#include "support/environment.h"
#include "support/tempfolder.h"

namespace fs = std::filesystem;
using namespace harvel;

namespace {

struct TempFolder : harvel::test::TempFolder {
    TempFolder() : harvel::test::TempFolder("filelocations") {}
};

}  // namespace

TEST(FileLocations, TheProgramFolderHoldsEverythingForAUserWhoCanWriteIt) {
    const UserFolders user{"/home/u/.config/Harvel", "/home/u/.local/share/Harvel"};
    // The trailing slash is dropped. update.ini lies in the user's config folder even when the
    // program folder is writable.
    const FileLocations own = fileLocations("/opt/harvel/", true, user);
    EXPECT_EQ(own.programFolder, "/opt/harvel");
    EXPECT_EQ(own.settingsFile, "/opt/harvel/def4.txt");
    EXPECT_EQ(own.shippedSettingsFile, "/opt/harvel/def4.txt");
    EXPECT_EQ(own.dataFolder, "/opt/harvel");
    EXPECT_EQ(own.defaultDatabase, "/opt/harvel/Start.mdb");
    EXPECT_EQ(own.updateSettingsFile, "/home/u/.config/Harvel/update.ini");

    const FileLocations other = fileLocations("/opt/harvel", false, user);
    EXPECT_FALSE(other.ownProgramFolder);
    EXPECT_EQ(other.programFolder, "/opt/harvel");
    EXPECT_EQ(other.settingsFile, "/home/u/.config/Harvel/def4.txt");
    // The shipped def4.txt stays in the program folder either way, as the source of the user's
    // copy.
    EXPECT_EQ(other.shippedSettingsFile, "/opt/harvel/def4.txt");
    EXPECT_EQ(other.dataFolder, "/home/u/.local/share/Harvel");
    EXPECT_EQ(other.defaultDatabase, "/home/u/.local/share/Harvel/Start.mdb");
    EXPECT_EQ(other.updateSettingsFile, "/home/u/.config/Harvel/update.ini");
}

TEST(FileLocations, UserFoldersFollowTheDesktopsRules) {
    struct Case {
        const char* what;
        const char *home, *config, *data;  // nullptr: not set
        std::string configFolder, dataFolder;
    };
    // An XDG variable counts only when it is absolute and non-empty; otherwise the folder falls
    // back to HOME plus ".config" or ".local/share". "Harvel" is appended and any trailing slash
    // is dropped.
    const Case cases[] = {
        {"both set", "/home/u", "/cfg", "/dat/", "/cfg/Harvel", "/dat/Harvel"},
        {"neither set", "/home/u", nullptr, nullptr, "/home/u/.config/Harvel", "/home/u/.local/share/Harvel"},
        {"empty", "/home/u/", "", "", "/home/u/.config/Harvel", "/home/u/.local/share/Harvel"},
        {"relative paths do not count", "/home/u", "cfg", "./dat", "/home/u/.config/Harvel", "/home/u/.local/share/Harvel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::Environment env;
        env.set("HOME", c.home);
        env.set("XDG_CONFIG_HOME", c.config);
        env.set("XDG_DATA_HOME", c.data);
        const UserFolders user = userFolders();
        EXPECT_EQ(user.config, c.configFolder);
        EXPECT_EQ(user.data, c.dataFolder);
    }
}

TEST(FileLocations, MakeFoldersMakesTheMissingOnesForThisUserOnly) {
    TempFolder f;
    // A trailing slash is accepted, and each folder made on the way gets mode 0700, checked here
    // on the middle one.
    ASSERT_TRUE(makeFolders(f.file("a/b/c/")));
    EXPECT_TRUE(fs::is_directory(f.path / "a/b/c"));
    struct stat info {};
    ASSERT_EQ(::stat(f.file("a/b").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, mode_t(0700));
    // A folder that already exists counts as success.
    EXPECT_TRUE(makeFolders(f.file("a/b/c")));  // there already
    f.write("file", "x");
    // errno is cleared so the check sees only what makeFolders leaves. A file in the path gives
    // ENOTDIR whether it is the last part or a parent.
    errno = 0;
    EXPECT_FALSE(makeFolders(f.file("file")));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(makeFolders(f.file("file/below")));
    EXPECT_EQ(errno, ENOTDIR);
}

// The first start of a user who cannot write the program folder copies its
// def4.txt; later starts keep the user's own file, whatever it is.
TEST(FileLocations, TheUsersSettingsAreACopyOfTheShippedOnes) {
    TempFolder f;
    fs::create_directory(f.path / "program");
    f.write("program/def4.txt", "shipped\r\n");
    const FileLocations at = fileLocations(f.file("program"), false, {f.file("home/config/Harvel"), f.file("home/data/Harvel")});
    // The first call makes the missing user folders and copies the shipped bytes unchanged, line
    // ends included.
    ASSERT_TRUE(provideOwnSettings(at));
    EXPECT_EQ(f.read("home/config/Harvel/def4.txt"), "shipped\r\n");
    EXPECT_EQ(f.read("program/def4.txt"), "shipped\r\n");

    f.write("home/config/Harvel/def4.txt", "the user's\r\n");
    f.write("program/def4.txt", "a new release\r\n");
    // Once the user has a file, a newer shipped one does not overwrite it.
    ASSERT_TRUE(provideOwnSettings(at));
    EXPECT_EQ(f.read("home/config/Harvel/def4.txt"), "the user's\r\n");
    // A link of the user's is theirs too, even one to nothing.
    fs::remove(f.path / "home/config/Harvel/def4.txt");
    fs::create_symlink(f.file("nowhere"), f.path / "home/config/Harvel/def4.txt");
    // The link is not followed, so its missing target is never made.
    ASSERT_TRUE(provideOwnSettings(at));
    EXPECT_TRUE(fs::is_symlink(f.path / "home/config/Harvel/def4.txt"));
    EXPECT_FALSE(fs::exists(f.path / "nowhere"));

    // Without a shipped file there is nothing to copy, and nothing is made.
    const FileLocations bare = fileLocations(f.file("program"), false, {f.file("other/config/Harvel"), f.file("other/data")});
    fs::remove(f.path / "program/def4.txt");
    // Failure here comes before any folder is made.
    EXPECT_FALSE(provideOwnSettings(bare));
    EXPECT_FALSE(fs::exists(f.path / "other"));
    // A user who can write the program folder needs no copy.
    EXPECT_TRUE(provideOwnSettings(fileLocations(f.file("program"), true, {f.file("third/c"), f.file("third/d")})));
    EXPECT_FALSE(fs::exists(f.path / "third"));
}

TEST(FileLocations, AFolderIsWritableWhenThisUserMayMakeFilesInIt) {
    TempFolder f;
    EXPECT_TRUE(canWriteFolder(f.path.string()));
    EXPECT_FALSE(canWriteFolder(f.file("missing")));
    if (::geteuid() != 0) {  // root writes into any folder of a writable mount
        ::chmod(f.path.c_str(), 0555);
        EXPECT_FALSE(canWriteFolder(f.path.string()));
        ::chmod(f.path.c_str(), 0755);
    }
}
