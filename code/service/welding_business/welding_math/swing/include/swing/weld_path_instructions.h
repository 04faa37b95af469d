#pragma once
// Small steps of the instruction generator built on the weld-path facade:
// resume points behind a pause, and two instruction inserters.

#include <array>
#include <vector>

#include "common/metatype/meta_instruction.h"

// The resume points `distance` metres back from pause_point on the seam piece
// whose taught points are base_point (two for a line, three for an arc: start,
// a point on the arc, end). Empty for a negative distance, another count of
// base points, or a back-off that fails.
std::vector<std::vector<double>> getFallbackPoint(const std::vector<std::array<double, 6>>& base_point,
                                                  const double& distance, const std::array<double, 6>& pause_point);

// Appends one instruction of `types` carrying `action`.
void insertLineToArcStart(std::vector<MetaInstructionType> types, Action action,
                          std::vector<MetaInstruction>& instructions);
// The same, with the action's dwell (standing_time) set to 1000.
void insertLineLaserOpenSleep(std::vector<MetaInstructionType> types, Action action,
                              std::vector<MetaInstruction>& instructions);
