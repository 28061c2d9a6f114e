// The test database against real SQLite files in a temporary folder.
#include <fcntl.h>
#include <linux/fs.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "records/database.h"
#include "support/faultvfs.h"

using namespace harvel::records;
using harvel::test::FailingCall;
using harvel::test::FailurePoint;
using harvel::test::FaultVfs;
using harvel::test::FileCall;
using harvel::test::nameOf;
namespace fs = std::filesystem;

namespace {

// Makes a unique scratch folder under the system temporary folder and removes it, with everything
// in it, when the object goes out of scope. Removal undoes two things a test may leave behind: the
// immutable flag on a file and missing permissions on the folder.
class TempFolder {
public:
    TempFolder() {
        std::string t = (fs::temp_directory_path() / "harvel-db-XXXXXX").string();
        // mkdtemp replaces the six X characters in place in t's buffer and returns that same
        // buffer, which is then copied into path_.
        path_ = ::mkdtemp(t.data());
    }
    // Every step takes an error_code, so a failure here is ignored rather than thrown from a
    // destructor.
    ~TempFolder() {
        std::error_code ec;
        // An immutable file cannot be unlinked, even by root, so the flag is cleared on every
        // entry before remove_all runs.
        for (const auto& e : fs::recursive_directory_iterator(path_, ec)) makeMutable(e.path().string());
        // Gives the owner full rights on the folder again, so remove_all can list and unlink its
        // entries.
        fs::permissions(path_, fs::perms::owner_all, ec);
        fs::remove_all(path_, ec);
    }
    // Joins the folder and a relative name with a slash and returns a plain string, as in dir /
    // "Horses.mdb".
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }
    const std::string& path() const { return path_; }
    // Reads the inode flags with FS_IOC_GETFLAGS, sets or clears FS_IMMUTABLE_FL and writes them
    // back with FS_IOC_SETFLAGS. Returns false if the file cannot be opened or either ioctl fails.
    // Setting the flag needs the privilege to change immutability, which in practice means root.
    static bool setImmutable(const std::string& p, bool on) {
        const int fd = ::open(p.c_str(), O_RDONLY);
        if (fd < 0) return false;
        int flags = 0;
        // If reading the flags fails, ok stays false and the && below skips the write, so unknown
        // flags are never written back.
        bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        ::close(fd);
        return ok;
    }
    // The result is ignored; the destructor calls this on files that never had the flag.
    static void makeMutable(const std::string& p) { setImmutable(p, false); }

private:
    std::string path_;
};

