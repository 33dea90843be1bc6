/*
 * Keeps the saved current city in step with the zone the player enters or leaves, and converts
 * destination jobs to and from JSON with cities written by name.
 */
#include "jobs/SetCity.h"

#include "platform/core/GameObject.h"
#include "state/Prefs.h"
#include "world/LoadMap.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace lh::jobs {

void SetCity::onTriggerEnter(lh::Collider& other) {
  if (world::isPlayerCollider(other)) state::Prefs::CurrentCity(gameObject().name());
}

void SetCity::onTriggerExit(lh::Collider& other) {
  if (world::isPlayerCollider(other)) state::Prefs::CurrentCity("");
}

void to_json(nlohmann::json& json, const SetCity::Job& job) {
  json = {{"City", std::string(state::Custom::cityName(job.City))}, {"Km", job.Km}};
}

void from_json(const nlohmann::json& json, SetCity::Job& job) {
  const std::string name = json.at("City").get<std::string>();
  const auto city = state::Custom::cityFromName(name);
  // An unknown name throws before the job is touched, rather than quietly leaving the default city
  // as its destination.
  if (!city) throw std::invalid_argument("\"" + name + "\" is not one of the nine cities");
  job.City = *city;
  job.Km = json.at("Km").get<int>();
}

}  // namespace lh::jobs
