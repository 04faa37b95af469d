#pragma once
// Seam values come in millimetres and degrees; the robot's moves take metres and radians.

namespace weldingprocess {

inline constexpr double kPi = 3.141592653589793;
inline constexpr double kMetresPerMillimetre = 1e-3;

}  // namespace weldingprocess
