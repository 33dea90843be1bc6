#pragma once
// Opening, checking and replacing the SQLite file behind PreferenceStore. Private to the store.
#include <sqlite3.h>

#include <string>

namespace lh::storefile {

// Why a file could not be used: a damaged one is moved aside and replaced, an unavailable one
// (no permission, no space, no folder) leaves the store in memory.
enum class Problem { None, Damaged, Unavailable };

struct OpenResult {
  sqlite3* db = nullptr;  // set only when problem is None
  Problem problem = Problem::None;
  std::string reason;
};

// Opens `file` read-write (creating it), sets the WAL journal and synchronous NORMAL, runs the
// integrity check and makes sure the prefs table exists with the expected columns.
OpenResult openChecked(const std::string& file);

// Renames `file` (and its write-ahead log) to "<file>.damaged-<timestamp>"; returns the new
// name, or an empty text with `error` set when the rename failed.
std::string moveAside(const std::string& file, std::string& error);

// A fresh in-memory database holding a copy of `source` (may be null: then empty) with the
// prefs table ready. A source that cannot be copied gives an empty table and sets `copied` false.
sqlite3* openMemoryCopy(sqlite3* source, bool& copied);

// The same from a file opened read-only; a missing or unreadable file gives an empty table.
sqlite3* openMemoryCopyOfFile(const std::string& file, bool& copied);

// The message of the connection's last error, with its extended code.
std::string lastError(sqlite3* db);

}  // namespace lh::storefile
