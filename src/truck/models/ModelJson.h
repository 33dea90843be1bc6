#pragma once
// Small builders for content entries and procedural mesh descriptions, so the truck, trailer
// and accessory models read as data instead of hand-written JSON. Numbers are rounded to
// millimetres (and 1e-4 for colours and scales) so the written files stay readable and
// identical from run to run.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace lh::truck {

using Json = nlohmann::ordered_json;

double rounded(double value, double step = 1e-4);
Json vec(glm::vec3 v);
Json color(glm::vec4 c);
Json quat(const glm::quat& q);

// ---- mesh descriptions --------------------------------------------------------------------

// One placed, tinted shape; the argument is a bare shape description.
struct Part {
  Json shape;
  glm::vec3 position{0.0f};
  glm::vec3 rotation{0.0f};  // Euler degrees, the game's order
  glm::vec4 tint{1.0f};
  bool tinted = true;
  glm::vec3 scale{1.0f};

  Json json() const;
};

Json box(glm::vec3 size);
Json roundedBox(glm::vec3 size, float radius, int segments = 2);
// Along `axis` ("x", "y" or "z").
Json cylinder(float radius, float length, const char* axis, int segments = 12);
Json cone(float bottomRadius, float topRadius, float length, const char* axis, int segments = 12);
Json sphere(float radius, int segments = 12, int rings = 6);
Json plane(glm::vec2 size);
Json wheel(float radius, float width, float rimRadius, int spokes);

// A box part in one call: the workhorse of low-poly models.
Part boxAt(glm::vec3 size, glm::vec3 position, glm::vec4 tint, glm::vec3 rotation = glm::vec3(0));
Part roundAt(glm::vec3 size, float radius, glm::vec3 position, glm::vec4 tint,
             glm::vec3 rotation = glm::vec3(0));
Part cylinderAt(float radius, float length, const char* axis, glm::vec3 position, glm::vec4 tint,
                int segments = 12);

// Several parts merged into one mesh (one draw call).
Json group(const std::vector<Part>& parts);

// ---- object entries -----------------------------------------------------------------------

class Entry {
 public:
  explicit Entry(std::string name);

  Entry& tag(const std::string& tag);
  Entry& layer(const std::string& layer);
  Entry& layer(int layer);
  Entry& shown(bool shown);
  Entry& at(glm::vec3 position, glm::vec3 rotation = glm::vec3(0), glm::vec3 scale = glm::vec3(1));
  Entry& at(glm::vec3 position, const glm::quat& rotation, glm::vec3 scale);
  Entry& about(const std::string& note);
  Entry& component(Json component);
  Entry& child(const Entry& child);
  // A mesh renderer with its materials (names of assets/materials files).
  Entry& mesh(Json description, const std::vector<std::string>& materials, bool castShadows = true);

  const std::string& name() const { return name_; }
  Json json() const;

 private:
  std::string name_;
  Json entry_;
  std::vector<Json> components_;
  std::vector<Json> children_;
};

Json componentOf(const std::string& type);

}  // namespace lh::truck
