/*
 * Tests MPUtils, the geometry and text helper the planners share, through one const instance u.
 * The groups cover Euler and pose rotation conventions, guards on vector angles and norms,
 * three-point arc details, coplanarity checks with their log lines, 2D line and circle forms and
 * their intersections, and the fixed-width strings used in logs. Most groups also feed in
 * degenerate input and expect the helper to report failure, return zeros or leave its output
 * unchanged, with no NaN. Random cases use fixed seeds so any failure repeats.
 */
#include <gtest/gtest.h>

#include <random>

#include "log_capture.h"
#include "multipass/mputils.h"
#include "planner_probe.h"

using namespace mptest;

namespace {

const MPUtils u;
const double kHalf = std::sqrt(0.5);
const double kRoot34 = std::sqrt(0.75);

// Right-handed rotation by a about x, y or z, for axis 0, 1 or 2.
Eigen::Matrix3d elementary(int axis, double a) {
    const double c = std::cos(a), s = std::sin(a);
    Eigen::Matrix3d m;
    if (axis == 0) m << 1, 0, 0, 0, c, -s, 0, s, c;
    if (axis == 1) m << c, 0, s, 0, 1, 0, -s, 0, c;
    if (axis == 2) m << c, -s, 0, s, c, 0, 0, 0, 1;
    return m;
}

void expectPoints(const std::vector<Point2D>& got, const std::vector<Point2D>& want) {
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        EXPECT_NEAR(got[i][0], want[i][0], 1e-9) << "point " << i;
        EXPECT_NEAR(got[i][1], want[i][1], 1e-9) << "point " << i;
    }
}

// Angles count as equal modulo a full turn, since extraction may return a value shifted by 2 pi.
void expectAngle(double got, double want) {
    EXPECT_NEAR(std::remainder(got - want, 2 * M_PI), 0.0, 1e-9) << got << " vs " << want;
}

}  // namespace

TEST(MPUtilsRotation, EulerMatrixIsZYXProduct) {
    // Rz(1.1) * Ry(-0.5) * Rx(0.3): the arguments are (rx, ry, rz), and rz is applied last.
    const Eigen::Matrix3d want = elementary(2, 1.1) * elementary(1, -0.5) * elementary(0, 0.3);
    EXPECT_TRUE(u.eulerToRotationMatrix(0.3, -0.5, 1.1).isApprox(want, 1e-12));
}

TEST(MPUtilsRotation, ExtractionKeepsYawInZeroToPi) {
    // Here rz = -2.0 lies outside [0, pi], so the other Euler triple of the same rotation comes
    // back: (rx + pi, pi - ry, rz + pi), with rz becoming pi - 2.0, about 1.14.
    const Vec3D e = u.rotationMatrixToEuler(u.eulerToRotationMatrix(0.2, 0.4, -2.0));
    expectAngle(e[0], 0.2 - M_PI);
    expectAngle(e[1], M_PI - 0.4);
    expectAngle(e[2], M_PI - 2.0);

    // Every rotation comes back as the same rotation with rz in [0, pi].
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> ang(-M_PI, M_PI);
    // ry is kept within [-pi/2, pi/2]. The check compares rebuilt matrices, not the angles
    // themselves.
    for (int i = 0; i < 200; ++i) {
        const Eigen::Matrix3d R = u.eulerToRotationMatrix(ang(rng), ang(rng) / 2, ang(rng));
        const Vec3D a = u.rotationMatrixToEuler(R);
        EXPECT_GE(a[2], 0.0);
        EXPECT_LE(a[2], M_PI);
        EXPECT_TRUE(u.eulerToRotationMatrix(a[0], a[1], a[2]).isApprox(R, 1e-9)) << i;
    }
}

