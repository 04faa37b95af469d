#pragma once
// Seams as the plug-in stores them, for the benchmarks of the plug-in's road to the service.

#include <string>

#include "common/metatype/weld_flow.h"

namespace telm::bench {

// An air move, then lines with an arc of three nodes every tenth node, each weld node on a
// skill of its own. Currents in milliamperes as the plug-in stores them, or in amperes as the
// service gets them.
enum class Currents { Stored, Sent };
WeldFlowInfo benchSeam(int nodes, const std::string& name, Currents currents = Currents::Stored);

}  // namespace telm::bench
