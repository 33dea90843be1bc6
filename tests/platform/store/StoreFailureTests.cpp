// Bad files, full disks and killed processes: the store must keep the game running and lose
// nothing it said it had saved.
#include "platform/core/Clock.h"
#include "platform/store/PreferenceStore.h"

#include "StoreTestSupport.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

namespace lh {
namespace {

namespace fs = std::filesystem;
using testing::LogCapture;
using testing::TempDir;

std::string readAll(const std::string& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeAll(const std::string& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// A store file of a good size, closed cleanly, so damage to it is damage to real pages.
void writeHealthyStore(const std::string& file) {
  // 2000 values of 100 bytes make at least 200,000 bytes, so halving the file or writing over its
  // first pages hits pages in use.
  PreferenceStore store(file);
  for (int i = 0; i < 2000; ++i) store.setString("key" + std::to_string(i), std::string(100, 'v'));
}

struct Damage {
  const char* name;
  void (*apply)(const std::string& file);
};

// The cases damage different layers: the first two files are no database at all, the next two keep
// their start but lose or garble later pages, and the last is a sound SQLite file whose prefs
// table has other columns.
const Damage damages[] = {
    {"random bytes",
     [](const std::string& file) {
       std::mt19937 random(7);
       std::string bytes(8192, '\0');
       for (char& byte : bytes) byte = char(random());
       writeAll(file, bytes);
     }},
    {"text file", [](const std::string& file) { writeAll(file, "money=10000\nlevel=3\n"); }},
    {"truncated database",
     [](const std::string& file) {
       writeHealthyStore(file);
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"overwritten pages",
     [](const std::string& file) {
       writeHealthyStore(file);
       // Opening for both in and out keeps the existing bytes; out alone would empty the file
       // first.
       std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
       // With pages of 4096 bytes this leaves the first three alone, header included, and
       // overwrites the next four, bytes 12288 to 28671.
       out.seekp(4096 * 3);
       out << std::string(4096 * 4, '\x5a');
     }},
    {"database of another program",
     [](const std::string& file) {
       sqlite3* db = nullptr;
       sqlite3_open(file.c_str(), &db);
       sqlite3_exec(db, "CREATE TABLE prefs (name TEXT, setting TEXT)", nullptr, nullptr, nullptr);
       sqlite3_close(db);
     }},
};

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

// Holds the clock still so that the time in the moved file's name is known: the values below give
// 20310405-060708. TearDown also runs after a failed ASSERT, so the fixed time does not leak into
// later tests.
class DamagedFile : public ::testing::TestWithParam<Damage> {
 protected:
  void SetUp() override { clock::setFixedTime({2031, 4, 5, 6, 7, 8}); }
  void TearDown() override { clock::clearFixedTime(); }
};

TEST_P(DamagedFile, IsMovedAsideWithOneLogLineAndAFreshStoreStarts) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  GetParam().apply(file);
  const std::string damagedBytes = readAll(file);
  const std::string movedTo = file + ".damaged-20310405-060708";

  // Starts after the damage is done, so lines from the stores that made the healthy files are not
  // counted.
  LogCapture log;
  {
    PreferenceStore store(file);
    EXPECT_TRUE(store.isPersisting());
    EXPECT_EQ(store.getFloat("s5sad342kksd", 10000), 10000);
    store.setInt("level", 4);
  }
  ASSERT_TRUE(fs::exists(movedTo));
  EXPECT_TRUE(readAll(movedTo) == damagedBytes) << "the moved file must keep its bytes";
  EXPECT_EQ(log.count("damaged"), 1);
  EXPECT_EQ(log.count(movedTo), 1);
  EXPECT_EQ(testing::integrityOf(file), "ok");
  EXPECT_EQ(PreferenceStore(file).getInt("level"), 4);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DamagedFile, ::testing::ValuesIn(damages), [](const auto& test) {
  std::string name = test.param.name;
  for (char& c : name) c = std::isalnum((unsigned char)c) ? c : '_';
  return name;
});

// Both rounds see the same fixed second, so the second file would take the first one's name
// without the -2 suffix; reading both back shows that neither was overwritten.
TEST(DamagedFileNames, ASecondDamageInTheSameSecondGetsItsOwnName) {
  clock::setFixedTime({2031, 4, 5, 6, 7, 8});
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  for (int round = 0; round < 2; ++round) {
    writeAll(file, "not a database, round " + std::to_string(round));
    PreferenceStore store(file);
  }
  clock::clearFixedTime();
  EXPECT_EQ(readAll(file + ".damaged-20310405-060708"), "not a database, round 0");
  EXPECT_EQ(readAll(file + ".damaged-20310405-060708-2"), "not a database, round 1");
}

TEST(StoreOutsideAWritableFolder, KeepsValuesInMemoryAndSaysSoOnce) {
  LogCapture log;
  // /dev/null is a device and not a folder, so nothing can be made below it, even by the
  // superuser.
  PreferenceStore store("/dev/null/prefs.db");
  EXPECT_FALSE(store.isPersisting());
  store.setInt("sdfk3456kdkf34", 3);
  store.setString("rp1lsadl", "Ayla");
  EXPECT_EQ(store.getInt("sdfk3456kdkf34", 1), 3);
  EXPECT_EQ(store.getString("rp1lsadl", "Guest"), "Ayla");
  EXPECT_EQ(log.count("not being saved"), 1);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST(EmptyFile, IsAFreshStoreNotADamagedOne) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  // SQLite takes a file of zero bytes as a new, empty database.
  writeAll(file, "");
  LogCapture log;
  PreferenceStore store(file);
  store.setBool("b", true);
  EXPECT_TRUE(store.getBool("b"));
  EXPECT_TRUE(store.isPersisting());
  EXPECT_EQ(log.count("damaged"), 0);
  for (const auto& entry : fs::directory_iterator(dir.path())) {
    EXPECT_EQ(entry.path().string().find("damaged"), std::string::npos) << entry.path();
  }
}

// Runs `body` in a child process and returns its exit status (or 128 + signal).
template <class Body>
int inChild(Body body) {
  // The child has its own copy of memory, so failed EXPECTs in it would never reach the parent;
  // bodies report through their return value instead. _exit skips the exit handlers and buffered
  // output copied from the parent. A child ended by SIGKILL, signal 9, gives 137.
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(FullDisk, TheGameKeepsItsValuesInMemoryAndTheLogSaysProgressIsNotSaved) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  // A file size limit makes every write past it fail as a full disk would.
  const int status = inChild([&] {
    // SIGXFSZ would end the process at the first write past the limit; with it ignored, the write
    // fails with an error instead.
    signal(SIGXFSZ, SIG_IGN);
    const rlim_t limit = 256 * 1024;
    const rlimit size{limit, limit};
    setrlimit(RLIMIT_FSIZE, &size);
    LogCapture log;
    PreferenceStore store(file);
    store.setString("early", "kept");
    const std::string big(4096, 'x');
    // 400 values of 4097 bytes come to about 1.6 MB, well past the limit of 256 KiB. The last byte
    // wraps from i = 256 on, 399 giving the same byte as 143, and the check below makes the same
    // conversion.
    for (int i = 0; i < 400; ++i) store.setString("big" + std::to_string(i), big + char(i));
    if (store.isPersisting()) return 1;
    if (store.getString("early") != "kept") return 2;
    if (store.getString("big399") != big + char(399)) return 3;
    if (log.count("not being saved") != 1) return 4;
    return 0;
  });
  ASSERT_EQ(status, 0) << "1 still persisting, 2 lost an early value, 3 lost a late value, "
                          "4 not exactly one log line";
  EXPECT_EQ(testing::integrityOf(file), "ok");
  EXPECT_EQ(PreferenceStore(file).getString("early"), "kept");
}

TEST(ReadOnlyProfileFolder, ShowsTheSavedProgressAndSaysTheFolderIsReadOnly) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  {
    PreferenceStore store(file);
    store.setInt("level", 3);
    store.setString("player", "Ayla");
  }
  fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  // Without write permission on the folder SQLite cannot make the files that WAL mode keeps beside
  // the database.
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
  const int status = inChild([&] {
    // Permissions do not bind the superuser: play the folder as an ordinary user would.
    if (geteuid() == 0 && setuid(65534) != 0) return 10;
    LogCapture log;
    PreferenceStore store(file);
    if (store.isPersisting()) return 1;
    if (store.getInt("level", 1) != 3 || store.getString("player") != "Ayla") return 2;
    if (log.count("profile folder is read-only") != 1 || log.count("I/O error") != 0) return 3;
    store.setInt("level", 4);  // plays on in memory
    return store.getInt("level") == 4 ? 0 : 4;
  });
  // Comes before the skip and the ASSERT, which can leave the test, because TempDir can only empty
  // a folder it may write to.
  fs::permissions(dir.path(), fs::perms::owner_all);
  if (status == 10) GTEST_SKIP() << "cannot drop to an ordinary user here";
  ASSERT_EQ(status, 0) << "1 persisting, 2 progress not shown, 3 wrong message, 4 not in memory";
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1)
      << "nothing is made beside the file";
}

// The writer's value for set number i: keys repeat, so later sets overwrite earlier ones.
constexpr int keyCount = 613;
constexpr int setCount = 20000;
std::string crashKey(int i) { return "key " + std::to_string(i % keyCount); }
std::string crashText(int i) { return "value " + std::to_string(i) + " "; }

// The kind follows the key number and not the set number, so a key keeps its kind: sets 0 and 613
// both write key 0 as an int, although 613 % 3 is 1.
void writeCrashValue(PreferenceStore& store, int i) {
  switch (i % keyCount % 3) {
    case 0:
      store.setInt(crashKey(i), i);
      break;
    case 1:
      store.setString(crashKey(i), crashText(i));
      break;
    default:
      store.setVector3(crashKey(i), glm::vec3(float(i), -float(i), 0.5f * float(i)));
  }
}

// Must mirror writeCrashValue. The fallback -1 is never written, and == on floats is exact because
// whole and half numbers below 20000 fit a float without rounding.
bool holdsCrashValue(const PreferenceStore& store, int i) {
  switch (i % keyCount % 3) {
    case 0:
      return store.getInt(crashKey(i), -1) == i;
    case 1:
      return store.getString(crashKey(i)) == crashText(i);
    default:
      return store.getVector3(crashKey(i)) == glm::vec3(float(i), -float(i), 0.5f * float(i));
  }
}

// Kills a writer at a random moment; the set in flight may or may not have landed.
void killWriterAndCheck(std::uint32_t seed) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  // Ordinary memory would be copied at the fork; this shared mapping lets the parent see the
  // writer's progress.
  auto* acknowledged =
      static_cast<std::atomic<int>*>(mmap(nullptr, sizeof(std::atomic<int>), PROT_READ | PROT_WRITE,
                                          MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(acknowledged, MAP_FAILED);
  new (acknowledged) std::atomic<int>(-1);

  const pid_t writer = fork();
  if (writer == 0) {
    PreferenceStore store(file);
    for (int i = 0; i < setCount; ++i) {
      writeCrashValue(store, i);
      // Stored only after the set has returned, so a value of i promises that sets 0 to i are
      // done; the start value -1 promises nothing.
      acknowledged->store(i, std::memory_order_release);
    }
    _exit(0);
  }
  std::mt19937 random(seed);
  const int killAfter = std::uniform_int_distribution<int>(50, setCount / 2)(random);
  while (acknowledged->load(std::memory_order_acquire) < killAfter) {
    int status = 0;
    // WNOHANG gives 0 while the writer runs. Without this check a writer that died early would
    // leave the loop waiting for ever.
    ASSERT_EQ(waitpid(writer, &status, WNOHANG), 0) << "the writer ended before it was killed";
    usleep(std::uniform_int_distribution<int>(0, 40)(random));
  }
  kill(writer, SIGKILL);
  int status = 0;
  // Waits until the writer is really gone, so its hold on the file has ended and the counter read
  // below is final.
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  const int last = acknowledged->load();
  munmap(acknowledged, sizeof(std::atomic<int>));

  ASSERT_EQ(testing::integrityOf(file), "ok");
  PreferenceStore store(file);
  ASSERT_TRUE(store.isPersisting());
  int checked = 0;
  for (int key = 0; key < keyCount && key <= last; ++key) {
    // The newest returned set of this key. With last = 1000, key 5 gives 1000 - 995 % 613 = 618,
    // and 618 % 613 is 5 again. Key 388 gives 388, and its next set, 1001, is the one that may
    // have been in flight, so either value is accepted for it.
    const int newestReturned = last - ((last - key) % keyCount);
    const int inFlight = newestReturned + keyCount == last + 1 ? last + 1 : -1;
    EXPECT_TRUE(holdsCrashValue(store, newestReturned) ||
                (inFlight >= 0 && holdsCrashValue(store, inFlight)))
        << "key " << key << " lost set " << newestReturned << " (killed after set " << last << ")";
    ++checked;
  }
  EXPECT_GT(checked, 0);
}

TEST(KilledWriter, LosesNoValueWhoseSetHadReturned) {
  for (std::uint32_t seed : {1u, 2u, 3u, 4u, 5u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    killWriterAndCheck(seed);
  }
}

// The game's save writes the time, the position and the fuel; the writer is killed after the
// time of save number `killedIn` has been written and before its position is.
TEST(KilledWriter, NeverLeavesANewTimeWithAnOldPosition) {
  TempDir dir;
  const std::string file = dir.file("prefs.db");
  constexpr int killedIn = 40;
  auto* between = static_cast<std::atomic<bool>*>(mmap(nullptr, sizeof(std::atomic<bool>),
                                                       PROT_READ | PROT_WRITE,
                                                       MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(between, MAP_FAILED);
  new (between) std::atomic<bool>(false);

  const pid_t writer = fork();
  if (writer == 0) {
    PreferenceStore store(file);
    for (int save = 1;; ++save) {
      // Ends with each turn of the loop, which commits the three keys of that save as one.
      PreferenceStore::Transaction together(store);
      store.setLong("time", save);
      if (save == killedIn) {
        between->store(true);
        pause();  // the kill comes here, between the keys
      }
      store.setVector3("position", glm::vec3(float(save), 0, 0));
      store.setFloat("fuel", 1.0f / float(save));
    }
  }
  while (!between->load()) usleep(100);
  kill(writer, SIGKILL);
  int status = 0;
  waitpid(writer, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  munmap(between, sizeof(std::atomic<bool>));

  PreferenceStore store(file);
  // Save 40 had written its time but not committed, so all three keys must still be those of save
  // 39.
  EXPECT_EQ(store.getLong("time"), killedIn - 1);
  EXPECT_EQ(store.getVector3("position"), glm::vec3(float(killedIn - 1), 0, 0));
  EXPECT_EQ(store.getFloat("fuel"), 1.0f / float(killedIn - 1));
}

}  // namespace
}  // namespace lh
