/*
 * Holds the fixed table of cards that SponsorClip steps through in this order, one a clip.
 */
#include "ads/SponsorCards.h"

#include <array>

namespace lh::ads {

std::span<const SponsorCard> sponsorCards() {
  // Static, so the returned span outlives the call. Keep at least one card: play takes a remainder
  // by the size.
  static constexpr std::array kCards{
      SponsorCard{"VELTRA TYRES",
                  "Grip for every kilometre",
                  {0.16f, 0.36f, 0.62f, 1},
                  {0.98f, 0.78f, 0.16f, 1}},
      SponsorCard{"BRENNMARK DIESEL",
                  "Cleaner fuel for longer hauls",
                  {0.12f, 0.42f, 0.32f, 1},
                  {0.96f, 0.96f, 0.9f, 1}},
      SponsorCard{"HALDE COFFEE",
                  "Your break, freshly brewed",
                  {0.42f, 0.26f, 0.18f, 1},
                  {0.98f, 0.6f, 0.22f, 1}},
  };
  return kCards;
}

}  // namespace lh::ads
