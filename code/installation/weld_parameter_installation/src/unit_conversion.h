#pragma once
// Stored skill and motion values in the pendant's display units, and back.

#include <QCoreApplication>
#include <QString>
#include <cmath>

#include <pendio/units.h>

namespace skill_units {

// How a stored value is shown: lengths (and length speeds) in mm or in, currents in A from
// thousandths, short times in ms, angles in degrees, everything else as stored.
enum class Quantity { Plain, Length, Current, Time, Angle };

inline double displayFactor(Quantity quantity, telm::pendio::UnitType unit) {
    switch (quantity) {
        case Quantity::Length: return telm::pendio::Length::factor(unit);
        case Quantity::Current: return 1.0 / 1000.0;
        case Quantity::Time: return 1000.0;
        case Quantity::Angle: return 180.0 / M_PI;
        case Quantity::Plain: break;
    }
    return 1.0;
}

inline double shownValue(double stored, Quantity quantity, telm::pendio::UnitType unit) {
    return quantity == Quantity::Length && unit == telm::pendio::IMPERIAL ? stored * 1000.0 / 25.4
           : quantity == Quantity::Angle                                  ? stored * 180.0 / M_PI
                                                                          : stored * displayFactor(quantity, unit);
}

inline double storedValue(double shown, Quantity quantity, telm::pendio::UnitType unit) {
    switch (quantity) {
        case Quantity::Length: return unit == telm::pendio::IMPERIAL ? shown * 25.4 / 1000.0 : shown / 1000.0;
        case Quantity::Current: return shown * 1000.0;
        case Quantity::Time: return shown / 1000.0;
        case Quantity::Angle: return shown / 180.0 * M_PI;
        case Quantity::Plain: break;
    }
    return shown;
}

// Two decimals, fixed notation.
inline QString shownText(double stored, Quantity quantity, telm::pendio::UnitType unit) {
    return QString::number(shownValue(stored, quantity, unit), 'f', 2);
}

// A unit text translated in "QObject" with the disambiguation "unit_suffix".
inline QString unitText(const char* text) { return QCoreApplication::translate("QObject", text, "unit_suffix"); }
inline QString speedSuffix(telm::pendio::UnitType unit) {
    return unitText(unit == telm::pendio::IMPERIAL ? "in/s" : "mm/s");
}

}  // namespace skill_units
