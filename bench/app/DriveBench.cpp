// The real driving scene, frame by frame: the game's scene "Main" with the truck, a hitched
// trailer, the sky, the dashboard UI and the mirrors, driven out of the start city along the road
// to another city by a steering loop (the truck's own physics, no teleports), through the map
// regions on the way. Prints the time of every frame as a summary (median, p99, worst and how
// many frames took more than twice the median), the time to the first frame, and what the
// renderer drew, the start-up phase by phase, and what ran in the slowest frames (fixed physics
// steps, map regions shown or hidden, log lines, heap allocations).
//   drive_bench [seconds] [--gl] [--cold] [--no-trailer]
// (default 180 s headless; --gl renders offscreen with GL at 1280x720; --cold also empties the
// profile's program cache, which a normal run keeps from the run before, as the game does.)
//   drive_bench --gl --empty         what the GL driver and the High render targets cost alone
//                                    (an empty scene with a camera and the sun)
// Wall-clock and thread CPU times are both printed: on a busy machine the wall clock also counts
// the time other programs had, which the CPU figure leaves out.
#include "app/Platform.h"
#include "app/Registration.h"
#include "drive/Hitch.h"
#include "platform/content/SceneLoader.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/StartupTimeline.h"
#include "platform/math/Angles.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screenshot.h"
#include "platform/store/PreferenceStore.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Prefs.h"
#include "truck/cameras/DrivingCameras.h"
#include "truck/controls/ControlsLinks.h"
#include "world/LoadMap.h"
#include "world/World.h"
#include "world/WorldLayers.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <new>
#include <string>
#include <vector>

#include <malloc.h>
#include <time.h>
#include <unistd.h>

// Every heap allocation of the run is counted, so a slow frame can show whether it allocated.
// (The compiler cannot see that these new and delete pair malloc with free.)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
namespace {
std::atomic<std::size_t> allocations{0};
}
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace lh;
using lh::state::Prefs;
using lh::world::World;
using lh::world::WorldLoad;
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

// The resident set now, in MiB (Linux).
double residentMiB() {
  long pages = 0, resident = 0;
  if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(statm);
  }
  return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// The resident set beside the heap the program holds: the difference is freed memory the
// allocator has not handed back, the driver's own mappings and the code.
std::string memory() {
  const double heap = double(mallinfo2().uordblks) / (1024.0 * 1024.0);
  char line[96];
  std::snprintf(line, sizeof line, "resident %.0f MiB (heap in use %.0f MiB)", residentMiB(), heap);
  return line;
}

// CPU time of the calling thread in milliseconds: unlike the wall clock, it leaves out the time
// the machine gave to other programs, so it shows the frame's own cost on a busy machine.
double threadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) * 1e3 + double(now.tv_nsec) * 1e-6;
}

double millisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A fresh profile, holding a job with its trailer hitched when the drive pulls a trailer. The
// cache (linked programs) is kept unless the run is cold, as a player's would be.
void prepareProfile(const std::string& folder, bool trailer, bool cold) {
  std::filesystem::create_directories(folder);
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (cold || entry.path().filename() != "cache") std::filesystem::remove_all(entry.path());
  }
  paths::setDataFolder(folder);
  PreferenceStore::openCurrent(folder + "/prefs.db");
  Prefs::FirstRun(false);
  if (!trailer) return;
  Prefs::Job::JobID(1);
  Prefs::Job::Name("Woods");
  Prefs::IsTrailerContacted(true);
}

// Points 10 m apart along the roads from city `from` to city `to`, hub to hub.
void appendRoute(const World& world, std::size_t from, std::size_t to,
                 std::vector<glm::vec3>& points) {
  for (const RoadStep& step : world.route(from, to).steps) {
    std::vector<SplineSample> samples = world.graph().edge(step.edge).spline.samplesEvery(10.0f);
    if (!step.forward) std::reverse(samples.begin(), samples.end());
    for (const SplineSample& sample : samples) points.push_back(sample.position);
  }
}

// The centre line moved into the right-hand lane: lamps stand on the middle of some streets.
std::vector<glm::vec3> keepRight(const std::vector<glm::vec3>& centre) {
  std::vector<glm::vec3> lane = centre;
  for (std::size_t i = 0; i + 1 < centre.size(); ++i) {
    glm::vec3 along = centre[i + 1] - centre[i];
    along.y = 0.0f;
    if (glm::length(along) < 1e-3f) continue;
    along = glm::normalize(along);
    lane[i] += glm::vec3(along.z, 0.0f, -along.x) * 3.5f;  // x is right of z in our world
  }
  return lane;
}

