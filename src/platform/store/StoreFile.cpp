#include "platform/store/StoreFile.h"

#include "platform/core/Clock.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

namespace lh::storefile {
namespace {

// WITHOUT ROWID: the key is the only lookup, so the table is the key's index itself.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* shapeCheck = "SELECT key, kind, value FROM prefs LIMIT 0";

Problem classify(int code) {
  switch (code & 0xff) {
    case SQLITE_NOTADB:
    case SQLITE_CORRUPT:
    case SQLITE_FORMAT:
      return Problem::Damaged;
    default:
      return Problem::Unavailable;
  }
}

OpenResult fail(sqlite3* db, Problem problem, std::string reason) {
  sqlite3_close(db);
  return {nullptr, problem, std::move(reason)};
}

// Runs a statement that yields one text row (a pragma); `answer` gets its first column.
int queryText(sqlite3* db, const char* sql, std::string& answer) {
  sqlite3_stmt* stmt = nullptr;
  int code = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
  if (code != SQLITE_OK) return code;
  code = sqlite3_step(stmt);
  if (code == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    answer = text ? reinterpret_cast<const char*>(text) : "";
    code = SQLITE_OK;
  } else if (code == SQLITE_DONE) {
    code = SQLITE_OK;
  }
  sqlite3_finalize(stmt);
  return code;
}

// An existing prefs table must have our columns: a table of another shape is someone else's.
bool tableFits(sqlite3* db, std::string& reason) {
  sqlite3_stmt* stmt = nullptr;
  const bool fits = sqlite3_prepare_v2(db, shapeCheck, -1, &stmt, nullptr) == SQLITE_OK;
  if (!fits) reason = "its prefs table has other columns (" + lastError(db) + ")";
  sqlite3_finalize(stmt);
  return fits;
}

bool hasTable(sqlite3* db) {
  std::string count;
  queryText(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'",
            count);
  return count == "1";
}

// Creates the table when missing and checks that an existing one has our columns.
bool prepareTable(sqlite3* db, std::string& reason) {
  if (sqlite3_exec(db, createTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
    reason = lastError(db);
    return false;
  }
  return tableFits(db, reason);
}

std::string timestamp() {
  const clock::DateTime now = clock::now();
  char text[32];
  std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", now.year, now.month, now.day,
                now.hour, now.minute, now.second);
  return text;
}

sqlite3* openMemory() {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
      SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

}  // namespace

std::string lastError(sqlite3* db) {
  if (!db) return "out of memory";
  return std::string(sqlite3_errmsg(db)) + " (code " +
         std::to_string(sqlite3_extended_errcode(db)) + ")";
}

OpenResult openChecked(const std::string& file) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }
  sqlite3_extended_result_codes(db, 1);
  // The game is the file's only user: holding its lock for the whole run spares every get the
  // shared-memory locking of WAL (about five times faster), and a second copy of the game
  // running on the same folder is refused instead of overwriting this one's progress.
  sqlite3_busy_timeout(db, 250);
  if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }

  // The first read of the file is where a file that is not a database shows itself.
  std::string verdict;
  if (int code = queryText(db, "PRAGMA integrity_check(1)", verdict); code != SQLITE_OK) {
    return fail(db, classify(code), lastError(db));
  }
  if (verdict != "ok") return fail(db, Problem::Damaged, "integrity check: " + verdict);

  // Checked before anything is changed, so a file we move aside keeps the bytes it had.
  std::string reason;
  if (hasTable(db) && !tableFits(db, reason)) return fail(db, Problem::Damaged, reason);

  std::string mode;
  if (int code = queryText(db, "PRAGMA journal_mode=WAL", mode); code != SQLITE_OK) {
    return fail(db, classify(code), lastError(db));
  }
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }
  if (!prepareTable(db, reason)) return fail(db, classify(sqlite3_extended_errcode(db)), reason);
  return {db, Problem::None, mode == "wal" || mode == "memory" ? "" : "journal mode " + mode};
}

std::string moveAside(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file + ".damaged-" + timestamp();
  std::string target = base;
  for (int n = 2; fs::exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);

  std::error_code failure;
  fs::rename(file, target, failure);
  if (failure) {
    error = failure.message();
    return "";
  }
  // A stale log next to a fresh file would be replayed into it; the index is rebuilt anyway.
  std::error_code ignored;
  if (fs::exists(file + "-wal", ignored)) fs::rename(file + "-wal", target + "-wal", ignored);
  fs::remove(file + "-shm", ignored);
  return target;
}

sqlite3* openMemoryCopy(sqlite3* source, bool& copied) {
  copied = false;
  sqlite3* db = openMemory();
  if (!db) return nullptr;
  if (source) {
    sqlite3_backup* backup = sqlite3_backup_init(db, "main", source, "main");
    if (backup) {
      const int stepped = sqlite3_backup_step(backup, -1);
      copied = sqlite3_backup_finish(backup) == SQLITE_OK && stepped == SQLITE_DONE;
    }
  }
  std::string reason;
  if (copied && prepareTable(db, reason)) return db;
  // Whatever the copy brought is of no use: start the memory store empty.
  sqlite3_close(db);
  copied = false;
  db = openMemory();
  if (db && !prepareTable(db, reason)) {
    sqlite3_close(db);
    db = nullptr;
  }
  return db;
}

sqlite3* openMemoryCopyOfFile(const std::string& file, bool& copied) {
  sqlite3* source = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &source, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(source);
    source = nullptr;
  }
  sqlite3* db = openMemoryCopy(source, copied);
  sqlite3_close(source);
  return db;
}

}  // namespace lh::storefile
