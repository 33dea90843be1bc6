#pragma once
// Joins the parts of the game that report to the games service but cannot include the service's
// users above them: the damage's accident achievements.
namespace lh::app {

void connectGamesService();

}  // namespace lh::app
