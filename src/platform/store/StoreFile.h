#pragma once
// Opening, checking and replacing the SQLite file behind PreferenceStore. Private to the store.
#include <sqlite3.h>

#include <string>

namespace lh::storefile {

// Why a file could not be used: a damaged one is moved aside and replaced, a foreign log is
// moved aside and the file opened without it, an unavailable one (no permission, no space, no
// folder) leaves the store in memory.
enum class Problem { None, Damaged, ForeignLog, Unavailable };

struct OpenResult {
  sqlite3* db = nullptr;  // set only when problem is None
  Problem problem = Problem::None;
  std::string reason;
};

// Opens `file` read-write (creating it), sets the WAL journal and synchronous NORMAL with the
// log cut back after each checkpoint, runs the integrity check and makes sure the prefs table
// exists with the expected columns. A log left beside the file is replayed only when it carries the
// file's own stamp (see stampCommit) and is not older than the file; otherwise Problem::ForeignLog.
OpenResult openChecked(const std::string& file);

// Marks the open transaction as one more log of this store: the first commit of each new log
// writes the database's first page, so any log of ours carries the store's identity and a count
// of the logs before it.
bool stampCommit(sqlite3* db);

// True when the file's folder (or the file) exists but cannot be written to.
bool folderIsReadOnly(const std::string& file);

// Renames the write-ahead log beside `file` to "<file>-wal.foreign-<timestamp>"; returns the
// new name, or an empty text with `error` set.
std::string moveLogAside(const std::string& file, std::string& error);

// Renames `file` (and its write-ahead log) to "<file>.damaged-<timestamp>"; returns the new
// name, or an empty text with `error` set when the rename failed.
std::string moveAside(const std::string& file, std::string& error);

// A fresh in-memory database holding a copy of `source` (may be null: then empty) with the
// prefs table ready. A source that cannot be copied gives an empty table and sets `copied` false.
sqlite3* openMemoryCopy(sqlite3* source, bool& copied);

// The same from a file opened read-only; a missing or unreadable file gives an empty table.
// `immutable` reads the file as it lies, taking no locks and making no files beside it (a
// read-only folder); its log, if any, is then not read.
sqlite3* openMemoryCopyOfFile(const std::string& file, bool immutable, bool& copied);

// The message of the connection's last error, with its extended code.
std::string lastError(sqlite3* db);

}  // namespace lh::storefile
