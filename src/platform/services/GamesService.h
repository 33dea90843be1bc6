#pragma once
// The games service: who the player is, the leaderboards and the achievements, and the screens
// that show them. The contract is the one online games services offer, so a phone build can
// plug a real one in without the game noticing:
//   authenticate(done)                  signs in; done hears success and the user name
//   reportScore / reportProgress        send a score or an achievement's progress (100: done)
//   loadScores(query, done)             a page of a leaderboard
//   loadUsers(ids, done)                the profiles behind the ids of a page
//   showAchievementsUI / showLeaderboardUI
// Answers arrive through the callbacks on a later frame, never from inside the call.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lh {

struct GamesUser {
  std::string id;
  std::string userName;
  bool hasPicture = false;  // the local service keeps no pictures
};

struct LeaderboardScore {
  std::string userId;
  std::int64_t value = 0;
  int rank = 0;  // 1 for the best
};

enum class LeaderboardStart { TopScores, PlayerCentered };
enum class LeaderboardTimeSpan { AllTime, Week };

struct LeaderboardQuery {
  std::string leaderboardId;
  LeaderboardStart start = LeaderboardStart::TopScores;
  LeaderboardTimeSpan timeSpan = LeaderboardTimeSpan::AllTime;
  int rowCount = 7;
};

// A page of scores; `valid` is false when the board could not be read.
struct LeaderboardPage {
  bool valid = false;
  std::vector<LeaderboardScore> scores;
};

struct AchievementState {
  std::string id;
  double progress = 0;  // 0..100; 100 is unlocked
};

class GamesService {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GamesService() = default;

  // The service the game uses: a LocalGamesService until another one is installed.
  static GamesService& current();
  static void install(std::unique_ptr<GamesService> service);

  virtual void authenticate(
      std::function<void(bool success, const std::string& userName)> done) = 0;
  virtual bool isSignedIn() const = 0;
  // The signed-in user (empty id when signed out).
  virtual GamesUser localUser() const = 0;
  virtual void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) = 0;
  virtual void reportProgress(const std::string& achievementId, double progress, Done done) = 0;
  virtual void loadScores(const LeaderboardQuery& query,
                          std::function<void(const LeaderboardPage&)> done) = 0;
  virtual void loadUsers(const std::vector<std::string>& ids,
                         std::function<void(const std::vector<GamesUser>&)> done) = 0;
  virtual void loadAchievements(std::function<void(const std::vector<AchievementState>&)> done) = 0;
  virtual void showAchievementsUI() = 0;
  virtual void showLeaderboardUI() = 0;
};

// The service of this device: local profiles kept in the saved state. A profile is made on the
// first sign-in and keeps its id; its name follows the game's player name (setUserName). A run
// starts signed out, as with an online service, and authenticate signs in at once. The boards
// keep every local profile's best score and when it was reached; the screens are the game's
// own, shown through the presenters the game sets.
class LocalGamesService final : public GamesService {
 public:
  using Screen = std::function<void()>;
  void achievementsScreen(Screen show) { achievementsScreen_ = std::move(show); }
  void leaderboardScreen(Screen show) { leaderboardScreen_ = std::move(show); }

  // Signs in as another local profile (made when new). Names are shown as given.
  void switchProfile(const std::string& profileName);
  void setUserName(const std::string& userName);
  // Seconds since 1970 used for the weekly boards (tests set a fixed clock); null: the system's.
  void clock(std::function<std::int64_t()> now) { now_ = std::move(now); }

  void authenticate(std::function<void(bool, const std::string&)> done) override;
  bool isSignedIn() const override;
  GamesUser localUser() const override;
  void reportScore(std::int64_t score, const std::string& leaderboardId, Done done) override;
  void reportProgress(const std::string& achievementId, double progress, Done done) override;
  void loadScores(const LeaderboardQuery& query,
                  std::function<void(const LeaderboardPage&)> done) override;
  void loadUsers(const std::vector<std::string>& ids,
                 std::function<void(const std::vector<GamesUser>&)> done) override;
  void loadAchievements(std::function<void(const std::vector<AchievementState>&)> done) override;
  void showAchievementsUI() override;
  void showLeaderboardUI() override;

  // The page a query gives now (loadScores answers it on the next frame).
  LeaderboardPage scoresNow(const LeaderboardQuery& query) const;

 private:
  std::int64_t now() const;
  Screen achievementsScreen_;
  Screen leaderboardScreen_;
  std::function<std::int64_t()> now_;
  bool signedIn_ = false;
};

}  // namespace lh
