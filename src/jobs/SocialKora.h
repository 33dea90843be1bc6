#pragma once
// Reports the company's standing to the games service after a payout, once the statistics are
// saved: the completed jobs and the distance driven to their leaderboards, and each company
// achievement whose condition holds and that the service has not yet confirmed. A confirmation
// sets the achievement's saved flag; a failure leaves it clear, so the next payout reports it
// again. Signed out, nothing is reported.
namespace lh::jobs {

void SocialKora();

}  // namespace lh::jobs
