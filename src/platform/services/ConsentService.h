#pragma once
// The player's consent to adverts, asked once on this device and kept in the saved state. The
// contract follows the usual consent SDKs so a phone build can plug a real one in:
//   1. requestConsentInfoUpdate(parameters, done)  learns whether a form is required
//   2. loadAndShowConsentFormIfRequired(dismissed) shows it when it is, answers otherwise
//   3. canRequestAds()                             whether adverts may be asked for
//   4. showPrivacyOptionsForm(dismissed)            asks again, so the player can change the answer
// Answers arrive through the callbacks, never from inside the call (as SDK answers do).
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace lh {

struct ConsentRequestParameters {
  bool tagForUnderAgeOfConsent = false;
};

struct ConsentError {
  std::string message;
};

using ConsentCallback = std::function<void(const std::optional<ConsentError>&)>;

class ConsentService {
 public:
  virtual ~ConsentService() = default;

  // The service the game uses: a LocalConsentService until another one is installed.
  static ConsentService& current();
  static void install(std::unique_ptr<ConsentService> service);

  virtual void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                        ConsentCallback done) = 0;
  virtual void loadAndShowConsentFormIfRequired(ConsentCallback dismissed) = 0;
  virtual void showPrivacyOptionsForm(ConsentCallback dismissed) = 0;
  virtual bool canRequestAds() const = 0;
};

// Asks with a dialog of the game's own (set by the game through `presenter`), and keeps the
// answer under the store key "consent". Only a yes allows adverts; without a presenter the
// question stays open and no adverts are requested.
class LocalConsentService final : public ConsentService {
 public:
  enum class Status { Unknown, Granted, Denied };
  // Shows the question and calls `answer(true)` for yes, `answer(false)` for no.
  using Presenter = std::function<void(std::function<void(bool granted)> answer)>;

  void presenter(Presenter value) { presenter_ = std::move(value); }
  Status status() const;
  // Forgets the answer (a settings button may offer it).
  void reset();
  // Keeps an answer given elsewhere than in the dialog (the settings page's toggle).
  void answer(bool granted);

  void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                ConsentCallback done) override;
  void loadAndShowConsentFormIfRequired(ConsentCallback dismissed) override;
  // Asks again whatever was answered; without a presenter it answers with an error.
  void showPrivacyOptionsForm(ConsentCallback dismissed) override;
  bool canRequestAds() const override;

 private:
  void ask(ConsentCallback dismissed);

  Presenter presenter_;
};

}  // namespace lh
