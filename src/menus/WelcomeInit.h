#pragma once
// The welcome scene's controller, on its render camera "Bg/RenderCam" next to the
// PerformanceRater and the PostEffects. On creation it builds the backdrop (the player's truck
// with the held job's trailer, both without physics, wheels spinning) and the header; on the
// first frame it signs in to the games service and loads the distance leaderboard. The first
// start asks for a name (the sign-in's answer) and then rates the device to choose the quality.
// The leaderboard is in WelcomeLeaderboard.cpp, the quality in WelcomeQuality.cpp.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/GamesService.h"
#include "platform/ui/UiTypes.h"

#include <cstdint>
#include <string>
#include <vector>

namespace lh {
class GameObject;
class PostEffects;
}  // namespace lh

namespace lh::menus {

class WelcomeInit : public lh::Component {
 public:
  // Degrees a second the visible wheels turn (the wheel-spinning animation).
  float spin = 240;
  lh::TextureHandle rt;
  lh::Ref<lh::GameObject> truck;
  lh::Ref<lh::GameObject> trailer;
  lh::Ref<lh::GameObject> user;  // leaderboard row template
  lh::Sprite selected;           // background of the player's own row
  std::string lastLeaderBoard = "Me";

  // Paint and accessories of the display truck, by the driven truck's rules.
  void SetUpgrade();
  // Rates the device on the first start and applies the saved effects (WelcomeQuality.cpp).
  void SetQuality();
  void ChangeLeaderBoard(const std::string& leader);
  void LoadLeaderBoard(const std::string& type);
  void SetLeaderList(const std::vector<std::string>& userIds,
                     const std::vector<lh::LeaderboardScore>& scores, const std::string& userId);
  // The sign-in's answer: the leaderboard, and the name prompt while the player is "Guest".
  void signedIn(bool success, const std::string& userName);

  // The running welcome scene's controller, or null.
  static WelcomeInit* current();

  void awake() override;
  void start() override;
  void onDestroy() override;

 private:
  void createTruck();
  void createTrailer();
  void recordFirstStart();
  void sizeBackdrop();
  void showProfile();
  void showSigning();
  void showDriveTime();
  void listenToViewToggle();
  void firstFrame();
  void countVisit();
  void showRows(const std::vector<lh::LeaderboardScore>& scores,
                const std::vector<lh::GamesUser>& users, const std::string& userId);
  std::uint64_t leaderboardRequest_ = 0;
};

// Removes from a truck or trailer copy everything that drives, collides or sounds, so it can
// stand as scenery: bodies, colliders, joints, the controller, the damage and the sound holders.
void stripToDisplay(lh::GameObject& vehicle);
// Gives the wheels under `wheels` whose names are listed a spin of `degreesPerSecond`.
void spinWheels(lh::GameObject* wheels, const std::vector<std::string>& names,
                float degreesPerSecond);

}  // namespace lh::menus
