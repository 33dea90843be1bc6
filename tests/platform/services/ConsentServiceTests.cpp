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
  pendingAnswer(false);
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(service.status(), LocalConsentService::Status::Denied);
  EXPECT_TRUE(service.canRequestAds()) << "a no still allows clips that are not personalised";

  dismissed = false;
  service.loadAndShowConsentFormIfRequired(
      [&](const std::optional<ConsentError>&) { dismissed = true; });
  frame();
  EXPECT_EQ(asked, 1) << "answered once, never asked again";
  EXPECT_TRUE(dismissed);
  EXPECT_EQ(PreferenceStore::current().getInt("consent"), 2);
}

TEST_F(Consent, WithoutADialogTheQuestionStaysOpenAndNoAdvertsAreAsked) {
  bool dismissed = false;
  service.loadAndShowConsentFormIfRequired(
      [&](const std::optional<ConsentError>&) { dismissed = true; });
  frame();
  EXPECT_TRUE(dismissed);
  EXPECT_FALSE(service.canRequestAds());
}

}  // namespace
}  // namespace lh
