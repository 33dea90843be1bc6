#pragma once
// The configuration values for outside services, read from assets/config/services.json: the
// games service's leaderboard ids and the links the welcome screen opens (store page, social
// pages, privacy policy). A missing or broken file, or a missing value, reads as empty and is
// logged once per name, so a link without a value opens nothing instead of something wrong.
#include <string>

namespace lh::state {

class ServicesConfig {
 public:
  ServicesConfig() = delete;

  // "completedJobs" or "distanceDriven".
  static std::string leaderboardId(const std::string& board);
  // "store", "facebookApp", "facebookWeb", "instagramApp", "instagramWeb", "youtube", "privacy".
  // A link without a scheme names a page shipped with the game and becomes its file:// link.
  static std::string link(const std::string& name);
  // Forgets what was read (tests that change the assets folder).
  static void reload();
};

}  // namespace lh::state
