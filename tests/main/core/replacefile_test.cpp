#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "core/replacefile.h"
#include "core/settings.h"
#include "support/failurepoint.h"
#include "support/tempfolder.h"

namespace fs = std::filesystem;
using namespace harvel;
using harvel::test::FailingCall;
using harvel::test::FailurePoint;
using harvel::test::FileCall;
using harvel::test::nameOf;

namespace {

struct TempFolder : harvel::test::TempFolder {
    TempFolder() : harvel::test::TempFolder("replacefile") {}
};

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

TEST(ReplaceFile, AnUnwritableFolderKeepsTheOldFile) {
    TempFolder f;
    f.write("def4.txt", "old");
    if (::geteuid() != 0) {  // root writes into any folder
        ::chmod(f.path.c_str(), 0500);
        EXPECT_FALSE(replaceFile(f.file("def4.txt"), "new"));
        EXPECT_EQ(f.read("def4.txt"), "old");
    }
    EXPECT_FALSE(replaceFile(f.file("no-such-folder/def4.txt"), "new"));
}

// A writer that fills the temporary file by its name (as the printer does)
// gets one beside the file; when it fails, the old file stays and the
// temporary one goes.
TEST(ReplaceFile, AWriterOfItsOwnFillsATemporaryFileBeside) {
    TempFolder f;
    f.write("report.pdf", "old");
    for (const bool succeeds : {false, true}) {
        std::string given;
        const bool written = replaceFileBy(f.file("report.pdf"), [&](int, const std::string& temporary) {
            given = temporary;
            std::ofstream(temporary) << "new";
            return succeeds;
        });
        EXPECT_EQ(written, succeeds);
        EXPECT_EQ(fs::path(given).parent_path(), f.path);
        EXPECT_EQ(fs::path(given).filename().string().rfind("report.pdf.harvel-", 0), 0u) << given;
        EXPECT_EQ(f.read("report.pdf"), succeeds ? "new" : "old");
        EXPECT_EQ(f.names(), std::set<std::string>{"report.pdf"});
    }
}

// A full or failing disk under the settings file as Exit writes it: for
// N = 1, 2, ... the Nth call of one kind fails, until a write makes fewer
// calls of that kind. Each time either true came back and the new file is
// there whole, or false came back and the old file is there byte for byte;
// never a temporary file beside it. (Files are removed only after a failed
// call of another kind, so removal is not a kind of its own here.)
class ReplaceFileFaults : public ::testing::TestWithParam<FailingCall> {};

TEST_P(ReplaceFileFaults, TheOldFileStaysOrTheNewOneIsThereWhole) {
    const FailingCall c = GetParam();
    const std::string before = writeSettings(formDefaults());
    SettingsValues changed = formDefaults();
    changed.dbPath = "/data/Stable/Test.mdb";
    const std::string after = writeSettings(changed);
    FailurePoint point;
    int n = 1;
    for (;; ++n) {
        SCOPED_TRACE(std::string("call ") + std::to_string(n) + " of kind " + nameOf(c.kind) + " fails");
        TempFolder f;
        f.write("def4.txt", before);
        point.arm(c.kind, n, c.error);
        const bool written = replaceFile(f.file("def4.txt"), after, point);
        const int error = errno;
        // The reason is the failing call's, for the user's message.
        if (!written) {
            EXPECT_EQ(error, c.error);
        }
        EXPECT_EQ(f.read("def4.txt"), written ? after : before);
        EXPECT_EQ(f.names(), std::set<std::string>{"def4.txt"});
        if (point.calls(c.kind) < n) {
            EXPECT_TRUE(written);
            break;
        }
        ASSERT_LT(n, 100);
    }
    EXPECT_GT(n, 1) << "the write makes no call of kind " << nameOf(c.kind);
}

INSTANTIATE_TEST_SUITE_P(EveryKind, ReplaceFileFaults,
                         ::testing::Values(FailingCall{"open", FileCall::Open, EIO},
                                           FailingCall{"mode", FileCall::Mode, EPERM},
                                           FailingCall{"write_full", FileCall::Write, ENOSPC},
                                           FailingCall{"write_io", FileCall::Write, EIO},
                                           FailingCall{"sync", FileCall::Sync, EIO},
                                           FailingCall{"close", FileCall::Close, EIO},
                                           FailingCall{"rename", FileCall::Rename, EIO}),
                         [](const ::testing::TestParamInfo<FailingCall>& info) { return info.param.name; });

// A settings file that is a symbolic link is written through to the file it
// names, whole, beside that file; the link stays a link. A link whose file
// is missing makes the file; a loop of links is refused.
TEST(ReplaceFile, ALinkIsWrittenThroughToItsFile) {
    TempFolder f;
    fs::create_directory(f.path / "shared");
    f.write("shared/def4.txt", "old");
    ::chmod(f.file("shared/def4.txt").c_str(), 0640);
    struct Case {
        const char* what;
        std::string link, target;  // target as the link holds it
    };
    const Case cases[] = {
        {"absolute", "def4.txt", f.file("shared/def4.txt")},
        {"relative", "def4.txt", "shared/def4.txt"},
        {"link to a link", "def4.txt", "second-link"},
    };
    fs::create_symlink("shared/def4.txt", f.path / "second-link");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(f.path / c.link);
        fs::create_symlink(c.target, f.path / c.link);
        ASSERT_TRUE(replaceFile(f.file(c.link), std::string("new ") + c.what));
        EXPECT_TRUE(fs::is_symlink(f.path / c.link));
        EXPECT_EQ(fs::read_symlink(f.path / c.link).string(), c.target);
        EXPECT_EQ(f.read("shared/def4.txt"), std::string("new ") + c.what);
        struct stat info {};
        ASSERT_EQ(::stat(f.file("shared/def4.txt").c_str(), &info), 0);
        EXPECT_EQ(info.st_mode & 07777, mode_t(0640));
        EXPECT_EQ(f.names(), (std::set<std::string>{"def4.txt", "second-link", "shared"}));
        EXPECT_EQ(std::distance(fs::directory_iterator(f.path / "shared"), fs::directory_iterator()), 1);
    }
    // A leftover of an ended write lies beside the file the link names.
    f.write("shared/def4.txt.harvel-a1B2c3", "half");
    EXPECT_EQ(removeReplaceLeftovers(f.file("def4.txt")), 1);