// Out of the start city's yard by its streets, then from hub to hub, each time to the nearest
// city not yet visited, until the road is at least `length` metres long: a tour through several
// map regions that keeps out of the other cities' yards (whose zones would start a delivery).
std::vector<glm::vec3> tour(const World& world, std::size_t from, float length) {
  const World::City& start = world.cities()[from];
  std::vector<glm::vec3> points(start.exitPath.begin(), start.exitPath.end());
  std::vector<bool> visited(world.cities().size(), false);
  float total = 0.0f;
  std::string names = world.cities()[from].name;
  while (total < length) {
    visited[from] = true;
    std::size_t to = from;
    for (std::size_t i = 0; i < world.cities().size(); ++i) {
      if (!visited[i] &&
          (to == from || world.route(from, i).gameLength < world.route(from, to).gameLength))
        to = i;
    }
    if (to == from) break;
    appendRoute(world, from, to, points);
    total += world.route(from, to).gameLength;
    names += " - " + world.cities()[to].name;
    from = to;
  }
  std::printf("route %s, %.1f km\n", names.c_str(), total / 1000.0f);
  return keepRight(points);
}

std::size_t nearestCity(const World& world, glm::vec3 place) {
  std::size_t best = 0;
  for (std::size_t i = 1; i < world.cities().size(); ++i) {
    if (glm::distance(world.cities()[i].position, place) <
        glm::distance(world.cities()[best].position, place))
      best = i;
  }
  return best;
}

// Steers at a point some way ahead on the route and holds a cruising speed: the driver.
class RouteDriver {
 public:
  // `trailer`: the coupled trailer's object, brought along when the truck is rescued.
  RouteDriver(VehicleController& truck, GameObject* trailer, std::vector<glm::vec3> route)
      : truck_(truck), trailer_(trailer), route_(std::move(route)) {
    // Joins the route at its point nearest the truck.
    const glm::vec3 at = flat(truck_.transform().position());
    for (std::size_t i = 0; i < route_.size(); ++i) {
      if (glm::distance(flat(route_[i]), at) < glm::distance(flat(route_[next_]), at)) next_ = i;
    }
  }

  void drive() {
    rescueWhenStuck();
    const Transform& body = truck_.transform();
    const glm::vec3 at = body.position();
    while (next_ + 1 < route_.size() && glm::distance(flat(route_[next_]), flat(at)) < 25.0f)
      ++next_;
    const glm::vec3 toTarget = flat(route_[next_] - at);
    const glm::vec3 forward = flat(body.forward());
    const float side = glm::dot(glm::cross(forward, toTarget), glm::vec3(0, 1, 0));
    const float angle = std::atan2(side, glm::dot(forward, toTarget));
    // x is right of z in our world, so a target to the right gives a positive angle.
    truck_.steerInput = std::clamp(angle * 2.5f, -1.0f, 1.0f);
    const bool done = next_ + 1 >= route_.size();
    const float wanted = done ? 0.0f : (std::abs(angle) > 0.2f ? 30.0f : 60.0f);
    truck_.gasInput = truck_.speed < wanted ? 1.0f : 0.0f;
    truck_.brakeInput = truck_.speed > wanted + 8.0f ? 0.6f : 0.0f;
    if (std::getenv("DRIVE_DEBUG") && ++debugFrame_ % 300 == 0)
      std::printf(
          "at (%.0f %.1f %.0f) target %zu/%zu (%.0f %.0f) angle %.2f speed %.0f run %d brake %.2f "
          "hand %.2f\n",
          at.x, at.y, at.z, next_, route_.size(), route_[next_].x, route_[next_].z, angle,
          truck_.speed, truck_.engineRunning, truck_.brakeInput, truck_.handbrakeInput);
  }
  float progress() const { return float(next_) / float(std::max<std::size_t>(route_.size(), 1)); }
  int rescues() const { return rescues_; }

 private:
  // Some junctions and road furniture catch a truck that the simple steering cannot free; after
  // three seconds at a standstill it is put back on the road a little way ahead, as a rescue in
  // the game would, the trailer hitched behind it again by the game's own hitch (moved alone, the
  // truck was yanked back by the trailer's joint and flung). The count is printed with the figures.
  void rescueWhenStuck() {
    const bool stopped = truck_.speed < 1.0f && truck_.gasInput > 0.0f;
    stuckFrames_ = stopped ? stuckFrames_ + 1 : 0;
    if (stuckFrames_ < 180 || next_ + 4 >= route_.size()) return;
    next_ += 3;
    const glm::vec3 along = flat(route_[next_ + 1] - route_[next_]);
    const glm::quat facing = math::lookRotation(along);
    truck_.transform().setPositionAndRotation(route_[next_] + glm::vec3(0, 0.5f, 0), facing);
    if (trailer_) drive::hitchTrailer(truck_.gameObject(), *trailer_, facing);
    stuckFrames_ = 0;
    ++rescues_;
  }

