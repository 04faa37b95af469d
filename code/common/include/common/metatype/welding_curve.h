#pragma once
// Conversion curves between the robot's analog output voltage and what the
// power source delivers.

#include <cstdint>
#include <string>
#include <vector>

struct WeldingDataPoint {
    double machine_value = 0.0;  // analog voltage on the robot side
    double welder_value = 0.0;   // current or voltage delivered at it
};

// One linear piece: output = k * input + b for input in [value_min, value_max].
struct WeldingDataCurve {
    double value_max = 0.0;
    double value_min = 0.0;
    double k = 0.0;
    double b = 0.0;
};

struct ConversionConfig {
    std::vector<WeldingDataPoint> data_points;
    std::vector<WeldingDataCurve> data_curves;
};

enum class ConverterMode : int {
    SEPARATE = 0,
    UNIFIED = 1,
};

enum FileSourceType : std::uint32_t {
    BUILTIN_FILE = 0,
    EXTERNAL_FILE = 1,
};

struct WeldingCurve {
    FileSourceType file_source_type = BUILTIN_FILE;
    std::string welder_name;
    ConverterMode mode = ConverterMode::SEPARATE;
    ConversionConfig sim_voltage_to_actual_current;
    ConversionConfig sim_voltage_to_actual_voltage;
    ConversionConfig actual_current_to_sim_voltage;
    ConversionConfig actual_voltage_to_sim_voltage;
};
