#include "platform/services/PerformanceRater.h"

#include "platform/core/Browser.h"
#include "platform/core/ComponentRegistry.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"

#include <glm/geometric.hpp>
#include <glm/vec3.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace lh {
namespace {

using Clock = std::chrono::steady_clock;

// The whole rating ends within a second: the CPU part takes 0.3 s, the render part (its
// first, uncounted picture included) what is left up to 0.85 s, which leaves the last
// picture and its read-back room.
constexpr double cpuSeconds = 0.3;
constexpr double ratingSeconds = 0.85;
// Passes of the CPU workload a second and pictures a second that score 10: a fast desktop
// core, and the render test's picture drawn at 120 frames a second. Phones of a few years
// ago reach about half of each.
constexpr double referencePasses = 9000;
constexpr double referencePictures = 120;
constexpr int pictureWidth = 640, pictureHeight = 360;
constexpr int maxPictures = 60;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

float scoreOf(double rate, double reference) {
  return float(std::clamp(10.0 * rate / reference, 0.0, 10.0));
}

// One pass: a thousand particles integrated, bounced and normalised, about what a frame of
// traffic and physics bookkeeping asks of a core. The sum keeps the work from being dropped.
float workloadPass(std::vector<glm::vec3>& position, std::vector<glm::vec3>& velocity) {
  float sum = 0;
  for (std::size_t i = 0; i < position.size(); ++i) {
    velocity[i] += glm::vec3(0, -9.81f, 0) * (1.0f / 120);
    position[i] += velocity[i] * (1.0f / 120);
    if (position[i].y < 0) velocity[i] = glm::reflect(velocity[i], glm::vec3(0, 1, 0)) * 0.8f;
    sum += glm::length(glm::normalize(velocity[i] + glm::vec3(1e-3f)) + position[i]);
  }
  return sum;
}

}  // namespace

PerformanceRater::Rating PerformanceRater::Rate() {
  if (rated_) return rating_;
  rated_ = true;
  const Clock::time_point start = Clock::now();
  if (fixedScore >= 0) {
    rating_ = {fixedScore / 2, fixedScore / 2, fixedScore, 0};
    return rating_;
  }
  // A phone's browser draws through WebGL, far slower than the same phone's own GL, and a
  // moment's test does not see it heat up: it rates as the least device.
  if (browser::isPhone()) {
    log::info("device rating 0: a phone's browser");
    rating_ = {};
    return rating_;
  }
  rating_.cpu = rateCpu(cpuSeconds);
  if (!rateGpu(start + std::chrono::duration_cast<Clock::duration>(
                           std::chrono::duration<double>(ratingSeconds)),
               rating_.gpu)) {
    log::info("no GPU to rate here: the render part takes the CPU part's score");
    rating_.gpu = rating_.cpu;
  }
  rating_.total = rating_.cpu + rating_.gpu;
  rating_.seconds = secondsSince(start);
  char line[160];
  std::snprintf(line, sizeof line, "device rating %.1f (cpu %.1f, gpu %.1f) in %.2f s",
                rating_.total, rating_.cpu, rating_.gpu, rating_.seconds);
  log::info(line);
  return rating_;
}

float PerformanceRater::rateCpu(double seconds) const {
  std::vector<glm::vec3> position(1000), velocity(1000);
  for (std::size_t i = 0; i < position.size(); ++i) {
    position[i] = glm::vec3(float(i % 31), float(i % 17) + 1, float(i % 7));
    velocity[i] = glm::vec3(float(i % 5) - 2, 3, float(i % 3) - 1);
  }
  const Clock::time_point start = Clock::now();
  volatile float sink = 0;
  int passes = 0;
  for (; secondsSince(start) < seconds; ++passes) sink = sink + workloadPass(position, velocity);
  return scoreOf(passes / secondsSince(start), referencePasses);
}

bool PerformanceRater::rateGpu(std::chrono::steady_clock::time_point deadline, float& score) {
  RenderSystem* system = RenderSystem::current();
  Camera* camera = gameObject().getComponent<Camera>();
  if (!system || system->renderer().isHeadless() || !camera) return false;
  Renderer& renderer = system->renderer();
  TextureDesc desc;
  desc.kind = TextureKind::RenderTarget;
  desc.width = pictureWidth;
  desc.height = pictureHeight;
  desc.mipmaps = false;
  const TextureHandle picture = renderer.createTexture(desc);
  const TextureHandle target = camera->targetTexture;
  camera->targetTexture = picture;
  Image readBack;
  // The first picture compiles shaders and uploads meshes: it is not counted.
  camera->render();
  renderer.readTexture(picture, readBack);
  const Clock::time_point start = Clock::now();
  int pictures = 0;
  while (pictures < maxPictures && Clock::now() < deadline) {
    camera->render();
    // Reading back waits for the GPU, so its work is inside the measured time.
    if (++pictures % 4 == 0) renderer.readTexture(picture, readBack);
  }
  renderer.readTexture(picture, readBack);
  const double elapsed = secondsSince(start);
  camera->targetTexture = target;
  renderer.destroyTexture(picture);
  score = scoreOf(pictures / std::max(elapsed, 1e-6), referencePictures);
  return true;
}

void registerServicesComponents(ComponentRegistry& registry) {
  registry.add<PerformanceRater>("PerformanceRater")
      .field("fixedScore", &PerformanceRater::fixedScore);
}

}  // namespace lh
