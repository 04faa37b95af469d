#pragma once
// Texts of the weld data model as the pendant shows them: label tables of the enumerations, node
// kind labels, fixed choice names, the text of a list of way points, and the welding current
// measure. Plug-in only (Qt). Translations are those the application has installed, context
// "QObject".

#include <QString>
#include <string>
#include <vector>

#include <pendio/units.h>

#include "common/metatype/craft_param.h"
#include "common/metatype/weld_flow.h"
#include "common/metatype/welding_machine.h"

// Label tables: built and translated once, on the first call (thread-safe); a value without a
// row gives the first row's text.
std::string to_string(const WeaveType& type);
std::string to_string(const WeaveDirection& direction);
QString to_qstring(const WeldType& type);
QString to_qstring(const WelderCommMode& mode);
QString to_qstring(const WelderWorkingMode& mode);

// Fixed names of the attribute panel's choice lists, built once on the first call.
QString getCustomParamName();  // "Custom Skill", translated at the first call
QString getTeachName();        // "Teach", translated at the first call
QString getNaName();           // "NULL", never translated

class TypeConversion {
 public:
    // The node kind's label, translated at each call; empty for a value outside 0 to 18.
    static QString weldType2String(WeldNodeType type);
    // One line per point: "q:[...],tcp_pose:[...],tcp_offset:[...]" with six decimals, each line
    // ending in a line feed; empty for an empty list.
    static QString getRoadPointStr(const std::vector<RoadPointSimple>& points);
};

// A welding current: stored as 1000 × the amperes shown, in every unit system.
class Current2 : public telm::pendio::MeasureBase<telm::pendio::Current> {
 public:
    Current2() = default;
    Current2(double amperes, telm::pendio::UnitType unit);
    double getAs(telm::pendio::UnitType unit) const;
    // "A" (disambiguation "unit_suffix"), translated at each call.
    static QString suffix(telm::pendio::UnitType unit);
};
