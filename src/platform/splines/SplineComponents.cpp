/*
 * Turns the bare child objects of a scene object into a curve and places other objects along it.
 * The path component caches its curve and checks it against the children's positions whenever the
 * curve is asked for, so the follower and the arrow generator work from current geometry. Both
 * read the curve through world-space helpers that convert out of the path object's local frame.
 * The follower places its object again on each apply, while the generator lays its arrows again
 * when enabled, given another input or asked to.
 */
#include "platform/splines/SplineComponents.h"

#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/math/Angles.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace lh {

// ---- SplinePath -------------------------------------------------------------------------------

std::vector<GameObject*> SplinePath::controlPoints() const {
  std::vector<GameObject*> points;
  for (const auto& child : gameObject().children()) {
    // Giving a control point a component or a child drops it from the curve and shifts the index
    // of every later point.
    if (child->components().empty() && child->childCount() == 0) points.push_back(child.get());
  }
  return points;
}

const Spline& SplinePath::spline() const {
  std::vector<glm::vec3> positions;
  for (GameObject* point : controlPoints()) positions.push_back(point->transform().localPosition());
  // Positions are compared exactly, so the children are walked on every call but the curve is
  // rebuilt only after a change. The returned reference is to the cached member, whose contents a
  // later call may replace.
  if (positions != builtFrom_ || closed != builtClosed_) {
    spline_ = Spline::throughPositions(positions, closed);
    builtFrom_ = std::move(positions);
    builtClosed_ = closed;
  }
  return spline_;
}

float SplinePath::relativePositionOfNearestPoint(const glm::vec3& localPoint) const {
  return spline().nearestRelative(localPoint);
}

float SplinePath::relativePositionOfNearestWorldPoint(const glm::vec3& worldPoint) const {
  return relativePositionOfNearestPoint(transform().inverseTransformPoint(worldPoint));
}

glm::vec3 SplinePath::worldPositionAt(float relative) const {
  return transform().transformPoint(spline().positionAt(relative));
}

glm::vec3 SplinePath::worldTangentAt(float relative) const {
  return glm::normalize(transform().transformDirection(spline().tangentAt(relative)));
}

glm::quat SplinePath::worldRotationAt(float relative) const {
  return math::lookRotation(worldTangentAt(relative), math::up);
}

bool SplinePath::bakeRotation(std::size_t index) {
  const std::vector<GameObject*> points = controlPoints();
  if (index >= points.size()) return false;
  const float relative = spline().controlPointRelative(index);
  // Only the rotation changes, so the local positions and the cached curve stay as they were and
  // points can be baked in any order.
  points[index]->transform().setRotation(worldRotationAt(relative));
  return true;
}

bool SplinePath::bakeRotation(const GameObject& point) {
  const std::vector<GameObject*> points = controlPoints();
  const auto found = std::find(points.begin(), points.end(), &point);
  return found != points.end() && bakeRotation(static_cast<std::size_t>(found - points.begin()));
}

// ---- SplineFollower ---------------------------------------------------------------------------

void SplineFollower::setSpline(SplinePath* value) {
  spline = value;
  apply();
}

void SplineFollower::setRelativePosition(float relative) {
  relativePosition = relative;
  apply();
}

void SplineFollower::setForward(bool value) {
  forward = value;
  apply();
}

void SplineFollower::apply() {
  const SplinePath* path = spline.get();
  if (!path || path->length() <= 0.0f) return;
  // The field keeps its value: 1.3 stays 1.3 but places the object at 1, on a closed path too.
  const float relative = std::clamp(relativePosition, 0.0f, 1.0f);
  glm::vec3 direction = path->worldTangentAt(relative);
  if (!forward) direction = -direction;
  const glm::quat rotation = math::lookRotation(direction, math::up);
  // The offset turns with the final facing, so a sideways offset changes sides of the curve when
  // forward is flipped.
  transform().setPositionAndRotation(path->worldPositionAt(relative) + rotation * offset, rotation);
}

// ---- SplineArrowGenerator ---------------------------------------------------------------------

std::vector<GameObject*> SplineArrowGenerator::arrows() const {
  std::vector<GameObject*> live;
  for (const Ref<GameObject>& arrow : made_) {
    if (GameObject* object = arrow.get()) live.push_back(object);
  }
  return live;
}

void SplineArrowGenerator::setInputSpline(SplinePath* value) {
  inputSpline = value;
  generate();
}

void SplineArrowGenerator::onEnable() {
  if (inputSpline) generate();
}

void SplineArrowGenerator::lateUpdate() {
  // A field set directly (as copies and loading do) is noticed here.
  if (inputSpline.get() != generatedFor_) generate();
}

void SplineArrowGenerator::generate() {
  for (GameObject* arrow : arrows()) destroy(*arrow);
  made_.clear();
  const SplinePath* path = inputSpline.get();
  // Recorded before the early return, so a missing template or bad spacing does not make
  // lateUpdate try again every frame.
  generatedFor_ = path;
  const GameObject* original = arrowTemplate.get();
  if (!path || !original || spacing <= 0.0f) return;

  // Local z down, local y north: the local x-y plane is the ground's, seen from above.
  Transform& holder = transform();
  // Turned before the loop, because each arrow's heading and local position are measured in this
  // frame.
  holder.setRotation(math::fromEuler(90.0f, 0.0f, 0.0f));
  const float length = path->length();
  // With length 60, spacing 24 and offset 6, arrows land at 6, 30 and 54; a negative offset starts
  // at 0.
  for (float distance = std::max(0.0f, startOffset); distance <= length; distance += spacing) {
    const float relative = path->spline().relativeAtDistance(distance);
    const glm::vec3 world = path->worldPositionAt(relative) + math::up * lift;
    const glm::vec3 heading = holder.inverseTransformDirection(path->worldTangentAt(relative));
    // The arrow's +y turned by z about local z is (-sin z, cos z): solve for the heading.
    const float z = glm::degrees(std::atan2(-heading.x, heading.y));
    GameObject& arrow = instantiate(*original, gameObject());
    arrow.name(original->name());
    // The copy must show even when its template is hidden.
    arrow.setActive(true);
    arrow.transform().setLocalPosition(holder.inverseTransformPoint(world));
    arrow.transform().setLocalEulerAngles({0.0f, 0.0f, z});
    made_.emplace_back(arrow);
  }
}

// ---- registration -----------------------------------------------------------------------------

void registerSplineComponents(ComponentRegistry& registry) {
  registry.add<SplinePath>("SplinePath").field("closed", &SplinePath::closed);
  registry.add<SplineFollower>("SplineFollower")
      .field("spline", &SplineFollower::spline)
      .field("relativePosition", &SplineFollower::relativePosition)
      .field("forward", &SplineFollower::forward)
      .field("offset", &SplineFollower::offset);
  registry.add<SplineArrowGenerator>("SplineArrowGenerator")
      .field("inputSpline", &SplineArrowGenerator::inputSpline)
      .field("arrowTemplate", &SplineArrowGenerator::arrowTemplate)
      .field("spacing", &SplineArrowGenerator::spacing)
      .field("startOffset", &SplineArrowGenerator::startOffset)
      .field("lift", &SplineArrowGenerator::lift);
}

}  // namespace lh