  static glm::vec3 flat(glm::vec3 v) { return {v.x, 0.0f, v.z}; }
  VehicleController& truck_;
  GameObject* trailer_;
  std::vector<glm::vec3> route_;
  std::size_t next_ = 0;
  int stuckFrames_ = 0;
  int rescues_ = 0;
  int debugFrame_ = 0;
};

struct FrameSummary {
  double median = 0, p99 = 0, worst = 0;
  std::size_t worstFrame = 0, overTwiceMedian = 0;
};

FrameSummary summarise(const std::vector<double>& frames) {
  FrameSummary s;
  if (frames.empty()) return s;
  std::vector<double> sorted = frames;
  std::sort(sorted.begin(), sorted.end());
  s.median = sorted[sorted.size() / 2];
  s.p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
  s.worst = sorted.back();
  s.worstFrame = std::size_t(std::max_element(frames.begin(), frames.end()) - frames.begin());
  s.overTwiceMedian = std::size_t(
      std::count_if(frames.begin(), frames.end(), [&](double ms) { return ms > 2.0 * s.median; }));
  return s;
}

void printStats(const FrameStats& stats) {
  std::printf("last frame: %d views, %d draw calls (%d in shadows), %lld triangles, %d UI draws\n",
              stats.viewsRendered, stats.drawCalls, stats.shadowDrawCalls,
              static_cast<long long>(stats.triangles), stats.uiDrawCalls);
  for (const ViewStats& view : stats.views) {
    const char* kind = view.cubeFace >= 0 ? "cube face" : (view.toScreen ? "screen" : "texture");
    std::printf("  %-9s %4dx%-4d %4d draw calls (%3d in shadows) %8lld triangles\n", kind,
                view.size.x, view.size.y, view.drawCalls, view.shadowDrawCalls,
                static_cast<long long>(view.triangles));
  }
}

// The resident size with the GL context open and nothing loaded, then after frames of a scene
// holding only a camera and a sun at High: the driver's and the render targets' part of the
// game's figure.
int measureEmptyScene(app::Platform& platform) {
  std::printf("GL context open, nothing drawn: %s\n", memory().c_str());
  Engine& engine = Engine::instance();
  engine.loadScene(std::make_unique<Scene>());
  engine.scene().createObject("Camera").addComponent<Camera>();
  engine.scene().createObject("Sun").addComponent<Light>();
  platform.renderer().setQuality(qualityLevelSettings(6));
  for (int i = 0; i < 3; ++i) {
    engine.frame(kFrameSeconds);
    platform.present();
  }
  std::printf("empty scene at High, 1280x720: %s\n", memory().c_str());
  printStats(platform.renderer().stats());
  engine.loadScene(std::make_unique<Scene>());
  return 0;
}

// What ran in one timed frame, beside its time: the causes a slow frame can be traced to.
struct FrameRecord {
  double ms = 0, cpuMs = 0;
  int fixedSteps = 0;
  std::size_t allocations = 0;
  int logLines = 0;
  std::string firstLogLine;
  std::string regions;  // map regions shown (+) or hidden (-) in the frame
  int drawCalls = 0, shadowDrawCalls = 0;
};

// Counts the fixed physics steps of each frame (it runs after every other system's step).
class StepCounter final : public EngineSystem {
 public:
  StepCounter() { Engine::instance().addSystem(*this); }
  ~StepCounter() override { Engine::instance().removeSystem(*this); }
  StepCounter(const StepCounter&) = delete;
  StepCounter& operator=(const StepCounter&) = delete;
  void fixedStep(float) override { ++steps; }
  int steps = 0;
};

void recordLogLine(log::Level, std::string_view line, void* record) {
  auto* frame = static_cast<FrameRecord*>(record);
  if (frame->logLines++ == 0) frame->firstLogLine = std::string(line.substr(0, 80));
}

// Which map regions are shown, one flag each, in the order of their zones.
std::vector<bool> shownRegions(const std::vector<world::LoadMap*>& zones) {
  std::vector<bool> shown;
  for (const world::LoadMap* zone : zones) {
    const GameObject* region = zone->region();
    shown.push_back(region && region->activeSelf());
  }
  return shown;
}

