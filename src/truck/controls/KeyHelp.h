#pragma once
// The desktop key help: F1 shows and hides the panel it sits on (on the dashboard), which lists
// every key the drive answers to.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace lh {
class Text;
}

namespace lh::truck {

class KeyHelp : public lh::Component {
 public:
  lh::Ref<lh::GameObject> Panel;
  lh::Ref<lh::Text> Keys;

  // One line a key: "I   start or stop the engine".
  static std::string keysText();

  void awake() override;
  void update() override;
};

}  // namespace lh::truck
