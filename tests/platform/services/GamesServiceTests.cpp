/*
 * Drives the local games service with no network and no real time: the fixture gives it an
 * in-memory preference store and a clock that reads `now`. Calls that take a callback answer
 * during a later engine frame, so the tests call frame() before they look at an answer, while
 * scoresNow returns its page directly. The tests cover profiles, rank order, paging, the weekly
 * board, achievements, damaged saved data and the hooks for the game's own screens. Profiles and
 * boards live in the current PreferenceStore, so a second service on the same store acts as the
 * next run of the game.
 */
#include "platform/core/Engine.h"
#include "platform/services/GamesService.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

namespace lh {
namespace {

constexpr std::int64_t monday = 1767571200;  // 2026-01-05 00:00 UTC, a Monday
constexpr std::int64_t day = 24 * 3600;

class LocalGames : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    // Each test starts on a fresh in-memory store, so profiles and boards from one test can't leak
    // into the next.
    PreferenceStore::openCurrent(":memory:");
    // The lambda reads `now` at the time of the call, so a test moves time just by assigning to
    // it.
    service.clock([this] { return now; });
  }
  void TearDown() override { Engine::instance().reset(); }
  void frame() { Engine::instance().frame(1.0 / 60); }

  // Each driver signs in on this device and reports one score, `at` seconds after Monday.
  void report(const std::string& driver, std::int64_t score, std::int64_t at,
              const std::string& board = "distance") {
    // The time is set before the score goes in, because it decides ties and the weekly board. It
    // stays there afterwards, so a test that needs another "now" must set it after its last
    // report.
    now = monday + at;
    service.switchProfile(driver);
    service.setUserName(driver);
    service.reportScore(score, board, nullptr);
  }
  // Turns a page into strings such as "B:1", in page order, by matching each score's user id with
  // the loaded users. A score whose user can't be loaded leaves no entry, so it shows up as a
  // shorter list.
  std::vector<std::string> names(const LeaderboardPage& page) {
    std::vector<std::string> shown;
    const std::vector<GamesUser> known = users(page);
    for (const LeaderboardScore& score : page.scores) {
      for (const GamesUser& user : known) {
        if (user.id == score.userId)
          shown.push_back(user.userName + ":" + std::to_string(score.rank));
      }
    }
    return shown;
  }
  std::vector<GamesUser> users(const LeaderboardPage& page) {
    std::vector<std::string> ids;
    for (const LeaderboardScore& score : page.scores) ids.push_back(score.userId);
    std::vector<GamesUser> found;
    // The answer is written into a local by reference, so the frame below has to run before this
    // method returns.
    service.loadUsers(ids, [&found](const std::vector<GamesUser>& answer) { found = answer; });
    frame();
    return found;
  }
  // Reads the "distance" board as the signed-in profile, which is whichever driver reported last.
  LeaderboardPage top(int rows = 7, LeaderboardTimeSpan span = LeaderboardTimeSpan::AllTime) {
    return service.scoresNow({"distance", LeaderboardStart::TopScores, span, rows});
  }

  // GoogleTest builds the fixture's members before SetUp, so the service exists before the
  // in-memory store is opened.
  LocalGamesService service;
  std::int64_t now = monday;
};

TEST_F(LocalGames, ARunStartsSignedOutAndSigningInMakesOneProfileThatKeepsItsId) {
  EXPECT_FALSE(service.isSignedIn());
  EXPECT_TRUE(service.localUser().id.empty());
  bool answered = false;
  service.authenticate([&](bool ok, const std::string& name) {
    answered = ok;
    EXPECT_EQ(name, "") << "a new profile has no name until the player gives one";
  });
  EXPECT_FALSE(answered) << "answers come later, never from inside the call";
  frame();
  ASSERT_TRUE(answered);
  const std::string id = service.localUser().id;
  EXPECT_FALSE(id.empty());
  service.setUserName("Ana Łukasiewicz");
  // A second service on the same store stands for a restart. It starts signed out, and both the
  // name and the id it finds after signing in must come from what the first one saved.
  LocalGamesService nextRun;
  EXPECT_FALSE(nextRun.isSignedIn());
  nextRun.authenticate([](bool, const std::string& name) { EXPECT_EQ(name, "Ana Łukasiewicz"); });
  frame();
  EXPECT_EQ(nextRun.localUser().id, id);
}

