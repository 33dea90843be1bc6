/*
 * Turns the catalogue's trucks and trailers into cards, and a chosen truck into a detail panel,
 * with ownership and the player's level deciding what shows and which buttons answer. The
 * constructor loads the offers, SetList builds the cards of both lists, and a press on a truck
 * card leads through ShowDetail to showDetailButtons. Cards and panel share one cache of rendered
 * pictures, which lasts until onDestroy.
 */
#include "garage/TruckList.h"

#include "garage/GarageUi.h"
#include "garage/StudioLight.h"
#include "platform/core/Instantiate.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/models/CardPicture.h"
#include "truck/models/Catalogue.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iterator>

namespace lh::garage {

using detail::setShown;
using detail::setText;
using state::KoraTools;
using state::Prefs;

namespace {

constexpr const char* kContent = "ScrollView/Viewport/Content";
// Truck cards go two to a row; trailer cards one under another.
constexpr float kTruckColumnX[] = {50.0f, 520.0f};
constexpr float kTruckFirstRowY = -200.0f;
constexpr float kTruckRowHeight = 210.0f;
constexpr float kTrailerX = 25.0f;
constexpr float kTrailerFirstY = -140.0f;
constexpr float kTrailerRowHeight = 150.0f;
// A locked offer's picture shows faded.
constexpr float kLockedTruckAlpha = 150.0f / 255.0f;
constexpr float kLockedTrailerAlpha = 120.0f / 255.0f;

std::vector<TruckList::Truck> offersOf(const std::vector<truck::CatalogueEntry>& entries) {
  std::vector<TruckList::Truck> offers;
  std::ranges::transform(
      entries, std::back_inserter(offers), [](const truck::CatalogueEntry& entry) {
        // The values are matched to the fields by position, so a change in the order of
        // TruckList::Truck has to be repeated here.
        return TruckList::Truck{entry.Name, entry.Price, entry.Hp, entry.Image, entry.Level};
      });
  return offers;
}

// An assets folder without a catalogue (a test's fixtures) has no offers; a broken one is an
// error of the content and throws.
truck::Catalogue gameCatalogue() {
  if (!std::filesystem::exists(truck::cataloguePath())) return {};
  return truck::loadCatalogue();
}

lh::RectTransform* rectOf(lh::GameObject* object) {
  return object ? object->getComponent<lh::RectTransform>() : nullptr;
}

void place(lh::GameObject& card, glm::vec2 position) {
  if (lh::RectTransform* rect = rectOf(&card)) rect->anchoredPosition = position;
}

void setContentHeight(lh::GameObject* content, float height) {
  if (lh::RectTransform* rect = rectOf(content)) rect->sizeDelta = {0.0f, height};
}

void showPicture(lh::GameObject* picture, lh::TextureHandle texture, float alpha) {
  auto* image = picture ? picture->getComponent<lh::RawImage>() : nullptr;
  if (!image) return;
  image->texture = texture;
  image->color = {1.0f, 1.0f, 1.0f, alpha};
}

std::string levelText(int level) { return "Lvl " + std::to_string(level); }

}  // namespace

TruckList::TruckList() {
  const truck::Catalogue catalogue = gameCatalogue();
  Trucks = offersOf(catalogue.trucks);
  Trailers = offersOf(catalogue.trailers);
}

lh::GameObject* TruckList::panel() const { return gameObject().parent(); }

std::optional<TruckList::Truck> TruckList::GetTruckByName(const std::string& Name) const {
  // Trucks are searched before trailers, so a name present in both lists gives the truck. The
  // result is a copy, which later changes to the lists do not reach.
  for (const std::vector<Truck>* list : {&Trucks, &Trailers}) {
    const auto found = std::ranges::find(*list, Name, &Truck::Name);
    if (found != list->end()) return *found;
  }
  return std::nullopt;
}

lh::TextureHandle TruckList::pictureOf(const Truck& offer) {
  const auto known = pictures_.find(offer.Image);
  if (known != pictures_.end()) return known->second;
  // Lit from the front left, where the card's camera stands.
  const StudioLight studio({0.6f, -0.7f, -0.4f});
  // The studio light above lasts through this call because it is a named local; an unnamed
  // temporary would already have put the scene's light back.
  const lh::TextureHandle picture = truck::renderCardPicture(offer.Image);
  // Keyed by image name, so offers with the same image share one texture. A null result would be
  // stored too, and that image not rendered again.
  pictures_[offer.Image] = picture;
  return picture;
}

void TruckList::onDestroy() {
  lh::RenderSystem* system = lh::RenderSystem::current();
  if (system) {
    // The map has one entry per image, so a texture shared by several cards is destroyed once.
    // Without a render system the entries are just dropped.
    for (const auto& [image, texture] : pictures_) {
      if (texture) system->renderer().destroyTexture(texture);
    }
  }
  pictures_.clear();
}

// ---- the lists ---------------------------------------------------------------------------------

void TruckList::SetList() {
  gameObject().setActive(true);
  // Comes before the early return, so the list starts from the same place at each opening, rebuilt
  // or not.
  if (lh::RectTransform* content = rectOf(gameObject().find(kContent)))
    content->anchoredPosition = {0.0f, 0.0f};
  const int level = Prefs::Level();
  // Level is the one value compared: a new purchase or another driven truck does not rebuild the
  // cards while isListSet stays true.
  if (isListSet && level == lastLevel) return;
  lastLevel = level;
  buildTruckCards();
  buildTrailerCards();
  isListSet = true;
}

void TruckList::buildTruckCards() {
  lh::GameObject* content = gameObject().find(kContent);
  if (!content || !sampleTruck) return;
  detail::destroyChildren(content);
  const int level = Prefs::Level();
  for (std::size_t i = 0; i < Trucks.size(); ++i) {
    lh::GameObject& card = lh::instantiate(*sampleTruck, *content);
    card.setActive(true);
    // Card 3 gets column 3 % 2 = 1 at x 520 and row 3 / 2 = 1 at y -200 - 210 = -410. i / 2 must
    // stay a whole-number division, or the second card of a row would sit half a row lower.
    place(card, {kTruckColumnX[i % 2], kTruckFirstRowY - kTruckRowHeight * float(i / 2)});
    fillTruckCard(card, Trucks[i], level);
  }
  // An odd card needs a full row: five trucks give 2.5, rounded up to 3, and a height of 3 * 210 +
  // 40 = 670.
  const float rows = std::ceil(float(Trucks.size()) / 2.0f);
  setContentHeight(content, rows * kTruckRowHeight + 40.0f);
}

void TruckList::fillTruckCard(lh::GameObject& card, const Truck& offer, int level) {
  const bool owned = Prefs::GetTruckBought(offer.Name);
  // Owning beats the level: at level 3 an offer of level 5 is locked while unowned and open once
  // owned. Reaching level 5 exactly unlocks it.
  const bool locked = !owned && level < offer.Level;
  setShown(&card, "Header/Driving", offer.Name == Prefs::CurrentTruck());
  setText(&card, "Header/Text", offer.Name);
  showPicture(card.find("Truck"), pictureOf(offer), locked ? kLockedTruckAlpha : 1.0f);
  setShown(&card, "Price/Owned", owned);
  setShown(&card, "Price/Value", !owned);
  setShown(&card, "Lvl", locked);
  if (locked) setText(&card, "Lvl/Text", levelText(offer.Level));
  if (!owned) setText(&card, "Price/Value", KoraTools::MoneyStr(offer.Price));
  setText(&card, "HP/Value", std::to_string(offer.Hp) + " HP");
  card.name(offer.Name);
  // Locked trucks open the detail panel too, where showDetailButtons keeps both buttons hidden.
  detail::bind(&card, "", *this, [this, name = offer.Name] { ShowDetail(name); });
}

void TruckList::buildTrailerCards() {
  lh::GameObject* trailers = panel() ? panel()->find("Trailers") : nullptr;
  lh::GameObject* content = trailers ? trailers->find(kContent) : nullptr;
  if (!content || !sampleTrailer) return;
  detail::destroyChildren(content);
  const int level = Prefs::Level();
  for (std::size_t i = 0; i < Trailers.size(); ++i) {
    lh::GameObject& card = lh::instantiate(*sampleTrailer, *content);
    card.setActive(true);
    card.name(Trailers[i].Name);
    place(card, {kTrailerX, kTrailerFirstY - kTrailerRowHeight * float(i)});
    fillTrailerCard(card, Trailers[i], level);
  }
  setContentHeight(content, float(Trailers.size()) * kTrailerRowHeight + 20.0f);
}

void TruckList::fillTrailerCard(lh::GameObject& card, const Truck& offer, int level) {
  const bool owned = Prefs::GetTruckBought(offer.Name);
  const bool locked = !owned && level < offer.Level;
  setText(&card, "Header/Text", offer.Name);
  showPicture(card.find("Truck"), pictureOf(offer), locked ? kLockedTrailerAlpha : 1.0f);
  // The old handler goes first and a new one comes only for a trailer that can be bought, so owned
  // and locked cards are left without one. There is no detail step: the press goes straight to
  // BuyTrailer.
  detail::unbind(&card, "");
  setShown(&card, "Price/Owned", owned);
  setShown(&card, "Price/Value", !owned);
  setShown(&card, "Lvl", locked);
  if (locked) setText(&card, "Lvl/Text", levelText(offer.Level));
  if (!owned && !locked)
    detail::bind(&card, "", *this, [this, name = offer.Name] { BuyTrailer(name, false); });
  if (!owned) setText(&card, "Price/Value", KoraTools::MoneyStr(offer.Price));
}

void TruckList::Close() { gameObject().setActive(false); }

// ---- the detail panel --------------------------------------------------------------------------

void TruckList::ShowDetail(const std::string& Name) {
  const std::optional<Truck> found = GetTruckByName(Name);
  lh::GameObject* detail = gameObject().find("Detail");
  if (!found || !detail) return;
  const Truck& t = *found;
  detail->setActive(true);
  lh::GameObject* panel = detail->find("Panel");
  showPicture(panel ? panel->find("Image") : nullptr, pictureOf(t), 1.0f);
  setText(panel, "Header/Text", t.Name);
  const bool owned = Prefs::GetTruckBought(t.Name);
  setShown(panel, "Header/Balance", !owned);
  if (!owned) setText(panel, "Header/Balance", "Balance: " + KoraTools::MoneyStr(Prefs::Money()));
  setShown(panel, "Price/Owned", owned);
  setShown(panel, "Price/Value", !owned);
  if (!owned) setText(panel, "Price/Value", KoraTools::MoneyStr(t.Price));
  // Hidden by default; showDetailButtons, called last, shows it again for a truck above the
  // player's level.
  setShown(panel, "Lvl", false);
  setText(panel, "Hp/Value", std::to_string(t.Hp));
  showDetailButtons(panel, t);
}

void TruckList::showDetailButtons(lh::GameObject* panel, const Truck& t) {
  // One panel serves every truck, so handlers carrying the last shown truck's name are taken off
  // before new ones are bound.
  detail::unbind(panel, "BuyButton");
  detail::unbind(panel, "DriveButton");
  const bool owned = Prefs::GetTruckBought(t.Name);
  if (Prefs::Level() < t.Level) {
    setShown(panel, "Lvl", true);
    setText(panel, "Lvl/Text", levelText(t.Level));
    setShown(panel, "BuyButton", false);
    setShown(panel, "DriveButton", false);
    return;
  }
  detail::bind(panel, "BuyButton", *this, [this, name = t.Name] { Buy(name, false); });
  detail::bind(panel, "DriveButton", *this, [this, name = t.Name] { Drive(name); });
  setShown(panel, "BuyButton", !owned);
  setShown(panel, "DriveButton", owned);
  if (lh::Button* drive = detail::buttonAt(panel, "DriveButton"))
    drive->interactable = t.Name != Prefs::CurrentTruck();
}

void to_json(nlohmann::json& json, const TruckList::Truck& offer) {
  json = {{"Name", offer.Name},
          {"Price", offer.Price},
          {"Hp", offer.Hp},
          {"Image", offer.Image},
          {"Level", offer.Level}};
}

void from_json(const nlohmann::json& json, TruckList::Truck& offer) {
  // Name has to be there: at() throws without it, while the other keys fall back to the defaults
  // given. The keys must match those in to_json.
  offer.Name = json.at("Name").get<std::string>();
  offer.Price = json.value("Price", 0.0f);
  offer.Hp = json.value("Hp", 0);
  offer.Image = json.value("Image", std::string());
  offer.Level = json.value("Level", 1);
}

}  // namespace lh::garage
