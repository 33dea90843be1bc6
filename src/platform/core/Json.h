#pragma once
// JSON forms of the glm types used in content and component fields:
// vectors and colours are arrays; a rotation is [x, y, z] Euler degrees or [x, y, z, w].
#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>

namespace nlohmann {

template <glm::length_t N>
struct adl_serializer<glm::vec<N, float, glm::defaultp>> {
  static void to_json(json& j, const glm::vec<N, float, glm::defaultp>& v) {
    j = json::array();
    for (glm::length_t i = 0; i < N; ++i) j.push_back(v[i]);
  }
  static void from_json(const json& j, glm::vec<N, float, glm::defaultp>& v) {
    if (!j.is_array() || j.size() != std::size_t(N)) {
      throw std::invalid_argument("expected an array of " + std::to_string(N) + " numbers");
    }
    for (glm::length_t i = 0; i < N; ++i) v[i] = j.at(std::size_t(i)).get<float>();
  }
};

template <>
struct adl_serializer<glm::quat> {
  static void to_json(json& j, const glm::quat& q) { j = json::array({q.x, q.y, q.z, q.w}); }
  static void from_json(const json& j, glm::quat& q);
};

}  // namespace nlohmann