TEST(MPUtilsRotation, PoseInterpolationEndReturnsExtractedAngles) {
    const Pose p1 = at(0, 0, 0, 0, 0, 0), p2 = at(1, 2, 3, 0.2, 0.4, -2.0);
    // At s = 1 the position is p2's, but the angles come back in the extracted form checked above.
    const Pose got = u.interpolation(p1, p2, 1.0);
    EXPECT_TRUE(samePosition(got, p2));
    expectAngle(got[3], 0.2 - M_PI);
    expectAngle(got[4], M_PI - 0.4);
    expectAngle(got[5], M_PI - 2.0);
    EXPECT_TRUE(samePosition(u.interpolation(p1, p2, 0.0), p1));
    // An s above 1 or below 0, or a NaN s, yields a zero Pose instead of extrapolating.
    for (double s : {1.5, -0.1, std::nan("")}) EXPECT_EQ(u.interpolation(p1, p2, s), Pose{}) << s;
}

TEST(MPUtilsRotation, PoseTransAppliesTheSecondFrameOutside) {
    const Pose A = at(0.1, 0.2, 0.3, 0.3, -0.5, 1.1), B = at(1.1, -0.2, 0.5, 0.2, 0.4, -2.0);
    const Pose C = u.poseTrans(A, B);
    // C is B applied after A: A's position rotated by B, plus B's position.
    const Eigen::Vector3d want = rotationOf(B) * positionOf(A) + positionOf(B);
    EXPECT_TRUE((positionOf(C) - want).norm() < 1e-12);
    EXPECT_TRUE(rotationOf(C).isApprox(rotationOf(B) * rotationOf(A), 1e-12));
    // The inverse undoes the frame.
    EXPECT_TRUE(samePose(u.poseTrans(u.poseTrans(A, B), u.poseInv(B)), A));
}

TEST(MPUtilsRotation, Noa2RpyMatchesAxesAndStaysFiniteOnZeroAxes) {
    const Eigen::Matrix3d R = u.eulerToRotationMatrix(0.3, -0.5, 1.1);
    // Axes scaled by 2 and 3 still give the same rotation, so axis lengths do not matter.
    const Vec3D e = u.noa2Rpy(u.fromEigen(2 * R.col(0)), u.fromEigen(R.col(1)), u.fromEigen(3 * R.col(2)));
    EXPECT_TRUE(u.eulerToRotationMatrix(e[0], e[1], e[2]).isApprox(R, 1e-12));
    // Straight down: the gimbal branch.
    const Vec3D down = u.noa2Rpy({0, 0, -1}, {0, 1, 0}, {1, 0, 0});
    EXPECT_NEAR(down[1], M_PI / 2, 1e-9);
    // A zero axis (a seam direction parallel to the held axis) gives finite angles.
    for (const Vec3D& e2 : {u.noa2Rpy({1, 0, 0}, {0, 0, 0}, {0, 0, 1}),
                            u.noa2Rpy({0, 0, 0}, {0, 0, 0}, {0, 0, 0})})
        for (double v : e2) EXPECT_TRUE(std::isfinite(v));
}

TEST(MPUtilsVector, AnglesAndNormsOfDegenerateVectors) {
    // A zero vector reports angle 0 against anything.
    EXPECT_EQ(u.angleBetweenVecs({0, 0, 0}, {1, 0, 0}), 0.0);
    EXPECT_NEAR(u.angleBetweenVecs({1, 0, 0}, {-2, 0, 0}), M_PI, 1e-12);
    // Parallel vectors whose cosine rounds just above 1 give 0, not NaN.
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> c(-10, 10);
    for (int i = 0; i < 500; ++i) {
        const Vec3D a{c(rng), c(rng), c(rng)};
        const double k = 0.1 + std::fabs(c(rng));
        // k is at least 0.1, so the scaled copies are never zero vectors.
        EXPECT_LT(u.angleBetweenVecs(a, {a[0] * k, a[1] * k, a[2] * k}), 1e-7);
        EXPECT_GT(u.angleBetweenVecs(a, {-a[0] * k, -a[1] * k, -a[2] * k}), M_PI - 1e-7);
    }
    // safeAcos clamps inputs just outside [-1, 1] and maps NaN to 0.
    EXPECT_EQ(u.safeAcos(1.0000000001), 0.0);
    EXPECT_NEAR(u.safeAcos(-1.0000000001), M_PI, 1e-15);
    EXPECT_EQ(u.safeAcos(std::nan("")), 0.0);
    Vec3D zero{0, 0, 0};
    u.normalize(zero);
    EXPECT_EQ(zero, (Vec3D{0, 0, 0}));
    // isInitialized is false only for an all-zero value. Any nonzero component counts, even NaN or
    // 1e-300.
    EXPECT_FALSE(u.isInitialized(Vec3D{0, 0, 0}));
    EXPECT_TRUE(u.isInitialized(Vec3D{0, std::nan(""), 0}));
    EXPECT_TRUE(u.isInitialized(Pose{0, 0, 0, 0, 0, 1e-300}));
}

