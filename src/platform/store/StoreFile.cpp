#include "platform/store/StoreFile.h"

#include "platform/core/Clock.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace lh::storefile {
namespace {

// WITHOUT ROWID: the key is the only lookup, so the table is the key's index itself.
constexpr const char* createTable =
    "CREATE TABLE IF NOT EXISTS prefs ("
    "key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, value) WITHOUT ROWID";
constexpr const char* shapeCheck = "SELECT key, kind, value FROM prefs LIMIT 0";

// The store folds the log into the file itself every 256 pages (see PreferenceStore); the file is
// then cut back to 1 MiB, so a profile holds a few kilobytes plus at most that much log, even
// after a crash, and none after a sync.
constexpr const char* boundedLog = "PRAGMA journal_size_limit=1048576";

// Which store a file is (application_id, drawn when the file is made; 0 for files made before
// stamps) and how many logs of it came before (user_version).
struct Stamp {
  std::int64_t id = 0;
  std::int64_t logs = 0;
};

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

std::int64_t queryNumber(sqlite3* db, const char* sql, bool& ok) {
  std::string text;
  ok = queryText(db, sql, text) == SQLITE_OK && !text.empty();
  return ok ? std::stoll(text) : 0;
}

bool readStamp(sqlite3* db, Stamp& stamp) {
  bool idRead = false, logsRead = false;
  stamp.id = queryNumber(db, "PRAGMA application_id", idRead);
  stamp.logs = queryNumber(db, "PRAGMA user_version", logsRead);
  return idRead && logsRead;
}

// The file as it lies, without its log: immutable opens read no log and take no locks.
std::string immutableUri(const std::string& file) {
  std::string uri = "file:";
  for (char c : file) {
    if (c == '?' || c == '#' || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

sqlite3* openImmutable(const std::string& file) {
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(immutableUri(file).c_str(), &db, flags, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return nullptr;
  }
  return db;
}

// What the file says of itself without the log beside it, and whether it is sound alone.
struct MainFile {
  bool sound = false;
  Stamp stamp;
};

MainFile mainFileAlone(const std::string& file) {
  MainFile main;
  sqlite3* db = openImmutable(file);
  std::string verdict;
  main.sound = db && queryText(db, "PRAGMA integrity_check(1)", verdict) == SQLITE_OK &&
               verdict == "ok" && readStamp(db, main.stamp);
  sqlite3_close(db);
  return main;
}

bool hasLeftoverLog(const std::string& file) {
  std::error_code ignored;
  return std::filesystem::file_size(file + "-wal", ignored) > 0 && !ignored;
}

// A log that replays into something other than the file's own later state is not its log: it
// names another store, goes back in time, or leaves a file that fails its check.
bool logBelongs(sqlite3* db, const MainFile& main, bool replayedSound) {
  Stamp replayed;
  if (!replayedSound || !readStamp(db, replayed)) return false;
  return main.stamp.id == 0 || (replayed.id == main.stamp.id && replayed.logs >= main.stamp.logs);
}

// New files get an identity of their own, so that their logs can be told from others'.
bool giveIdentity(sqlite3* db) {
  bool ok = false;
  if (queryNumber(db, "PRAGMA application_id", ok) != 0 || !ok) return ok;
  std::random_device device;
  const std::int32_t id = std::int32_t(device() & 0x7fffffff) | 1;
  const std::string sql = "PRAGMA application_id=" + std::to_string(id);
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) return false;
  // Into the file itself at once: the identity is what a later log is checked against.
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  return true;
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
  // Judged before the log is read: once a connection has read it, closing would fold it in.
  const bool leftoverLog = hasLeftoverLog(file);
  const MainFile main = leftoverLog ? mainFileAlone(file) : MainFile{};
  sqlite3* db = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
  if (sqlite3_open_v2(file.c_str(), &db, flags, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }
  sqlite3_extended_result_codes(db, 1);
  // Until the log is known to be the file's own, closing must leave both as they are.
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  // The game is the file's only user: holding its lock for the whole run spares every get the
  // shared-memory locking of WAL (about five times faster), and a second copy of the game
  // running on the same folder is refused instead of overwriting this one's progress.
  sqlite3_busy_timeout(db, 250);
  if (sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }

  // The first read of the file is where a file that is not a database shows itself.
  std::string verdict;
  const int checked = queryText(db, "PRAGMA integrity_check(1)", verdict);
  if (leftoverLog && main.sound && !logBelongs(db, main, checked == SQLITE_OK && verdict == "ok")) {
    return fail(db, Problem::ForeignLog, "its log belongs to another store or an older state");
  }
  if (checked != SQLITE_OK) return fail(db, classify(checked), lastError(db));
  if (verdict != "ok") return fail(db, Problem::Damaged, "integrity check: " + verdict);
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);

  // Checked before anything is changed, so a file we move aside keeps the bytes it had.
  std::string reason;
  if (hasTable(db) && !tableFits(db, reason)) return fail(db, Problem::Damaged, reason);

  std::string mode;
  if (int code = queryText(db, "PRAGMA journal_mode=WAL", mode); code != SQLITE_OK) {
    return fail(db, classify(code), lastError(db));
  }
  if (sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr) != SQLITE_OK ||
      sqlite3_exec(db, boundedLog, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(db, Problem::Unavailable, lastError(db));
  }
  if (!prepareTable(db, reason)) return fail(db, classify(sqlite3_extended_errcode(db)), reason);
  if (!giveIdentity(db)) return fail(db, classify(sqlite3_extended_errcode(db)), lastError(db));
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

bool stampCommit(sqlite3* db) {
  bool ok = false;
  const std::int64_t logs = queryNumber(db, "PRAGMA user_version", ok);
  if (!ok) return false;
  // user_version is a 32-bit field; wrapping would read as going back in time.
  const std::int64_t next = logs >= 0x7fffffff ? 0x7fffffff : logs + 1;
  const std::string sql = "PRAGMA user_version=" + std::to_string(next);
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool folderIsReadOnly(const std::string& file) {
  if (file == ":memory:") return false;
  const std::filesystem::path path(file);
  std::string folder = path.parent_path().string();
  if (folder.empty()) folder = ".";
  // Only a folder that is there and refuses writes: a missing one is another problem.
  if (access(folder.c_str(), F_OK) != 0) return false;
  if (access(folder.c_str(), W_OK) != 0) return errno == EACCES || errno == EROFS || errno == EPERM;
  return access(file.c_str(), F_OK) == 0 && access(file.c_str(), W_OK) != 0;
}

std::string moveLogAside(const std::string& file, std::string& error) {
  namespace fs = std::filesystem;
  const std::string base = file + "-wal.foreign-" + timestamp();
  std::string target = base;
  for (int n = 2; fs::exists(target) && n < 1000; ++n) target = base + "-" + std::to_string(n);
  std::error_code failure;
  fs::rename(file + "-wal", target, failure);
  if (failure) {
    error = failure.message();
    return "";
  }
  return target;
}

sqlite3* openMemoryCopyOfFile(const std::string& file, bool immutable, bool& copied) {
  sqlite3* source = nullptr;
  if (immutable) {
    source = openImmutable(file);
  } else if (sqlite3_open_v2(file.c_str(), &source, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                             nullptr) != SQLITE_OK) {
    sqlite3_close(source);
    source = nullptr;
  }
  sqlite3* db = openMemoryCopy(source, copied);
  sqlite3_close(source);
  return db;
}

}  // namespace lh::storefile