// Returns the whole file as raw bytes. Tests compare these before and after an operation to prove
// the file was left byte for byte unchanged.
std::string bytesOf(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Creates the file or truncates it to exactly the given bytes. Used both to plant foreign files
// and to restore a saved copy.
void writeBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Runs SQL on a file directly, as another program would.
void rawExec(const std::string& path, const std::string& sql) {
    sqlite3* db = nullptr;
    // sqlite3_open creates a missing file, so the foreign-file cases use this to make their files.
    // ASSERT in a void function only returns from this helper.
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    char* err = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // A failing statement is recorded without stopping, so the handle below is still closed and
    // the file is not left locked.
    EXPECT_EQ(rc, SQLITE_OK) << (err ? err : "");
    sqlite3_free(err);
    sqlite3_close(db);
}

// CREATE TABLE of the test table: every field TEXT unless `declared` gives
// its declaration.
std::string tableSql(std::initializer_list<std::pair<Field, const char*>> declared) {
    // Builds the statement field by field in the order allFields gives. Only the first column is
    // preceded by the CREATE TABLE text, and each later one by a comma. Every column name is
    // double-quoted, so names with non-ASCII bytes stay valid.
    std::string sql;
    for (Field f : allFields()) {
        const char* declaration = "TEXT";
        // If a field is listed twice in declared, the last declaration given for it wins.
        for (const auto& [field, text] : declared)
            if (field == f) declaration = text;
        sql += std::string(sql.empty() ? "CREATE TABLE MyTable (\"" : ", \"") + fieldName(f) + "\" " + declaration;
    }
    return sql + ");";
}

std::vector<std::string> columnsOf(const std::string& path) {
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "SELECT name, type FROM pragma_table_info('MyTable')", -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.push_back(std::string(reinterpret_cast<const char*>(sqlite3_column_text(s, 0))) + ":" +
                      reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// A complete row in which every field has a value. The date-text field holds the first ten
// characters of datum, its date part. Stable, trainer and comments hold a single space, so rows
// read back can be compared whole.
StoredRow row(const std::string& name, const std::string& datum, const std::string& data = "1 150 3 2 170 2.5 4 190 2.2") {
    StoredRow r;
    at(r, Field::Name) = name;
    at(r, Field::TakenAt) = datum;
    at(r, Field::Breed) = "Varmblod";
    at(r, Field::Age) = "5";
    at(r, Field::Sex) = "Sto";
    at(r, Field::Discipline) = "Trav";
    at(r, Field::Picture) = "dummy.jpg";
    at(r, Field::MaxHeartRate) = "220";
    at(r, Field::Stable) = " ";
    at(r, Field::Trainer) = " ";
    // substr(0, 10) never throws. A datum shorter than ten characters is taken whole, as with
    // "2015-03-06", which is exactly ten.
    at(r, Field::DateText) = datum.substr(0, 10);
    at(r, Field::Steps) = data;
    at(r, Field::Comments) = " ";
    return r;
}

// What SQLite's integrity check says of the file.
std::string integrityOf(const std::string& path) {
    // Opens the file read-write without the create flag, so a missing file is never made. If the
    // open fails, the result stays "cannot be opened".
    sqlite3* raw = nullptr;
    std::string result = "cannot be opened";
    if (sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(raw, "PRAGMA integrity_check", -1, &s, nullptr);
        // Only the first row of integrity_check is read. That row is "ok" for a sound file. If no
        // row comes back, the connection's error message is returned instead.
        const auto* text = sqlite3_step(s) == SQLITE_ROW ? sqlite3_column_text(s, 0) : nullptr;
        result = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(raw);
        sqlite3_finalize(s);
    }
    // sqlite3_close is needed even after a failed open, because SQLite may still hand back a
    // handle then, and it is harmless on null.
    sqlite3_close(raw);
    return result;
}

// Counts rows through the class under test itself. A failed read counts as a test failure and
// gives 0.
std::size_t rowCount(const TestDatabase& db) {
    std::vector<TestRecord> all;
    EXPECT_TRUE(db.readAll(all).ok());
    return all.size();
}

// Each test gets a fresh folder holding a newly created, empty test database.
class Database : public ::testing::Test {
protected:
    TempFolder dir;
    std::string path = dir / "Horses.mdb";
    // Members are built in declaration order, so dir exists before path is formed and path exists
    // before db takes it. Moving these lines would break that.
    TestDatabase db{path, 50};
    void SetUp() override { ASSERT_TRUE(db.create().ok()); }
};

}  // namespace

// ---------------------------------------------------------------- create

TEST_F(Database, CreateMakesTheTableWithItsThirteenTextFields) {
    // The thirteen column names and their order as the created file must declare them. The escaped
    // ones hold non-ASCII bytes in UTF-8.
    const std::vector<std::string> expected = {
        "Namn:TEXT", "Datum:TEXT", "Ras:TEXT", "\xC3\x85lder:TEXT", "K\xC3\xB6n:TEXT", "Disiplin:TEXT",
        "Bitmap:TEXT", "Maxpuls:TEXT", "Stall:TEXT", "Coach:TEXT", "ExDatum:TEXT", "Data:TEXT", "Kommentarer:TEXT"};
    EXPECT_EQ(columnsOf(path), expected);
    EXPECT_EQ(rowCount(db), 0u);
    std::vector<std::string> values;
    EXPECT_TRUE(db.distinctValues(Field::Name, values).ok());
    EXPECT_TRUE(values.empty());
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

TEST_F(Database, CreateNeverReplacesAFile) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    const std::string before = bytesOf(path);
    // The database file already holds a row, and its bytes must not change.
    EXPECT_EQ(db.create().status, Status::Exists);
    EXPECT_EQ(bytesOf(path), before);
    // A file that is not a database at all is not overwritten either.
    writeBytes(dir / "notes.mdb", "my notes");
    EXPECT_EQ(TestDatabase(dir / "notes.mdb").create().status, Status::Exists);
    EXPECT_EQ(bytesOf(dir / "notes.mdb"), "my notes");
}

// The subfolder in the path does not exist. Create must fail with a detail text and must not make
// the subfolder or any file, so the scratch folder stays empty.
TEST(CreateDatabase, MissingFolderLeavesNothing) {
    TempFolder dir;
    const Outcome o = TestDatabase(dir / "Year2015/Stable1.mdb").create();
    EXPECT_EQ(o.status, Status::CannotCreate);
    EXPECT_FALSE(o.detail.empty());
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 0);
}

// A new database has the mode the sqlite3 shell gives one: 0644 less the
// umask, never a scratch file's 0600 whatever the umask.
TEST(CreateDatabase, TakesTheModeOfANewDatabaseUnderTheUmask) {
    // The expected mode is 0644 with the umask's bits cleared. For example, 0644 & ~027 is 0640
    // and 0644 & ~077 is 0600, while a umask of 0 still gives 0644, not 0666.
    const struct {
        mode_t umask, mode;
    } cases[] = {{022, 0644}, {002, 0644}, {027, 0640}, {077, 0600}, {0, 0644}};
    for (const auto& c : cases) {
        TempFolder dir;
        // The umask belongs to the whole process, so it is restored right after create, before any
        // assertion can return early.
        const mode_t before = ::umask(c.umask);
        const Outcome o = TestDatabase(dir / "Stable.mdb").create();
        ::umask(before);
        ASSERT_TRUE(o.ok()) << o.detail;
        struct stat st {};
        ASSERT_EQ(::stat((dir / "Stable.mdb").c_str(), &st), 0);
        // The mask 07777 drops the file-type bits of st_mode, leaving only the permission bits.
        EXPECT_EQ(st.st_mode & 07777, c.mode) << "umask " << std::oct << c.umask;
    }
}

// ---------------------------------------------------------------- save and search

TEST_F(Database, TextsWithQuotesLettersAndSqlComeBackExactly) {
    // Quotes, SQL fragments, LIKE wildcards, a backslash, a tab, a newline and escaped UTF-8
    // bytes. Any text spliced into SQL, or matched with a pattern instead of an equality, would
    // fail here.
    const std::vector<std::string> nasty = {
        "O'Neil", "\"Quoted\"", "\xC3\x85sa \xC3\x84ngel \xC3\x96rn", "'; DROP TABLE MyTable; --",
        "x' OR '1'='1", "a%b_c", "back\\slash", "tab\there", "line\nbreak"};
    for (const std::string& text : nasty) {
        StoredRow r;
        // Each row holds one text in every field. A search finding exactly one row then shows that
        // no text matched another, neither as a wildcard pattern nor by collating equal.
        for (int k = 0; k < kFieldCount; ++k) r[k] = text;  // every field
        ASSERT_TRUE(db.append(r).ok()) << text;
    }
    for (const std::string& text : nasty)
        for (Field f : {Field::Name, Field::Breed, Field::Age, Field::Sex, Field::Stable, Field::Trainer, Field::DateText}) {
            std::vector<TestRecord> found;
            ASSERT_TRUE(db.find(f, text, found).ok());
            ASSERT_EQ(found.size(), 1u) << text << " in " << fieldName(f);
            // Every stored field must come back byte for byte, read through the optional held for
            // it.
            for (int k = 0; k < kFieldCount; ++k) EXPECT_EQ(*found[0].stored[k], text);
        }
    std::vector<std::string> names;
    ASSERT_TRUE(db.distinctValues(Field::Name, names).ok());
    // All nine texts are distinct under the collation, so the value list must have one entry for
    // each.
    EXPECT_EQ(names.size(), nasty.size());
    EXPECT_EQ(rowCount(db), nasty.size());
    // The table still has its thirteen columns, so none of the SQL texts was run.
    EXPECT_EQ(columnsOf(path).size(), 13u);
}

TEST_F(Database, SearchIsByTheFieldAndListsEveryMatchingRow) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    ASSERT_TRUE(db.append(row("Castor", "2015-03-05 10:00:00")).ok());
    StoredRow other = row("Bella", "2015-04-01 09:30:00");
    at(other, Field::Sex) = "Valack";
    at(other, Field::Stable) = "Stall \xC3\x85";
    ASSERT_TRUE(db.append(other).ok());

    std::vector<TestRecord> found;
    ASSERT_TRUE(db.find(Field::Name, "Bella", found).ok());
    // Both rows with this name come back, in the order they were saved.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text(Field::TakenAt), "2015-03-04 10:00:00");
    EXPECT_EQ(found[1].text(Field::TakenAt), "2015-04-01 09:30:00");
    // Only two rows match, because the third one's sex was changed after it was built.
    ASSERT_TRUE(db.find(Field::Sex, "Sto", found).ok());
    EXPECT_EQ(found.size(), 2u);
    ASSERT_TRUE(db.find(Field::DateText, "2015-03-05", found).ok());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].text(Field::Name), "Castor");
    // The collating order ignores case, also of Å Ä Ö.
    ASSERT_TRUE(db.find(Field::Stable, "stall \xC3\xA5", found).ok());
    EXPECT_EQ(found.size(), 1u);
    // A search with no match succeeds and leaves the result empty.
    ASSERT_TRUE(db.find(Field::Name, "Nobody", found).ok());
    EXPECT_TRUE(found.empty());

    std::vector<std::string> values;
    ASSERT_TRUE(db.distinctValues(Field::Name, values).ok());
    EXPECT_EQ(values, (std::vector<std::string>{"Bella", "Castor"}));
    ASSERT_TRUE(db.distinctValues(Field::Stable, values).ok());
    // The single space that row() stores as the stable sorts before the other value.
    EXPECT_EQ(values, (std::vector<std::string>{" ", "Stall \xC3\x85"}));
}

