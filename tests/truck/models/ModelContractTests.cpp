// The content contract of the truck and trailer models: every object path, tag, layer and
// component the game looks up on a truck, a trailer, an accessory, the park spot and the
// tutorial; the accessories seated by the placement tables; the hitch geometry of every pair.
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include "app/Registration.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/audio/AudioSource.h"
#include "platform/content/Resources.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/Paths.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleTrailer.h"
#include "platform/vehicle/VehicleWheel.h"
#include "truck/models/Accessories.h"
#include "truck/models/CardPicture.h"
#include "truck/models/Designs.h"
#include "truck/models/ModelSet.h"

namespace lh::truck {

namespace {

using namespace lh;

// These names double as resource names: each is appended to "Truck/" to load its model.
const std::vector<std::string> kTrucks = {"Renault", "Daf",      "Iveco", "Volvo",
                                          "Ford",    "Mercedes", "Scania"};
// Appended to "Trailer/" to load the model, so the trailing blank in "Refrigerated " has to match
// the resource's name.
const std::vector<std::string> kTrailers = {
    "CurtainSide", "Container",      "FoodTank", "CementTank", "Refrigerated ", "Woods",
    "FlatBed",     "CarTransporter", "OpenTop",  "Gooseneck",  "Tipper",        "Overweight"};

// An axis-aligned box grown point by point. It starts inside out (min 1e9, max -1e9), so the first
// point added becomes both corners.
struct Box {
  glm::vec3 min{1e9f}, max{-1e9f};
  void add(glm::vec3 p) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  bool empty() const { return min.x > max.x; }
  // An empty box gives (1e9 - 1e9) / 2 = 0, which looks like a real centre at the origin; check
  // empty() first where that matters.
  glm::vec3 centre() const { return (min + max) * 0.5f; }
};

// Gives each test an emptied engine and a renderer on a null device, so models load and can be
// measured without a graphics card.
class Models : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { lh::app::registerAllComponents(); }
  // The engine is reset before anything is built, so objects from an earlier test cannot be found
  // by this one. The render system is made last because it takes the renderer by reference.
  void SetUp() override {
    Engine::instance().reset();
    paths::setAssetsFolder(LONGHAUL_ASSETS_DIR);
    renderer = std::make_unique<Renderer>(makeNullDevice());
    system = std::make_unique<RenderSystem>(*renderer, [] { return glm::ivec2(64, 64); });
  }
  // The render system goes while the renderer it was given is still alive; the renderer itself is
  // released later, with the fixture.
  void TearDown() override {
    Engine::instance().reset();
    resources::releaseUnused();
    system.reset();
    clearRenderContent();
  }

  // Throws instead of asserting because it must return a reference and has none to give when
  // loading fails. GoogleTest reports the exception as a failure of the running test.
  GameObject& copy(const std::string& path, GameObject* parent = nullptr) {
    GameObject* object = resources::instantiate(path, parent);
    if (!object) throw std::runtime_error("resource " + path + " did not load");
    return *object;
  }

  // World bounds of every drawn mesh under `root`, hidden ones included.
  Box drawnBounds(const GameObject& root) {
    Box box;
    // The argument true takes in inactive objects. Without it, parts that start switched off would
    // be missing from the bounds.
    for (MeshRenderer* r : root.getComponentsInChildren<MeshRenderer>(true)) {
      const Aabb* local = renderer->meshBounds(r->mesh);
      if (!local) continue;
      const glm::mat4 world = r->gameObject().transform().localToWorldMatrix();
      // Bits 0, 1 and 2 of i choose the x, y and z side: i = 5 (binary 101) takes max x, min y,
      // max z. All eight corners are transformed because a rotation can make any of them the
      // outermost, so for a turned mesh the result may be larger than the mesh itself.
      for (int i = 0; i < 8; ++i) {
        const glm::vec3 corner{i & 1 ? local->max.x : local->min.x,
                               i & 2 ? local->max.y : local->min.y,
                               i & 4 ? local->max.z : local->min.z};
        box.add(glm::vec3(world * glm::vec4(corner, 1.0f)));
      }
    }
    return box;
  }

  // World bounds of a collider, from its centre plus or minus half its size in local space. A
  // centre of 1 and a size of 4 on one axis span -1 to 3 before the object's transform is applied.
  static Box colliderBox(const BoxCollider& c) {
    Box box;
    const glm::mat4 world = c.gameObject().transform().localToWorldMatrix();
    for (int i = 0; i < 8; ++i) {
      const glm::vec3 corner =
          c.center + 0.5f * c.size * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      box.add(glm::vec3(world * glm::vec4(corner, 1.0f)));
    }
    return box;
  }

