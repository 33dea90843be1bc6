// The first start's quality choice by the device's rating, and the effects of the welcome
// camera by the saved settings.
#include "menus/WelcomeQuality.h"

#include "drive/DrivingScene.h"
#include "menus/WelcomeInit.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/services/PerformanceRater.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"

namespace lh::menus {
namespace {

// The marks are paths below "UI/", which choosePreset puts in front. From Low to Medium only the
// effects come on; from Medium to High only the shadows do.
constexpr QualityPreset kLow{"Low", "Off", false, "Quality/Bg/Low/Green",
                             "Quality set to low by your device score."};
constexpr QualityPreset kMedium{"Medium", "Off", true, "Quality/Bg/Medium/Green",
                                "Quality set to medium by your device score."};
constexpr QualityPreset kHigh{"High", "On", true, "Quality/Bg/High/Green",
                              "Quality set to high by your device score."};

// Saves the preset and shows the result panel. The inner block ends the transaction before the
// screen is touched. Both flags are set, so a device rated here never enters the upgrade branch of
// SetQuality.
void choosePreset(const QualityPreset& preset, lh::PostEffects* effects) {
  using state::Prefs;
  {
    Prefs::Transaction chosen;
    Prefs::Bloom(preset.effects);
    Prefs::ColorGrading(preset.effects);
    Prefs::Quality(preset.quality);
    Prefs::Shadows(preset.shadows);
    state::PlainKeys::IsQualitySet.set(1);
    state::PlainKeys::IsQualitySet1.set(1);
  }
  if (effects) effects->enabled(preset.effects);
  drive::setShown(std::string("UI/") + preset.mark, true);
  drive::setText("UI/Quality/Bg/Text", preset.message);
  drive::setShown("UI/Quality", true);
}

}  // namespace

// The tests run in rising order: 12 gives Low, 12.5 and 15.9 give Medium, 16 gives High.
const QualityPreset& presetForScore(float score) {
  if (score <= 12) return kLow;
  if (score < 16) return kMedium;
  return kHigh;
}

// Rates, upgrades or does neither, depending on the two flags, and then copies the saved effects
// to the camera in each case.
void WelcomeInit::SetQuality() {
  using state::Prefs;
  auto* effects = gameObject().getComponent<lh::PostEffects>();
  if (state::PlainKeys::IsQualitySet.get() == 0) {
    try {
      auto* rater = gameObject().getComponent<lh::PerformanceRater>();
      // A missing rater is handled like a failed rating: it is logged and the flags stay unset, so
      // the next call tries again.
      if (!rater) throw std::runtime_error("no PerformanceRater on " + gameObject().path());
      choosePreset(presetForScore(rater->TotalScore()), effects);
    } catch (const std::exception& e) {
      lh::log::warning(std::string("the quality is not rated: ") + e.what());
    }
  } else if (state::PlainKeys::IsQualitySet1.get() == 0) {
    // Rated by an earlier version, which chose colour grading without bloom.
    Prefs::Transaction upgrade;
    // Bloom is added only where colour grading was on, but the flag is set either way, so the
    // upgrade runs once.
    if (Prefs::ColorGrading()) Prefs::Bloom(true);
    state::PlainKeys::IsQualitySet1.set(1);
  }
  // Read back from Prefs after the branches above, so a choice made just now applies at once.
  if (effects) {
    effects->settings.colorGrading = Prefs::ColorGrading();
    effects->settings.bloom = Prefs::Bloom();
  }
}

}  // namespace lh::menus
