/*
 * Checks that the preference store gives back exactly what was set, and gives the caller's
 * fallback where a key, kind or value does not fit. Where persistence matters, a store is closed
 * by ending its scope and the file is read again through a new store or a separate SQLite
 * connection, so the answer cannot come from the first store's memory. A table of hand-written
 * rows, inserted by raw SQL, covers values of the wrong type, size or range. Tests that need no
 * file use SQLite's in-memory database.
 */
#include "platform/store/PreferenceStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <sstream>

namespace lh {
namespace {

using testing::TempDir;

// Compares the bytes because == is too weak here: -0.0f == 0.0f is true, so a store that dropped
// the sign of zero would pass.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs a statement on the file through a connection of its own, as another program would.
void rawExec(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK)
      << sqlite3_errmsg(db);
  sqlite3_close(db);
}

// Gives the first column of the first row as text, so a count of 1 comes back as "1". A failed
// prepare and an empty result both leave "<no row>", and an SQL NULL gives "<null>", so neither
// can pass for an empty string.
std::string rawText(const std::string& file, const std::string& sql) {
  sqlite3* db = nullptr;
  std::string result = "<no row>";
  sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(stmt, 0);
    result = text ? reinterpret_cast<const char*>(text) : "<null>";
  }
  // The text belongs to the statement, so it is copied into result before this. The statement goes
  // before the connection because sqlite3_close refuses while one is still open.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return result;
}

TEST(PreferenceStore, EveryKindSurvivesAReopenExactly) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  const std::string withZero("a\0b", 3);
  // 0xff and 0xfe occur nowhere in valid UTF-8, so this survives only if the bytes are neither
  // checked nor converted; the trailing blanks must stay too.
  const std::string notUtf8("\xff\xfe tail  ");
  const float denormal = std::numeric_limits<float>::denorm_min();
  {
    PreferenceStore store(file);
    store.setInt("int", std::numeric_limits<int>::min());
    store.setLong("long", std::numeric_limits<std::int64_t>::max());
    store.setFloat("float", 0.1f);
    store.setFloat("negative zero", -0.0f);
    store.setFloat("denormal", denormal);
    store.setFloat("infinity", std::numeric_limits<float>::infinity());
    store.setString("trailing", "Refrigerated ");
    store.setString("empty", "");
    store.setString("zero", withZero);
    store.setString("bytes", notUtf8);
    store.setString("euro", "\u20AC 10.000");
    store.setBool("bool", true);
    store.setVector3("vector", {1.5f, -2.25f, 1e-7f});
    store.setRotation("rotation", glm::quat(0.5f, -0.5f, 0.25f, 0.75f));
    EXPECT_TRUE(store.isPersisting());
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.getInt("int", 7), std::numeric_limits<int>::min());
  EXPECT_EQ(store.getLong("long", 7), std::numeric_limits<std::int64_t>::max());
  EXPECT_TRUE(sameBits(store.getFloat("float", 7), 0.1f));
  EXPECT_TRUE(sameBits(store.getFloat("negative zero", 7), -0.0f));
  EXPECT_TRUE(sameBits(store.getFloat("denormal", 7), denormal));
  EXPECT_EQ(store.getFloat("infinity", 7), std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getString("trailing", "x"), "Refrigerated ");
  EXPECT_EQ(store.getString("empty", "x"), "");
  EXPECT_EQ(store.getString("zero", "x"), withZero);
  EXPECT_EQ(store.getString("bytes", "x"), notUtf8);
  EXPECT_EQ(store.getString("euro", "x"), "\u20AC 10.000");
  EXPECT_TRUE(store.getBool("bool", false));
  EXPECT_EQ(store.getVector3("vector"), glm::vec3(1.5f, -2.25f, 1e-7f));
  const glm::quat rotation = store.getRotation("rotation");
  EXPECT_EQ(rotation.w, 0.5f);
  EXPECT_EQ(rotation.x, -0.5f);
  EXPECT_EQ(rotation.y, 0.25f);
  EXPECT_EQ(rotation.z, 0.75f);
}

