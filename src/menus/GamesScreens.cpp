/*
 * Shows the achievement and leaderboard screens on behalf of the local games service. awake
 * registers two callbacks with that service and onDestroy takes them back; each callback opens its
 * panel and asks the service for data, and the answer fills a list. Filling a list deletes the
 * earlier copies of its hidden template and places new ones at computed positions. A leaderboard
 * takes two requests in a row, first the scores and then the names of the users in them.
 */
#include "menus/GamesScreens.h"

#include "menus/AchievementCatalogue.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/ServicesConfig.h"

#include <algorithm>

namespace lh::menus {
namespace {

constexpr int kColumns = 4;
const glm::vec2 kCardSize{400, 150};
constexpr float kCardGap = 16;
constexpr float kRowHeight = 64;
const glm::vec4 kGold{1.0f, 0.78f, 0.2f, 1.0f};
const glm::vec4 kLocked{0.38f, 0.42f, 0.48f, 1.0f};
const glm::vec4 kOwnRow{0.13f, 0.55f, 0.25f, 1.0f};
const glm::vec4 kOtherRow{0.16f, 0.18f, 0.23f, 1.0f};

// Gives null when the service in use is of another type; awake and onDestroy then register and
// clear nothing.
lh::LocalGamesService* localService() {
  return dynamic_cast<lh::LocalGamesService*>(&lh::GamesService::current());
}

void setTextAt(lh::GameObject& root, const char* path, const std::string& text) {
  lh::GameObject* part = root.find(path);
  if (auto* label = part ? part->getComponent<lh::Text>() : nullptr) label->text = text;
}

void tint(lh::GameObject& root, const char* path, glm::vec4 colour) {
  // An empty path means the root itself, which fillBoard uses to tint a whole row.
  lh::GameObject* part = path[0] ? root.find(path) : &root;
  if (auto* graphic = part ? part->getComponent<lh::Graphic>() : nullptr) graphic->color = colour;
}

// Removes the copies made from a list's hidden template "Row" or "Card".
void clearCopies(lh::GameObject& list, const char* templateName) {
  // The copies are collected first and destroyed afterwards, because destroying a child could
  // change the list being walked.
  std::vector<lh::GameObject*> copies;
  for (const auto& child : list.children()) {
    // Any child not named like the template is taken for a copy, so copies must carry another name
    // and the list must hold nothing else worth keeping.
    if (child->name() != templateName) copies.push_back(child.get());
  }
  for (lh::GameObject* copy : copies) lh::destroy(*copy);
}

lh::GameObject& copyAt(lh::GameObject& model, lh::GameObject& list, glm::vec2 at) {
  lh::GameObject& copy = lh::instantiate(model, list);
  if (auto* place = copy.getComponent<lh::RectTransform>()) place->anchoredPosition = at;
  // The template is hidden, so its copy has to be switched on to be seen.
  copy.setActive(true);
  return copy;
}

double progressOf(const std::vector<lh::AchievementState>& states, const char* id) {
  for (const lh::AchievementState& state : states) {
    if (state.id == id) return state.progress;
  }
  // An id the service has no state for counts as no progress, so its card shows as locked.
  return 0;
}

std::string nameOf(const std::vector<lh::GamesUser>& users, const std::string& id) {
  for (const lh::GamesUser& user : users) {
    if (user.id == id) return user.userName.empty() ? "Guest" : user.userName;
  }
  // An answer that lacks this user still gives the row a name.
  return "Guest";
}

}  // namespace

void GamesScreens::awake() {
  for (const char* panel : {"Achievements", "Leaderboards"}) {
    lh::GameObject* close = gameObject().find(std::string(panel) + "/Panel/Close");
    if (auto* button = close ? close->getComponent<lh::Button>() : nullptr) {
      // panel points to a string literal, so the captured pointer stays valid after the loop.
      button->onClick.addListener(*this, [this, panel] {
        if (lh::GameObject* shown = gameObject().find(panel)) shown->setActive(false);
      });
    }
  }
  if (lh::LocalGamesService* local = localService()) {
    local->achievementsScreen([self = lh::Ref<GamesScreens>(this)] {
      if (self) self->showAchievements();
    });
    local->leaderboardScreen([self = lh::Ref<GamesScreens>(this)] {
      if (self) self->showLeaderboards();
    });
  }
}

void GamesScreens::onDestroy() {
  if (lh::LocalGamesService* local = localService()) {
    local->achievementsScreen(nullptr);
    local->leaderboardScreen(nullptr);
  }
}

void GamesScreens::showAchievements() {
  if (lh::GameObject* panel = gameObject().find("Achievements")) panel->setActive(true);
  // The answer may arrive after this component is gone, so the Ref is tested before it is used.
  lh::GamesService::current().loadAchievements(
      [self = lh::Ref<GamesScreens>(this)](const std::vector<lh::AchievementState>& states) {
        if (self) self->fillAchievements(states);
      });
}

void GamesScreens::fillAchievements(const std::vector<lh::AchievementState>& states) {
  lh::GameObject* list = gameObject().find("Achievements/Panel/List");
  lh::GameObject* card = list ? list->find("Card") : nullptr;
  if (!card) return;
  clearCopies(*list, "Card");
  int unlocked = 0;
  for (std::size_t i = 0; i < kAchievementCatalogue.size(); ++i) {
    const AchievementEntry& entry = kAchievementCatalogue[i];
    // Four columns, 416 apart, are centred on x = 0: card 0 lies at x = -624 and card 3 at 624,
    // while card 5 starts the second place of the next row at x = -208, y = -166.
    const glm::vec2 at{(float(i % kColumns) - (kColumns - 1) / 2.0f) * (kCardSize.x + kCardGap),
                       -float(i / kColumns) * (kCardSize.y + kCardGap)};
    lh::GameObject& copy = copyAt(*card, *list, at);
    // The catalogue decides which cards appear and in what order; progress below 100 leaves a card
    // locked.
    const bool done = progressOf(states, entry.id) >= 100;
    unlocked += done ? 1 : 0;
    setTextAt(copy, "Title", entry.title);
    setTextAt(copy, "Description", entry.description);
    tint(copy, "Icon", done ? kGold : kLocked);
    if (lh::GameObject* mark = copy.find("Icon/Mark")) mark->setActive(done);
  }
  setTextAt(gameObject(), "Achievements/Panel/Count",
            std::to_string(unlocked) + " / " + std::to_string(kAchievementCatalogue.size()) +
                " unlocked");
}

void GamesScreens::showLeaderboards() {
  if (lh::GameObject* panel = gameObject().find("Leaderboards")) panel->setActive(true);
  loadBoard("Jobs", "completedJobs");
  loadBoard("Distance", "distanceDriven");
}

// column is kept as a bare pointer until both answers have arrived, so it must point to text that
// lives on, as the literals in showLeaderboards do.
void GamesScreens::loadBoard(const char* column, const char* board) {
  lh::LeaderboardQuery query;
  query.leaderboardId = state::ServicesConfig::leaderboardId(board);
  query.rowCount = 7;
  lh::GamesService::current().loadScores(
      query, [self = lh::Ref<GamesScreens>(this), column](const lh::LeaderboardPage& page) {
        if (!self) return;
        std::vector<std::string> ids;
        for (const lh::LeaderboardScore& score : page.scores) ids.push_back(score.userId);
        // The page is copied into the second callback, because the reference may not outlive the
        // first one.
        lh::GamesService::current().loadUsers(
            ids, [self, column, page](const std::vector<lh::GamesUser>& users) {
              if (self) self->fillBoard(column, page, users);
            });
      });
}

void GamesScreens::fillBoard(const char* column, const lh::LeaderboardPage& page,
                             const std::vector<lh::GamesUser>& users) {
  lh::GameObject* list = gameObject().find(std::string("Leaderboards/Panel/") + column + "/List");
  lh::GameObject* row = list ? list->find("Row") : nullptr;
  if (!row) return;
  clearCopies(*list, "Row");
  const std::string me = lh::GamesService::current().localUser().id;
  const bool distance = std::string(column) == "Distance";
  float y = 0;
  for (const lh::LeaderboardScore& score : page.scores) {
    lh::GameObject& copy = copyAt(*row, *list, {0, y});
    setTextAt(copy, "Rank", std::to_string(score.rank));
    setTextAt(copy, "Name", nameOf(users, score.userId));
    const std::string value = state::KoraTools::NumberStr(float(score.value));
    setTextAt(copy, "Score", distance ? value + " KM" : std::to_string(score.value) + " jobs");
    tint(copy, "", score.userId == me ? kOwnRow : kOtherRow);
    // Each row lies 72 below the one before: 0, -72, and -432 for the seventh.
    y -= kRowHeight + 8;
  }
  // The notice is looked up beside the list, not inside it, where clearCopies would delete it.
  if (lh::GameObject* empty = list->parent()->find("Empty"))
    empty->setActive(!page.valid || page.scores.empty());
}

}  // namespace lh::menus
