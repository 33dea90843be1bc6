#include "platform/store/PreferenceStore.h"

#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/store/StoreFile.h"

#include <cstring>
#include <limits>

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

// A value as SQLite binds it; vectors and rotations are packed floats (x, y, z[, w]).
struct Value {
  enum class Column { Integer, Real, Text, Blob } column;
  std::int64_t integer = 0;
  double real = 0;
  const void* bytes = nullptr;
  std::size_t size = 0;
};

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
      sqlite3_bind_text64(stmt, index, value.size ? static_cast<const char*>(value.bytes) : "",
                          value.size, SQLITE_STATIC, SQLITE_UTF8);
      break;
    case Value::Column::Blob:
      sqlite3_bind_blob64(stmt, index, value.bytes, value.size, SQLITE_STATIC);
      break;
  }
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

std::unique_ptr<PreferenceStore>& currentSlot() {
  static std::unique_ptr<PreferenceStore> store;
  return store;
}

}  // namespace

struct PreferenceStore::Impl {
  using Statement = sqlite3_stmt* Impl::*;

  std::string file;
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* exists = nullptr;
  sqlite3_stmt* remove = nullptr;
  sqlite3_stmt* removeAll = nullptr;
  bool persisting = false;

  explicit Impl(std::string path) : file(std::move(path)) { open(); }
  ~Impl() { close(); }

  void open();
  void useMemory(sqlite3* memory, const std::string& why);
  void stopPersisting(const std::string& why);
  bool prepareStatements();
  void finalizeStatements();
  void close();

  sqlite3_stmt* findRow(const std::string& key, Kind kind) const;
  bool run(Statement which, const std::string* key, const Kind* kind, const Value* value);
  void write(Statement which, const std::string* key, const Kind* kind, const Value* value);
};

void PreferenceStore::Impl::open() {
  storefile::OpenResult opened = storefile::openChecked(file);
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
    sqlite3* memory = storefile::openMemoryCopyOfFile(file, copied);
    useMemory(memory, "the file cannot be opened for writing (" + opened.reason + ")" +
                          (copied ? "; playing on with the values it held" : ""));
    return;
  }
  if (!opened.reason.empty()) log::warning("Saved data " + file + ": " + opened.reason);
  db = opened.db;
  persisting = true;
  if (!prepareStatements()) stopPersisting("its statements could not be prepared");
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

// Returns the select statement positioned on the key's row when the row has `kind`; the caller
// reads the value and resets the statement. Null when absent, of another kind, or on error.
sqlite3_stmt* PreferenceStore::Impl::findRow(const std::string& key, Kind kind) const {
  if (!select) return nullptr;
  bindKey(select, key);
  if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == int(kind)) {
    return select;
  }
  sqlite3_reset(select);
  sqlite3_clear_bindings(select);
  return nullptr;
}

bool PreferenceStore::Impl::run(Statement which, const std::string* key, const Kind* kind,
                                const Value* value) {
  sqlite3_stmt* stmt = this->*which;
  if (!stmt) return false;
  ResetOnExit reset{stmt};
  if (key) bindKey(stmt, *key);
  if (kind) sqlite3_bind_int(stmt, 2, int(*kind));
  if (value) bindValue(stmt, 3, *value);
  return sqlite3_step(stmt) == SQLITE_DONE;
}

// Runs a change; when the file refuses it, the store moves to memory and the change is made there,
// so the game sees its value either way.
void PreferenceStore::Impl::write(Statement which, const std::string* key, const Kind* kind,
                                  const Value* value) {
  if (run(which, key, kind, value) || !persisting) return;
  stopPersisting(storefile::lastError(db));
  run(which, key, kind, value);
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
  return sqlite3_column_int(row, 1);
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
  // SQLite keeps a NaN as NULL; reading it back as NaN keeps a set-then-get exact.
  if (sqlite3_column_type(row, 1) == SQLITE_NULL) return std::numeric_limits<float>::quiet_NaN();
  return float(sqlite3_column_double(row, 1));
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
  return sqlite3_column_int64(row, 1) != 0;
}

glm::vec3 PreferenceStore::getVector3(const std::string& key, glm::vec3 fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Vector3);
  if (!row) return fallback;
  ResetOnExit reset{row};
  float xyz[3];
  return columnFloats(row, 1, xyz, 3) ? glm::vec3(xyz[0], xyz[1], xyz[2]) : fallback;
}

glm::quat PreferenceStore::getRotation(const std::string& key, glm::quat fallback) const {
  sqlite3_stmt* row = impl_->findRow(key, Kind::Rotation);
  if (!row) return fallback;
  ResetOnExit reset{row};
  float xyzw[4];
  return columnFloats(row, 1, xyzw, 4) ? glm::quat(xyzw[3], xyzw[0], xyzw[1], xyzw[2]) : fallback;
}

void PreferenceStore::setInt(const std::string& key, int value) {
  const Kind kind = Kind::Int;
  const Value bound{Value::Column::Integer, value};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setLong(const std::string& key, std::int64_t value) {
  const Kind kind = Kind::Long;
  const Value bound{Value::Column::Integer, value};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setFloat(const std::string& key, float value) {
  const Kind kind = Kind::Float;
  const Value bound{Value::Column::Real, 0, double(value)};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setString(const std::string& key, const std::string& value) {
  const Kind kind = Kind::Text;
  const Value bound{Value::Column::Text, 0, 0, value.data(), value.size()};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setBool(const std::string& key, bool value) {
  const Kind kind = Kind::Bool;
  const Value bound{Value::Column::Integer, value ? 1 : 0};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setVector3(const std::string& key, glm::vec3 value) {
  const Kind kind = Kind::Vector3;
  const float xyz[3] = {value.x, value.y, value.z};
  const Value bound{Value::Column::Blob, 0, 0, xyz, sizeof xyz};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

void PreferenceStore::setRotation(const std::string& key, glm::quat value) {
  const Kind kind = Kind::Rotation;
  const float xyzw[4] = {value.x, value.y, value.z, value.w};
  const Value bound{Value::Column::Blob, 0, 0, xyzw, sizeof xyzw};
  impl_->write(&Impl::upsert, &key, &kind, &bound);
}

bool PreferenceStore::hasKey(const std::string& key) const {
  sqlite3_stmt* stmt = impl_->exists;
  if (!stmt) return false;
  ResetOnExit reset{stmt};
  bindKey(stmt, key);
  return sqlite3_step(stmt) == SQLITE_ROW;
}

void PreferenceStore::deleteKey(const std::string& key) {
  impl_->write(&Impl::remove, &key, nullptr, nullptr);
}

void PreferenceStore::deleteAll() { impl_->write(&Impl::removeAll, nullptr, nullptr, nullptr); }

void PreferenceStore::sync() {
  if (!impl_->persisting) return;
  // A full checkpoint syncs the log, copies it into the database file and syncs that too.
  const int code =
      sqlite3_wal_checkpoint_v2(impl_->db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (code != SQLITE_OK && code != SQLITE_BUSY) {
    log::warning("Saved data " + impl_->file +
                 " could not be synced: " + storefile::lastError(impl_->db));
  }
}

bool PreferenceStore::isPersisting() const { return impl_->persisting; }
const std::string& PreferenceStore::file() const { return impl_->file; }

}  // namespace lh
