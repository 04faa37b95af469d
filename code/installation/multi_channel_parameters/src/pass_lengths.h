#pragma once
// Pass offsets are stored in metres and shown in millimetres or inches, with two decimals.

#include <QString>

#include <pendio/units.h>

namespace multilayer_lengths {

inline constexpr double kInch = 0.0254;

inline double shownLength(double metres, telm::pendio::UnitType unit) {
    return unit == telm::pendio::IMPERIAL ? metres / kInch : metres * 1000.0;
}
inline double storedLength(double shown, telm::pendio::UnitType unit) {
    return unit == telm::pendio::IMPERIAL ? shown * kInch : shown / 1000.0;
}
inline QString twoDecimals(double value) { return QString::number(value, 'f', 2); }

}  // namespace multilayer_lengths