  // Declared before the render system so that it is destroyed after it, since members are
  // destroyed in reverse order.
  std::unique_ptr<Renderer> renderer;
  std::unique_ptr<RenderSystem> system;
};

// The comparisons are strict, so boxes that merely touch do not count as overlapping. One
// separated axis is enough to make the result false.
bool overlaps(const Box& a, const Box& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y &&
         a.min.z < b.max.z && b.min.z < a.max.z;
}

TEST_F(Models, FilesOnDiskAreWhatTheGeneratorWrites) {
  // Binary mode keeps line endings as they are, making this a byte comparison. A file that cannot
  // be opened reads as empty text and so shows up as a mismatch.
  for (const auto& [path, json] : allFiles()) {
    std::ifstream in(std::string(LONGHAUL_ASSETS_DIR) + "/" + path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), fileText(json)) << path << " is stale: run truck_models_generate";
  }
}

TEST_F(Models, EveryTruckHasWhatTheGameLooksUp) {
  // Paths with the component each must carry ("" for a plain object).
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"Chassis/Head", "MeshRenderer"},
      {"Chassis/Body", "BoxCollider"},
      {"Chassis/Head/Upgrade/Top", ""},
      {"Chassis/Upgrade/Middle", ""},
      {"Chassis/Upgrade/Bottom", ""},
      {"Chassis/Head/Interior/Interior", "MeshRenderer"},
      {"Chassis/Head/Interior/Wheel", "MeshRenderer"},
      {"Chassis/Head/Interior/Mirror/Sag", ""},
      {"Chassis/Head/Interior/Mirror/Sag/Camera", "Camera"},
      {"Chassis/Head/Interior/Mirror/Sol/Camera", "Camera"},
      {"Chassis/Head/Interior/Mirror/Sag/Camera", "MirrorCamera"},
      {"Chassis/Head/Interior/Mirror/Sol/Glass", "MeshRenderer"},
      {"Chassis/Head/Interior/Canvas/RpmNeedle", "MeshRenderer"},
      {"Chassis/Head/Interior/Canvas/KmhNeedle", "MeshRenderer"},
      {"Chassis/Head/Interior/Wiper/Wiper1", ""},
      {"Chassis/Head/Interior/Wiper/Wiper2", ""},
      {"Chassis/Head/Interior/Wiper/Rain", "MeshRenderer"},
      {"Chassis/Head/Interior/Wiper/Rain2", "MeshRenderer"},
      {"Chassis/Lights/HeadLight/Head", "MeshRenderer"},
      {"Chassis/Lights/HeadLight/Projector", "Light"},
      {"Chassis/Lights/Brake/Brake", "MeshRenderer"},
      {"Chassis/Lights/IndicatorLeft", "MeshRenderer"},
      {"Chassis/Lights/IndicatorRight", "MeshRenderer"},
      {"Chassis/Lights/Reverse", "MeshRenderer"},
      {"Chassis/Shadow", "MeshRenderer"},
      {"Static/ConnectPoint", ""},
      {"Static/ConnectCollider", "BoxCollider"},
      {"CameraPos/1", ""},
      {"Sounds/AirBrake", "AudioSource"},
      {"Sounds/BrakeOff", "AudioSource"},
      {"Sounds/Retarder", "AudioSource"},
      {"Sounds/Horn", "AudioSource"},
      {"Sounds/Stick", "AudioSource"},
      {"Sounds/Blinker", "AudioSource"},
      {"Sounds/Reverse", "AudioSource"},
      {"All Audio Sources", ""},
      {"All Contact Particles", ""},
      {"Wheel Models/FL", "MeshRenderer"},
      {"Wheel Models/RR", "MeshRenderer"},
      {"Wheel Colliders/FL", "VehicleWheel"},
      {"PlayerTraffic", "BoxCollider"},
      {"COM", ""}};
  // Each path here is also in the list above or is a parent of one that is, so the assertions made
  // first guarantee that the lookup below finds an object.
  const std::vector<std::string> hiddenAtStart = {"Chassis/Head/Interior",
                                                  "Chassis/Lights/HeadLight",
                                                  "Chassis/Lights/Brake",
                                                  "Chassis/Lights/IndicatorLeft",
                                                  "Chassis/Lights/IndicatorRight",
                                                  "Chassis/Lights/Reverse",
                                                  "Chassis/Head/Interior/Wiper/Wiper1",
                                                  "Chassis/Head/Interior/Wiper/Wiper2",
                                                  "Chassis/Head/Interior/Wiper/Rain",
                                                  "Chassis/Head/Interior/Wiper/Rain2",
                                                  "Sounds/Horn",
                                                  "Sounds/AirBrake",
                                                  "Sounds/Retarder",
                                                  "Sounds/Reverse",
                                                  "Sounds/Blinker"};
  // Collects the cab materials of the trucks already visited, to compare the next one against.
  std::vector<MaterialHandle> cabPaints;
  for (const std::string& name : kTrucks) {
    SCOPED_TRACE(name);
    GameObject& truck = copy("Truck/" + name);
    for (const auto& [path, component] : expected) {
      GameObject* object = truck.find(path);
      // Stops the test on a missing object, because the component search below dereferences it.
      ASSERT_NE(object, nullptr) << path;
      if (!component.empty()) {
        // The name and each attached component are both resolved to a registry entry and compared
        // by address. An object may be listed twice to require two components, as the Sag camera
        // is with Camera and MirrorCamera.
        const ComponentType* type = ComponentRegistry::instance().find(component);
        bool found = false;
        for (const auto& c : object->components())
          found |= ComponentRegistry::instance().find(*c) == type;
        EXPECT_TRUE(found) << path << " has no " << component;
      }
    }
    for (const std::string& path : hiddenAtStart)
      EXPECT_FALSE(truck.find(path)->activeSelf()) << path;
    // The Static group must start active, unlike the groups checked just before. Those checks read
    // an object's own flag, so Wiper1 has to be off itself even though its parent Interior is off
    // too.
    EXPECT_TRUE(truck.find("Static")->activeSelf());

    // A deliver zone counts the truck by a collider whose parent is tagged "Player" and which has
    // the vehicle controller above it; the city zones by the collider's own tag.
    GameObject* body = truck.find("Chassis/Body");
    EXPECT_EQ(body->tag(), "Player");
    EXPECT_EQ(body->parent()->tag(), "Player");
    EXPECT_NE(body->getComponentInParent<VehicleController>(), nullptr);
    EXPECT_EQ(truck.find("PlayerTraffic")->tag(), "PlayerTraffic");
    EXPECT_EQ(truck.getComponentsInChildren<VehicleWheel>(true).size(), 4u);
    // Wheels and their models are paired by name: the collider FL must point to "Wheel Models/FL"
    // of this same truck, not of another copy.
    for (VehicleWheel* wheel : truck.getComponentsInChildren<VehicleWheel>(true)) {
      EXPECT_EQ(wheel->model.get(), truck.find("Wheel Models/" + wheel->gameObject().name()));
    }

    // The cab view hides the vehicle layer and keeps the interior.
    EXPECT_EQ(truck.find("Chassis/Head")->layer(), kVehicleLayer);
    EXPECT_EQ(truck.find("Wheel Models/FL")->layer(), kVehicleLayer);
    EXPECT_EQ(truck.find("Chassis/Lights/HeadLight/Projector")->layer(), kVehicleLayer);
    EXPECT_EQ(truck.find("Chassis/Head/Interior/Interior")->layer(), layers::Default);
    // Mirrors render on demand only.
    EXPECT_FALSE(
        truck.find("Chassis/Head/Interior/Mirror/Sag/Camera")->getComponent<Camera>()->enabled());
    EXPECT_EQ(truck.find("Chassis/Lights/HeadLight/Projector")->getComponent<Light>()->type,
              LightType::Spot);

    // Repainting one model's cab must not repaint another model.
    const MaterialHandle cabPaint =
        truck.find("Chassis/Head")->getComponent<MeshRenderer>()->sharedMaterial();
    // Counted before the push, so the paint is compared with earlier trucks only and never with
    // itself.
    EXPECT_EQ(std::count(cabPaints.begin(), cabPaints.end(), cabPaint), 0);
    cabPaints.push_back(cabPaint);
    // Within one truck the cab and the chassis body must also have separate materials, or
    // repainting the cab would colour the chassis.
    EXPECT_NE(truck.find("Chassis/Body")->getComponent<MeshRenderer>()->sharedMaterial(),
              truck.find("Chassis/Head")->getComponent<MeshRenderer>()->sharedMaterial());
    // The dashboard animates the brake lamp's material from its resting red.
    const MaterialDesc* brake = renderer->material(
        truck.find("Chassis/Lights/Brake/Brake")->getComponent<MeshRenderer>()->sharedMaterial());
    // The resting colour is fixed by value because an animation that starts from it would jump if
    // the material began elsewhere.
    EXPECT_FLOAT_EQ(brake->color("_Color").r, 0.7f);
    EXPECT_TRUE(brake->transparent);
  }
}

