// Power-source models, families and the feedback conversions.

#include <gtest/gtest.h>

#include <stdexcept>

#include "common/metatype/json_parsing.h"
#include "common/metatype/metatype.h"

namespace {

using Model = WeldingMachineModelType;

// Each row holds a model, the text it must convert to both ways, and the family it belongs to.
struct ModelRow {
    Model model;
    const char* text;
    WelderType family;
};

const ModelRow kModels[] = {
    {Model::M500, "M500", WelderType_Megmeet},
    {Model::M350, "M350", WelderType_Megmeet},
    {Model::AOTAI500, "AOTAI500", WelderType_AoTai},
    {Model::AOTAI350, "AOTAI350", WelderType_AoTai},
    {Model::CLOOSM500, "CLOOSM500", WelderType_Cloos},
};

// Each model must round-trip through the name function and through JSON and map to its family.
// Both lookup maps must hold exactly the five rows listed.
TEST(WeldingMachine, NamesAndFamiliesOfEveryModel) {
    for (const auto& row : kModels) {
        EXPECT_EQ(WeldingMachineModelToString(row.model), row.text);
        EXPECT_EQ(getWelderTypeFromString(row.model), row.family) << row.text;
        EXPECT_EQ(nlohmann::json(row.model), row.text);
        EXPECT_EQ(nlohmann::json(row.text).get<Model>(), row.model);
    }
    EXPECT_EQ(WeldingMachineModelTypeToStr.size(), 5U);
    EXPECT_EQ(welder_type_map_.size(), 5U);
}

TEST(WeldingMachine, ModelsWithoutRowsAreUnknown) {
    // UNKNOWN and the undefined value 42 both print as "UNKNOWN", and the family lookup throws
    // invalid_argument whose text names UNKNOWN rather than the number.
    for (const Model m : {Model::UNKNOWN, static_cast<Model>(42)}) {
        EXPECT_EQ(WeldingMachineModelToString(m), "UNKNOWN");
        try {
            getWelderTypeFromString(m);
            ADD_FAILURE() << "no exception";
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Unknown welder model: UNKNOWN");
        }
    }
}

// Exact texts, including "UNKNOWN", read as their model and keep ReadCheck ok. A wrong-case text,
// an empty text, a number or null reads as the fallback model and makes ok() false. Writing the
// undefined value 9 writes the fallback text.
TEST(WeldingMachine, ModelJsonFallsBackToM500) {
    struct Row {
        nlohmann::json in;
        Model expected;
        bool matched;
    };
    const Row rows[] = {
        {"AOTAI350", Model::AOTAI350, true},
        {"UNKNOWN", Model::UNKNOWN, true},
        {"aotai350", Model::M500, false},
        {"", Model::M500, false},
        {3, Model::M500, false},
        {nullptr, Model::M500, false},
    };
    for (const auto& row : rows) {
        ReadCheck check;
        EXPECT_EQ(row.in.get<Model>(), row.expected) << row.in.dump();
        EXPECT_EQ(check.ok(), row.matched) << row.in.dump();
    }
    EXPECT_EQ(nlohmann::json(static_cast<Model>(9)), "M500");
}

// 2.0 gives 110 and -1.0 gives -55, a factor of 55 with no offset and no clamping of negative
// input.
TEST(WeldingMachine, AnalogFeedbackConversions) {
    EXPECT_DOUBLE_EQ(analogCurrentToActualCurrent(2.0), 110.0);
    EXPECT_DOUBLE_EQ(analogCurrentToActualCurrent(-1.0), -55.0);

    // Each pair is an input and the expected output, compared within 1e-9. The 10.0 case is only
    // checked within 0.005, and NaN must pass through as NaN.
    const std::pair<double, double> voltage[] = {
        {0.0, 0.0}, {0.5, 2.5},   {0.8, 4.0}, {0.44, 1.0}, {0.28, 1.0}, {0.3, 0.0},
        {1.0, 0.0}, {2.75, 10.0}, {0.4, 2.0}, {0.39, 0.0}, {0.81, 0.0},
    };
    for (const auto& [in, out] : voltage)
        EXPECT_NEAR(analogVoltageToActualVoltage(in), out, 1e-9) << in;
    EXPECT_NEAR(analogVoltageToActualVoltage(10.0), 58.33, 0.005);
    EXPECT_TRUE(std::isnan(analogVoltageToActualVoltage(std::nan(""))));
}

TEST(WeldingMachine, WeaveRanges) {
    // static_assert needs the range to be a compile-time constant, so this line also fails the
    // build if it stops being one.
    static_assert(Process_Parameter_Range_.frequency.max == 15.0);
    EXPECT_EQ(Process_Parameter_Range_.frequency.min, 0.0);
    EXPECT_EQ(Process_Parameter_Range_.amplitude.min, 0.1);
    EXPECT_EQ(Process_Parameter_Range_.amplitude.max, 500.0);
}

}  // namespace
