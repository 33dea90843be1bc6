/*
 * Builds a small scene with one sky component and sets its field by object path, component name
 * and field name, all as text. The real member is then read directly, which shows that the text
 * reached the component itself, and the reading function must give the same value back.
 */
#include "app/SceneValues.h"

#include <gtest/gtest.h>

#include "platform/core/ComponentRegistry.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/RenderSystem.h"
#include "platform/sky/SkyCycle.h"

namespace lh::app {
namespace {

// A scene value is written and read through the field's registered description, as the scene
// file would set it.
TEST(SceneValues, WriteAndReadARegisteredFieldOfAComponentOnTheObjectAtAPath) {
  Engine::instance().reset();
  // Has to come before the lookups, which find the component and its fields by registered name.
  registerSkyComponents(ComponentRegistry::instance());
  GameObject& dome = Engine::instance().scene().createObject("Assets").addChild("Sky Dome");
  SkyCycle& sky = dome.addComponent<SkyCycle>();
  EXPECT_TRUE(setSceneValue("Assets/Sky Dome", "SkyCycle", "cloudCoverage", "0.75"));
  EXPECT_FLOAT_EQ(sky.cloudCoverage, 0.75f);
  EXPECT_EQ(sceneValue("Assets/Sky Dome", "SkyCycle", "cloudCoverage"), "0.75");
  struct Case {
    const char* path;
    const char* component;
    const char* field;
    const char* value;
  };
  // Each case breaks one link in turn: the object, the component on it, the field, and the text of
  // the value.
  for (const Case& c : {Case{"Assets/Nowhere", "SkyCycle", "cloudCoverage", "1"},
                        Case{"Assets/Sky Dome", "Camera", "fieldOfView", "1"},
                        Case{"Assets/Sky Dome", "SkyCycle", "speed", "1"},
                        Case{"Assets/Sky Dome", "SkyCycle", "cloudCoverage", "lots"}}) {
    SCOPED_TRACE(testing::Message() << c.path << " " << c.component << "." << c.field);
    EXPECT_FALSE(setSceneValue(c.path, c.component, c.field, c.value));
  }
  EXPECT_FLOAT_EQ(sky.cloudCoverage, 0.75f) << "a refused value writes nothing";
  EXPECT_FALSE(sceneValue("Assets/Sky Dome", "SkyCycle", "speed"));
  // Destroys the scene, so the sky reference must not be used after this.
  Engine::instance().reset();
}

}  // namespace
}  // namespace lh::app
