#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/ProfilePersistence.h"
#include "platform/store/StoreFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

namespace lh {
namespace {

constexpr const char* selectSql = "SELECT kind, value FROM prefs WHERE key = ?1";
constexpr const char* upsertSql =
    "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET kind = excluded.kind, value = excluded.value";
constexpr const char* existsSql = "SELECT 1 FROM prefs WHERE key = ?1";
constexpr const char* deleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* deleteAllSql = "DELETE FROM prefs";

// Resets a statement when the scope ends, so every early return leaves it ready for reuse.
struct ResetOnExit {
  sqlite3_stmt* stmt;
  ~ResetOnExit() {
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
  }
};

void bindKey(sqlite3_stmt* stmt, const std::string& key) {
  // The key outlives the statement's use: the statement is reset before this call's caller ends.
  sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// A value as SQLite binds it; vectors and rotations are packed floats (x, y, z[, w]). The bytes
// are owned: a change inside a transaction is kept to be made again if the file fails.
struct Value {
  enum class Column { Integer, Real, Text, Blob } column = Column::Integer;
  std::int64_t integer = 0;
  double real = 0;
  std::string bytes;
};

Value integerValue(std::int64_t number) { return Value{Value::Column::Integer, number}; }
Value realValue(double number) { return Value{Value::Column::Real, 0, number}; }
Value bytesValue(Value::Column column, const void* data, std::size_t size) {
  return Value{column, 0, 0, std::string(static_cast<const char*>(data), size)};
}

void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
  switch (value.column) {
    case Value::Column::Integer:
      sqlite3_bind_int64(stmt, index, value.integer);
      break;
    case Value::Column::Real:
      sqlite3_bind_double(stmt, index, value.real);
      break;
    case Value::Column::Text:
      // An empty text still gets a pointer, or SQLite would store NULL instead of "".
      sqlite3_bind_text64(stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_STATIC,
                          SQLITE_UTF8);
      break;
    case Value::Column::Blob:
      sqlite3_bind_blob64(stmt, index, value.bytes.data(), value.bytes.size(), SQLITE_STATIC);
      break;
  }
}

// The storage class a kind's value has in the file; a row whose value has another one (text in
// an int row, NULL anywhere) was not written by a set of that kind and reads as absent.
int columnTypeOf(PreferenceStore::Kind kind) {
  using Kind = PreferenceStore::Kind;
  switch (kind) {
    case Kind::Int:
    case Kind::Long:
    case Kind::Bool:
      return SQLITE_INTEGER;
    case Kind::Float:
      return SQLITE_FLOAT;
    case Kind::Text:
      return SQLITE_TEXT;
    case Kind::Vector3:
    case Kind::Rotation:
      return SQLITE_BLOB;
  }
  return SQLITE_NULL;
}

std::string columnBytes(sqlite3_stmt* stmt, int column) {
  const void* data = sqlite3_column_blob(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  return data ? std::string(static_cast<const char*>(data), std::size_t(size)) : std::string();
}

// Reads `count` packed floats; false when the stored blob has another size.
bool columnFloats(sqlite3_stmt* stmt, int column, float* out, std::size_t count) {
  const void* data = sqlite3_column_blob(stmt, column);
  const int size = sqlite3_column_bytes(stmt, column);
  if (!data || std::size_t(size) != count * sizeof(float)) return false;
  std::memcpy(out, data, count * sizeof(float));
  return true;
}

bool anyNaN(const float* values, std::size_t count) {
  return std::any_of(values, values + count, [](float v) { return std::isnan(v); });
}

// A NaN cannot be read back as the value it was (SQLite keeps a NaN float as NULL), and no
// saved quantity of the game is one: such a set is a fault upstream and is refused.
bool refusedNaN(const std::string& key, const float* values, std::size_t count) {
  if (!anyNaN(values, count)) return false;
  log::warning("Saved data: refused to store NaN under the key \"" + key +
               "\"; it keeps its value");
  return true;
}

std::unique_ptr<PreferenceStore>& currentSlot() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

bool execute(sqlite3* db, const char* sql) {
  return db && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

}  // namespace

struct PreferenceStore::Impl {
  // One change of the table, kept whole while a transaction is open.
  struct Change {
    enum class Op { Upsert, Remove, RemoveAll } op;
    std::string key;
    Kind kind = Kind::Int;
    Value value;
  };

  std::string file;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* exists = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool persisting = false;
  int depth = 0;                // open Transactions, nested ones joined
  bool doomed = false;          // the outermost ends in a rollback
  std::vector<Change> pending;  // the open transaction's changes, while persisting
  bool syncWanted = false;      // sync() was called inside a transaction
  bool stampNext = true;        // the next commit starts a new log (see storefile::stampCommit)

  explicit Impl(std::string path) : file(std::move(path)) { open(); }
  ~Impl() {
    if (depth > 0) execute(db, "ROLLBACK");
    close();
  }

  void open();
  void openReadOnlyFolder();
  void useMemory(sqlite3* memory, const std::string& why);
  void stopPersisting(const std::string& why);
  bool prepareStatements();
  void finalizeStatements();
  void close();

  sqlite3_stmt* findRow(const std::string& key, Kind kind) const;
  bool run(const Change& change);
  void write(Change change);
  void begin();
  void end(bool keep);
  void commit();
  void checkpoint();
  static int logGrew(void* self, sqlite3* db, const char* name, int pages);
  void moveToMemoryKeeping(const std::string& why);
};

void PreferenceStore::Impl::open() {
  if (storefile::folderIsReadOnly(file)) return openReadOnlyFolder();
  storefile::OpenResult opened = storefile::openChecked(file);
  if (opened.problem == storefile::Problem::ForeignLog) {
    std::string error;
    const std::string movedTo = storefile::moveLogAside(file, error);
    if (movedTo.empty()) {
      bool copied = false;
      useMemory(
          storefile::openMemoryCopyOfFile(file, true, copied),
          "a log beside it does not belong to it and could not be moved aside (" + error + ")");
      return;
    }
    log::error("Saved data " + file + ": the log beside it does not belong to it (" +
               opened.reason + "); moved it to " + movedTo + " and opened the file without it");
    opened = storefile::openChecked(file);
  }
  if (opened.problem == storefile::Problem::Damaged) {
    std::string error;
    const std::string movedTo = storefile::moveAside(file, error);
    if (movedTo.empty()) {
      bool copied = false;
      useMemory(storefile::openMemoryCopy(nullptr, copied),
                "the file is damaged (" + opened.reason + ") and could not be moved aside (" +
                    error + ")");
      return;
    }
    log::error("Saved data " + file + " is damaged (" + opened.reason + "); moved it to " +
               movedTo + " and started with fresh saved data");
    opened = storefile::openChecked(file);
  }
  if (opened.problem != storefile::Problem::None) {
    bool copied = false;
    sqlite3* memory = storefile::openMemoryCopyOfFile(file, false, copied);
    useMemory(memory, "the file cannot be opened for writing (" + opened.reason + ")" +
                          (copied ? "; playing on with the values it held" : ""));
    return;
  }
  if (!opened.reason.empty()) log::warning("Saved data " + file + ": " + opened.reason);
  db = opened.db;
  persisting = true;
  sqlite3_wal_hook(db, &Impl::logGrew, this);
  if (!prepareStatements()) stopPersisting("its statements could not be prepared");
}

// The saved progress is shown as it lies on the disk (no lock, no file made beside it) and the
// game plays on in memory.
void PreferenceStore::Impl::openReadOnlyFolder() {
  bool copied = false;
  sqlite3* memory = storefile::openMemoryCopyOfFile(file, true, copied);
  useMemory(memory, std::string("profile folder is read-only") +
                        (copied ? "; showing the progress saved in it" : ""));
}

// Continues on an in-memory database and logs the one line that says progress is not saved.
void PreferenceStore::Impl::useMemory(sqlite3* memory, const std::string& why) {
  close();
  db = memory;
  persisting = false;
  log::error("Saved data " + file + ": " + why +
             ". Progress is not being saved; the game keeps running on values in memory");
  // Should not even memory work, every get yields its default and every set is dropped.
  if (!prepareStatements()) close();
}

// A write failed (read-only or full disk): go on in memory from what the file holds now.
void PreferenceStore::Impl::stopPersisting(const std::string& why) {
  finalizeStatements();  // the copy needs the source without pending statements
  bool copied = false;
  sqlite3* memory = storefile::openMemoryCopy(db, copied);
  useMemory(memory, "writing failed: " + why +
                        (copied ? "" : "; the values it held could not be kept either"));
}

bool PreferenceStore::Impl::prepareStatements() {
  if (!db) return false;
  const std::pair<const char*, sqlite3_stmt**> statements[] = {
      {selectSql, &select}, {upsertSql, &upsert},       {existsSql, &exists},
      {deleteSql, &remove}, {deleteAllSql, &removeAll},
  };
  for (auto& [sql, stmt] : statements) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, stmt, nullptr) != SQLITE_OK) {
      return false;
    }
  }
  return true;
}

