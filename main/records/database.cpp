#include "records/database.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <unordered_map>

namespace harvel::records {

namespace {

constexpr const char* kCollation = "harvel";

// ---------------------------------------------------------------- collation

// Next code point of a UTF-8 text; a stray byte stands for itself above the
// Unicode range so that it never equals a letter.
char32_t nextCodePoint(std::string_view s, std::size_t& i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0x110000 + c;
    }
    char32_t cp = len == 1 ? c : len == 2 ? (c & 0x1F) : len == 3 ? (c & 0x0F) : (c & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto t = static_cast<unsigned char>(s[i + k]);
        if ((t & 0xC0) != 0x80) {
            ++i;
            return 0x110000 + c;
        }
        cp = (cp << 6) | (t & 0x3F);
    }
    i += len;
    return cp;
}

// The sort key of one code point: case folded, å ä ö right after z.
std::uint64_t sortKey(char32_t cp) {
    if (cp >= 'A' && cp <= 'Z') cp += 0x20;
    if (cp >= 0xC0 && cp <= 0xDE && cp != 0xD7) cp += 0x20;
    switch (cp) {
    case 0xE5: return std::uint64_t('z') * 4 + 1;  // å
    case 0xE4: return std::uint64_t('z') * 4 + 2;  // ä
    case 0xF6: return std::uint64_t('z') * 4 + 3;  // ö
    default: return std::uint64_t(cp) * 4;
    }
}

int collateCallback(void*, int na, const void* a, int nb, const void* b) {
    return collate(std::string_view(static_cast<const char*>(a), na), std::string_view(static_cast<const char*>(b), nb));
}

// ---------------------------------------------------------------- connection

// The most memory the engine holds at once. A file's schema can make a save
// compute values of any size (an index on an expression, the default of a
// further column), all of them before the row is written; past this the
// statement fails and nothing is written. A test database's own work, rows of
// some thousand characters, stays far below it.
constexpr sqlite3_int64 kEngineMemoryLimit = sqlite3_int64(64) << 20;

void limitEngineMemory() {
    static const bool limited = (sqlite3_hard_heap_limit64(kEngineMemoryLimit), true);
    (void)limited;
}

struct Closer {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Db = std::unique_ptr<sqlite3, Closer>;

struct Finalizer {
    void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Stmt = std::unique_ptr<sqlite3_stmt, Finalizer>;

// What an engine result code means to the user; `writing` turns a file that
// cannot be opened for the journal into a file that cannot be written.
Outcome fromCode(int rc, sqlite3* db, bool writing) {
    Outcome o;
    o.detail = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    switch (rc & 0xFF) {
    case SQLITE_OK:
    case SQLITE_ROW:
    case SQLITE_DONE: o.status = Status::Ok; o.detail.clear(); break;
    case SQLITE_NOTADB: o.status = Status::NotATestDatabase; break;
    case SQLITE_CORRUPT: o.status = Status::Damaged; break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED: o.status = Status::Locked; break;
    case SQLITE_READONLY: o.status = Status::ReadOnly; break;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_AUTH: o.status = writing ? Status::ReadOnly : Status::CannotOpen; break;
    case SQLITE_TOOBIG: o.status = Status::TooLong; break;
    default: o.status = Status::Failed; break;
    }
    return o;
}

std::string quoted(const char* name) { return std::string("\"") + name + "\""; }

std::string columnList() {
    std::string out;
    for (Field f : allFields()) {
        if (!out.empty()) out += ", ";
        out += quoted(fieldName(f));
    }
    return out;
}

std::string selectAll() { return "SELECT rowid, " + columnList() + " FROM " + quoted(kTableName); }

// One operation on the file: open, one transaction, close.
class Session {
public:
    Session(const std::string& path, int busyTimeoutMs) : path_(path), busyTimeoutMs_(busyTimeoutMs) {}