// The value list against the collating query itself, run on the file with
// the table's collation: the same values, order and spellings (of names
// that collate equal, the first row's), for texts and for values another
// program stored as numbers or bytes.
std::vector<std::string> distinctByQuery(const std::string& path, const char* column) {
    // The reference answer for the value list. The collation wrapping collate() is registered
    // under its own name, and the query selects distinct values, drops NULL and empty text, and
    // orders by that collation.
    std::vector<std::string> out;
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // A lambda with no captures converts to the plain function pointer that
    // sqlite3_create_collation needs. The texts given to it are not NUL-terminated, so they are
    // wrapped with their byte lengths.
    sqlite3_create_collation(db, "oracle", SQLITE_UTF8, nullptr, [](void*, int na, const void* a, int nb, const void* b) {
        return collate(std::string_view(static_cast<const char*>(a), std::size_t(na)),
                       std::string_view(static_cast<const char*>(b), std::size_t(nb)));
    });
    sqlite3_stmt* s = nullptr;
    // The column name is double-quoted so names with non-ASCII bytes stay valid SQL.
    const std::string c = std::string("\"") + column + "\"";
    sqlite3_prepare_v2(db, ("SELECT DISTINCT " + c + " COLLATE oracle FROM MyTable WHERE " + c + " IS NOT NULL AND " + c +
                            " <> '' ORDER BY 1").c_str(),
                       -1, &s, nullptr);
    while (sqlite3_step(s) == SQLITE_ROW)
        out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), std::size_t(sqlite3_column_bytes(s, 0)));
    sqlite3_finalize(s);
    sqlite3_close(db);
    return out;
}

// Five rows match the name and one does not. The pause here always says go on and only counts how
// often it is asked.
TEST_F(Database, SearchReadsAtMostItsRowsAndAsksItsPauseBeforeEach) {
    for (int day = 1; day <= 5; ++day) ASSERT_TRUE(db.append(row("Bella", "2015-03-0" + std::to_string(day))).ok());
    ASSERT_TRUE(db.append(row("Castor", "2015-03-06")).ok());
    std::vector<TestRecord> found;
    int asked = 0;
    const ReadPause count = [&asked] { return ++asked > 0; };
    // The first rows in the order the file returns them.
    ASSERT_TRUE(db.find(Field::Name, "Bella", found, 3, count).ok());
    ASSERT_EQ(found.size(), 3u);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(found[k].text(Field::TakenAt), "2015-03-0" + std::to_string(k + 1));
    // The pause is asked at least once for each row read.
    EXPECT_GE(asked, 3);
    ASSERT_TRUE(db.find(Field::Name, "Bella", found, 5).ok());
    EXPECT_EQ(found.size(), 5u);

    // A pause that says stop ends the read with nothing.
    struct Stop {
        int after;
        const char* read;
    };
    // Each case lets the pause say go on a given number of times and then stop, for a search and
    // for the value list.
    for (const Stop stop : {Stop{0, "search"}, Stop{2, "search"}, Stop{0, "values"}}) {
        SCOPED_TRACE(testing::Message() << stop.read << " stopped after " << stop.after);
        asked = 0;
        // With after = 2, calls 0 and 1 return true and call 2 returns false, so asked ends at 3,
        // which is after + 1.
        const ReadPause stopping = [&asked, stop] { return asked++ < stop.after; };
        const bool search = std::string(stop.read) == "search";
        // Both outputs are filled first, so the check below proves a stopped read clears them
        // rather than leaving old contents.
        found.assign(1, TestRecord{});
        std::vector<std::string> values{"kept?"};
        const Outcome o = search ? db.find(Field::Name, "Bella", found, kEveryRow, stopping)
                                 : db.distinctValues(Field::Name, values, stopping);
        EXPECT_EQ(o.status, Status::Stopped);
        EXPECT_TRUE(search ? found.empty() : values.empty());
        EXPECT_EQ(asked, stop.after + 1);
        // A stop is not an error, so it has no message to show.
        EXPECT_EQ(outcomeMessage(o, "Horses.mdb"), "");
    }
    // The file is free again: a save goes in.
    EXPECT_TRUE(db.append(row("Castor", "2015-03-07")).ok());
}

TEST_F(Database, AScanPastRowsThatDoNotMatchAsksItsPauseNowAndThen) {
    // 3000 rows are inserted in one statement. Only the name and data columns are set, so the
    // trainer column is NULL in all of them.
    rawExec(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                  "INSERT INTO MyTable (Namn, Data) SELECT 'Horse ' || i, 'x' FROM n");
    // The search finds no row and the value list of the all-NULL trainer column is empty. Both
    // must still ask the pause while SQLite scans past rows that do not match.
    for (const bool values : {false, true}) {
        SCOPED_TRACE(values ? "values" : "search");
        int asked = 0;
        const ReadPause count = [&asked] { return ++asked > 0; };
        std::vector<TestRecord> found;
        std::vector<std::string> names;
        // One row at most, yet the pause is asked while the engine looks.
        ASSERT_TRUE(values ? db.distinctValues(Field::Trainer, names, count).ok()
                           : db.find(Field::Name, "Nobody", found, kEveryRow, count).ok());
        EXPECT_GT(asked, 2);
        // A stop asked for in the middle of the scan ends it there.
        asked = 0;
        // The pause says go on at call 0 and stop at call 1, so asked must end at exactly 2.
        const ReadPause stopping = [&asked] { return asked++ < 1; };
        EXPECT_EQ((values ? db.distinctValues(Field::Trainer, names, stopping)
                          : db.find(Field::Name, "Nobody", found, kEveryRow, stopping)).status,
                  Status::Stopped);
        EXPECT_EQ(asked, 2);
    }
}

