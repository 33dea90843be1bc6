#pragma once

namespace lh::state {

// Every key of the saved state, spelled once: the keys behind the properties of Prefs, and the
// plain keys that some features keep without a property. No feature types a key itself.

namespace PrefsKeys {

// Profile and progress
inline constexpr const char* Player = "rp1lsadl";
inline constexpr const char* Level = "sdfk3456kdkf34";
inline constexpr const char* Xp = "ppsapd324x";
inline constexpr const char* Money = "s5sad342kksd";
inline constexpr const char* FirstRun = "fsfsaiir32sxsdi";
inline constexpr const char* CurrentTruck = "csad2334lkkdnfnns2";

// Current drive
inline constexpr const char* LastPosition = "ens324oner23";
inline constexpr const char* LastRotation = "en3ss324123";
inline constexpr const char* LastTrailerRotation = "e123n3ss324123";
inline constexpr const char* IsTrailerContacted = "acabaacoo";
inline constexpr const char* Time = "zelidegtasd3";
inline constexpr const char* CurrentCity = "knyasad3kkkg";
inline constexpr const char* NavPercentage = "ncperd3asdk2";

// Current truck: each is a prefix, followed directly by the name of the truck driven.
inline constexpr const char* FuelPrefix = "f33o495959ldsall3";
inline constexpr const char* TruckDamagePrefix = "sdm33433mrikelm";
inline constexpr const char* TruckTopColorPrefix = "sdm33433clrmrikelm";
inline constexpr const char* TruckBottomColorPrefix = "sdm33433clrmrikelbm";
inline constexpr const char* TruckTopItemPrefix = "tot3sx33clrmrikelbm";
inline constexpr const char* TruckMiddleItemPrefix = "sdm3sx33clrmrikelbm";
inline constexpr const char* TruckBottomItemPrefix = "bot3sx33clrmrikelbm";

// Trailer
inline constexpr const char* TrailerDamage = "tramrkeklm3598";

// Company statistics
inline constexpr const char* CompetedJobs = "ooooocjonasd2";
inline constexpr const char* DistanceDriven = "oooammasur343x";
inline constexpr const char* MoneyEarnt = "akms34smmsd";
inline constexpr const char* MoneySpent = "srfask34k2x";

// Settings
inline constexpr const char* Quality = "kl33440ddo";
inline constexpr const char* Shadows = "ssgold334xv";
inline constexpr const char* Grass = "ssgold334grxv";
inline constexpr const char* ColorGrading = "seklsln34x44";
inline constexpr const char* Bloom = "seklsln34x4blm4";
inline constexpr const char* Audio = "sssveerrr3xahyj";
inline constexpr const char* Sensitivity = "hasss3ssmm3112";
inline constexpr const char* Resolution = "xjjsj44jcozbun";
inline constexpr const char* Controller = "dirbutgtysx";
inline constexpr const char* Gear = "dirbutgtysgrx";
inline constexpr const char* Camera = "nerdenbbaj3jajj3";

// Ownership: the key is these pieces around the truck (or trailer) name and the item number.
inline constexpr const char* TruckBoughtStart = "ac3xap34";
inline constexpr const char* TruckBoughtEnd = "aasd334";
inline constexpr const char* TopItemStart = "a23sc3xap34";
inline constexpr const char* TopItemMiddle = "a";
inline constexpr const char* TopItemEnd = "a23sc3xap34";
inline constexpr const char* MiddleItemStart = "ac3xap34";
inline constexpr const char* MiddleItemMiddle = "a";
inline constexpr const char* MiddleItemEnd = "asd334";
inline constexpr const char* BottomItemStart = "acbx3xap34";
inline constexpr const char* BottomItemMiddle = "s";
inline constexpr const char* BottomItemEnd = "acbx3xap34";

// The accepted job
namespace Job {
inline constexpr const char* JobID = "cwerjoasd";
inline constexpr const char* Name = "tnasdas";
inline constexpr const char* From = "jfoeasmd";
inline constexpr const char* To = "joasdkalsd";
inline constexpr const char* Reward = "rqwddnje";
inline constexpr const char* Km = "kaaaackkkkam";
inline constexpr const char* Time = "voovtmjb";
}  // namespace Job

}  // namespace PrefsKeys

// A key kept without a property of Prefs, with its kind and default.
struct PlainIntKey {
  const char* key;
  int fallback = 0;
  int get() const;
  void set(int value) const;
};

struct PlainFloatKey {
  const char* key;
  float fallback = 0;
  float get() const;
  void set(float value) const;
};

namespace PlainKeys {

// Native screen size in pixels, recorded once while "width" is still 0.
inline constexpr PlainIntKey ScreenWidth{"width"};
inline constexpr PlainIntKey ScreenHeight{"height"};
// Centre of the on-screen steering wheel as laid out, recorded once while "steerx" is still 0.
inline constexpr PlainFloatKey SteerX{"steerx"};
inline constexpr PlainFloatKey SteerY{"steery"};
// 1 once the one-time warning panel after the first start animation has been shown.
inline constexpr PlainIntKey WarningShown{"IeWrn"};
// The headlights as the player left them: 0 off, 1 dipped, 2 main beam.
inline constexpr PlainIntKey Headlights{"headlights"};

// Collisions counted for the collision achievements, and 1 once each was reported.
inline constexpr PlainIntKey CollisionCount{"asdasakazaasdasdk3tim"};
inline constexpr PlainIntKey Collisions10Reported{"ahgjh33d4xgjgr4f"};
inline constexpr PlainIntKey Collisions50Reported{"ahgjh33d4xgjgr4f211"};
inline constexpr PlainIntKey Collisions100Reported{"ahgjh33d4xgjgr4f21134xs"};

// 1 once the achievement was reported.
inline constexpr PlainIntKey Jobs1Reported{"ondsad3k3kk3xylcn"};
inline constexpr PlainIntKey Jobs20Reported{"ask3xx45abdkl"};
inline constexpr PlainIntKey Jobs50Reported{"asds323fftgyaner"};
inline constexpr PlainIntKey Km1000Reported{"r2rkzasd23kbardak"};
inline constexpr PlainIntKey Km5000Reported{"asd223l23llosmn2saetr"};
inline constexpr PlainIntKey Km10000Reported{"asd23asmtnssmmskx34"};
inline constexpr PlainIntKey Level3Reported{"23mmasdm23bergksadse"};
inline constexpr PlainIntKey Level7Reported{"eldifsadm3m4mdsfm"};
inline constexpr PlainIntKey Level12Reported{"oyna52ma34bilader"};
inline constexpr PlainIntKey Earned200000Reported{"isi423cnebak"};
inline constexpr PlainIntKey Earned500000Reported{"hadihadi233"};
inline constexpr PlainIntKey AllTrucksReported{"trnasdbaoogn2sd"};
inline constexpr PlainIntKey AllTrailersReported{"tra3xnasdbaoogn2sd"};

// 1 once the quality was chosen from the device's performance score.
inline constexpr PlainIntKey IsQualitySet{"IsQualitySet"};
inline constexpr PlainIntKey IsQualitySet1{"IsQualitySet1"};

// Welcome-screen visits for the rating prompt, and 1 once the player rated or declined for good.
inline constexpr PlainIntKey Vote{"Vote"};
inline constexpr PlainIntKey Voted{"Voted"};

}  // namespace PlainKeys

}  // namespace lh::state