TEST(PreferenceStore, KeysAreComparedByteForByte) {
  PreferenceStore store(":memory:");
  // The first five keys differ only in case or in one trailing character, which a case-folding or
  // trimming comparison would merge. The zero-byte key needs its length of 13, 12 letters and the
  // zero, or it would equal the first. The key with a quote would break a statement built by
  // pasting the key in.
  const std::string keys[] = {"Refrigerated",
                              "Refrigerated ",
                              "refrigerated",
                              "Refrigerated\t",
                              std::string("Refrigerated\0", 13),
                              "'; DROP TABLE prefs; --",
                              ""};
  // All sets come before the first read, so merged keys are caught: if the first two were one, the
  // second set would overwrite 1 with 2 and the first read would fail.
  for (int i = 0; i < int(std::size(keys)); ++i) store.setInt(keys[i], i + 1);
  for (int i = 0; i < int(std::size(keys)); ++i) EXPECT_EQ(store.getInt(keys[i]), i + 1) << i;
  EXPECT_FALSE(store.hasKey("REFRIGERATED"));
}

TEST(PreferenceStore, MissingKeyOrOtherKindYieldsTheDefault) {
  PreferenceStore store(":memory:");
  // Each kind once as the stored one; every other kind's get must give its fallback.
  const std::function<void()> writers[] = {
      [&] { store.setInt("k", 5); },
      [&] { store.setLong("k", 5); },
      [&] { store.setFloat("k", 5); },
      [&] { store.setString("k", "5"); },
      [&] { store.setBool("k", true); },
      [&] {
        store.setVector3("k", {5, 5, 5});
      },
      [&] { store.setRotation("k", glm::quat(0, 1, 0, 0)); },
  };
  const glm::vec3 vectorFallback(9, 8, 7);
  const glm::quat rotationFallback(0, 0, 0, 1);
  // Each entry is true when that get returned its fallback. The entries stand in the same order as
  // the writers, so one index names the same kind in both.
  auto fallbacksRead = [&] {
    return std::array<bool, 7>{store.getInt("k", -3) == -3,
                               store.getLong("k", -3) == -3,
                               store.getFloat("k", -3) == -3,
                               store.getString("k", "none") == "none",
                               store.getBool("k", false) == false,
                               store.getVector3("k", vectorFallback) == vectorFallback,
                               store.getRotation("k", rotationFallback) == rotationFallback};
  };
  EXPECT_EQ(fallbacksRead(), (std::array<bool, 7>{true, true, true, true, true, true, true}));
  // The key is not deleted between rounds, so each set also has to replace the kind left by the
  // one before. With the int stored, entry 0 must be false and the other six true, even for
  // getLong, where 5 would fit.
  for (int stored = 0; stored < 7; ++stored) {
    writers[stored]();
    const auto read = fallbacksRead();
    for (int kind = 0; kind < 7; ++kind) {
      EXPECT_EQ(read[kind], kind != stored) << "stored kind " << stored << ", read kind " << kind;
    }
  }
}

// Rows another program (or a damaged write) left with a value that no set of their kind makes.
struct StoredRow {
  // Pasted into the INSERT as it stands, so text carries its own quotes, and NULL or an x'..' blob
  // can be given too.
  const char* value;  // as SQL
  PreferenceStore::Kind kind;
  std::string (*read)(const PreferenceStore& store);  // the get of that kind, with a fallback
  const char* expected;
};

