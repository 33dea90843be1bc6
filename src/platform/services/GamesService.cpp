/*
 * Keeps player profiles, leaderboards and achievements on the device as JSON texts in the
 * preference store, behind the interface of a games service. Each operation reads its document,
 * changes or ranks it at once, and writes it back if needed; only the callback waits, through
 * runNextFrame. The current profile's id ties the documents together: it marks rows on the boards
 * and ends the key of the achievements. Reports and score queries need a signed-in profile, so
 * authenticate or switchProfile comes first.
 */
#include "platform/services/GamesService.h"

#include "platform/services/NextFrame.h"
#include "platform/store/PreferenceStore.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>

namespace lh {
namespace {

constexpr const char* profileKey = "games.profile";
constexpr const char* profilesKey = "games.profiles";
constexpr const char* boardPrefix = "games.board.";
constexpr const char* achievementPrefix = "games.achievement.";
constexpr std::int64_t secondsPerWeek = 7 * 24 * 3600;
// 1970-01-01 was a Thursday: weeks counted from this offset begin on Mondays.
constexpr std::int64_t mondayOffset = 3 * 24 * 3600;

std::unique_ptr<GamesService>& installed() {
  static std::unique_ptr<GamesService> service;
  return service;
}

// A document kept as text under a key; a damaged or foreign text reads as empty, so a bad
// value can cost the board but never the game.
nlohmann::json readDocument(const std::string& key) {
  // With exceptions turned off, a failed parse gives a discarded value, which is not an array and
  // so ends up as the empty one below.
  nlohmann::json document =
      nlohmann::json::parse(PreferenceStore::current().getString(key, "[]"), nullptr, false);
  return document.is_array() ? document : nlohmann::json::array();
}

void writeDocument(const std::string& key, const nlohmann::json& document) {
  PreferenceStore::current().setString(key, document.dump());
}

// Second 0 falls in week 0; Monday 1970-01-05 starts at 345600, and 345600 + 259200 = 604800 gives
// week 1.
std::int64_t weekOf(std::int64_t seconds) { return (seconds + mondayOffset) / secondsPerWeek; }

// One profile's standing on a board: its best of all time and its best of one week.
struct Standing {
  std::string id;
  // Times are in seconds since 1970; a reachedAt of 0 means that no score has been recorded yet.
  std::int64_t best = 0, reachedAt = 0;
  // weekBest belongs to the numbered week only and stays stored after that week ends, until the
  // next score replaces it.
  std::int64_t week = 0, weekBest = 0, weekReachedAt = 0;
};

std::vector<Standing> readBoard(const std::string& leaderboardId) {
  std::vector<Standing> board;
  for (const nlohmann::json& row : readDocument(boardPrefix + leaderboardId)) {
    // The object test has to come first, since value() throws on other JSON types. Rows without a
    // text id are dropped, and the next write of the board leaves them out for good.
    if (!row.is_object() || !row.value("id", nlohmann::json()).is_string()) continue;
    board.push_back({row["id"], row.value("best", std::int64_t(0)),
                     row.value("reachedAt", std::int64_t(0)), row.value("week", std::int64_t(0)),
                     row.value("weekBest", std::int64_t(0)),
                     row.value("weekReachedAt", std::int64_t(0))});
  }
  return board;
}

void writeBoard(const std::string& leaderboardId, const std::vector<Standing>& board) {
  nlohmann::json rows = nlohmann::json::array();
  for (const Standing& s : board) {
    rows.push_back({{"id", s.id},
                    {"best", s.best},
                    {"reachedAt", s.reachedAt},
                    {"week", s.week},
                    {"weekBest", s.weekBest},
                    {"weekReachedAt", s.weekReachedAt}});
  }
  writeDocument(boardPrefix + leaderboardId, rows);
}

// A better score replaces the kept one; an equal one keeps the time it was first reached, so
// of two equal scores the one reached first ranks first.
void record(Standing& standing, std::int64_t score, std::int64_t now) {
  // The test for 0 lets a first score in even when it is zero or negative and so does not beat the
  // initial best of 0.
  if (score > standing.best || standing.reachedAt == 0) {
    standing.best = score;
    standing.reachedAt = now;
  }
  // The first score of a new week replaces the old weekly best even when lower: with 900 of all
  // time and 700 last week, a 300 on Monday leaves best at 900 and sets weekBest to 300.
  if (standing.week != weekOf(now) || score > standing.weekBest) {
    standing.week = weekOf(now);
    standing.weekBest = score;
    standing.weekReachedAt = now;
  }
}

// Best first; equal scores share a rank and are listed by who reached them first.
std::vector<LeaderboardScore> ranked(const std::vector<Standing>& board, bool week,
                                     std::int64_t currentWeek) {
  struct Row {
    LeaderboardScore score;
    std::int64_t reachedAt;
  };
  std::vector<Row> rows;
  for (const Standing& s : board) {
    // Boards are not cleared on Mondays; standings from other weeks are just passed over here.
    if (week && s.week != currentWeek) continue;
    // The rank of 0 is a placeholder, filled in after sorting.
    rows.push_back({{s.id, week ? s.weekBest : s.best, 0}, week ? s.weekReachedAt : s.reachedAt});
  }
  // The user id as last criterion gives a fixed order even for equal scores reached in the same
  // second, which std::sort alone would not promise.
  std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
    if (a.score.value != b.score.value) return a.score.value > b.score.value;
    if (a.reachedAt != b.reachedAt) return a.reachedAt < b.reachedAt;
    return a.score.userId < b.score.userId;
  });
  std::vector<LeaderboardScore> scores;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    LeaderboardScore score = rows[i].score;
    // Scores 50, 50, 40 get ranks 1, 1, 3: a tie copies the rank above, and the next row counts by
    // position. The check of i comes first because scores is still empty on the first pass.
    const bool tied = i > 0 && score.value == scores.back().value;
    score.rank = tied ? scores.back().rank : int(i) + 1;
    scores.push_back(score);
  }
  return scores;
}

