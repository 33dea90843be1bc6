// Buying trucks and trailers: the "Buy" dialog asks, a purchase that cannot be paid changes
// nothing and says so, and a paid one is saved at once, money and ownership in one transaction.
#include "garage/GarageUi.h"
#include "garage/TruckList.h"
#include "garage/TruckListLinks.h"
#include "platform/core/GameObject.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "state/PrefsKeys.h"

#include <algorithm>

namespace lh::garage {

using detail::setShown;
using detail::setText;
using state::KoraTools;
using state::Prefs;

void TruckList::Buy(const std::string& Name, bool isSure) { buyOffer(Name, isSure, false); }

void TruckList::BuyTrailer(const std::string& Name, bool isSure) { buyOffer(Name, isSure, true); }

void TruckList::buyOffer(const std::string& Name, bool isSure, bool isTrailer) {
  const std::optional<Truck> offer = GetTruckByName(Name);
  lh::GameObject* dialog = panel() ? panel()->find("Buy") : nullptr;
  if (!offer || !dialog) return;
  const float money = Prefs::Money();
  dialog->setActive(true);
  if (money < offer->Price) {
    setShown(dialog, "NeedMoney", true);
    setShown(dialog, "Sure", false);
    return;
  }
  if (!isSure) {
    setShown(dialog, "NeedMoney", false);
    setShown(dialog, "Sure", true);
    setText(dialog, "Sure/Text",
            std::string("Do you want to buy this ") + (isTrailer ? "trailer" : "truck") + " for " +
                KoraTools::MoneyStr(offer->Price) + " ?");
    detail::bind(dialog, "Sure/Yes", *this,
                 [this, Name, isTrailer] { buyOffer(Name, true, isTrailer); });
    return;
  }
  if (Prefs::GetTruckBought(Name)) return;
  {
    // Money, spending and ownership change together or not at all: a kill right after the
    // purchase keeps both the truck and the lower balance.
    Prefs::Transaction purchase;
    Prefs::Money(money - offer->Price);
    Prefs::MoneySpent(Prefs::MoneySpent() + offer->Price);
    Prefs::SetTruckBought(Name);
  }
  dialog->setActive(false);
  markBought(Name, isTrailer);
  detail::showBalance();
  reportIfAllOwned(isTrailer);
}

void TruckList::markBought(const std::string& Name, bool isTrailer) {
  lh::GameObject* card = nullptr;
  if (isTrailer) {
    card = panel() ? panel()->find("Trailers/ScrollView/Viewport/Content/" + Name) : nullptr;
    detail::unbind(card, "");
  } else {
    setShown(&gameObject(), "Detail/Panel/BuyButton", false);
    setShown(&gameObject(), "Detail/Panel/DriveButton", true);
    setShown(&gameObject(), "Detail/Panel/Header/Balance", false);
    setShown(&gameObject(), "Detail/Panel/Price/Value", false);
    setShown(&gameObject(), "Detail/Panel/Price/Owned", true);
    card = gameObject().find("ScrollView/Viewport/Content/" + Name);
  }
  setShown(card, "Price/Value", false);
  setShown(card, "Price/Owned", true);
}

// Only the purchase that completes a set reaches the report, so a report that fails (or a
// player signed out then) is not tried again later.
void TruckList::reportIfAllOwned(bool isTrailer) {
  const state::PlainIntKey& reported =
      isTrailer ? state::PlainKeys::AllTrailersReported : state::PlainKeys::AllTrucksReported;
  if (reported.get() != 0) return;
  const std::vector<Truck>& offers = isTrailer ? Trailers : Trucks;
  const bool all = std::ranges::all_of(
      offers, [](const Truck& offer) { return Prefs::GetTruckBought(offer.Name); });
  if (!all) return;
  TruckListLinks::current().reportOwnership(
      isTrailer ? kAllTrailersAchievement : kAllTrucksAchievement, [&reported](bool done) {
        if (done) reported.set(1);
      });
}

}  // namespace lh::garage