    // Opens the file and begins the transaction; then checks the table, and
    // with `checkPages` every page of the file as well.
    Outcome begin(bool writing, bool checkPages) {
        writing_ = writing;
        struct stat st {};
        if (::stat(path_.c_str(), &st) != 0) {
            if (errno == ENOENT || errno == ENOTDIR) return {Status::Missing, std::strerror(errno)};
            return {Status::CannotOpen, std::strerror(errno)};
        }
        if (!S_ISREG(st.st_mode)) return {Status::NotATestDatabase, "not a file"};
        limitEngineMemory();
        sqlite3* raw = nullptr;
        // Never SQLITE_OPEN_CREATE: opening must not make a file.
        const int rc = sqlite3_open_v2(path_.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        db_.reset(raw);
        if (rc != SQLITE_OK) return fromCode(rc, db_.get(), false);
        sqlite3_extended_result_codes(db_.get(), 1);
        // A quoted field name that does not exist must fail, not turn into a text.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
        // The file's own triggers stay asleep: a save inserts exactly its row
        // and an erase deletes exactly the rows it names, whatever the file
        // asks to be done on them.
        sqlite3_db_config(db_.get(), SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
        sqlite3_busy_timeout(db_.get(), busyTimeoutMs_);
        sqlite3_create_collation_v2(db_.get(), kCollation, SQLITE_UTF8, nullptr, collateCallback, nullptr);
        if (writing && sqlite3_db_readonly(db_.get(), "main") == 1) return {Status::ReadOnly, "read-only file"};
        if (Outcome o = exec(writing ? "BEGIN IMMEDIATE" : "BEGIN"); !o.ok()) return o;
        open_ = true;
        // The engine's own page cache, not the one the file's header asks
        // for: that one could fill the engine's memory with pages of a large
        // sound file.
        if (Outcome o = exec("PRAGMA cache_size = -2000"); !o.ok()) return o;
        if (Outcome o = checkTable(st); !o.ok() || !checkPages) return o;
        return quickCheck();
    }

    // Commits; any failure rolls back.
    Outcome commit() {
        Outcome o = exec("COMMIT");
        if (o.ok()) open_ = false;
        return o;
    }

    ~Session() {
        if (open_) sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
    }

    Outcome exec(const char* sql) {
        char* err = nullptr;
        const int rc = sqlite3_exec(db_.get(), sql, nullptr, nullptr, &err);
        sqlite3_free(err);
        return fromCode(rc, db_.get(), writing_);
    }

    Outcome prepare(const std::string& sql, Stmt& out) {
        sqlite3_stmt* raw = nullptr;
        const int rc = sqlite3_prepare_v2(db_.get(), sql.c_str(), int(sql.size()), &raw, nullptr);
        out.reset(raw);
        return fromCode(rc, db_.get(), writing_);
    }

    Outcome failure(int rc) { return fromCode(rc, db_.get(), writing_); }
    sqlite3* db() const { return db_.get(); }

private:
    Outcome checkTable(const struct stat& st) {
        std::optional<std::string> type;
        if (Outcome o = firstText("SELECT type FROM sqlite_schema WHERE name = ?1 COLLATE NOCASE", type); !o.ok()) return o;
        if (!type) return {Status::NotATestDatabase, "no table MyTable"};
        if (*type != "table") return {Status::NotATestDatabase, "MyTable is not a table"};
        // A virtual table is the file's own code reading rows from anywhere
        // (a view, an endless one too), not rows stored in the file.
        if (Outcome o = firstText("SELECT type FROM pragma_table_list(?1) WHERE schema = 'main'", type); !o.ok()) return o;
        if (type != "table") return {Status::NotATestDatabase, "MyTable is not a stored table"};
        // Every field, and a rowid to find a row by.
        Stmt probe;
        Outcome o = prepare(selectAll() + " LIMIT 0", probe);
        if (o.status == Status::Failed) return {Status::NotATestDatabase, o.detail};
        if (!o.ok()) return o;
        // A field the file computes (a generated column) holds nothing that
        // was stored: it cannot take a value, and reading it costs whatever
        // its expression makes, however small the file.
        std::string fields;
        for (Field f : allFields()) fields += std::string(fields.empty() ? "'" : ", '") + fieldName(f) + "'";
        std::optional<std::string> computed;
        o = firstText("SELECT name FROM pragma_table_xinfo(?1) WHERE hidden IN (2, 3) AND name COLLATE NOCASE IN (" + fields + ")",
                      computed);
        if (!o.ok()) return o;
        if (computed) return {Status::NotATestDatabase, "computed field " + *computed};
        // A file cut short: the header promises more pages than there are.
        const std::int64_t pages = pragma("PRAGMA page_count"), pageSize = pragma("PRAGMA page_size");
        if (pages < 0 || pageSize < 0) return failure(sqlite3_errcode(db_.get()));
        if (pages * pageSize > std::int64_t(st.st_size)) return {Status::Damaged, "the file is truncated"};
        return {};
    }

    // The first column of the first row `sql` gives with the table's name as
    // ?1; nullopt when it gives no row.
    Outcome firstText(const std::string& sql, std::optional<std::string>& out) {
        out.reset();
        Stmt s;
        if (Outcome o = prepare(sql, s); !o.ok()) return o;
        sqlite3_bind_text(s.get(), 1, kTableName, -1, SQLITE_STATIC);
        const int rc = sqlite3_step(s.get());
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) return failure(rc);
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        out = text ? text : "";
        return {};
    }

    // A page damaged in the middle of the file shows only where it is read:
    // the quick check reads them all.
    Outcome quickCheck() {
        Stmt s;
        if (Outcome o = prepare("PRAGMA quick_check(1)", s); !o.ok()) return o;
        const int rc = sqlite3_step(s.get());
        if (rc != SQLITE_ROW) return failure(rc);
        const auto* result = reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 0));
        if (!result || std::strcmp(result, "ok") != 0) return {Status::Damaged, result ? result : "quick check failed"};
        return {};
    }