TEST_F(Models, EveryTrailerHasWhatTheGameLooksUp) {
  for (const std::string& name : kTrailers) {
    SCOPED_TRACE("'" + name + "'");
    GameObject& trailer = copy("Trailer/" + name);
    EXPECT_EQ(trailer.tag(), "Trailer");
    ASSERT_NE(trailer.getComponent<Rigidbody>(), nullptr);
    const VehicleTrailer* component = trailer.getComponent<VehicleTrailer>();
    ASSERT_NE(component, nullptr);
    EXPECT_GE(component->MinDistance, 10);
    for (const char* path : {"Chassis/Body", "Chassis/Shadow", "Chassis/Lights/Brake/Brake"}) {
      // Fatal, since the next line dereferences the result. The paths in the second list are only
      // tested for existence, so there a plain expectation is enough and the remaining paths are
      // still reported.
      ASSERT_NE(trailer.find(path), nullptr) << path;
      EXPECT_NE(trailer.find(path)->getComponent<MeshRenderer>(), nullptr) << path;
    }
    for (const char* path :
         {"Chassis/Lights/Reverse", "Chassis/Lights/IndicatorLeft", "Chassis/Lights/IndicatorRight",
          "Static/ConnectPoint", "Wheel Models", "Wheel Colliders"}) {
      EXPECT_NE(trailer.find(path), nullptr) << path;
    }
    EXPECT_GE(trailer.find("Chassis/Body")->children().size(), 1u)
        << "the body's parts take the quality shader too";
    EXPECT_EQ(trailer.find("Chassis/Body")->layer(), kVehicleLayer);
    EXPECT_EQ(trailer.find("Wheel Models")->layer(), kVehicleLayer);
    // A park spot knows the trailer by the parent of the collider that enters it.
    bool rootCollider = false;
    // Looks for at least one solid box whose object is a direct child of the trailer's root.
    // Triggers are skipped, so a coupling zone cannot satisfy the check.
    for (BoxCollider* c : trailer.getComponentsInChildren<BoxCollider>(true)) {
      if (!c->isTrigger) rootCollider |= c->gameObject().parent() == &trailer;
    }
    EXPECT_TRUE(rootCollider);
    const auto wheels = trailer.getComponentsInChildren<VehicleWheel>(true);
    EXPECT_GE(wheels.size(), 6u);
    for (VehicleWheel* wheel : wheels) EXPECT_NE(wheel->model.get(), nullptr);
  }
}

