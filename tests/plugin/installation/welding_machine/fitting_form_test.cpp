// One fitting page on the kit host's keyboards: the ranges its editors hand the keyboards, the
// button rules, the points it reports, the editor pool, and the plot.

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>

#include <pendio/host/host.h>
#include <pendio/validators.h>

#include "component/qls_custom_plot.h"
#include "curve_fixture.h"
#include "pendant_support.h"
#include "welding_machine/fitting_form.h"
#include "welding_machine/fitting_plot.h"

// Declaring the metatype, together with the runtime registration in the fixture, lets QSignalSpy
// store the vector argument and lets value<> extract it.
Q_DECLARE_METATYPE(std::vector<WeldingDataPoint>)

namespace {

using curve_test::points;
using telm::pendio::DoubleRangeValidator;
using telm::pendio::host::KeyboardKind;
constexpr int kSim = FittingForm::TbwCurveColumn_Sim;
constexpr int kActual = FittingForm::TbwCurveColumn_Actual;

class FittingFormTest : public ::testing::Test {
protected:
    // The form is a child of the shown window, so its table lays out rows and creates editors.
    FittingFormTest() {
        qRegisterMetaType<std::vector<WeldingDataPoint>>();
        window_.resize(900, 500);
        form_->resize(900, 500);
        window_.show();
    }

    QAbstractButton* button(const char* name) { return form_->findChild<QAbstractButton*>(name); }
    QTableView* table() { return form_->findChild<QTableView*>("tbv_matching"); }
    void load(const std::vector<WeldingDataPoint>& rows) {
        form_->setData(rows);
        waitForEditors();
    }
    // Waits up to 3 s until the last row has its actual-value editor; an empty table passes at
    // once. The ASSERT only leaves this helper, not the test.
    void waitForEditors() {
        const int n = form_->model()->rowCount();
        ASSERT_TRUE(telm::test::waitUntil([&] { return n == 0 || form_->editorAt(n - 1, kActual); }, 3000));
    }
    // Passing -1 leaves the current index as it is.
    void makeCurrent(int row) {
        if (row >= 0) table()->setCurrentIndex(form_->model()->index(row, kSim));
    }
    // The range the keyboard of the cell's editor holds, and whether that keyboard takes negatives.
    DoubleRangeValidator::Range range(int row, int column, KeyboardKind* kind = nullptr) {
        // Returns the sentinel {-1e9, -1e9} when there is no editor, no keyboard registration, or
        // no DoubleRangeValidator. The range checks then fail instead of crashing.
        QLineEdit* edit = form_->editorAt(row, column);
        const auto* r = edit ? host_.keyboard().registration(edit) : nullptr;
        if (!r) return {-1e9, -1e9};
        if (kind) *kind = r->kind;
        auto* validator = dynamic_cast<DoubleRangeValidator*>(r->validator.get());
        return validator ? validator->range() : DoubleRangeValidator::Range{-1e9, -1e9};
    }
    QCPAxis* xAxis() { return form_->findChild<FittingPlot*>()->plot()->xAxis; }
    QCPAxis* yAxis() { return form_->findChild<FittingPlot*>()->plot()->yAxis; }

