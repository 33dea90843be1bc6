#pragma once
// Where the player's data lives. The folder is created on first use.
#include <string>

namespace lh::paths {

// The player's data folder: the --profile folder when one was given, else
// $XDG_DATA_HOME/longhaul, else ~/.local/share/longhaul.
std::string dataFolder();

// Chooses the data folder (the --profile option); an empty text returns to the default.
void setDataFolder(const std::string& folder);

// What the game keeps only to start faster (linked shader programs): "cache" in the data folder.
// Deleting it loses nothing.
std::string cacheFolder();

// Root of the game's content files: $LONGHAUL_ASSETS when set, else the folder built in.
std::string assetsFolder();
void setAssetsFolder(const std::string& folder);

}  // namespace lh::paths