void PreferenceStore::Impl::finalizeStatements() {
  for (sqlite3_stmt** stmt : {&select, &upsert, &exists, &remove, &removeAll}) {
    sqlite3_finalize(*stmt);
    *stmt = nullptr;
  }
}

void PreferenceStore::Impl::close() {
  finalizeStatements();
  sqlite3_close(db);
  db = nullptr;
}

// Returns the select statement positioned on the key's row when the row has `kind` and a value
// of that kind's storage class; the caller reads the value and resets the statement. Null when
// absent, of another kind or form, or on error.
sqlite3_stmt* PreferenceStore::Impl::findRow(const std::string& key, Kind kind) const {
  if (!select) return nullptr;
  bindKey(select, key);
  if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int64(select, 0) == int(kind) &&
      sqlite3_column_type(select, 1) == columnTypeOf(kind)) {
    return select;
  }
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return nullptr;
}

bool PreferenceStore::Impl::run(const Change& change) {
  sqlite3_stmt* stmt = change.op == Change::Op::Upsert   ? upsert
                       : change.op == Change::Op::Remove ? remove
                                                         : removeAll;
  if (!stmt) return false;
  ResetOnExit reset{stmt};
  if (change.op != Change::Op::RemoveAll) bindKey(stmt, change.key);
  if (change.op == Change::Op::Upsert) {
    sqlite3_bind_int(stmt, 2, int(change.kind));
    bindValue(stmt, 3, change.value);
  }
  return sqlite3_step(stmt) == SQLITE_DONE;
}