// The rows of a page: from the top, or a window with the player in its middle.
std::vector<LeaderboardScore> page(const std::vector<LeaderboardScore>& all, LeaderboardStart start,
                                   int rowCount, const std::string& me) {
  // A negative row count becomes 0 before the conversion to unsigned, where it would turn into a
  // huge number.
  const auto count = std::size_t(std::max(rowCount, 0));
  std::size_t first = 0;
  if (start == LeaderboardStart::PlayerCentered) {
    const auto mine = std::find_if(all.begin(), all.end(),
                                   [&me](const LeaderboardScore& s) { return s.userId == me; });
    // A player with no row on this board gets the page from the top.
    if (mine != all.end()) {
      const auto at = std::size_t(mine - all.begin());
      // With 20 rows and a page of 5, a player at index 10 gets rows 8 to 12. At index 19 the
      // start of 17 is pulled back to 15, so the page is still full. Both conditions keep the
      // unsigned subtractions from wrapping below zero.
      first = at > count / 2 ? at - count / 2 : 0;
      if (all.size() >= count) first = std::min(first, all.size() - count);
    }
  }
  const std::size_t end = std::min(all.size(), first + count);
  return {all.begin() + std::ptrdiff_t(std::min(first, end)), all.begin() + std::ptrdiff_t(end)};
}

// Profiles are only appended here, not removed, so the count yields the next number: after
// "local-1" and "local-2" comes "local-3".
std::string makeProfileId(const nlohmann::json& profiles) {
  return "local-" + std::to_string(profiles.size() + 1);
}

}  // namespace

GamesService& GamesService::current() {
  if (!installed()) installed() = std::make_unique<LocalGamesService>();
  return *installed();
}

void GamesService::install(std::unique_ptr<GamesService> service) {
  installed() = std::move(service);
}

// Signs in the first profile with this name, or creates one when none has it. The name is the
// lookup key here, while scores and achievements hang on the id.
void LocalGamesService::switchProfile(const std::string& profileName) {
  nlohmann::json profiles = readDocument(profilesKey);
  for (const nlohmann::json& profile : profiles) {
    if (profile.is_object() && profile.value("name", "") == profileName) {
      PreferenceStore::current().setString(profileKey, profile.value("id", ""));
      signedIn_ = true;
      return;
    }
  }
  const std::string id = makeProfileId(profiles);
  profiles.push_back({{"id", id}, {"name", profileName}});
  // Spans both writes, which belong together: a current id without its row in the list would give
  // a user with no name.
  PreferenceStore::Transaction together;
  writeDocument(profilesKey, profiles);
  PreferenceStore::current().setString(profileKey, id);
  signedIn_ = true;
}

// Changes the name only; the id stays, so standings and achievements remain with the profile.
void LocalGamesService::setUserName(const std::string& userName) {
  if (!isSignedIn()) return;
  const std::string id = localUser().id;
  nlohmann::json profiles = readDocument(profilesKey);
  for (nlohmann::json& profile : profiles) {
    if (profile.is_object() && profile.value("id", "") == id) profile["name"] = userName;
  }
  writeDocument(profilesKey, profiles);
}

void LocalGamesService::authenticate(std::function<void(bool, const std::string&)> done) {
  // The first sign-in on this device makes its profile, named later by the player.
  if (PreferenceStore::current().getString(profileKey).empty()) switchProfile("");
  // Has to be set before localUser() is called below, which returns an empty user while
  // isSignedIn() is false.
  signedIn_ = true;
  runNextFrame([userName = localUser().userName, done = std::move(done)] {
    if (done) done(true, userName);
  });
}

bool LocalGamesService::isSignedIn() const {
  return signedIn_ && !PreferenceStore::current().getString(profileKey).empty();
}