    std::int64_t pragma(const char* sql) {
        Stmt s;
        if (!prepare(sql, s).ok() || sqlite3_step(s.get()) != SQLITE_ROW) return -1;
        return sqlite3_column_int64(s.get(), 0);
    }

    std::string path_;
    int busyTimeoutMs_;
    Db db_;
    bool open_ = false;
    bool writing_ = false;
};

std::optional<std::string> columnText(sqlite3_stmt* s, int column) {
    if (sqlite3_column_type(s, column) == SQLITE_NULL) return std::nullopt;
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, column));
    return std::string(text ? text : "", std::size_t(sqlite3_column_bytes(s, column)));
}

void bindOptional(sqlite3_stmt* s, int index, const std::optional<std::string>& v) {
    if (v)
        sqlite3_bind_text(s, index, v->data(), int(v->size()), SQLITE_TRANSIENT);
    else
        sqlite3_bind_null(s, index);
}

// How many of the engine's steps a read runs between two questions to its
// pause: a scan past rows that do not match asks now and then too.
constexpr int kStepsBetweenPauses = 1000;

// A read's pause, asked before each row and, while the engine looks for the
// next one, every kStepsBetweenPauses of its steps; a pause that says stop
// interrupts the statement. Nothing is asked without a pause.
class Pauses {
public:
    Pauses(sqlite3* db, const ReadPause& pause) : db_(db), pause_(pause) {
        if (pause_) sqlite3_progress_handler(db_, kStepsBetweenPauses, &Pauses::whileStepping, this);
    }
    ~Pauses() { end(); }
    Pauses(const Pauses&) = delete;
    Pauses& operator=(const Pauses&) = delete;

