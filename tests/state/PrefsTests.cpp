/*
 * Checks Prefs, the typed access to the saved game, against the preference store beneath it. The
 * tests write through one side and read through the other, which fixes the key and the kind of
 * each row; setting and getting through Prefs alone would not notice a changed key. Further tests
 * cover defaults, keys built from truck names, values refused as out of range, and transactions.
 * Prefs and the tests work on the same current store, so a fresh one is opened before each test.
 */
#include "state/Prefs.h"

#include "platform/store/PreferenceStore.h"
#include "state/PrefsKeys.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

namespace lh::state {

namespace {

// Asks for the current store on each call instead of keeping a reference, because a new one is
// opened for each test and, in the range test, for each case.
lh::PreferenceStore& store() { return lh::PreferenceStore::current(); }

// Each test starts with a store in memory that holds no rows. The test of the defaults depends on
// that, as do the checks below that expect a default before the first write.
class PrefsTest : public ::testing::Test {
 protected:
  void SetUp() override { lh::PreferenceStore::openCurrent(":memory:"); }
};

TEST_F(PrefsTest, AStoreWithoutKeysReadsEveryDefault) {
  EXPECT_EQ(Prefs::Player(), "Guest");
  EXPECT_EQ(Prefs::Level(), 1);
  EXPECT_EQ(Prefs::Xp(), 0);
  // Derived from the level and not a default of its own: level 1 needs 200 * 1 + 800 = 1000.
  EXPECT_EQ(Prefs::XpToLevelUp(), 1000);
  EXPECT_EQ(Prefs::Money(), 10000);
  EXPECT_TRUE(Prefs::FirstRun());
  EXPECT_EQ(Prefs::CurrentTruck(), "Renault");
  EXPECT_EQ(Prefs::LastPosition(), glm::vec3(0));
  // glm's constructor takes w first, so this is the identity rotation and not a zero quaternion.
  EXPECT_EQ(Prefs::LastRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_EQ(Prefs::LastTrailerRotation(), glm::quat(1, 0, 0, 0));
  EXPECT_FALSE(Prefs::IsTrailerContacted());
  EXPECT_EQ(Prefs::Time(), 0);
  EXPECT_EQ(Prefs::CurrentCity(), "");
  EXPECT_EQ(Prefs::NavPercentage(), "");
  // The properties in this loop belong to the current truck, so each pass reads under another
  // name. A name no truck has gives the same defaults and no error.
  for (const char* truck : {"Renault", "Daf", "Scania", "NoSuchTruck"}) {
    Prefs::CurrentTruck(truck);
    EXPECT_EQ(Prefs::Fuel(), 1) << truck;
    EXPECT_EQ(Prefs::TruckDamage(), 1) << truck;
    EXPECT_EQ(Prefs::TruckTopColor(), "Red") << truck;
    EXPECT_EQ(Prefs::TruckBottomColor(), "Red") << truck;
    EXPECT_EQ(Prefs::TruckTopItem(), 0) << truck;
    EXPECT_EQ(Prefs::TruckMiddleItem(), 0) << truck;
    EXPECT_EQ(Prefs::TruckBottomItem(), 0) << truck;
  }
  EXPECT_EQ(Prefs::TrailerDamage(), 1);
  EXPECT_EQ(Prefs::CompetedJobs(), 0);
  EXPECT_EQ(Prefs::DistanceDriven(), 0);
  EXPECT_EQ(Prefs::MoneyEarnt(), 0);
  EXPECT_EQ(Prefs::MoneySpent(), 0);
  EXPECT_EQ(Prefs::Quality(), "High");
  EXPECT_EQ(Prefs::Shadows(), "On");
  EXPECT_EQ(Prefs::Grass(), "On");
  EXPECT_FALSE(Prefs::ColorGrading());
  EXPECT_FALSE(Prefs::Bloom());
  EXPECT_EQ(Prefs::Audio(), 1);
  EXPECT_EQ(Prefs::Sensitivity(), 0);
  EXPECT_EQ(Prefs::Resolution(), 1.5f);
  EXPECT_EQ(Prefs::Controller(), 2);
  EXPECT_EQ(Prefs::Gear(), "Auto");
  EXPECT_EQ(Prefs::Camera(), 1);
  // Even the truck that is current by default does not count as bought until a row says so.
  EXPECT_FALSE(Prefs::GetTruckBought("Renault"));
  EXPECT_FALSE(Prefs::GetBoughtTopItem("Renault", 1));
  EXPECT_EQ(Prefs::Job::JobID(), 0);
  EXPECT_EQ(Prefs::Job::Name(), "");
  EXPECT_EQ(Prefs::Job::From(), "");
  EXPECT_EQ(Prefs::Job::To(), "");
  // An unset reward reads as 1, unlike the other numbers of a job, which read as 0.
  EXPECT_EQ(Prefs::Job::Reward(), 1);
  EXPECT_EQ(Prefs::Job::Km(), 0);
  EXPECT_EQ(Prefs::Job::Time(), 0);
}

// One row per property: the key and kind the saved games of every earlier version hold, a set
// through the property, and a check that reads the raw row back with that key and kind.
struct StoredProperty {
  const char* name;
  // The four functions run in the order they are declared. The value written raw differs from the
  // one set through Prefs, so the last check cannot pass on what the first step left behind.
  std::function<void()> setThroughPrefs;
  // Where a missing row could look like the expected value, the check passes a different default:
  // FirstRun expects false and asks with true, Controller expects 0 and asks with 9. A property
  // that wrote nothing then fails.
  std::function<bool()> rawRowHoldsIt;
  std::function<void()> setRawRow;
  // Text has to come back unchanged, as the job name "Refrigerated " with its trailing space
  // shows.
  std::function<bool()> prefsReadsRawRow;
};

// Lists the properties that have one fixed key. Those with the truck's name in the key, the
// ownership flags and the two On/Off switches have tests of their own. The keys are spelled out
// here instead of taken from PrefsKeys, so that changing a constant there fails this test;
// replacing them with the constants would lose that. A new property with a fixed key needs a row
// here, with a second value unlike its first.
std::vector<StoredProperty> storedProperties() {
  using glm::quat;
  using glm::vec3;
  // A unit quaternion, since 4 * 0.5 * 0.5 = 1. Rotations of another length are refused, as the
  // range test shows with a zero one. Its parts are exact as floats, so it can be compared with
  // ==.
  const quat turn(0.5f, 0.5f, 0.5f, 0.5f);
  return {
      {"Player", [] { Prefs::Player("Ayla"); },
       [] { return store().getString("rp1lsadl") == "Ayla"; },
       [] { store().setString("rp1lsadl", "Bo"); }, [] { return Prefs::Player() == "Bo"; }},
      {"Level", [] { Prefs::Level(7); }, [] { return store().getInt("sdfk3456kdkf34") == 7; },
       [] { store().setInt("sdfk3456kdkf34", 8); }, [] { return Prefs::Level() == 8; }},
      {"Xp", [] { Prefs::Xp(70); }, [] { return store().getInt("ppsapd324x") == 70; },
       [] { store().setInt("ppsapd324x", 80); }, [] { return Prefs::Xp() == 80; }},
      {"Money", [] { Prefs::Money(-12.5f); },
       [] { return store().getFloat("s5sad342kksd") == -12.5f; },
       [] { store().setFloat("s5sad342kksd", 3); }, [] { return Prefs::Money() == 3; }},
      {"FirstRun", [] { Prefs::FirstRun(false); },
       [] { return store().getBool("fsfsaiir32sxsdi", true) == false; },
       [] { store().setBool("fsfsaiir32sxsdi", true); }, [] { return Prefs::FirstRun(); }},
      {"CurrentTruck", [] { Prefs::CurrentTruck("Daf"); },
       [] { return store().getString("csad2334lkkdnfnns2") == "Daf"; },
       [] { store().setString("csad2334lkkdnfnns2", "Ford"); },
       [] { return Prefs::CurrentTruck() == "Ford"; }},
      {"LastPosition",
       [] {
         // Three different components, so that swapped axes would be noticed.
         Prefs::LastPosition({1, 2, 3});
       },
       [] { return store().getVector3("ens324oner23") == vec3(1, 2, 3); },
       [] {
         store().setVector3("ens324oner23", {4, 5, 6});
       },
       [] { return Prefs::LastPosition() == vec3(4, 5, 6); }},
      {"LastRotation", [=] { Prefs::LastRotation(turn); },
       [turn] { return store().getRotation("en3ss324123") == turn; },
       [] { store().setRotation("en3ss324123", quat(0, 1, 0, 0)); },
       [] { return Prefs::LastRotation() == quat(0, 1, 0, 0); }},
      {"LastTrailerRotation", [=] { Prefs::LastTrailerRotation(turn); },
       [turn] { return store().getRotation("e123n3ss324123") == turn; },
       [] { store().setRotation("e123n3ss324123", quat(0, 0, 1, 0)); },
       [] { return Prefs::LastTrailerRotation() == quat(0, 0, 1, 0); }},
      {"IsTrailerContacted", [] { Prefs::IsTrailerContacted(true); },
       [] { return store().getBool("acabaacoo"); }, [] { store().setBool("acabaacoo", false); },
       [] { return !Prefs::IsTrailerContacted(); }},
      {"Time", [] { Prefs::Time(637000000000000000); },
       [] { return store().getLong("zelidegtasd3") == 637000000000000000; },
       [] { store().setLong("zelidegtasd3", 5); }, [] { return Prefs::Time() == 5; }},
      {"CurrentCity", [] { Prefs::CurrentCity("Berlin"); },
       [] { return store().getString("knyasad3kkkg") == "Berlin"; },
       [] { store().setString("knyasad3kkkg", "Milan"); },
       [] { return Prefs::CurrentCity() == "Milan"; }},
      {"NavPercentage", [] { Prefs::NavPercentage("a:True:5|"); },
       [] { return store().getString("ncperd3asdk2") == "a:True:5|"; },
       [] { store().setString("ncperd3asdk2", "b:False:6|"); },
       [] { return Prefs::NavPercentage() == "b:False:6|"; }},
      {"TrailerDamage", [] { Prefs::TrailerDamage(0.25f); },
       [] { return store().getFloat("tramrkeklm3598") == 0.25f; },
       [] { store().setFloat("tramrkeklm3598", 0.5f); },
       [] { return Prefs::TrailerDamage() == 0.5f; }},
      {"CompetedJobs", [] { Prefs::CompetedJobs(3); },
       [] { return store().getInt("ooooocjonasd2") == 3; },
       [] { store().setInt("ooooocjonasd2", 4); }, [] { return Prefs::CompetedJobs() == 4; }},
      {"DistanceDriven", [] { Prefs::DistanceDriven(300); },
       [] { return store().getInt("oooammasur343x") == 300; },
       [] { store().setInt("oooammasur343x", 400); },
       [] { return Prefs::DistanceDriven() == 400; }},
      {"MoneyEarnt", [] { Prefs::MoneyEarnt(10); },
       [] { return store().getFloat("akms34smmsd") == 10; },
       [] { store().setFloat("akms34smmsd", 20); }, [] { return Prefs::MoneyEarnt() == 20; }},
      {"MoneySpent", [] { Prefs::MoneySpent(11); },
       [] { return store().getFloat("srfask34k2x") == 11; },
       [] { store().setFloat("srfask34k2x", 21); }, [] { return Prefs::MoneySpent() == 21; }},
      {"Quality", [] { Prefs::Quality("Low"); },
       [] { return store().getString("kl33440ddo") == "Low"; },
       [] { store().setString("kl33440ddo", "Medium"); },
       [] { return Prefs::Quality() == "Medium"; }},
      {"Shadows", [] { Prefs::Shadows("Off"); },
       [] { return store().getString("ssgold334xv") == "Off"; },
       [] { store().setString("ssgold334xv", "On"); }, [] { return Prefs::Shadows() == "On"; }},
      {"Grass", [] { Prefs::Grass("Off"); },
       [] { return store().getString("ssgold334grxv") == "Off"; },
       [] { store().setString("ssgold334grxv", "On"); }, [] { return Prefs::Grass() == "On"; }},
      {"Audio", [] { Prefs::Audio(0.5f); },
       [] { return store().getFloat("sssveerrr3xahyj") == 0.5f; },
       [] { store().setFloat("sssveerrr3xahyj", 0); }, [] { return Prefs::Audio() == 0; }},
      {"Sensitivity", [] { Prefs::Sensitivity(0.7f); },
       [] { return store().getFloat("hasss3ssmm3112") == 0.7f; },
       [] { store().setFloat("hasss3ssmm3112", 0.2f); },
       [] { return Prefs::Sensitivity() == 0.2f; }},
      {"Resolution", [] { Prefs::Resolution(2); },
       [] { return store().getFloat("xjjsj44jcozbun") == 2; },
       [] { store().setFloat("xjjsj44jcozbun", 1); }, [] { return Prefs::Resolution() == 1; }},
      {"Controller", [] { Prefs::Controller(0); },
       [] { return store().getInt("dirbutgtysx", 9) == 0; },
       [] { store().setInt("dirbutgtysx", 1); }, [] { return Prefs::Controller() == 1; }},
      {"Gear", [] { Prefs::Gear("Manual"); },
       [] { return store().getString("dirbutgtysgrx") == "Manual"; },
       [] { store().setString("dirbutgtysgrx", "Auto"); }, [] { return Prefs::Gear() == "Auto"; }},
      {"Camera", [] { Prefs::Camera(2); }, [] { return store().getInt("nerdenbbaj3jajj3") == 2; },
       [] { store().setInt("nerdenbbaj3jajj3", 0); }, [] { return Prefs::Camera() == 0; }},
      {"Job.JobID", [] { Prefs::Job::JobID(42); }, [] { return store().getInt("cwerjoasd") == 42; },
       [] { store().setInt("cwerjoasd", 43); }, [] { return Prefs::Job::JobID() == 43; }},
      {"Job.Name", [] { Prefs::Job::Name("Woods"); },
       [] { return store().getString("tnasdas") == "Woods"; },
       [] { store().setString("tnasdas", "Refrigerated "); },
       [] { return Prefs::Job::Name() == "Refrigerated "; }},
      {"Job.From", [] { Prefs::Job::From("Berlin"); },
       [] { return store().getString("jfoeasmd") == "Berlin"; },
       [] { store().setString("jfoeasmd", "Vienna"); },
       [] { return Prefs::Job::From() == "Vienna"; }},
      {"Job.To", [] { Prefs::Job::To("Milan"); },
       [] { return store().getString("joasdkalsd") == "Milan"; },
       [] { store().setString("joasdkalsd", "Prague"); },
       [] { return Prefs::Job::To() == "Prague"; }},
      {"Job.Reward", [] { Prefs::Job::Reward(1500); },
       [] { return store().getFloat("rqwddnje") == 1500; },
       [] { store().setFloat("rqwddnje", 99); }, [] { return Prefs::Job::Reward() == 99; }},
      {"Job.Km", [] { Prefs::Job::Km(250); }, [] { return store().getInt("kaaaackkkkam") == 250; },
       [] { store().setInt("kaaaackkkkam", 251); }, [] { return Prefs::Job::Km() == 251; }},
      {"Job.Time", [] { Prefs::Job::Time(1234567890123); },
       [] { return store().getLong("voovtmjb") == 1234567890123; },
       [] { store().setLong("voovtmjb", 7); }, [] { return Prefs::Job::Time() == 7; }},
  };
}

TEST_F(PrefsTest, EachPropertyUsesItsOwnKeyAndKind) {
  for (const StoredProperty& property : storedProperties()) {
    // First the way out, from Prefs to the raw row, then the way back. The raw write replaces the
    // row under the same key, so a property that reads from elsewhere still returns something
    // other than the new value or its default.
    property.setThroughPrefs();
    EXPECT_TRUE(property.rawRowHoldsIt()) << property.name << " was not written to its key";
    property.setRawRow();
    EXPECT_TRUE(property.prefsReadsRawRow()) << property.name << " does not read its key";
  }
}

TEST_F(PrefsTest, PerTruckPropertiesFollowCurrentTruckAtEachAccess) {
  Prefs::Fuel(0.4f);  // the default truck, "Renault"
  // The key is a fixed prefix followed directly by the truck's name. No truck has been chosen yet,
  // so the default name "Renault" is used.
  EXPECT_EQ(store().getFloat("f33o495959ldsall3Renault"), 0.4f);

  Prefs::CurrentTruck("Daf");
  // Daf has no fuel row yet, so it reads the default 1 and not the 0.4 saved for Renault.
  EXPECT_EQ(Prefs::Fuel(), 1);
  store().setFloat("f33o495959ldsall3Daf", 0.75f);
  EXPECT_EQ(Prefs::Fuel(), 0.75f);
  Prefs::TruckDamage(0.5f);
  Prefs::TruckTopColor("Blue");
  Prefs::TruckBottomColor("Green");
  // The three slots get different numbers, so a value that landed under another slot's key would
  // show in the raw rows below.
  Prefs::TruckTopItem(1);
  Prefs::TruckMiddleItem(2);
  Prefs::TruckBottomItem(3);
  EXPECT_EQ(store().getFloat("sdm33433mrikelmDaf"), 0.5f);
  EXPECT_EQ(store().getString("sdm33433clrmrikelmDaf"), "Blue");
  EXPECT_EQ(store().getString("sdm33433clrmrikelbmDaf"), "Green");
  EXPECT_EQ(store().getInt("tot3sx33clrmrikelbmDaf"), 1);
  EXPECT_EQ(store().getInt("sdm3sx33clrmrikelbmDaf"), 2);
  EXPECT_EQ(store().getInt("bot3sx33clrmrikelbmDaf"), 3);

  // Another writer switching the truck is seen at once: nothing is remembered.
  store().setString(PrefsKeys::CurrentTruck, "Renault");
  // Renault's fuel is still the 0.4 from the start of the test. Its colour and bottom item are
  // defaults again, because those were set while Daf was current.
  EXPECT_EQ(Prefs::Fuel(), 0.4f);
  EXPECT_EQ(Prefs::TruckTopColor(), "Red");
  EXPECT_EQ(Prefs::TruckBottomItem(), 0);
}

TEST_F(PrefsTest, OwnershipKeysAreTheExactConcatenations) {
  struct Case {
    std::function<void()> set;
    std::function<bool()> get;
    // For a part, the key is a prefix, the truck's name, a letter, the item number and a suffix;
    // for a truck, the name stands between a prefix and a suffix. Item 12 shows that the number is
    // written in plain decimal, without padding.
    std::string key;
  };
  const Case cases[] = {
      {[] { Prefs::SetTruckBought("Volvo"); }, [] { return Prefs::GetTruckBought("Volvo"); },
       "ac3xap34Volvoaasd334"},
      {[] { Prefs::SetBoughtTopItem("Volvo", 3); },
       [] { return Prefs::GetBoughtTopItem("Volvo", 3); }, "a23sc3xap34Volvoa3a23sc3xap34"},
      {[] { Prefs::SetBoughtMiddleItem("Volvo", 12); },
       [] { return Prefs::GetBoughtMiddleItem("Volvo", 12); }, "ac3xap34Volvoa12asd334"},
      {[] { Prefs::SetBoughtBottomItem("Scania", 2); },
       [] { return Prefs::GetBoughtBottomItem("Scania", 2); }, "acbx3xap34Scanias2acbx3xap34"},
  };
  for (const Case& c : cases) {
    // Read before the set as well, so that a getter which returns true regardless cannot pass.
    EXPECT_FALSE(c.get()) << c.key;
    c.set();
    EXPECT_TRUE(store().getBool(c.key)) << c.key;
    EXPECT_TRUE(c.get()) << c.key;
  }
  // The key of a raw true made elsewhere is read the same way, and only that key.
  store().setBool(
      "a23sc3xap34Daf"
      "a"
      "2"
      "a23sc3xap34",
      true);
  // The single row answers for the top item 2 of Daf. Another item, the same number in the middle
  // slot and the truck itself stay unowned, so owning a part does not imply owning the truck.
  EXPECT_TRUE(Prefs::GetBoughtTopItem("Daf", 2));
  EXPECT_FALSE(Prefs::GetBoughtTopItem("Daf", 1));
  EXPECT_FALSE(Prefs::GetBoughtMiddleItem("Daf", 2));
  EXPECT_FALSE(Prefs::GetTruckBought("Daf"));
}

TEST_F(PrefsTest, ColorGradingAndBloomAreTheWordsOnAndOff) {
  Prefs::ColorGrading(true);
  Prefs::Bloom(false);
  // The property is a bool in code, but the row holds text. Reading or writing it as a boolean
  // would not match games already saved.
  EXPECT_EQ(store().getString("seklsln34x44"), "On");
  EXPECT_EQ(store().getString("seklsln34x4blm4"), "Off");
  EXPECT_TRUE(Prefs::ColorGrading());
  // Just the exact word "On" means true. Other case, a trailing space, empty text and other usual
  // words for true all read as false, without an error.
  for (const char* stored : {"on", "ON", "On ", "", "true", "1"}) {
    store().setString("seklsln34x44", stored);
    store().setString("seklsln34x4blm4", stored);
    EXPECT_FALSE(Prefs::ColorGrading()) << '"' << stored << '"';
    EXPECT_FALSE(Prefs::Bloom()) << '"' << stored << '"';
  }
  store().setBool("seklsln34x4blm4", true);  // a boolean row is not the text "On"
  EXPECT_FALSE(Prefs::Bloom());
}

TEST_F(PrefsTest, XpToLevelUpFollowsTheSavedLevel) {
  for (auto [level, needed] : {std::pair{1, 1000}, {2, 1200}, {5, 1800}, {10, 2800}}) {
    // Nothing is stored for the requirement; it is worked out from the level row at each call.
    // Level 5 gives 200 * 5 + 800 = 1800.
    Prefs::Level(level);
    EXPECT_EQ(Prefs::XpToLevelUp(), needed) << level;
  }
}

TEST_F(PrefsTest, PlainKeysKeepTheirKindAndDefault) {
  EXPECT_EQ(PlainKeys::ScreenWidth.get(), 0);
  // These keys are objects that carry their name, kind and default, so the caller gives just the
  // value. The raw reads below use the literal names to fix both name and kind.
  PlainKeys::ScreenWidth.set(1920);
  PlainKeys::SteerX.set(310.5f);
  PlainKeys::Collisions100Reported.set(1);
  EXPECT_EQ(store().getInt("width"), 1920);
  EXPECT_EQ(store().getFloat("steerx"), 310.5f);
  EXPECT_EQ(store().getInt("ahgjh33d4xgjgr4f21134xs"), 1);
  EXPECT_EQ(PlainKeys::Collisions10Reported.get(), 0);  // a prefix of that key, not the same key
}

// A value a save must not hold: the set is refused and the value stays; found stored (written
// past the checks, by an older build or a damaged file), it reads as the default.
struct OutOfRange {
  const char* property;
  // setGood saves an accepted value, setBad tries a bad one through Prefs, and storeBad writes a
  // bad one straight into the store, where the checks of Prefs do not apply.
  std::function<void()> setGood, setBad, storeBad;
  // Gives the value as text, so that one table can hold floats, vectors, rotations and 64-bit
  // times.
  std::function<std::string()> read;
  // Must be spelled as read() prints it: std::to_string gives a float six decimals, so 250 is
  // "250.000000", while the integer times have none.
  const char* good;
  const char* fallback;
};

std::string text(float value) { return std::to_string(value); }
std::string text(glm::vec3 v) { return text(v.x) + "," + text(v.y) + "," + text(v.z); }
// Writes w first, in the order of glm's constructor, so the identity reads as 1 followed by three
// zeros.
std::string text(glm::quat q) {
  return text(q.w) + "," + text(q.x) + "," + text(q.y) + "," + text(q.z);
}

// At namespace scope, so the lambdas in the table can use both constants without capturing them.
const float inf = std::numeric_limits<float>::infinity();
// NaN makes every ordered comparison false, so a check that merely asks whether a value is too
// small or too large would let it through. That is why it has cases of its own.
const float nan = std::numeric_limits<float>::quiet_NaN();

TEST_F(PrefsTest, MoneyTimeAndPlacesOutOfRangeAreRefusedAndReadAsTheDefault) {
  // The cases mix values that are not finite with finite ones that are too large, since testing
  // for finiteness alone would accept 1e20. A negative balance is valid, as -40 shows, but a
  // negative time is not. A rotation must have unit length: both the zero quaternion and one of
  // length 5 are rejected.
  const OutOfRange cases[] = {
      {"Money", [] { Prefs::Money(250); }, [] { Prefs::Money(nan); },
       [] { store().setFloat(PrefsKeys::Money, 1e20f); }, [] { return text(Prefs::Money()); },
       "250.000000", "10000.000000"},
      {"Money infinite", [] { Prefs::Money(-40); }, [] { Prefs::Money(-inf); },
       [] { store().setFloat(PrefsKeys::Money, inf); }, [] { return text(Prefs::Money()); },
       "-40.000000", "10000.000000"},
      {"MoneyEarnt", [] { Prefs::MoneyEarnt(7); }, [] { Prefs::MoneyEarnt(3e9f); },
       [] { store().setFloat(PrefsKeys::MoneyEarnt, -3e9f); },
       [] { return text(Prefs::MoneyEarnt()); }, "7.000000", "0.000000"},
      {"MoneySpent", [] { Prefs::MoneySpent(8); }, [] { Prefs::MoneySpent(inf); },
       [] { store().setFloat(PrefsKeys::MoneySpent, inf); },
       [] { return text(Prefs::MoneySpent()); }, "8.000000", "0.000000"},
      {"Job.Reward", [] { Prefs::Job::Reward(900); }, [] { Prefs::Job::Reward(nan); },
       [] { store().setFloat(PrefsKeys::Job::Reward, 1e30f); },
       [] { return text(Prefs::Job::Reward()); }, "900.000000", "1.000000"},
      {"Time", [] { Prefs::Time(638000000000000000); }, [] { Prefs::Time(-5); },
       [] { store().setLong(PrefsKeys::Time, std::numeric_limits<std::int64_t>::max()); },
       [] { return std::to_string(Prefs::Time()); }, "638000000000000000", "0"},
      {"Job.Time", [] { Prefs::Job::Time(42); }, [] { Prefs::Job::Time(-1); },
       [] { store().setLong(PrefsKeys::Job::Time, -7); },
       [] { return std::to_string(Prefs::Job::Time()); }, "42", "0"},
      {"LastPosition",
       [] {
         Prefs::LastPosition({10, 0, 20});
       },
       [] {
         // One bad component is enough to refuse the whole position; the other two are not saved
         // on their own.
         Prefs::LastPosition({nan, 0, 0});
       },
       [] {
         // Finite, but too far out for a coordinate. The height is checked like the other axes.
         store().setVector3(PrefsKeys::LastPosition, {0, 1e7f, 0});
       },
       [] { return text(Prefs::LastPosition()); }, "10.000000,0.000000,20.000000",
       "0.000000,0.000000,0.000000"},
      {"LastPosition infinite",
       [] {
         Prefs::LastPosition({1, 2, 3});
       },
       [] {
         Prefs::LastPosition({inf, 0, 0});
       },
       [] {
         store().setVector3(PrefsKeys::LastPosition, {-inf, 0, 0});
       },
       [] { return text(Prefs::LastPosition()); }, "1.000000,2.000000,3.000000",
       "0.000000,0.000000,0.000000"},
      {"LastRotation", [] { Prefs::LastRotation(glm::quat(0, 0, 1, 0)); },
       [] { Prefs::LastRotation(glm::quat(0, 0, 0, 0)); },
       [] { store().setRotation(PrefsKeys::LastRotation, glm::quat(5, 0, 0, 0)); },
       [] { return text(Prefs::LastRotation()); }, "0.000000,0.000000,1.000000,0.000000",
       "1.000000,0.000000,0.000000,0.000000"},
      {"LastTrailerRotation", [] { Prefs::LastTrailerRotation(glm::quat(0, 1, 0, 0)); },
       [] { Prefs::LastTrailerRotation(glm::quat(inf, 0, 0, 0)); },
       [] { store().setRotation(PrefsKeys::LastTrailerRotation, glm::quat(0, 0, 0, 0)); },
       [] { return text(Prefs::LastTrailerRotation()); }, "0.000000,1.000000,0.000000,0.000000",
       "1.000000,0.000000,0.000000,0.000000"},
  };
  for (const OutOfRange& c : cases) {
    // Opened anew for each case because some cases share a key, such as the two for Money, and
    // each leaves a bad row behind.
    lh::PreferenceStore::openCurrent(":memory:");
    c.setGood();
    c.setBad();
    // A refused set neither clamps the value nor falls back to the default: after the NaN, Money
    // still reads 250.
    EXPECT_EQ(c.read(), c.good) << c.property << ": the refused set leaves the saved value";
    // This overwrites the good row, so there is no earlier value to return to. Money then reads
    // 10000 and not 250.
    c.storeBad();
    EXPECT_EQ(c.read(), c.fallback) << c.property << ": a stored bad value reads as the default";
  }
}

TEST_F(PrefsTest, ATransactionOfPrefsIsOneWriteOfTheStore) {
  {
    Prefs::Transaction payout;
    // The read inside the transaction gives the default 10000, so 11200 is what would be saved if
    // nothing were rolled back.
    Prefs::Money(Prefs::Money() + 1200);
    Prefs::Job::JobID(0);
    Prefs::Transaction statistics;  // a helper's own joins the payout
    Prefs::CompetedJobs(Prefs::CompetedJobs() + 1);
    // Rolling back the inner transaction also undoes what the outer one wrote before it began. A
    // helper that gives up therefore cancels the caller's work too.
    statistics.rollback();
  }
  // Read after the closing brace, when both transactions have ended; the inner one, declared last,
  // is destroyed first.
  EXPECT_EQ(Prefs::Money(), 10000) << "rolled back as a whole";
  EXPECT_EQ(Prefs::CompetedJobs(), 0);
}

}  // namespace

}  // namespace lh::state
