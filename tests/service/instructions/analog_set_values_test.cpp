// Set values through the welder manager's selected curve (the built-in
// example curves: M500 maps 30..500 A to 0..10 V and 12..45 V to 0..10 V).

#include "weldingbusiness/analog_set_values.h"

#include <gtest/gtest.h>

#include "weldingbusiness/weld_seam_error.h"

using namespace weldingbusiness;

namespace {

// The fixture builds a welder manager from the built-in curve file and a simulation curve path
// under /nonexistent, then converts through it with CurveAnalogSetValues; no curve is selected
// until a test calls setWeldingMachineType.
struct CurveTest : ::testing::Test {
    welding_service::WelderManager welder{
        SimulationCurveIo(TELM_BUILTIN_CURVE_FILE, "/nonexistent/simulation_curve_io.json")};
    CurveAnalogSetValues set_values{welder};

    // Checks the refusal's kind and returns its message, or returns an empty string when the
    // conversion succeeds, so a test can compare the whole text in one expectation.
    std::string refusal(double amperes, WeldSeamError::Kind kind) {
        try {
            set_values.current(amperes);
        } catch (const WeldSeamError& e) {
            EXPECT_EQ(e.kind(), kind);
            return e.what();
        }
        return "";
    }
};

}  // namespace

TEST_F(CurveTest, ConvertsThroughTheSelectedCurve) {
    // The call answers 1 on success; every later conversion in this test goes through the M500
    // ranges.
    ASSERT_EQ(welder.setWeldingMachineType("M500"), 1);
    EXPECT_NEAR(set_values.current(30.0), 0.0, 1e-9);
    // 265 A is the middle of 30..500 A: (265 - 30) / (500 - 30) * 10 = 235 / 470 * 10 = 5 V.
    EXPECT_NEAR(set_values.current(265.0), 5.0, 1e-9);
    EXPECT_NEAR(set_values.voltage(45.0), 10.0, 1e-9);
}

TEST_F(CurveTest, RefusesSentinelsAndKeepsUnusedValuesAtZero) {
    // Zero is answered with 0 before any curve is selected, so a set value left unused never
    // causes a refusal.
    EXPECT_EQ(set_values.current(0.0), 0.0);
    EXPECT_EQ(refusal(200.0, WeldSeamError::Kind::NotAvailable),
              "200 A cannot be converted: no conversion curve is selected "
              "(\"Welder.setWeldingMachineType\" selects "
              "one)");
    ASSERT_EQ(welder.setWeldingMachineType("M350"), 1);
    // With a curve selected, a value outside it is a BadSeam refusal, not NotAvailable as in the
    // unselected case above.
    EXPECT_EQ(refusal(400.0, WeldSeamError::Kind::BadSeam),
              "400 A lies outside the conversion curve \"M350\"");
    EXPECT_EQ(refusal(-5.0, WeldSeamError::Kind::BadSeam),
              "-5 A lies outside the conversion curve \"M350\"");
    EXPECT_EQ(set_values.current(0.0), 0.0);
    EXPECT_EQ(set_values.voltage(0.0), 0.0);
}