TEST_F(Database, ValueListIsWhatTheCollatingQueryGives) {
    // Enough names that a sort which is not stable would show it.
    std::vector<std::string> many;
    // 90 names: each number from 0 to 29 appears in three spellings that differ only in case. For
    // example, i = 0 gives "Horse 0", i = 30 gives "HORSE 0" and i = 60 gives "horse 0". The
    // spelling kept for each number must be the one in the earliest row.
    for (int i = 0; i < 90; ++i) {
        static const char* const spellings[] = {"Horse ", "HORSE ", "horse "};
        many.push_back(spellings[(i / 30 + i) % 3] + std::to_string((i * 7) % 30));
    }
    // Names that differ in case, names with escaped bytes, strings of spaces, and numbers that a
    // digit-wise order and a numeric order would place differently.
    std::vector<std::vector<std::string>> cases = {
        {"bella", "Castor", "BELLA", "castor", "Bella", "\xC3\xA5sa", "\xC3\x85SA", "zeta", "Zeta"},
        {"B", "b", "a", "A", "\xC3\x96rn", "\xC3\xB6RN", "\xC3\x84", "\xC3\xA4", "x\xFFy", "X\xFFY", " ", "  "},
        {"Horse 2", "horse 10", "Horse 1", "HORSE 2", "horse 1"},
        many,
    };
    for (const auto& names : cases) {
        // Each case starts from an empty table, cleared through a separate connection.
        rawExec(path, "DELETE FROM MyTable");
        for (const std::string& name : names) ASSERT_TRUE(db.append(row(name, "2015-03-04 10:00:00")).ok()) << name;
        std::vector<std::string> values;
        ASSERT_TRUE(db.distinctValues(Field::Name, values).ok());
        EXPECT_EQ(values, distinctByQuery(path, "Namn")) << names.front();
    }
    // Numbers and bytes stored by another program: the query's own answer.
    rawExec(path, "INSERT INTO MyTable (Namn) VALUES (7), (2.5), (x'41'), ('7'), ('a')");
    std::vector<std::string> values;
    ASSERT_TRUE(db.distinctValues(Field::Name, values).ok());
    EXPECT_EQ(values, distinctByQuery(path, "Namn"));
    EXPECT_EQ(values.front(), "2.5");  // numbers sort before texts
    EXPECT_NE(std::find(values.begin(), values.end(), "a"), values.end());
}

TEST_F(Database, ValueListInFinnishOrderWithoutEmptyValues) {
    // The empty name is saved as a row but must not show up in the list.
    for (const char* name : {"\xC3\x96rn", "zeta", "\xC3\x85sa", "Bella", "bella", "\xC3\x84ngel", ""}) {
        ASSERT_TRUE(db.append(row(name, "2015-03-04 10:00:00")).ok());
    }
    StoredRow noName = row("x", "2015-03-04 10:00:00");
    // reset() leaves the optional without a value, which is stored as NULL. The list must leave it
    // out as well.
    at(noName, Field::Name).reset();
    ASSERT_TRUE(db.append(noName).ok());
    std::vector<std::string> values;
    ASSERT_TRUE(db.distinctValues(Field::Name, values).ok());
    // Seven names plus the NULL give five values: the empty text and the NULL are dropped, and the
    // two Bella spellings collate equal.
    ASSERT_EQ(values.size(), 5u);
    // Which of the two spellings is kept is not fixed here; it only has to collate equal to
    // "bella".
    EXPECT_EQ(collate(values[0], "bella"), 0);
    EXPECT_EQ(values[1], "zeta");
    EXPECT_EQ(values[2], "\xC3\x85sa");
    EXPECT_EQ(values[3], "\xC3\x84ngel");
    // The escaped names must sort after "zeta" in this order, as collate() ranks them.
    EXPECT_EQ(values[4], "\xC3\x96rn");
}

TEST_F(Database, RowsWithoutValuesOrWithLongValuesAreNeverLost) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    // Written by another program: fields without values, very long texts.
    rawExec(path, "INSERT INTO MyTable (Namn) VALUES ('Bella')");
    // printf('%.*c', n, c) repeats one character n times, giving a 100000-character data field and
    // a 20000-character comment.
    rawExec(path, "INSERT INTO MyTable (Namn, Datum, Data, Kommentarer) VALUES ('Bella', 'sometime', "
                  "printf('%.*c', 100000, '1'), printf('%.*c', 20000, 'x'))");
    ASSERT_TRUE(db.append(row("Bella", "2015-03-05 10:00:00")).ok());
    std::vector<TestRecord> found;
    ASSERT_TRUE(db.find(Field::Name, "Bella", found).ok());
    // All four rows come back in the order they were saved, the foreign ones included.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[1].text(Field::Steps), "");
    // A NULL field reads as an empty text, yet its optional stays empty, so it is not mistaken for
    // a stored empty text.
    EXPECT_FALSE(found[1].stored[int(Field::Steps)]);
    EXPECT_EQ(found[2].text(Field::TakenAt), "sometime");
    EXPECT_EQ(found[2].text(Field::Steps).size(), 100000u);
    EXPECT_EQ(decodeData(found[2].text(Field::Steps)).count, 1);
    EXPECT_EQ(found[3].text(Field::TakenAt), "2015-03-05 10:00:00");
}

// The limit is 255 characters per field. The first two saves are at the limit and succeed; the
// third is one over, is refused, and names the field.
TEST_F(Database, OverlongValueIsRefusedAndNothingIsWritten) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    const std::string before = bytesOf(path);
    StoredRow r = row("Castor", "2015-03-04 10:00:00");
    at(r, Field::Comments) = std::string(255, 'x');
    EXPECT_TRUE(db.append(r).ok());
    // 255 characters of two bytes each are still 255 characters.
    std::string letters;
    // 255 characters of two bytes each make 510 bytes, so the limit must be counted in characters,
    // not bytes.
    for (int i = 0; i < 255; ++i) letters += "\xC3\xA4";
    at(r, Field::Comments) = letters;
    EXPECT_TRUE(db.append(r).ok());
    const std::string afterTwo = bytesOf(path);
    at(r, Field::Comments) = std::string(256, 'x');
    const Outcome o = db.append(r);
    EXPECT_EQ(o.status, Status::TooLong);
    EXPECT_EQ(o.detail, "Kommentarer");
    // The refused save left the file byte for byte as it was after the second save.
    EXPECT_EQ(bytesOf(path), afterTwo);
    // The accepted saves did change the file, so the comparison above is not trivially true.
    EXPECT_NE(before, afterTwo);
    EXPECT_EQ(rowCount(db), 3u);
}

// ---------------------------------------------------------------- erase