TEST(MPUtilsArc, QuarterCircleDetailLengthPointAndTangents) {
    // Unit quarter circle, counterclockwise about the origin, with its via at 45 degrees.
    const LineArcSegment quarter = arc(at(1, 0, 0), at(kHalf, kHalf, 0), at(0, 1, 0));
    ArcDetail d;
    ASSERT_TRUE(u.getArcDetail(quarter, d));
    EXPECT_NEAR(u.norm(d.center), 0.0, 1e-12);
    EXPECT_NEAR(d.radius, 1.0, 1e-12);
    EXPECT_NEAR(d.angle_start_end, M_PI / 2, 1e-9);
    EXPECT_NEAR(d.angle_start_via, M_PI / 4, 1e-9);
    EXPECT_NEAR(d.angle_end_via, M_PI / 4, 1e-9);
    // Length is radius times swept angle: 1 * pi/2.
    EXPECT_NEAR(u.length(quarter), M_PI / 2, 1e-9);
    // A fraction of 0.25 of a pi/2 sweep lands at pi/8.
    EXPECT_TRUE(samePosition(u.interpolation(quarter, 0.25),
                             at(std::cos(M_PI / 8), std::sin(M_PI / 8), 0)));
    // Tangents at start, via and end point along the direction of travel.
    const auto t = u.getArcTangent(quarter);
    const Vec3D want[3] = {{0, 1, 0}, {-kHalf, kHalf, 0}, {-1, 0, 0}};
    for (int i = 0; i < 3; ++i)
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(t[i][k], want[i][k], 1e-9) << i << "," << k;
}

TEST(MPUtilsArc, LongWayRoundViaOnTheFarSide) {
    // The via is at 225 degrees. From start at 0 degrees the arc must run clockwise through it to
    // reach 90 degrees, sweeping 270 degrees with 135 on each side of the via.
    const LineArcSegment longway = arc(at(1, 0, 0), at(-kHalf, -kHalf, 0), at(0, 1, 0));
    ArcDetail d;
    ASSERT_TRUE(u.getArcDetail(longway, d));
    EXPECT_NEAR(d.angle_start_end, 3 * M_PI / 2, 1e-9);
    EXPECT_NEAR(d.angle_start_via, 3 * M_PI / 4, 1e-9);
    EXPECT_NEAR(d.angle_end_via, 3 * M_PI / 4, 1e-9);
    EXPECT_NEAR(u.length(longway), 3 * M_PI / 2, 1e-9);
    const Vec3D t = u.getArcTangent(longway)[0];
    // Travelling clockwise from (1, 0) heads toward -y.
    EXPECT_NEAR(t[1], -1.0, 1e-9);
    // Half-way along the long way is the point opposite the short arc's middle.
    EXPECT_TRUE(samePosition(u.interpolation(longway, 0.5), at(-kHalf, -kHalf, 0), 1e-9));
}

