#pragma once
// The persistent key-value store every saved value lives in, on SQLite.
// One row per key with its kind; each set is committed at once (WAL journal, synchronous NORMAL,
// so an app crash loses nothing whose set has returned), unless a Transaction is open: then the
// sets land together when it ends. A value reads back as it was set, or as the caller's
// default: a value stored with another kind, or whose stored form does not fit its kind (text
// in an int row, NULL anywhere), reads as absent. Keys and texts are kept byte for byte.
// Bad files never stop the game: see the constructor.
// Main thread only, like the rest of the game: a store is not shared between threads.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstdint>
#include <memory>
#include <string>

namespace lh {

class PreferenceStore {
 public:
  // The kinds a value can be stored with; the number is what the file records per row.
  enum class Kind { Int = 1, Long = 2, Float = 3, Text = 4, Bool = 5, Vector3 = 6, Rotation = 7 };

  // The store the game uses, opened on first use at paths::dataFolder() + "/prefs.db".
  static PreferenceStore& current();
  // Replaces the current store by one at this file (tests, --profile); ":memory:" gives a store
  // that lives in memory only. The previous store is closed first. Never throws.
  static void openCurrent(const std::string& file);

  // Opens or creates the store at `file`. A file that is not a database, fails its integrity
  // check or holds a table of another shape is moved aside as "<file>.damaged-<timestamp>"
  // (one log line says so) and a fresh store is created. A write-ahead log left beside the file
  // that belongs to another store, or to an older state of this one, is moved aside as
  // "<file>-wal.foreign-<timestamp>" (logged) instead of being replayed into it. In a folder
  // that cannot be written, the saved values are read as they are and kept in memory ("profile
  // folder is read-only"). If no store can be written at all, the store keeps values in memory
  // and logs once that progress is not being saved.
  explicit PreferenceStore(const std::string& file);
  ~PreferenceStore();
  PreferenceStore(const PreferenceStore&) = delete;
  PreferenceStore& operator=(const PreferenceStore&) = delete;

  // Each get returns `fallback` when the key is absent or stored with another kind.
  int getInt(const std::string& key, int fallback = 0) const;
  std::int64_t getLong(const std::string& key, std::int64_t fallback = 0) const;
  float getFloat(const std::string& key, float fallback = 0) const;
  std::string getString(const std::string& key, const std::string& fallback = "") const;
  bool getBool(const std::string& key, bool fallback = false) const;
  glm::vec3 getVector3(const std::string& key, glm::vec3 fallback = {}) const;
  glm::quat getRotation(const std::string& key, glm::quat fallback = glm::quat(1, 0, 0, 0)) const;

  // Each set replaces the key's row (value and kind) and is committed before it returns (or with
  // the open Transaction). A NaN (in a float, vector or rotation) is refused with a warning and
  // the key keeps its value: it could not be read back as the number it was.
  void setInt(const std::string& key, int value);
  void setLong(const std::string& key, std::int64_t value);
  void setFloat(const std::string& key, float value);
  void setString(const std::string& key, const std::string& value);
  void setBool(const std::string& key, bool value);
  void setVector3(const std::string& key, glm::vec3 value);
  void setRotation(const std::string& key, glm::quat value);

  // Writes that belong together (a save, a job taken, a purchase, a payout) commit as one:
  //   { PreferenceStore::Transaction save;  // BEGIN IMMEDIATE
  //     store.setLong(time...); store.setVector3(position...); }  // COMMIT at the scope's end
  // A kill or power cut in between leaves all of them or none. A Transaction opened while one
  // is open joins it, so a helper that saves several keys may open its own and still be part of
  // a larger save; only the outermost commits. A scope left by an exception rolls the whole
  // outermost transaction back, as does rollback(). Reads inside see the writes made so far.
  class Transaction {
   public:
    explicit Transaction(PreferenceStore& store = current());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    // Drops every write of the outermost transaction when it ends (nothing of it lands).
    void rollback();

   private:
    PreferenceStore& store_;
    int exceptions_;  // uncaught when opened: more at the end means the scope is unwinding
  };

  bool hasKey(const std::string& key) const;
  void deleteKey(const std::string& key);
  void deleteAll();

  // Forces everything committed onto the disk; call when the app goes to the background or
  // quits, so that a power cut afterwards loses nothing either.
  void sync();

  // False once the file could not be opened or a write failed (read-only or full disk): values
  // then live in memory only, starting from what the file held.
  bool isPersisting() const;
  const std::string& file() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lh