    fs::remove(f.path / "shared/def4.txt");
    ASSERT_TRUE(replaceFile(f.file("def4.txt"), "made"));
    EXPECT_EQ(f.read("shared/def4.txt"), "made");
    EXPECT_TRUE(fs::is_symlink(f.path / "def4.txt"));

    fs::create_symlink("loop-b", f.path / "loop-a");
    fs::create_symlink("loop-a", f.path / "loop-b");
    EXPECT_FALSE(replaceFile(f.file("loop-a"), "never"));
    EXPECT_EQ(errno, ELOOP);
    EXPECT_TRUE(fs::is_symlink(f.path / "loop-a"));
    EXPECT_EQ(linkedFile(f.file("shared")), f.file("shared"));
}

TEST(ReplaceFile, LeftoversOfAnEndedWriteAreRemovedAndNothingElse) {
    TempFolder f;
    f.write("def4.txt", "settings");
    f.write("def4.txt.harvel-a1B2c3", "half");  // the temporary of an ended write
    f.write("def4.txt.harvel-zz9yy8", "half");
    // The user's own files, whatever their names look like.
    const std::set<std::string> kept = {"def4.txt.240115",        "def4.txt.Backup",        "def4.txt.backup",
                                        "def4.txt.a1B2c3",        "def4.txt.harvel-a1B2c",  "def4.txt.harvel-old123x",
                                        "def4.txt.harvel-ab-cde", "def5.txt.harvel-a1B2c3", "def4.txtharvel-a1B2c3"};
    for (const std::string& name : kept) f.write(name, "kept");
    fs::create_directory(f.path / "def4.txt.harvel-Qwe123");
    fs::create_symlink(f.file("def4.txt"), f.path / "def4.txt.harvel-Link01");
    // A write of another run still under way.
    f.write("def4.txt.harvel-Busy01", "half");
    const int busy = ::open(f.file("def4.txt.harvel-Busy01").c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(busy, 0);
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);
    EXPECT_EQ(removeReplaceLeftovers(f.file("def4.txt")), 2);
    ::close(busy);
    std::set<std::string> left = kept;
    left.insert({"def4.txt", "def4.txt.harvel-Qwe123", "def4.txt.harvel-Link01", "def4.txt.harvel-Busy01"});
    EXPECT_EQ(f.names(), left);
    EXPECT_EQ(f.read("def4.txt"), "settings");
}
