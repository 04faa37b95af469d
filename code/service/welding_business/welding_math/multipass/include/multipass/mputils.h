#pragma once
// Geometry toolbox of the multi-pass planners: vector and pose algebra, arcs,
// interpolation, plane line/circle forms and their intersections, and the
// text forms used in log lines. Stateless; safe on any thread.

#include <Eigen/Core>
#include <array>
#include <string>
#include <vector>

#include "multipass/multipasstypes.h"

namespace multipass {

class MPUtils {
public:
    // --- vectors -------------------------------------------------------------
    // True when any element differs from 0 (NaN counts as different).
    bool isInitialized(const Vec3D& vec) const;
    bool isInitialized(const Pose& pose) const;
    Vec3D vecSub(const Vec3D& a, const Vec3D& b) const;
    Vec3D vecCross(const Vec3D& a, const Vec3D& b) const;
    // Plane cross product a.x*b.y - a.y*b.x.
    double vecCorss(const Vec2D& a, const Vec2D& b) const;
    // Scales w to unit length; a zero vector stays zero.
    void normalize(Vec3D& w) const;
    double norm(const Vec3D& v) const;
    // Angle in [0, pi]; 0 when either vector is zero.
    double angleBetweenVecs(const Vec3D& a, const Vec3D& b) const;
    // acos of x clamped to [-1, 1]; NaN gives 0.
    double safeAcos(double x) const;
    double distance(const Vec2D& p1, const Vec2D& p2) const;
    double distance(const Pose& p1, const Pose& p2) const;
    Eigen::Vector3d toEigen(const Vec3D& v) const;
    Vec3D fromEigen(const Eigen::Vector3d& v) const;

    // --- rotations and poses ---------------------------------------------------
    Eigen::Matrix3d eulerToRotationMatrix(double rx, double ry, double rz) const;
    // Euler angles about the axes 2, 1, 0 with rz in [0, pi]; returns (rx, ry, rz).
    Vec3D rotationMatrixToEuler(const Eigen::Matrix3d& R) const;
    // Angles of the rotation whose columns are unit(n), unit(o), unit(a).
    Vec3D noa2Rpy(Vec3D n, Vec3D o, Vec3D a) const;
    // Applies f_b_a first, then f_c_b: poseTrans(point, frame) is the point in
    // the frame's parent coordinates.
    Pose poseTrans(const Pose& f_b_a, const Pose& f_c_b) const;
    Pose poseInv(const Pose& pose) const;
    // Linear position, spherical orientation; the zero pose outside [0, 1].
    Pose interpolation(const Pose& p1, const Pose& p2, double s) const;

    // --- segments --------------------------------------------------------------
    // Circle through start, via and end; false (detail untouched) when degenerate.
    bool getArcDetail(const LineArcSegment& arc, ArcDetail& detail) const;
    double length(const LineArcSegment& seg) const;
    // Pose at the fraction s of the path; the zero pose outside [0, 1] or on a
    // degenerate arc.
    Pose interpolation(const LineArcSegment& seg, double s) const;
    // Unit travel directions at start, via and end; zeros for a line or a
    // degenerate arc.
    std::array<Vec3D, 3> getArcTangent(const LineArcSegment& arc) const;
    // The shorter arc from start to end around center.
    LineArcSegment getArcSegment(const Pose& center, const Pose& start, const Pose& end) const;
    int checkCoplanar(const std::vector<LineArcSegment>& src, double threshold) const;

    // --- plane geometry --------------------------------------------------------
    Line2DGeneralForm perpendicularBisector(const LineArc2D& line) const;
    Line2DGeneralForm lineGeneralForm(const LineArc2D& line) const;
    Arc2DStandardForm cirStandardForm(const LineArc2D& arc) const;
    bool findIntersection(const Line2DGeneralForm& l1, const Line2DGeneralForm& l2,
                          Point2D& point) const;
    bool findIntersection(const Line2DGeneralForm& line, const Arc2DStandardForm& cir,
                          std::vector<Point2D>& points) const;
    bool findIntersection(const Arc2DStandardForm& cir, const Line2DGeneralForm& line,
                          std::vector<Point2D>& points) const;
    bool findIntersection(const Arc2DStandardForm& cir1, const Arc2DStandardForm& cir2,
                          std::vector<Point2D>& points) const;

    // --- text forms for log lines (six decimals, bounded length) ---------------
    std::string pose2str(const Pose& pose) const;
    std::string vec3d2str(const Vec3D& vec) const;
    std::string vec2d2str(const Vec2D& vec) const;
    std::string point2d2str(const Point2D& point) const;
    std::string offset2str(const Offset& offset) const;
    std::string seg2str(const LineArcSegment& seg) const;
    std::string segs2str(const std::vector<LineArcSegment>& segs) const;
};

}  // namespace multipass
