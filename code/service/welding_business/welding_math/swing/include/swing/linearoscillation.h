#pragma once
// Way points along a straight seam: sawtooth weaving (optionally dwelling at
// each edge), crescent weaving, the back-off point before a stop, and evenly
// spaced points. Weave offsets are laid out in a welding-plane frame at the
// seam start and mapped to the base; orientations are interpolated between the
// seam's start and end orientations.
//
// Stateless: any thread may use a shared instance.

#include <array>
#include <utility>
#include <vector>

namespace weldpath {

class LinearOscillation {
public:
    using Pose = std::vector<double>;  // x, y, z (m), roll, pitch, yaw (rad)
    using FixedPose = std::array<double, 6>;
    using PathResult = std::pair<bool, std::vector<Pose>>;
    using HomogeneousMatrix = std::vector<std::vector<double>>;

    // Sawtooth weave: weave_begin, the weave points, weave_end. Units: angle in
    // rad, welding_speed in mm/s, frequency in Hz, hold_distance and amplitude
    // (whole weave width) in mm; direction 0 mirrors the weave. A degenerate
    // seam or welding plane, a non-positive speed or frequency, a negative dwell
    // or amplitude, or a seam needing more points than a path may hold gives
    // (false, empty).
    PathResult obtainSawtoothOscillationWaypoints(const Pose& weave_begin, const Pose& weave_end, double angle,
                                                  double welding_speed, double frequency, double hold_distance,
                                                  double amplitude, int direction) const;
    // Crescent weave, same arguments (hold_distance unused); amplitude must be
    // positive.
    PathResult obtainSwingWaypointCrescentMoon(const Pose& weave_begin, const Pose& weave_end, double angle,
                                               double welding_speed, double frequency, double hold_distance,
                                               double amplitude, int direction) const;
    // The point fallback_distance (m) back from the foot of current_point on the
    // seam, never before start_point, with start_point's orientation.
    std::pair<bool, Pose> getLineRollbackPoint(const Pose& current_point, const Pose& start_point,
                                               const Pose& end_point, double fallback_distance) const;
    // Interior points every `spacing` metres (end poses excluded), oriented as weave_begin.
    PathResult getLinearIntermittentWeldingPoint(const Pose& weave_begin, const Pose& weave_end,
                                                 const double& spacing) const;
    // Pose of the welding plane at a, x along a->b, turned by angle about x.
    Pose getWeldingPlane(const Pose& a, const Pose& b, const double& angle) const;

    // Building blocks.
    std::vector<double> calculatetheXAxisOfTheWeldingPlane(const Pose& weave_begin, const Pose& weave_end) const;
    std::vector<double> calculationToolZAxisvector(const Pose& tcp_pose) const;
    std::vector<double> calculateNormalize(const std::vector<double>& a) const;
    std::vector<double> calculateCrossProduct(const std::vector<double>& target_matrix_a,
                                              const std::vector<double>& target_matrix_b) const;
    std::vector<double> mergeIntoMatrix(const std::vector<double>& target_x, const std::vector<double>& target_y,
                                        const std::vector<double>& target_z) const;
    std::vector<double> planeRotatesAroundX(double angle) const;
    // 3x3 product of two row-major nine-value matrices; six zeros otherwise.
    std::vector<double> materixMultiply(const std::vector<double>& lhs, const std::vector<double>& rhs) const;
    HomogeneousMatrix poseToMatrix(const Pose& target_pose) const;
    // Angles pass through single-precision degrees on the way back.
    Pose matrixToPose(const HomogeneousMatrix& matrix) const;
    // Seam length / step truncated; 0 for a non-finite quotient, saturated at
    // the int range.
    int getNumberOfPeriods(const Pose& weave_begin, const Pose& weave_end, double step) const;
    // Throws std::invalid_argument unless vec holds exactly six values.
    FixedPose vectorToArray(const std::vector<double>& vec) const;
    std::vector<double> arrayToVector(const FixedPose& arr) const;
    void modifyPosture(const Pose& source, Pose& target) const;
    bool isNanVector(const std::vector<double>& vec) const;
    Pose calculateWeldPose(const Pose& welding_plan, Pose point) const;
    // Pose of T(f_c_b) * T(f_b_a).
    FixedPose poseTrans2(const FixedPose& f_b_a, const FixedPose& f_c_b) const;
    Pose interpolatePose(const Pose& p1, const Pose& p2, double alpha) const;
    void attitudeAssignment(const Pose& weave_begin, const Pose& weave_end, Pose& target_point, double alpha) const;
};

}  // namespace weldpath