    // Before the next row: false once the pause said stop.
    bool goOn() {
        if (pause_ && !stopped_ && !pause_()) stopped_ = true;
        return !stopped_;
    }
    // A step's result code: Stopped for the interruption the pause asked for.
    Outcome failure(Session& session, int rc) const {
        if (stopped_) return {Status::Stopped, "stopped"};
        return session.failure(rc);
    }
    static Outcome stop() { return {Status::Stopped, "stopped"}; }
    // The read is over: the rest of the transaction runs without its pause.
    void end() {
        if (pause_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
    }

private:
    static int whileStepping(void* self) { return static_cast<Pauses*>(self)->goOn() ? 0 : 1; }

    sqlite3* db_;
    const ReadPause& pause_;
    bool stopped_ = false;
};

// Steps through a statement of selectAll() into records, at most `mostRows`.
Outcome readRecords(Session& session, sqlite3_stmt* s, std::size_t mostRows, Pauses& pauses,
                    std::vector<TestRecord>& out) {
    // Room for a search's few thousand records at once, so that they are not
    // moved each time the vector grows; what a search leaves unused of it is
    // never touched.
    if (mostRows <= kMostFoundTests) out.reserve(mostRows);
    while (out.size() < mostRows) {
        if (!pauses.goOn()) return Pauses::stop();
        const int rc = sqlite3_step(s);
        if (rc == SQLITE_DONE) return {};
        if (rc != SQLITE_ROW) return pauses.failure(session, rc);
        StoredRow row;
        for (int k = 0; k < kFieldCount; ++k) row[k] = columnText(s, k + 1);
        out.push_back(recordFromRow(std::move(row), sqlite3_column_int64(s, 0)));
    }
    return {};
}

// SQLite makes a new database file with this mode, less the umask; the
// sqlite3 shell's databases get it, and so do the program's.
constexpr mode_t kNewDatabaseMode = 0644;

// Makes an empty file of a new name ".harvel-create-" + six letters in
// `folder` (which ends with "/"), with kNewDatabaseMode under the user's
// umask, and returns its descriptor with `path` set; -1 with errno when no
// name could be made.
int createScratchFile(const std::string& folder, std::string& path) {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        path = folder + ".harvel-create-";
        for (int i = 0; i < 6; ++i) path += kLetters[pick(random)];
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, kNewDatabaseMode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    errno = EEXIST;
    return -1;
}

Outcome systemFailure(Status status, const std::string& what) {
    return {status, what + ": " + std::strerror(errno)};
}

}  // namespace

