#pragma once
// Fixed game data: the nine cities, where each accessory model sits on each truck model, and a
// development aid.
#include <glm/vec3.hpp>

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace lh::state {

class Custom {
 public:
  Custom() = delete;

  // Stored and compared as the member's name ("Berlin" ... "Vienna"), never as the number.
  enum class Cities {
    Berlin = 0,
    Bremen = 1,
    Leipzig = 2,
    Frankfurt = 3,
    Prague = 4,
    Munich = 5,
    Milan = 6,
    Venice = 7,
    Vienna = 8
  };

  // Placement of one accessory on one truck model, under the slot's holder object.
  struct UpgradePos {
    std::string_view truck;  // truck model name, as in CurrentTruck
    int item;                // accessory number within its slot, from 1
    glm::vec3 pos;           // local position
    glm::vec3 rot;           // local angles in degrees (x pitch, y yaw, z roll)
    glm::vec3 scale;         // local scale
  };

  // Roof accessories (holder "Chassis/Head/Upgrade/Top"): items 1 and 2 of each truck.
  static const std::array<UpgradePos, 14> TopItemsPos;
  // Middle accessories (holder "Chassis/Upgrade/Middle"): 1 to 3 for Volvo and Renault, else 1, 2.
  static const std::array<UpgradePos, 16> MiddleItemsPos;
  // Bottom accessories (holder "Chassis/Upgrade/Bottom"): items 1 to 3 of each truck.
  static const std::array<UpgradePos, 21> BottomItemsPos;

  // Shows `s` on the scene's "UI/debug" text through the display the UI installs; without one,
  // the text goes to the debug log.
  static void Debug(const std::string& s);
  static void setDebugDisplay(std::function<void(const std::string&)> display);

  // The first row of `table` for (truck, item), or null when the truck has no such item.
  template <std::size_t N>
  static const UpgradePos* findPos(const std::array<UpgradePos, N>& table, std::string_view truck,
                                   int item) {
    for (const UpgradePos& row : table) {
      if (row.truck == truck && row.item == item) return &row;
    }
    return nullptr;
  }

  // Every city in value order.
  static const std::array<Cities, 9>& allCities();
  // The member's name; the text a city is stored and compared as.
  static std::string_view cityName(Cities city);
  // The city of exactly this name (case matters), or none.
  static std::optional<Cities> cityFromName(std::string_view name);
};

}  // namespace lh::state
