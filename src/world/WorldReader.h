#pragma once
// The reader of the world description, shared by the files that check its parts. Not part of
// the game's API: include world/World.h instead.
#include "world/World.h"

#include <nlohmann/json.hpp>

#include <set>
#include <string>
#include <vector>

namespace lh::world {

namespace detail {

using json = nlohmann::json;

// A city's layout in its own frame (x right, z forward along the heading).
struct LocalLayout {
  World::Zone zone, loadZone, jobPoint, deliverArea;
  World::Pose parkPoint, trailerSpawn, truckSpawn;
  std::vector<glm::vec3> exitVia, enterVia;
};

// The truck is moved off the trailer spot when it stands within 7 units of it; the two spots
// must lie clearly further apart or the move would land the truck on the trailer again.
constexpr float kMinimumSpawnSeparation = 15.0f;
// A station or tunnel given by a real place must lie this close to its road (real metres).
constexpr double kMaximumSnapMetres = 15000.0;
// Real roads wind more than their drawn curves, and the projection is true to about a percent:
// a road's real km outside these multiples of its drawn length is a typing mistake.
constexpr float kMinimumWinding = 0.95f, kMaximumWinding = 1.7f;

std::string inQuotes(const std::string& text);
std::string formatNumber(double value);
// Names become scene object names: "/" would split an object path and "-" marks route pieces
// that do not count for progress.
bool safeName(const std::string& name);
float normalisedYaw(float yaw);

}  // namespace detail

class WorldReader {
 public:
  using json = detail::json;

  explicit WorldReader(std::string fileName) : fileName_(std::move(fileName)) {}
  WorldLoad read(std::string_view text);

 private:
  void error(const std::string& field, const std::string& what) {
    errors_.push_back(fileName_ + ": " + field + ": " + what);
  }
  const json* member(const json& object, const std::string& path, const char* key);
  bool number(const json& object, const std::string& path, const char* key, double& out,
              double minimum, double maximum);
  bool numberAbove(const json& object, const std::string& path, const char* key, double& out,
                   double above);
  bool text(const json& object, const std::string& path, const char* key, std::string& out);
  bool name(const json& object, const std::string& path, const char* key, std::string& out);
  bool vec3(const json& value, const std::string& path, glm::vec3& out);
  bool place(const json& object, const std::string& path, double& lat, double& lon);
  bool zone(const json& object, const std::string& path, const char* key, World::Zone& out);
  bool pose(const json& object, const std::string& path, const char* key, World::Pose& out);
  bool points(const json& object, const std::string& path, const char* key,
              std::vector<glm::vec3>& out);
  const json* array(const json& root, const char* key);

  void readHeader(const json& root);
  void readLayout(const json& object, const std::string& path, detail::LocalLayout& layout,
                  bool required);
  void readCities(const json& root);
  void readCity(const json& entry, const std::string& path, std::size_t index);
  void placeCity(World::City& city, const detail::LocalLayout& layout);
  void checkCityLayout(const World::City& city, const std::string& path);
  void readJunctions(const json& root);
  void readRoads(const json& root);
  void buildGraph();
  void checkRoadLengths();
  void readDestinations(const json& table, const std::string& path, World::City& city);
  void checkDestinations();
  void readStations(const json& root);
  void readTunnels(const json& root);
  const World::Road* roadField(const json& entry, const std::string& path);
  bool snapToRoad(const json& entry, const std::string& path, const World::Road& road,
                  float& relative);

  std::string fileName_;
  std::vector<std::string> errors_;
  World world_;
  detail::LocalLayout defaultLayout_;
  std::vector<std::string> cityPaths_;
  std::vector<std::vector<glm::vec3>> roadVia_;
  std::set<std::string> nodeNames_;
  float stationOffset_ = 0.0f;
  glm::vec3 stationSize_{0.0f};
  float minimumTunnel_ = 0.0f;
};

}  // namespace lh::world
