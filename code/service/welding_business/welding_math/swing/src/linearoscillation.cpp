/*
 * Builds straight-seam weave paths and seam helpers for LinearOscillation. Each builder checks its
 * two six-value poses and makes a frame with getWeldingPlane, with x along the seam from the begin
 * position, turned about x by angle. It lays points out as along and across offsets in that frame,
 * maps them to world poses with calculateWeldPose, then overwrites each orientation with one
 * interpolated or copied from the begin and end poses. Sawtooth and crescent paths run begin pose,
 * weave points, end pose; intermittent welding returns interior seam points only; the rollback
 * projects a point onto the seam and backs it off towards the start.
 */
#include "swing/linearoscillation.h"

#include <Eigen/Geometry>

#include <climits>
#include <cmath>
#include <stdexcept>

#include "rollback/path_limits.h"
#include "rollback/pose_rotation.h"
#include "rollback/weld_path_geometry.h"

namespace weldpath {

namespace {

bool isFiniteNumber(double v) { return std::isfinite(v); }

double seamLength(const LinearOscillation::Pose& a, const LinearOscillation::Pose& b) {
    return distance(positionOf(a), positionOf(b));
}

bool arePoses(const LinearOscillation::Pose& a, const LinearOscillation::Pose& b) {
    return a.size() == 6 && b.size() == 6;
}

}  // namespace

LinearOscillation::PathResult LinearOscillation::obtainSawtoothOscillationWaypoints(
    const Pose& weave_begin, const Pose& weave_end, double angle, double welding_speed, double frequency,
    double hold_distance, double amplitude, int direction) const {
    if (!arePoses(weave_begin, weave_end)) return {false, {}};
    // NaN fails every comparison here, so it is rejected along with non-positive speed or
    // frequency and negative hold or amplitude.
    if (!(welding_speed > 0.0) || !(frequency > 0.0) || !(hold_distance >= 0.0) || !(amplitude >= 0.0) ||
        !isFiniteNumber(hold_distance) || !isFiniteNumber(amplitude))
        return {false, {}};

    const Pose plane = getWeldingPlane(weave_begin, weave_end, angle);
    // A zero-length seam, or a tool axis along the seam, makes calculateNormalize divide by zero,
    // and that NaN is caught here.
    if (isNanVector(plane)) return {false, {}};

    // Speed over frequency is the travel per weave period, scaled by 1/1000 like the hold distance
    // and the amplitude.
    const double step = welding_speed / frequency / 1000.0;
    const double h = hold_distance / 1000.0;
    // Each period holds two dwells of length h and two crossings that share s; when the dwells
    // fill the step, the crossings shrink to zero and the period becomes 2h.
    double s = step - h - h;
    double actual_step = step;
    if (!(s > 0.0)) {
        s = 0.0;
        actual_step = 2.0 * h;
    }
    // Four points per period: the period count must stay far from int range.
    if (!isBoundedRepeat(4.0 * seamLength(weave_begin, weave_end), actual_step)) return {false, {}};
    // Periods are truncated, so the remainder of the seam is covered by the jump to weave_end.
    const int n = getNumberOfPeriods(weave_begin, weave_end, actual_step);
    const int total_points = 4 * n + 4;
    // amplitude is peak to peak, with the sides at ±amplitude/2; direction 0 swaps the two sides.
    double A = amplitude * 0.5 / 1000.0;
    if (direction == 0) A = -A;

    std::vector<Pose> path;
    path.reserve(static_cast<std::size_t>(total_points) + 1);
    path.push_back(weave_begin);
    for (int i = 1; i < total_points; ++i) {
        const int phase = i % 4;
        // Without a hold, phases 0 and 2 repeat the previous point's position and are skipped.
        if (h == 0.0 && (phase == 0 || phase == 2)) continue;
        // Example with s = 4 and h = 1: i = 1 to 8 give along 1, 2, 4, 5, 7, 8, 10, 11 with sides
        // +, +, −, −, +, +, −, −, so each side dwells h, each crossing covers s/2, and one period
        // advances s + 2h = 6.
        const double along = (i % 2 == 1) ? i * s * 0.25 + ((i - 1) / 2) * h : (i - 1) * s * 0.25 + (i / 2) * h;
        const double across = (phase == 1 || phase == 2) ? A : -A;
        // The offset is taken in the plane frame; the orientation calculateWeldPose returns is
        // then replaced by the interpolated one.
        Pose pose = calculateWeldPose(plane, {along, across, 0, 0, 0, 0});
        attitudeAssignment(weave_begin, weave_end, pose, static_cast<double>(i) / total_points);
        path.push_back(std::move(pose));
    }
    path.push_back(weave_end);
    return {true, std::move(path)};
}

LinearOscillation::PathResult LinearOscillation::obtainSwingWaypointCrescentMoon(
    const Pose& weave_begin, const Pose& weave_end, double angle, double welding_speed, double frequency,
    double /*hold_distance*/, double amplitude, int direction) const {
    if (!arePoses(weave_begin, weave_end)) return {false, {}};
    // A zero amplitude makes the crescent chord parallel to the seam: no middle point.
    if (!(welding_speed > 0.0) || !(frequency > 0.0) || !(amplitude > 0.0) || !isFiniteNumber(amplitude))
        return {false, {}};

    const Pose plane = getWeldingPlane(weave_begin, weave_end, angle);
    if (isNanVector(plane)) return {false, {}};

    // Here speed over frequency is scaled by 1/1200, and the hold distance plays no part.
    const double step = welding_speed / frequency / 1200.0;
    if (!isBoundedRepeat(seamLength(weave_begin, weave_end), step)) return {false, {}};
    const int n = getNumberOfPeriods(weave_begin, weave_end, step);
    const double depth = 0.7200000000000001 * step;
    const double A = 0.5 * amplitude / 1000.0;
    // Each iteration spans two steps, so n steps give n / 2 crescents, with i running from 1 to
    // total_points − 1.
    const int total_points = n / 2;

    std::vector<Pose> path;
    path.push_back(weave_begin);
    bool is_first_circle = true;
    for (int i = 1; i < total_points; ++i) {
        // Sides alternate each iteration and y3 = −y1, so this chord's end becomes the next
        // chord's start and is not added separately.
        double y1 = is_first_circle ? A : -A;
        is_first_circle = !is_first_circle;
        if (direction == 0) y1 = -y1;
        const double x1 = (2 * i - 1) * step;
        const double x3 = (2 * i + 1) * step;
        const double y3 = -y1;
        const double mx = (x1 + x3) / 2.0;
        const double my = (y1 + y3) / 2.0;
        const double slope = (y3 - y1) / (x3 - x1);
        const double normal_slope = -1.0 / slope;
        // The middle lies on the chord's perpendicular bisector, depth from the midpoint and
        // always towards +x. Example: step 1, A 1, i = 1 give the chord (1, 1) to (3, −1),
        // midpoint (2, 0), normal slope 1 and a middle of about (2.509, 0.509).
        const double x2 = mx + depth / std::sqrt(normal_slope * normal_slope + 1.0);
        const double y2 = normal_slope * (x2 - mx) + my;

        // Both points of a crescent take the same orientation fraction.
        const double alpha = static_cast<double>(i) / total_points;
        Pose first = calculateWeldPose(plane, {x1, y1, 0, 0, 0, 0});
        Pose second = calculateWeldPose(plane, {x2, y2, 0, 0, 0, 0});
        attitudeAssignment(weave_begin, weave_end, first, alpha);
        attitudeAssignment(weave_begin, weave_end, second, alpha);
        path.push_back(std::move(first));
        path.push_back(std::move(second));
    }
    path.push_back(weave_end);
    return {true, std::move(path)};
}

std::pair<bool, LinearOscillation::Pose> LinearOscillation::getLineRollbackPoint(const Pose& current_point,
                                                                                 const Pose& start_point,
                                                                                 const Pose& end_point,
                                                                                 double fallback_distance) const {
    // Current and end only lend positions; the start must be a full pose because its orientation
    // is returned.
    if (current_point.size() < 3 || start_point.size() != 6 || end_point.size() < 3) return {false, {}};
    const Point C = positionOf(current_point), S = positionOf(start_point), E = positionOf(end_point);
    const Point seam = E - S;
    const double seam_squared = dotProduct(seam, seam);
    // A zero-length seam, or a foot point on the start, leaves only the start.
    if (seam_squared == 0.0) return {true, start_point};
    // Projects the current point onto the seam line: k is the foot's share of the seam, and it is
    // negative when the point lies behind the start.
    const double k = dotProduct(C - S, seam) / seam_squared;
    const Point F = S + seam * k;
    const double modulus_length_an = distance(F, S);
    if (modulus_length_an == 0.0) return {true, start_point};
    // The result sits max(0, |SF| − fallback) from the start towards the foot. Example: S (0, 0,
    // 0), E (10, 0, 0), C (6, 2, 0) and fallback 2 give F (6, 0, 0), scale 4/6 and the result (4,
    // 0, 0). A fallback beyond |SF| yields the start, and a NaN fallback makes std::max return 0,
    // which also yields the start.
    const double scale = std::max(0.0, (modulus_length_an - fallback_distance) / modulus_length_an);
    const Point position = S + (F - S) * scale;
    return {true, {position.x, position.y, position.z, start_point[3], start_point[4], start_point[5]}};
}

LinearOscillation::PathResult LinearOscillation::getLinearIntermittentWeldingPoint(const Pose& weave_begin,
                                                                                   const Pose& weave_end,
                                                                                   const double& spacing) const {
    if (!arePoses(weave_begin, weave_end)) return {false, {}};
    const Pose plane = getWeldingPlane(weave_begin, weave_end, 0.0);
    if (isNanVector(plane)) return {false, {}};
    // spacing is used as given, without the 1/1000 scaling of the weave builders.
    if (!isBoundedRepeat(seamLength(weave_begin, weave_end), spacing)) return {false, {}};
    const int n = getNumberOfPeriods(weave_begin, weave_end, spacing);
    std::vector<Pose> points;
    // Only interior points: a seam of 1.0 with spacing 0.3 gives n = 3 and points at 0.3 and 0.6,
    // and neither end pose is included.
    for (int i = 1; i < n; ++i) {
        Pose pose = calculateWeldPose(plane, {i * spacing, 0, 0, 0, 0, 0});
        // Every point keeps the begin orientation rather than an interpolated one.
        modifyPosture(weave_begin, pose);
        points.push_back(std::move(pose));
    }
    return {true, std::move(points)};
}

LinearOscillation::Pose LinearOscillation::getWeldingPlane(const Pose& a, const Pose& b, const double& angle) const {
    // x runs along the seam, y = tool z × x lies across it, and z = x × y completes a right-handed
    // frame; the frame is then turned about its own x axis by angle radians and placed at a's
    // position.
    const std::vector<double> x = calculateNormalize(calculatetheXAxisOfTheWeldingPlane(a, b));
    const std::vector<double> tool_axis = calculationToolZAxisvector(a);
    const std::vector<double> y = calculateNormalize(calculateCrossProduct(tool_axis, x));
    const std::vector<double> z = calculateNormalize(calculateCrossProduct(x, y));
    const std::vector<double> r = materixMultiply(mergeIntoMatrix(x, y, z), planeRotatesAroundX(angle));
    const HomogeneousMatrix transform{{r[0], r[1], r[2], a[0]},
                                      {r[3], r[4], r[5], a[1]},
                                      {r[6], r[7], r[8], a[2]},
                                      {0.0, 0.0, 0.0, 1.0}};
    return matrixToPose(transform);
}

std::vector<double> LinearOscillation::calculatetheXAxisOfTheWeldingPlane(const Pose& weave_begin,
                                                                          const Pose& weave_end) const {
    return {weave_end[0] - weave_begin[0], weave_end[1] - weave_begin[1], weave_end[2] - weave_begin[2]};
}

std::vector<double> LinearOscillation::calculationToolZAxisvector(const Pose& tcp_pose) const {
    Pose orientation_only = tcp_pose;
    orientation_only[0] = orientation_only[1] = orientation_only[2] = 0.0;
    // The rotation matrix's third column is the tool z axis in base coordinates.
    const HomogeneousMatrix m = poseToMatrix(orientation_only);
    return {m[0][2], m[1][2], m[2][2]};
}

std::vector<double> LinearOscillation::calculateNormalize(const std::vector<double>& a) const {
    // There is no zero check, so a zero vector gives NaN components, which callers catch with
    // isNanVector.
    const double length = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    return {a[0] / length, a[1] / length, a[2] / length};
}

std::vector<double> LinearOscillation::calculateCrossProduct(const std::vector<double>& a,
                                                             const std::vector<double>& b) const {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

std::vector<double> LinearOscillation::mergeIntoMatrix(const std::vector<double>& x, const std::vector<double>& y,
                                                       const std::vector<double>& z) const {
    // Row-major 3×3 with x, y and z as its columns.
    return {x[0], y[0], z[0], x[1], y[1], z[1], x[2], y[2], z[2]};
}

std::vector<double> LinearOscillation::planeRotatesAroundX(double angle) const {
    const double c = std::cos(angle), s = std::sin(angle);
    return {1, 0, 0, 0, c, -s, 0, s, c};
}

std::vector<double> LinearOscillation::materixMultiply(const std::vector<double>& lhs,
                                                       const std::vector<double>& rhs) const {
    if (lhs.size() != 9 || rhs.size() != 9) return std::vector<double>(6, 0.0);
    std::vector<double> product(9, 0.0);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) product[i * 3 + j] += lhs[i * 3 + k] * rhs[k * 3 + j];
    return product;
}

LinearOscillation::HomogeneousMatrix LinearOscillation::poseToMatrix(const Pose& target_pose) const {
    const Eigen::Matrix3d r = rpyToQuaternion(target_pose[3], target_pose[4], target_pose[5]).toRotationMatrix();
    HomogeneousMatrix m(4, std::vector<double>(4, 0.0));
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) m[i][j] = r(i, j);
        m[i][3] = target_pose[i];
    }
    m[3][3] = 1.0;
    return m;
}