std::string asText(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The rows with 42 and 0.5 are good values that must come through; the others must give the
// fallback. 4294967296 is 2 to the 32nd, which a plain cut to 32 bits would turn into 0, and 1e300
// is a valid double but too large for a float. The text '123456789012' has the 12 bytes of a
// vector, so it is refused for its type and not its length.
const StoredRow storedRows[] = {
    {"42", PreferenceStore::Kind::Int, [](auto& s) { return std::to_string(s.getInt("k", 7)); },
     "42"},
    {"'abc'", PreferenceStore::Kind::Int, [](auto& s) { return std::to_string(s.getInt("k", 7)); },
     "7"},
    {"2.5", PreferenceStore::Kind::Int, [](auto& s) { return std::to_string(s.getInt("k", 7)); },
     "7"},
    {"NULL", PreferenceStore::Kind::Int, [](auto& s) { return std::to_string(s.getInt("k", 7)); },
     "7"},
    {"4294967296", PreferenceStore::Kind::Int,
     [](auto& s) { return std::to_string(s.getInt("k", 7)); }, "7"},
    {"'12'", PreferenceStore::Kind::Long, [](auto& s) { return std::to_string(s.getLong("k", 7)); },
     "7"},
    {"0.5", PreferenceStore::Kind::Float, [](auto& s) { return asText(s.getFloat("k", 7)); },
     "0.5"},
    {"NULL", PreferenceStore::Kind::Float, [](auto& s) { return asText(s.getFloat("k", 7)); }, "7"},
    {"'abc'", PreferenceStore::Kind::Float, [](auto& s) { return asText(s.getFloat("k", 7)); },
     "7"},
    {"5", PreferenceStore::Kind::Float, [](auto& s) { return asText(s.getFloat("k", 7)); }, "7"},
    {"1e300", PreferenceStore::Kind::Float, [](auto& s) { return asText(s.getFloat("k", 7)); },
     "7"},
    {"12", PreferenceStore::Kind::Text, [](auto& s) { return s.getString("k", "x"); }, "x"},
    {"NULL", PreferenceStore::Kind::Text, [](auto& s) { return s.getString("k", "x"); }, "x"},
    {"x'41'", PreferenceStore::Kind::Text, [](auto& s) { return s.getString("k", "x"); }, "x"},
    {"2", PreferenceStore::Kind::Bool,
     [](auto& s) { return std::string(s.getBool("k", true) ? "true" : "false"); }, "true"},
    {"'false'", PreferenceStore::Kind::Bool,
     [](auto& s) { return std::string(s.getBool("k", true) ? "true" : "false"); }, "true"},
    {"x'0000803f'", PreferenceStore::Kind::Vector3,
     [](auto& s) {
       return asText(s.getVector3("k", {7, 7, 7}).x);
     },
     "7"},
    {"'123456789012'", PreferenceStore::Kind::Vector3,
     [](auto& s) {
       return asText(s.getVector3("k", {7, 7, 7}).x);
     },
     "7"},
    {"x'0000c07f0000803f0000803f'", PreferenceStore::Kind::Vector3,
     [](auto& s) {
       return asText(s.getVector3("k", {7, 7, 7}).x);
     },
     "7"},
    {"'abcdabcdabcdabcd'", PreferenceStore::Kind::Rotation,
     [](auto& s) { return asText(s.getRotation("k", glm::quat(7, 0, 0, 0)).w); }, "7"},
};

// The leading :: matters: inside lh, plain testing is lh::testing, the namespace of the test
// helpers.
class StoredValue : public ::testing::TestWithParam<StoredRow> {};

TEST_P(StoredValue, ReadsBackOnlyAsWhatASetOfItsKindWrites) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  { PreferenceStore store(file); }
  const StoredRow& row = GetParam();
  // Values go in by position as key, kind, value, so a new or moved column in prefs has to be
  // followed here.
  rawExec(file, "INSERT INTO prefs VALUES ('k', " + std::to_string(int(row.kind)) + ", " +
                    row.value + ")");
  PreferenceStore store(file);
  EXPECT_EQ(row.read(store), row.expected);
  EXPECT_TRUE(store.isPersisting());
}

// Test names may hold only letters, digits and underscores and must be unique. Other characters
// become underscores, so 2.5 turns into 2_5, and the index keeps rows apart that this makes alike.
INSTANTIATE_TEST_SUITE_P(Rows, StoredValue, ::testing::ValuesIn(storedRows), [](const auto& test) {
  std::string name = std::to_string(int(test.param.kind)) + "_" + test.param.value;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name + "_" + std::to_string(test.index);
});

