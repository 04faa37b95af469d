#pragma once
// Upper bound on the number of points one path computation may produce. A
// step or spacing that is tiny against the seam length would otherwise make a
// loop run for billions of rounds or overflow a 32-bit count; such requests are
// refused instead.

#include <cmath>
#include <cstddef>

namespace weldpath {

inline constexpr double kMaxPathPoints = 1.0e6;

// True when `length / step` repetitions are a count we are willing to produce:
// step positive, both finite, and the quotient within kMaxPathPoints.
inline bool isBoundedRepeat(double length, double step) {
    if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(length)) return false;
    return std::fabs(length) / step <= kMaxPathPoints;
}

}  // namespace weldpath
