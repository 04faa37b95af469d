#pragma once
// Restart of a stopped run: the seam starts again a given distance back along
// the move that was interrupted, with newly solved joint positions.

#include <vector>

#include "common/metatype/stop_parameters.h"
#include "common/metatype/weld_flow.h"
#include "weldingbusiness/robot_kinematics.h"

namespace weldingbusiness {

// Rewrites the start (and via) node of the stopped move and drops the nodes
// before it. Does nothing for stop line -1 or 1, and (with an error log) when
// no node has the stop line. Throws WeldSeamError when the restart cannot be
// made right: no robot link, no move before the stop node, a broken arc,
// a failed back-off or an unreachable backed-off pose.
void restartFromStop(std::vector<WeldNodeInfo>& nodes, const StopParameters& stop,
                     RobotKinematics* robot);

}  // namespace weldingbusiness
