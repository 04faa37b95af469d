/*
 * Drives a WelderManager directly over a built-in curve file and a user curve file in a scratch
 * directory. The tests pin its conversion answers: -2.0 with nothing selected and -1.0 when a
 * value is out of range. They also check exact-name selection, user curves hiding built-ins of the
 * same name, and that the selection is a copy which updates to that name refresh but renames and
 * deletes leave alone. Refused atomic writes must leave every state untouched, and the tests cover
 * the driver-family and instance bookkeeping too.
 */
#include "config/atomic_file.h"
#include "curve_fixtures.h"
#include "welder/welder_manager.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using welding_service::WelderManager;

// open builds a fresh manager over the two paths, and each test writes the files it needs before
// calling it.
class WelderManagerTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string built_in = dir.file("extensions/simulation_curve_io.json");
    std::string user = dir.file("config/simulation_curve_io.json");

    // Clears the process-wide fault hook so that a refusing hook set in one test does not leak
    // into later tests.
    void TearDown() override { atomic_file::setFaultHookForTesting({}); }

    WelderManager open() { return WelderManager(SimulationCurveIo(built_in, user)); }
};

// With no selection both conversions answer -2.0 for any input, even 0 or a negative value, which
// keeps "nothing selected" apart from the -1.0 out-of-range answer.
TEST_F(WelderManagerTest, ConversionsBeforeAnySelectionAnswerMinusTwo) {
    writeCurveFile(built_in, {twoPieceCurve("M500")});
    auto manager = open();
    for (double value : {0.0, 150.0, -3.0}) {
        EXPECT_DOUBLE_EQ(manager.convertCurrentToAnalogVoltage(value), -2.0);
        EXPECT_DOUBLE_EQ(manager.convertVoltageToAnalogVoltage(value), -2.0);
    }
}

// Once a curve is selected, neither NaN nor infinity may fall inside any piece, so both must give
// -1.0.
TEST_F(WelderManagerTest, ValueThatIsNoNumberIsOutOfRange) {
    writeCurveFile(built_in, {twoPieceCurve("M500")});
    auto manager = open();
    ASSERT_EQ(manager.setWeldingMachineType("M500"), 1);
    EXPECT_DOUBLE_EQ(manager.convertCurrentToAnalogVoltage(std::numeric_limits<double>::quiet_NaN()), -1.0);
    EXPECT_DOUBLE_EQ(manager.convertCurrentToAnalogVoltage(std::numeric_limits<double>::infinity()), -1.0);
}

TEST_F(WelderManagerTest, SelectionNeedsTheExactNameAndKeepsThePreviousOne) {
    writeCurveFile(built_in, {twoPieceCurve("M500")});
    auto manager = open();
    ASSERT_EQ(manager.setWeldingMachineType("M500"), 1);
    // A change of case, a trailing space, an empty name and an unknown name all answer 0, and the
    // earlier "M500" selection stays in force, as the later 150 A to 3.0 conversion shows.
    for (const char* other : {"m500", "M500 ", "", "M350"}) {
        EXPECT_EQ(manager.setWeldingMachineType(other), 0) << other;
        EXPECT_EQ(manager.selectedCurve().welder_name, "M500");
    }
    EXPECT_DOUBLE_EQ(manager.convertCurrentToAnalogVoltage(150.0), 3.0);
}

TEST_F(WelderManagerTest, UserCurveOfABuiltInNameIsSelectedAndListedOnce) {
    writeCurveFile(built_in, {sampledCurve("M350", 350.0, 36.0, BUILTIN_FILE), twoPieceCurve("M500")});
    WeldingCurve mine = SimulationCurveIo::calculateCurve(sampledCurve("M500", 250.0));
    mine.mode = ConverterMode::UNIFIED;
    writeCurveFile(user, {sampledCurve("Cell A"), mine});
    auto manager = open();

    ASSERT_EQ(manager.setWeldingMachineType("M500"), 1);
    // 125 A is half of the user curve's 250 A span and gives 5.0, which shows that the user's
    // "M500" was picked over the built-in one.
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(125.0), 5.0, 1e-12);
    // The user's curves come first in file order, then the built-ins whose names they do not hide,
    // so the built-in "M500" drops out and "M350" follows.
    EXPECT_EQ(manager.getAllWeldingMachineModel(),
              (std::pair<int, std::vector<std::string>>{0, {"Cell A", "M500", "M350"}}));
    using Method = std::pair<ConverterMode, std::string>;
    // Only the user's "M500" is listed, so its UNIFIED mode is the one reported.
    EXPECT_EQ(manager.getWeldingParameterControlMethod(),
              (std::vector<Method>{{ConverterMode::SEPARATE, "Cell A"},
                                   {ConverterMode::UNIFIED, "M500"},
                                   {ConverterMode::SEPARATE, "M350"}}));
}

// With no user file the user curve list is empty, while the models still list the built-ins.
TEST_F(WelderManagerTest, UserCurvesAreEmptyWithoutTheUserFile) {
    writeCurveFile(built_in, {twoPieceCurve("M500")});
    auto manager = open();
    EXPECT_TRUE(manager.getAllWeldingCurve().empty());
    EXPECT_EQ(manager.getAllWeldingMachineModel().second, std::vector<std::string>{"M500"});
}