TEST(PreferenceStore, ANaNIsRefusedAndTheKeyKeepsItsValue) {
  PreferenceStore store(":memory:");
  testing::LogCapture log;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  store.setFloat("money", 10000);
  store.setFloat("money", nan);
  store.setVector3("position", {1, 2, 3});
  // One NaN component refuses the whole vector. The rotation below was never set, so refusing it
  // must leave no key behind.
  store.setVector3("position", {1, nan, 3});
  store.setRotation("rotation", glm::quat(nan, 0, 0, 0));
  EXPECT_EQ(store.getFloat("money"), 10000);
  EXPECT_EQ(store.getVector3("position"), glm::vec3(1, 2, 3));
  EXPECT_FALSE(store.hasKey("rotation"));
  EXPECT_EQ(log.count("refused to store NaN"), 3);
}

TEST(PreferenceStore, OneRowPerKeyWithTheKindOfTheLastSetInAWalFile) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    PreferenceStore store(file);
    store.setString("player", "Ayla");
    store.setInt("player", 3);
    store.setString("name", "Ayla");
  }
  EXPECT_EQ(rawText(file, "SELECT count(*) FROM prefs WHERE key = 'player'"), "1");
  EXPECT_EQ(rawText(file, "SELECT kind FROM prefs WHERE key = 'player'"),
            std::to_string(int(PreferenceStore::Kind::Int)));
  EXPECT_EQ(rawText(file, "SELECT value FROM prefs WHERE key = 'name'"), "Ayla");
  // WAL mode is recorded in the database file, so a fresh connection sees it.
  EXPECT_EQ(rawText(file, "PRAGMA journal_mode"), "wal");
}

TEST(PreferenceStore, ASecondStoreOnAnOpenFileIsRefusedAndSaysSo) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  PreferenceStore first(file);
  first.setInt("level", 5);
  testing::LogCapture log;
  PreferenceStore second(file);
  EXPECT_FALSE(second.isPersisting());
  EXPECT_EQ(log.count("not being saved"), 1);
  second.setInt("level", 9);  // lands in the second one's memory only
  EXPECT_EQ(first.getInt("level"), 5);
  EXPECT_TRUE(first.isPersisting());
}

TEST(PreferenceStore, SyncPutsCommittedValuesIntoTheDatabaseFileItself) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  PreferenceStore store(file);
  // In WAL mode commits go first to the log beside the file; sync has to move them into the file,
  // and the store stays open so that closing it cannot do so instead.
  for (int i = 0; i < 50; ++i) store.setInt("key" + std::to_string(i), i);
  store.sync();
  // A copy of the main file alone, without its log, must already hold everything.
  const std::string copy = dir.file("copy.db");
  std::filesystem::copy_file(file, copy);
  EXPECT_EQ(rawText(copy, "SELECT value FROM prefs WHERE key = 'key49'"), "49");
}

TEST(PreferenceStore, DeleteRemovesOneKeyOrAll) {
  PreferenceStore store(":memory:");
  store.setInt("a", 1);
  store.setInt("b", 2);
  store.deleteKey("a");
  EXPECT_FALSE(store.hasKey("a"));
  EXPECT_EQ(store.getInt("b"), 2);
  store.deleteAll();
  EXPECT_FALSE(store.hasKey("b"));
}

TEST(PreferenceStore, OpenCurrentReplacesTheStoreTheGameUses) {
  TempDir dir;
  PreferenceStore::openCurrent(dir.file("one.db"));
  PreferenceStore::current().setInt("x", 1);
  PreferenceStore::openCurrent(dir.file("two.db"));
  EXPECT_EQ(PreferenceStore::current().file(), dir.file("two.db"));
  EXPECT_FALSE(PreferenceStore::current().hasKey("x"));
  PreferenceStore::openCurrent(dir.file("one.db"));
  EXPECT_EQ(PreferenceStore::current().getInt("x"), 1);
  // Leaves the shared store off the disk before dir removes its folder, so later tests do not
  // inherit a store on a deleted file.
  PreferenceStore::openCurrent(":memory:");
}

}  // namespace
}  // namespace lh
