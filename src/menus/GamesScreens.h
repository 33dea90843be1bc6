#pragma once
// The games service's achievement and leaderboard screens, drawn by the game: the panels
// "Achievements" and "Leaderboards" under this object. While it lives it is the local service's
// way of showing them; each panel's "Close" hides it again.
#include "platform/core/Component.h"
#include "platform/services/GamesService.h"

#include <vector>

namespace lh::menus {

class GamesScreens : public lh::Component {
 public:
  void awake() override;
  void onDestroy() override;

  void showAchievements();
  void showLeaderboards();

 private:
  void fillAchievements(const std::vector<lh::AchievementState>& states);
  void fillBoard(const char* column, const lh::LeaderboardPage& page,
                 const std::vector<lh::GamesUser>& users);
  void loadBoard(const char* column, const char* board);
};

}  // namespace lh::menus
