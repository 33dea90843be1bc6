// A test canvas with every widget kind drawn by the GL renderer on SDL's offscreen driver, read
// back, checked region by region and saved as ui_canvas.png next to the test binary (it is
// skipped where no GL context can be made).
#include <dlfcn.h>
#include <link.h>

#include "UiFixture.h"
#include "platform/render/RenderDevice.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/render/Window.h"
#include "platform/ui/InputField.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace lh::test {
namespace {

constexpr glm::ivec2 kSize{960, 540};
const glm::vec4 kPanel{0.11f, 0.13f, 0.17f, 0.94f};
const glm::vec4 kAccent{0.16f, 0.75f, 0.42f, 1.0f};
const glm::vec4 kLight{0.93f, 0.95f, 0.97f, 1.0f};

// The GL driver keeps allocations until its library unloads at exit; pinning the loaded
// libraries keeps those reports named so they can be told apart from ours.
void pinLoadedLibraries() {
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void*) {
        // The main program is listed with an empty name and is passed over. RTLD_NOLOAD reaches
        // libraries that are already loaded and loads none, and RTLD_NODELETE keeps them mapped
        // until the process ends.
        if (info->dlpi_name && info->dlpi_name[0])
          dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
        return 0;
      },
      nullptr);
}

// Puts the UiTest fixture on a real window and GL renderer: SetUp swaps its UI system for one that
// uses this renderer, buildCanvas fills the canvas, draw renders it and reads the picture back,
// and at picks a pixel by canvas position.
class GlUi : public UiTest {
 protected:
  void SetUp() override {
    WindowDesc desc;
    desc.width = kSize.x;
    desc.height = kSize.y;
    desc.vsync = false;
    desc.highDpi = false;
    window = Window::open(desc);
    // Comes after the window is opened, when the driver's libraries are loaded, and before the
    // skip, so a run without a context pins what is loaded as well.
    pinLoadedLibraries();
    if (!window) GTEST_SKIP() << "no GL context (no display? try SDL_VIDEODRIVER=offscreen)";
    std::unique_ptr<RenderDevice> device = makeGlDevice(*window);
    if (!device) GTEST_SKIP() << "GL context too old";
    renderer = std::make_unique<Renderer>(std::move(device));
    UiTest::SetUp();
    // Frees the first UI system before the second is built; assigning over it would have both
    // alive for a moment.
    ui.reset();
    ui = std::make_unique<UiSystem>(renderer.get());
    screen(window->drawableSize().x, window->drawableSize().y);
  }
  void TearDown() override {
    // The UI side goes first because its system was given a raw pointer to the renderer. The
    // renderer's device was made from the window, so the window goes last. GoogleTest calls this
    // after a skip in SetUp too, and resetting an empty pointer does nothing.
    UiTest::TearDown();
    renderer.reset();
    window.reset();
  }

  UiImage& image(GameObject& parent, const std::string& name, const Place& place, glm::vec4 color,
                 const char* sprite = "", ImageType type = ImageType::Simple) {
    UiImage& made = panel(parent, name, place).getComponent<UiImage>()[0];
    made.color = color;
    made.sprite = nlohmann::json(sprite).get<Sprite>();
    made.type = type;
    return made;
  }
  Text& label(GameObject& parent, const std::string& text, int size, TextAnchor anchor,
              const Place& place = {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}) {
    Text& made = widget(parent, "Text", place).addComponent<Text>();
    made.text = text;
    made.fontSize = size;
    made.alignment = anchor;
    made.color = kLight;
    return made;
  }