TEST(MPUtilsArc, DegenerateArcsAreReportedNotNaN) {
    // None of these fixes a unique circle: coincident points, collinear points, or a via equal to
    // an end.
    const LineArcSegment cases[] = {
        arc(at(0, 0, 0), at(0, 0, 0), at(0, 0, 0)),        // all points coincide
        arc(at(0, 0, 0), at(0.05, 0, 0), at(0.1, 0, 0)),   // collinear
        arc(at(0, 0, 0), at(0, 0, 0), at(0.1, 0.1, 0)),    // via on start
        arc(at(0, 0, 0), at(0.1, 0.1, 0), at(0.1, 0.1, 0)) // via on end
    };
    for (const auto& seg : cases) {
        ArcDetail d;
        // 42 is a sentinel: a failed getArcDetail must leave d unchanged.
        d.radius = 42;
        EXPECT_FALSE(u.getArcDetail(seg, d));
        EXPECT_EQ(d.radius, 42);
        EXPECT_EQ(u.length(seg), 0.0);
        EXPECT_EQ(u.interpolation(seg, 0.5), Pose{});
        for (const Vec3D& t : u.getArcTangent(seg)) EXPECT_EQ(t, (Vec3D{0, 0, 0}));
    }
    // A line has no tangents of its own here either.
    for (const Vec3D& t : u.getArcTangent(line(at(0, 0, 0), at(1, 0, 0)))) EXPECT_EQ(t, (Vec3D{0, 0, 0}));
}

TEST(MPUtilsArc, ArcSegmentThroughTheShorterSide) {
    // The via lands at unit distance from the first argument, midway in angle between start (1, 0)
    // and end (0, 1).
    const LineArcSegment a = u.getArcSegment(at(0, 0, 0), at(1, 0, 0), at(0, 1, 0));
    EXPECT_FALSE(a.line);
    EXPECT_TRUE(samePosition(a.via, at(kHalf, kHalf, 0)));
    EXPECT_EQ(a.start, at(1, 0, 0));
    EXPECT_EQ(a.end, at(0, 1, 0));
    // Half turn or start on end: no plane, the via stays on the chord instead
    // of falling to the base origin.
    const LineArcSegment half = u.getArcSegment(at(1, 1, 0), at(2, 1, 0), at(0, 1, 0));
    EXPECT_TRUE(samePosition(half.via, at(1, 1, 0)));
    // With start equal to end, the via is that same point.
    const LineArcSegment point = u.getArcSegment(at(0, 0, 0), at(0.5, 0.5, 0.5), at(0.5, 0.5, 0.5));
    EXPECT_TRUE(samePosition(point.via, at(0.5, 0.5, 0.5)));
    EXPECT_TRUE(allFinite(point.via));
}

TEST(MPUtilsCoplanar, PointsPlaneAndDistance) {
    const LineArcSegment l1 = line(at(0, 0, 0), at(0.1, 0, 0));
    const LineArcSegment l2 = line(at(0.1, 0, 0), at(0.1, 0.1, 0));
    // Its end rises 0.01 out of the z = 0 plane of l1 and l2.
    const LineArcSegment off_plane = line(at(0.1, 0.1, 0), at(0, 0.1, 0.01));
    const LineArcSegment collinear = line(at(0.1, 0, 0), at(0.2, 0, 0));
    const LineArcSegment single_arc = arc(at(1, 0, 0), at(kHalf, kHalf, 0), at(0, 1, 0));
    struct Case {
        std::vector<LineArcSegment> src;
        double threshold;
        int want;
        std::string log;
    };
    // A line contributes two points and an arc three, so one segment alone fails the
    // more-than-three-points check. A distance of 0.01 fails at threshold 0.001 and passes at
    // 0.02. Collinear points yield no plane, and so does a zero-length first line even though
    // later points are not collinear.
    const Case cases[] = {
        {{l1}, 0.001, -1, "[Multipass]checkCoplanar failed, points size(2) <= 3"},
        {{single_arc}, 0.001, -1, "[Multipass]checkCoplanar failed, points size(3) <= 3"},
        {{l1, l2}, 0.001, 0, ""},
        {{l1, l2, off_plane}, 0.001, -1,
         "[Multipass]point({0.000000,0.100000,0.010000,3.141593,0.000000,0.000000}) to plane "
         "distance(0.010000) > 0.001000"},
        {{l1, l2, off_plane}, 0.02, 0, ""},
        {{l1, collinear}, 0.001, -1, "[Multipass]checkCoplanar failed, can not find plane"},
        {{line(at(0, 0, 0), at(0, 0, 0)), l2, off_plane}, 1.0, -1,
         "[Multipass]checkCoplanar failed, can not find plane"},
    };
    for (const Case& c : cases) {
        logcapture::reset();
        // Each case resets the capture, so a passing case must log nothing at all.
        EXPECT_EQ(u.checkCoplanar(c.src, c.threshold), c.want) << c.log;
        if (c.log.empty())
            EXPECT_TRUE(logcapture::lines().empty());
        else
            EXPECT_EQ(logcapture::count(c.log), 1) << c.log;
    }
}

