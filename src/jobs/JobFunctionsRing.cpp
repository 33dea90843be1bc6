// The experience ring of the job-done panel: it fills level by level to the experience after
// the payout. The game runs at a fiftieth of its speed behind the panel, so the ring counts real
// time.
#include "jobs/JobFunctions.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace lh::jobs {

namespace {

// Whole-valued floats are written without decimals (1200, not 1200.0).
std::string figure(float value) {
  if (value == std::trunc(value) && std::abs(value) < 1e15f)
    return std::to_string(static_cast<long long>(value));
  std::ostringstream text;
  text << value;
  return text.str();
}

}  // namespace

void JobFunctions::setXpText(float shown, float threshold) {
  if (xpText) xpText->text = figure(shown) + " / " + figure(threshold);
}

void JobFunctions::update() {
  const float now = static_cast<float>(lh::Time::realtimeSinceStartup());
  time = now - lastRealTime;
  lastRealTime = now;
  if (!startAnimate || !ring) return;
  if (lvlRaised != 0) {
    animateLevelUp();
  } else {
    animateFinalFill();
  }
}

void JobFunctions::animateLevelUp() {
  ring->fillAmount += (1 - ring->fillAmount) * std::clamp(3 * time, 0.0f, 1.0f);
  if (ring->fillAmount >= 0.93f) {
    xpBefore = xpToLevelUp;
  } else {
    xpBefore = static_cast<int>(std::trunc(float(xpBefore) + float(xpToLevelUp - xpBefore) *
                                                                 std::clamp(4 * time, 0.0f, 1.0f)));
  }
  setXpText(float(xpBefore), float(xpToLevelUp));
  if (ring->fillAmount < 0.99f) return;
  ++lvlBefore;
  xpToLevelUp = state::KoraTools::XpToLevelUp(lvlBefore);
  if (lh::GameObject* level = gameObject().find("Panel/Top/Lvl")) {
    if (auto* label = level->getComponent<lh::Text>())
      label->text = "Lvl " + std::to_string(lvlBefore);
  }
  // The next level's figures count up from nothing, not down from the last threshold.
  xpBefore = 0;
  ring->fillAmount = 0;
  --lvlRaised;
}

void JobFunctions::animateFinalFill() {
  const float target = xp2lvl > 0 ? xp / xp2lvl : 0;
  ring->fillAmount += (target - ring->fillAmount) * std::clamp(time, 0.0f, 1.0f);
  xpBefore = static_cast<int>(
      std::trunc(float(xpBefore) + (xp - float(xpBefore)) * std::clamp(time / 1.5f, 0.0f, 1.0f)));
  setXpText(float(xpBefore), xp2lvl);
  if (ring->fillAmount >= target - 0.01f) {
    setXpText(xp, xp2lvl);
    startAnimate = false;
  }
}

}  // namespace lh::jobs
