#pragma once
// What the quality presets ask of the parts built on the menus: the road materials the weather
// wets (its RoadMaterials), which the weather sets when it starts. Unset, the presets leave the
// roads as they are and say so once in the log.
#include "platform/core/Link.h"
#include "platform/render/RenderTypes.h"

#include <vector>

namespace lh::menus {

struct SettingMenuButtonsLinks {
  lh::Link<std::vector<lh::MaterialHandle>()> roadMaterials{
      "SettingMenuButtonsLinks.roadMaterials"};

  // The links of the running game.
  static SettingMenuButtonsLinks& current();
  // Back to no links (tests).
  static void reset();
};

}  // namespace lh::menus
