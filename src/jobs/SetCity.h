#pragma once
// A city's zone "Areas/Cities/<city>", named exactly after its city: while the truck is inside,
// CurrentCity names the city. It holds the city's destination table, which the job board reads
// (and shuffles in place).
#include "platform/core/Component.h"
#include "state/Custom.h"

#include <nlohmann/json_fwd.hpp>

#include <vector>

namespace lh::jobs {

class SetCity : public lh::Component {
 public:
  struct Job {
    state::Custom::Cities City = state::Custom::Cities::Berlin;  // destination
    int Km = 0;                                                  // road kilometres
  };
  std::vector<Job> jobs;

  void onTriggerEnter(lh::Collider& other) override;
  void onTriggerExit(lh::Collider& other) override;
};

// In content files a job is {"City": "<city name>", "Km": <km>}.
void to_json(nlohmann::json& json, const SetCity::Job& job);
void from_json(const nlohmann::json& json, SetCity::Job& job);

}  // namespace lh::jobs