// The hitch formula of the game: the trailer stands at the truck's hitch point plus its own
// hitch point's (0, |y|, z) turned by (trailer yaw - 180).
TEST_F(Models, EveryTrailerCouplesToEveryTruckOnTheGroundAndClearOfTheCab) {
  for (const std::string& truckName : kTrucks) {
    GameObject& truck = copy("Truck/" + truckName);
    // Taken in world space once per truck; the trailers are then moved to it one after another
    // while the truck stays where it is.
    const glm::vec3 p = truck.find("Static/ConnectPoint")->transform().position();
    const Box cab = colliderBox(*truck.find("Chassis/Head")->getComponent<BoxCollider>());
    const Box chassis = colliderBox(*truck.find("Chassis/Body")->getComponent<BoxCollider>());
    // Only the top of these bounds is used later, as the height the trailer's body must rest on or
    // above.
    const Box plate = drawnBounds(*truck.find("Chassis/FifthWheel"));
    for (const std::string& trailerName : kTrailers) {
      SCOPED_TRACE(truckName + " with '" + trailerName + "'");
      GameObject& trailer = copy("Trailer/" + trailerName);
      const glm::vec3 l = trailer.find("Static/ConnectPoint")->transform().localPosition();
      // The half turn negates z and leaves y alone: a local hitch point of (0, 0, 6) puts the
      // trailer's origin 6 units behind the truck's hitch point, with the trailer itself
      // unrotated.
      trailer.transform().setPosition(p +
                                      glm::angleAxis(glm::radians(-180.0f), glm::vec3(0, 1, 0)) *
                                          glm::vec3(0, std::abs(l.y), l.z));
      // Standing on the same ground as the truck, its hitch point on the truck's.
      EXPECT_NEAR(trailer.transform().position().y, truck.transform().position().y, 1e-4);
      // Adding the local point back to the new position gives p + (x, |y| + y, 0). The distance is
      // therefore zero only if the trailer's hitch point lies on the centre line and its local y
      // is not positive.
      EXPECT_NEAR(glm::length(trailer.find("Static/ConnectPoint")->transform().position() - p),
                  0.0f, 1e-4);
      const Box body = colliderBox(*trailer.find("BodyCollider")->getComponent<BoxCollider>());
      EXPECT_FALSE(overlaps(body, cab));
      EXPECT_FALSE(overlaps(body, chassis));
      EXPECT_GE(body.min.y, plate.max.y);
      // Turning, the trailer's front corners swing about the king pin: they must pass the cab.
      const float swing = glm::length(glm::vec2(body.max.x, body.max.z - p.z));
      EXPECT_LT(swing, cab.min.z - p.z) << "front corner swing " << swing;
      destroy(trailer);
    }
    destroy(truck);
  }
}

