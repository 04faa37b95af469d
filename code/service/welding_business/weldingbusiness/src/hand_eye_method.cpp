/*
 * Wraps the vision library's hand-eye calibration into a pair: a success flag, then the
 * sensor-to-tool result with its error. A failed calibration yields false, an empty vector and
 * error 0, whatever the library left in its outputs.
 */
#include "weldingbusiness/hand_eye_method.h"

#include "vision_math/hand_eye.h"

namespace weldingbusiness {

std::pair<bool, std::pair<std::vector<double>, double>> calibrateHandEye(
    int handeye_type, int sensor_type, const std::vector<double>& fp_in_base,
    const std::vector<std::vector<double>>& robot_pose_list,
    const std::vector<std::vector<double>>& sensor_point_list) {
    std::vector<double> sensor_to_tool;
    double error = 0.0;
    if (!telm::vision_math::calibrateHandEye(handeye_type, sensor_type, fp_in_base, robot_pose_list,
                                             sensor_point_list, sensor_to_tool, error))
        return {false, {{}, 0.0}};
    return {true, {sensor_to_tool, error}};
}

}  // namespace weldingbusiness