    telm::pendio::host::Host host_;
    QWidget window_;
    FittingForm* form_ = new FittingForm(host_.viewApiProvider(), &window_);
};

// One range scenario: the loaded rows, the row under test, and the expected bounds of its
// simulated and actual editors.
struct RangeCase {
    const char* what;
    std::vector<WeldingDataPoint> rows;
    int row;
    double sim_min, sim_max, actual_min, actual_max;
};

// Each bound stays 0.01 inside the nearest filled neighbour, skipping a single blank (0, 0) row.
// For rows (1, 100), (5, 300), row 0 gets 0 to 4.99 and -1000 to 299.99, and row 1 gets 1.01 to
// 10. With two blanks ahead, row 0 falls back to 9.99 and 999.99. A previous actual value of -20
// gives a minimum of -19.99.
TEST_F(FittingFormTest, EditorsOfferTheRangesThatKeepBothColumnsRising) {
    const RangeCase cases[] = {
        {"single row", points({{2, 50}}), 0, 0, 10, -1000, 1000},
        {"first of two", points({{1, 100}, {5, 300}}), 0, 0, 4.99, -1000, 299.99},
        {"last row reaches the ends exactly", points({{1, 100}, {5, 300}}), 1, 1.01, 10, 100.01, 1000},
        {"blank row between", points({{1, 100}, {0, 0}, {5, 300}}), 1, 1.01, 4.99, 100.01, 299.99},
        {"look-ahead over one blank", points({{1, 100}, {0, 0}, {5, 300}}), 0, 0, 4.99, -1000, 299.99},
        {"two blanks ahead fall back", points({{1, 100}, {0, 0}, {0, 0}, {5, 300}}), 0, 0, 9.99, -1000, 999.99},
        {"negative actual values", points({{0.5, -20}, {2, -5}}), 1, 0.51, 10, -19.99, 1000},
    };
    for (const RangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.rows);
        KeyboardKind sim_kind{}, actual_kind{};
        const auto sim = range(c.row, kSim, &sim_kind);
        const auto actual = range(c.row, kActual, &actual_kind);
        EXPECT_DOUBLE_EQ(sim.min, c.sim_min);
        EXPECT_DOUBLE_EQ(sim.max, c.sim_max);
        EXPECT_DOUBLE_EQ(actual.min, c.actual_min);
        EXPECT_DOUBLE_EQ(actual.max, c.actual_max);
        EXPECT_TRUE(sim.minIncluded && sim.maxIncluded && actual.minIncluded && actual.maxIncluded);
        // The simulated keyboard only takes positives, while the actual keyboard also takes
        // negatives.
        EXPECT_EQ(sim_kind, KeyboardKind::PositiveDouble);
        EXPECT_EQ(actual_kind, KeyboardKind::Double);
    }
}

// A freshly added blank row is not reported, so sigDataChanged stays silent.
TEST_F(FittingFormTest, AddOnAnEmptyTableGivesAFullRangeRowAndReportsNothing) {
    load({});
    QSignalSpy reported(form_, &FittingForm::sigDataChanged);
    button("pbn_add")->click();
    waitForEditors();
    ASSERT_EQ(form_->model()->rowCount(), 1);
    EXPECT_DOUBLE_EQ(range(0, kSim).min, 0);
    EXPECT_DOUBLE_EQ(range(0, kSim).max, 10);
    EXPECT_DOUBLE_EQ(range(0, kActual).min, -1000);
    EXPECT_DOUBLE_EQ(range(0, kActual).max, 1000);
    EXPECT_EQ(reported.count(), 0);
}

// With row 0 current, add inserts the blank at index 1 and shifts (5, 300) to index 2. The row
// after the current one is now blank, so add is disabled.
TEST_F(FittingFormTest, AddAfterTheCurrentRowInsertsABlankBetweenAndStopsFurtherAdds) {
    load(points({{1, 100}, {5, 300}}));
    makeCurrent(0);
    button("pbn_add")->click();
    waitForEditors();
    ASSERT_EQ(form_->model()->rowCount(), 3);
    EXPECT_DOUBLE_EQ(form_->model()->rows()[1].machine_value, 0.0);
    EXPECT_DOUBLE_EQ(form_->model()->rows()[2].machine_value, 5.0);
    EXPECT_FALSE(button("pbn_add")->isEnabled());
    EXPECT_DOUBLE_EQ(range(1, kSim).min, 1.01);
    EXPECT_DOUBLE_EQ(range(1, kSim).max, 4.99);
    EXPECT_DOUBLE_EQ(range(1, kActual).min, 100.01);
    EXPECT_DOUBLE_EQ(range(1, kActual).max, 299.99);
}

struct ButtonCase {
    const char* what;
    std::vector<WeldingDataPoint> rows;
    // Value -1 keeps whatever current row the table already has.
    int current;         // -1: none
    const char* action;  // nullptr: just loaded
    bool add, del, reset;
};

