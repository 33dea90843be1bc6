// Images turn their settings into the geometry a designer expects, and canvases batch.
#include <glm/trigonometric.hpp>

#include <cmath>

#include "UiFixture.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiAtlas.h"

namespace lh::test {
namespace {

const UiRect kUnit{{-50, -50}, {100, 100}};

UiMesh meshOf(const UiImage& image, const UiRect& rect = kUnit) {
  UiMesh mesh;
  image.populate(mesh, rect);
  return mesh;
}

glm::vec2 bounds(const UiMesh& mesh, int axis) {
  glm::vec2 range(1e9f, -1e9f);
  for (const UiVertex& v : mesh.vertices) {
    range.x = std::min(range.x, v.position[axis]);
    range.y = std::max(range.y, v.position[axis]);
  }
  return range;
}

TEST(ImageFill, RadialFillCoversTheSweptShareOfTheRect) {
  struct Case {
    int origin;
    bool clockwise;
    float amount;
    float area;        // share of the rect
    glm::vec2 inside;  // a point (unit square) that must be covered
  };
  const Case cases[] = {
      {2, true, 0.25f, 0.25f, {0.75f, 0.75f}},   // from the top, clockwise: the top-right quarter
      {2, false, 0.25f, 0.25f, {0.25f, 0.75f}},  // anticlockwise: the top-left quarter
      {0, true, 0.5f, 0.5f, {0.25f, 0.5f}},      // from the bottom, clockwise: the left half
      {1, true, 0.125f, 0.125f, {0.9f, 0.45f}},  // from the right, clockwise: down to the corner
      {2, true, 1.0f, 1.0f, {0.1f, 0.1f}},      {2, true, 1.5f, 1.0f, {0.5f, 0.9f}},  // clamped
      {3, true, 0.75f, 0.75f, {0.5f, 0.9f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "origin " << c.origin << " amount " << c.amount);
    UiImage image;
    image.type = ImageType::Filled;
    image.fillMethod = FillMethod::Radial360;
    image.fillOrigin = c.origin;
    image.fillClockwise = c.clockwise;
    image.fillAmount = c.amount;
    const UiMesh mesh = meshOf(image);
    EXPECT_NEAR(mesh.area(), c.area * 10000.0f, 1.0f);
    // The covered point lies in one of the fan's triangles.
    const glm::vec2 p = kUnit.min + c.inside * kUnit.size;
    bool covered = false;
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      const glm::vec2 a = mesh.vertices[mesh.indices[i]].position,
                      b = mesh.vertices[mesh.indices[i + 1]].position,
                      d = mesh.vertices[mesh.indices[i + 2]].position;
      auto side = [](glm::vec2 u, glm::vec2 v, glm::vec2 w) {
        return (v.x - u.x) * (w.y - u.y) - (v.y - u.y) * (w.x - u.x);
      };
      const float s1 = side(a, b, p), s2 = side(b, d, p), s3 = side(d, a, p);
      covered |= (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
    }
    EXPECT_TRUE(covered);
  }
}

TEST(ImageFill, RadialFillEndsAtTheFillAngleAndEmptyDrawsNothing) {
  UiImage gauge;
  gauge.type = ImageType::Filled;
  gauge.fillOrigin = 2;
  gauge.fillAmount = 0.1f;  // 36 degrees clockwise from straight up
  const UiMesh mesh = meshOf(gauge);
  const glm::vec2 end = mesh.vertices.back().position;
  EXPECT_NEAR(std::atan2(end.x, end.y), glm::radians(36.0f), 1e-4f);
  EXPECT_NEAR(end.y, 50.0f, 1e-4f);  // on the top edge
  gauge.fillAmount = 0.0f;
  EXPECT_TRUE(meshOf(gauge).indices.empty());
}

TEST(ImageFill, LinearFillsKeepTheirOriginSide) {
  struct Case {
    FillMethod method;
    int origin;
    int axis;
    glm::vec2 range;
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0, {-50, -20}},
      {FillMethod::Horizontal, 1, 0, {20, 50}},
      {FillMethod::Vertical, 0, 1, {-50, -20}},
      {FillMethod::Vertical, 1, 1, {20, 50}},
  };
  for (const Case& c : cases) {
    UiImage bar;
    bar.type = ImageType::Filled;
    bar.fillMethod = c.method;
    bar.fillOrigin = c.origin;
    bar.fillAmount = 0.3f;
    const UiMesh mesh = meshOf(bar);
    EXPECT_NEAR(mesh.area(), 3000.0f, 0.5f);
    const glm::vec2 range = bounds(mesh, c.axis);
    EXPECT_NEAR(range.x, c.range.x, 1e-4f);
    EXPECT_NEAR(range.y, c.range.y, 1e-4f);
  }
}

TEST(ImageSlicing, CornersKeepTheirSizeAndShrinkTogetherInSmallRects) {
  UiImage panel;
  panel.sprite = nlohmann::json("Rounded").get<Sprite>();
  panel.type = ImageType::Sliced;
  const UiMesh wide = meshOf(panel, {{0, 0}, {400, 200}});
  EXPECT_EQ(wide.indices.size(), 9u * 6u);
  EXPECT_NEAR(wide.area(), 400.0f * 200.0f, 0.5f);
  // The bottom-left cell is the sprite's 32-pixel corner.
  EXPECT_EQ(wide.vertices[2].position, glm::vec2(32, 32));
  const UiMesh pill = meshOf(panel, {{0, 0}, {400, 40}});
  EXPECT_EQ(pill.vertices[2].position, glm::vec2(20, 20));  // corners shrink to half the height
  panel.pixelsPerUnitMultiplier = 2.0f;
  EXPECT_EQ(meshOf(panel, {{0, 0}, {400, 200}}).vertices[2].position, glm::vec2(16, 16));
}

using Batching = UiTest;

TEST_F(Batching, ImagesAndTextOfACanvasShareOneDrawCommand) {
  for (int i = 0; i < 5; ++i) {
    GameObject& row = panel(*canvasObject, "Row",
                            {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, i * 60.0f}, {300, 50}});
    Text& label =
        widget(row, "Text", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}).addComponent<Text>();
    label.text = "Row " + std::to_string(i);
  }
  ui->layout();
  const UiDrawList& list = ui->batch();
  ASSERT_EQ(list.commands.size(), 1u);
  EXPECT_EQ(list.commands[0].indexCount, list.indices.size());
  EXPECT_EQ(list.commands[0].scissor.z, -1);
}