// An empty id in the result means nobody is signed in; reportScore relies on that.
GamesUser LocalGamesService::localUser() const {
  const std::string id = isSignedIn() ? PreferenceStore::current().getString(profileKey) : "";
  if (id.empty()) return {};
  for (const nlohmann::json& profile : readDocument(profilesKey)) {
    if (profile.is_object() && profile.value("id", "") == id)
      return {id, profile.value("name", ""), false};
  }
  // The stored id has no row in the profile list: the player still counts as signed in, with an
  // empty name.
  return {id, "", false};
}

void LocalGamesService::reportScore(std::int64_t score, const std::string& leaderboardId,
                                    Done done) {
  const std::string me = localUser().id;
  const bool accepted = !me.empty() && !leaderboardId.empty();
  if (accepted) {
    std::vector<Standing> board = readBoard(leaderboardId);
    auto mine =
        std::find_if(board.begin(), board.end(), [&me](const Standing& s) { return s.id == me; });
    // Taking the iterator from insert matters, since growing the vector can invalidate the old
    // one. The new standing has reachedAt 0, so record accepts whatever score comes first.
    if (mine == board.end()) mine = board.insert(board.end(), Standing{me});
    record(*mine, score, now());
    writeBoard(leaderboardId, board);
  }
  runNextFrame([accepted, done = std::move(done)] {
    if (done) done(accepted);
  });
}

void LocalGamesService::reportProgress(const std::string& achievementId, double progress,
                                       Done done) {
  const bool accepted = isSignedIn() && !achievementId.empty();
  if (accepted) {
    const std::string key = achievementPrefix + localUser().id;
    // This document is an object from achievement id to percentage, so readDocument, which accepts
    // arrays only, cannot load it.
    nlohmann::json kept =
        nlohmann::json::parse(PreferenceStore::current().getString(key, "{}"), nullptr, false);
    if (!kept.is_object()) kept = nlohmann::json::object();
    // Progress never goes back, as on the online services.
    const double before = kept.value(achievementId, 0.0);
    // With 60 kept, a report of 40 leaves 60, and a report of 150 is cut to 100.
    kept[achievementId] = std::max(before, std::clamp(progress, 0.0, 100.0));
    PreferenceStore::current().setString(key, kept.dump());
  }
  runNextFrame([accepted, done = std::move(done)] {
    if (done) done(accepted);
  });
}

LeaderboardPage LocalGamesService::scoresNow(const LeaderboardQuery& query) const {
  if (!isSignedIn() || query.leaderboardId.empty()) return {};
  const bool week = query.timeSpan == LeaderboardTimeSpan::Week;
  // The week comes from the clock at the time of the query, so a weekly board starts out empty on
  // Monday.
  const std::vector<LeaderboardScore> all =
      ranked(readBoard(query.leaderboardId), week, weekOf(now()));
  return {true, page(all, query.start, query.rowCount, localUser().id)};
}

void LocalGamesService::loadScores(const LeaderboardQuery& query,
                                   std::function<void(const LeaderboardPage&)> done) {
  // The page is computed while the lambda is built, so a score reported later in the same frame is
  // not in the answer.
  runNextFrame([answer = scoresNow(query), done = std::move(done)] {
    if (done) done(answer);
  });
}

void LocalGamesService::loadUsers(const std::vector<std::string>& ids,
                                  std::function<void(const std::vector<GamesUser>&)> done) {
  // Users come back in the order of the stored profiles, not of ids; unknown ids are left out, and
  // a repeated id yields one user.
  std::vector<GamesUser> users;
  for (const nlohmann::json& profile : readDocument(profilesKey)) {
    if (!profile.is_object()) continue;
    const std::string id = profile.value("id", "");
    if (std::find(ids.begin(), ids.end(), id) != ids.end())
      users.push_back({id, profile.value("name", ""), false});
  }
  runNextFrame([users = std::move(users), done = std::move(done)] {
    if (done) done(users);
  });
}

void LocalGamesService::loadAchievements(
    std::function<void(const std::vector<AchievementState>&)> done) {
  std::vector<AchievementState> states;
  if (isSignedIn()) {
    const nlohmann::json kept = nlohmann::json::parse(
        PreferenceStore::current().getString(achievementPrefix + localUser().id, "{}"), nullptr,
        false);
    if (kept.is_object()) {
      for (const auto& [id, progress] : kept.items()) {
        // Entries that are not numbers are skipped, because get<double>() would throw on a text.
        if (progress.is_number()) states.push_back({id, progress.get<double>()});
      }
    }
  }
  runNextFrame([states = std::move(states), done = std::move(done)] {
    if (done) done(states);
  });
}

void LocalGamesService::showAchievementsUI() {
  if (achievementsScreen_) achievementsScreen_();
}

void LocalGamesService::showLeaderboardUI() {
  if (leaderboardScreen_) leaderboardScreen_();
}

std::int64_t LocalGamesService::now() const {
  // A clock set from outside takes precedence; it must count seconds since 1970 too, as weekOf
  // divides by the seconds in a week.
  if (now_) return now_();
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::system_clock::now().time_since_epoch())
      .count();
}

}  // namespace lh
