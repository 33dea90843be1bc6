/*
 * Runs one sponsor clip at a time on the object's panel. awake hands play to the local advert
 * service; play dresses the card, resets the clock and shows the panel; update advances the clock
 * and reports the reward; close hides the panel and reports the end. events_ holds the callbacks
 * of the running clip, and playing_ decides whether update and close do anything.
 */
#include "ads/SponsorClip.h"

#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace lh::ads {
namespace {

// The truck drives onto the card and slows to a stop beside the countdown's end.
constexpr float kTruckFrom = -1500;
constexpr float kTruckTo = 200;

// A missing panel, child or component gives null, and write and paint then do nothing.
template <class T>
T* part(lh::GameObject* panel, const char* path) {
  lh::GameObject* object = panel ? panel->find(path) : nullptr;
  return object ? object->getComponent<T>() : nullptr;
}

void write(lh::GameObject* panel, const char* path, const std::string& value) {
  if (auto* text = part<lh::Text>(panel, path)) text->text = value;
}

void paint(lh::GameObject* panel, const char* path, glm::vec4 colour) {
  if (auto* image = part<lh::UiImage>(panel, path)) image->color = colour;
}

}  // namespace

lh::GameObject* SponsorClip::panel() const { return gameObject().find("Panel"); }

void SponsorClip::awake() {
  if (auto* close = part<lh::Button>(panel(), "Close")) {
    close->onClick.removeAllListeners();
    close->onClick.addListener(*this, [this] { this->close(); });
  }
  if (lh::LocalAdService* service = lh::localAdService()) {
    service->player([self = lh::Ref<SponsorClip>(this)](lh::LocalAdService::ClipEvents events) {
      if (self) self->play(std::move(events));
    });
  }
}

void SponsorClip::onDestroy() {
  if (lh::LocalAdService* service = lh::localAdService()) service->player(nullptr);
}

void SponsorClip::play(lh::LocalAdService::ClipEvents events) {
  // A clip still running is ended first, so its closed callback is called before events_ is
  // overwritten.
  if (playing_) close();
  const auto cards = sponsorCards();
  // With three cards the fourth clip, at card_ 3, shows the first card again.
  dress(cards[card_ % cards.size()]);
  ++card_;
  events_ = std::move(events);
  elapsed_ = 0;
  earned_ = false;
  playing_ = true;
  // Drawn before the panel is shown, so the last clip's finished countdown does not appear.
  showProgress();
  if (lh::GameObject* shown = panel()) shown->setActive(true);
}

void SponsorClip::dress(const SponsorCard& card) {
  lh::GameObject* shown = panel();
  write(shown, "Card/Name", card.name);
  write(shown, "Card/Truck/Trailer/Label", card.name);
  if (auto* label = part<lh::Text>(shown, "Card/Truck/Trailer/Label")) label->color = card.sky;
  write(shown, "Card/Tagline", card.tagline);
  paint(shown, "Card", card.sky);
  paint(shown, "Card/Stripe", card.accent);
  paint(shown, "Card/Truck/Cab", card.accent);
  paint(shown, "Countdown/Ring", card.accent);
}

void SponsorClip::update() {
  if (!playing_) return;
  // Clamped, so a long frame cannot carry the countdown below 0.
  elapsed_ = std::min(duration, elapsed_ + lh::Time::unscaledDeltaTime());
  if (!earned_ && elapsed_ >= duration) {
    earned_ = true;
    // The callback is taken out before it is called, so it cannot run twice for one clip.
    if (auto earned = std::exchange(events_.earned, nullptr)) earned();
  }
  showProgress();
}

void SponsorClip::showProgress() {
  lh::GameObject* shown = panel();
  const float share = duration > 0 ? elapsed_ / duration : 1;
  if (auto* ring = part<lh::UiImage>(shown, "Countdown/Ring")) ring->fillAmount = 1 - share;
  // Rounded up: 0.5 s into a clip of 5 s it still reads 5, and the last second reads 1.
  const int left = int(std::ceil(duration - elapsed_));
  write(shown, "Countdown/Number", earned_ ? "" : std::to_string(left));
  if (lh::GameObject* done = shown ? shown->find("Countdown/Done") : nullptr)
    done->setActive(earned_);
  write(shown, "Caption", earned_ ? "Reward earned" : "Reward in " + std::to_string(left) + " s");
  // Eases out: at half time the share is 0.5, the factor 1 - 0.25 = 0.75, and x is -1500 + 1700 *
  // 0.75 = -225.
  if (auto* truck = part<lh::RectTransform>(shown, "Card/Truck"))
    truck->anchoredPosition.x =
        kTruckFrom + (kTruckTo - kTruckFrom) * (1 - (1 - share) * (1 - share));
}

void SponsorClip::close() {
  if (!playing_) return;
  // Cleared before the closed callback runs, so a clip started from there does not find this one
  // still playing.
  playing_ = false;
  if (lh::GameObject* shown = panel()) shown->setActive(false);
  events_.earned = nullptr;
  if (auto closed = std::exchange(events_.closed, nullptr)) closed();
}

}  // namespace lh::ads