TEST(MPUtilsPlane, LineFormsAndBisectors) {
    struct Case {
        Point2D a, b;
        Line2DGeneralForm form, bisector;
    };
    // Forms read a*x + b*y = c: here x = 1, y = 3 and -x + y = 0. Each bisector passes through its
    // chord's middle: y = 1, x = 2 and x + y = 2.
    const Case cases[] = {
        {{1, 0}, {1, 2}, {1, 0, 1}, {0, 1, 1}},      // vertical
        {{0, 3}, {4, 3}, {0, 1, 3}, {1, 0, 2}},      // horizontal
        {{0, 0}, {2, 2}, {-1, 1, 0}, {-1, -1, -2}},  // slope 1
    };
    for (const Case& c : cases) {
        LineArc2D l;
        l.start = c.a;
        l.end = c.b;
        const Line2DGeneralForm f = u.lineGeneralForm(l), bis = u.perpendicularBisector(l);
        EXPECT_NEAR(f.a, c.form.a, 1e-12);
        EXPECT_NEAR(f.b, c.form.b, 1e-12);
        EXPECT_NEAR(f.c, c.form.c, 1e-12);
        EXPECT_NEAR(bis.a, c.bisector.a, 1e-12);
        EXPECT_NEAR(bis.b, c.bisector.b, 1e-12);
        EXPECT_NEAR(bis.c, c.bisector.c, 1e-12);
    }
    LineArc2D not_line;
    not_line.line = false;
    // A segment flagged as not a line has no general form, so a and b are zero.
    const Line2DGeneralForm zero = u.lineGeneralForm(not_line);
    EXPECT_EQ(zero.a, 0.0);
    EXPECT_EQ(zero.b, 0.0);
}

TEST(MPUtilsPlane, CircleThroughThreePoints) {
    LineArc2D a;
    a.line = false;
    a.start = {0, 0};
    a.via = {1, 1};
    a.end = {2, 0};
    // (0, 0), (1, 1) and (2, 0) lie on the unit circle about (1, 0).
    Arc2DStandardForm c = u.cirStandardForm(a);
    EXPECT_NEAR(c.x0, 1, 1e-12);
    EXPECT_NEAR(c.y0, 0, 1e-12);
    EXPECT_NEAR(c.r, 1, 1e-12);
    // Bisector slopes that are infinite or zero on either chord.
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> ang(0, 2 * M_PI);
    const double cx = 0.3, cy = -0.2, r = 0.7;
    // The start-end chord is horizontal in the first set and vertical in the second, so its
    // bisector is vertical or horizontal.
    const double angles[][3] = {{0, M_PI / 2, M_PI}, {M_PI / 2, M_PI, 3 * M_PI / 2},
                                {0.1, 1.2, 2.9},     {ang(rng), ang(rng), ang(rng)}};
    for (const auto& t : angles) {
        LineArc2D g;
        g.line = false;
        g.start = {cx + r * std::cos(t[0]), cy + r * std::sin(t[0])};
        g.via = {cx + r * std::cos(t[1]), cy + r * std::sin(t[1])};
        g.end = {cx + r * std::cos(t[2]), cy + r * std::sin(t[2])};
        c = u.cirStandardForm(g);
        EXPECT_NEAR(c.x0, cx, 1e-9);
        EXPECT_NEAR(c.y0, cy, 1e-9);
        EXPECT_NEAR(c.r, r, 1e-9);
    }
    // Via (1, 0) makes the points collinear. Radius 0 marks the failed fit, and a line flag gives
    // the same.
    a.via = {1, 0};
    c = u.cirStandardForm(a);
    EXPECT_EQ(c.r, 0.0);
    a.line = true;
    EXPECT_EQ(u.cirStandardForm(a).r, 0.0);
}