// Add is disabled when the row after the current one is blank, when the current blank row is last,
// or when a blank was just appended. Delete needs a current row, and reset needs any rows. The
// cases run in order on one form, with each reloaded by load().
TEST_F(FittingFormTest, ButtonStatesFollowTheRowsAndTheCurrentRow) {
    const ButtonCase cases[] = {
        {"loaded rows", points({{1, 100}, {5, 300}}), -1, nullptr, true, false, true},
        {"loaded nothing", {}, -1, nullptr, true, false, false},
        {"current filled row, next filled", points({{1, 100}, {5, 300}}), 0, nullptr, true, true, true},
        {"current filled row, next blank", points({{1, 100}, {0, 0}}), 0, nullptr, false, true, true},
        {"current blank row, next filled", points({{1, 100}, {0, 0}, {5, 300}}), 1, nullptr, true, true, true},
        {"current blank row, next blank", points({{1, 100}, {0, 0}, {0, 0}}), 1, nullptr, false, true, true},
        {"current blank last row", points({{1, 100}, {0, 0}}), 1, nullptr, false, true, true},
        {"add to an empty table", {}, -1, "pbn_add", true, false, true},
        {"add to two rows", points({{1, 100}, {5, 300}}), -1, "pbn_add", false, false, true},
        {"delete the only row", points({{1, 100}}), 0, "pbn_delete", true, false, false},
        {"delete one of two", points({{1, 100}, {5, 300}}), 0, "pbn_delete", true, true, true},
        {"reset", points({{1, 100}, {5, 300}}), 0, "pbn_reset", true, false, false},
    };
    for (const ButtonCase& c : cases) {
        SCOPED_TRACE(c.what);
        load(c.rows);
        makeCurrent(c.current);
        if (c.action) button(c.action)->click();
        EXPECT_EQ(button("pbn_add")->isEnabled(), c.add);
        EXPECT_EQ(button("pbn_delete")->isEnabled(), c.del);
        EXPECT_EQ(button("pbn_reset")->isEnabled(), c.reset);
    }
}

// getData keeps the first row plus every row with a nonzero machine value: (1, 100), (0, 50), (3,
// 200), (0, 0) yields (1, 100) and (3, 200). The all-zero second load yields only its first row.
// Deleting row 2 of that load reports a one-point vector once.
TEST_F(FittingFormTest, ReportsTheFirstRowAndEveryRowWithASimulatedValue) {
    load(points({{1, 100}, {0, 50}, {3, 200}, {0, 0}}));
    const auto handed = form_->model()->getData();
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_DOUBLE_EQ(handed[1].welder_value, 200);
    load(points({{0, 0}, {0, 10}, {0, 0}}));
    EXPECT_EQ(form_->model()->getData().size(), 1u);

    QSignalSpy reported(form_, &FittingForm::sigDataChanged);
    makeCurrent(3 - 1);
    button("pbn_delete")->click();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_EQ(reported.at(0).at(0).value<std::vector<WeldingDataPoint>>().size(), 1u);
}

TEST_F(FittingFormTest, KeyboardRefusesValuesOutsideTheRangeAndCommitsOthersOnce) {
    load(points({{1, 100}, {5, 300}, {8, 500}}));
    QSignalSpy reported(form_, &FittingForm::sigDataChanged);
    QLineEdit* sim = form_->editorAt(1, kSim);
    ASSERT_TRUE(sim);
    EXPECT_FALSE(host_.keyboard().enter(sim, "8"));     // not below the next row
    EXPECT_FALSE(host_.keyboard().enter(sim, "0.99"));  // not above the row before
    EXPECT_FALSE(host_.keyboard().enter(form_->editorAt(0, kSim), "-1"));
    EXPECT_EQ(reported.count(), 0);
    EXPECT_DOUBLE_EQ(form_->model()->rows()[1].machine_value, 5.0);

    ASSERT_TRUE(host_.keyboard().enter(sim, "6.5")) << host_.keyboard().lastRefusal();
    ASSERT_EQ(reported.count(), 1);
    EXPECT_DOUBLE_EQ(form_->model()->rows()[1].machine_value, 6.5);
    EXPECT_DOUBLE_EQ(reported.at(0).at(0).value<std::vector<WeldingDataPoint>>()[1].machine_value, 6.5);
    // The neighbours' ranges follow at once.
    EXPECT_DOUBLE_EQ(range(2, kSim).min, 6.51);
    EXPECT_DOUBLE_EQ(range(0, kSim).max, 6.49);

    ASSERT_TRUE(host_.keyboard().enter(form_->editorAt(1, kActual), "-20") == false);
    ASSERT_TRUE(host_.keyboard().enter(form_->editorAt(0, kActual), "-20"));
    EXPECT_EQ(reported.count(), 2);
    EXPECT_DOUBLE_EQ(form_->model()->rows()[0].welder_value, -20);
}

