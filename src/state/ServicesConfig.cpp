/*
 * Looks up strings by section and name in a JSON file that is parsed at the first lookup and kept
 * until reload() drops it. Both public lookups go through value(), which hands out copies, so no
 * caller holds on to the dropped document.
 */
#include "state/ServicesConfig.h"

#include "platform/content/ContentFile.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

#include <filesystem>
#include <optional>
#include <set>

namespace lh::state {
namespace {

std::optional<nlohmann::json>& cached() {
  static std::optional<nlohmann::json> config;
  return config;
}

const nlohmann::json& config() {
  if (!cached()) {
    try {
      cached() = lh::content::readJson(lh::paths::assetsFolder() + "/config/services.json");
    } catch (const std::exception& e) {
      lh::log::warning(std::string("the services configuration cannot be read: ") + e.what());
      // The empty object counts as loaded, so a failed read is not tried again before reload().
      cached() = nlohmann::json::object();
    }
  }
  return *cached();
}

std::string value(const char* section, const std::string& name) {
  const nlohmann::json& all = config();
  const auto group = all.find(section);
  if (group != all.end() && group->is_object()) {
    const auto entry = group->find(name);
    // An entry of another type, such as a bare number, counts as missing.
    if (entry != group->end() && entry->is_string()) return entry->get<std::string>();
  }
  // Survives reload(), so a name already reported stays silent afterwards.
  static std::set<std::string> told;
  if (told.insert(std::string(section) + "." + name).second)
    lh::log::warning(std::string("no services configuration value ") + section + "." + name);
  return "";
}

}  // namespace

std::string ServicesConfig::leaderboardId(const std::string& board) {
  return value("leaderboards", board);
}

std::string ServicesConfig::link(const std::string& name) {
  const std::string link = value("links", name);
  if (link.empty() || link.find("://") != std::string::npos) return link;
  const std::filesystem::path page = std::filesystem::absolute(lh::paths::assetsFolder()) / link;
  return "file://" + page.lexically_normal().string();
}

void ServicesConfig::reload() { cached().reset(); }

}  // namespace lh::state
