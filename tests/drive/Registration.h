#pragma once
// Every component type a driving-scene fixture may name, registered as the game does.
#include "app/Registration.h"

inline void registerDrivingSceneComponents() { lh::app::registerAllComponents(); }