TEST(MPUtilsPlane, CircleIntersections) {
    std::vector<Point2D> pts;
    ASSERT_TRUE(u.findIntersection(Arc2DStandardForm{0, 0, 1}, Arc2DStandardForm{1, 0, 1}, pts));
    // Unit circles with centres one apart meet at x = 0.5, y = ±sqrt(0.75), lower point first.
    expectPoints(pts, {{0.5, -kRoot34}, {0.5, kRoot34}});
    ASSERT_TRUE(u.findIntersection(Arc2DStandardForm{0, 0, 1}, Arc2DStandardForm{2, 0, 1}, pts));
    // Centres 2 apart touch once at (1, 0). Identical, separate and nested circles give false.
    expectPoints(pts, {{1, 0}});
    EXPECT_FALSE(u.findIntersection(Arc2DStandardForm{0, 0, 1}, Arc2DStandardForm{0, 0, 1}, pts));
    EXPECT_FALSE(u.findIntersection(Arc2DStandardForm{0, 0, 1}, Arc2DStandardForm{3, 0, 1}, pts));
    EXPECT_FALSE(u.findIntersection(Arc2DStandardForm{0, 0, 1}, Arc2DStandardForm{0.1, 0, 0.2}, pts));
    // A degenerate circle form (from collinear points) meets nothing.
    EXPECT_FALSE(u.findIntersection(Arc2DStandardForm{0, 0, 0}, Arc2DStandardForm{1, 0, 1}, pts));

    // Circles that touch only up to rounding give finite points at the contact.
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> v(0.01, 0.3);
    for (int i = 0; i < 500; ++i) {
        const double r1 = v(rng), r2 = v(rng), phi = 7 * v(rng);
        const Arc2DStandardForm c1{v(rng), v(rng), r1};
        // The centre distance is r1 + r2 only up to rounding, so a pair may come out just apart,
        // in which case it reports nothing and is skipped.
        const Arc2DStandardForm c2{c1.x0 + (r1 + r2) * std::cos(phi), c1.y0 + (r1 + r2) * std::sin(phi), r2};
        if (!u.findIntersection(c1, c2, pts)) continue;
        for (const Point2D& p : pts) {
            ASSERT_TRUE(std::isfinite(p[0]) && std::isfinite(p[1])) << i;
            EXPECT_NEAR(p[0], c1.x0 + r1 * std::cos(phi), 1e-6);
            EXPECT_NEAR(p[1], c1.y0 + r1 * std::sin(phi), 1e-6);
        }
    }
}

