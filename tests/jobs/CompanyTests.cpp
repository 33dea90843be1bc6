// The company page and the reports after a payout: statistics as the saved state holds them
// after one and after several deliveries, and each achievement's condition.
#include "garage/TruckList.h"
#include "jobs/CompanyAchievements.h"
#include "jobs/CompanyStats.h"
#include "jobs/SocialKora.h"
#include "menus/AchievementCatalogue.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Locale.h"
#include "platform/core/Paths.h"
#include "platform/services/GamesService.h"
#include "platform/store/PreferenceStore.h"
#include "platform/ui/Text.h"
#include "state/Prefs.h"
#include "state/ServicesConfig.h"
#include "truck/damage/AccidentAchievements.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace lh::jobs {
namespace {

using state::Prefs;

// A service that keeps what it is told and answers as the test says.
class RecordingService final : public lh::GamesService {
 public:
  // Both switches are read afresh on each call, so a test can change the answer between two
  // payouts without installing another service.
  bool signedIn = true;
  bool succeed = true;
  // Keyed by board id and overwritten on each report, so a board holds the latest score sent, not
  // a sum or a history.
  std::map<std::string, std::int64_t> scores;
  // Kept in call order with repeats, so an achievement reported twice shows up as two entries.
  std::vector<std::string> reported;

