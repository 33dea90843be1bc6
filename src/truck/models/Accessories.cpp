#include "truck/models/Accessories.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

#include <cmath>
#include <span>
#include <stdexcept>

namespace lh::truck {

namespace {

const glm::vec4 kChrome{1.0f, 1.0f, 1.0f, 1.0f};
const glm::vec4 kDark{0.25f, 0.25f, 0.26f, 1.0f};
const glm::vec4 kLens{0.95f, 0.95f, 0.9f, 1.0f};
const glm::vec4 kAmber{1.0f, 0.55f, 0.08f, 1.0f};
const glm::vec4 kHousing{0.12f, 0.12f, 0.13f, 1.0f};

std::span<const state::Custom::UpgradePos> slotRowsOf(Slot slot);

const state::Custom::UpgradePos* row(Slot slot, const std::string& truck, int item) {
  switch (slot) {
    case Slot::Top:
      return state::Custom::findPos(state::Custom::TopItemsPos, truck, item);
    case Slot::Middle:
      return state::Custom::findPos(state::Custom::MiddleItemsPos, truck, item);
    case Slot::Bottom:
      return state::Custom::findPos(state::Custom::BottomItemsPos, truck, item);
  }
  return nullptr;
}

// The row whose proportions every item's model is made for: item 1 of the table's first truck.
const state::Custom::UpgradePos& referenceRow(Slot slot) {
  for (const state::Custom::UpgradePos& r : slotRowsOf(slot)) {
    if (r.item == 1) return r;
  }
  throw std::logic_error("a placement table without item 1");
}

// How item `item`'s model sits inside its resource so that, placed by its table row, it lands
// where item 1 lands: the rotation and scale come from the first truck that has the item, the
// offset is averaged over every truck that has it (the rows differ by a few centimetres).
Pose modelPose(Slot slot, int item) {
  Pose pose;
  glm::vec3 offsetSum(0.0f);
  int trucks = 0;
  bool referenced = false;
  for (const state::Custom::UpgradePos& first : slotRows(slot)) {
    if (first.item != 1) continue;
    const state::Custom::UpgradePos* own = row(slot, std::string(first.truck), item);
    if (!own) continue;
    const glm::quat r1 = eulerRotation(first.rot);
    const glm::quat ri = eulerRotation(own->rot);
    offsetSum += -(glm::inverse(ri) * (own->pos - first.pos)) / own->scale;
    ++trucks;
    if (referenced) continue;
    referenced = true;
    const glm::quat m = glm::inverse(r1) * ri;
    pose.rotation = glm::inverse(m);
    // The row's scale, seen along the displayed axes (the rotations are near quarter turns).
    const glm::mat3 turn = glm::mat3_cast(m);
    glm::vec3 seen(0.0f);
    for (int a = 0; a < 3; ++a) {
      for (int b = 0; b < 3; ++b) seen[a] += std::abs(turn[b][a]) * own->scale[b];
    }
    pose.scale = glm::vec3(first.scale.y) / seen;
  }
  if (trucks == 0) throw std::logic_error("no truck has this accessory in its table");
  pose.position = offsetSum / float(trucks);
  return pose;
}

Entry meshEntry(const std::string& name, const std::vector<Part>& parts,
                const std::string& material) {
  Entry e(name);
  e.mesh(group(parts), {material});
  return e;
}

// ---- the models, in metres around the anchor, for a 2.45 m cab ------------------------------

std::vector<Entry> roofBar(int item, std::vector<Part>& glow) {
  std::vector<Part> frame, lenses;
  if (item == 1) {
    frame.push_back(boxAt({2.0f, 0.09f, 0.14f}, {0, 0.2f, 0}, kDark));
    for (float x : {-0.9f, 0.9f})
      frame.push_back(boxAt({0.06f, 0.2f, 0.08f}, {x, 0.08f, -0.02f}, kDark));
    for (int i = 0; i < 4; ++i) {
      const float x = -0.66f + 0.44f * float(i);
      lenses.push_back(boxAt({0.34f, 0.15f, 0.1f}, {x, 0.32f, 0.02f}, kHousing));
      lenses.push_back(boxAt({0.3f, 0.11f, 0.02f}, {x, 0.32f, 0.075f}, kLens));
      glow.push_back(boxAt({0.31f, 0.12f, 0.01f}, {x, 0.32f, 0.09f}, glm::vec4(1)));
    }
    for (float x : {-1.02f, 1.02f})
      lenses.push_back(boxAt({0.06f, 0.06f, 0.06f}, {x, 0.2f, 0.04f}, kAmber));
  } else {
    frame.push_back(Part{cylinder(0.035f, 2.1f, "x"), {0, 0.22f, 0}, {}, kChrome});
    frame.push_back(Part{cylinder(0.03f, 2.1f, "x"), {0, 0.05f, -0.05f}, {}, kChrome});
    for (float x : {-1.0f, -0.35f, 0.35f, 1.0f})
      frame.push_back(Part{cylinder(0.025f, 0.2f, "y"), {x, 0.13f, -0.02f}, {}, kChrome});
    for (int i = 0; i < 6; ++i) {
      const float x = -0.8f + 0.32f * float(i);
      lenses.push_back(Part{cylinder(0.1f, 0.1f, "z", 14), {x, 0.36f, 0.03f}, {}, kChrome});
      lenses.push_back(Part{cylinder(0.085f, 0.02f, "z", 14), {x, 0.36f, 0.085f}, {}, kLens});
      glow.push_back(Part{cylinder(0.086f, 0.01f, "z", 14), {x, 0.36f, 0.1f}, {}, glm::vec4(1)});
    }
    for (float x : {-0.55f, 0.55f})
      frame.push_back(Part{cone(0.07f, 0.025f, 0.55f, "z"), {x, 0.1f, 0.1f}, {}, kChrome});
  }
  return {meshEntry("Frame", frame, item == 1 ? "TruckTrim" : "TruckChrome"),
          meshEntry("Lamps", lenses, "TruckLampLens")};
}

std::vector<Entry> middleItem(int item) {
  std::vector<Part> chrome, lenses;
  if (item == 1) {  // grille guard: two rails and uprights across the front
    chrome.push_back(Part{cylinder(0.04f, 2.2f, "x"), {0, 0.05f, 0}, {}, kChrome});
    chrome.push_back(Part{cylinder(0.035f, 2.0f, "x"), {0, -0.3f, 0.02f}, {}, kChrome});
    for (float x : {-1.05f, -0.5f, 0.0f, 0.5f, 1.05f})
      chrome.push_back(Part{cylinder(0.03f, 0.4f, "y"), {x, -0.12f, 0.0f}, {}, kChrome});
    for (float x : {-0.78f, 0.78f}) {
      lenses.push_back(Part{cylinder(0.09f, 0.1f, "z", 14), {x, 0.17f, 0.02f}, {}, kHousing});
      lenses.push_back(Part{cylinder(0.075f, 0.02f, "z", 14), {x, 0.17f, 0.075f}, {}, kLens});
    }
  } else if (item == 2) {  // lamp bar with four spot lamps
    chrome.push_back(boxAt({1.9f, 0.06f, 0.08f}, {0, -0.05f, 0}, kChrome));
    for (int i = 0; i < 4; ++i) {
      const float x = -0.75f + 0.5f * float(i);
      chrome.push_back(Part{cylinder(0.12f, 0.14f, "z", 16), {x, 0.08f, 0.02f}, {}, kChrome});
      lenses.push_back(
          Part{cylinder(0.1f, 0.02f, "z", 16), {x, 0.08f, 0.1f}, {}, i % 3 == 0 ? kAmber : kLens});
    }
  } else {  // side skirts with a chrome strip, between the axles
    for (float x : {-1.2f, 1.2f}) {
      chrome.push_back(boxAt({0.04f, 0.45f, 1.5f}, {x, -0.75f, -3.4f}, kDark));
      chrome.push_back(boxAt({0.05f, 0.06f, 1.5f}, {x * 1.005f, -0.55f, -3.4f}, kChrome));
    }
  }
  std::vector<Entry> list{meshEntry("Frame", chrome, "TruckChrome")};
  if (!lenses.empty()) list.push_back(meshEntry("Lamps", lenses, "TruckLampLens"));
  return list;
}

std::vector<Entry> bottomItem(int item) {
  std::vector<Part> body, chrome, lenses;
  if (item == 1) {  // lower lip spoiler with fog lamps
    body.push_back(boxAt({2.3f, 0.14f, 0.3f}, {0, 0.0f, 0.0f}, kDark));
    body.push_back(boxAt({2.1f, 0.05f, 0.34f}, {0, -0.08f, 0.02f}, kDark));
    for (float x : {-0.8f, 0.8f}) {
      lenses.push_back(boxAt({0.24f, 0.08f, 0.02f}, {x, 0.0f, 0.16f}, kLens));
    }
  } else if (item == 2) {  // bull bar
    chrome.push_back(Part{cylinder(0.05f, 2.3f, "x"), {0, 0.22f, 0.12f}, {}, kChrome});
    chrome.push_back(Part{cylinder(0.045f, 2.1f, "x"), {0, -0.02f, 0.14f}, {}, kChrome});
    for (float x : {-1.1f, -0.4f, 0.4f, 1.1f})
      chrome.push_back(Part{cylinder(0.04f, 0.34f, "y"), {x, 0.1f, 0.12f}, {}, kChrome});
    for (float x : {-0.75f, 0.75f}) {
      chrome.push_back(Part{cylinder(0.1f, 0.1f, "z", 14), {x, 0.1f, 0.16f}, {}, kChrome});
      lenses.push_back(Part{cylinder(0.085f, 0.02f, "z", 14), {x, 0.1f, 0.215f}, {}, kLens});
    }
  } else {  // deep spoiler with a chrome strip and three lamps
    body.push_back(boxAt({2.35f, 0.3f, 0.28f}, {0, -0.05f, 0.0f}, kDark));
    chrome.push_back(boxAt({2.2f, 0.04f, 0.02f}, {0, 0.07f, 0.145f}, kChrome));
    for (float x : {-0.7f, 0.0f, 0.7f})
      lenses.push_back(
          boxAt({0.3f, 0.09f, 0.02f}, {x, -0.08f, 0.145f}, x == 0.0f ? kAmber : kLens));
  }
  std::vector<Entry> list;
  if (!body.empty()) list.push_back(meshEntry("Body", body, "TruckTrim"));
  if (!chrome.empty()) list.push_back(meshEntry("Frame", chrome, "TruckChrome"));
  list.push_back(meshEntry("Lamps", lenses, "TruckLampLens"));
  return list;
}

Json itemResource(Slot slot, int item) {
  const Pose model = modelPose(slot, item);
  Entry root(std::string(slotName(slot)) + std::to_string(item));
  // Where the item sits on a truck whose table has no row for it: the first row that has it.
  for (const state::Custom::UpgradePos& r : slotRows(slot)) {
    if (r.item != item) continue;
    root.at(r.pos, eulerRotation(r.rot), r.scale);
    break;
  }
  Entry modelEntry("Model");
  modelEntry.at(model.position, model.rotation, model.scale);
  std::vector<Part> glow;
  const std::vector<Entry> parts = slot == Slot::Top      ? roofBar(item, glow)
                                   : slot == Slot::Middle ? middleItem(item)
                                                          : bottomItem(item);
  for (const Entry& part : parts) modelEntry.child(part);
  root.child(modelEntry);
  if (slot == Slot::Top) {
    // Lit with the low beam (the headlight button shows and hides it).
    Entry light("Light");
    light.shown(false).at(model.position, model.rotation, model.scale);
    light.child(Entry("Glow").mesh(group(glow), {"TruckHeadlightGlow"}, false));
    Json spot = componentOf("Light");
    spot["type"] = "Spot";
    spot["color"] = vec({1.0f, 0.95f, 0.82f});
    spot["intensity"] = 2.0;
    spot["range"] = 60.0;
    spot["spotAngle"] = 60.0;
    light.child(Entry("Beam").at({0, 0.3f, 0.2f}, {10, 0, 0}).component(spot));
    root.child(light);
  }
  return root.json();
}

}  // namespace

const char* slotName(Slot slot) {
  switch (slot) {
    case Slot::Top:
      return "Top";
    case Slot::Middle:
      return "Middle";
    case Slot::Bottom:
      return "Bottom";
  }
  return "";
}

std::span<const state::Custom::UpgradePos> slotRows(Slot slot) { return slotRowsOf(slot); }

namespace {
std::span<const state::Custom::UpgradePos> slotRowsOf(Slot slot) {
  switch (slot) {
    case Slot::Top:
      return state::Custom::TopItemsPos;
    case Slot::Middle:
      return state::Custom::MiddleItemsPos;
    case Slot::Bottom:
      return state::Custom::BottomItemsPos;
  }
  return {};
}
}  // namespace

glm::quat eulerRotation(glm::vec3 degrees) {
  const glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
         glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

Pose holderPose(Slot slot, const std::string& truck, glm::vec3 anchor, float size) {
  const state::Custom::UpgradePos* first = row(slot, truck, 1);
  if (!first)
    throw std::logic_error("truck " + truck + " has no item 1 in its " + slotName(slot) + " table");
  const glm::quat turn = eulerRotation(first->rot);
  // The models undo the proportions of the reference truck's row; this truck's row may squash
  // its item differently, so the holder evens out the difference (seen along the holder's own
  // axes, which the row's quarter turns only permute).
  const glm::vec3 reference = referenceRow(slot).scale;
  const glm::vec3 wanted = size * (reference / reference.y) / first->scale;
  const glm::mat3 m = glm::mat3_cast(turn);
  glm::vec3 scale(0.0f);
  for (int a = 0; a < 3; ++a) {
    float weight = 0.0f;
    for (int b = 0; b < 3; ++b) {
      scale[a] += std::abs(m[b][a]) * wanted[b];
      weight += std::abs(m[b][a]);
    }
    scale[a] /= weight;
  }
  const glm::quat undo = glm::inverse(turn);
  Pose pose{glm::vec3(0.0f), undo, scale};
  // Item 1's origin, placed by its row, lands on the anchor; then the holder moves by the mean
  // of what every item of this truck misses its place by (the models' offsets are shared by all
  // trucks, the rows' offsets are not), so no item is far off.
  pose.position = anchor - undo * (scale * first->pos);
  glm::vec3 miss(0.0f);
  int items = 0;
  // Only the items every truck has count: an item of two trucks only must not move the others.
  for (const state::Custom::UpgradePos& r : slotRowsOf(slot)) {
    if (r.truck != truck || r.item > 2) continue;
    const Pose model = modelPose(slot, r.item);
    const glm::vec3 origin = r.pos + eulerRotation(r.rot) * (r.scale * model.position);
    miss += undo * (scale * (origin - first->pos));
    ++items;
  }
  pose.position -= miss / float(items);
  return pose;
}

std::map<std::string, Json> accessoryResources() {
  std::map<std::string, Json> files;
  const std::pair<Slot, int> items[] = {{Slot::Top, 2}, {Slot::Middle, 3}, {Slot::Bottom, 3}};
  for (const auto& [slot, count] : items) {
    for (int item = 1; item <= count; ++item) {
      files["Truck/Upgrade/" + std::string(slotName(slot)) + "/" + std::to_string(item)] =
          itemResource(slot, item);
    }
  }
  return files;
}

}  // namespace lh::truck
