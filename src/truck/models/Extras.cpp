// Materials, paint textures, the park spot and the first-run tutorial.
#include "truck/models/ModelSet.h"

#include "truck/models/TruckModel.h"

namespace lh::truck {

namespace {

Json standard(glm::vec4 c, float gloss, float metallic = 0.0f) {
  return {{"shader", "Standard"},
          {"colors", {{"_Color", color(c)}}},
          {"floats", {{"_Glossiness", rounded(gloss)}, {"_Metallic", rounded(metallic)}}}};
}

Json unlit(glm::vec4 c, bool transparent) {
  Json j{{"shader", "Unlit"}, {"colors", {{"_Color", color(c)}}}};
  if (transparent) j["transparent"] = true;
  return j;
}

Json withEmission(Json material, glm::vec4 emission) {
  material["colors"]["_EmisColor"] = color(emission);
  return material;
}

}  // namespace

std::map<std::string, Json> materialFiles() {
  std::map<std::string, Json> m;
  // Paint is a detail texture over a mid-grey base: the grey shows as it is when no colour is
  // set ("Grey"), and a colour texture shows its own colour.
  for (const TruckDesign& d : truckDesigns()) {
    m[cabMaterial(d)] = standard({0.5f, 0.5f, 0.5f, 1}, 0.72f, 0.15f);
    m[bodyMaterial(d)] = standard({0.5f, 0.5f, 0.5f, 1}, 0.6f, 0.1f);
  }
  m["TruckTrim"] = standard({0.16f, 0.16f, 0.17f, 1}, 0.3f);
  m["TruckChrome"] = standard({0.86f, 0.87f, 0.9f, 1}, 0.88f, 0.85f);
  m["TruckMetal"] = standard({0.55f, 0.55f, 0.57f, 1}, 0.45f, 0.5f);
  m["TruckGlass"] = standard({0.1f, 0.13f, 0.17f, 1}, 0.95f, 0.4f);
  m["TruckLampLens"] = withEmission(standard({1, 1, 1, 1}, 0.9f, 0.1f), {0.22f, 0.22f, 0.22f, 1});
  m["TruckWheel"] = standard({1, 1, 1, 1}, 0.35f, 0.2f);
  m["TruckShadow"] = unlit({0, 0, 0, 0.38f}, true);
  m["TruckHeadlightGlow"] = unlit({1.0f, 1.0f, 0.92f, 0.3f}, true);
  // The controls animate red and alpha of this one: 0.7 and 0.35 at rest, 1 and 1 braking.
  m["TruckBrakeLamp"] = unlit({0.7f, 0.0f, 0.0f, 0.35f}, true);
  m["TruckIndicator"] = unlit({1.0f, 0.58f, 0.05f, 0.95f}, true);
  m["TruckMarkerLamp"] = unlit({1.0f, 0.62f, 0.12f, 0.85f}, true);
  m["TruckReverseLamp"] = unlit({1, 1, 1, 0.85f}, true);
  m["TruckInterior"] =
      withEmission(standard({0.42f, 0.42f, 0.44f, 1}, 0.25f), {0.1f, 0.1f, 0.1f, 1});
  m["TruckSteeringWheel"] =
      withEmission(standard({0.5f, 0.5f, 0.52f, 1}, 0.4f), {0.1f, 0.1f, 0.1f, 1});
  // The cluster's dials, markings and needles take their colours from the mesh; the cab lights
  // their glow with the headlights.
  m["TruckGauge"] = withEmission(standard({1, 1, 1, 1}, 0.3f), {0.12f, 0.12f, 0.12f, 1});
  // The cluster's warning lamps, shown only while lit.
  m["TruckDashLamp"] = unlit({1, 1, 1, 1}, false);
  m["TruckMirrorGlass"] = standard({0.6f, 0.66f, 0.72f, 1}, 0.98f, 0.9f);
  // The drops on the glass: the weather turns the colour's alpha with the rain.
  m["TruckRainDrops"] =
      Json{{"shader", "Standard"},
           {"transparent", true},
           {"colors", {{"_Color", color({1, 1, 1, 0})}, {"_MainTex_ST", {3, 1, 0, 0}}}},
           {"textures", {{"_MainTex", "Weather/Drops"}}},
           {"floats", {{"_Glossiness", 0.98}}}};
  m["TrailerBody"] = standard({1, 1, 1, 1}, 0.35f);
  m["TrailerMetal"] = standard({1, 1, 1, 1}, 0.85f, 0.8f);
  m["TrailerLoad"] = standard({1, 1, 1, 1}, 0.2f);
  m["TrailerFrame"] = standard({1, 1, 1, 1}, 0.3f, 0.3f);
  m["ParkSpotPaint"] = unlit({1, 1, 1, 0.9f}, true);
  return m;
}

std::vector<PaintColor> paintColors() {
  return {{"Red", {0.8f, 0.08f, 0.06f, 1}},     {"Yellow", {0.95f, 0.78f, 0.08f, 1}},
          {"Orange", {0.95f, 0.42f, 0.05f, 1}}, {"Green", {0.1f, 0.5f, 0.18f, 1}},
          {"Blue", {0.08f, 0.25f, 0.7f, 1}},    {"White", {0.93f, 0.93f, 0.92f, 1}},
          {"Black", {0.1f, 0.1f, 0.11f, 1}},    {"Purple", {0.42f, 0.14f, 0.55f, 1}},
          {"Brown", {0.42f, 0.25f, 0.13f, 1}},  {"Cyan", {0.1f, 0.6f, 0.7f, 1}}};
}

Json paintTexture(const PaintColor& paint) {
  // A little grain so a large panel does not look like flat plastic.
  return {{"texture",
           {{"width", 32},
            {"height", 32},
            {"color", color(paint.color)},
            {"grain", 0.05},
            {"seed", 11}}}};
}

Json parkSpotResource() {
  const glm::vec4 yellow{1.0f, 0.85f, 0.1f, 1}, white{0.95f, 0.95f, 0.95f, 1};
  // The bay is for a trailer backed in towards +z: it counts as parked when it faces away from
  // the spot's forward, so the arrow shows the way to back in and the stop bar closes that end.
  std::vector<Part> marks;
  for (float side : {-1.0f, 1.0f})
    marks.push_back(boxAt({0.18f, 0.01f, 16.0f}, {side * 2.0f, 0, 0}, white));
  marks.push_back(boxAt({4.2f, 0.01f, 0.4f}, {0, 0, 8.0f}, yellow));
  for (int i = 0; i < 5; ++i)
    marks.push_back(
        boxAt({0.5f, 0.012f, 0.4f}, {-1.6f + 0.8f * float(i), 0, 8.0f}, {0.1f, 0.1f, 0.1f, 1}));
  marks.push_back(boxAt({0.35f, 0.01f, 3.0f}, {0, 0, 2.0f}, yellow));
  marks.push_back(boxAt({1.6f, 0.01f, 0.35f}, {-0.5f, 0, 4.0f}, yellow, {0, 45, 0}));
  marks.push_back(boxAt({1.6f, 0.01f, 0.35f}, {0.5f, 0, 4.0f}, yellow, {0, -45, 0}));
  Entry root("ParkSpot");
  root.about(
      "The parking bay at the job's destination: the trailer backs in, its rear to the stop bar "
      "(this object faces the way out), and ParkSpot measures how well it stands.");
  Json trigger = componentOf("BoxCollider");
  trigger["isTrigger"] = true;
  trigger["center"] = vec({0, 2.0f, 0});
  trigger["size"] = vec({4.4f, 4.0f, 17.0f});
  root.component(trigger);
  root.component(componentOf("ParkSpot"));
  root.child(Entry("Markings").at({0, 0.03f, 0}).mesh(group(marks), {"ParkSpotPaint"}, false));
  return root.json();
}

namespace {

Json rect(glm::vec2 position, glm::vec2 size, glm::vec2 anchor = {0.5f, 0.5f}) {
  return {{"anchorMin", Json::array({anchor.x, anchor.y})},
          {"anchorMax", Json::array({anchor.x, anchor.y})},
          {"anchoredPosition", Json::array({position.x, position.y})},
          {"sizeDelta", Json::array({size.x, size.y})}};
}

Json stretch() {
  return {{"anchorMin", Json::array({0, 0})},
          {"anchorMax", Json::array({1, 1})},
          {"sizeDelta", Json::array({0, 0})}};
}

Json image(glm::vec4 c) {
  Json j = componentOf("Image");
  j["color"] = color(c);
  return j;
}

Json text(const std::string& value, int size, const char* alignment, glm::vec4 c = glm::vec4(1)) {
  Json j = componentOf("Text");
  j["text"] = value;
  j["fontSize"] = size;
  j["alignment"] = alignment;
  j["color"] = color(c);
  return j;
}

Json uiEntry(const std::string& name, Json layout) {
  Json j{{"name", name}, {"layer", "UI"}, {"rect", std::move(layout)}};
  return j;
}

Json page(int number, const std::string& title, const std::string& body, bool shown, bool last) {
  // Opaque: a dialog that opens under the guide (the sponsor-clip question) must not show
  // through its pages.
  Json shadow = uiEntry("Shadow", rect({0, 0}, {1100, 620}));
  shadow["components"] = Json::array({image({0.05f, 0.07f, 0.1f, 1.0f})});
  Json welcome = uiEntry(number == 1 ? "Welcome" : "Title", rect({0, 230}, {1000, 90}));
  welcome["components"] = Json::array({text(title, 60, "MiddleCenter", {1.0f, 0.85f, 0.2f, 1})});
  Json bodyText = uiEntry("Text", rect({0, 10}, {980, 330}));
  bodyText["components"] = Json::array({text(body, 38, "UpperCenter")});
  Json button = uiEntry(last ? "Close" : "Next", rect({0, -240}, {320, 90}));
  button["components"] =
      Json::array({image({0.4f, 1.0f, 0.16078432f, 0.78431374f}), componentOf("Button")});
  Json label = uiEntry("Text", stretch());
  label["components"] = Json::array(
      {text(last ? "Let's drive" : "Next", 40, "MiddleCenter", {0.05f, 0.1f, 0.05f, 1})});
  button["children"] = Json::array({label});
  shadow["children"] = Json::array({welcome, bodyText, button});
  Json p = uiEntry("Page" + std::to_string(number), stretch());
  p["shown"] = shown;
  p["children"] = Json::array({shadow});
  return p;
}

}  // namespace

Json tutorialResource() {
  // Page 1's greeting is replaced by "Welcome " and the player's name on the first start.
  Json start = uiEntry("Start", stretch());
  start["components"] = Json::array({image({0, 0, 0, 0.55f})});
  start["children"] = Json::array(
      {page(1, "Welcome",
            "Your first truck is ready on the road out of town.\r\nThe arrow and the minimap show "
            "the way to the nearest job point: drive onto it and pick a cargo.",
            true, false),
       page(2, "Driving",
            "Gas and brake are on the right, steering on the left.\r\nPress the key to "
            "start the engine, the camera button to look around.",
            false, false),
       page(3, "Jobs",
            "Then the arrow points at your trailer: back up to it and press couple.\r\n"
            "Follow the route and park in the marked bay to be paid.",
            false, true)});
  Json root = uiEntry("Tutorial", stretch());
  root["about"] =
      "Turning the pages (Next, Close) needs a tutorial component, which does not exist yet.";
  root["children"] = Json::array({start});
  return root;
}

}  // namespace lh::truck