TEST_F(Database, EraseDeletesExactlyTheGivenRows) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    // Two rows equal in every field, which can only be told apart by their row ids.
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());  // the same name and date
    ASSERT_TRUE(db.append(row("Bella", "2015-03-05 10:00:00")).ok());
    ASSERT_TRUE(db.append(row("O'Neil", "2015-03-04 10:00:00")).ok());
    std::vector<TestRecord> bella, oneil;
    ASSERT_TRUE(db.find(Field::Name, "Bella", bella).ok());
    ASSERT_TRUE(db.find(Field::Name, "O'Neil", oneil).ok());
    // The second of the two twins and the other horse's test.
    ASSERT_TRUE(db.erase({bella[1], oneil[0]}).ok());
    std::vector<TestRecord> left;
    ASSERT_TRUE(db.readAll(left).ok());
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].rowId, bella[0].rowId);
    EXPECT_EQ(left[1].rowId, bella[2].rowId);
}

TEST_F(Database, EraseOfARowChangedSinceTheSearchErasesNothing) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    ASSERT_TRUE(db.append(row("Bella", "2015-03-05 10:00:00")).ok());
    std::vector<TestRecord> found;
    ASSERT_TRUE(db.find(Field::Name, "Bella", found).ok());
    // A second connection changes one of the two found rows after the search.
    rawExec(path, "UPDATE MyTable SET Kommentarer = 'changed' WHERE Datum = '2015-03-05 10:00:00'");
    const Outcome o = db.erase(found);
    EXPECT_EQ(o.status, Status::Changed);
    // The whole erase is refused, and the unchanged row is not erased either.
    EXPECT_EQ(rowCount(db), 2u);
    rawExec(path, "DELETE FROM MyTable WHERE Datum = '2015-03-05 10:00:00'");
    // A row deleted since the search counts as changed as well.
    EXPECT_EQ(db.erase({found[1]}).status, Status::Changed);
    EXPECT_EQ(rowCount(db), 1u);
}

// A file may bring triggers of its own on the table; a save and an erase
// still change exactly their rows, and nothing else in the file.
TEST_F(Database, TheFilesTriggersNeverRun) {
    // Two rows are saved before the triggers exist, so the triggers have something to delete.
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    ASSERT_TRUE(db.append(row("Castor", "2015-03-04 10:00:00")).ok());
    // OnSave would delete every other row, rewrite the new row's data and copy its name into
    // Copied. OnErase would empty the whole table.
    rawExec(path, "CREATE TABLE Copied (x TEXT);"
                  "CREATE TRIGGER OnSave AFTER INSERT ON MyTable BEGIN"
                  "  DELETE FROM MyTable WHERE rowid <> new.rowid;"
                  "  UPDATE MyTable SET Data = '9 9 9' WHERE rowid = new.rowid;"
                  "  INSERT INTO Copied VALUES (new.Namn); END;"
                  "CREATE TRIGGER OnErase AFTER DELETE ON MyTable BEGIN DELETE FROM MyTable; END;");
    ASSERT_TRUE(db.append(row("Dora", "2015-03-05 10:00:00")).ok());
    std::vector<TestRecord> all;
    ASSERT_TRUE(db.readAll(all).ok());
    ASSERT_EQ(all.size(), 3u);
    // The new row is stored exactly as given, with its data not rewritten.
    EXPECT_EQ(all[2].stored, row("Dora", "2015-03-05 10:00:00"));
    ASSERT_TRUE(db.erase({all[0]}).ok());
    ASSERT_TRUE(db.readAll(all).ok());
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].text(Field::Name), "Castor");
    EXPECT_EQ(all[1].text(Field::Name), "Dora");
    sqlite3* raw = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &raw), SQLITE_OK);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(raw, "SELECT count(*) FROM Copied", -1, &s, nullptr);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    // Copied is still empty, so the insert trigger never ran.
    EXPECT_EQ(sqlite3_column_int(s, 0), 0);
    sqlite3_finalize(s);
    sqlite3_close(raw);
}

// A file whose table replaces a row with the same value, or fills in a field
// left without one: a save either adds its row as given or fails, and every
// earlier row stays.
TEST(FileSchema, ASaveNeverReplacesARowNorFillsInAField) {
    // The name column replaces an earlier row with an equal name, and the comment column fills in
    // a default instead of NULL. Both saves below must fail rather than let the file do either.
    TempFolder dir;
    const std::string path = dir / "Replacing.mdb";
    rawExec(path, tableSql({{Field::Name, "TEXT UNIQUE ON CONFLICT REPLACE"},
                            {Field::Comments, "TEXT NOT NULL ON CONFLICT REPLACE DEFAULT 'filled in'"}}));
    const TestDatabase db(path, 50);
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    EXPECT_FALSE(db.append(row("Bella", "2015-03-05 10:00:00")).ok());
    StoredRow withoutComments = row("Castor", "2015-03-05 10:00:00");
    at(withoutComments, Field::Comments).reset();
    EXPECT_FALSE(db.append(withoutComments).ok());
    std::vector<TestRecord> all;
    ASSERT_TRUE(db.readAll(all).ok());
    ASSERT_EQ(all.size(), 1u);
    // Only the first row is there, with its fields unchanged.
    EXPECT_EQ(all[0].stored, row("Bella", "2015-03-04 10:00:00"));
}

// A small file whose schema makes every save compute and store huge values:
// the save fails before it holds them all, and writes nothing.
TEST_F(Database, ASaveTheSchemaBlowsUpWritesNothing) {
    // Every insert would compute a 30000000-character default value and two index keys of about
    // the same size, while the file itself stays small.
    rawExec(path, "ALTER TABLE MyTable ADD COLUMN Extra TEXT DEFAULT (printf('%.*c', 30000000, 'x'));"
                  "CREATE INDEX Wide1 ON MyTable (printf('%.*c', 30000000, Namn));"
                  "CREATE INDEX Wide2 ON MyTable (printf('%.*c', 30000001, Namn))");
    const std::string before = bytesOf(path);
    ASSERT_LT(before.size(), 100000u);
    // The save fails as a plain failure, and neither the bytes nor the row count change.
    EXPECT_EQ(db.append(row("Castor", "2015-03-05 10:00:00")).status, Status::Failed);
    EXPECT_TRUE(bytesOf(path) == before);
    EXPECT_EQ(rowCount(db), 0u);
}