// Ties an accessory slot to the object on the truck under which that slot's models are hung.
struct Seat {
  Slot slot;
  const char* holder;
};

// Each (truck, item) row of the tables, as the appearance rules place it, must seat its model
// where that kind of accessory belongs on that truck.
TEST_F(Models, EveryTableRowSeatsItsAccessoryOnItsTruck) {
  const Seat seats[] = {{Slot::Top, "Chassis/Head/Upgrade/Top"},
                        {Slot::Middle, "Chassis/Upgrade/Middle"},
                        {Slot::Bottom, "Chassis/Upgrade/Bottom"}};
  for (const Seat& seat : seats) {
    for (const state::Custom::UpgradePos& row : slotRows(seat.slot)) {
      const std::string truckName(row.truck);
      SCOPED_TRACE(truckName + " " + slotName(seat.slot) + " " + std::to_string(row.item));
      GameObject& truck = copy("Truck/" + truckName);
      // A row must name a truck that has a design, since the result is dereferenced at once.
      const TruckDesign& design = *findTruckDesign(truckName);
      // Measured before the accessory is added. The Top holder sits under Chassis/Head, so
      // measured later the accessory would count as part of the cab and raise its roof line.
      const Box cab = drawnBounds(*truck.find("Chassis/Head"));
      GameObject& item =
          copy("Truck/Upgrade/" + std::string(slotName(seat.slot)) + "/" + std::to_string(row.item),
               truck.find(seat.holder));
      // Position, rotation and scale are local to the holder, so moving a holder in the truck
      // model shifts what these rows place.
      item.transform().setLocalPosition(row.pos);
      item.transform().setLocalRotation(eulerRotation(row.rot));
      item.transform().setLocalScale(row.scale);
      const Box fitted = drawnBounds(item);
      // Must come before the measurements: an empty box has its centre at 0 and would pass the
      // centring check below.
      ASSERT_FALSE(fitted.empty());
      const glm::vec3 size = fitted.max - fitted.min;
      EXPECT_NEAR(fitted.centre().x, 0.0f, 0.15f);
      // With a truck 2.5 wide, the accessory may measure between 1.5 and 2.85 across. That catches
      // a wrong scale or a model turned sideways.
      EXPECT_LT(size.x, design.width + 0.35f);
      EXPECT_GT(size.x, design.width * 0.6f);
      if (seat.slot == Slot::Top) {
        // On the roof's front: a deflector roof carries it on the cab roof in front of the
        // deflector.
        const float roof = design.roof == Roof::Deflector ? design.roofY : cab.max.y;
        EXPECT_NEAR(fitted.min.y, roof, 0.3f) << "on the roof";
        EXPECT_GT(fitted.max.z, design.frontZ - 1.2f) << "towards the roof's front";
        ASSERT_NE(item.find("Light"), nullptr);
        // The lamp group has to exist, start switched off and contain at least one Light, so the
        // search below includes inactive objects.
        EXPECT_FALSE(item.find("Light")->activeSelf());
        EXPECT_FALSE(item.find("Light")->getComponentsInChildren<Light>(true).empty());
      } else if (row.item <= 2 || seat.slot == Slot::Bottom) {
        // Allows the foremost point to lie from 0.10 behind the truck's front to 0.60 ahead of it.
        EXPECT_NEAR(fitted.max.z, design.frontZ + 0.25f, 0.35f) << "across the front";
        EXPECT_LT(fitted.max.y, design.beltY) << "below the windscreen";
        EXPECT_GT(fitted.min.y, 0.15f) << "above the road";
      } else {
        // Side skirts between the axles, clear of the wheels.
        const float frontAxle = design.frontZ - design.frontOverhang;
        EXPECT_GT(size.z, 1.0f);
        // Forward is +z. With the front at 3.0, an overhang of 1.4, a wheelbase of 3.6 and a wheel
        // radius of 0.5, the axles stand at 1.6 and -2.0, which leaves the skirt the stretch from
        // -1.5 to 1.1.
        EXPECT_LT(fitted.max.z, frontAxle - kWheelRadius);
        EXPECT_GT(fitted.min.z, frontAxle - design.wheelbase + kWheelRadius);
      }
      // The accessory is a child of the truck and goes with it, so each row starts from a truck
      // without accessories.
      destroy(truck);
    }
  }
}

