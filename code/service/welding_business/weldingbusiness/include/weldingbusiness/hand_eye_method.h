#pragma once
// The seam sensor's hand-eye calibration as the service answers it.

#include <utility>
#include <vector>

namespace weldingbusiness {

// (true, (sensor-to-tool pose, error)) on success; (false, ([], 0.0)) when
// the robot math cannot calibrate from these data or this kind of sensor.
std::pair<bool, std::pair<std::vector<double>, double>> calibrateHandEye(
    int handeye_type, int sensor_type, const std::vector<double>& fp_in_base,
    const std::vector<std::vector<double>>& robot_pose_list,
    const std::vector<std::vector<double>>& sensor_point_list);

}  // namespace weldingbusiness
