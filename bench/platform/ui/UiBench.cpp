// Layout and batching of a canvas with 300 widgets (panels, texts, gauges, buttons), the size of
// the driving scene's busiest UI with the menu open. Each iteration runs the UI system's own
// frame hooks, as the game's frame does (touches, layout, batch), so the figure is the UI's CPU
// cost per frame. Headless: no renderer.
#include <benchmark/benchmark.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Screen.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"
#include "platform/ui/UiSystem.h"

namespace {

using namespace lh;

RectTransform& place(GameObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  RectTransform& rect = object.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = anchor;
  rect.anchoredPosition = position;
  rect.sizeDelta = size;
  return rect;
}

// 60 rows of five widgets: a sliced panel with a button, a label, a value text and a gauge.
void buildCanvas(GameObject& root) {
  root.addComponent<RectTransform>();
  root.addComponent<Canvas>();
  for (int row = 0; row < 60; ++row) {
    GameObject& panel = root.addChild("Row" + std::to_string(row));
    place(panel, {0.5f, 1}, {0, -40.0f - 17.0f * row}, {1800, 16});
    UiImage& back = panel.addComponent<UiImage>();
    back.sprite.name = "Rounded";
    back.type = ImageType::Sliced;
    panel.addComponent<Button>();
    GameObject& label = panel.addChild("Header");
    place(label, {0, 0.5f}, {200, 0}, {380, 16}).pivot = {0, 0.5f};
    label.addComponent<Text>().text = "To Vienna " + std::to_string(row);
    GameObject& value = panel.addChild("Value");
    place(value, {0.5f, 0.5f}, {0, 0}, {300, 16});
    Text& money = value.addComponent<Text>();
    money.text = "<color=#2fd16bff>1.250 \xE2\x82\xAC</color>";
    money.alignment = TextAnchor::MiddleRight;
    GameObject& gauge = panel.addChild("Gauge");
    place(gauge, {1, 0.5f}, {-40, 0}, {16, 16});
    UiImage& ring = gauge.addComponent<UiImage>();
    ring.sprite.name = "Ring";
    ring.type = ImageType::Filled;
    ring.fillAmount = row / 60.0f;
    GameObject& icon = panel.addChild("Icon");
    place(icon, {0, 0.5f}, {100, 0}, {16, 16});
    icon.addComponent<UiImage>().sprite.name = "Check";
  }
}

// The UI's part of one game frame (see UiSystem.h for what each hook does).
void playFrame(UiSystem& ui) {
  ui.beginFrame();
  ui.render();
  ui.endFrame();
}

void BM_LayoutAndBatch300Widgets(benchmark::State& state) {
  Engine::instance().reset();
  Screen::size(2340, 1080);
  UiAtlas::instance();  // built once at start-up, not per frame
  UiSystem ui;
  buildCanvas(Engine::instance().scene().createObject("UI"));
  ui.layout();
  std::size_t widgets = ui.drawnGraphicCount();
  for (auto _ : state) {
    playFrame(ui);
    benchmark::DoNotOptimize(ui.drawList().vertices.data());
  }
  state.counters["graphics"] = static_cast<double>(widgets);
  state.counters["commands"] = static_cast<double>(ui.drawList().commands.size());
  state.counters["vertices"] = static_cast<double>(ui.drawList().vertices.size());
  Engine::instance().reset();
}
BENCHMARK(BM_LayoutAndBatch300Widgets)->Unit(benchmark::kMicrosecond);

// The same canvas with every text changing each frame (a speedometer-like worst case), so no
// text layout comes from the cache.
void BM_LayoutAndBatchWithChangingTexts(benchmark::State& state) {
  Engine::instance().reset();
  Screen::size(2340, 1080);
  UiSystem ui;
  buildCanvas(Engine::instance().scene().createObject("UI"));
  std::vector<Text*> texts = Engine::instance().scene().findObjectsOfType<Text>();
  int frame = 0;
  for (auto _ : state) {
    ++frame;
    for (Text* text : texts) text->text = std::to_string(frame) + " KM";
    playFrame(ui);
    benchmark::DoNotOptimize(ui.drawList().vertices.data());
  }
  state.counters["texts"] = static_cast<double>(texts.size());
  Engine::instance().reset();
}
BENCHMARK(BM_LayoutAndBatchWithChangingTexts)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
