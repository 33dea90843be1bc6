// UI objects come from content files by the names scene authors use, and copy with their wiring.
#include "UiFixture.h"
#include "platform/content/ContentError.h"
#include "platform/content/ObjectReader.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace lh::test {
namespace {

using UiContent = UiTest;

// Builds one object tree from JSON text and hands its ownership to the caller. The lookup passed
// to the reader throws on any path, so a test text that asks for a template ends in a
// ContentError.
std::unique_ptr<GameObject> read(const std::string& text) {
  ObjectReader reader("test.json", [](const std::string& path) -> const GameObject& {
    throw ContentError("test.json", "", "no template " + path);
  });
  auto object = reader.build(nlohmann::json::parse(text), "root");
  // Runs after the whole tree is built, since a reference such as a slider's fillRect can name a
  // child below the object that holds it.
  reader.resolveReferences(*object);
  return object;
}

TEST_F(UiContent, AGaugeLoadsWithItsRectFillAndSprite) {
  auto gauge = read(R"({"name": "Fuel", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0],
      "anchoredPosition": [-300, 120], "sizeDelta": [180, 180]},
    "children": [{"name": "Radial", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      "components": [{"component": "Image", "sprite": "Ring", "type": "Filled",
        "fillMethod": "Radial360", "fillOrigin": 2, "fillAmount": 0.4, "color": [0.2, 0.9, 0.3, 1]}]}]})");
  GameObject& fuel = canvasObject->adoptChild(std::move(gauge));
  UiImage* radial = fuel.find("Radial")->getComponent<UiImage>();
  ASSERT_NE(radial, nullptr);
  EXPECT_EQ(radial->type, ImageType::Filled);
  EXPECT_EQ(radial->fillMethod, FillMethod::Radial360);
  EXPECT_EQ(radial->sprite.name, "Ring");
  EXPECT_FLOAT_EQ(radial->fillAmount, 0.4f);
  ui->layout();
  // The right anchor at x 1920 less 300 puts the centre at 1620; Radial stretches over Fuel with
  // no size change and so shares its centre.
  EXPECT_NEAR(centreOf(*fuel.find("Radial")).x, 1920 - 300, 1e-3f);
}

TEST_F(UiContent, BadValuesAreRefusedWithTheirNames) {
  struct Case {
    std::string component;
    std::string expected;
  };
  // The expected texts are fragments of the message, not the whole of it. In the last case the
  // keys sit at times 1 and 0.5, so it is their order that is refused.
  const Case cases[] = {
      {R"({"component": "Image", "sprite": "Cirle"})", "unknown sprite \"Cirle\""},
      {R"({"component": "Image", "type": "Fill"})", "unknown value \"Fill\""},
      {R"({"component": "Text", "alignment": 12})", "out of range"},
      {R"({"component": "UiAnimation", "clips": [{"name": "Show", "easing": "bounce"}]})",
       "unknown easing"},
      {R"({"component": "UiAnimation", "clips": [{"position": [[1, [0, 0]], [0.5, [0, 1]]]}]})",
       "time order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    try {
      read(R"({"name": "W", "components": [)" + c.component + "]}");
      // Reached when read returns instead of throwing. The failure is recorded without leaving the
      // loop, so the later cases still run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& error) {
      EXPECT_NE(std::string(error.what()).find(c.expected), std::string::npos) << error.what();
    }
  }
}

TEST_F(UiContent, CopiesKeepTheirWiringInsideTheCopy) {
  // The fillRect path starts at a child of Job, the root, although the slider that holds it sits
  // on Perc itself.
  auto row = read(R"({"name": "Job", "rect": {"sizeDelta": [900, 160]},
    "components": [{"component": "Image", "sprite": "Rounded", "type": "Sliced"},
                   {"component": "Button", "targetGraphic": "", "pressedColor": [0.5, 0.5, 0.5, 1]}],
    "children": [{"name": "Perc", "rect": {}, "components": [{"component": "Slider", "maxValue": 100,
                   "wholeNumbers": true, "fillRect": "Perc/Fill Area/Fill"}],
                  "children": [{"name": "Fill Area", "rect": {}, "children": [{"name": "Fill", "rect": {}}]}]}]})");
  GameObject& original = canvasObject->adoptChild(std::move(row));
  GameObject& copy = instantiate(original, *canvasObject);
  EXPECT_EQ(copy.name(), "Job(Clone)");
  Slider* slider = copy.find("Perc")->getComponent<Slider>();
  ASSERT_NE(slider, nullptr);
  // Compares addresses: the original is still alive beside the copy, so a reference left pointing
  // into it could be followed without trouble but would fail here.
  EXPECT_EQ(slider->fillRect.get(),
            copy.find("Perc/Fill Area/Fill")->getComponent<RectTransform>());
  EXPECT_EQ(copy.getComponent<Button>()->targetGraphic.get(), copy.getComponent<UiImage>());
  EXPECT_EQ(copy.getComponent<Button>()->pressedColor, glm::vec4(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(copy.getComponent<RectTransform>()->sizeDelta, glm::vec2(900, 160));
}

}  // namespace
}  // namespace lh::test
