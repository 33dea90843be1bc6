#pragma once
// Every component type a driving-scene fixture may name, registered as the game does.
#include "app/Registration.h"

namespace lh::drive {

inline void registerDrivingSceneComponents() { lh::app::registerAllComponents(); }

}  // namespace lh::drive
