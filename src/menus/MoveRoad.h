#pragma once
// The welcome screen's endless road: road, mountain and tree pieces slide backwards past the
// standing truck and jump to the front once they are behind it, and now and then a car from the
// prepared copies overtakes. Nothing is created or destroyed while it runs: the passing cars are
// copied once, on the first frame, and only shown and hidden.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

#include <vector>

namespace lh {
class GameObject;
}

namespace lh::menus {

class MoveRoad : public lh::Component {
 public:
  float roadSpeed = 1;
  float mountainSpeed = 1;
  float treeSpeed = 1;
  std::vector<lh::Ref<lh::GameObject>> roads;
  std::vector<lh::Ref<lh::GameObject>> mountains;
  std::vector<lh::Ref<lh::GameObject>> trees;
  // Car templates; with none set, one of each traffic model is made (hidden, under "Traffic").
  std::vector<lh::Ref<lh::GameObject>> traffic;
  std::vector<lh::Ref<lh::GameObject>> trafficSpawned;
  lh::Ref<lh::GameObject> selectedTraffic;
  bool isTrafficRunning = false;
  float w = 0.005f;  // seconds of game time between steps

  void start() override;
  lh::Routine UpdateRoad();

 private:
  void prepareTraffic();
  void moveCar(float dt);
};

// One step of a wrapping strip: a piece at or behind `behind` jumps to `front`, then every
// piece moves back along its own axis by `distance`.
void wrapAndMove(const std::vector<lh::Ref<lh::GameObject>>& pieces, float behind, float front,
                 float distance);

}  // namespace lh::menus
