/*
 * Button handlers are bound once on waking, while the shop list and balance are refreshed on each
 * enable, since both can change while the page is hidden.
 */
#include "garage/GaragePanel.h"

#include "garage/GarageUi.h"
#include "garage/TruckDetail.h"
#include "garage/TruckList.h"
#include "platform/core/GameObject.h"
#include "state/Prefs.h"

namespace lh::garage {

using detail::bind;
using detail::setShown;

namespace {

template <class T>
T* componentAt(lh::GameObject& root, const char* path) {
  lh::GameObject* object = root.find(path);
  return object ? object->getComponent<T>() : nullptr;
}

}  // namespace

void GaragePanel::awake() {
  lh::GameObject* page = &gameObject();
  bind(page, "Customise", *this, [page] {
    // Looked up at the click, not on waking, so a missing "Custom" makes the button do nothing.
    if (auto* custom = componentAt<TruckDetail>(*page, "Custom")) custom->SetTruck();
  });
  bind(page, "Buy/Sure/No", *this, [page] { setShown(page, "Buy", false); });
  bind(page, "Buy/NeedMoney/Close", *this, [page] { setShown(page, "Buy", false); });
  bind(page, "Warn/Box/Close", *this, [page] { setShown(page, "Warn", false); });
  bind(page, "Garage/Detail/Close", *this, [page] { setShown(page, "Garage/Detail", false); });
}

void GaragePanel::onEnable() {
  if (auto* shop = componentAt<TruckList>(gameObject(), "Garage")) shop->SetList();
  detail::showBalance();
}

void GarageMenuOpening::onEnable() {
  // The path has "Garage" twice because this component sits on the menu root, one level above the
  // page that GaragePanel searches from.
  if (auto* shop = componentAt<TruckList>(gameObject(), "Garage/Garage"))
    shop->SetNavTruck(state::Prefs::CurrentTruck());
}

}  // namespace lh::garage