int collate(std::string_view a, std::string_view b) {
    // Equal plain ASCII bytes, the common start of two names ("Horse 00"),
    // need no folding.
    const std::size_t common = std::min(a.size(), b.size());
    std::size_t i = 0;
    while (i < common && a[i] == b[i] && static_cast<unsigned char>(a[i]) < 0x80) ++i;
    std::size_t j = i;
    while (i < a.size() && j < b.size()) {
        // Plain ASCII on both sides, the common case: fold in place.
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
        if (ca < 0x80 && cb < 0x80) {
            const int fa = (ca >= 'A' && ca <= 'Z') ? ca + 0x20 : ca, fb = (cb >= 'A' && cb <= 'Z') ? cb + 0x20 : cb;
            if (fa != fb) return fa < fb ? -1 : 1;
            ++i;
            ++j;
            continue;
        }
        const std::uint64_t ka = sortKey(nextCodePoint(a, i)), kb = sortKey(nextCodePoint(b, j));
        if (ka != kb) return ka < kb ? -1 : 1;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::string outcomeMessage(const Outcome& o, std::string_view fileName) {
    const std::string name(fileName);
    switch (o.status) {
    case Status::Ok: return {};
    case Status::Missing: return "The database " + name + " does not exist.";
    case Status::NotATestDatabase: return name + " is not a test database.";
    case Status::Damaged: return "The database " + name + " is damaged.";
    case Status::Locked: return "The database " + name + " is in use by another program.";
    case Status::ReadOnly: return "The database " + name + " cannot be written.";
    case Status::CannotOpen: return "The database " + name + " cannot be opened.";
    case Status::Exists: return "A file " + name + " exists already.";
    case Status::CannotCreate: return "The database " + name + " could not be created (" + o.detail + ").";
    case Status::TooLong:
        return "The field " + o.detail + " is longer than " + std::to_string(kFieldSize) + " characters.";
    case Status::Changed: return "The database " + name + " was changed since the search. Search again.";
    case Status::Failed: return "The database " + name + " could not be used (" + o.detail + ").";
    case Status::Stopped: return {};
    }
    return {};
}

TestDatabase::TestDatabase(std::string path, int busyTimeoutMs) : path_(std::move(path)), busyTimeoutMs_(busyTimeoutMs) {}

Outcome TestDatabase::create() const {
    struct stat st {};
    if (::lstat(path_.c_str(), &st) == 0) return {Status::Exists, "exists"};
    const std::size_t slash = path_.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string(".") : path_.substr(0, slash + 1);
    std::string scratch;
    const int fd = createScratchFile(folder, scratch);
    if (fd < 0) return systemFailure(Status::CannotCreate, "folder " + folder);
    ::close(fd);
    auto removeScratch = [&scratch] {
        ::unlink(scratch.c_str());
        ::unlink((scratch + "-journal").c_str());
    };

    {
        sqlite3* raw = nullptr;
        const int rc = sqlite3_open_v2(scratch.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
        Db db(raw);
        std::string sql = "BEGIN; CREATE TABLE " + quoted(kTableName) + " (";
        bool first = true;
        for (Field f : allFields()) {
            sql += (first ? "" : ", ") + quoted(fieldName(f)) + " TEXT";
            first = false;
        }
        sql += "); COMMIT;";
        char* err = nullptr;
        const int rc2 = rc == SQLITE_OK ? sqlite3_exec(db.get(), sql.c_str(), nullptr, nullptr, &err) : rc;
        const std::string message = err ? err : sqlite3_errstr(rc2);
        sqlite3_free(err);
        if (rc2 != SQLITE_OK) {
            db.reset();
            removeScratch();
            return {Status::CannotCreate, message};
        }
    }
    // Onto the target name, never over an existing file.
    if (::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0) {
        if (errno == EEXIST) {
            removeScratch();
            return {Status::Exists, "exists"};
        }
        // A file system without the no-replace rename: a hard link fails on
        // an existing name too.
        if ((errno == EINVAL || errno == ENOSYS) && ::link(scratch.c_str(), path_.c_str()) == 0) {
            removeScratch();
        } else {
            const bool exists = errno == EEXIST;
            Outcome o = exists ? Outcome{Status::Exists, "exists"} : systemFailure(Status::CannotCreate, path_);
            removeScratch();
            return o;
        }
    }
    // The new name reaches the disk with the folder.
    const int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY);
    if (dirFd >= 0) {
        ::fsync(dirFd);
        ::close(dirFd);
    }
    return {};
}

Outcome TestDatabase::check() const {
    Session s(path_, busyTimeoutMs_);
    if (Outcome o = s.begin(false, true); !o.ok()) return o;
    return s.commit();
}

Outcome TestDatabase::append(const StoredRow& row) const {
    for (Field f : allFields())
        if (const auto& v = at(row, f); v && characterCount(*v) > kFieldSize) return {Status::TooLong, fieldName(f)};
    Session s(path_, busyTimeoutMs_);
    if (Outcome o = s.begin(true, true); !o.ok()) return o;
    // OR ABORT: a conflict clause of the file's table (REPLACE deletes the
    // earlier row of the same value, or fills in a field without one) never
    // decides; the save then fails whole.
    std::string sql = "INSERT OR ABORT INTO " + quoted(kTableName) + " (" + columnList() + ") VALUES (";
    for (int k = 1; k <= kFieldCount; ++k) sql += (k > 1 ? ", ?" : "?") + std::to_string(k);
    sql += ")";
    Stmt st;
    if (Outcome o = s.prepare(sql, st); !o.ok()) return o;
    for (int k = 0; k < kFieldCount; ++k) bindOptional(st.get(), k + 1, row[k]);
    if (const int rc = sqlite3_step(st.get()); rc != SQLITE_DONE) return s.failure(rc);
    st.reset();
    return s.commit();
}

Outcome TestDatabase::distinctValues(Field field, std::vector<std::string>& out, const ReadPause& pause) const {
    out.clear();
    Session s(path_, busyTimeoutMs_);
    if (Outcome o = s.begin(false, false); !o.ok()) return o;
    Pauses pauses(s.db(), pause);
    const std::string column = quoted(fieldName(field));
    const std::string where = " FROM " + quoted(kTableName) + " WHERE " + column + " IS NOT NULL AND " + column + " <> ''";
    // What SELECT DISTINCT ... COLLATE ... ORDER BY 1 gives (of values that
    // collate equal, the spelling of the first row), done with one hash of
    // the exact texts per row and a collating sort of the few distinct ones
    // instead of collating comparisons for every row. A value that is not a
    // text (written by another program) leaves it to the query itself.
    Stmt st;
    Outcome o = s.prepare("SELECT " + column + where, st);
    if (!o.ok()) return o;
    std::vector<std::string> values;
    std::unordered_map<std::string, std::size_t> seen;
    bool allTexts = true;
    // Every row is read, so the pause is asked before the first and then
    // only now and then, as the engine steps.
    if (!pauses.goOn()) return Pauses::stop();
    for (;;) {
        const int rc = sqlite3_step(st.get());
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW) return pauses.failure(s, rc);
        if (sqlite3_column_type(st.get(), 0) != SQLITE_TEXT) {
            allTexts = false;
            break;
        }
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.get(), 0));
        std::string value(text ? text : "", std::size_t(sqlite3_column_bytes(st.get(), 0)));
        if (seen.try_emplace(value, values.size()).second) values.push_back(std::move(value));
    }
    st.reset();
    if (allTexts) {
        // values stand in the order of their first rows; a stable sort keeps
        // the first spelling at the head of each run of equal ones.
        std::stable_sort(values.begin(), values.end(),
                         [](const std::string& a, const std::string& b) { return collate(a, b) < 0; });
        values.erase(std::unique(values.begin(), values.end(),
                                 [](const std::string& a, const std::string& b) { return collate(a, b) == 0; }),
                     values.end());
    } else {
        values.clear();
        o = s.prepare("SELECT DISTINCT " + column + " COLLATE " + kCollation + where + " ORDER BY 1", st);
        if (!o.ok()) return o;
        if (!pauses.goOn()) return Pauses::stop();
        for (;;) {
            const int rc = sqlite3_step(st.get());
            if (rc == SQLITE_DONE) break;
            if (rc != SQLITE_ROW) return pauses.failure(s, rc);
            if (auto v = columnText(st.get(), 0)) values.push_back(std::move(*v));
        }
        st.reset();
    }
    pauses.end();
    if (o = s.commit(); !o.ok()) return o;
    out = std::move(values);
    return {};
}

