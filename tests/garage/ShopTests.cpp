// The truck and trailer shop on the real scene: which cards show locked, buyable or owned, when
// the lists are rebuilt, buying with the dialog, and the ownership achievement's report.
#include "GarageScene.h"

#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/KoraTools.h"
#include "state/PrefsKeys.h"

#include <cmath>
#include <vector>

namespace lh::garage::testing {

namespace {

// What a card offers the player, worked out from which of its child objects are visible.
enum class Shown { Owned, Buyable, Locked };

using Shop = GarageScene;

// Ownership is read first and wins over the lock. A locked card still has to show its price,
// because exactly one of the price and the owned sign may be visible: owned hidden, price shown
// and level shown gives Locked. The expectations are not fatal, so a state is returned even when
// one fails.
Shown truckCardState(const std::string& name) {
  const std::string card = kTruckCards + name;
  const bool owned = GarageScene::shown(card + "/Price/Owned");
  const bool price = GarageScene::shown(card + "/Price/Value");
  const bool lock = GarageScene::shown(card + "/Lvl");
  EXPECT_NE(owned, price) << name << ": a card shows either its price or that it is owned";
  if (owned) {
    EXPECT_FALSE(lock) << name << ": an owned truck shows no lock";
    return Shown::Owned;
  }
  return lock ? Shown::Locked : Shown::Buyable;
}

// A trailer is bought straight from its card, so the number of click handlers tells whether it can
// be bought: one when it is within reach, none when it is locked or owned. The card must exist and
// be a button, as it is dereferenced unchecked.
Shown trailerCardState(const std::string& name) {
  const std::string card = kTrailerCards + name;
  const std::size_t handlers = GarageScene::button(card)->onClick.listenerCount();
  if (GarageScene::shown(card + "/Price/Owned")) {
    EXPECT_EQ(handlers, 0u) << name << ": an owned trailer's card does nothing";
    return Shown::Owned;
  }
  const bool lock = GarageScene::shown(card + "/Lvl");
  EXPECT_EQ(handlers, lock ? 0u : 1u) << name << ": only a reachable trailer can be bought";
  return lock ? Shown::Locked : Shown::Buyable;
}

TEST_F(Shop, CardsShowLockedBuyableOrOwnedByLevelAndOwnership) {
  struct Case {
    int level;
    std::vector<std::string> alsoOwned;
    std::vector<std::pair<std::string, Shown>> trucks, trailers;
  };
  // The cases share one scene and ownership is not taken back between them: the Scania bought for
  // the third case is still owned in the fourth. A case lists just the cards it wants checked.
  const Case cases[] = {
      {1,
       {},
       {{"Renault", Shown::Owned}, {"Daf", Shown::Locked}, {"Scania", Shown::Locked}},
       {{"CurtainSide", Shown::Owned}, {"Container", Shown::Locked}}},
      {3,
       {},
       {{"Daf", Shown::Buyable}, {"Iveco", Shown::Locked}},
       {{"Container", Shown::Buyable},
        {"FoodTank", Shown::Buyable},
        {"CementTank", Shown::Locked}}},
      // An owned offer above the player's level shows owned, never locked.
      {2,
       {"Scania", "Overweight"},
       {{"Scania", Shown::Owned}, {"Daf", Shown::Locked}},
       {{"Overweight", Shown::Owned}, {"Container", Shown::Buyable}}},
      {20,
       {"Daf"},
       {{"Daf", Shown::Owned}, {"Mercedes", Shown::Buyable}},
       {{"Gooseneck", Shown::Buyable}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("level " + std::to_string(c.level));
    state::Prefs::Level(c.level);
    for (const std::string& name : c.alsoOwned) state::Prefs::SetTruckBought(name);
    // Clearing the flag makes the next opening build the cards again whatever level the previous
    // case left behind. The third case needs this, as its level falls from 3 to 2.
    shop().isListSet = false;  // each case is a fresh first opening
    openGarage();
    for (const auto& [name, state] : c.trucks) EXPECT_EQ(truckCardState(name), state) << name;
    for (const auto& [name, state] : c.trailers) EXPECT_EQ(trailerCardState(name), state) << name;
    lh::menus::closeMenu();
    // A frame passes so that cards replaced in this case are freed before the next one looks them
    // up by path.
    frames(1);
  }
}

TEST_F(Shop, CardsShowTheirOffersLaidOutTwoTrucksToARow) {
  // Level 4 lies between the two offers checked here: the Daf is already within reach, while the
  // Iveco still shows the level it needs, 5.
  state::Prefs::Level(4);
  openGarage();
  EXPECT_EQ(text(std::string(kTruckCards) + "Daf/Price/Value"), "€ 62,000");
  EXPECT_EQ(text(std::string(kTruckCards) + "Daf/HP/Value"), "430 HP");
  EXPECT_EQ(text(std::string(kTruckCards) + "Iveco/Lvl/Text"), "Lvl 5");
  EXPECT_TRUE(shown(std::string(kTruckCards) + "Renault/Header/Driving"));
  EXPECT_FALSE(shown(std::string(kTruckCards) + "Daf/Header/Driving"));
  const auto at = [](const std::string& path) {
    return find(path)->getComponent<lh::RectTransform>()->anchoredPosition;
  };
  // The second column starts 470 to the right of the first (50 to 520), and a new row starts 210
  // lower (-200 to -410). The Iveco comes third, so it opens the second row.
  EXPECT_EQ(at(std::string(kTruckCards) + "Renault"), glm::vec2(50, -200));
  EXPECT_EQ(at(std::string(kTruckCards) + "Daf"), glm::vec2(520, -200));
  EXPECT_EQ(at(std::string(kTruckCards) + "Iveco"), glm::vec2(50, -410));
  EXPECT_EQ(at(std::string(kTrailerCards) + "FoodTank"), glm::vec2(25, -440));
  // The card prefixes end in a slash so that a name can be appended. It is cut off here to reach
  // the content object itself.
  const auto height = [](const char* content) {
    return find(std::string(content).substr(0, std::string(content).size() - 1))
        ->getComponent<lh::RectTransform>()
        ->sizeDelta.y;
  };
  // Dividing by a float keeps the half, so an odd number of trucks gets a row for the last one:
  // seven trucks would give ceil(3.5) = 4 rows and a height of 4 * 210 + 40 = 880.
  EXPECT_EQ(height(kTruckCards), std::ceil(shop().Trucks.size() / 2.0f) * 210 + 40);
  EXPECT_EQ(height(kTrailerCards), shop().Trailers.size() * 150.0f + 20);
  // Every card carries the picture rendered from its model.
  auto* picture = find(std::string(kTruckCards) + "Daf/Truck")->getComponent<lh::RawImage>();
  EXPECT_TRUE(picture->texture);
  EXPECT_EQ(picture->texture, shop().pictureOf(*shop().GetTruckByName("Daf")));
}

TEST_F(Shop, ListsAreRebuiltOnlyAfterALevelUp) {
  state::Prefs::Level(2);
  openGarage();
  // Kept to compare addresses: the same object after reopening means the list was left alone.
  // After the rebuild below it must not be followed any more.
  const lh::GameObject* before = find(std::string(kTruckCards) + "Daf");
  lh::menus::closeMenu();
  frames(1);
  openGarage();
  EXPECT_EQ(find(std::string(kTruckCards) + "Daf"), before) << "the same level rebuilt the list";
  EXPECT_EQ(truckCardState("Daf"), Shown::Locked);

  // Moves the player over the Daf's limit, so the new cards differ visibly from the old ones.
  state::Prefs::Level(3);
  lh::menus::closeMenu();
  frames(1);
  openGarage();
  frames(1);  // the old cards are freed at the end of the frame
  EXPECT_EQ(truckCardState("Daf"), Shown::Buyable);
  EXPECT_EQ(trailerCardState("FoodTank"), Shown::Buyable);
}

TEST_F(Shop, BuyingATruckPaysOnlyWhatTheBalanceCovers) {
  struct Case {
    float money;
    bool bought;
    float left;
  };
  // The Daf costs 62,000.
  const Case cases[] = {{61999, false, 61999}, {62000, true, 0}, {100000, true, 38000}};
  for (const Case& c : cases) {
    SCOPED_TRACE("money " + std::to_string(c.money));
    // Each row needs a new player, or the Daf bought in the second row would already be owned in
    // the third. The framework's own SetUp and TearDown surround the test, so the extra pair keeps
    // the calls balanced.
    TearDown();
    SetUp();
    state::Prefs::Level(3);
    state::Prefs::Money(c.money);
    openGarage();
    click(std::string(kTruckCards) + "Daf");
    ASSERT_TRUE(shown(std::string(kDetail) + "BuyButton"));
    EXPECT_EQ(text(std::string(kDetail) + "Header/Balance"),
              "Balance: " + state::KoraTools::MoneyStr(c.money));
    // This click opens the question and nothing more; the money moves on Yes. When the balance is
    // too small there is no Yes to press, so the dialog is still open at the checks below.
    click(std::string(kDetail) + "BuyButton");
    EXPECT_TRUE(shown(std::string(kPage) + "/Buy"));
    EXPECT_EQ(shown(std::string(kPage) + "/Buy/NeedMoney"), !c.bought);
    EXPECT_EQ(shown(std::string(kPage) + "/Buy/Sure"), c.bought);
    EXPECT_EQ(state::Prefs::Money(), c.money) << "asking costs nothing";
    if (c.bought) {
      EXPECT_EQ(text(std::string(kPage) + "/Buy/Sure/Text"),
                "Do you want to buy this truck for € 62,000 ?");
      click(std::string(kPage) + "/Buy/Sure/Yes");
    }
    EXPECT_EQ(state::Prefs::GetTruckBought("Daf"), c.bought);
    EXPECT_EQ(state::Prefs::Money(), c.left);
    EXPECT_EQ(state::Prefs::MoneySpent(), c.bought ? 62000.0f : 0.0f);
    EXPECT_EQ(shown(std::string(kPage) + "/Buy"), !c.bought);
    EXPECT_EQ(shown(std::string(kDetail) + "DriveButton"), c.bought);
    EXPECT_EQ(shown(std::string(kDetail) + "BuyButton"), !c.bought);
    // The menu has not been reopened, so the purchase itself must have refreshed the card in the
    // list.
    EXPECT_EQ(truckCardState("Daf"), c.bought ? Shown::Owned : Shown::Buyable);
    EXPECT_EQ(text(std::string(kPage) + "/Balance"), state::KoraTools::MoneyStr(c.left));
  }
}

// The shop methods are called directly, past the panel and cards that would not offer an owned
// item. The ownership check therefore has to sit in Buy and BuyTrailer themselves, even when the
// purchase arrives already confirmed.
TEST_F(Shop, AConfirmedBuyOfAnOwnedOfferCostsNothing) {
  state::Prefs::Money(50000);
  openGarage();
  shop().Buy("Renault", true);
  shop().BuyTrailer("CurtainSide", true);
  EXPECT_EQ(state::Prefs::Money(), 50000);
  EXPECT_EQ(state::Prefs::MoneySpent(), 0);
}

// Unlike a truck, a trailer goes from its card straight to the question, without the detail panel.
// The balance ends at 20,000 - 15,000 = 5,000.
TEST_F(Shop, BuyingATrailerFromItsCard) {
  state::Prefs::Level(2);
  state::Prefs::Money(20000);
  openGarage();
  click(std::string(kTrailerCards) + "Container");
  EXPECT_EQ(text(std::string(kPage) + "/Buy/Sure/Text"),
            "Do you want to buy this trailer for € 15,000 ?");
  click(std::string(kPage) + "/Buy/Sure/Yes");
  EXPECT_TRUE(state::Prefs::GetTruckBought("Container"));
  EXPECT_EQ(state::Prefs::Money(), 5000);
  EXPECT_EQ(trailerCardState("Container"), Shown::Owned);
}

TEST_F(Shop, TheDetailPanelLocksTrucksAboveTheLevelAndDrivesOnlyOwnedOnes) {
  state::Prefs::Level(3);
  state::Prefs::SetTruckBought("Daf");
  openGarage();
  // At level 3 the Scania, which needs 18, gets neither button: the lock takes the place of both
  // buying and driving.
  click(std::string(kTruckCards) + "Scania");
  EXPECT_TRUE(shown(std::string(kDetail) + "Lvl"));
  EXPECT_EQ(text(std::string(kDetail) + "Lvl/Text"), "Lvl 18");
  EXPECT_FALSE(shown(std::string(kDetail) + "BuyButton"));
  EXPECT_FALSE(shown(std::string(kDetail) + "DriveButton"));

  click(std::string(kTruckCards) + "Renault");
  EXPECT_TRUE(shown(std::string(kDetail) + "DriveButton"));
  EXPECT_FALSE(button(std::string(kDetail) + "DriveButton")->interactable)
      << "the truck being driven";
  EXPECT_TRUE(shown(std::string(kDetail) + "Price/Owned"));
  EXPECT_FALSE(shown(std::string(kDetail) + "Header/Balance"));

  // Several trucks looked at in a row: Drive drives the one shown last.
  click(std::string(kTruckCards) + "Daf");
  EXPECT_EQ(text(std::string(kDetail) + "Hp/Value"), "430");
  // All trucks share this one button. A handler left from the Scania or the Renault would act as
  // well, so the current truck shows whether the panel rebound it.
  click(std::string(kDetail) + "DriveButton");
  EXPECT_EQ(state::Prefs::CurrentTruck(), "Daf");
}

TEST_F(Shop, OwningEveryTruckIsReportedOnceWhenTheServiceTakesIt) {
  std::vector<std::string> reports;
  bool serviceAnswers = false;
  // Stands in for the achievement service and answers before it returns. It captures this test's
  // locals by reference, so it must not be called after the test body ends; TearDown resets the
  // links.
  TruckListLinks::current().reportOwnership = [&](const std::string& achievement,
                                                  std::function<void(bool)> answered) {
    reports.push_back(achievement);
    answered(serviceAnswers);
  };
  state::Prefs::Level(20);
  state::Prefs::Money(1e6f);
  openGarage();
  // Leaves out one truck so that the set stays incomplete. The Renault in the list is already
  // owned, and buying it again changes nothing.
  for (const TruckList::Truck& offer : shop().Trucks) {
    if (offer.Name != "Scania") shop().Buy(offer.Name, true);
  }
  EXPECT_TRUE(reports.empty()) << "the set is not complete yet";
  // Signed out (the service does not take it): the flag stays 0 and no later buy reports.
  shop().Buy("Scania", true);
  EXPECT_EQ(reports, std::vector<std::string>{kAllTrucksAchievement});
  EXPECT_EQ(state::PlainKeys::AllTrucksReported.get(), 0);
  serviceAnswers = true;
  // The trailers form a set of their own. Two entries in total show that the refused truck report
  // was not sent again and that the trailer report went out once, on the purchase that completed
  // the set.
  for (const TruckList::Truck& offer : shop().Trailers) shop().BuyTrailer(offer.Name, true);
  EXPECT_EQ(reports, (std::vector<std::string>{kAllTrucksAchievement, kAllTrailersAchievement}));
  EXPECT_EQ(state::PlainKeys::AllTrailersReported.get(), 1);
}

}  // namespace

}  // namespace lh::garage::testing
