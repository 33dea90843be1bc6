#pragma once
// The sponsor cards that ship with the game as its rewarded clips: invented sponsors of the
// road, each a name, a line and two colours that dress the one animated card.
#include <glm/vec4.hpp>

#include <span>

namespace lh::ads {

struct SponsorCard {
  const char* name;
  const char* tagline;
  glm::vec4 sky;     // the card's backdrop
  glm::vec4 accent;  // the stripe, the truck's cab and the countdown ring
};

std::span<const SponsorCard> sponsorCards();

}  // namespace lh::ads