// A sound file whose header asks for a page cache as large as the file: every
// page read stays within the engine's own cache, so a large file reads and
// saves within the engine's bounded memory.
TEST_F(Database, PagesReadStayInTheEnginesOwnCache) {
    // The header's default cache size asks for 1000000 pages. 16000 rows of 1000 characters make a
    // file of more than 16 MiB.
    rawExec(path, "PRAGMA default_cache_size = 1000000;"
                  "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 16000)"
                  " INSERT INTO MyTable (Namn, Data) SELECT 'Bella', printf('%.*c', 1000, '1') FROM n");
    ASSERT_GT(fs::file_size(path), 16u << 20);
    // An argument of 1 resets SQLite's memory high-water mark. An argument of 0 below reads the
    // mark without resetting it.
    sqlite3_memory_highwater(1);
    EXPECT_TRUE(db.check().ok());
    // Checking the whole file must peak below 8 MiB, half the file's size.
    EXPECT_LT(sqlite3_memory_highwater(0), 8 << 20);
}

// ---------------------------------------------------------------- bad files

TEST(BadFiles, MissingFileIsNeverCreated) {
    // No operation on a missing path creates the file, and each reports it as missing.
    TempFolder dir;
    const TestDatabase db(dir / "Nothing.mdb");
    std::vector<TestRecord> found;
    std::vector<std::string> values;
    EXPECT_EQ(db.check().status, Status::Missing);
    EXPECT_EQ(db.append(row("Bella", "2015-03-04 10:00:00")).status, Status::Missing);
    EXPECT_EQ(db.find(Field::Name, "Bella", found).status, Status::Missing);
    EXPECT_EQ(db.distinctValues(Field::Name, values).status, Status::Missing);
    EXPECT_EQ(db.erase({}).status, Status::Missing);
    EXPECT_FALSE(fs::exists(dir / "Nothing.mdb"));
    // A folder given as the database path counts as not a test database, not as missing.
    EXPECT_EQ(TestDatabase(dir.path()).check().status, Status::NotATestDatabase);  // a folder
}

// Each case names a file kind, the status every operation must report for it, and a function that
// makes such a file at the given path.
struct Foreign {
    const char* name;
    Status status;
    void (*make)(const std::string& path);
};

// A case prints as its name in test output.
void PrintTo(const Foreign& c, std::ostream* out) { *out << c.name; }

// Every operation on such a file must fail with the case's status and leave the bytes and the
// folder as they were.
class ForeignFiles : public ::testing::TestWithParam<Foreign> {};

TEST_P(ForeignFiles, AreRefusedAndLeftUntouched) {
    TempFolder dir;
    const std::string path = dir / "Foreign.mdb";
    GetParam().make(path);
    const std::string before = bytesOf(path);
    const TestDatabase db(path, 50);
    std::vector<TestRecord> found;
    std::vector<std::string> values;
    EXPECT_EQ(db.check().status, GetParam().status);
    EXPECT_EQ(db.append(row("Bella", "2015-03-04 10:00:00")).status, GetParam().status);
    EXPECT_EQ(db.find(Field::Name, "Bella", found).status, GetParam().status);
    EXPECT_EQ(db.distinctValues(Field::Name, values).status, GetParam().status);
    TestRecord r;
    // The record has a row id so the erase has a row to try. The file's status must refuse it
    // first.
    r.rowId = 1;
    EXPECT_EQ(db.erase({r}).status, GetParam().status);
    // Create never overwrites, whatever the file holds.
    EXPECT_EQ(db.create().status, Status::Exists);
    EXPECT_EQ(bytesOf(path), before);
    // Exactly one entry is left in the folder, so no journal or other side file was created.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1);
}

