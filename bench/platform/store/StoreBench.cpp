// Get and set of the PreferenceStore beside raw SQLite running the same statements on a file
// set up the same way (exclusive lock, WAL, synchronous NORMAL), as a median per call and a ratio.
// Targets on a desktop machine: a get under 5 microseconds, a set under 100 microseconds.
#include "platform/store/PreferenceStore.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

// Times single gets and sets on the store and on a plain SQLite connection, plus a six-key save on
// the store alone. Both databases sit in one temporary folder and are filled with the same keys on
// first use, before a timed loop starts. The reporter collects the medians as the benchmarks run,
// and the main function then compares them with the targets and removes the folder.
constexpr int keyCount = 300;  // about the number of keys a long-played save holds

const std::string& folder() {
  // The static initialiser runs once, so both databases and the final clean-up see the same path.
  static const std::string path = [] {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "longhaul-bench-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs the string's writable buffer.
    return std::string(mkdtemp(pattern.data()));
  }();
  return path;
}

const std::vector<std::string>& keys() {
  // Built once, so the timed loops index ready strings and do not pay for formatting them.
  static const std::vector<std::string> all = [] {
    std::vector<std::string> names;
    for (int i = 0; i < keyCount; ++i)
      names.push_back("f33o495959ldsall3Truck" + std::to_string(i));
    return names;
  }();
  return all;
}

lh::PreferenceStore& store() {
  static lh::PreferenceStore instance(folder() + "/store.db");
  // Filling is tied to a second static, so it happens once, after the store is open, and gets find
  // existing keys.
  static const bool filled = [] {
    for (int i = 0; i < keyCount; ++i) instance.setFloat(keys()[i], float(i));
    return true;
  }();
  (void)filled;
  return instance;
}

// The same statements the store runs, on a connection of our own.
struct RawSqlite {
  sqlite3* db = nullptr;
  sqlite3_stmt* select = nullptr;
  sqlite3_stmt* upsert = nullptr;

