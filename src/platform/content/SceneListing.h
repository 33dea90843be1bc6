#pragma once
// A text listing of a tree: one object a line with its path, tag, layer, shown state and
// component types, depth first in child order.
#include "platform/core/GameObject.h"

#include <string>

namespace lh {

std::string listObjects(const GameObject& root);

}  // namespace lh
