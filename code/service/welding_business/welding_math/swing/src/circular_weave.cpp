// Arc weaving without dwell: sawtooth and crescent.
#include <algorithm>
#include <iostream>
#include <sstream>

#include "arc_weave.h"
#include "rollback/path_limits.h"
#include "swing/circularoscillation.h"

namespace weldpath {

std::vector<Point> CircularOscillation::calculateIntersectionPoints(const Point& pc, double r, double step_angle,
                                                                    double angle_radians, const Matrix& T,
                                                                    const Point& normal_vector, double x,
                                                                    double amplitude, bool direction) const {
    // Keeps only the side points; the circle samples are dropped.
    return calculateIntersectionAndWeavePoints(pc, r, step_angle, angle_radians, T, normal_vector, x, amplitude,
                                               direction)
        .first;
}

CircularOscillation::SidePoints CircularOscillation::calculateIntersectionAndWeavePoints(
    const Point& pc, double r, double step_angle, double angle_radians, const Matrix& T, const Point& normal_vector,
    double x, double amplitude, bool direction) const {
    SidePoints sides;
    // A negative or NaN sweep, or more steps than isBoundedRepeat allows, returns both lists
    // empty.
    if (!(angle_radians >= 0.0) || !isBoundedRepeat(angle_radians, step_angle)) return sides;
    // Example: a sweep of 1.0 rad and a step of 0.25 rad sample θ = 0, 0.25, 0.5, 0.75 and 1.0,
    // the end included when the summed steps land on it.
    for (double theta = 0.0; theta <= angle_radians; theta += step_angle) {
        // Outer samples sit half a step further along than inner ones, so interleaving the two
        // lists gives the zigzag; the last outer sample can lie up to half a step past the sweep.
        const double a = direction ? theta : theta + 0.5 * step_angle;
        const Point q = pointOnArcFrame(T, r, a);
        sides.first.push_back(arc_weave::sidePoint(q, pc, normal_vector, x, amplitude, direction));
        sides.second.push_back(q);
    }
    return sides;
}

std::vector<Point> CircularOscillation::mergeVectors(const std::vector<Point>& vec1,
                                                     const std::vector<Point>& vec2) const {
    std::vector<Point> merged;
    // Entries past the shorter list are dropped, so the result alternates vec1 and vec2 and has an
    // even length.
    const std::size_t n = std::min(vec1.size(), vec2.size());
    merged.reserve(2 * n);
    for (std::size_t i = 0; i < n; ++i) {
        merged.push_back(vec1[i]);
        merged.push_back(vec2[i]);
    }
    return merged;
}

std::vector<Point> CircularOscillation::computeMoonMiddlePoints(std::vector<Point> mid_points_all,
                                                                std::vector<Point> road_points, double step,
                                                                double moon_distance, double amplitude) const {
    const double percent = arc_weave::crescentDepth(step, moon_distance, amplitude);
    // One middle point per pair of neighbouring entries, so the result has one fewer than the
    // shorter input.
    std::vector<Point> middle;
    // Road sample k lies about a quarter step past the swing of chord midpoint k - 1.
    for (std::size_t k = 1; k < mid_points_all.size() && k < road_points.size(); ++k)
        middle.push_back(arc_weave::moveTowards(*this, mid_points_all[k - 1], road_points[k], percent));
    return middle;
}

std::vector<Point> CircularOscillation::getMoonRoad_Points(std::vector<Point> inner_points,
                                                           std::vector<Point> outer_points,
                                                           std::vector<Point> all_middle_moon_points) const {
    const std::size_t n = inner_points.size();
    // Even entries of middle belong to the crossing from inner i to outer i, odd ones to the
    // crossing from outer i back to inner i + 1, matching how the crescent caller interleaves its
    // chord midpoints.
    const auto& middle = all_middle_moon_points;
    // Swings from the inner to the outer side, and back.
    std::vector<Point> outward, inward;
    // Triple i runs inner i, middle 2i, outer i, for i up to n − 2.
    for (std::size_t i = 0; n >= 2 && i + 2 <= n; ++i) {
        if (i < inner_points.size() && 2 * i < middle.size() && i < outer_points.size()) {
            outward.insert(outward.end(), {inner_points[i], middle[2 * i], outer_points[i]});
        }
    }
    // Each outward point is written to standard output, one line per point.
    for (const Point& p : outward) {
        std::ostringstream line;  // written in one piece: standard output is shared with the log
        line << "all_points_1: (" << p.x << ", " << p.y << ", " << p.z << ")\n";
        std::cout << line.str() << std::flush;
    }
    // Triple i runs outer i, middle 2i + 1, inner i + 1, for one triple fewer than outward.
    for (std::size_t i = 0; n > 2 && i + 3 <= n; ++i) {
        if (i < outer_points.size() && 2 * i + 1 < middle.size() && i + 1 < inner_points.size()) {
            inward.insert(inward.end(), {outer_points[i], middle[2 * i + 1], inner_points[i + 1]});
        }
    }
    std::vector<Point> road;
    const std::size_t triples = std::min(outward.size(), inward.size()) / 3;
    // Example with n = 4: outward holds O0, O1, O2 and inward I0, I1, so the loop gives O0 I0 O1
    // I1; with n = 2 the loop adds nothing.
    for (std::size_t t = 0; t < triples; ++t) {
        road.insert(road.end(), outward.begin() + 3 * t, outward.begin() + 3 * t + 3);
        road.insert(road.end(), inward.begin() + 3 * t, inward.begin() + 3 * t + 3);
    }
    // With the crescent caller's inputs, outward has one triple more than inward, and that last
    // triple goes on the end here.
    if (outward.size() > 2) road.insert(road.end(), outward.end() - 3, outward.end());
    return road;
}

CircularOscillation::PathResult CircularOscillation::getCircularArcSawtoothSwingingWaypoints(
    Pose start_point, Pose middle_point, Pose end_point, double amplitude_inner, double amplitude_outer, double step,
    double angle_input_degrees) const {
    const auto arc = arc_weave::setUp(*this, start_point, middle_point, end_point, angle_input_degrees);
    if (!arc || !arc_weave::isUsableWeave(*arc, step, 0.0, amplitude_inner, amplitude_outer)) return {false, {}};
    // Each side gets its own offset out of the plane because x scales with the amplitude.
    const double x_inner = calculateX(amplitude_inner, arc->tilt_degrees, arc->normal);
    const double x_outer = calculateX(amplitude_outer, arc->tilt_degrees, arc->normal);
    // Arc length to angle: a step of 5 on a radius of 50 is 0.1 rad.
    const double step_angle = step / arc->radius;

    const auto inner = calculateIntersectionPoints(arc->center, arc->radius, step_angle, arc->sweep, arc->T,
                                                   arc->normal_point, x_inner, amplitude_inner, true);
    const auto outer = calculateIntersectionPoints(arc->center, arc->radius, step_angle, arc->sweep, arc->T,
                                                   arc->normal_point, x_outer, amplitude_outer, false);
    // Interleaving gives inner 0, outer 0, inner 1, …; orientations follow the sample index, not
    // the arc angle.
    auto poses = arc_weave::orientAlong(mergeVectors(inner, outer), start_point, end_point);
    if (!poses) return {false, {}};
    return {true, std::move(*poses)};
}

CircularOscillation::PathResult CircularOscillation::getArcCrescentMoonSwingWaypointsPoints(
    Pose start_point, Pose middle_point, Pose end_point, double amplitude, double step, double angle_input_degrees,
    double moon_distance) const {
    const auto arc = arc_weave::setUp(*this, start_point, middle_point, end_point, angle_input_degrees);
    if (!arc || !arc_weave::isUsableWeave(*arc, step, 0.0, amplitude, amplitude) || !std::isfinite(moon_distance))
        return {false, {}};
    // Both sides share one amplitude, so one tilt offset serves both.
    const double x = calculateX(amplitude, arc->tilt_degrees, arc->normal);
    const double step_angle = step / arc->radius;

    const auto [inner, inner_circle] = calculateIntersectionAndWeavePoints(
        arc->center, arc->radius, step_angle, arc->sweep, arc->T, arc->normal_point, x, amplitude, true);
    const auto [outer, outer_circle] = calculateIntersectionAndWeavePoints(
        arc->center, arc->radius, step_angle, arc->sweep, arc->T, arc->normal_point, x, amplitude, false);
    const std::vector<Point> road_circle = mergeVectors(inner_circle, outer_circle);

    // mid_points holds the midpoint of each inner-to-outer crossing at the same index, and
    // mid_points2 the midpoint of each outer-to-next-inner crossing, which has one entry fewer.
    const std::size_t n = std::min(inner.size(), outer.size());
    std::vector<Point> mid_points, mid_points2;
    for (std::size_t i = 0; i < n; ++i) {
        mid_points.push_back((outer[i] + inner[i]) * 0.5);
        if (i + 1 < n) mid_points2.push_back((outer[i] + inner[i + 1]) * 0.5);
    }
    const auto middle =
        computeMoonMiddlePoints(mergeVectors(mid_points, mid_points2), road_circle, step_angle, moon_distance, amplitude);
    const auto road = getMoonRoad_Points(inner, outer, middle);

    auto poses = arc_weave::orientAlong(road, start_point, end_point);
    if (!poses) {
        std::cout << "Interpolation posture error\n" << std::flush;
        return {false, {}};
    }
    // The caller's exact start and end poses bracket the weave.
    poses->insert(poses->begin(), start_point);
    poses->push_back(end_point);
    return {true, std::move(*poses)};
}

}  // namespace weldpath
