#pragma once
// Unit systems and measures: one SI value, shown in the pendant's unit system.
#include <QCoreApplication>
#include <QString>

namespace telm::pendio {

enum UnitType : int { METRIC = 0, IMPERIAL = 1 };

// A measure of one kind. The kind (a class deriving from MeasureBase<Kind>) gives
// `static double factor(UnitType)` (shown value = SI value × factor) and
// `static const char* suffixText(UnitType)` (translated in context "QObject", "unit_suffix").
template <typename Kind>
class MeasureBase {
 public:
  MeasureBase() = default;
  // From a value as shown in the unit system.
  MeasureBase(double shown, UnitType unit) : value_(shown / Kind::factor(unit)) {}

  static Kind fromSI(double si) {
    Kind k;
    k.value_ = si;
    return k;
  }

  double getAs(UnitType unit) const { return value_ * Kind::factor(unit); }
  double value() const { return value_; }

  static QString suffix(UnitType unit) {
    return QCoreApplication::translate("QObject", Kind::suffixText(unit), "unit_suffix");
  }

 protected:
  double value_ = 0.0;
};

// Metres; shown in millimetres or inches.
class Length : public MeasureBase<Length> {
 public:
  using MeasureBase::MeasureBase;
  static double factor(UnitType unit) { return unit == IMPERIAL ? 1000.0 / 25.4 : 1000.0; }
  static const char* suffixText(UnitType unit) { return unit == IMPERIAL ? "in" : "mm"; }
};

// Radians; shown in degrees.
class Angle : public MeasureBase<Angle> {
 public:
  using MeasureBase::MeasureBase;
  static double factor(UnitType) { return 57.29577951308232; }
  static const char* suffixText(UnitType) { return "\u00b0"; }
};

// Seconds; shown in milliseconds.
class TinyTime : public MeasureBase<TinyTime> {
 public:
  using MeasureBase::MeasureBase;
  static double factor(UnitType) { return 1000.0; }
  static const char* suffixText(UnitType) { return "ms"; }
};

class Voltage : public MeasureBase<Voltage> {
 public:
  using MeasureBase::MeasureBase;
  static double factor(UnitType) { return 1.0; }
  static const char* suffixText(UnitType) { return "V"; }
};

// Amperes.
class Current : public MeasureBase<Current> {
 public:
  using MeasureBase::MeasureBase;
  static double factor(UnitType) { return 1.0; }
  static const char* suffixText(UnitType) { return "A"; }
};

}  // namespace telm::pendio
