/*
 * Turns weld enums, node kinds and road points into display text. Enum labels come from constant
 * tables and are translated under the QObject context, with the enum's name as disambiguation.
 * Each to_string and to_qstring builds its translated table once, in a function-local static on
 * the first call, so a language change after that first call does not change the labels it
 * returns. A value missing from a table falls back to the table's first row. The file also holds
 * fixed names, road point formatting and a current value kept in scaled units.
 */
#include "common/metatype/type_conversion.h"

#include <QCoreApplication>
#include <array>

namespace {

// Lets free functions in this file translate in the QObject context without being inside a
// QObject.
QString tr(const char* text, const char* disambiguation = nullptr) {
    return QCoreApplication::translate("QObject", text, disambiguation);
}

template <class E>
struct LabelRow {
    E value;
    const char* text;
};

template <class E>
struct Label {
    E value;
    QString text;
};

// Translates a table's rows once; the first row is the fallback.
template <class E, std::size_t N>
std::array<Label<E>, N> translated(const LabelRow<E> (&rows)[N], const char* disambiguation) {
    std::array<Label<E>, N> out{};
    // Each row's text is translated once, in table order, so the fallback in lookUp stays at index
    // 0.
    for (std::size_t i = 0; i < N; ++i) out[i] = {rows[i].value, tr(rows[i].text, disambiguation)};
    return out;
}

template <class E, std::size_t N>
const QString& lookUp(const std::array<Label<E>, N>& table, E value) {
    for (const auto& row : table) {
        if (row.value == value) return row.text;
    }
    // A value not in the table gets the first row's label. For example, a WeaveType outside
    // kWeaveTypes shows the WeaveType_None label. This relies on every table having at least one
    // row.
    return table[0].text;
}

constexpr LabelRow<WeaveType> kWeaveTypes[] = {
    {WeaveType_None, "Non-Weaving"},   {WeaveType_Sine, "Sinusoidal"}, {WeaveType_Spiral, "Spiral"},
    {WeaveType_Crescent, "Crescent"}, {WeaveType_Zigzag, "ZIGdZAG"},
};
constexpr LabelRow<WeaveDirection> kWeaveDirections[] = {
    {WeaveDirection_Up, "Upward weaving start"},
    {WeaveDirection_Down, "Downward weaving start"},
};
constexpr LabelRow<WeldType> kWeldTypes[] = {
    {WeldType_ArcWelding, "Arc Welding"},
    {WeldType_LaserWelding, "Laser Welding"},
};
constexpr LabelRow<WelderCommMode> kCommModes[] = {
    {WelderCommMode_ModbusTcp, "Modbus Tcp"},
    {WelderCommMode_IO, "IO"},
};
constexpr LabelRow<WelderWorkingMode> kWorkingModes[] = {
    {WelderWorkingMode_Standard, "Standard"},     {WelderWorkingMode_PulsedArc, "Pulsed Arc"},
    {WelderWorkingMode_JobMode, "Job Mode"},      {WelderWorkingMode_Separation, "Separation"},
    {WelderWorkingMode_Discontinuous, "Discontinuous"},
};

// Node kind labels by value 0 to 18.
constexpr const char* kNodeKinds[] = {
    "Start", "End",  "ChangeAreaStart", "ChangeAreaEnd", "Air",         "Line",      "Arc",
    "Tack",  "MPStart", "MPEnd",        "LSeek",         "LUStart",     "LUEnd",     "LTrackStart",
    "LTrackEnd", "IntersectionCalc", "WrapWeld", "Intersection", "Offset",
};

void appendSix(QString& out, const char* name, const std::array<double, 6>& values) {
    out += name;
    out += ":[";
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0) out += ',';
        // Fixed notation with six decimals, so 1.5 becomes "1.500000" and every element has the
        // same width of fraction.
        out += QString::number(values[i], 'f', 6);
    }
    out += ']';
}

}  // namespace

std::string to_string(const WeaveType& type) {
    // Built and translated on the first call only; later calls reuse the same table.
    static const auto table = translated(kWeaveTypes, "WeaveType");
    return lookUp(table, type).toStdString();
}

std::string to_string(const WeaveDirection& direction) {
    static const auto table = translated(kWeaveDirections, "WeaveDirection");
    return lookUp(table, direction).toStdString();
}

QString to_qstring(const WeldType& type) {
    static const auto table = translated(kWeldTypes, "WeldType");
    return lookUp(table, type);
}

QString to_qstring(const WelderCommMode& mode) {
    static const auto table = translated(kCommModes, "WelderCommMode");
    return lookUp(table, mode);
}

QString to_qstring(const WelderWorkingMode& mode) {
    static const auto table = translated(kWorkingModes, "WelderWorkingMode");
    return lookUp(table, mode);
}

QString getCustomParamName() {
    static const QString name = tr("Custom Skill");
    return name;
}

QString getTeachName() {
    static const QString name = tr("Teach");
    return name;
}

QString getNaName() {
    // Unlike the other fixed names, this one is not passed through translation.
    static const QString name = QStringLiteral("NULL");
    return name;
}

QString TypeConversion::weldType2String(WeldNodeType type) {
    const auto index = static_cast<std::int32_t>(type);
    // A kind outside the table's range gives an empty string instead of reading past the array's
    // end.
    if (index < 0 || index >= static_cast<std::int32_t>(std::size(kNodeKinds))) return QString();
    return tr(kNodeKinds[index]);
}

// Writes one line per point, in the form "q:[...],tcp_pose:[...],tcp_offset:[...]" followed by a
// newline. An empty vector gives an empty string, and pose_offset is not included.
QString TypeConversion::getRoadPointStr(const std::vector<RoadPointSimple>& points) {
    QString out;
    for (const auto& point : points) {
        appendSix(out, "q", point.q);
        out += ',';
        appendSix(out, "tcp_pose", point.tcp_pose);
        out += ',';
        appendSix(out, "tcp_offset", point.tcp_offset);
        out += '\n';
    }
    return out;
}

// The value is stored in thousandths, so 2.5 is kept as 2500.0 and getAs divides by 1000 to return
// 2.5. The unit argument is ignored both here and in getAs.
Current2::Current2(double amperes, telm::pendio::UnitType) { value_ = amperes * 1000.0; }

double Current2::getAs(telm::pendio::UnitType) const { return value_ / 1000.0; }

// The suffix is translated with its own disambiguation, so it can be translated apart from other
// uses of the same letter.
QString Current2::suffix(telm::pendio::UnitType) { return tr("A", "unit_suffix"); }