  void authenticate(std::function<void(bool, const std::string&)> done) override { done(true, ""); }
  bool isSignedIn() const override { return signedIn; }
  lh::GamesUser localUser() const override { return {"me", "Me", false}; }
  void reportScore(std::int64_t score, const std::string& board, Done done) override {
    scores[board] = score;
    if (done) done(succeed);
  }
  // The id is recorded before the answer is given, so a refused report still counts as an attempt.
  // The callback runs before this method returns, which means a test can look at the stored flags
  // as soon as SocialKora() is back.
  void reportProgress(const std::string& id, double progress, Done done) override {
    EXPECT_DOUBLE_EQ(progress, 100);
    reported.push_back(id);
    if (done) done(succeed);
  }
  void loadScores(const lh::LeaderboardQuery&,
                  std::function<void(const lh::LeaderboardPage&)>) override {}
  void loadUsers(const std::vector<std::string>&,
                 std::function<void(const std::vector<lh::GamesUser>&)>) override {}
  void loadAchievements(std::function<void(const std::vector<lh::AchievementState>&)>) override {}
  void showAchievementsUI() override {}
  void showLeaderboardUI() override {}
};

class Company : public ::testing::Test {
 protected:
  void SetUp() override {
    lh::paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    lh::Engine::instance().reset();
    lh::PreferenceStore::openCurrent(":memory:");
    auto owned = std::make_unique<RecordingService>();
    // The plain pointer is taken before the move, which leaves owned empty. From then on service
    // is only borrowed, and tests may use it until TearDown() installs nullptr.
    service = owned.get();
    lh::GamesService::install(std::move(owned));
  }
  void TearDown() override {
    lh::GamesService::install(nullptr);
    lh::Engine::instance().reset();
  }
  // One payout as the delivery makes it: the statistics grow, then the reports go out.
  static void deliver(int km, float money, int xpLevel) {
    {
      // The inner braces end the transaction before SocialKora() is called, so the reports are
      // made from totals whose transaction is already closed.
      Prefs::Transaction payout;
      Prefs::CompetedJobs(Prefs::CompetedJobs() + 1);
      Prefs::DistanceDriven(Prefs::DistanceDriven() + km);
      Prefs::MoneyEarnt(Prefs::MoneyEarnt() + money);
      // The level is set outright while the other three figures grow. A test that makes several
      // deliveries therefore passes the level it wants to have after each one.
      Prefs::Level(xpLevel);
    }
    SocialKora();
  }
  RecordingService* service = nullptr;
};

TEST_F(Company, EachAchievementUnlocksAtItsMarkAndNotBefore) {
  struct Case {
    const char* name;
    void (*justBelow)();
    void (*atMark)();
  };
  // Each row holds the last value that must not unlock and the first that must, such as 19 and 20
  // jobs for "enthusiastic". The first row's empty function leaves a new store's job count as it
  // is.
  const Case cases[] = {
      {"ontheroad", [] {}, [] { Prefs::CompetedJobs(1); }},
      {"enthusiastic", [] { Prefs::CompetedJobs(19); }, [] { Prefs::CompetedJobs(20); }},
      {"workaholic", [] { Prefs::CompetedJobs(49); }, [] { Prefs::CompetedJobs(50); }},
      {"newbiedriver", [] { Prefs::DistanceDriven(999); }, [] { Prefs::DistanceDriven(1000); }},
      {"traveler2", [] { Prefs::DistanceDriven(4999); }, [] { Prefs::DistanceDriven(5000); }},
      {"kingoftheroads", [] { Prefs::DistanceDriven(9999); }, [] { Prefs::DistanceDriven(10000); }},
      {"beginner", [] { Prefs::Level(2); }, [] { Prefs::Level(3); }},
      {"trucker2", [] { Prefs::Level(6); }, [] { Prefs::Level(7); }},
      {"expert", [] { Prefs::Level(11); }, [] { Prefs::Level(12); }},
      {"businessman", [] { Prefs::MoneyEarnt(199999); }, [] { Prefs::MoneyEarnt(200000); }},
      {"wealthy", [] { Prefs::MoneyEarnt(499999); }, [] { Prefs::MoneyEarnt(500000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case gets an empty store, so neither the figures nor the reported flags of the case
    // before can hide or cause an unlock.
    lh::PreferenceStore::openCurrent(":memory:");
    Prefs::Level(1);
    c.justBelow();
    service->reported.clear();
    SocialKora();
    // Only the case's own name is looked for, because other achievements may rightly be reported
    // in the same call: 49 jobs are short of "workaholic" but past the marks of "ontheroad" and
    // "enthusiastic".
    const std::set<std::string> below(service->reported.begin(), service->reported.end());
    EXPECT_EQ(below.count(c.name), 0u);
    c.atMark();
    // Cleared again so that the second set holds only what reaching the mark has added.
    service->reported.clear();
    SocialKora();
    const std::set<std::string> at(service->reported.begin(), service->reported.end());
    EXPECT_EQ(at.count(c.name), 1u);
  }
}

TEST_F(Company, AConfirmedUnlockIsNotReportedAgainAndAFailedOneIsRetriedNextPayout) {
  service->succeed = false;
  // Three such payouts come to 300 km, 15000 earned and level 1, below every mark but the one for
  // a first job. That is why the lists can be compared whole, with "ontheroad" as their single
  // entry.
  deliver(100, 5000, 1);
  EXPECT_EQ(service->reported, (std::vector<std::string>{"ontheroad"}));
  EXPECT_EQ(state::PlainKeys::Jobs1Reported.get(), 0) << "a failure leaves the flag clear";
  service->succeed = true;
  service->reported.clear();
  deliver(100, 5000, 1);
  EXPECT_EQ(service->reported, (std::vector<std::string>{"ontheroad"}));
  EXPECT_EQ(state::PlainKeys::Jobs1Reported.get(), 1);
  service->reported.clear();
  // The job count is now 3 and the condition still holds, so it is the stored flag alone that
  // keeps the achievement from being sent again.
  deliver(100, 5000, 1);
  EXPECT_TRUE(service->reported.empty());
}

TEST_F(Company, BothBoardsGetTheSavedTotalsAfterEveryPayout) {
  deliver(620, 8000, 1);
  const std::string jobs = state::ServicesConfig::leaderboardId("completedJobs");
  const std::string distance = state::ServicesConfig::leaderboardId("distanceDriven");
  // Two empty ids would share one slot in the scores map and mix up the boards, so the test stops
  // here if either is missing.
  ASSERT_FALSE(jobs.empty());
  ASSERT_FALSE(distance.empty());
  // Indexing the map creates a 0 for a board that was never reported, so a missing report fails as
  // a wrong score.
  EXPECT_EQ(service->scores[jobs], 1);
  EXPECT_EQ(service->scores[distance], 620);
  // The boards take totals, not the latest trip: 620 + 380 km must arrive as 1000.
  deliver(380, 6000, 1);
  EXPECT_EQ(service->scores[jobs], 2);
  EXPECT_EQ(service->scores[distance], 1000);
}

TEST_F(Company, SignedOutNothingIsReportedAndNothingStored) {
  service->signedIn = false;
  // One such payout passes the marks for a first job, 1000 km, 200000 earned and all three levels,
  // so being signed out is the only thing that can keep the service silent.
  deliver(2000, 300000, 12);
  EXPECT_TRUE(service->reported.empty());
  EXPECT_TRUE(service->scores.empty());
  // The flags must stay at 0, or these unlocks would count as reported and never be sent after a
  // later sign-in.
  for (const CompanyAchievement& a : kCompanyAchievements) EXPECT_EQ(a.reported.get(), 0) << a.name;
}

// Collects the card ids first, then looks up the ids from each of the three places that report
// achievements: the company's, the accidents' and the garage's. An id without a card fails with
// its name.
TEST(AchievementScreen, EveryReportedAchievementHasItsCardOnce) {
  std::set<std::string> cards;
  for (const menus::AchievementEntry& entry : menus::kAchievementCatalogue)
    EXPECT_TRUE(cards.insert(entry.id).second) << entry.id << " twice";
  for (const CompanyAchievement& a : kCompanyAchievements)
    EXPECT_EQ(cards.count(a.name), 1u) << a.name;
  for (const truck::AccidentAchievement& a : truck::kAccidentAchievements)
    EXPECT_EQ(cards.count(a.otherId), 1u) << a.otherId;
  for (const char* owned : {garage::kAllTrucksAchievement, garage::kAllTrailersAchievement})
    EXPECT_EQ(cards.count(owned), 1u) << owned;
}

class CompanyPage : public Company {
 protected:
  void SetUp() override {
    Company::SetUp();
    // The expected texts group thousands with dots, as German does, so the language is set before
    // a page fills itself.
    lh::locale::setLanguage("de");
    page = &lh::Engine::instance().scene().root().addChild("Company");
    // Builds just the objects the page writes to. For "Content/Vals/JobsVal" the inner loop steps
    // down through Content and Vals, and what remains, JobsVal, becomes the child that carries the
    // text.
    for (const char* path : kValues) {
      lh::GameObject* at = page;
      std::string rest = path;
      for (std::size_t slash; (slash = rest.find('/')) != std::string::npos;
           rest = rest.substr(slash + 1)) {
        const std::string part = rest.substr(0, slash);
        // A parent that exists is used again. Adding a second "Content" would spread the values
        // over twins of the same name, and a lookup by path could then end in the wrong one.
        at = at->find(part) ? at->find(part) : &at->addChild(part);
      }
      at->addChild(rest).addComponent<lh::Text>();
    }
  }
  // Only for paths listed in kValues: the object and its text are used without a null check.
  std::string shown(const std::string& path) {
    return page->find(path)->getComponent<lh::Text>()->text;
  }
  static constexpr const char* kValues[] = {"Content/Name",
                                            "Content/Vals/TrucksVal",
                                            "Content/Vals/TrailersVal",
                                            "Content/Vals/JobsVal",
                                            "Content/Vals/MoneyEarnedVal",
                                            "Content/Vals/MoneySpentVal",
                                            "Content/Vals/DistanceDrivenVal",
                                            "Content/Xp",
                                            "Content/Lvl"};
  lh::GameObject* page = nullptr;
};

TEST_F(CompanyPage, ShowsTheStatisticsAfterOneAndAfterSeveralDeliveries) {
  struct Case {
    int deliveries;
    const char* jobs;
    const char* earned;
    const char* distance;
  };
  Prefs::Player("Ana");
  // Trucks and trailers are stored through the same setter and told apart only when the page
  // counts them: these three purchases must give 2/7 trucks and 1/12 trailers.
  Prefs::SetTruckBought("Renault");
  Prefs::SetTruckBought("CurtainSide");
  Prefs::SetTruckBought("Scania");
  Prefs::MoneySpent(1250);
  Prefs::Xp(300);
  // Carries over between the cases, so the second one adds only the three deliveries still
  // wanting. Four in all make 4 x 1240 = 4960 km and 4 x 12500 = 50000 earned.
  int done = 0;
  for (const Case c :
       {Case{1, "1", "€ 12.500", "1.240 KM"}, Case{4, "4", "€ 50.000", "4.960 KM"}}) {
    SCOPED_TRACE(c.deliveries);
    for (; done < c.deliveries; ++done) deliver(1240, 12500, 2);
    page->addComponent<CompanyStats>();  // shown: fills itself
    EXPECT_EQ(shown("Content/Name"), "Ana");
    EXPECT_EQ(shown("Content/Vals/TrucksVal"), "2/7");
    EXPECT_EQ(shown("Content/Vals/TrailersVal"), "1/12");
    EXPECT_EQ(shown("Content/Vals/JobsVal"), c.jobs);
    EXPECT_EQ(shown("Content/Vals/MoneyEarnedVal"), c.earned);
    EXPECT_EQ(shown("Content/Vals/MoneySpentVal"), "€ 1.250");
    EXPECT_EQ(shown("Content/Vals/DistanceDrivenVal"), c.distance);
    EXPECT_EQ(shown("Content/Xp"), "300 / 1200 XP");
    EXPECT_EQ(shown("Content/Lvl"), "Lvl 2");
    // The component goes and a frame passes before the next case adds its own, so the second set
    // of figures comes from a new component filling itself.
    lh::destroy(*page->getComponent<CompanyStats>());
    lh::Engine::instance().frame(1.0 / 60);
  }
}

TEST_F(CompanyPage, OnlyTheGaragesExactNamesCount) {
  Prefs::SetTruckBought("Refrigerated");  // without the trailing blank of the garage's name
  page->addComponent<CompanyStats>();
  EXPECT_EQ(shown("Content/Vals/TrailersVal"), "0/12");
  Prefs::SetTruckBought("Refrigerated ");
  // The component is already on the page, so it is told to count again. Both spellings are stored
  // by now, yet only one of them may count.
  page->getComponent<CompanyStats>()->fill();
  EXPECT_EQ(shown("Content/Vals/TrailersVal"), "1/12");
}

}  // namespace
}  // namespace lh::jobs