  RawSqlite() {
    sqlite3_open_v2((folder() + "/raw.db").c_str(), &db,
                    SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    // Exclusive locking is set before WAL is first used, which lets SQLite keep the WAL index in
    // heap memory and not in a shared-memory file.
    sqlite3_exec(db, "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
    sqlite3_exec(db,
                 "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, kind INTEGER "
                 "NOT NULL, value) WITHOUT ROWID",
                 nullptr, nullptr, nullptr);
    // Preparing a statement needs its table to exist, so both follow the CREATE TABLE.
    sqlite3_prepare_v2(db, "SELECT kind, value FROM prefs WHERE key = ?1", -1, &select, nullptr);
    sqlite3_prepare_v2(db,
                       "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3) ON CONFLICT (key) "
                       "DO UPDATE SET kind = excluded.kind, value = excluded.value",
                       -1, &upsert, nullptr);
    for (int i = 0; i < keyCount; ++i) set(keys()[i], float(i));
  }
  float get(const std::string& key) {
    // SQLITE_STATIC makes SQLite keep the pointer without copying, so the key must stay alive
    // while it is bound. The strings from keys() last for the whole run.
    sqlite3_bind_text(select, 1, key.data(), int(key.size()), SQLITE_STATIC);
    float value = 0;
    // Only a row of kind 3, the kind set() writes, is read; a missing key or another kind gives 0.
    if (sqlite3_step(select) == SQLITE_ROW && sqlite3_column_int(select, 0) == 3) {
      value = float(sqlite3_column_double(select, 1));
    }
    // A statement must be reset before it can be bound again, and the reset also ends the read.
    sqlite3_reset(select);
    return value;
  }
  void set(const std::string& key, float value) {
    sqlite3_bind_text(upsert, 1, key.data(), int(key.size()), SQLITE_STATIC);
    sqlite3_bind_int(upsert, 2, 3);
    sqlite3_bind_double(upsert, 3, value);
    // No transaction is open around this step, so each set commits on its own.
    sqlite3_step(upsert);
    sqlite3_reset(upsert);
  }
};

RawSqlite& raw() {
  static RawSqlite instance;
  return instance;
}

void StoreGet(benchmark::State& state) {
  // Fetched before the loop so that opening and filling the database stays out of the timing.
  auto& s = store();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(s.getFloat(keys()[i++ % keyCount]));
}

void RawGet(benchmark::State& state) {
  auto& r = raw();
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(r.get(keys()[i++ % keyCount]));
}

void StoreSet(benchmark::State& state) {
  auto& s = store();
  int i = 0;
  for (auto _ : state) {
    // The value changes on each pass over the keys: key 0 gets 0 at i = 0 and 300 at i = 300.
    s.setFloat(keys()[i % keyCount], float(i));
    ++i;
  }
}

void RawSet(benchmark::State& state) {
  auto& r = raw();
  int i = 0;
  for (auto _ : state) {
    r.set(keys()[i % keyCount], float(i));
    ++i;
  }
}

// The drive's save: six keys in one transaction, as Init::SaveGame writes them.
void SaveGame(benchmark::State& state) {
  auto& s = store();
  std::int64_t ticks = 638000000000000000;
  for (auto _ : state) {
    // The transaction lives for one iteration, so the cost of ending it is timed with the six
    // writes.
    lh::PreferenceStore::Transaction save(s);
    s.setLong("time", ++ticks);
    s.setVector3("position", glm::vec3(float(ticks % 1000), 0, 12));
    s.setRotation("rotation", glm::quat(1, 0, 0, 0));
    s.setRotation("trailer rotation", glm::quat(1, 0, 0, 0));
    s.setString("route", "Berlin-Leipzig 1:True:1200,5|Berlin-Leipzig 2:False:800|");
    s.setFloat("fuel", 0.5f);
  }
}

// With nine repetitions the median is the fifth fastest. The microsecond unit matters here too,
// because the summary compares the medians with targets in microseconds.
BENCHMARK(SaveGame)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(StoreGet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(RawGet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(StoreSet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);
BENCHMARK(RawSet)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

// Prints as usual and keeps each benchmark's median for the summary.
class MedianReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Mean, deviation and other aggregates arrive here as well; only the median is kept.
      if (run.aggregate_name == "median") {
        // The function name carries no repetition suffix, so the summary can look up plain names
        // such as "StoreGet".
        medians[run.run_name.function_name] = run.GetAdjustedRealTime();
      }
    }
  }
  std::map<std::string, double> medians;  // microseconds per call
};

// Prints nothing if either median is absent, as when a command-line filter skips one of the pair.
// Medians of 3 and 2 would print a ratio of 1.50, and a get target of 5 would be met.
void summarise(const MedianReporter& reporter, const char* what, const char* ours,
               const char* baseline, double targetMicroseconds) {
  const auto store = reporter.medians.find(ours);
  const auto sqlite = reporter.medians.find(baseline);
  if (store == reporter.medians.end() || sqlite == reporter.medians.end()) return;
  std::printf("%s: store %.2f us, raw SQLite %.2f us, ratio %.2f; target under %.0f us: %s\n", what,
              store->second, sqlite->second, store->second / sqlite->second, targetMicroseconds,
              store->second < targetMicroseconds ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
  // Takes the library's own flags out of the arguments before the benchmarks run.
  benchmark::Initialize(&argc, argv);
  MedianReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  summarise(reporter, "get", "StoreGet", "RawGet", 5);
  summarise(reporter, "set", "StoreSet", "RawSet", 100);
  // The save has no raw SQLite counterpart, so it is checked against its target alone. A missed
  // target changes the printed text, not the exit code.
  if (auto save = reporter.medians.find("SaveGame"); save != reporter.medians.end()) {
    std::printf("save of six keys: %.2f us; target under 1000 us: %s\n", save->second,
                save->second < 1000 ? "met" : "MISSED");
  }
  benchmark::Shutdown();
  std::error_code ignored;
  // The static store and raw connection are still open at this point, and POSIX allows open files
  // to be unlinked. The error_code overload reports a failed removal without throwing.
  std::filesystem::remove_all(folder(), ignored);
  return 0;
}
