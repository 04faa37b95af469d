#pragma once
// The tree's slots and connections run their steps through the plug-in's one guard.
#include "global/guarded.h"

namespace WTree {
using welding::guarded;
}  // namespace WTree