// Makes a change inside a transaction (the caller's, or one of its own); when the file refuses
// it, the store moves to memory and the change is made there, so the game sees its value either
// way.
void PreferenceStore::Impl::write(Change change) {
  begin();
  if (run(change)) {
    if (persisting) pending.push_back(std::move(change));
  } else if (persisting) {
    moveToMemoryKeeping(storefile::lastError(db));
    run(change);
  }
  end(true);
}

void PreferenceStore::Impl::begin() {
  if (depth++ > 0) return;
  doomed = false;
  pending.clear();
  // IMMEDIATE: the write lock is taken now, so the commit cannot fail for want of it.
  if (!execute(db, "BEGIN IMMEDIATE") && persisting) {
    moveToMemoryKeeping("a transaction could not begin (" + storefile::lastError(db) + ")");
  }
}

void PreferenceStore::Impl::end(bool keep) {
  if (!keep) doomed = true;
  if (--depth > 0) return;
  if (doomed) {
    execute(db, "ROLLBACK");
    pending.clear();
    return;
  }
  commit();
}

void PreferenceStore::Impl::commit() {
  const bool startsLog = stampNext;
  stampNext = false;  // a checkpoint during the commit sets it again
  if ((!startsLog || storefile::stampCommit(db)) && execute(db, "COMMIT")) {
    pending.clear();
    if (syncWanted) checkpoint();
    if (persisting) persistProfileSoon();
    return;
  }
  stampNext = true;
  if (!persisting) {
    execute(db, "ROLLBACK");
    return;
  }
  // The file refused the commit (full disk, read-only): nothing of the transaction landed, and
  // the game still sees all of it, from memory.
  const std::string why = storefile::lastError(db);
  ++depth;
  moveToMemoryKeeping(why);
  --depth;
  execute(db, "COMMIT");
}

