/*
 * Edits a still copy of the driven truck and keeps a running bill until the changes are paid.
 * SetTruck opens the view; the buttons bound in awake lead to chooseItem, changePaint and
 * RemoveSelection, which alter the copy at once together with the pending fields and total. Prefs
 * is written only in ApplyChanges, which saves look, ownership and money together and then clears
 * the bill. The code here keeps total equal to the three slot prices plus kPaintFee for each paint
 * flag that is set, so a change to one must change the other.
 */
#include "garage/TruckDetail.h"

#include "drive/Init.h"
#include "garage/GarageUi.h"
#include "garage/PreviewCamera.h"
#include "platform/content/Resources.h"
#include "platform/core/Instantiate.h"
#include "platform/core/Layers.h"
#include "platform/core/Log.h"
#include "platform/math/Angles.h"
#include "platform/physics/PhysicsComponents.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderContent.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/vehicle/VehicleController.h"
#include "state/Custom.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/damage/TruckDamage.h"

#include <algorithm>
#include <cctype>

namespace lh::garage {

using detail::setShown;
using state::Custom;
using state::KoraTools;
using state::Prefs;

namespace {

constexpr const char* kStage = "Assets/TruckDetail";
constexpr const char* kSlotTypes[] = {"Middle", "Bottom", "Top"};  // the order of saving

bool isSlotType(const std::string& type) {
  return std::ranges::find(kSlotTypes, type) != std::end(kSlotTypes);
}

// Item buttons sit beside "Remove", and std::stoi needs digits to read: "12" passes, "Remove" does
// not. The empty check is needed because all_of is true for an empty name, on which std::stoi
// throws.
bool isItemButton(const lh::GameObject& child) {
  const std::string& name = child.name();
  return !name.empty() && std::ranges::all_of(name, [](char c) { return std::isdigit(c); });
}

lh::RenderSystem* renderSystem() { return lh::RenderSystem::current(); }

// Lays the paint of `color` over a material ("Grey" and unknown colours: the plain base).
void paint(lh::MaterialHandle material, const std::string& color) {
  lh::RenderSystem* system = renderSystem();
  // The material is edited in place through this pointer, so whatever else draws with the same
  // handle changes too; that is why the display copy needs materials of its own.
  lh::MaterialDesc* desc = system && material ? system->renderer().material(material) : nullptr;
  if (!desc) return;
  const lh::TextureHandle texture =
      color == "Grey" ? lh::TextureHandle{} : lh::textureResource("Truck/Colors/" + color);
  desc->setTexture("_DetailAlbedoMap", texture);
}

template <class T>
T* componentOf(lh::GameObject* object) {
  return object ? object->getComponent<T>() : nullptr;
}

void untagAll(lh::GameObject& object) {
  object.tag("Untagged");
  for (const auto& child : object.children()) untagAll(*child);
}

void destroyAt(lh::GameObject& root, const char* path) {
  if (lh::GameObject* object = root.find(path)) lh::destroy(*object);
}

template <class T>
void removeFrom(lh::GameObject* object) {
  if (T* component = componentOf<T>(object)) lh::destroy(*component);
}

lh::MeshRenderer* rendererAt(lh::GameObject* root, const char* path) {
  lh::GameObject* object = root ? root->find(path) : nullptr;
  return object ? object->getComponent<lh::MeshRenderer>() : nullptr;
}

}  // namespace

// One slot's members and Prefs functions under common names, so the code below handles the three
// slots alike. selected and price are references into the TruckDetail: assigning through even a
// const Slot changes the panel's state, and a Slot must not outlive its owner. placement gives
// null for an item that has no place on the truck.
struct TruckDetail::Slot {
  const char* type;
  const char* holder;  // on the display copy
  int& selected;
  float& price;
  bool (*bought)(const std::string& truck, int item);
  void (*setBought)(const std::string& truck, int item);
  void (*save)(int item);
  int (*saved)();
  const Custom::UpgradePos* (*placement)(std::string_view truck, int item);
};

// Any type other than "Top" and "Middle" falls through to the bottom slot, so methods that accept
// free text check isSlotType first. Where save and saved name the same Prefs function, the field's
// signature picks the overload: save takes the item number, saved takes nothing and returns it.
TruckDetail::Slot TruckDetail::slot(const std::string& type) {
  if (type == "Top")
    return {"Top",
            "Chassis/Head/Upgrade/Top",
            selectedTop,
            TopPrice,
            &Prefs::GetBoughtTopItem,
            &Prefs::SetBoughtTopItem,
            &Prefs::TruckTopItem,
            &Prefs::TruckTopItem,
            [](std::string_view t, int i) { return Custom::findPos(Custom::TopItemsPos, t, i); }};
  if (type == "Middle")
    return {
        "Middle",
        "Chassis/Upgrade/Middle",
        selectedMiddle,
        MiddlePrice,
        &Prefs::GetBoughtMiddleItem,
        &Prefs::SetBoughtMiddleItem,
        &Prefs::TruckMiddleItem,
        &Prefs::TruckMiddleItem,
        [](std::string_view t, int i) { return Custom::findPos(Custom::MiddleItemsPos, t, i); }};
  return {"Bottom",
          "Chassis/Upgrade/Bottom",
          selectedBottom,
          BottomPrice,
          &Prefs::GetBoughtBottomItem,
          &Prefs::SetBoughtBottomItem,
          &Prefs::TruckBottomItem,
          &Prefs::TruckBottomItem,
          [](std::string_view t, int i) { return Custom::findPos(Custom::BottomItemsPos, t, i); }};
}

// ---- opening and closing -----------------------------------------------------------------------

void TruckDetail::awake() { bindControls(); }

void TruckDetail::SetTruck() {
  lh::GameObject* stage = lh::find(kStage);
  if (lh::RenderSystem* system = renderSystem()) {
    // Kept before it is overwritten with 1, since onDisable writes this value back.
    refIntencity = system->renderer().settings().reflectionIntensity;
    system->renderer().settings().reflectionIntensity = 1.0f;
  }
  // The copy is rebuilt while the stage is hidden, so none of the truck's parts wakes up.
  if (truckName != Prefs::CurrentTruck() || !truck) {
    if (stage) stage->setActive(false);
    rebuildCopy();
  }
  if (stage) stage->setActive(true);
  // Refreshed at every opening, not just after a rebuild, because ApplyChanges adds owned items
  // without updating their marks.
  showOwnedItems();
  setShown(&gameObject(), "Colors", truckName != "Renault");
  setShown(&gameObject(), "NoMoney", false);
  setShown(&gameObject(), "Sure", false);
  gameObject().setActive(true);
  auto* camera = stage ? stage->find("Camera") : nullptr;
  auto* orbit = camera ? camera->getComponent<PreviewCamera>() : nullptr;
  auto* picture = gameObject().find("Preview");
  auto* image = picture ? picture->getComponent<lh::RawImage>() : nullptr;
  if (orbit && image) image->texture = orbit->picture();
}

void TruckDetail::onDisable() {
  // The intensity goes back before the early return below, so the renderer gets it even when the
  // scene is already on its way out.
  if (lh::RenderSystem* system = renderSystem())
    system->renderer().settings().reflectionIntensity = refIntencity;
  // Also called while the scene itself goes, when there is nothing left to put away.
  lh::Scene* scene = gameObject().scene();
  if (!scene || isDestroyed()) return;
  setShown(scene->find(kStage), "", false);
  gameObject().setActive(false);
}

void TruckDetail::rebuildCopy() {
  lh::GameObject* stage = lh::find(kStage);
  if (!stage) return;
  // Counts down so that a child leaving the list does not shift the ones still to visit: with
  // three children it visits 2, 1, 0. The test comes before the decrement, so an empty stage skips
  // the loop.
  for (std::size_t i = stage->childCount(); i-- > 0;) {
    if (stage->child(i).name().find("Clone") != std::string::npos) lh::destroy(stage->child(i));
  }
  truckName = Prefs::CurrentTruck();
  lh::GameObject* copy = lh::resources::instantiate("Truck/" + truckName, stage);
  truck = copy;
  if (!copy) return;
  stripToModel(*copy);
  if (auto* orbit = componentOf<PreviewCamera>(stage->find("Camera"))) orbit->target = copy;
  // Private materials: the cab's shared one is the driven truck's too, which must not show a
  // paint before it is paid for.
  if (lh::MeshRenderer* body = rendererAt(copy, "Chassis/Body"))
    paint(body->material(), Prefs::TruckBottomColor());
  if (lh::MeshRenderer* cab = rendererAt(copy, "Chassis/Head"))
    paint(cab->material(), Prefs::TruckTopColor());
  selectedHeadColor.clear();
  selectedBottomColor.clear();
  for (const char* type : kSlotTypes) hideMarkers(type);
  // Zeroed before the saved items are put back, because InstiateItem sets the field of the slot it
  // fills; the other way round would lose them.
  selectedMiddle = selectedBottom = selectedTop = 0;
  // Goes through InstiateItem and not chooseItem, so fittings the truck already has are shown
  // without entering the bill.
  for (const char* type : kSlotTypes) {
    if (const int item = slot(type).saved()) InstiateItem(item, type);
  }
  topPriceAdded = bottomPriceAdded = false;
  TopPrice = MiddlePrice = BottomPrice = 0;
  total = 0;
  SetPrice();
}

// The copy is a still model: no body, wheels, sounds, cab interior or traffic presence.
void TruckDetail::stripToModel(lh::GameObject& copy) {
  if (auto* body = componentOf<lh::Rigidbody>(&copy)) body->isKinematic = true;
  for (const char* part :
       {"Wheel Colliders", "PlayerTraffic", "Chassis/Head/Interior", "Chassis/Shadow", "Sounds",
        "All Contact Particles", "All Audio Sources", "CameraPos", "Static", "COM"})
    destroyAt(copy, part);
  removeFrom<lh::VehicleController>(&copy);
  removeFrom<truck::TruckDamage>(&copy);
  removeFrom<lh::Rigidbody>(&copy);
  lh::GameObject* head = copy.find("Chassis/Head");
  removeFrom<lh::ConfigurableJoint>(head);
  removeFrom<lh::Rigidbody>(head);
  untagAll(copy);
  copy.setLayerRecursively(lh::layers::index("Upgrade"));
}

// Each item shows whether it is owned for this truck or its price; an item that has no place
// on this truck is not offered.
void TruckDetail::showOwnedItems() {
  for (const char* type : kSlotTypes) {
    lh::GameObject* options = gameObject().find(std::string("Options/") + type);
    if (!options) continue;
    const Slot s = slot(type);
    for (const auto& button : options->children()) {
      if (!isItemButton(*button)) continue;
      const int item = std::stoi(button->name());
      const bool bought = s.bought(truckName, item);
      button->setActive(s.placement(truckName, item) != nullptr);
      setShown(button.get(), "Owned", bought);
      setShown(button.get(), "Price", !bought);
    }
  }
}

void TruckDetail::hideMarkers(const std::string& type) {
  lh::GameObject* options = gameObject().find("Options/" + type);
  if (!options) return;
  for (const auto& button : options->children()) setShown(button.get(), "Selected", false);
}

// ---- accessories -------------------------------------------------------------------------------

void TruckDetail::InstiateItem(int item, const std::string& type) {
  if (!isSlotType(type) || !truck) return;
  const Slot s = slot(type);
  lh::GameObject* holder = truck->find(s.holder);
  if (!holder) return;
  // The old model goes before the new one is loaded, so the holder does not collect accessories.
  // No price is touched here; chooseItem does that after the call.
  detail::destroyChildren(holder);
  const std::string model = "Truck/Upgrade/" + type + "/" + std::to_string(item);
  if (lh::GameObject* copy = lh::resources::instantiate(model, holder)) {
    copy->setLayerRecursively(lh::layers::index("Upgrade"));
    if (const Custom::UpgradePos* row = s.placement(Prefs::CurrentTruck(), item)) {
      copy->transform().setLocalPosition(row->pos);
      copy->transform().setLocalRotation(lh::math::fromEuler(row->rot));
      copy->transform().setLocalScale(row->scale);
      s.selected = item;
    }
  }
  hideMarkers(type);
  setShown(&gameObject(), "Options/" + type + "/" + std::to_string(item) + "/Selected", true);
  setShown(&gameObject(), "Options/" + type + "/Remove", true);
}

void TruckDetail::InstiateTop(int item) { chooseItem(item, "Top"); }
void TruckDetail::InstiateMiddle(int item) { chooseItem(item, "Middle"); }
void TruckDetail::InstiateBottom(int item) { chooseItem(item, "Bottom"); }

// An item without a place on this truck is refused outright: shown at the slot's origin it
// would be charged for and then not kept.
void TruckDetail::chooseItem(int item, const std::string& type) {
  const Slot s = slot(type);
  if (!s.placement(truckName, item)) return;
  InstiateItem(item, type);
  // Takes the slot's old price out before the new one goes in, so a slot is billed once however
  // many items are tried. With 500 for paint and 1200 for the current item, total is 1700; an
  // unbought item at 800 gives 1700 - 1200 + 800 = 1300, and an owned one gives 500.
  total -= s.price;
  s.price = s.bought(truckName, item) ? 0.0f : priceText(type, item);
  total += s.price;
  SetPrice();
}

// Reads the price from the button's own text, so the text shown is also the amount charged:
// "$12,500" leaves the digits "12500" and gives 12500. A missing text object is treated like an
// empty text.
float TruckDetail::priceText(const std::string& type, int item) {
  lh::Text* text =
      detail::textAt(&gameObject(), "Options/" + type + "/" + std::to_string(item) + "/Price");
  std::string digits;
  for (const char c : text ? text->text : std::string()) {
    // The cast matters: std::isdigit is undefined for negative values, which the bytes of a
    // non-ASCII currency sign can have as plain char.
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Price texts are whole amounts: separators, blanks and the currency sign are dropped.
  if (digits.empty()) {
    lh::log::error("the accessory " + type + " " + std::to_string(item) + " has no price text");
    return 0.0f;
  }
  return std::stof(digits);
}

void TruckDetail::RemoveSelection(const std::string& type) {
  if (!isSlotType(type)) return;
  const Slot s = slot(type);
  // An owned item has price 0 here, so taking it off leaves total as it was. Zeroing the price
  // keeps a second press from subtracting it again.
  total -= s.price;
  s.price = 0;
  SetPrice();
  hideMarkers(type);
  if (s.selected != 0 && truck) {
    detail::destroyChildren(truck->find(s.holder));
    s.selected = 0;
  }
  setShown(&gameObject(), "Options/" + type + "/Remove", false);
}

// ---- paint -------------------------------------------------------------------------------------

void TruckDetail::ChangeColor(const std::string& color) { changePaint(color, false); }
void TruckDetail::ChangeHeadColor(const std::string& color) { changePaint(color, true); }

// Several colours in a row cost one fee; going back to the saved colour gives it back.
void TruckDetail::changePaint(const std::string& color, bool cab) {
  if (lh::MeshRenderer* part = rendererAt(truck.get(), cab ? "Chassis/Head" : "Chassis/Body"))
    paint(part->material(), color);
  (cab ? selectedHeadColor : selectedBottomColor) = color;
  const std::string saved = cab ? Prefs::TruckTopColor() : Prefs::TruckBottomColor();
  bool& counted = cab ? topPriceAdded : bottomPriceAdded;
  // The flag remembers whether this part's fee is already in total. With "Grey" saved, picking
  // "Red" adds 500, then "Blue" adds nothing, and "Grey" again takes the 500 out. Cab and body
  // have a flag each, so changing both costs 1000.
  if (color != saved && !counted) {
    total += kPaintFee;
    counted = true;
  } else if (color == saved && counted) {
    total -= kPaintFee;
    counted = false;
  }
  SetPrice();
}

// ---- paying ------------------------------------------------------------------------------------

void TruckDetail::SetPrice() {
  // Call this after each change of total: both texts are written from it, so that the amount in
  // the question is the amount ApplyChanges takes.
  const std::string amount = KoraTools::MoneyStr(total);
  detail::setText(&gameObject(), "Apply/Text", "Total : " + amount);
  detail::setText(&gameObject(), "Sure/Bg/Text",
                  "Are you sure? Do you want to apply changes for " + amount + " ?");
}

void TruckDetail::ApplyChanges() {
  const float money = Prefs::Money();
  // Money equal to total is enough. With a total of 0 the purchase still goes through, which is
  // how a removed fitting or a choice of owned items gets saved.
  if (money < total) {
    setShown(&gameObject(), "Sure", false);
    setShown(&gameObject(), "NoMoney", true);
    return;
  }
  {
    // The look, the bought items and the payment are one step: a kill in between never leaves
    // a paid change unsaved or a saved change unpaid.
    Prefs::Transaction purchase;
    // Empty means no paint was picked since the last purchase or rebuild, so the saved colour
    // stays.
    if (!selectedBottomColor.empty()) Prefs::TruckBottomColor(selectedBottomColor);
    if (!selectedHeadColor.empty()) Prefs::TruckTopColor(selectedHeadColor);
    for (const char* type : kSlotTypes) {
      const Slot s = slot(type);
      // Written even when the slot holds 0, which is what makes a removal last; only a real item
      // is then marked as bought.
      s.save(s.selected);
      if (s.selected != 0) s.setBought(truckName, s.selected);
    }
    Prefs::Money(money - total);
    Prefs::MoneySpent(Prefs::MoneySpent() + total);
  }
  if (drive::Init* init = drive::Init::current()) init->SetUpgrade();
  setShown(lh::find(kStage), "", false);
  detail::showBalance();
  total = 0;
  SetPrice();
  selectedHeadColor.clear();
  selectedBottomColor.clear();
  setShown(&gameObject(), "Sure", false);
  gameObject().setActive(false);
  // These have to be cleared along with total. A leftover slot price of 800 would be subtracted
  // from 0 at the next choice in that slot and make the bill -800, and a leftover paint flag would
  // take off 500 when the colour just saved is pressed.
  topPriceAdded = bottomPriceAdded = false;
  TopPrice = MiddlePrice = BottomPrice = 0;
}

// ---- the panel's controls ----------------------------------------------------------------------

void TruckDetail::bindControls() {
  lh::GameObject* panel = &gameObject();
  for (const char* type : kSlotTypes) {
    lh::GameObject* options = panel->find(std::string("Options/") + type);
    if (!options) continue;
    for (const auto& button : options->children()) {
      if (!isItemButton(*button)) continue;
      // The number and the type are copied into the handler, since the loop's variables are gone
      // by the time the button is pressed.
      detail::bind(
          button.get(), "", *this,
          [this, item = std::stoi(button->name()), t = std::string(type)] { chooseItem(item, t); });
    }
    detail::bind(options, "Remove", *this, [this, t = std::string(type)] { RemoveSelection(t); });
  }
  for (const auto& [row, cab] : {std::pair{"Colors/Head", true}, std::pair{"Colors/Body", false}}) {
    lh::GameObject* colors = panel->find(row);
    if (!colors) continue;
    for (const auto& button : colors->children()) {
      detail::bind(button.get(), "", *this,
                   [this, color = button->name(), isCab = cab] { changePaint(color, isCab); });
    }
  }
  // Apply itself pays nothing: it refreshes the amount and opens the question, and "Yes" below
  // runs the purchase.
  detail::bind(panel, "Apply", *this, [this, panel] {
    SetPrice();
    setShown(panel, "Sure", true);
  });
  detail::bind(panel, "Sure/Bg/Yes", *this, [this] { ApplyChanges(); });
  detail::bind(panel, "Sure/Bg/No", *this, [panel] { setShown(panel, "Sure", false); });
  detail::bind(panel, "NoMoney/Close", *this, [panel] { setShown(panel, "NoMoney", false); });
  detail::bind(panel, "Close", *this, [panel] { panel->setActive(false); });
}

}  // namespace lh::garage
