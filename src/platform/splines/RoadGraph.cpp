/*
 * Builds a road network and finds cheapest routes through it. Ids are indices into vectors that
 * only grow, so an id stays valid for the life of the graph. Nodes must be added before the roads
 * that join them, and each road is listed at both its ends. Route queries run one search that
 * records the step by which each node was reached, then follow those steps back from the
 * destination.
 */
#include "platform/splines/RoadGraph.h"

#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <stdexcept>
#include <utility>

namespace lh {
namespace {

constexpr float kUnreachable = std::numeric_limits<float>::infinity();

}  // namespace

RoadNodeId RoadGraph::addNode(std::string name, const glm::vec3& position) {
  if (findNode(name)) throw std::invalid_argument("road node \"" + name + "\" added twice");
  nodes_.push_back(RoadNode{std::move(name), position});
  // Keeps one road list per node at the same index; the search indexes this vector without a
  // bounds check.
  incidence_.emplace_back();
  return static_cast<RoadNodeId>(nodes_.size() - 1);
}

RoadEdgeId RoadGraph::addEdge(std::string name, RoadNodeId from, RoadNodeId to, float realKm,
                              const std::vector<glm::vec3>& controlPoints) {
  checkNode(from);
  checkNode(to);
  if (from == to) throw std::invalid_argument("road \"" + name + "\" starts and ends at one node");
  // Written as a negated comparison so that NaN is refused as well; infinity needs the second
  // test. Dijkstra relies on costs that are not negative.
  if (!(realKm > 0.0f) || !std::isfinite(realKm)) {
    throw std::invalid_argument("road \"" + name + "\" needs a positive length in km");
  }
  std::vector<glm::vec3> positions;
  positions.reserve(controlPoints.size() + 2);
  // The end points come from the nodes themselves, so roads that share a node meet exactly there.
  positions.push_back(nodes_[static_cast<std::size_t>(from)].position);
  positions.insert(positions.end(), controlPoints.begin(), controlPoints.end());
  positions.push_back(nodes_[static_cast<std::size_t>(to)].position);

  const auto id = static_cast<RoadEdgeId>(edges_.size());
  edges_.push_back(
      RoadEdge{std::move(name), from, to, realKm, Spline::throughPositions(positions)});
  // Since the two ends differ, a road is never listed twice at one node.
  incidence_[static_cast<std::size_t>(from)].push_back(id);
  incidence_[static_cast<std::size_t>(to)].push_back(id);
  return id;
}

void RoadGraph::checkNode(RoadNodeId id) const {
  // The sign is tested first because a negative id would turn into a huge index when cast.
  if (id < 0 || static_cast<std::size_t>(id) >= nodes_.size()) {
    throw std::invalid_argument("unknown road node " + std::to_string(id));
  }
}

std::optional<RoadNodeId> RoadGraph::findNode(std::string_view name) const {
  for (std::size_t i = 0; i < nodes_.size(); ++i) {
    if (nodes_[i].name == name) return static_cast<RoadNodeId>(i);
  }
  return std::nullopt;
}

// Road names may repeat, unlike node names; the road added first is the one found.
std::optional<RoadEdgeId> RoadGraph::findEdge(std::string_view name) const {
  for (std::size_t i = 0; i < edges_.size(); ++i) {
    if (edges_[i].name == name) return static_cast<RoadEdgeId>(i);
  }
  return std::nullopt;
}

const std::vector<RoadEdgeId>& RoadGraph::edgesAt(RoadNodeId id) const {
  checkNode(id);
  return incidence_[static_cast<std::size_t>(id)];
}

// An unknown id throws std::out_of_range from edge(), not the std::invalid_argument that checkNode
// gives.
float RoadGraph::cost(RoadEdgeId id, RoadMetric metric) const {
  const RoadEdge& road = edge(id);
  switch (metric) {
    case RoadMetric::RealKm:
      return road.realKm;
    case RoadMetric::GameLength:
      return road.spline.length();
    case RoadMetric::Hops:
      return 1.0f;
  }
  return road.realKm;
}

void RoadGraph::search(RoadNodeId from, RoadMetric metric, std::vector<float>& costs,
                       std::vector<RoadStep>& reachedBy) const {
  checkNode(from);
  costs.assign(nodes_.size(), kUnreachable);
  reachedBy.assign(nodes_.size(), RoadStep{});
  using Entry = std::pair<float, RoadNodeId>;
  // std::greater puts the cheapest entry on top; equal costs come out by lower node id, which
  // keeps the visiting order fixed.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  costs[static_cast<std::size_t>(from)] = 0.0f;
  open.push({0.0f, from});
  while (!open.empty()) {
    const auto [reached, node] = open.top();
    open.pop();
    // Entries are not updated in place: a node queued at 10 and then improved to 7 is in the queue
    // twice, and the 10 is dropped here.
    if (reached > costs[static_cast<std::size_t>(node)]) continue;  // a stale, dearer entry
    for (RoadEdgeId id : incidence_[static_cast<std::size_t>(node)]) {
      const RoadEdge& road = edges_[static_cast<std::size_t>(id)];
      const bool forward = road.from == node;
      const RoadNodeId next = forward ? road.to : road.from;
      const float candidate = reached + cost(id, metric);
      // Strictly cheaper only: the first road found keeps a tie, which keeps routes stable.
      if (candidate < costs[static_cast<std::size_t>(next)]) {
        costs[static_cast<std::size_t>(next)] = candidate;
        reachedBy[static_cast<std::size_t>(next)] = RoadStep{id, forward};
        open.push({candidate, next});
      }
    }
  }
}

std::vector<float> RoadGraph::costsFrom(RoadNodeId from, RoadMetric metric) const {
  std::vector<float> costs;
  std::vector<RoadStep> reachedBy;
  search(from, metric, costs, reachedBy);
  return costs;
}

std::optional<RoadRoute> RoadGraph::shortestRoute(RoadNodeId from, RoadNodeId to,
                                                  RoadMetric metric) const {
  checkNode(to);
  std::vector<float> costs;
  std::vector<RoadStep> reachedBy;
  search(from, metric, costs, reachedBy);
  // An exact comparison works because an unreached node still holds the infinity it was given at
  // the start.
  if (costs[static_cast<std::size_t>(to)] == kUnreachable) return std::nullopt;

  RoadRoute route;
  // Walks from the destination to the start, so each find goes in at the front. When both are the
  // same node the loop is skipped, leaving one node, no steps and zero totals. The start never
  // gets a step of its own, as no cost can fall below its 0.
  for (RoadNodeId node = to; node != from;) {
    const RoadStep step = reachedBy[static_cast<std::size_t>(node)];
    const RoadEdge& road = edges_[static_cast<std::size_t>(step.edge)];
    route.steps.insert(route.steps.begin(), step);
    route.nodes.insert(route.nodes.begin(), node);
    // Both totals are summed whatever the metric, so a route chosen by hops still reports its
    // lengths.
    route.realKm += road.realKm;
    route.gameLength += road.spline.length();
    // Moves to the end the step set out from: a road from A to B driven backward reached A, so the
    // walk goes on at B.
    node = step.forward ? road.from : road.to;
  }
  route.nodes.insert(route.nodes.begin(), from);
  return route;
}

// A backward step builds a new reversed curve on each call. A default step has edge -1 and throws.
Spline RoadGraph::splineOf(const RoadStep& step) const {
  const RoadEdge& road = edge(step.edge);
  return step.forward ? road.spline : road.spline.reversed();
}

}  // namespace lh
