// Arc weaving with a dwell along each edge of the weave.
#include <cmath>

#include "arc_weave.h"
#include "rollback/path_limits.h"
#include "swing/circularoscillation.h"

namespace weldpath {

namespace {

constexpr double kThinning = 0.0001;  // way points closer than this collapse with a zero dwell
constexpr double kSamePoint = 0.001;  // a straight-path point within this of a crescent end takes its orientation

}  // namespace

CircularOscillation::DwellSamples CircularOscillation::calculateIntersectionAndWeavePoints(
    const Point& pc, double r, double step_angle, double wait_angle, double angle_radians, const Matrix& T,
    const Point& normal_vector, double x_inner, double x_outer, double amplitude_inner, double amplitude_outer) const {
    DwellSamples samples;
    // The three lists grow together, so entry k of each belongs to the same arc angle; unlike the
    // dwell-free version, inner and outer samples share that angle.
    auto& [inner, outer, circle] = samples;
    // Twice the sweep is weighed against step plus dwell because each step-dwell cycle yields two
    // samples.
    if (!(wait_angle >= 0.0) || !isBoundedRepeat(2.0 * angle_radians, step_angle + wait_angle) || !(step_angle > 0.0))
        return samples;
    // Samples alternate a step and a dwell apart: pairs a dwell long, the pairs a step apart.
    double angle = -step_angle;
    bool after_dwell = true;
    while (true) {
        angle += after_dwell ? step_angle : wait_angle;
        if (!(angle <= angle_radians)) break;
        after_dwell = !after_dwell;
        const Point q = pointOnArcFrame(T, r, angle);
        inner.push_back(arc_weave::sidePoint(q, pc, normal_vector, x_inner, amplitude_inner, true));
        outer.push_back(arc_weave::sidePoint(q, pc, normal_vector, x_outer, amplitude_outer, false));
        circle.push_back(q);
    }
    return samples;
}

std::vector<Point> CircularOscillation::mergeVectorsAll(const std::vector<Point>& vec1,
                                                        const std::vector<Point>& vec2) const {
    std::vector<Point> merged;
    // Unlike mergeVectors, every vec1 entry is kept and vec2 entries beyond vec1's length are
    // dropped, so a vec1 that is one longer ends the result on its own last entry.
    for (std::size_t i = 0; i < vec1.size(); ++i) {
        merged.push_back(vec1[i]);
        if (i < vec2.size()) merged.push_back(vec2[i]);
    }
    return merged;
}

std::vector<Point> CircularOscillation::computeWaitMoonMiddlePoints(std::vector<Point> mid_points_all,
                                                                    std::vector<Point> road_points, double step,
                                                                    double moon_distance, double amplitude) const {
    const double percent = arc_weave::crescentDepth(step, moon_distance, amplitude);
    // Middle m moves from chord midpoint m towards the circle sample that ends its crossing, so
    // there are at most as many middles as midpoints.
    std::vector<Point> middle;
    // Circle sample 2m + 2 is where the crossing of chord midpoint m ends.
    for (std::size_t m = 0; m < mid_points_all.size() && 2 * m + 2 < road_points.size(); ++m)
        middle.push_back(arc_weave::moveTowards(*this, mid_points_all[m], road_points[2 * m + 2], percent));
    return middle;
}

CircularOscillation::PathResult CircularOscillation::getCircularArcSawtoothSwingingWaypoints(
    Pose start_point, Pose middle_point, Pose end_point, double amplitude_inner, double amplitude_outer, double step,
    double wait_step, double angle_input_degrees) const {
    const auto arc = arc_weave::setUp(*this, start_point, middle_point, end_point, angle_input_degrees);
    if (!arc || !arc_weave::isUsableWeave(*arc, step, wait_step, amplitude_inner, amplitude_outer))
        return {false, {}};
    // Step and dwell become angles by dividing by the radius.
    const auto [inner, outer, circle] = calculateIntersectionAndWeavePoints(
        arc->center, arc->radius, step / arc->radius, wait_step / arc->radius, arc->sweep, arc->T, arc->normal_point,
        calculateX(amplitude_inner, arc->tilt_degrees, arc->normal),
        calculateX(amplitude_outer, arc->tilt_degrees, arc->normal), amplitude_inner, amplitude_outer);
    const std::size_t n = circle.size();

    // Dwell inside, cross, dwell outside; the next group's first point closes the crossing back.
    std::vector<Point> way;
    // Sample pairs alternate sides: pair 0 (samples 0 and 1) is inside, pair 1 (samples 2 and 3)
    // outside, and so on, so each group of four holds one dwell on each side.
    if (n == 3) {
        way.push_back(inner[0]);
    } else {
        for (std::size_t g = 0; g < n / 4; ++g)
            way.insert(way.end(), {inner[4 * g], inner[4 * g + 1], outer[4 * g + 2], outer[4 * g + 3]});
        // A trailing pair (n % 4 of 2 or 3) adds only its first inner sample. Example: n = 6 gives
        // inner 0, inner 1, outer 2, outer 3, inner 4, while n = 5 adds nothing after the group.
        if (n % 4 == 2 || n % 4 == 3) way.push_back(inner[4 * (n / 4)]);
    }
    if (wait_step == 0.0 && !way.empty()) {
        // Without a dwell both samples of a pair coincide: keep one of each.
        std::vector<Point> thinned{way.front()};
        for (std::size_t i = 1; i < way.size(); ++i)
            if (weldpath::distance(way[i], thinned.back()) > kThinning) thinned.push_back(way[i]);
        way = std::move(thinned);
    }
    // With no samples the way is empty and the result is a success with no poses.
    auto poses = arc_weave::orientAlong(way, start_point, end_point);
    if (!poses) return {false, {}};
    return {true, std::move(*poses)};
}

CircularOscillation::DwellCrescentResult CircularOscillation::getArcCrescentMoonSwingWaypointsPoints(
    Pose start_point, Pose middle_point, Pose end_point, double amplitude_inner, double amplitude_outer, double step,
    double wait_step, double angle_input_degrees, double moon_distance) const {
    const DwellCrescentResult failed{false, {}, {}};
    const auto arc = arc_weave::setUp(*this, start_point, middle_point, end_point, angle_input_degrees);
    if (!arc || !arc_weave::isUsableWeave(*arc, step, wait_step, amplitude_inner, amplitude_outer) ||
        !std::isfinite(moon_distance))
        return failed;
    const double step_angle = step / arc->radius;
    const auto [inner, outer, circle] = calculateIntersectionAndWeavePoints(
        arc->center, arc->radius, step_angle, wait_step / arc->radius, arc->sweep, arc->T, arc->normal_point,
        calculateX(amplitude_inner, arc->tilt_degrees, arc->normal),
        calculateX(amplitude_outer, arc->tilt_degrees, arc->normal), amplitude_inner, amplitude_outer);
    const std::size_t n = outer.size();
    if (n == 0) return failed;

    // Crossing ends, each pair (start, end) in the direction of travel.
    std::vector<Point> cirpoint, mid_points, mid_points2;
    // Crossings start at sample 1, the end of the first inner dwell, so groups are counted from n
    // − 1. Example: n = 10 gives count 2 and rem 1, with crossings 1 to 2, 3 to 4, 5 to 6 and 7 to
    // 8.
    const std::size_t count = (n - 1) / 4;
    const std::size_t rem = (n - 1) % 4;
    for (std::size_t g = 0; g < count; ++g) {
        // Per group, inner 4g+1 to outer 4g+2 crosses outwards after the inner dwell, and outer
        // 4g+3 to inner 4g+4 crosses back after the outer dwell.
        cirpoint.insert(cirpoint.end(), {inner[4 * g + 1], outer[4 * g + 2], outer[4 * g + 3], inner[4 * g + 4]});
        mid_points.push_back((outer[4 * g + 2] + inner[4 * g + 1]) * 0.5);
        mid_points2.push_back((outer[4 * g + 3] + inner[4 * g + 4]) * 0.5);
    }
    // A remainder of 2 or 3 leaves room for one more outward crossing, whose end index 4·count + 2
    // is at most n − 1.
    if (rem == 2 || rem == 3) {
        cirpoint.insert(cirpoint.end(), {inner[4 * count + 1], outer[4 * count + 2]});
        mid_points.push_back((outer[4 * count + 2] + inner[4 * count + 1]) * 0.5);
    }
    const std::vector<Point> mid_points_all = mergeVectorsAll(mid_points, mid_points2);
    const std::vector<Point> all_middle_moon_points =
        computeWaitMoonMiddlePoints(mid_points_all, circle, step_angle, moon_distance, amplitude_inner);
    const std::size_t M = all_middle_moon_points.size();

    std::vector<Point> all_position_arc, all_position_line;
    for (std::size_t m = 0; m < M; ++m) {
        // Each crescent is the crossing's start, its pushed middle and its end; the straight path
        // visits each crossing's start and end in turn but stops at the start of the last
        // crossing.
        all_position_arc.insert(all_position_arc.end(), {cirpoint[2 * m], all_middle_moon_points[m], cirpoint[2 * m + 1]});
        all_position_line.push_back(cirpoint[2 * m]);
        if (m + 1 < M) all_position_line.push_back(cirpoint[2 * m + 1]);
    }
    // The tail after the last crossing dwells on one side: rem 1 ends with inner n−2 and n−1, rem
    // 3 with outer n−2 and n−1; rem 0 and 2 add nothing.
    if (rem == 1) all_position_line.insert(all_position_line.end(), {inner[n - 2], inner[n - 1]});
    if (rem == 3) all_position_line.insert(all_position_line.end(), {outer[n - 2], outer[n - 1]});

    auto arc_postures = arc_weave::orientAlong(all_position_arc, start_point, end_point);
    if (!arc_postures) return failed;
    // Without a dwell the crescents alone form the path and the straight list is empty.
    if (wait_step == 0.0) return {true, std::move(*arc_postures), {}};

    // The straight path takes the orientation of the crescent end it meets.
    std::vector<Pose> line_postures{arc_weave::withOrientation(inner[0], start_point)};
    for (std::size_t i = 0; i < all_position_line.size(); ++i) {
        const Point& p = all_position_line[i];
        const Pose* oriented = nullptr;
        for (std::size_t j = 0; j < all_position_arc.size() && !oriented; ++j)
            if (weldpath::distance(all_position_arc[j], p) < kSamePoint) oriented = &(*arc_postures)[j];
        if (!oriented) {
            // Only the final tail point may miss every crescent point, and it then takes the end
            // pose's orientation; a miss anywhere else fails the whole result.
            if (i + 1 != all_position_line.size()) return failed;
            oriented = &end_point;
        }
        line_postures.push_back(arc_weave::withOrientation(p, *oriented));
    }
    return {true, std::move(*arc_postures), std::move(line_postures)};
}

}  // namespace weldpath