  // Lays out the canvas in 1920 x 1080 units. Later siblings are drawn over earlier ones, so the
  // order of creation matters. The test below samples fixed points, so moving or resizing a piece
  // can break its checks.
  void buildCanvas() {
    image(*canvasObject, "Sky", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
          {0.36f, 0.55f, 0.78f, 1});
    // 1500 x 860 about the centre covers x 210 to 1710 and y 110 to 970. The sample points on the
    // card are worked out from these edges.
    GameObject& card = image(*canvasObject, "Card",
                             {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1500, 860}},
                             kPanel, "Rounded", ImageType::Sliced)
                           .gameObject();
    // Made after the card but moved to index 1, between Sky and Card, so that it lies under the
    // card.
    image(*canvasObject, "Shadow",
          {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -14}, {1560, 920}}, {0, 0, 0, 0.6f},
          "Shadow", ImageType::Sliced)
        .gameObject()
        .setSiblingIndex(1);
    label(card, "Job done  <color=#2fd16bff>+1.250 \xE2\x82\xAC</color>", 64, TextAnchor::UpperLeft,
          {{0, 1}, {1, 1}, {0.5f, 1}, {0, -40}, {-120, 90}});
    // The literal is split before the d because a hex escape takes in every hex digit that follows
    // it, and d is one.
    label(card,
          "Kargo hasar\xC4\xB1: %3 \xE2\x80\x93 \xC5\x81\xC3\xB3"
          "d\xC5\xBA \xE2\x80\x93 M\xC3\xBC"
          "nchen\r\nSecond line",
          36, TextAnchor::UpperLeft, {{0, 1}, {1, 1}, {0.5f, 1}, {0, -150}, {-120, 110}});

    // Fuel gauge: a dim ring with the fill drawn over it from the top, clockwise.
    GameObject& gauge =
        widget(card, "Fuel", {{0, 0}, {0, 0}, {0.5f, 0.5f}, {230, 230}, {300, 300}});
    image(gauge, "Back", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, {1, 1, 1, 0.15f}, "Ring");
    UiImage& radial = image(gauge, "Radial", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}},
                            kAccent, "Ring", ImageType::Filled);
    radial.fillOrigin = 2;
    // 0.62 of 360 is 223.2 degrees clockwise from the top. The test's empty point lies at 225
    // degrees, so 0.63, which reaches 226.8, would cover it.
    radial.fillAmount = 0.62f;
    label(gauge, "62%", 56, TextAnchor::MiddleCenter);

    // A horizontal bar, a button, a toggle, a slider and an input field in a column.
    GameObject& column = widget(card, "Column", {{0, 0}, {0, 0}, {0, 0}, {460, 60}, {560, 520}});
    UiImage& track = image(column, "Damage", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 36}},
                           {1, 1, 1, 0.15f}, "Rounded", ImageType::Sliced);
    track.pixelsPerUnitMultiplier = 2;
    UiImage& bar =
        image(track.gameObject(), "Fill", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-12, -12}},
              {0.9f, 0.3f, 0.25f, 1}, "", ImageType::Filled);
    bar.fillMethod = FillMethod::Horizontal;
    bar.fillAmount = 0.7f;
    UiImage& button = image(column, "Button", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -70}, {0, 100}},
                            kAccent, "Rounded", ImageType::Sliced);
    button.gameObject().addComponent<Button>();
    label(button.gameObject(), "<b>Drive</b>", 48, TextAnchor::MiddleCenter);
    UiImage& box = image(column, "Toggle", {{0, 1}, {0, 1}, {0, 1}, {0, -200}, {70, 70}}, kLight,
                         "Rounded", ImageType::Sliced);
    box.pixelsPerUnitMultiplier = 2;
    UiImage& mark =
        image(box.gameObject(), "Checkmark",
              {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60}}, kAccent, "Check");
    Toggle& toggle = box.gameObject().addComponent<Toggle>();
    toggle.graphic = &mark;
    toggle.isOn = true;
    label(column, "Shadows", 40, TextAnchor::MiddleLeft,
          {{0, 1}, {1, 1}, {0, 1}, {100, -200}, {-100, 70}});
    GameObject& sliderObject =
        widget(column, "Slider", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -320}, {0, 40}});
    image(sliderObject, "Track", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12}},
          {1, 1, 1, 0.2f}, "Rounded", ImageType::Sliced)
        .pixelsPerUnitMultiplier = 4;
    GameObject& area =
        widget(sliderObject, "Fill Area", {{0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 12}});
    // Starts with no width: both x anchors are 0 and the size adds nothing. The slider spreads it
    // by moving the right anchor with its value.
    UiImage& fill = image(area, "Fill", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}, kAccent,
                          "Rounded", ImageType::Sliced);
    fill.pixelsPerUnitMultiplier = 4;
    GameObject& handleArea =
        widget(sliderObject, "Handle Slide Area", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
    UiImage& handle = image(handleArea, "Handle", {{0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {44, 4}},
                            kLight, "Circle");
    Slider& slider = sliderObject.addComponent<Slider>();
    slider.fillRect = fill.gameObject().getComponent<RectTransform>();
    slider.handleRect = handle.gameObject().getComponent<RectTransform>();
    slider.setValueWithoutNotify(0.45f);
    UiImage& fieldBack = image(column, "Name", {{0, 1}, {1, 1}, {0.5f, 1}, {0, -420}, {0, 90}},
                               {1, 1, 1, 0.1f}, "Rounded", ImageType::Sliced);
    InputField& field = fieldBack.gameObject().addComponent<InputField>();
    field.textComponent = &label(fieldBack.gameObject(), "", 40, TextAnchor::MiddleLeft,
                                 {{0, 0}, {1, 1}, {0.5f, 0.5f}, {10, 0}, {-40, 0}});
    // Split for the same reason as the card's text: e is a hex digit and would join the escape.
    // The text is given to the field, while its label starts out blank.
    field.text =
        "Ay\xC5\x9F"
        "e";

    // A scroll view of job rows, clipped by its mask, and a raw image showing a texture.
    GameObject& view = image(card, "ScrollView", {{1, 0}, {1, 0}, {1, 0}, {-60, 60}, {400, 520}},
                             {0, 0, 0, 0.25f}, "Rounded", ImageType::Sliced)
                           .gameObject();
    view.addComponent<Mask>();
    GameObject& content = widget(view, "Content", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 1000}});
    view.addComponent<ScrollRect>().content = content.getComponent<RectTransform>();
    // A step of 168 is a row of 150 and a gap of 18. The third row ends at 506, within the view's
    // 520; the fourth starts at 524, so rows four to six lie wholly outside the mask.
    for (int k = 0; k < 6; ++k) {
      UiImage& row = image(content, "Job" + std::to_string(k + 1),
                           {{0, 1}, {1, 1}, {0.5f, 1}, {0, -20.0f - 168.0f * k}, {-40, 150}},
                           {1, 1, 1, k == 1 ? 0.22f : 0.1f}, "Rounded", ImageType::Sliced);
      label(row.gameObject(),
            "To Vienna\r\n<color=#ffd24aff>" + std::to_string(420 + 35 * k) + " KM</color>", 36,
            TextAnchor::MiddleLeft, {{0, 0}, {1, 1}, {0.5f, 0.5f}, {20, 0}, {-40, 0}});
    }
    std::vector<std::uint8_t> checker(64 * 64 * 4);
    for (int y = 0; y < 64; ++y) {
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* p = &checker[std::size_t(y * 64 + x) * 4];
        const bool dark = ((x / 8) + (y / 8)) % 2 == 0;
        p[0] = dark ? 40 : 230, p[1] = dark ? 60 : 200, p[2] = dark ? 90 : 120, p[3] = 255;
      }
    }
    TextureDesc desc;
    desc.width = desc.height = 64;
    desc.mipmaps = false;
    desc.filtered = false;
    RawImage& raw = widget(card, "Map", {{1, 1}, {1, 1}, {1, 1}, {-60, -150}, {120, 120}})
                        .addComponent<RawImage>();
    raw.texture = renderer->createTexture(desc, checker.data());

    // Hold buttons with icons in the corners of the screen.
    for (int side = 0; side < 2; ++side) {
      UiImage& hold = image(*canvasObject, side ? "Gas" : "Left",
                            {{float(side), 0},
                             {float(side), 0},
                             {0.5f, 0.5f},
                             {side ? -110.0f : 110.0f, 110},
                             {160, 160}},
                            {1, 1, 1, 0.85f}, "Circle");
      hold.gameObject().addComponent<HoldButton>();
      UiImage& icon = image(hold.gameObject(), "Icon",
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {90, 90}}, kPanel,
                            side ? "Arrow" : "Play");
      if (!side) icon.gameObject().transform().setLocalScale({-1, 1, 1});
    }
  }

  Image draw() {
    Engine::instance().frame(1.0 / 60.0);  // layout and tints settle
    // The frame may change rects and tints, so layout runs again before the batch is taken. The
    // picture is read back once renderFrame has drawn it.
    ui->layout();
    renderer->submitUi(ui->batch());
    renderer->renderFrame(window->drawableSize());
    Image picture;
    // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns a
    // value. The test checks the picture's width before it samples.
    EXPECT_TRUE(renderer->readFrame(picture));
    return picture;
  }
  // The colour at a point given in canvas units from the bottom left (1920 x 1080 reference).
  glm::u8vec4 at(const Image& picture, glm::vec2 canvasPoint) const {
    // The width alone gives the scale for both directions, so the window must keep the canvas's 16
    // to 9 shape.
    const float scale = picture.width / 1920.0f;
    // Picture rows run from the top, so y is turned over: (40, 1040) becomes column 20 and row 540
    // - 1 - 520 = 19. A y of 1080 would give row -1, so points must stay inside the canvas.
    return picture.pixel(int(canvasPoint.x * scale),
                         picture.height - 1 - int(canvasPoint.y * scale));
  }

  std::unique_ptr<Window> window;
  std::unique_ptr<Renderer> renderer;
};