LinearOscillation::Pose LinearOscillation::matrixToPose(const HomogeneousMatrix& m) const {
    constexpr double eps = 1e-16;
    constexpr double pi = 3.141592653589793;
    double roll = 0.0, pitch = 0.0, yaw = 0.0;
    // When m00 and m10 both vanish, the pitch is ±90° and yaw cannot be separated from roll, so
    // yaw is set to 0 and roll is taken from the second row.
    if (std::fabs(m[0][0]) < eps && std::fabs(m[1][0]) < eps) {
        yaw = 0.0;
        pitch = std::atan2(-m[2][0], m[0][0]);
        roll = std::atan2(-m[1][2], m[1][1]);
    } else {
        // Z-Y-X extraction: yaw from the first column's x and y, pitch from −m20 against their
        // length, roll from the third row.
        yaw = std::atan2(m[1][0], m[0][0]);
        pitch = std::atan2(-m[2][0], std::sqrt(m[0][0] * m[0][0] + m[1][0] * m[1][0]));
        roll = std::atan2(m[2][1], m[2][2]);
    }
    // The angles are held as single-precision degrees on the way back.
    const float rpy_info[3] = {static_cast<float>(roll * 180.0 / pi), static_cast<float>(pitch * 180.0 / pi),
                               static_cast<float>(yaw * 180.0 / pi)};
    return {m[0][3],
            m[1][3],
            m[2][3],
            static_cast<double>(rpy_info[0]) / 180.0 * pi,
            static_cast<double>(rpy_info[1]) / 180.0 * pi,
            static_cast<double>(rpy_info[2]) / 180.0 * pi};
}

