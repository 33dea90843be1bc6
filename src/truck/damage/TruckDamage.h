#pragma once
// The condition of the driven truck and of its cargo. One sits on the truck (its resource
// carries it); the driving scene adds another, with isTrailer set, to the spawned trailer.
// A collision with anything but the road pauses damage for 3 s and costs condition by the
// impact's speed: the truck's condition is the fill of "UI/DashBoard/TruckDamage/Radial" and
// is saved at every hit, the cargo's is saved as TrailerDamage. A truck at 0 is wrecked: its
// engine stops until road assistance repairs it. Hits are counted for three achievements.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class GameObject;
class UiImage;
}  // namespace lh

namespace lh::truck {

class TruckDamage : public lh::Component {
 public:
  lh::Ref<lh::UiImage> damage;  // the truck's condition: 1 intact, 0 wrecked
  bool isTrailer = false;
  bool isRescueShowing = false;
  int layer = 0;  // the "Road" layer: the road does no damage
  bool getDamage = true;
  bool messageShown = false;
  int accTimes = 0;
  bool checkAcc = true;
  bool auth = false;
  bool isAndroid = false;

  // The damage step for one collision: `relativeSpeed` in m/s, `otherLayer` the other body's.
  void hit(float relativeSpeed, int otherLayer);
  // Stops the engine, shows the wreck panel and blocks the engine switch until a repair.
  void Wreck();
  // Shows "Engine needs to be repaired!" for 10 s, unless the wreck panel is up.
  void ShowEngineMessage();
  lh::Routine LastDamage();
  lh::Routine ShowCargoDamage();
  // Hides the engine message (the name is the damage message's despite the word fuel).
  lh::Routine _ShowFuelMessage();

  void start() override;
  void onCollisionEnter(const lh::Collision& collision) override;
  void onDisable() override;
  void onApplicationPause(bool paused) override;
  void onApplicationQuit() override;

 private:
  void damageTruck(float relativeSpeed);
  void damageCargo(float relativeSpeed);
  void countAccident();
  void saveAccidents() const;
  lh::Routine wreckWhenEngineRuns();
  lh::GameObject* gaugePanel() const;
};

}  // namespace lh::truck
