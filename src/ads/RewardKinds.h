#pragma once
// The features that may ask for a rewarded video, by the kind each sets before asking: the
// reward each is given, and where a failed clip is told (a notice text and the button that
// asked, which the notice makes inert until the feature opens its dialog again).
#include <string_view>

namespace lh {
class Scene;
}  // namespace lh

namespace lh::ads {

struct RewardKind {
  std::string_view kind;
  void (*reward)(lh::Scene& scene);
  const char* noticeText;
  const char* noticeButton;
};

// The row of `kind`, or nullptr for a kind no feature uses (the empty one too).
const RewardKind* findRewardKind(std::string_view kind);

}  // namespace lh::ads