TEST_F(Batching, MaskClipsChildrenWithAScissorAndHidesOutsideTouches) {
  GameObject& view =
      panel(*canvasObject, "Viewport", {{0, 0}, {0, 0}, {0, 0}, {100, 200}, {400, 300}});
  view.addComponent<Mask>().showMaskGraphic = false;
  GameObject& content = panel(view, "Row", {{0, 0}, {0, 0}, {0, 0}, {0, 250}, {400, 200}});
  panel(*canvasObject, "After", {});
  ui->layout();
  const UiDrawList& list = ui->batch();
  ASSERT_EQ(list.commands.size(), 2u);  // the row clipped, then the panel after the mask
  // Viewport from x 100 to 500 and y 200 to 500 from the bottom: rows 580 to 880 from the top.
  EXPECT_EQ(list.commands[0].scissor, glm::ivec4(100, 580, 400, 300));
  EXPECT_EQ(list.commands[1].scissor.z, -1);
  // The row reaches up to y 650, but only its part inside the viewport takes touches.
  EXPECT_EQ(ui->raycast({200, 480}), content.getComponent<UiImage>());
  EXPECT_EQ(ui->raycast({200, 600}), nullptr);
  // The mask graphic is not drawn but still stops touches.
  EXPECT_EQ(ui->raycast({200, 250}), view.getComponent<UiImage>());
}

TEST_F(Batching, GroupAlphaAndTintMultiplyTheAuthoredColour) {
  GameObject& piece = panel(*canvasObject, "Piece", {});
  piece.getComponent<UiImage>()->color = {1, 0.5f, 0, 1};
  piece.addComponent<CanvasGroup>().alpha = 0.5f;
  piece.getComponent<UiImage>()->setTint({0.5f, 1, 1, 1});
  ui->layout();
  const UiDrawList& list = ui->batch();
  ASSERT_FALSE(list.vertices.empty());
  EXPECT_EQ(list.vertices[0].color, glm::u8vec4(128, 128, 0, 128));
  // The screen's y runs down in the draw list: the panel centred at 540 from both sides.
  EXPECT_NEAR(list.vertices[0].position.y, 590.0f, 1e-3f);  // bottom-left corner
}

TEST(UiAtlasShapes, BuiltInShapesAreWhiteMasksWithSolidCentres) {
  const UiAtlas& atlas = UiAtlas::instance();
  const std::vector<std::uint8_t> rgba = atlas.rgba();
  for (const char* name : {"Rounded", "Circle", "Square", "Play", "Check"}) {
    const AtlasSprite* sprite = atlas.sprite(name);
    ASSERT_NE(sprite, nullptr) << name;
    const int x = int((sprite->uv.x + sprite->uv.z) * 0.5f * atlas.width());
    const int y = int((sprite->uv.y + sprite->uv.w) * 0.5f * atlas.height());
    const std::uint8_t* texel = &rgba[(std::size_t(y) * atlas.width() + x) * 4];
    EXPECT_EQ(texel[0], 255) << name;
    EXPECT_GT(texel[3], 200) << name;
  }
  const AtlasSprite* ring = atlas.sprite("Ring");
  ASSERT_NE(ring, nullptr);
  const int cx = int((ring->uv.x + ring->uv.z) * 0.5f * atlas.width());
  const int cy = int((ring->uv.y + ring->uv.w) * 0.5f * atlas.height());
  EXPECT_EQ(rgba[(std::size_t(cy) * atlas.width() + cx) * 4 + 3], 0) << "a ring is hollow";
}

}  // namespace
}  // namespace lh::test