void PreferenceStore::Impl::checkpoint() {
  syncWanted = false;
  if (!persisting) return;
  // A full checkpoint syncs the log, copies it into the database file and syncs that too;
  // TRUNCATE then empties the log, so the profile is the file alone until the next write.
  const int code =
      sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
  if (code != SQLITE_OK && code != SQLITE_BUSY) {
    log::warning("Saved data " + file + " could not be synced: " + storefile::lastError(db));
  }
  stampNext = true;
  persistProfileNow();
}

// After each commit to the file: a log of 256 pages (1 MiB) is folded into the file. The store does
// this itself rather than through SQLite's automatic checkpoint, to know that the next commit
// starts a new log. A checkpoint syncs twice, so it comes rarely: a set costs tens of microseconds,
// a checkpoint milliseconds on a phone's flash.
int PreferenceStore::Impl::logGrew(void* self, sqlite3* db, const char*, int pages) {
  constexpr int pagesBeforeCheckpoint = 256;
  if (pages < pagesBeforeCheckpoint) return SQLITE_OK;
  sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
  static_cast<Impl*>(self)->stampNext = true;
  return SQLITE_OK;
}

// Leaves the file for memory in the middle of a transaction: the file's transaction is rolled
// back, the memory copy is made from what the file holds, and the changes of the transaction so
// far are made again in memory, inside a transaction there.
void PreferenceStore::Impl::moveToMemoryKeeping(const std::string& why) {
  if (db && !sqlite3_get_autocommit(db)) execute(db, "ROLLBACK");
  std::vector<Change> replay = std::move(pending);
  pending.clear();
  stopPersisting(why);
  if (depth > 0) execute(db, "BEGIN");
  for (const Change& change : replay) run(change);
}

PreferenceStore& PreferenceStore::current() {
  auto& store = currentSlot();
  if (!store) store = std::make_unique<PreferenceStore>(paths::dataFolder() + "/prefs.db");
  return *store;
}

void PreferenceStore::openCurrent(const std::string& file) {
  auto& store = currentSlot();
  store.reset();
  store = std::make_unique<PreferenceStore>(file);
}

PreferenceStore::PreferenceStore(const std::string& file) : impl_(std::make_unique<Impl>(file)) {}
PreferenceStore::~PreferenceStore() = default;

int PreferenceStore::getInt(const std::string& key, int fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Int);
  if (!row) return fallback;
  ResetOnExit reset{row};
  const std::int64_t value = sqlite3_column_int64(row, 1);
  const bool fits =
      value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
  return fits ? int(value) : fallback;
}

std::int64_t PreferenceStore::getLong(const std::string& key, std::int64_t fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Long);
  if (!row) return fallback;
  ResetOnExit reset{row};
  return sqlite3_column_int64(row, 1);
}

float PreferenceStore::getFloat(const std::string& key, float fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Float);
  if (!row) return fallback;
  ResetOnExit reset{row};
  // Written from a float, so a double beyond the float range was not written by setFloat.
  const double value = sqlite3_column_double(row, 1);
  const bool fits = std::isinf(value) || std::abs(value) <= std::numeric_limits<float>::max();
  return fits ? float(value) : fallback;
}

