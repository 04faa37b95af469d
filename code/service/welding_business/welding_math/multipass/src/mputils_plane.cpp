/*
 * Plane forms of segments and the crossings between them. Lines are written as a*x + b*y = c and
 * circles as centre plus radius. Degenerate input turns into an all-zero form, which the
 * intersection routines reject.
 */
#include <algorithm>
#include <cmath>

#include "multipass/mputils.h"
#include "segmentbuild.h"

namespace multipass {

// A vertical segment gives the horizontal bisector y = mid-y and a horizontal one gives x = mid-x.
// Otherwise the bisector has slope k, the negative reciprocal of the segment's slope, and the form
// k*x - y = k*mx - my puts it through the midpoint.
Line2DGeneralForm MPUtils::perpendicularBisector(const LineArc2D& line) const {
    const double x1 = line.start[0], y1 = line.start[1], x2 = line.end[0], y2 = line.end[1];
    if (std::fabs(x1 - x2) < kEps) return {0, 1, (y1 + y2) / 2};
    if (std::fabs(y1 - y2) < kEps) return {1, 0, (x1 + x2) / 2};
    const double k = -1 / ((y1 - y2) / (x1 - x2));
    return {k, -1, k * (x1 + x2) / 2 - (y1 + y2) / 2};
}

Line2DGeneralForm MPUtils::lineGeneralForm(const LineArc2D& line) const {
    // An arc has no line form; the zero form is rejected by findIntersection.
    if (!line.line) return {0, 0, 0};
    const double x1 = line.start[0], y1 = line.start[1], x2 = line.end[0], y2 = line.end[1];
    if (std::fabs(x1 - x2) < kEps) return {1, 0, x1};
    if (std::fabs(y1 - y2) < kEps) return {0, 1, y1};
    const double m = (y1 - y2) / (x1 - x2);
    return {-m, 1, y1 - m * x1};
}

// Returns the circle through start, via and end. Collinear points return the zero circle, whose r
// of 0 the intersection routines reject.
Arc2DStandardForm MPUtils::cirStandardForm(const LineArc2D& arc) const {
    if (arc.line) return {0, 0, 0};
    const Point2D &A = arc.start, &B = arc.via, &C = arc.end;
    if (std::fabs((B[0] - A[0]) * (C[1] - A[1]) - (B[1] - A[1]) * (C[0] - A[0])) < kEps)
        return {0, 0, 0};
    // Slopes of the perpendicular bisectors of A-B and A-C through their midpoints.
    const double k1 = -1 / ((B[1] - A[1]) / (B[0] - A[0]));
    const double k2 = -1 / ((C[1] - A[1]) / (C[0] - A[0]));
    const Point2D M1{(A[0] + B[0]) / 2, (A[1] + B[1]) / 2};
    const Point2D M2{(A[0] + C[0]) / 2, (A[1] + C[1]) / 2};
    double x0, y0;
    // k1 is infinite when A and B share a y value. Their bisector is then the vertical line
    // through M1, and y0 is read off the other bisector.
    if (std::isinf(k1)) {
        x0 = M1[0];
        y0 = M2[1] + (M1[0] - M2[0]) * k2;
    } else {
        // Otherwise the two bisector lines y = k*(x - Mx) + My are solved for x, or x is taken
        // from M2 when that bisector is vertical.
        x0 = std::isinf(k2) ? M2[0] : (M2[1] + k1 * M1[0] - k2 * M2[0] - M1[1]) / (k1 - k2);
        y0 = (x0 - M1[0]) * k1 + M1[1];
    }
    return {x0, y0, std::hypot(x0 - A[0], y0 - A[1])};
}

bool MPUtils::findIntersection(const Line2DGeneralForm& l1, const Line2DGeneralForm& l2,
                               Point2D& point) const {
    // Solved by Cramer's rule. A near-zero or NaN determinant means the lines are parallel; point
    // is then left unchanged.
    const double det = l1.a * l2.b - l2.a * l1.b;
    if (!(std::fabs(det) >= kEps)) return false;
    point = {(l2.b * l1.c - l1.b * l2.c) / det, (l1.a * l2.c - l2.a * l1.c) / det};
    return true;
}

bool MPUtils::findIntersection(const Line2DGeneralForm& line, const Arc2DStandardForm& cir,
                               std::vector<Point2D>& points) const {
    points.clear();
    const double a = line.a, b = line.b, c = line.c;
    const double g = a * a + b * b;
    // A line without direction or a circle without radius (the forms' answer
    // to degenerate input) meets nothing.
    if (!(g > 0.0) || !(cir.r > 0.0)) return false;
    // cp is c shifted into coordinates centred on the circle, and D is the discriminant of the
    // quadratic for the crossing. Example: the line y = 0 and the unit circle at the origin give g
    // 1, cp 0, D 1, so the points are (1, 0) and (-1, 0).
    const double cp = c - a * cir.x0 - b * cir.y0;
    const double D = cir.r * cir.r * g - cp * cp;
    if (!(D >= 0.0)) return false;
    if (b != 0.0) {
        const double root = std::sqrt(D);
        for (const double sign : {1.0, -1.0}) {
            // A tangent line (D exactly 0) yields one point, not two copies.
            if (sign < 0 && !(D > 0.0)) break;
            const double x = cir.x0 + (a * cp + sign * b * root) / g;
            points.push_back({x, cir.y0 + (cp - a * (x - cir.x0)) / b});
        }
    } else {
        // With b 0 the line is vertical at x = c/a, and y comes straight from the circle equation.
        const double x = c / a;
        const double h = cir.r * cir.r - (x - cir.x0) * (x - cir.x0);
        if (!(h >= 0.0)) return false;
        const double root = std::sqrt(h);
        points.push_back({x, cir.y0 + root});
        if (root > 0.0) points.push_back({x, cir.y0 - root});
    }
    return !points.empty();
}

bool MPUtils::findIntersection(const Arc2DStandardForm& cir, const Line2DGeneralForm& line,
                               std::vector<Point2D>& points) const {
    return findIntersection(line, cir, points);
}

bool MPUtils::findIntersection(const Arc2DStandardForm& cir1, const Arc2DStandardForm& cir2,
                               std::vector<Point2D>& points) const {
    points.clear();
    const double dx = cir2.x0 - cir1.x0, dy = cir2.y0 - cir1.y0;
    const double d = std::sqrt(dx * dx + dy * dy);
    const double r1 = cir1.r, r2 = cir2.r;
    if (!(r1 > 0.0) || !(r2 > 0.0)) return false;  // degenerate circle forms
    // Centres apart only by rounding are one centre: no crossing to compute.
    if (!(d <= r1 + r2) || d < std::fabs(r1 - r2) || d < 1e-12) return false;
    // a is the distance from cir1's centre to the midpoint of the common chord along the centre
    // line, and h is half the chord's length.
    const double a = (r1 * r1 - r2 * r2 + d * d) / (2 * d);
    // Rounding can push r1^2 - a^2 just below zero for touching circles.
    const double h = std::sqrt(std::max(0.0, r1 * r1 - a * a));
    const double px = cir1.x0 + a * dx / d, py = cir1.y0 + a * dy / d;
    points.push_back({px + h * dy / d, py - h * dx / d});
    // Circles that touch exactly, or a chord of zero length, give a single point.
    if (d != r1 + r2 && d != std::fabs(r1 - r2) && h > 0.0)
        points.push_back({px - h * dy / d, py + h * dx / d});
    return true;
}

}  // namespace multipass
