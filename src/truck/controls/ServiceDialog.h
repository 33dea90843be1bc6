#pragma once
// The service dialog "UI/RepairGas" that road assistance and the service stations share: a
// title, the offer's message, a pay button and, when the offer has one, a button that gives the
// same service for a rewarded video. Every opening binds both buttons afresh, so one dialog
// serves changing offers; the close button leaves without choosing.
#include <functional>
#include <string>

namespace lh {
class Scene;
}  // namespace lh

namespace lh::truck {

struct ServiceOffer {
  std::string title;             // "Road assistance"
  std::string message;           // the paid offer
  std::string videoAlternative;  // added to the message when a video is offered
  std::string payLabel;          // "Pay €1,000"
  std::function<void()> pay;
  // Shows the rewarded video; empty while no video can be shown, and then none is offered.
  std::function<void()> watch;
};

void openServiceDialog(lh::Scene& scene, ServiceOffer offer);
void closeServiceDialog(lh::Scene& scene);

}  // namespace lh::truck
