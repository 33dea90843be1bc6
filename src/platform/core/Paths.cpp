/*
 * Resolves the data and assets folders on each call: a folder chosen through a setter wins, then
 * environment variables, then a fixed fallback. An empty choice means none was made, so a setter
 * can also undo an earlier choice.
 */
#include "platform/core/Paths.h"

#include <cstdlib>
#include <filesystem>

#ifndef LONGHAUL_DEFAULT_ASSETS
#define LONGHAUL_DEFAULT_ASSETS "assets"
#endif

namespace lh::paths {
namespace {

std::string& chosenDataFolder() {
  static std::string folder;
  return folder;
}

std::string& chosenAssetsFolder() {
  static std::string folder;
  return folder;
}

std::string defaultDataFolder() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
    return std::string(xdg) + "/longhaul";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/longhaul";
  return "longhaul-data";
}

}  // namespace

std::string dataFolder() {
  std::string folder = chosenDataFolder().empty() ? defaultDataFolder() : chosenDataFolder();
  std::error_code ignored;
  // The error_code overload reports failure without throwing, so the path is returned even if the
  // folder could not be created.
  std::filesystem::create_directories(folder, ignored);
  return folder;
}

void setDataFolder(const std::string& folder) { chosenDataFolder() = folder; }

// Creates the data folder but not "cache" itself.
std::string cacheFolder() { return dataFolder() + "/cache"; }

std::string assetsFolder() {
  if (!chosenAssetsFolder().empty()) return chosenAssetsFolder();
  if (const char* env = std::getenv("LONGHAUL_ASSETS"); env && *env) return env;
  return LONGHAUL_DEFAULT_ASSETS;
}

void setAssetsFolder(const std::string& folder) { chosenAssetsFolder() = folder; }

}  // namespace lh::paths
