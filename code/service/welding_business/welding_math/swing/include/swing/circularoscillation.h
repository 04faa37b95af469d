#pragma once
// Weld-path geometry on arc segments: sawtooth and crescent weaving along an
// arc taught through three poses (with or without a dwell at each side), and
// the back-off points before a stop on an arc.
//
// Positions, amplitudes and steps in metres, tilt angles in degrees, other
// angles in radians. Stateless: any thread may use a shared instance. The
// crescent writes its diagnostics to standard output.

#include <array>
#include <tuple>
#include <utility>
#include <vector>

#include "rollback/weld_path_geometry.h"

namespace weldpath {

class CircularOscillation {
public:
    using PathResult = std::pair<bool, std::vector<Pose>>;
    using DwellCrescentResult = std::tuple<bool, std::vector<Pose>, std::vector<Pose>>;
    using SidePoints = std::pair<std::vector<Point>, std::vector<Point>>;
    using DwellSamples = std::tuple<std::vector<Point>, std::vector<Point>, std::vector<Point>>;

    // Sawtooth: inner points at every step, outer points half a step further.
    // The given start and end poses are not part of the list.
    PathResult getCircularArcSawtoothSwingingWaypoints(Pose start_point, Pose middle_point, Pose end_point,
                                                       double amplitude_inner, double amplitude_outer, double step,
                                                       double angle_input_degrees) const;
    // Sawtooth with a dwell of wait_step along each edge.
    PathResult getCircularArcSawtoothSwingingWaypoints(Pose start_point, Pose middle_point, Pose end_point,
                                                       double amplitude_inner, double amplitude_outer, double step,
                                                       double wait_step, double angle_input_degrees) const;
    // Crescent: start_point, the crescent pieces as consecutive (start,
    // middle, end) triples, end_point.
    PathResult getArcCrescentMoonSwingWaypointsPoints(Pose start_point, Pose middle_point, Pose end_point,
                                                      double amplitude, double step, double angle_input_degrees,
                                                      double moon_distance) const;
    // Crescent with dwell: (ok, crescent pieces as triples, straight path
    // through the crossing ends and dwells).
    DwellCrescentResult getArcCrescentMoonSwingWaypointsPoints(Pose start_point, Pose middle_point, Pose end_point,
                                                               double amplitude_inner, double amplitude_outer,
                                                               double step, double wait_step,
                                                               double angle_input_degrees,
                                                               double moon_distance) const;

    // Back-off points before stop_point on the arc start -> middle -> end:
    // num points from back_distance before the stop towards it, oriented by
    // their place on the arc; with back_distance 0 the one point halfway from
    // the stop to the end.
    PathResult getArcRollbackPoint(Pose start_point, Pose stop_point, Pose middle_point, Pose end_point,
                                   double back_distance, int num) const;
    void backPointsAddPosture(const std::vector<Point>& points, const Point& P1, const Point& P2,
                              const Circle& circle, const Pose& start_point, const Pose& end_point,
                              PathResult& result, double angle_circle, double angle_radians_p1_p2,
                              bool is_back_distance_zero) const;
    // Every arc point with the orientation of its place along the arc.
    std::vector<Pose> processPoints(const std::vector<Point>& road_points, const Point& start_point_position,
                                    const Point& circle_center, const Point& vec_start2center,
                                    double start2end_angle_radians, const Pose& start_point,
                                    const Pose& end_point) const;

    // Weave samples.
    std::vector<Point> calculateIntersectionPoints(const Point& pc, double r, double step_angle,
                                                   double angle_radians, const Matrix& T,
                                                   const Point& normal_vector, double x, double amplitude,
                                                   bool direction) const;
    SidePoints calculateIntersectionAndWeavePoints(const Point& pc, double r, double step_angle,
                                                   double angle_radians, const Matrix& T,
                                                   const Point& normal_vector, double x, double amplitude,
                                                   bool direction) const;
    DwellSamples calculateIntersectionAndWeavePoints(const Point& pc, double r, double step_angle,
                                                     double wait_angle, double angle_radians, const Matrix& T,
                                                     const Point& normal_vector, double x_inner, double x_outer,
                                                     double amplitude_inner, double amplitude_outer) const;
    std::vector<Point> mergeVectors(const std::vector<Point>& vec1, const std::vector<Point>& vec2) const;
    std::vector<Point> mergeVectorsAll(const std::vector<Point>& vec1, const std::vector<Point>& vec2) const;
    std::vector<Point> computeMoonMiddlePoints(std::vector<Point> mid_points_all, std::vector<Point> road_points,
                                               double step, double moon_distance, double amplitude) const;
    std::vector<Point> computeWaitMoonMiddlePoints(std::vector<Point> mid_points_all,
                                                   std::vector<Point> road_points, double step,
                                                   double moon_distance, double amplitude) const;
    std::vector<Point> getMoonRoad_Points(std::vector<Point> inner_points, std::vector<Point> outer_points,
                                          std::vector<Point> all_middle_moon_points) const;

    // Small geometry.
    Point norm(const Point& vector) const;  // unit vector; (0, 0, 0) for a zero vector
    std::array<double, 3> calculateNormalVector(const Point& p1, const Point& p3, const Point& pc) const;
    double calculateAngleAndAdjust(const Point& point1, const Point& point2, const Point& center, const Point& vec1,
                                   const Point& vec2) const;
    double degToRad(double degrees) const;
    double calculateLength(const std::array<double, 3>& vector) const;
    double calculateX(double amplitude, double angle_input_degrees, const std::array<double, 3>& normal_vector) const;
    Point convertToStruct(const std::array<double, 3>& normal_vector) const;

    // The shared arc geometry, as members.
    Circle circleCenter(const Point& p1, const Point& p2, const Point& p3) const;
    Point crossProduct(const Point& p1, const Point& p2) const;
    double dotProduct(const Point& p1, const Point& p2) const;
    Point calculateVec(const Point& p1, const Point& p2) const;
    Matrix transformationMatrix(const Point& p1, const Point& p2, const Point& p3, const Circle& circle) const;
    double distance(const Point& p1, const Point& p2) const;
    double calculateAngleRadians(const Point& p1, const Point& p3, const Point& circle_center) const;
    Point normalize(const Point& p, bool round_off) const;
    Matrix matrixMultiply(const Matrix& a, const Matrix& b) const;
    Matrix transposeMatrix(const Matrix& matrix) const;
    std::vector<Point> calculateCircleVecPoints(double r, double theta_restart, double theta_back,
                                                double base2stop_angle_radians, int num, const Matrix& T) const;
    Pose interpolatePose(const Pose& p1, const Pose& p2, double alpha) const;
    Pose from_matrix(const Eigen::Affine3d& transform) const;
};

}  // namespace weldpath