std::string PreferenceStore::getString(const std::string& key, const std::string& fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Text);
  if (!row) return fallback;
  ResetOnExit reset{row};
  return columnBytes(row, 1);
}

bool PreferenceStore::getBool(const std::string& key, bool fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Bool);
  if (!row) return fallback;
  ResetOnExit reset{row};
  const std::int64_t value = sqlite3_column_int64(row, 1);
  return value == 0 || value == 1 ? value == 1 : fallback;
}

glm::vec3 PreferenceStore::getVector3(const std::string& key, glm::vec3 fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Vector3);
  if (!row) return fallback;
  ResetOnExit reset{row};
  float xyz[3];
  if (!columnFloats(row, 1, xyz, 3) || anyNaN(xyz, 3)) return fallback;
  return glm::vec3(xyz[0], xyz[1], xyz[2]);
}

glm::quat PreferenceStore::getRotation(const std::string& key, glm::quat fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Rotation);
  if (!row) return fallback;
  ResetOnExit reset{row};
  float xyzw[4];
  if (!columnFloats(row, 1, xyzw, 4) || anyNaN(xyzw, 4)) return fallback;
  return glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]);
}

void PreferenceStore::setInt(const std::string& key, int value) {
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Int, integerValue(value)});
}

void PreferenceStore::setLong(const std::string& key, std::int64_t value) {
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Long, integerValue(value)});
}

void PreferenceStore::setFloat(const std::string& key, float value) {
  if (refusedNaN(key, &value, 1)) return;
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Float, realValue(value)});
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Text,
                bytesValue(Value::Column::Text, value.data(), value.size())});
}

void PreferenceStore::setBool(const std::string& key, bool value) {
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Bool, integerValue(value ? 1 : 0)});
}

void PreferenceStore::setVector3(const std::string& key, glm::vec3 value) {
  const float xyz[3] = {value.x, value.y, value.z};
  if (refusedNaN(key, xyz, 3)) return;
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Vector3,
                bytesValue(Value::Column::Blob, xyz, sizeof xyz)});
}

void PreferenceStore::setRotation(const std::string& key, glm::quat value) {
  const float xyzw[4] = {value.x, value.y, value.z, value.w};
  if (refusedNaN(key, xyzw, 4)) return;
  impl_->write({Impl::Change::Op::Upsert, key, Kind::Rotation,
                bytesValue(Value::Column::Blob, xyzw, sizeof xyzw)});
}

bool PreferenceStore::hasKey(const std::string& key) const {
  sqlite3_stmt* stmt = impl_->exists;
  if (!stmt) return false;
  ResetOnExit reset{stmt};
  bindKey(stmt, key);
  return sqlite3_step(stmt) == SQLITE_ROW;
}

void PreferenceStore::deleteKey(const std::string& key) {
  impl_->write({Impl::Change::Op::Remove, key});
}

void PreferenceStore::deleteAll() { impl_->write({Impl::Change::Op::RemoveAll}); }

PreferenceStore::Transaction::Transaction(PreferenceStore& store)
    : store_(store), exceptions_(std::uncaught_exceptions()) {
  store_.impl_->begin();
}

PreferenceStore::Transaction::~Transaction() {
  store_.impl_->end(std::uncaught_exceptions() <= exceptions_);
}

void PreferenceStore::Transaction::rollback() { store_.impl_->doomed = true; }

void PreferenceStore::sync() {
  // A checkpoint cannot run inside a transaction: it runs once the outermost one has landed.
  if (impl_->depth > 0) {
    impl_->syncWanted = true;
    return;
  }
  impl_->checkpoint();
}

bool PreferenceStore::isPersisting() const { return impl_->persisting; }
const std::string& PreferenceStore::file() const { return impl_->file; }

}  // namespace lh