std::string regionChanges(const std::vector<world::LoadMap*>& zones,
                          const std::vector<bool>& before, const std::vector<bool>& after) {
  std::string changes;
  for (std::size_t i = 0; i < zones.size(); ++i) {
    if (before[i] == after[i]) continue;
    if (!changes.empty()) changes += ' ';
    changes += after[i] ? '+' : '-';
    changes += zones[i]->gameObject().name();
  }
  return changes;
}

// The slowest frames with what ran in them, slowest first, by wall clock or by the main thread's
// cpu time (on a busy machine the wall clock's worst frames are mostly time given to others).
void printWorstFrames(const std::vector<FrameRecord>& records, bool byCpu, std::size_t count) {
  auto cost = [byCpu](const FrameRecord& r) { return byCpu ? r.cpuMs : r.ms; };
  std::vector<std::size_t> order(records.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  count = std::min(count, order.size());
  std::partial_sort(
      order.begin(), order.begin() + std::ptrdiff_t(count), order.end(),
      [&](std::size_t a, std::size_t b) { return cost(records[a]) > cost(records[b]); });
  std::printf("slowest frames by %s (ms, cpu ms, fixed steps, allocations, causes):\n",
              byCpu ? "cpu time" : "wall clock");
  for (std::size_t k = 0; k < count; ++k) {
    const FrameRecord& r = records[order[k]];
    std::printf("  frame %5zu %8.3f cpu %7.3f steps %d allocs %5zu%s%s%s%s\n", order[k], r.ms,
                r.cpuMs, r.fixedSteps, r.allocations, r.regions.empty() ? "" : " regions ",
                r.regions.c_str(), r.logLines ? " log: " : "", r.firstLogLine.c_str());
  }
  const auto changes = std::count_if(records.begin(), records.end(),
                                     [](const FrameRecord& r) { return !r.regions.empty(); });
  if (!byCpu) std::printf("frames that showed or hid a map region: %td\n", changes);
}

// The same frames per fixed physics step: a frame with two steps costs about twice one with one.
// The frame that asked most of the GPU: the draw call budget holds for every view of the drive.
void printMostDrawCalls(const std::vector<FrameRecord>& records) {
  const auto most =
      std::max_element(records.begin(), records.end(),
                       [](const auto& a, const auto& b) { return a.drawCalls < b.drawCalls; });
  if (most == records.end()) return;
  std::printf("most draw calls in a frame: %d (%d in shadows), frame %td\n", most->drawCalls,
              most->shadowDrawCalls, most - records.begin());
}

void printPerStep(const std::vector<FrameRecord>& records) {
  std::vector<double> perStep;
  std::map<int, int> stepCounts;
  for (const FrameRecord& r : records) {
    ++stepCounts[r.fixedSteps];
    if (r.fixedSteps > 0) perStep.push_back(r.ms / r.fixedSteps);
  }
  std::printf("fixed steps per frame:");
  for (const auto& [steps, frames] : stepCounts)
    std::printf("  %d steps: %d frames", steps, frames);
  const FrameSummary s = summarise(perStep);
  std::printf("\nframe ms per fixed step: median %.3f  p99 %.3f  worst %.3f  over 2x median: %zu\n",
              s.median, s.p99, s.worst, s.overTwiceMedian);
}

}  // namespace

