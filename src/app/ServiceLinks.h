#pragma once
// Joins the parts of the game that report to the games service through links: the damage's
// accident achievements, the garage's ownership achievements and the payout's reports.
namespace lh::app {

void connectGamesService();

}  // namespace lh::app