// Files that are not test databases: text, an empty file, another table, columns named
// differently, computed columns, a virtual table, a view. Damaged files: truncated, a page
// overwritten, a header cut short.
INSTANTIATE_TEST_SUITE_P(
    Table, ForeignFiles,
    ::testing::Values(
        Foreign{"text", Status::NotATestDatabase,
                [](const std::string& p) { writeBytes(p, std::string(5000, 'x') + "Standard Jet DB"); }},
        Foreign{"empty", Status::NotATestDatabase, [](const std::string& p) { writeBytes(p, ""); }},
        Foreign{"otherTable", Status::NotATestDatabase,
                [](const std::string& p) { rawExec(p, "CREATE TABLE Horses (Namn TEXT); INSERT INTO Horses VALUES ('x')"); }},
        Foreign{"fieldMissing", Status::NotATestDatabase,
                [](const std::string& p) {
                    // The two columns spelled here in plain ASCII do not match the escaped names
                    // the table must have.
                    rawExec(p, "CREATE TABLE MyTable (Namn TEXT, Datum TEXT, Ras TEXT, Alder TEXT, Kon TEXT, Disiplin TEXT,"
                               " Bitmap TEXT, Maxpuls TEXT, Stall TEXT, Coach TEXT, ExDatum TEXT, Data TEXT, Kommentarer TEXT)");
                }},
        // A field the file computes instead of storing, read or written.
        Foreign{"computedField", Status::NotATestDatabase,
                [](const std::string& p) {
                    rawExec(p, tableSql({{Field::Steps, "TEXT AS (printf('%.*c', 1000000, '1'))"}}) +
                                   "INSERT INTO MyTable (Namn) VALUES ('Bella')");
                }},
        Foreign{"storedComputedField", Status::NotATestDatabase,
                [](const std::string& p) {
                    rawExec(p, tableSql({{Field::Name, "TEXT AS (upper(Datum)) STORED"}}));
                }},
        // Rows made by the file's code (here from a view, which could as well
        // never end), not stored.
        Foreign{"virtualTable", Status::NotATestDatabase,
                [](const std::string& p) {
                    rawExec(p, "CREATE VIEW Rows AS WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3)"
                               " SELECT i AS Id, 'Bella' AS Namn, '' AS Datum, '' AS Ras, '' AS \"\xC3\x85lder\", '' AS \"K\xC3\xB6n\","
                               " '' AS Disiplin, '' AS Bitmap, '' AS Maxpuls, '' AS Stall, '' AS Coach, '' AS ExDatum, '' AS Data,"
                               " '' AS Kommentarer FROM n;"
                               "CREATE VIRTUAL TABLE MyTable USING fts5(Namn, Datum, Ras, \"\xC3\x85lder\", \"K\xC3\xB6n\", Disiplin,"
                               " Bitmap, Maxpuls, Stall, Coach, ExDatum, Data, Kommentarer, content='Rows', content_rowid='Id')");
                }},
        Foreign{"view", Status::NotATestDatabase,
                [](const std::string& p) { rawExec(p, "CREATE TABLE t (x); CREATE VIEW MyTable AS SELECT x AS Namn FROM t"); }},
        Foreign{"truncated", Status::Damaged,
                [](const std::string& p) {
                    // Two thousand rows make a file of many pages, so cutting it in half removes
                    // pages the schema still points to.
                    ASSERT_TRUE(TestDatabase(p).create().ok());
                    rawExec(p, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                               "INSERT INTO MyTable (Namn, Data) SELECT 'Bella', printf('%.*c', 200, 'x') FROM n");
                    fs::resize_file(p, fs::file_size(p) / 2);
                }},
        Foreign{"damagedPage", Status::Damaged,
                [](const std::string& p) {
                    ASSERT_TRUE(TestDatabase(p).create().ok());
                    rawExec(p, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200) "
                               "INSERT INTO MyTable (Namn, Data) SELECT 'Bella', printf('%.*c', 200, 'x') FROM n");
                    // One page in the middle overwritten; the last page, where
                    // a new row would go, is sound.
                    std::string bytes = bytesOf(p);
                    // The page size is taken to be 4096 bytes, and the file must have at least
                    // eight pages.
                    ASSERT_GE(bytes.size(), 8u * 4096);
                    // Rounds down to a page boundary in the middle. For example, a 20-page file of
                    // 81920 bytes gives 10 * 4096 = 40960, the start of page index 10.
                    const std::size_t middle = bytes.size() / 4096 / 2 * 4096;
                    // The whole page is overwritten with one repeated byte.
                    std::fill_n(bytes.begin() + std::ptrdiff_t(middle), 4096, '\x5a');
                    writeBytes(p, bytes);
                }},
        Foreign{"cutInHeader", Status::Damaged,
                [](const std::string& p) {
                    ASSERT_TRUE(TestDatabase(p).create().ok());
                    // Sixty bytes is shorter than SQLite's 100-byte file header.
                    fs::resize_file(p, 60);
                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Database, ReadOnlyFileReadsButRefusesWrites) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    ::chmod(path.c_str(), 0444);
    // Root ignores permission bits, so as root the immutable flag makes the file read-only
    // instead. The test is skipped when the flag cannot be set.
    if (::geteuid() == 0 && !TempFolder::setImmutable(path, true)) GTEST_SKIP() << "cannot make a file read-only";
    const std::string before = bytesOf(path);
    std::vector<TestRecord> found;
    EXPECT_TRUE(db.check().ok());
    EXPECT_TRUE(db.find(Field::Name, "Bella", found).ok());
    EXPECT_EQ(found.size(), 1u);
    // Reads succeed, but both writes report the file as read-only.
    EXPECT_EQ(db.append(row("Castor", "2015-03-04 10:00:00")).status, Status::ReadOnly);
    EXPECT_EQ(db.erase(found).status, Status::ReadOnly);
    // The flag is cleared again before the bytes are compared, so the folder can be removed later.
    TempFolder::setImmutable(path, false);
    EXPECT_EQ(bytesOf(path), before);
}

TEST_F(Database, LockedFileGivesUpAndLosesNothing) {
    ASSERT_TRUE(db.append(row("Bella", "2015-03-04 10:00:00")).ok());
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    // The other connection holds an exclusive lock with an uncommitted insert. Under it, reads are
    // refused too, not only writes.
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE; INSERT INTO MyTable (Namn) VALUES ('Other')", nullptr, nullptr, nullptr),
              SQLITE_OK);
    std::vector<TestRecord> found;
    std::vector<std::string> values;
    EXPECT_EQ(db.check().status, Status::Locked);
    EXPECT_EQ(db.append(row("Castor", "2015-03-04 10:00:00")).status, Status::Locked);
    EXPECT_EQ(db.find(Field::Name, "Bella", found).status, Status::Locked);
    EXPECT_EQ(db.distinctValues(Field::Name, values).status, Status::Locked);
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    // After the commit, both the earlier row and the other connection's row are there.
    EXPECT_EQ(rowCount(db), 2u);
    ASSERT_TRUE(db.find(Field::Name, "Bella", found).ok());
    // An erase of the found rows works once the lock is gone.
    ASSERT_TRUE(db.erase(found).ok());
    EXPECT_EQ(rowCount(db), 1u);
}

TEST(Messages, NameTheFileAndTheCause) {
    EXPECT_EQ(outcomeMessage({Status::NotATestDatabase, "x"}, "Notes.mdb"), "Notes.mdb is not a test database.");
    EXPECT_EQ(outcomeMessage({Status::Locked, ""}, "A.mdb"), "The database A.mdb is in use by another program.");
    EXPECT_EQ(outcomeMessage({Status::TooLong, "Kommentarer"}, "A.mdb"),
              "The field Kommentarer is longer than 255 characters.");
    // A default outcome means success and has no message.
    EXPECT_EQ(outcomeMessage({}, "A.mdb"), "");
}

// ---------------------------------------------------------------- crash safety

// A writer killed at ever later moments: the file stays whole and every row
// whose save had returned is there, each complete.
TEST(CrashSafety, KilledWriterLosesNoCommittedRow) {
    // In each of six rounds a child process appends rows without end and is killed after a growing
    // number of saves. The parent then checks that the file is sound and holds every row the child
    // had reported.
    TempFolder dir;
    const std::string path = dir / "Crash.mdb";
    ASSERT_TRUE(TestDatabase(path).create().ok());
    std::size_t committed = 0;
    for (int round = 1; round <= 6; ++round) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // Child process: after each save that returned Ok, it writes one byte to the pipe.
        if (child == 0) {
            ::close(pipeFds[0]);
            const TestDatabase db(path);
            for (int i = 0;; ++i) {
                StoredRow r = row("Round" + std::to_string(round), "2015-03-04 10:00:00",
                                  std::string(200, char('a' + i % 26)));
                // _exit leaves the forked copy without running the test framework's exit handlers.
                // Exit codes 2 and 3 are not examined.
                if (!db.append(r).ok()) ::_exit(2);
                const char done = 1;
                if (::write(pipeFds[1], &done, 1) != 1) ::_exit(3);
            }
        }
        ::close(pipeFds[1]);
        char done;
        // Waits for round * 3 reports: 3 in round 1, up to 18 in round 6.
        for (int k = 0; k < round * 3; ++k) ASSERT_EQ(::read(pipeFds[0], &done, 1), 1);
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // Reports written before the kill but not read yet are drained and counted too.
        std::size_t reported = round * 3;
        while (::read(pipeFds[0], &done, 1) == 1) ++reported;
        ::close(pipeFds[0]);
        committed += reported;

        EXPECT_EQ(integrityOf(path), "ok");
        std::vector<TestRecord> all;
        ASSERT_TRUE(TestDatabase(path).readAll(all).ok());
        // No reported save may be missing.
        EXPECT_GE(all.size(), committed);
        EXPECT_LE(all.size(), committed + 1);  // the row whose report the kill cut off
        // The next round counts from the rows actually in the file, including one that committed
        // without being reported.
        committed = all.size();
        for (const TestRecord& r : all) {
            // Every row is whole: 200 characters of data and the single-space trainer that row()
            // sets.
            EXPECT_EQ(r.text(Field::Steps).size(), 200u);
            EXPECT_EQ(r.text(Field::Trainer), " ");
        }
    }
}

