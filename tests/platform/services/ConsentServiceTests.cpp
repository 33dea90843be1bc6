/*
 * Drives the local consent service through the question a player gets about adverts. A presenter
 * stands in for the dialog: it counts how often it is asked and keeps the answer function, so the
 * test decides when to reply. Some callbacks arrive only with the next engine frame, which is why
 * tests call frame() before looking at them. The answer is stored in the preference store, which
 * is opened anew for each test so that each one begins unanswered.
 */
#include "platform/core/Engine.h"
#include "platform/services/ConsentService.h"
#include "platform/store/PreferenceStore.h"

#include <gtest/gtest.h>

namespace lh {
namespace {

class Consent : public ::testing::Test {
 protected:
  void SetUp() override {
    Engine::instance().reset();
    PreferenceStore::openCurrent(":memory:");
  }
  void TearDown() override { Engine::instance().reset(); }
  void frame() { Engine::instance().frame(1.0 / 60); }
  LocalConsentService service;
};

TEST_F(Consent, FirstRunAsksOnceAndKeepsTheAnswer) {
  std::function<void(bool)> pendingAnswer;
  int asked = 0;
  service.presenter([&](std::function<void(bool)> answer) {
    ++asked;
    pendingAnswer = std::move(answer);
  });
  bool updated = false, dismissed = false;
  service.requestConsentInfoUpdate(
      {}, [&](const std::optional<ConsentError>& error) { updated = !error; });
  EXPECT_FALSE(updated) << "answers come later, never from inside the call";
  frame();
  ASSERT_TRUE(updated);
  EXPECT_FALSE(service.canRequestAds());

  service.loadAndShowConsentFormIfRequired(
      [&](const std::optional<ConsentError>& error) { dismissed = !error; });
  ASSERT_EQ(asked, 1);
  // The reply takes effect at once: the dismissal and the new status are checked without a frame
  // in between.
  pendingAnswer(false);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(service.status(), LocalConsentService::Status::Denied);
  EXPECT_FALSE(service.canRequestAds()) << "a no allows no adverts at all";

  dismissed = false;
  service.loadAndShowConsentFormIfRequired(
      [&](const std::optional<ConsentError>&) { dismissed = true; });
  // No form is shown this time, and the callback is still owed to the caller, so a frame is run to
  // deliver it.
  frame();
  EXPECT_EQ(asked, 1) << "answered once, never asked again";
  EXPECT_TRUE(dismissed);
  // A refusal is stored as 2, a value that saved preferences depend on.
  EXPECT_EQ(PreferenceStore::current().getInt("consent"), 2);
}

TEST_F(Consent, TheAnswerCanBeChangedLater) {
  std::function<void(bool)> pendingAnswer;
  int asked = 0;
  service.presenter([&](std::function<void(bool)> answer) {
    ++asked;
    pendingAnswer = std::move(answer);
  });
  // First answer, then the changed one, each taking effect when given.
  const struct { bool first, changed; } cases[] = {{true, false}, {false, true}, {true, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.first) + " then " + std::to_string(c.changed));
    // Forgets the answer from the previous case; otherwise the call below would not ask, and
    // pendingAnswer would be a used one.
    service.reset();
    asked = 0;
    service.loadAndShowConsentFormIfRequired([](const std::optional<ConsentError>&) {});
    pendingAnswer(c.first);
    EXPECT_EQ(service.canRequestAds(), c.first);
    bool dismissed = false;
    service.showPrivacyOptionsForm(
        [&](const std::optional<ConsentError>& error) { dismissed = !error; });
    // Once for the first form and once for this one. Unlike the form that is shown if required,
    // this one ignores that an answer exists.
    EXPECT_EQ(asked, 2) << "asked again although it was answered";
    pendingAnswer(c.changed);
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(service.canRequestAds(), c.changed);
  }
}

TEST_F(Consent, WithoutADialogTheAnswerCannotBeChanged) {
  std::optional<ConsentError> error;
  // No presenter was set, so the request ends in an error, not in silence.
  service.showPrivacyOptionsForm([&](const std::optional<ConsentError>& e) { error = e; });
  frame();
  EXPECT_TRUE(error.has_value());
}

TEST_F(Consent, WithoutADialogTheQuestionStaysOpenAndNoAdvertsAreAsked) {
  bool dismissed = false;
  service.loadAndShowConsentFormIfRequired(
      [&](const std::optional<ConsentError>&) { dismissed = true; });
  frame();
  // The caller is told to go on even though nobody could be asked; a game waiting for this
  // callback would otherwise hang. No answer counts as no permission.
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(service.canRequestAds());
}

}  // namespace
}  // namespace lh
