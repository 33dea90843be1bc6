#pragma once
// Splines as scene components (the SplineToolkit the game's routes and map use).
//
//   SplinePath            a curve through the child objects of its object: the first and last
//                         control point mark its two ends. Worked in the object's local space.
//   SplineFollower        places its object at a relative position of a SplinePath, facing
//                         along the curve or against it.
//   SplineArrowGenerator  lays copies of an arrow template along an input SplinePath.
//
// Control points are the children with neither components nor children of their own, so a
// helper object put under a piece (an arrow generator with its arrows, a marker) never bends it.
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/splines/Spline.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <vector>

namespace lh {

class ComponentRegistry;
class GameObject;

class SplinePath : public Component {
 public:
  // The curve also runs from the last point back to the first.
  bool closed = false;

  // The control point objects in child order.
  std::vector<GameObject*> controlPoints() const;
  // The curve through the control points' local positions. Rebuilt when a point has moved,
  // been added or removed since the last call, so it is always the curve of the children now.
  const Spline& spline() const;

  // Arc length in the object's local units (world metres for an unscaled piece).
  float length() const { return spline().length(); }
  // Relative position (0 at the first point, 1 at the last) of the curve point nearest to
  // `localPoint`, given in this object's local space.
  float relativePositionOfNearestPoint(const glm::vec3& localPoint) const;
  // The same for a point in world space (turned into local space first).
  float relativePositionOfNearestWorldPoint(const glm::vec3& worldPoint) const;

  glm::vec3 worldPositionAt(float relative) const;
  // World direction of travel at `relative`.
  glm::vec3 worldTangentAt(float relative) const;
  // Facing along the curve in world space, upright: forward is the world tangent, up is as
  // close to world up as the tangent allows (a truck put there stands on its wheels even on a
  // piece that lives in a flipped frame).
  glm::quat worldRotationAt(float relative) const;

  // Writes the curve's orientation where it passes control point `index` into that point's
  // world rotation. False when there is no such point.
  bool bakeRotation(std::size_t index);
  // The same for a control point object of this spline; false when it is not one of them.
  bool bakeRotation(const GameObject& point);

 private:
  mutable Spline spline_;
  mutable std::vector<glm::vec3> builtFrom_;
  mutable bool builtClosed_ = false;
};

class SplineFollower : public Component {
 public:
  Ref<SplinePath> spline;
  float relativePosition = 0.0f;  // 0..1 along the spline
  bool forward = true;            // face along the curve (true) or against it
  glm::vec3 offset{0.0f};         // in the follower's own frame once placed (e.g. a lift)

  void setSpline(SplinePath* value);
  // Moves the object at once (and again every frame while the follower runs).
  void setRelativePosition(float relative);
  void setForward(bool value);
  // Places the object from the current fields; nothing happens without a spline.
  void apply();

  void lateUpdate() override { apply(); }
};

class SplineArrowGenerator : public Component {
 public:
  Ref<SplinePath> inputSpline;
  Ref<GameObject> arrowTemplate;  // copied once per arrow; usually a hidden child
  float spacing = 24.0f;          // metres between arrows along the curve
  float startOffset = 6.0f;       // metres from the start to the first arrow
  float lift = 0.4f;              // metres above the curve, along world up

  // The arrows this generator made, in order along the spline.
  std::vector<GameObject*> arrows() const;
  // Gives a new input and lays the arrows again.
  void setInputSpline(SplinePath* value);
  // Removes the arrows made before and lays new ones along the input spline. The arrows lie
  // flat: this object is turned so that its local z points down, and each arrow (pointing along
  // its local +y) carries its heading alone in its local z angle, so turning an arrow's z angle
  // by 180 degrees makes it point the other way.
  void generate();

  void onEnable() override;
  void lateUpdate() override;

 private:
  std::vector<Ref<GameObject>> made_;
  const SplinePath* generatedFor_ = nullptr;
};

// Registers SplinePath, SplineFollower and SplineArrowGenerator with their fields.
void registerSplineComponents(ComponentRegistry& registry);

}  // namespace lh