// ---------------------------------------------------------------- failing disk

// A full or failing disk under a save and an erase: for N = 1, 2, ... the
// Nth call of one kind that SQLite makes fails (once, or from then on while
// the disk stays full), until the operation makes fewer calls of that kind.
// Each time the operation either said Ok and is done whole, or said what
// failed and the file holds exactly its earlier rows; either way the file
// passes SQLite's integrity check and is still a test database. (Neither
// truncates a file: the rollback journal is deleted when a write ends.)
namespace {

// The stored fields of every row, in file order, used to compare whole-file contents.
std::vector<StoredRow> storedRows(const TestDatabase& db) {
    std::vector<TestRecord> all;
    EXPECT_TRUE(db.readAll(all).ok());
    std::vector<StoredRow> out;
    for (const TestRecord& r : all) out.push_back(r.stored);
    return out;
}

// Each test builds a seed file of three rows while no call is set to fail. Its bytes and rows
// become the starting state for every N.
class DatabaseFaults : public ::testing::TestWithParam<FailingCall> {
protected:
    TempFolder dir;
    std::string path = dir / "Horses.mdb";
    FailurePoint point;
    // The file layer is bound to point, which must be declared before it.
    FaultVfs vfs{point};
    std::string seedBytes;
    std::vector<StoredRow> seedRows;

    void SetUp() override {
        const TestDatabase seed(dir / "Seed.mdb");
        ASSERT_TRUE(seed.create().ok());
        for (const char* name : {"Bella", "Castor", "Dolly"})
            ASSERT_TRUE(seed.append(row(name, "2015-03-04 10:00:00")).ok());
        seedBytes = bytesOf(dir / "Seed.mdb");
        seedRows = storedRows(seed);
    }

    // Runs `operation` on a fresh copy of the seed for every N; `done` are
    // the rows after an operation that said Ok.
    void expectWholeOrUndone(const std::function<Outcome(const TestDatabase&)>& operation,
                             const std::vector<StoredRow>& done) {
        const FailingCall c = GetParam();
        int n = 1;
        for (;; ++n) {
            SCOPED_TRACE(std::string("call ") + std::to_string(n) + " of kind " + nameOf(c.kind) + " fails" +
                         (c.persistent ? " and every later one" : ""));
            // Disarming first keeps the journal removal and the file copy from being counted or
            // made to fail.
            point.disarm();
            std::error_code ec;
            // A journal left by the previous N would be rolled back into the fresh copy on its
            // next opening, so it is removed first.
            fs::remove(path + "-journal", ec);
            writeBytes(path, seedBytes);
            const TestDatabase db(path, 50);
            // Arms the chosen call kind to fail at its Nth call with the case's errno, and at
            // every later call too when persistent is set.
            point.arm(c.kind, n, c.error, c.persistent);
            const Outcome outcome = operation(db);
            // True if the operation made at least N calls of this kind, meaning the armed failure
            // actually happened.
            const bool reached = point.calls(c.kind) >= n;
            // Disarmed before reading back, so the check sees the file as a later, healthy run
            // would.
            point.disarm();
            // The next opening rolls back what a failed write left.
            const std::vector<StoredRow> rows = storedRows(db);
            if (outcome.ok()) {
                // An Ok outcome is only accepted when no call was made to fail.
                EXPECT_FALSE(reached) << "a failed call was reported as success";
                EXPECT_TRUE(rows == done) << rows.size() << " rows";
            } else {
                EXPECT_TRUE(reached) << outcomeMessage(outcome, "Horses.mdb");
                EXPECT_TRUE(rows == seedRows) << rows.size() << " rows";
                // A failed operation may report only these statuses.
                EXPECT_TRUE(outcome.status == Status::Failed || outcome.status == Status::ReadOnly ||
                            outcome.status == Status::CannotOpen)
                    << outcomeMessage(outcome, "Horses.mdb");
            }
            EXPECT_EQ(integrityOf(path), "ok");
            EXPECT_TRUE(db.check().ok());
            // Whatever happened, no journal is left beside the file.
            EXPECT_FALSE(fs::exists(path + "-journal"));
            // The loop ends at the first N the operation never reaches. For example, an operation
            // making four calls of the kind ends at N = 5, and ASSERT_LT bounds the loop.
            if (!reached) break;
            ASSERT_LT(n, 1000);
        }
        // Ending at N = 1 would mean the operation makes no call of this kind at all, so the case
        // tested nothing.
        EXPECT_GT(n, 1) << "the operation makes no call of kind " << nameOf(c.kind);
    }
};

}  // namespace

TEST_P(DatabaseFaults, ASaveIsThereWholeOrNotAtAll) {
    // Success must give the seed rows followed by the new row.
    const StoredRow added = row("Elsa", "2016-05-06 11:00:00");
    std::vector<StoredRow> done = seedRows;
    done.push_back(added);
    expectWholeOrUndone([&](const TestDatabase& db) { return db.append(added); }, done);
}

TEST_P(DatabaseFaults, AnEraseIsDoneWholeOrNotAtAll) {
    std::vector<TestRecord> all;
    // The records come from the seed file. Every copy has the same bytes, so their row ids hold in
    // each copy.
    ASSERT_TRUE(TestDatabase(dir / "Seed.mdb").readAll(all).ok());
    // Erasing the first and third seed rows must leave only the second.
    expectWholeOrUndone([&](const TestDatabase& db) { return db.erase({all[0], all[2]}); }, {seedRows[1]});
}

// Each case names a call kind, the errno it fails with, and whether the failure persists, as with
// a disk that stays full.
INSTANTIATE_TEST_SUITE_P(EveryKind, DatabaseFaults,
                         ::testing::Values(FailingCall{"open", FileCall::Open, EIO, false},
                                           FailingCall{"write_full", FileCall::Write, ENOSPC, false},
                                           FailingCall{"write_full_from_then_on", FileCall::Write, ENOSPC, true},
                                           FailingCall{"write_io", FileCall::Write, EIO, false},
                                           FailingCall{"sync", FileCall::Sync, EIO, false},
                                           FailingCall{"sync_from_then_on", FileCall::Sync, EIO, true},
                                           FailingCall{"delete", FileCall::Unlink, EIO, false},
                                           FailingCall{"delete_from_then_on", FileCall::Unlink, EIO, true}),
                         [](const ::testing::TestParamInfo<FailingCall>& info) { return info.param.name; });
