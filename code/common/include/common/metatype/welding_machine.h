#pragma once
// Power-source models, their families and the feedback conversions shared by
// the plug-in and the service.

#include <string>
#include <unordered_map>

enum class WeldingMachineModelType : int {
    M500 = 0,
    M350 = 1,
    AOTAI500 = 2,
    AOTAI350 = 3,
    CLOOSM500 = 4,
    UNKNOWN = 5,
};

enum WelderType : int {
    WelderType_Unknown = -1,
    WelderType_AoTai = 0,
    WelderType_Megmeet = 1,
    WelderType_Cloos = 2,
};

// Name text of each supported model; UNKNOWN has no row.
inline const std::unordered_map<WeldingMachineModelType, std::string> WeldingMachineModelTypeToStr =
    {
        {WeldingMachineModelType::M500, "M500"},
        {WeldingMachineModelType::M350, "M350"},
        {WeldingMachineModelType::AOTAI500, "AOTAI500"},
        {WeldingMachineModelType::AOTAI350, "AOTAI350"},
        {WeldingMachineModelType::CLOOSM500, "CLOOSM500"},
};

// Maker family of each supported model; UNKNOWN has no row.
inline const std::unordered_map<WeldingMachineModelType, WelderType> welder_type_map_ = {
    {WeldingMachineModelType::M500, WelderType_Megmeet},
    {WeldingMachineModelType::M350, WelderType_Megmeet},
    {WeldingMachineModelType::AOTAI500, WelderType_AoTai},
    {WeldingMachineModelType::AOTAI350, WelderType_AoTai},
    {WeldingMachineModelType::CLOOSM500, WelderType_Cloos},
};

// Welding process of a welding-machine installation.
enum WeldType : int {
    WeldType_Unknown = -1,
    WeldType_ArcWelding = 0,
    WeldType_LaserWelding = 1,
};

// How the power source is driven.
enum WelderCommMode : int {
    WelderCommMode_Unknown = -1,
    WelderCommMode_ModbusTcp = 0,
    WelderCommMode_IO = 1,
};

// Working mode of the power source.
enum WelderWorkingMode : int {
    WelderWorkingMode_Standard = 0,
    WelderWorkingMode_PulsedArc = 1,
    WelderWorkingMode_JobMode = 2,
    WelderWorkingMode_Separation = 3,
    WelderWorkingMode_Discontinuous = 4,
};

struct Range {
    double min;
    double max;
};

struct ProcessParameterRange {
    Range frequency;
    Range amplitude;
};

// Ranges of the weave process parameters.
constexpr ProcessParameterRange Process_Parameter_Range_{{0.0, 15.0}, {0.1, 500.0}};

// The model's name text; "UNKNOWN" for a model without a row.
std::string WeldingMachineModelToString(WeldingMachineModelType model);

// The model's family; throws std::invalid_argument for a model without a row.
WelderType getWelderTypeFromString(WeldingMachineModelType model);

// Actual welding current (A) from the analog feedback value.
double analogCurrentToActualCurrent(double analog_current);

// Actual welding voltage (V) from the analog feedback value.
double analogVoltageToActualVoltage(double analog_voltage);