int main(int argc, char** argv) {
  double seconds = 180.0;
  bool gl = false, trailer = true, empty = false, cold = false;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--gl") == 0) {
      gl = true;
    } else if (std::strcmp(argv[i], "--empty") == 0) {
      empty = true;
    } else if (std::strcmp(argv[i], "--cold") == 0) {
      cold = true;
    } else if (std::strcmp(argv[i], "--no-trailer") == 0) {
      trailer = false;
    } else {
      seconds = std::atof(argv[i]);
    }
  }
  prepareProfile((std::filesystem::temp_directory_path() / "longhaul-drive-bench").string(),
                 trailer, cold);
  app::registerAllComponents();
  world::layers::define();
  truck::installDrivingCameraViews();
  startup::endPhase("program and saved state");
  app::PlatformSettings settings;
  settings.mode = gl ? app::RunMode::Offscreen : app::RunMode::Headless;
  std::unique_ptr<app::Platform> platform = app::Platform::open(settings);
  if (!platform) return 1;
  if (empty) return measureEmptyScene(*platform);
  Engine& engine = Engine::instance();
  {
    std::unique_ptr<Scene> scene = scenes::build("Main");
    startup::endPhase("scene content");
    engine.loadScene(std::move(scene));
    startup::endPhase("scene wakes");
  }
  engine.frame(kFrameSeconds);
  platform->present();  // ends the start-up: the first frame is on screen
  std::printf("%s (%s), %s\n", startup::summary().c_str(),
              gl ? "GL offscreen 1280x720" : "headless", memory().c_str());
  printStats(platform->renderer().stats());

  VehicleController* truck = engine.scene().findObjectOfType<VehicleController>();
  const WorldLoad load = World::load(std::string(LONGHAUL_ASSETS_DIR) + "/world/europe.json");
  if (!truck || !load.world) {
    std::fprintf(stderr, "no truck or no world\n");
    return 1;
  }
  const glm::vec3 start = truck->transform().position();
  RouteDriver driver(*truck, trailer ? engine.scene().findWithTag("Trailer") : nullptr,
                     tour(*load.world, nearestCity(*load.world, start), float(seconds) * 20.0f));

  // Every frame after the first is timed, the intro and the engine start included: their sounds
  // and animations are part of what a player sees.
  std::vector<double> frames, cpuFrames;
  std::vector<FrameRecord> records;
  frames.reserve(std::size_t(seconds * 60.0));
  cpuFrames.reserve(std::size_t(seconds * 60.0));
  records.reserve(std::size_t(seconds * 60.0));
  const std::vector<world::LoadMap*> zones = engine.scene().findObjectsOfType<world::LoadMap>(true);
  std::vector<bool> regions = shownRegions(zones);
  StepCounter steps;
  FrameRecord record;
  log::addSink(recordLogLine, &record);
  double driven = 0.0;
  for (double t = 0; t < seconds; t += kFrameSeconds) {
    driven += truck->speed / 3.6 * kFrameSeconds;
    if (frames.size() == 120 && truck::ControlsLinks::current().startEngine.isSet())
      truck::ControlsLinks::current().startEngine();
    if (frames.size() == 600) {
      if (!truck->engineRunning) truck->KillOrStartEngine(false);
      truck->AIController = true;  // the on-screen pedals leave the inputs to the driver
    }
    if (frames.size() >= 720) driver.drive();
    record = {};
    steps.steps = 0;
    const std::size_t allocationsBefore = allocations;
    const Clock::time_point before = Clock::now();
    const double cpuBefore = threadMilliseconds();
    engine.frame(kFrameSeconds);
    platform->present();
    frames.push_back(millisecondsSince(before));
    cpuFrames.push_back(threadMilliseconds() - cpuBefore);
    record.ms = frames.back();
    record.cpuMs = cpuFrames.back();
    record.fixedSteps = steps.steps;
    record.allocations = allocations - allocationsBefore;
    record.drawCalls = platform->renderer().stats().drawCalls;
    record.shadowDrawCalls = platform->renderer().stats().shadowDrawCalls;
    const std::vector<bool> now = shownRegions(zones);
    record.regions = regionChanges(zones, regions, now);
    regions = now;
    records.push_back(std::move(record));
  }
  log::removeSink(recordLogLine, &record);
  const FrameSummary s = summarise(frames);
  const FrameSummary cpu = summarise(cpuFrames);
  std::printf(
      "drove %.0f s, %.2f km (%.2f km from the start), %.0f%% of the route, %d rescues, "
      "ending at %.0f km/h\n",
      seconds, driven / 1000.0, glm::distance(start, truck->transform().position()) / 1000.0f,
      100.0f * driver.progress(), driver.rescues(), truck->speed);
  std::printf("frame ms: median %.3f  p99 %.3f  worst %.3f (frame %zu)  over 2x median: %zu\n",
              s.median, s.p99, s.worst, s.worstFrame, s.overTwiceMedian);
  std::printf("frame cpu ms: median %.3f  p99 %.3f  worst %.3f (frame %zu)  over 2x median: %zu\n",
              cpu.median, cpu.p99, cpu.worst, cpu.worstFrame, cpu.overTwiceMedian);
  printPerStep(records);
  printMostDrawCalls(records);
  printWorstFrames(records, false, 8);
  printWorstFrames(records, true, 8);
  std::printf("at the end: %s\n", memory().c_str());
  printStats(platform->renderer().stats());
  if (const char* shot = std::getenv("DRIVE_SHOT")) {
    Image image;
    if (platform->renderer().readFrame(image)) writePng(shot, image);
  }
  engine.loadScene(std::make_unique<Scene>());
  return 0;
}