TEST_F(LocalGames, SignedOutNothingIsKeptAndEveryAnswerSaysSo) {
  std::vector<bool> answers;
  service.reportScore(10, "distance", [&](bool ok) { answers.push_back(ok); });
  service.reportProgress("ontheroad", 100, [&](bool ok) { answers.push_back(ok); });
  // Starts as valid, so the false checked below can only come from the callback.
  LeaderboardPage page{true, {}};
  service.loadScores({"distance"}, [&](const LeaderboardPage& p) { page = p; });
  frame();
  // Comparing the whole list also proves that both callbacks ran, since a refused report must
  // still be answered.
  EXPECT_EQ(answers, (std::vector<bool>{false, false}));
  EXPECT_FALSE(page.valid);
}

// Best first; equal scores share a rank and the one reached first is listed first; a profile's
// lower later score does not replace its best.
TEST_F(LocalGames, BoardsOrderBestFirstAndTiesByWhoGotThereFirst) {
  struct Case {
    const char* what;
    // Reports are played in list order, while the last number sets the clock, so a later entry may
    // carry an earlier time.
    std::vector<std::tuple<const char*, std::int64_t, std::int64_t>> reports;  // driver, km, at
    std::vector<std::string> expected;  // name:rank, top down
  };
  // In the tie case A and B both have 500 and share rank 1, with B first because it got there at
  // second 1 against A's 5. C then gets rank 3, not 2, as two drivers stand above it. In the last
  // case A's time stays 1 although it reports 400 again at 9; taking the later time would put B on
  // top.
  const std::vector<Case> cases = {
      {"plain order", {{"A", 300, 1}, {"B", 900, 2}, {"C", 600, 3}}, {"B:1", "C:2", "A:3"}},
      {"a tie ranks both alike, earlier first",
       {{"A", 500, 5}, {"B", 500, 1}, {"C", 100, 2}},
       {"B:1", "A:1", "C:3"}},
      {"a lower score later keeps the best",
       {{"A", 800, 1}, {"B", 700, 2}, {"A", 100, 3}},
       {"A:1", "B:2"}},
      {"reaching a tie again later keeps the first time",
       {{"A", 400, 1}, {"B", 400, 2}, {"A", 400, 9}},
       {"A:1", "B:1"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases reuse the names A, B and C, so without an empty store the bests of one case would
    // count in the next.
    PreferenceStore::openCurrent(":memory:");
    for (const auto& [driver, km, at] : c.reports) report(driver, km, at);
    EXPECT_EQ(names(top()), c.expected);
  }
}

TEST_F(LocalGames, PagesHoldAtMostTheRowsAskedAndCentreOnThePlayer) {
  // Scores fall by 10 from D0 with 1000 to D11 with 890, so driver Di holds rank i + 1.
  for (int i = 0; i < 12; ++i) report("D" + std::to_string(i), 1000 - i * 10, i);  // D0 best
  EXPECT_EQ(top(7).scores.size(), 7u);
  struct Case {
    const char* me;
    int firstRank;
  };
  // D5 has rank 6, and seven rows centred on it run from 3 to 9. At the ends the window slides
  // instead of shrinking: D0 gets 1 to 7 and D11, ranked 12, gets 6 to 12.
  for (const Case c : {Case{"D0", 1}, Case{"D5", 3}, Case{"D11", 6}}) {
    SCOPED_TRACE(c.me);
    // Switching to a name used before brings back that profile with its id, which is what lets the
    // player be found on the page below.
    service.switchProfile(c.me);
    const LeaderboardPage page = service.scoresNow(
        {"distance", LeaderboardStart::PlayerCentered, LeaderboardTimeSpan::AllTime, 7});
    ASSERT_EQ(page.scores.size(), 7u);
    EXPECT_EQ(page.scores.front().rank, c.firstRank);
    EXPECT_TRUE(std::any_of(page.scores.begin(), page.scores.end(), [&](const LeaderboardScore& s) {
      return s.userId == service.localUser().id;
    }));
  }
}

TEST_F(LocalGames, TheWeeklyBoardHoldsOnlyThisWeeksScores) {
  report("Old", 9000, 0);       // Monday of the first week
  report("New", 200, 8 * day);  // Tuesday of the next
  // Must come after the reports, which leave the clock at day 8. Day 9 is the Wednesday of the
  // second week.
  now = monday + 9 * day;
  const LeaderboardPage week = top(7, LeaderboardTimeSpan::Week);
  EXPECT_EQ(names(week), (std::vector<std::string>{"New:1"}));
  EXPECT_EQ(names(top()), (std::vector<std::string>{"Old:1", "New:2"}));
  // Old now has a score inside the week as well, so it returns to the weekly board and leads it
  // with 9100 against 200.
  report("Old", 9100, 10 * day);
  EXPECT_EQ(names(top(7, LeaderboardTimeSpan::Week)), (std::vector<std::string>{"Old:1", "New:2"}));
}

TEST_F(LocalGames, AchievementProgressIsKeptPerProfileAndNeverGoesBack) {
  service.switchProfile("A");
  std::vector<bool> answers;
  service.reportProgress("ontheroad", 100, [&](bool ok) { answers.push_back(ok); });
  // Reporting less than what is already reached still answers true; the stored progress simply
  // stays at 100.
  service.reportProgress("ontheroad", 40, [&](bool ok) { answers.push_back(ok); });
  // Progress is capped at 100, so 250 reads back as 100. The null callback means that no answer is
  // wanted.
  service.reportProgress("expert", 250, nullptr);
  frame();
  EXPECT_EQ(answers, (std::vector<bool>{true, true}));
  std::vector<AchievementState> states;
  service.loadAchievements([&](const std::vector<AchievementState>& s) { states = s; });
  frame();
  ASSERT_EQ(states.size(), 2u);
  for (const AchievementState& state : states) EXPECT_DOUBLE_EQ(state.progress, 100) << state.id;
  service.switchProfile("B");
  service.loadAchievements([&](const std::vector<AchievementState>& s) { states = s; });
  frame();
  // `states` still held A's two entries, so an empty list also proves that the second answer
  // arrived.
  EXPECT_TRUE(states.empty()) << "another driver's achievements are his own";
}

TEST_F(LocalGames, ADamagedSavedBoardReadsAsEmptyInsteadOfFailing) {
  service.switchProfile("A");
  // Writes broken text straight under the key the service uses for the "distance" board, going
  // round the service itself.
  PreferenceStore::current().setString("games.board.distance", "{not json");
  EXPECT_TRUE(top().valid);
  EXPECT_TRUE(top().scores.empty());
  service.reportScore(5, "distance", nullptr);
  // The next report replaces the damaged text with a good board, so the failure doesn't last.
  EXPECT_EQ(top().scores.size(), 1u);
}

TEST_F(LocalGames, TheScreensAreTheGamesOwn) {
  int achievements = 0, leaderboards = 0;
  service.showAchievementsUI();  // nobody to show them yet: nothing happens
  service.achievementsScreen([&] { ++achievements; });
  service.leaderboardScreen([&] { ++leaderboards; });
  service.showAchievementsUI();
  service.showLeaderboardUI();
  // A count of exactly one shows that the call made before the handler was set was dropped, not
  // kept for later.
  EXPECT_EQ(achievements, 1);
  EXPECT_EQ(leaderboards, 1);
}

}  // namespace
}  // namespace lh