Outcome TestDatabase::find(Field field, std::string_view value, std::vector<TestRecord>& out, std::size_t mostRows,
                           const ReadPause& pause) const {
    return select(" WHERE " + quoted(fieldName(field)) + " = ?1 COLLATE " + kCollation, &value, mostRows, pause, out);
}

Outcome TestDatabase::readAll(std::vector<TestRecord>& out) const { return select("", nullptr, kEveryRow, {}, out); }

Outcome TestDatabase::select(const std::string& where, const std::string_view* value, std::size_t mostRows,
                             const ReadPause& pause, std::vector<TestRecord>& out) const {
    out.clear();
    Session s(path_, busyTimeoutMs_);
    if (Outcome o = s.begin(false, false); !o.ok()) return o;
    Stmt st;
    Outcome o = s.prepare(selectAll() + where, st);
    if (!o.ok()) return o;
    if (value) sqlite3_bind_text(st.get(), 1, value->data(), int(value->size()), SQLITE_TRANSIENT);
    std::vector<TestRecord> found;
    Pauses pauses(s.db(), pause);
    if (o = readRecords(s, st.get(), mostRows, pauses, found); !o.ok()) return o;
    st.reset();
    pauses.end();
    if (o = s.commit(); !o.ok()) return o;
    out = std::move(found);
    return {};
}

Outcome TestDatabase::erase(const std::vector<TestRecord>& rows) const {
    Session s(path_, busyTimeoutMs_);
    if (Outcome o = s.begin(true, true); !o.ok()) return o;
    std::string sql = "DELETE FROM " + quoted(kTableName) + " WHERE rowid = ?1";
    int k = 2;
    for (Field f : allFields()) sql += " AND " + quoted(fieldName(f)) + " IS ?" + std::to_string(k++);
    Stmt st;
    if (Outcome o = s.prepare(sql, st); !o.ok()) return o;
    for (const TestRecord& r : rows) {
        sqlite3_reset(st.get());
        sqlite3_bind_int64(st.get(), 1, r.rowId);
        for (int f = 0; f < kFieldCount; ++f) bindOptional(st.get(), f + 2, r.stored[f]);
        if (const int rc = sqlite3_step(st.get()); rc != SQLITE_DONE) return s.failure(rc);
        if (sqlite3_changes(s.db()) != 1) return {Status::Changed, r.text(Field::Name)};
    }
    st.reset();
    return s.commit();
}

}  // namespace harvel::records
