// The test database: one SQLite 3 file (extension ".mdb") holding the table
// `MyTable` with its 13 text fields (record.h).
//
// What must survive a failure
// ---------------------------
// - Create: the table is made in a hidden scratch file beside the target,
//   which is then renamed onto the target name without replacing anything.
//   At every moment either no file of that name exists or it is a complete
//   test database; an existing file is never opened for writing, let alone
//   replaced. A failed create leaves no scratch file behind.
// - Save (append): one row is inserted in one write transaction
//   (BEGIN IMMEDIATE ... COMMIT, rollback journal). After a crash or any
//   failure the file holds either every earlier row plus the whole new row,
//   or exactly the earlier rows; never part of a row. The window clears the
//   test only after append() said Ok, so a failed save keeps it on screen.
// - Erase: the confirmed rows are deleted in one write transaction, each by
//   its rowid and only while every field still equals what the search read.
//   Either all of them go or, on any failure or mismatch, none does; no
//   other row is ever touched. The window clears itself only after Ok.
// - Every operation opens the file, checks that it is a test database inside
//   its transaction, works, and closes it; nothing stays open in between.
//   Opening never creates a file. A file that is not a test database (not
//   SQLite, no stored table `MyTable`, a field missing or computed by the
//   file) is only read, never written: its bytes stay as they were.
// - The file's triggers never run and its table's conflict clauses never
//   decide: a save and an erase change exactly the rows they name, or fail.
// - A damaged file is never written: check(), append() and erase() read
//   every page (SQLite's quick check) before they go on, so a page damaged
//   where the write would not have touched it is found before a row goes into
//   a file whose rows can no longer all be read. The searches do not pay for
//   this; they report a damaged page when they meet it.
// - Every value compared in a query is a bound parameter; field names come
//   from the fixed field list only.
#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "records/record.h"

namespace harvel::records {

enum class Status {
    Ok,
    Missing,           // no file of that name
    NotATestDatabase,  // not an SQLite file, no stored table MyTable, a field missing or computed
    Damaged,           // an SQLite file that is truncated or corrupt
    Locked,            // another program holds the file longer than the wait
    ReadOnly,          // the file (or its folder) cannot be written
    CannotOpen,        // the file exists but cannot be opened at all
    Exists,            // create: a file of that name is there already
    CannotCreate,      // create: the scratch file or the rename failed
    TooLong,           // append: a value longer than kFieldSize characters
    Changed,           // erase: a row is no longer as the search read it
    Failed,            // anything else the engine reports
    Stopped,           // a read that its caller's pause ended
};

struct Outcome {
    Status status = Status::Ok;
    std::string detail;  // the field, the engine's or the system's message
    bool ok() const { return status == Status::Ok; }
};

// The user's message for a failed outcome, naming the file by `fileName`;
// empty for Ok.
std::string outcomeMessage(const Outcome& outcome, std::string_view fileName);

// Asked by a search before each row it takes, by a value list before its
// first, and by both now and then as the engine steps through the rows;
// false ends the read at once (Stopped). It may run anything but a save or an
// erase of the same file, which would wait for the lock that this read holds
// until it returns.
using ReadPause = std::function<bool()>;

// As many rows as there are.
inline constexpr std::size_t kEveryRow = std::numeric_limits<std::size_t>::max();

// A test database named by its path. Holds no connection: each call opens
// the file, does its work in one transaction and closes it again.
class TestDatabase {
public:
    // `busyTimeoutMs`: how long a call waits for another program's lock
    // before it gives up with Locked.
    explicit TestDatabase(std::string path, int busyTimeoutMs = 2000);
    const std::string& path() const { return path_; }

    // Makes a new, empty test database at path(). The folder must exist.
    // Exists when any file (or folder) of that name is there; CannotCreate
    // with the system's message otherwise. Never leaves a file of that name
    // without its table, nor a scratch file.
    Outcome create() const;

    // Ok when path() is a test database whose every page can be read: what
    // choosing a file asks.
    Outcome check() const;

    // Appends one row. Values longer than kFieldSize characters give TooLong
    // (detail: the field's name) and nothing is written; a file that fails
    // check() gives Damaged.
    Outcome append(const StoredRow& row) const;

    // The distinct values of one field in the table's collating order
    // (case-insensitive; å, ä, ö after z), leaving out fields without a value
    // and empty texts. `out` is replaced; empty on failure.
    Outcome distinctValues(Field field, std::vector<std::string>& out, const ReadPause& pause = {}) const;

    // The rows whose `field` equals `value` in the collating order above, in
    // the order the file returns them: the first `mostRows` of them, the read
    // ending there. `out` is replaced; empty on failure.
    Outcome find(Field field, std::string_view value, std::vector<TestRecord>& out, std::size_t mostRows = kEveryRow,
                 const ReadPause& pause = {}) const;

    // Deletes exactly the rows the records were read from (rowId), each only
    // while all 13 fields are still as stored in the record. All or nothing:
    // Changed (detail: the name) when one of them is gone or different.
    Outcome erase(const std::vector<TestRecord>& rows) const;

    // Every row, for tests and tools.
    Outcome readAll(std::vector<TestRecord>& out) const;

private:
    // Rows of the table, optionally with one bound value in `where` (?1).
    Outcome select(const std::string& where, const std::string_view* value, std::size_t mostRows,
                   const ReadPause& pause, std::vector<TestRecord>& out) const;

    std::string path_;
    int busyTimeoutMs_;
};

// The table's collating order on two UTF-8 texts: <0, 0, >0. Letters compare
// without regard to case (A-Z and the Latin-1 letters À-Þ); å, ä and ö sort
// after z in that order.
int collate(std::string_view a, std::string_view b);

}  // namespace harvel::records
