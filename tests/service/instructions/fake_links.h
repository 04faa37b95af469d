#pragma once
// Stand-ins for the robot controller and the welder's curve in the
// instruction-generation tests.

#include <cmath>
#include <string>
#include <vector>

#include "weldingbusiness/analog_set_values.h"
#include "weldingbusiness/robot_kinematics.h"
#include "weldingbusiness/weld_seam_error.h"

namespace instructions_test {

// Inverse kinematics answers qnear + pose, element by element, so a test
// sees which reference joints each solution was seeded with. The pose
// interpolation answers the first pose's position with a marker orientation.
struct FakeRobot : weldingbusiness::RobotKinematics {
    int ik_code = 0;
    int ik_calls = 0;
    int interpolation_calls = 0;
    double last_alpha = 0.0;
    std::vector<double> marker{0.5, 0.25, 0.125};

    int ik(const std::vector<double>& qnear, const std::vector<double>& pose,
           std::vector<double>& target_q) override {
        ++ik_calls;
        if (ik_code != 0) return ik_code;
        target_q.assign(6, 0.0);
        for (std::size_t i = 0; i < 6 && i < qnear.size() && i < pose.size(); ++i)
            target_q[i] = qnear[i] + pose[i];
        return 0;
    }
    std::vector<double> interpolatePose(const std::vector<double>& p1, const std::vector<double>&,
                                        double alpha) override {
        ++interpolation_calls;
        last_alpha = alpha;
        return {p1[0], p1[1], p1[2], marker[0], marker[1], marker[2]};
    }
};

// Current / 100 and voltage / 10; anything above 1000 is outside the curve.
struct FakeSetValues : weldingbusiness::AnalogSetValues {
    double current(double amperes) override { return checked(amperes, 100.0); }
    double voltage(double volts) override { return checked(volts, 10.0); }

private:
    static double checked(double value, double divisor) {
        if (value > 1000.0)
            throw weldingbusiness::WeldSeamError(std::to_string(int(value)) +
                                                 " is outside the curve");
        return value / divisor;
    }
};

}  // namespace instructions_test