// Both curves start at 500 A, so 250 A gives 5.0. Updating the unselected "Cell B" leaves that
// answer alone, while updating the selected "Cell A" to 250 A turns the same input into 10.0 at
// once.
TEST_F(WelderManagerTest, UpdatingTheSelectedCurveTakesEffectAtOnce) {
    auto manager = open();
    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell A", 500.0)));
    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell B", 500.0)));
    ASSERT_EQ(manager.setWeldingMachineType("Cell A"), 1);
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(250.0), 5.0, 1e-12);

    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell B", 250.0)));
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(250.0), 5.0, 1e-12);

    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell A", 250.0)));
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(250.0), 10.0, 1e-12);
    // The selection holds the derived pieces, not the points alone.
    EXPECT_EQ(manager.selectedCurve().actual_voltage_to_sim_voltage.data_curves.size(), 2u);
    // Updates replace curves by name where they stand, so the list keeps two entries in their
    // first order.
    EXPECT_EQ(namesOf(manager.getAllWeldingCurve()), (std::vector<std::string>{"Cell A", "Cell B"}));
}

TEST_F(WelderManagerTest, FailedUpdateKeepsSelectionAndCurves) {
    auto manager = open();
    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell A", 500.0)));
    ASSERT_EQ(manager.setWeldingMachineType("Cell A"), 1);
    // Every atomic write is refused from here, so the update fails and neither the selection (250
    // A still gives 5.0) nor the stored curve (upper end still 500) may change.
    atomic_file::setFaultHookForTesting([](const std::string&) { return false; });
    EXPECT_FALSE(manager.updateWeldingCurve(sampledCurve("Cell A", 250.0)));
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(250.0), 5.0, 1e-12);
    EXPECT_NEAR(manager.getAllWeldingCurve().at(0).actual_current_to_sim_voltage.data_curves.at(1).value_max, 500.0,
                1e-12);
}

TEST_F(WelderManagerTest, DeletingOrRenamingTheSelectedCurveKeepsTheSelectedCopy) {
    auto manager = open();
    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell A", 500.0)));
    ASSERT_TRUE(manager.updateWeldingCurve(sampledCurve("Cell B", 250.0)));
    ASSERT_EQ(manager.setWeldingMachineType("Cell A"), 1);

    // Renaming the stored curve does not rename the selection, which keeps its old name and data.
    ASSERT_TRUE(manager.renameWeldingCurve("Cell A", "Cell C"));
    EXPECT_EQ(manager.selectedCurve().welder_name, "Cell A");
    // After the stored curve is deleted, the selected copy still converts 250 A to 5.0. "Cell A"
    // can no longer be selected, deleted or renamed, because it is gone from the stored list.
    ASSERT_TRUE(manager.deleteWeldingCurve("Cell C"));
    EXPECT_NEAR(manager.convertCurrentToAnalogVoltage(250.0), 5.0, 1e-12);
    EXPECT_EQ(manager.setWeldingMachineType("Cell A"), 0);
    EXPECT_FALSE(manager.deleteWeldingCurve("Cell A"));
    EXPECT_FALSE(manager.renameWeldingCurve("Cell A", "X"));
    EXPECT_EQ(namesOf(manager.getAllWeldingCurve()), std::vector<std::string>{"Cell B"});
}

// Each valid family answers 0 and is kept, and any other value answers -1 and resets the family to
// WelderType_Unknown.
TEST_F(WelderManagerTest, DriverFamilyFollowsTheLastRequest) {
    auto manager = open();
    EXPECT_EQ(manager.type(), WelderType_Unknown);
    for (WelderType family : {WelderType_Megmeet, WelderType_AoTai, WelderType_Cloos}) {
        EXPECT_EQ(manager.setWelderType(family), 0);
        EXPECT_EQ(manager.type(), family);
    }
    for (int other : {-1, 3, 100}) {
        EXPECT_EQ(manager.setWelderType(static_cast<WelderType>(other)), -1);
        EXPECT_EQ(manager.type(), WelderType_Unknown);
    }
}

// instance points at the manager while it lives and is null again once it is destroyed.
TEST_F(WelderManagerTest, InstanceIsTheLiveManager) {
    {
        auto manager = open();
        EXPECT_EQ(WelderManager::instance(), &manager);
    }
    EXPECT_EQ(WelderManager::instance(), nullptr);
}

// The table maps five model names to the text of their control mode.
TEST(WelderControlMethodsTest, NamesTheControlOfEveryModel) {
    EXPECT_EQ(welding_service::WELDING_MACHINE_CONTROL_METHODS.size(), 5u);
    EXPECT_EQ(welding_service::WELDING_MACHINE_CONTROL_METHODS.at("CLOOSM500"), "Unified control mode");
    EXPECT_EQ(welding_service::WELDING_MACHINE_CONTROL_METHODS.at("AOTAI350"), "Individual adjustment mode");
}

}  // namespace
