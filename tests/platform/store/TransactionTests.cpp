// Writes that belong together land together, and the log beside the file stays small and is
// the file's own.
#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

namespace lh {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

// A missing file counts as 0 bytes, because the log may be absent when there is nothing in it.
std::uintmax_t sizeOf(const std::string& file) {
  std::error_code missing;
  const std::uintmax_t size = fs::file_size(file, missing);
  return missing ? 0 : size;
}

TEST(Transaction, LandsWholeAtTheEndOfItsScopeAndItsReadsSeeItsWrites) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    PreferenceStore store(file);
    // Declared after the store and so destroyed before it, which lets the commit happen while the
    // store is still open.
    PreferenceStore::Transaction save(store);
    store.setLong("time", 42);
    store.setVector3("position", {1, 2, 3});
    EXPECT_EQ(store.getLong("time"), 42) << "the transaction reads its own writes";
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.getLong("time"), 42);
  EXPECT_EQ(store.getVector3("position"), glm::vec3(1, 2, 3));
}

// Covers two ways to lose a transaction. In the first the inner one ends normally, yet its 500
// goes with the outer one when the exception unwinds; in the second a rollback of the inner one
// alone dooms the outer, including the xp set after it.
TEST(Transaction, AnExceptionOrARollbackDropsTheWholeOutermostOne) {
  PreferenceStore store(":memory:");
  store.setInt("level", 1);
  try {
    PreferenceStore::Transaction payout(store);
    store.setInt("level", 2);
    {
      PreferenceStore::Transaction inner(store);  // joins the payout
      store.setFloat("money", 500);
    }
    EXPECT_EQ(store.getFloat("money", 0), 500);
    throw std::runtime_error("payout interrupted");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(store.getInt("level"), 1);
  EXPECT_FALSE(store.hasKey("money"));

  {
    PreferenceStore::Transaction purchase(store);
    store.setInt("level", 3);
    {
      PreferenceStore::Transaction inner(store);
      store.setFloat("money", 100);
      inner.rollback();
    }
    store.setInt("xp", 9);  // still part of the doomed purchase
  }
  EXPECT_EQ(store.getInt("level"), 1);
  EXPECT_FALSE(store.hasKey("money"));
  EXPECT_FALSE(store.hasKey("xp"));
  store.setInt("level", 4);
  EXPECT_EQ(store.getInt("level"), 4) << "the store goes on after a rollback";
}

TEST(Transaction, ANestedOneCommitsOnlyWithTheOutermost) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    PreferenceStore store(file);
    PreferenceStore::Transaction outer(store);
    {
      PreferenceStore::Transaction inner(store);
      store.setInt("a", 1);
    }
    store.setInt("b", 2);
    store.sync();  // inside a transaction: waits for it to land
  }
  PreferenceStore store(file);
  EXPECT_EQ(store.getInt("a"), 1);
  EXPECT_EQ(store.getInt("b"), 2);
}

TEST(StoreLog, StaysSmallWhileTheGamePlaysAndIsEmptyAfterASync) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  PreferenceStore store(file);
  std::uintmax_t largest = 0;
  for (int save = 0; save < 3000; ++save) {
    PreferenceStore::Transaction together(store);
    store.setLong("time", save);
    store.setVector3("position", glm::vec3(float(save)));
    store.setString("route", std::string(200, char('a' + save % 26)));
    // Measured before this save commits, so it sees the log as the earlier saves left it.
    largest = std::max(largest, sizeOf(file + "-wal"));
  }
  // At 4096 bytes a page, 3000 commits that each log at least one page would come to about 12 MB
  // if the log were never cut back.
  EXPECT_LE(largest, 1100u * 1024) << "the log is folded in and cut back as it goes";
  store.sync();
  EXPECT_EQ(sizeOf(file + "-wal"), 0u);
  EXPECT_LE(sizeOf(file), 16u * 1024) << "a small profile is a few kilobytes";
}

// A log left by a killed writer, copied away before anything folds it in.
std::string leaveLog(const std::string& file, void (*writes)(PreferenceStore&)) {
  // The writer runs in a child that ends without closing its store, since a clean close would fold
  // the log in. The log also stays beside the file; the copy is for callers that want to bring it
  // back later.
  const pid_t writer = fork();
  if (writer == 0) {
    PreferenceStore store(file);
    writes(store);
    _exit(0);  // no clean close: the log stays
  }
  int status = 0;
  waitpid(writer, &status, 0);
  const std::string copy = file + ".log-copy";
  fs::copy_file(file + "-wal", copy, fs::copy_options::overwrite_existing);
  return copy;
}

TEST(StoreLog, ALogOfTheFileItselfIsReplayedAfterAKill) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  { PreferenceStore(file).setInt("level", 1); }
  // The returned copy is not used here: what counts is the log left beside the file, holding level
  // 2 over the file's 1.
  leaveLog(file, [](PreferenceStore& store) { store.setInt("level", 2); });
  LogCapture log;
  PreferenceStore store(file);
  EXPECT_EQ(store.getInt("level"), 2);
  EXPECT_EQ(log.count("does not belong"), 0);
}

struct ForeignLog {
  const char* name;
  // Makes `file` and leaves beside it a log that is not its own.
  void (*arrange)(const TempDir& dir, const std::string& file);
};

// In both cases the file itself says level 3 while the log put beside it says 31 or 2, so a replay
// would show in the value read.
const ForeignLog foreignLogs[] = {
    {"AnotherStoresLog",
     [](const TempDir& dir, const std::string& file) {
       const std::string other = dir.file("other.db");
       { PreferenceStore(other).setInt("level", 30); }
       const std::string log =
           leaveLog(other, [](PreferenceStore& store) { store.setInt("level", 31); });
       { PreferenceStore(file).setInt("level", 3); }
       fs::copy_file(log, file + "-wal");
     }},
    {"AnOlderLogOfTheSameStore",
     [](const TempDir&, const std::string& file) {
       { PreferenceStore(file).setInt("level", 1); }
       const std::string log =
           leaveLog(file, [](PreferenceStore& store) { store.setInt("level", 2); });
       {
         PreferenceStore store(file);  // folds the log in and goes on
         store.setInt("level", 3);
       }
       // The store above closed cleanly and took its own log away, so the old copy can land here;
       // copy_file throws if the target exists.
       fs::copy_file(log, file + "-wal");
     }},
};

class ForeignLogs : public ::testing::TestWithParam<ForeignLog> {};

TEST_P(ForeignLogs, AreMovedAsideAndNeverReplayedSilently) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  // Fixes the time in the name given to the moved log.
  clock::setFixedTime({2031, 4, 5, 6, 7, 8});
  GetParam().arrange(dir, file);
  LogCapture log;
  {
    PreferenceStore store(file);
    EXPECT_EQ(store.getInt("level"), 3);
    EXPECT_TRUE(store.isPersisting());
  }
  clock::clearFixedTime();
  EXPECT_EQ(log.count("does not belong to it"), 1);
  EXPECT_TRUE(fs::exists(file + "-wal.foreign-20310405-060708"));
  EXPECT_EQ(testing::integrityOf(file), "ok");
}

// These names are used as they are, so a new one must hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, ForeignLogs, ::testing::ValuesIn(foreignLogs),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace lh