TEST(MPUtilsPlane, LineCircleAndLineLineIntersections) {
    std::vector<Point2D> pts;
    const Arc2DStandardForm unit{0, 0, 1};
    // Form (0, 1, 0.5) is y = 0.5. The points come +x first, and the line may be passed first or
    // second.
    ASSERT_TRUE(u.findIntersection(Line2DGeneralForm{0, 1, 0.5}, unit, pts));
    expectPoints(pts, {{kRoot34, 0.5}, {-kRoot34, 0.5}});
    ASSERT_TRUE(u.findIntersection(unit, Line2DGeneralForm{0, 1, 1}, pts));
    expectPoints(pts, {{0, 1}});
    // y = 2 misses the circle, and pts is cleared.
    EXPECT_FALSE(u.findIntersection(Line2DGeneralForm{0, 1, 2}, unit, pts));
    EXPECT_TRUE(pts.empty());
    // For the vertical line x = 0.5 the points come +y first.
    ASSERT_TRUE(u.findIntersection(Line2DGeneralForm{1, 0, 0.5}, unit, pts));
    expectPoints(pts, {{0.5, kRoot34}, {0.5, -kRoot34}});
    ASSERT_TRUE(u.findIntersection(Line2DGeneralForm{1, 0, 1}, unit, pts));
    expectPoints(pts, {{1, 0}});
    // Degenerate forms: no direction, or no radius.
    EXPECT_FALSE(u.findIntersection(Line2DGeneralForm{0, 0, 0}, unit, pts));
    EXPECT_FALSE(u.findIntersection(Line2DGeneralForm{0, 1, 0}, Arc2DStandardForm{0, 0, 0}, pts));

    Point2D p{7, 7};
    // x = 1 and y = 2 meet at (1, 2).
    ASSERT_TRUE(u.findIntersection(Line2DGeneralForm{1, 0, 1}, Line2DGeneralForm{0, 1, 2}, p));
    EXPECT_EQ(p, (Point2D{1, 2}));
    p = {7, 7};
    // Two forms with slope 1 are parallel: the call returns false and p keeps its old value.
    EXPECT_FALSE(u.findIntersection(Line2DGeneralForm{-1, 1, 0}, Line2DGeneralForm{-1, 1, 3}, p));
    EXPECT_EQ(p, (Point2D{7, 7}));
}

TEST(MPUtilsText, FormsAndBounds) {
    // Six decimals in fixed notation, comma-separated inside braces.
    EXPECT_EQ(u.pose2str(at(0.1, -0.2, 0, 1, 2, 3)),
              "{0.100000,-0.200000,0.000000,1.000000,2.000000,3.000000}");
    EXPECT_EQ(u.vec3d2str({1, 2, 3}), "{1.000000,2.000000,3.000000}");
    EXPECT_EQ(u.vec2d2str({1, 2}), "{1.000000,2.000000}");
    EXPECT_EQ(u.point2d2str({1, 2}), u.vec2d2str({1, 2}));
    EXPECT_EQ(u.offset2str({0.001, 0.002, 0.003, 0.1, 0.2}),
              "{x:0.001000, y:0.002000, z:0.003000, a:0.100000, b:0.200000}");
    const LineArcSegment l = line(at(0, 0, 0, 0, 0, 0), at(1, 0, 0, 0, 0, 0));
    const LineArcSegment a = arc(at(1, 0, 0, 0, 0, 0), at(0, 1, 0, 0, 0, 0), at(-1, 0, 0, 0, 0, 0));
    EXPECT_EQ(u.seg2str(l), "  Line -> start:" + u.pose2str(l.start) + " end:" + u.pose2str(l.end));
    // The arc label is padded to the width of the line label.
    EXPECT_EQ(u.seg2str(a), "  Arc  -> start:" + u.pose2str(a.start) + " via:" + u.pose2str(a.via) +
                                " end:" + u.pose2str(a.end));
    EXPECT_EQ(u.segs2str({l, a}), u.seg2str(l) + "\n" + u.seg2str(a));
    EXPECT_EQ(u.segs2str({}), "");
    // Huge values are cut at the limit instead of overrunning.
    const Pose huge{1e300, 1e300, 1e300, 1e300, 1e300, 1e300};
    // Each form is cut at a fixed length: 127, 63, 31, 127 and 255 characters.
    EXPECT_EQ(u.pose2str(huge).size(), 127u);
    EXPECT_EQ(u.vec3d2str({1e300, 0, 0}).size(), 63u);
    EXPECT_EQ(u.vec2d2str({1e300, 0}).size(), 31u);
    EXPECT_EQ(u.offset2str({1e300, 0, 0, 0, 0}).size(), 127u);
    EXPECT_EQ(u.seg2str(line(huge, huge)).size(), 255u);
}