TEST_F(Models, PaintsAreColourTexturesAndGreyMeansNone) {
  int palette = 0;
  for (const PaintColor& paint : paintColors()) {
    EXPECT_TRUE(textureResource("Truck/Colors/" + paint.name)) << paint.name;
    ++palette;
  }
  EXPECT_GE(palette, 8);
  // These names are written out so that dropping one from the palette fails here, even if the
  // count above is still high enough.
  for (const char* name : {"Red", "Yellow", "Orange", "Green", "Blue"})
    EXPECT_TRUE(textureResource(std::string("Truck/Colors/") + name));
  // Grey must give an empty handle; adding a texture of that name would turn "no paint" into a
  // paint.
  EXPECT_FALSE(textureResource("Truck/Colors/Grey"));
}

TEST_F(Models, ParkSpotTriggerHoldsTheLongestTrailer) {
  GameObject& spot = copy("ParkSpot");
  const BoxCollider* trigger = spot.getComponent<BoxCollider>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger);
  EXPECT_NE(spot.find("Markings"), nullptr);
  for (const TrailerDesign& d : trailerDesigns()) {
    // Compared with each design in turn, so a new, longer trailer fails here until the trigger is
    // enlarged.
    EXPECT_GT(trigger->size.z, d.length) << d.name;
    EXPECT_GT(trigger->size.x, 2.55f);
  }
}

TEST_F(Models, TutorialGreetsOnItsFirstPage) {
  GameObject& tutorial = copy("Tutorial");
  GameObject* welcome = tutorial.find("Start/Page1/Shadow/Welcome");
  // Both assertions are fatal because the checks after them rely on the object being there.
  ASSERT_NE(welcome, nullptr);
  ASSERT_NE(welcome->getComponent<Text>(), nullptr);
  EXPECT_EQ(welcome->layer(), layers::index("UI"));
  // Exactly one of these two pages may start active, otherwise they would show together or not at
  // all.
  EXPECT_TRUE(tutorial.find("Start/Page1")->activeSelf());
  EXPECT_FALSE(tutorial.find("Start/Page2")->activeSelf());
}

TEST_F(Models, CardPicturesAreRenderedFromTheModelsAndLeaveNothingBehind) {
  // Stands in for an object already in the scene, under a name a truck might share. It must be the
  // only child of the root at the end.
  Engine::instance().scene().createObject("Truck");
  for (const std::string path : {"Truck/Scania", "Trailer/Woods"}) {
    const TextureHandle card = renderCardPicture(path, {256, 160});
    ASSERT_TRUE(card) << path;
    // Checked before the fields below are read through the pointer.
    ASSERT_NE(renderer->texture(card), nullptr);
    EXPECT_EQ(renderer->texture(card)->kind, TextureKind::RenderTarget);
    EXPECT_EQ(renderer->texture(card)->width, 256);
    EXPECT_EQ(find("CardStage"), nullptr) << "the stage is removed after the picture";
  }
  // Counting the root's children also catches leftovers under names other than CardStage, such as
  // the model itself.
  EXPECT_EQ(Engine::instance().scene().root().childCount(), 1u);
  // An unknown model gives an empty handle instead of an exception, and the stage must be gone on
  // this path too.
  EXPECT_FALSE(renderCardPicture("Truck/Nobody"));
  EXPECT_EQ(find("CardStage"), nullptr);
}

}  // namespace

}  // namespace lh::truck