int LinearOscillation::getNumberOfPeriods(const Pose& weave_begin, const Pose& weave_end, double step) const {
    const double periods = seamLength(weave_begin, weave_end) / step;
    // Non-finite ratios, such as one from a zero step, give 0 periods; finite ones are clamped to
    // int range and truncated toward zero.
    if (!std::isfinite(periods)) return 0;
    if (periods >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (periods <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(periods);
}

LinearOscillation::FixedPose LinearOscillation::vectorToArray(const std::vector<double>& vec) const {
    // This throw reaches the callers of calculateWeldPose when either pose does not hold six
    // values.
    if (vec.size() != 6) throw std::invalid_argument("Vector must contain exactly 6 elements.");
    return {vec[0], vec[1], vec[2], vec[3], vec[4], vec[5]};
}

std::vector<double> LinearOscillation::arrayToVector(const FixedPose& arr) const {
    return {arr.begin(), arr.end()};
}

void LinearOscillation::modifyPosture(const Pose& source, Pose& target) const {
    // Poses of the wrong size are left unchanged without error.
    if (source.size() != 6 || target.size() != 6) return;
    target[3] = source[3];
    target[4] = source[4];
    target[5] = source[5];
}

bool LinearOscillation::isNanVector(const std::vector<double>& vec) const {
    for (double v : vec)
        if (v != v) return true;
    return false;
}

LinearOscillation::Pose LinearOscillation::calculateWeldPose(const Pose& welding_plan, Pose point) const {
    // Maps point, given in the plane's frame, into world coordinates.
    return arrayToVector(poseTrans2(vectorToArray(point), vectorToArray(welding_plan)));
}

LinearOscillation::FixedPose LinearOscillation::poseTrans2(const FixedPose& f_b_a, const FixedPose& f_c_b) const {
    const Eigen::Quaterniond q_ba = rpyToQuaternion(f_b_a[3], f_b_a[4], f_b_a[5]);
    const Eigen::Quaterniond q_cb = rpyToQuaternion(f_c_b[3], f_c_b[4], f_c_b[5]);
    // Position: rotate the local point by the plane's orientation and add the plane's origin.
    // Orientation: the plane's rotation followed by the point's.
    const Eigen::Vector3d p = q_cb * Eigen::Vector3d(f_b_a[0], f_b_a[1], f_b_a[2]) +
                              Eigen::Vector3d(f_c_b[0], f_c_b[1], f_c_b[2]);
    const auto rpy = rotationToRpyYawPositive((q_cb * q_ba).toRotationMatrix());
    return {p.x(), p.y(), p.z(), rpy[0], rpy[1], rpy[2]};
}

LinearOscillation::Pose LinearOscillation::interpolatePose(const Pose& p1, const Pose& p2, double alpha) const {
    return weldpath::interpolatePose(p1, p2, alpha);
}

void LinearOscillation::attitudeAssignment(const Pose& weave_begin, const Pose& weave_end, Pose& target_point,
                                           double alpha) const {
    // Copies only the interpolated orientation and keeps target_point's position.
    modifyPosture(interpolatePose(weave_begin, weave_end, alpha), target_point);
}

}  // namespace weldpath
