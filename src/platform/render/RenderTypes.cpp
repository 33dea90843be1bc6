/*
 * Turns a quality level into concrete settings, works out what rain costs, and builds the vertex,
 * index and command lists of the 2D pass. The three jobs share no state.
 */
#include "platform/render/RenderTypes.h"

#include <algorithm>
#include <array>

namespace lh {

QualitySettings qualityLevelSettings(int level) {
  // Level 0 is for the weakest phones (no shadows, no effects); 6 is a desktop with headroom.
  // Level 6 keeps a 2048 shadow map: 4096 looked the same at 1280x720 and 2400x1080 (the map
  // covers the nearer view only, filtered over 5x5 taps) and cost 24 MiB more.
  struct Row {
    int shadowResolution;
    float shadowDistance;
    int filterRadius;
    int antiAliasing;
    bool postEffects;
    int projectors;
  };
  // Values follow Row's member order, and the row index is the level.
  static constexpr std::array<Row, kQualityLevels> kRows = {{
      {0, 0.0f, 0, 0, false, 2},
      {512, 40.0f, 0, 0, false, 2},
      {1024, 60.0f, 1, 0, true, 2},
      {1024, 80.0f, 1, 2, true, 4},
      {2048, 100.0f, 1, 2, true, 4},
      {2048, 140.0f, 2, 4, true, 4},
      {2048, 180.0f, 2, 8, true, 4},
  }};
  // Out-of-range levels use the nearest row: -3 reads row 0 and 9 reads row 6.
  const Row& row = kRows[static_cast<std::size_t>(std::clamp(level, 0, kQualityLevels - 1))];
  QualitySettings quality;
  quality.level = std::clamp(level, 0, kQualityLevels - 1);
  quality.shadowResolution = row.shadowResolution;
  quality.shadowDistance = row.shadowDistance;
  quality.shadowFilterRadius = row.filterRadius;
  quality.antiAliasing = row.antiAliasing;
  quality.postEffects = row.postEffects;
  quality.maxProjectors = row.projectors;
  quality.rainSplashes = level >= 2;
  return quality;
}

int rainStreakCount(const RainDesc& rain) {
  const float intensity = std::clamp(rain.intensity, 0.0f, 1.0f);
  // The cast drops the fraction: 6000 streaks at 0.25 give 1500, while 10 at 0.05 give 0.
  return static_cast<int>(static_cast<float>(std::max(rain.maxStreaks, 0)) * intensity);
}

int rainDrawCalls(const RainDesc& rain, const QualitySettings& quality) {
  // Tests the count, not the intensity, so rain too light for one streak costs no draw and no
  // splashes.
  if (rainStreakCount(rain) == 0) return 0;
  return rain.splashes && quality.rainSplashes ? 2 : 1;
}

void UiDrawList::addQuad(glm::vec2 min, glm::vec2 max, glm::vec2 uvMin, glm::vec2 uvMax,
                         glm::u8vec4 color, TextureHandle texture, glm::ivec4 scissor) {
  auto first = static_cast<std::uint32_t>(vertices.size());
  vertices.push_back({{min.x, min.y}, {uvMin.x, uvMin.y}, color});
  vertices.push_back({{max.x, min.y}, {uvMax.x, uvMin.y}, color});
  vertices.push_back({{max.x, max.y}, {uvMax.x, uvMax.y}, color});
  vertices.push_back({{min.x, max.y}, {uvMin.x, uvMax.y}, color});
  auto start = static_cast<std::uint32_t>(indices.size());
  // Two triangles share the diagonal from corner 0 to 2. For a second quad first is 4, giving 4,
  // 5, 6, 4, 6, 7.
  for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(first + corner);
  // Only the last command is considered, which keeps quads in the order they were added. Its
  // indices must also end where the new ones start: first 0 with count 6 meets start 6 and grows
  // to 12.
  bool merge = !commands.empty() && commands.back().texture == texture &&
               commands.back().scissor == scissor &&
               commands.back().firstIndex + commands.back().indexCount == start;
  if (merge) {
    commands.back().indexCount += 6;
  } else {
    commands.push_back({texture, scissor, start, 6});
  }
}

}  // namespace lh
