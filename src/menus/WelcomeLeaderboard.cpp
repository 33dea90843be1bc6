// The distance leaderboard of the welcome screen: a page of seven scores from the games
// service ("Me": around the player, all time; "Top": the best of the week), then the profiles
// behind them, drawn as rows copied from the row template.
#include "drive/DrivingScene.h"
#include "menus/WelcomeInit.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Log.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiSystem.h"
#include "state/KoraTools.h"
#include "state/ServicesConfig.h"

#include <algorithm>

namespace lh::menus {
namespace {

// Both the page size asked of the service and the divisor of the list's height in showRows, so a
// full page fills the list.
constexpr int kRows = 7;
// The player's own row: the row picture in the board's green. Our pictures are plain shapes
// that take their colour from the tint, so an opaque white tint would leave the white texts
// of the row on white.
const glm::vec4 kOwnRow{0.13f, 0.62f, 0.22f, 1.0f};
constexpr const char* kUsers = "UI/LeaderBoard/Users";

// A missing part, or one without a Text, is passed over, so a row template lacking a label still
// gives a row.
void setRowText(lh::GameObject& row, const char* path, const std::string& text) {
  lh::GameObject* part = row.find(path);
  if (auto* label = part ? part->getComponent<lh::Text>() : nullptr) label->text = text;
}

lh::Text* rowText(lh::GameObject& row, const char* path) {
  lh::GameObject* part = row.find(path);
  return part ? part->getComponent<lh::Text>() : nullptr;
}

// Empties the list except for the child named "User". The rows are gathered first and destroyed
// afterwards, so the loop never walks the child list while destroy may be changing it.
void clearRows() {
  lh::GameObject* users = lh::find(kUsers);
  if (!users) return;
  std::vector<lh::GameObject*> old;
  for (const auto& child : users->children()) {
    if (child->name() != "User") old.push_back(child.get());
  }
  for (lh::GameObject* row : old) lh::destroy(*row);
}

// First profile with this id, or an empty string when the service returned none; such a row still
// shows its rank and distance, with a blank name.
std::string nameOf(const std::vector<lh::GamesUser>& users, const std::string& id) {
  for (const lh::GamesUser& user : users) {
    if (user.id == id) return user.userName;
  }
  return "";
}

// Runs after showRows has filled the row, because it replaces the green distance text with one
// whose number is white. Without a selected sprite the template's own picture stays and only its
// tint changes.
void markOwnRow(lh::GameObject& row, const lh::Sprite& selected, std::int64_t value) {
  if (auto* background = row.getComponent<lh::UiImage>()) {
    if (!selected.empty()) background->sprite = selected;
    background->color = kOwnRow;
  }
  setRowText(row, "Distance",
             "Distance Driven : <color=#ffffff>" + state::KoraTools::NumberStr(float(value)) +
                 " KM</color>");
  // The label turns black, while the colour tag inside its text keeps the number white.
  if (lh::Text* distance = rowText(row, "Distance")) distance->color = glm::vec4(0, 0, 0, 1);
  for (const char* white : {"UserName", "Rank/Text"}) {
    if (lh::Text* label = rowText(row, white)) label->color = glm::vec4(1);
  }
}

}  // namespace

// The argument is ignored: the view is read from the "Me" toggle, and an off or missing toggle
// means "Top". A call that finds the view unchanged returns before any request is made.
void WelcomeInit::ChangeLeaderBoard(const std::string&) {
  auto* me = drive::componentAt<lh::Toggle>("UI/LeaderBoard/Show/Me");
  const std::string view = me && me->isOn ? "Me" : "Top";
  if (view == lastLeaderBoard) return;
  LoadLeaderBoard(view);
  lastLeaderBoard = view;
}

// First of two service calls: this one fetches the scores, and its answer goes through
// SetLeaderList for the profiles and then to showRows. The old rows go before the request, so one
// view's rows don't stand under the other's loading mark.
void WelcomeInit::LoadLeaderBoard(const std::string& type) {
  try {
    drive::setShown("UI/LeaderBoard/Loading", true);
    lh::GamesService& service = lh::GamesService::current();
    if (!service.isSignedIn()) {
      drive::setShown("UI/LeaderBoard/Loading", false);
      drive::setShown("UI/LeaderBoard/Error", true);
      return;
    }
    drive::setShown("UI/LeaderBoard/Error", false);
    drive::setShown("UI/LeaderBoard/Empty", false);
    clearRows();
    const std::string userId = service.localUser().id;
    lh::LeaderboardQuery query;
    query.leaderboardId = state::ServicesConfig::leaderboardId("distanceDriven");
    const bool mine = type == "Me";
    query.start = mine ? lh::LeaderboardStart::PlayerCentered : lh::LeaderboardStart::TopScores;
    query.timeSpan = mine ? lh::LeaderboardTimeSpan::AllTime : lh::LeaderboardTimeSpan::Week;
    query.rowCount = kRows;
    // Only the last asked view draws its rows: an answer to an earlier one is dropped.
    const std::uint64_t request = ++leaderboardRequest_;
    // With "Me" asked as request 1 and "Top" as request 2, the answer to 1 finds the counter at 2
    // and returns, leaving the marks and rows to the later one. The user id is captured at the
    // time of asking, so the own row is matched to the player who asked.
    service.loadScores(query, [self = lh::Ref<WelcomeInit>(this), request,
                               userId](const lh::LeaderboardPage& page) {
      if (!self || request != self->leaderboardRequest_) return;
      if (!page.valid) {
        drive::setShown("UI/LeaderBoard/Loading", false);
        drive::setShown("UI/LeaderBoard/Error", true);
        return;
      }
      std::vector<std::string> ids;
      for (const lh::LeaderboardScore& score : page.scores) ids.push_back(score.userId);
      self->SetLeaderList(ids, page.scores, userId);
    });
  } catch (const std::exception& e) {
    lh::log::warning(std::string("the leaderboard cannot be loaded: ") + e.what());
  }
}

// Keeps the current request number instead of raising it, so the profiles belong to the same
// request as their scores and are dropped together with them when another view is asked for.
void WelcomeInit::SetLeaderList(const std::vector<std::string>& userIds,
                                const std::vector<lh::LeaderboardScore>& scores,
                                const std::string& userId) {
  const std::uint64_t request = leaderboardRequest_;
  lh::GamesService::current().loadUsers(userIds,
                                        [self = lh::Ref<WelcomeInit>(this), request, scores,
                                         userId](const std::vector<lh::GamesUser>& users) {
                                          if (self && request == self->leaderboardRequest_)
                                            self->showRows(scores, users, userId);
                                        });
  // Hidden as soon as the profiles are asked for, not when they arrive; whether the board is empty
  // is settled later, in showRows.
  drive::setShown("UI/LeaderBoard/Loading", false);
}

void WelcomeInit::showRows(const std::vector<lh::LeaderboardScore>& scores,
                           const std::vector<lh::GamesUser>& users, const std::string& userId) {
  lh::GameObject* list = lh::find(kUsers);
  if (!list || !user) return;
  // Cleared here as well as in LoadLeaderBoard, so drawing starts without rows from an earlier
  // answer.
  clearRows();
  // The rows share the list's height as the picture lays it out now.
  if (lh::UiSystem* ui = lh::UiSystem::current()) ui->layout();
  const auto* area = list->getComponent<lh::RectTransform>();
  // The 70 leaves a gap of 10 for each of the seven rows. A list 770 high gives (770 - 70) / 7 =
  // 100 a row, with rows at -50, -160, -270 and so on. A missing or very low area would give a
  // negative height, so it is held at 1 or more.
  const float h = std::max(((area ? area->rect().size.y : 0) - 70) / kRows, 1.0f);
  float y = -h / 2;
  const std::size_t count = std::min<std::size_t>(scores.size(), kRows);
  for (std::size_t i = 0; i < count; ++i) {
    const lh::LeaderboardScore& score = scores[i];
    lh::GameObject& row = lh::instantiate(*user, *list);
    if (auto* place = row.getComponent<lh::RectTransform>()) {
      place->sizeDelta = {450, h};
      place->anchoredPosition = {0, y};
    }
    setRowText(row, "Rank/Text", std::to_string(score.rank));
    // Ranks from 10 up have two or more digits and take a smaller font.
    if (score.rank > 9) {
      if (lh::Text* rank = rowText(row, "Rank/Text")) rank->fontSize = 15;
    }
    setRowText(row, "Distance",
               "Distance Driven : <color=#22D800FF>" +
                   state::KoraTools::NumberStr(float(score.value)) + " KM</color>");
    setRowText(row, "UserName", nameOf(users, score.userId));
    // Must follow the setRowText calls above, which would otherwise overwrite the own row's
    // distance text.
    if (score.userId == userId) markOwnRow(row, selected, score.value);
    // Made active only once it is placed and filled.
    row.setActive(true);
    y -= h + 10;
  }
  drive::setShown("UI/LeaderBoard/Empty", count == 0);
}

}  // namespace lh::menus
