// The job board's rows: one copy of the row template per offer, its texts, marks and picture.
#include "jobs/JobList.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Instantiate.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "state/KoraTools.h"
#include "state/Prefs.h"
#include "truck/models/CardPicture.h"

namespace lh::jobs {

namespace {

constexpr const char* kRows = "Jobs/ScrollView/Viewport/Content";
constexpr float kRowPitch = 168;
constexpr float kRowSlot = 170;

// The path is relative to the row, so the same one works in every copy; a missing object or label
// is skipped.
void setText(lh::GameObject& row, const char* path, const std::string& text) {
  lh::GameObject* object = row.find(path);
  if (auto* label = object ? object->getComponent<lh::Text>() : nullptr) label->text = text;
}

void setShown(lh::GameObject& row, const char* path, bool shown) {
  if (lh::GameObject* object = row.find(path)) object->setActive(shown);
}

}  // namespace

void JobList::destroyRows() {
  lh::GameObject* rows = at(kRows);
  if (!rows) return;
  // Destroying takes a row out of the list at once, so walk a copy.
  std::vector<lh::GameObject*> old;
  for (const auto& row : rows->children()) old.push_back(row.get());
  for (lh::GameObject* row : old) lh::destroy(*row);
}

// Only adds rows, so destroyRows has to run first or the old offers stay beside the new ones under
// the same names.
void JobList::buildRows() {
  lh::GameObject* rows = at(kRows);
  if (!rows || !sampleJob) return;
  const int level = state::Prefs::Level();
  for (std::size_t k = 0; k < jobs.size(); ++k) {
    const Job& offer = jobs[k];
    lh::GameObject& row = lh::instantiate(*sampleJob, *rows);
    // The name is how a row is found again: highlightRows compares it, and OpenJobList presses
    // "Job1".
    row.name("Job" + std::to_string(offer.JobID));
    row.setActive(true);
    // Rows are stacked downwards from -175, so the third one (k = 2) sits at -175 - 336 = -511.
    if (auto* rect = row.getComponent<lh::RectTransform>())
      rect->anchoredPosition = {25, -175 - kRowPitch * float(k)};
    fillRow(row, offer, level);
  }
  // The content's height follows the number of offers, which sets how far the list scrolls: 5
  // offers give 850.
  if (auto* rect = rows->getComponent<lh::RectTransform>())
    rect->sizeDelta = {1, kRowSlot * float(jobs.size())};
}

// Expects a fresh copy of the template. The marks are changed one way only, hiding "Lvl" or
// swapping NotOk for Ok, so filling a used row again could leave the previous offer's marks
// standing.
void JobList::fillRow(lh::GameObject& row, const Job& offer, int level) {
  setText(row, "Header/Text", "To " + offer.To);
  setText(row, "Reward/Value", state::KoraTools::MoneyStr(offer.Reward));
  setText(row, "Distance/Value", std::to_string(offer.Km) + " KM");
  setText(row, "Load/Value", offer.Load);
  setText(row, "Rating",
          state::KoraTools::MoneyStr(offer.Reward / float(offer.Km), true) + " / KM");
  if (level < offer.RequiredLevel) {
    setText(row, "Lvl/Text", "Lvl " + std::to_string(offer.RequiredLevel));
  } else {
    setShown(row, "Lvl", false);
  }
  // The Ok mark needs both the level and a bought entry under the trailer's name; otherwise the
  // template's own marks stay.
  if (level >= offer.RequiredLevel && state::Prefs::GetTruckBought(offer.Name)) {
    setShown(row, "IsOk/Ok", true);
    setShown(row, "IsOk/NotOk", false);
  }
  lh::GameObject* picture = row.find("Trailer");
  if (auto* image = picture ? picture->getComponent<lh::RawImage>() : nullptr)
    image->texture = offer.TrailerSprite;
  if (auto* button = row.getComponent<lh::Button>()) {
    button->onClick.removeAllListeners();
    // The id is captured by value because `offer` refers into `jobs`, whose contents may have
    // changed by the time of the click.
    button->onClick.addListener(*this, [this, id = offer.JobID] { ShowJob(id); });
  }
}

// Sets the highlight on every row that has an image, so the earlier choice goes out in the same
// pass; an id without a row clears them all.
void JobList::highlightRows(int JobID) {
  lh::GameObject* rows = at(kRows);
  if (!rows) return;
  const std::string chosen = "Job" + std::to_string(JobID);
  for (const auto& row : rows->children()) {
    if (auto* highlight = row->getComponent<lh::UiImage>())
      highlight->enabled(row->name() == chosen);
  }
}

lh::TextureHandle JobList::cardPicture(const std::string& model) {
  // A card is one render of the model; the board draws each trailer's once and keeps it.
  const auto known = pictures_.find(model);
  if (known != pictures_.end()) return known->second;
  const lh::TextureHandle picture = truck::renderCardPicture(model, {384, 240});
  pictures_.emplace(model, picture);
  return picture;
}

}  // namespace lh::jobs
