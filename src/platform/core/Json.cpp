/*
 * Reads a rotation from JSON, telling Euler angles from a quaternion by array length.
 */
#include "platform/core/Json.h"

#include "platform/math/Angles.h"

namespace nlohmann {

void adl_serializer<glm::quat>::from_json(const json& j, glm::quat& q) {
  if (j.is_array() && j.size() == 3) {
    q = lh::math::fromEuler(j.get<glm::vec3>());
  } else if (j.is_array() && j.size() == 4) {
    // glm::quat takes w first, but the JSON stores it last. Normalising turns [0, 0, 0, 2] into a
    // unit rotation.
    q = glm::normalize(
        glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>()));
  } else {
    throw std::invalid_argument("expected Euler angles [x, y, z] or a quaternion [x, y, z, w]");
  }
}

}  // namespace nlohmann
