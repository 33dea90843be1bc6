#pragma once
// A road network: nodes (places where roads meet or end) and two-way roads between them, each
// with its length in real kilometres and a curve through its control points in game space.
// Knows nothing of any particular world; a game fills it from its own description.
#include "platform/splines/Spline.h"

#include <glm/vec3.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lh {

using RoadNodeId = int;
using RoadEdgeId = int;

struct RoadNode {
  std::string name;
  glm::vec3 position{0.0f};
};

struct RoadEdge {
  std::string name;
  RoadNodeId from = -1;
  RoadNodeId to = -1;
  float realKm = 0.0f;  // what the road measures in the real world
  Spline spline;        // from's position, the control points, to's position
};

// What a shortest route minimises.
enum class RoadMetric {
  RealKm,      // the roads' real kilometres
  GameLength,  // the curves' lengths in game units
  Hops,        // the number of roads
};

// One road of a route and the way it is driven: forward runs from the road's `from` to its `to`.
struct RoadStep {
  RoadEdgeId edge = -1;
  bool forward = true;
};

struct RoadRoute {
  std::vector<RoadNodeId> nodes;  // from the start node to the end node, one more than steps
  std::vector<RoadStep> steps;
  float realKm = 0.0f;
  float gameLength = 0.0f;
};

class RoadGraph {
 public:
  // Adds a node; names must be unique (throws std::invalid_argument otherwise).
  RoadNodeId addNode(std::string name, const glm::vec3& position);
  // Adds a two-way road whose curve runs from `from` through `controlPoints` to `to`. Throws
  // std::invalid_argument for an unknown node, a road from a node to itself, or a length that is
  // not a positive number.
  RoadEdgeId addEdge(std::string name, RoadNodeId from, RoadNodeId to, float realKm,
                     const std::vector<glm::vec3>& controlPoints = {});

  std::size_t nodeCount() const { return nodes_.size(); }
  std::size_t edgeCount() const { return edges_.size(); }
  const RoadNode& node(RoadNodeId id) const { return nodes_.at(static_cast<std::size_t>(id)); }
  const RoadEdge& edge(RoadEdgeId id) const { return edges_.at(static_cast<std::size_t>(id)); }
  const std::vector<RoadNode>& nodes() const { return nodes_; }
  const std::vector<RoadEdge>& edges() const { return edges_; }
  std::optional<RoadNodeId> findNode(std::string_view name) const;
  std::optional<RoadEdgeId> findEdge(std::string_view name) const;
  // Roads that start or end at `id`, in the order they were added.
  const std::vector<RoadEdgeId>& edgesAt(RoadNodeId id) const;

  // Cost of one road under a metric.
  float cost(RoadEdgeId id, RoadMetric metric) const;

  // Cheapest cost from `from` to every node (infinity where unreachable), by Dijkstra.
  std::vector<float> costsFrom(RoadNodeId from, RoadMetric metric) const;
  // The cheapest route, or nothing when `to` cannot be reached. Ties are settled by the order
  // in which roads were added, so the same graph always yields the same routes.
  std::optional<RoadRoute> shortestRoute(RoadNodeId from, RoadNodeId to, RoadMetric metric) const;

  // The control points of a step in its driving direction, with the step's curve.
  Spline splineOf(const RoadStep& step) const;

 private:
  void checkNode(RoadNodeId id) const;
  // Dijkstra from `from`: cost and the step that reached each node.
  void search(RoadNodeId from, RoadMetric metric, std::vector<float>& costs,
              std::vector<RoadStep>& reachedBy) const;

  std::vector<RoadNode> nodes_;
  std::vector<RoadEdge> edges_;
  std::vector<std::vector<RoadEdgeId>> incidence_;
};

}  // namespace lh