// At 1100 px, all 20 rows fit, yet only rows 0 to 14 get editors: 15 rows times 2 columns makes
// thirty.
TEST_F(FittingFormTest, OnlyThirtyEditorsServeTheVisibleRows) {
    window_.resize(900, 1100);
    form_->resize(900, 1100);
    std::vector<WeldingDataPoint> rows;
    for (int i = 1; i <= 20; ++i) rows.push_back({i * 0.4, i * 10.0});
    form_->setData(rows);
    ASSERT_TRUE(telm::test::waitUntil([&] { return form_->editorAt(14, kActual) != nullptr; }, 3000));
    ASSERT_LT(table()->rowViewportPosition(19), table()->viewport()->height()) << "all 20 rows must be visible";
    for (int row = 0; row < 15; ++row) {
        EXPECT_TRUE(form_->editorAt(row, kSim)) << row;
        EXPECT_TRUE(form_->editorAt(row, kActual)) << row;
    }
    for (int row = 15; row < 20; ++row) {
        EXPECT_FALSE(form_->editorAt(row, kSim)) << row;
        EXPECT_FALSE(form_->editorAt(row, kActual)) << row;
    }
}

// The x axis carries welder values and the y axis machine values. Three points span exactly x 50
// to 450 and y 1 to 9. Reset restores the empty defaults of 0 to 100 and 0 to 10. A single point
// (2, 80) is centred in those default widths: x 80 ± 50 gives 30 to 130, and y 2 ± 5 gives -3 to
// 7.
TEST_F(FittingFormTest, PlotIsLabelledByTypeAndSpansFromTheFirstToTheLastPoint) {
    const std::pair<FittingForm::FittingType, const char*> labels[] = {
        {FittingForm::FeedbackVoltage, "Feedback Voltage(V)"},
        {FittingForm::FeedbackCurrent, "Feedback Current(A)"},
        {FittingForm::SetVoltage, "Set Voltage(V)"},
        {FittingForm::SetCurrent, "Set Current(A)"}};
    for (const auto& [type, label] : labels) {
        form_->setFittingType(type);
        EXPECT_EQ(xAxis()->label(), label);
    }
    EXPECT_EQ(yAxis()->label(), "Simulated Value(V)");
    EXPECT_EQ(xAxis()->range(), QCPRange(0, 100));
    EXPECT_EQ(yAxis()->range(), QCPRange(0, 10));

    load(points({{1, 50}, {4, 200}, {9, 450}}));
    EXPECT_EQ(xAxis()->range(), QCPRange(50, 450));
    EXPECT_EQ(yAxis()->range(), QCPRange(1, 9));
    auto* graph = form_->findChild<FittingPlot*>()->plot()->graph(0);
    EXPECT_EQ(graph->dataCount(), 3);
    EXPECT_EQ(graph->pen().color(), QColor(Qt::green));
    EXPECT_EQ(graph->pen().widthF(), 2.0);
    EXPECT_EQ(graph->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    EXPECT_EQ(graph->scatterStyle().size(), 6.0);

    button("pbn_reset")->click();
    EXPECT_EQ(graph->dataCount(), 0);
    EXPECT_EQ(xAxis()->range(), QCPRange(0, 100));
    EXPECT_EQ(yAxis()->range(), QCPRange(0, 10));

    load(points({{2, 80}}));  // one point: centred in the default spans
    EXPECT_EQ(xAxis()->range(), QCPRange(30, 130));
    EXPECT_EQ(yAxis()->range(), QCPRange(-3, 7));
}

}  // namespace