TEST_F(GlUi, TestCanvasDrawsEveryWidgetKind) {
  CameraDesc camera;
  camera.clear = ClearMode::Color;
  camera.clearColor = {0, 0, 0, 1};
  renderer->createCamera(camera);
  buildCanvas();
  const Image picture = draw();
  ASSERT_EQ(picture.width, window->drawableSize().x);
  EXPECT_TRUE(writePng("ui_canvas.png", picture));

  const glm::u8vec4 sky = at(picture, {40, 1040});
  EXPECT_GT(sky.b, sky.r + 60) << "the full-screen image behind everything";
  // Bare card: y 700 lies between the column, which ends at 690, and the second text's box, which
  // starts at 710.
  const glm::u8vec4 card = at(picture, {960, 700});
  EXPECT_LT(card.r + card.g + card.b, 160) << "the dark rounded card";
  // The card's rounded corner leaves the sky showing at its very corner.
  const glm::u8vec4 corner = at(picture, {211, 116});
  // The point is 1 unit right of and 6 above the card's corner at (210, 110), inside its rectangle
  // but cut off by the rounding.
  EXPECT_GT(corner.b, card.b + 40);
  // Gauge centre (440, 340) with radius 150: filled at the top right, empty at the lower left.
  const glm::u8vec4 filled = at(picture, {440 + 95, 340 + 95});
  const glm::u8vec4 empty = at(picture, {440 - 95, 340 - 95});
  EXPECT_GT(filled.g, filled.r + 80) << "the filled part of the ring";
  EXPECT_LT(empty.g, filled.g - 60) << "the dim rest of the ring";
  // The heading's text is light on the dark card somewhere in its first line.
  int light = 0;
  // 1080 less 110 is the card's top, 40 lower is the text box's top, and 30 lower again is a
  // height within the first line. Steps of 2 units visit one pixel each.
  for (int x = 280; x < 700; x += 2) {
    const glm::u8vec4 p = at(picture, {float(x), 1080 - 110 - 40 - 30});
    // Both red and green must be high, so the green amount, with a red of 47, does not count and
    // the near-white words do.
    light += p.r > 180 && p.g > 180;
  }
  EXPECT_GT(light, 10) << "text pixels in the heading";
  // More than twenty images and a dozen texts are on the canvas, so a change that gave each widget
  // its own draw would go far over eight.
  EXPECT_LE(renderer->stats().uiDrawCalls, 8) << "the canvas batches into a few draws";
}

}  // namespace
}  // namespace lh::test
