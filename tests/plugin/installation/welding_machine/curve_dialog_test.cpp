// The conversion-curve dialog against a recording stand-in of the welding service: what each edit
// sends on Confirm, refusals and failures, the name check, and a picture of every page.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QMouseEvent>
#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QTabWidget>
#include <QToolButton>
#include <functional>

#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "curve_fixture.h"
#include "pendant_support.h"
#include "welding_machine/fitting_form.h"
#include "welding_machine/simulation_curve_form.h"

namespace {

using curve_test::curveWithPoints;
using curve_test::CurveServiceFake;
using curve_test::DialogHarness;
using Calls = std::vector<std::string>;
// Column of a curve page's point table into which the tests type the welder's value.
constexpr int kActual = FittingForm::TbwCurveColumn_Actual;

// One Confirm scenario: the edits to make, the calls the fake must record and the toast expected,
// and optionally a call to refuse plus what a second Confirm must then send.
struct ConfirmCase {
    const char* what;
    std::function<void(DialogHarness&)> edits;
    Calls calls;             // sent by the first Confirm
    int toast;               // -1: none
    int refuse_call = 0;     // the fake refuses this call of the first Confirm
    Calls second_calls = {}; // sent by a second Confirm after a refusal
};

// Lets gtest print a case by its description instead of its bytes.
void PrintTo(const ConfirmCase& c, std::ostream* out) { *out << c.what; }

// Gives the current curve's feedback-voltage page one point of its own.
void fillNewCurve(DialogHarness& d) {
    d.openPage(0);
    // Adds a point, then types 40 into row 0's value on page 0.
    d.dialog->page(0)->findChild<QAbstractButton*>("pbn_add")->click();
    ASSERT_TRUE(d.type(0, 0, kActual, "40"));
}

class CurveDialogConfirm : public ::testing::TestWithParam<ConfirmCase> {};

TEST_P(CurveDialogConfirm, SendsTheDifferences) {
    const ConfirmCase& c = GetParam();
    // Every case starts from curves A and B, with A selected.
    CurveServiceFake fake({curveWithPoints("A"), curveWithPoints("B")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    ASSERT_EQ(d.listed(), QStringList({"A", "B"}));
    c.edits(d);
    // An ASSERT inside the edits lambda returns only from the lambda, so the test stops here
    // before confirming half-made edits.
    if (::testing::Test::HasFatalFailure()) return;
    // 0 refuses nothing, which is also how the fake is reset before the second Confirm.
    fake.refuseCall(c.refuse_call);
    d.confirm();
    EXPECT_EQ(fake.calls(), c.calls);
    // No toast means the Confirm succeeded: the dialog closes and data_changed fires once; with a
    // toast it stays open and fires nothing.
    const bool clean = c.toast < 0;
    EXPECT_EQ(d.isOpen(), !clean);
    EXPECT_EQ(d.data_changed, clean ? 1 : 0);
    EXPECT_EQ(d.lastToast().first, c.toast) << d.lastToast().second.toStdString();
    // Only cases with a refused call go on to a second Confirm.
    if (c.refuse_call == 0) return;

    // The second Confirm must send exactly what is still owed, close the dialog and report the
    // change once.
    fake.clearCalls();
    fake.refuseCall(0);
    d.confirm();
    EXPECT_EQ(fake.calls(), c.second_calls) << "second Confirm";
    EXPECT_FALSE(d.isOpen());
    EXPECT_EQ(d.data_changed, 1);
}

const ConfirmCase kConfirmCases[] = {
    {"nothing changed", [](DialogHarness&) {}, {}, -1},
    {"switching curves marks nothing", [](DialogHarness& d) { d.select("B"); d.select("A"); }, {}, -1},
    {"point edit sends that curve whole",
     [](DialogHarness& d) {
         d.select("B");
         ASSERT_TRUE(d.type(1, 2, kActual, "350"));
     },
     {"update B 12"}, -1},
    {"added then deleted: no call", [](DialogHarness& d) { d.add(); d.remove(); }, {}, -1},
    {"edited then deleted: only the deletion",
     [](DialogHarness& d) {
         ASSERT_TRUE(d.type(0, 0, kActual, "50"));
         d.remove();
     },
     {"delete A"}, -1},
    {"new and edited: sent once",
     [](DialogHarness& d) {
         d.add();
         fillNewCurve(d);
     },
     {"update Custom Welder_1 1"}, -1},
    {"delete A, add A with points",
     [](DialogHarness& d) {
         // Deleting A and re-adding a curve named A with a point sends the deletion before the
         // update.
         d.remove();
         d.add();
         ASSERT_TRUE(d.rename("A"));
         fillNewCurve(d);
     },
     {"delete A", "update A 1"}, -1},
    {"delete A, add A without points: refused, nothing sent",
     [](DialogHarness& d) {
         // A re-added A with no points draws a warning and nothing is sent.
         d.remove();
         d.add();
         ASSERT_TRUE(d.rename("A"));
     },
     {}, ToastForm::Warning},
    {"rename A to C: stored under C, then A removed",
     [](DialogHarness& d) { ASSERT_TRUE(d.rename("C")); },
     {"update C 12", "delete A"}, -1},
    {"rename A to C and a new curve takes A: A is kept",
     [](DialogHarness& d) {
         // When a new curve takes the old name A, A is updated rather than deleted, and the
         // renamed C is stored.
         ASSERT_TRUE(d.rename("C"));
         d.add();
         ASSERT_TRUE(d.rename("A"));
         fillNewCurve(d);
     },
     {"update A 1", "update C 12"}, -1},
    {"refused deletion: repeated by the second Confirm",
     [](DialogHarness& d) {
         // Removing A leaves B selected, so the typed point edits B.
         d.remove();
         ASSERT_TRUE(d.type(0, 0, kActual, "50"));  // now on B
     },
     {"delete A"}, ToastForm::Error, 1, {"delete A", "update B 12"}},
    {"refused update after a deletion: the deletion is not repeated",
     [](DialogHarness& d) {
         d.remove();
         ASSERT_TRUE(d.type(0, 0, kActual, "50"));
     },
     {"delete A", "update B 12"}, ToastForm::Error, 2, {"update B 12"}},
    {"refused removal of the old name: only that is repeated",
     [](DialogHarness& d) { ASSERT_TRUE(d.rename("C")); },
     {"update C 12", "delete A"}, ToastForm::Error, 2, {"delete A"}},
    {"refused change after an addition: the addition is not repeated",
     [](DialogHarness& d) {
         d.add();
         fillNewCurve(d);
         d.select("B");
         // The new curve's update succeeds as call 1, so only the refused update of B is repeated.
         ASSERT_TRUE(d.type(0, 0, kActual, "50"));
     },
     {"update Custom Welder_1 1", "update B 12"}, ToastForm::Error, 2, {"update B 12"}},
};

INSTANTIATE_TEST_SUITE_P(Edits, CurveDialogConfirm, ::testing::ValuesIn(kConfirmCases));

TEST(CurveDialog, RefusedCallShowsWhichCurveAndStepFailed) {
    CurveServiceFake fake({curveWithPoints("A"), curveWithPoints("B")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    d.remove();
    // The one call, the deletion of A, is refused; the error toast names the curve in quotes and
    // the failed step.
    fake.refuseCall(1);
    d.confirm();
    const auto toast = d.lastToast();
    EXPECT_EQ(toast.first, ToastForm::Error);
    EXPECT_TRUE(toast.second.contains("\"A\"")) << toast.second.toStdString();
    EXPECT_TRUE(toast.second.contains("Deleting")) << toast.second.toStdString();
}

TEST(CurveDialog, NoCurveListedLeavesOnlyAdd) {
    CurveServiceFake fake({});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    auto* combo = d.dialog->findChild<QComboBox*>("cmb_welder_type");
    EXPECT_EQ(combo->count(), 0);
    // With no curve, the combo shows a read-only placeholder, and only Add is enabled until a
    // curve exists.
    EXPECT_EQ(combo->lineEdit()->placeholderText(), "Select welder type");
    EXPECT_TRUE(combo->lineEdit()->isReadOnly());
    EXPECT_FALSE(d.dialog->findChild<QToolButton*>("tbn_delete")->isEnabled());
    EXPECT_FALSE(d.dialog->findChild<QToolButton*>("tbn_rename")->isEnabled());
    EXPECT_FALSE(d.dialog->findChild<QTabWidget*>("tb_curve")->isEnabled());
    // The four page buttons sit in the dialog's button group with ids 0 to 3.
    for (int id = 0; id < 4; ++id) EXPECT_FALSE(d.dialog->findChild<QButtonGroup*>()->button(id)->isEnabled());
    EXPECT_TRUE(d.dialog->findChild<QToolButton*>("tbn_add")->isEnabled());
    d.add();
    EXPECT_EQ(d.listed(), QStringList{"Custom Welder_1"});
    EXPECT_TRUE(d.dialog->findChild<QTabWidget*>("tb_curve")->isEnabled());
}

TEST(CurveDialog, AddFillsTheFirstGapThenContinues) {
    CurveServiceFake fake({curveWithPoints("Custom Welder_1"), curveWithPoints("Custom Welder_3")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    // Names 1 and 3 exist, so the first Add takes the gap at 2 and the second continues at 4,
    // which stays selected.
    d.add();
    d.add();
    EXPECT_EQ(d.listed(), QStringList({"Custom Welder_1", "Custom Welder_3", "Custom Welder_2", "Custom Welder_4"}));
    EXPECT_EQ(d.dialog->findChild<QComboBox*>("cmb_welder_type")->currentText(), "Custom Welder_4");
}

TEST(CurveDialog, PagesShowTheirConversionOfTheSelectedCurve) {
    // Each conversion of A gets a different number of points, so page id has id + 1 rows: pages 0
    // to 3 show the sim-to-actual voltage, sim-to-actual current, actual-voltage-to-sim and
    // actual-current-to-sim tables, with first values 10, 20, 40 and 70.
    WeldingCurve a = curveWithPoints("A", 1);
    a.sim_voltage_to_actual_voltage.data_points = curve_test::points({{1, 10}});
    a.sim_voltage_to_actual_current.data_points = curve_test::points({{1, 20}, {2, 30}});
    a.actual_voltage_to_sim_voltage.data_points = curve_test::points({{1, 40}, {2, 50}, {3, 60}});
    a.actual_current_to_sim_voltage.data_points = curve_test::points({{1, 70}, {2, 80}, {3, 90}, {4, 95}});
    CurveServiceFake fake({curveWithPoints("B", 2), a});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    ASSERT_TRUE(d.select("A"));
    const double first_values[] = {10, 20, 40, 70};
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(id);
        EXPECT_EQ(d.dialog->page(id)->model()->rowCount(), id + 1);
        EXPECT_DOUBLE_EQ(d.dialog->page(id)->model()->rows().front().welder_value, first_values[id]);
    }
    // The page buttons switch the tab to the same index.
    d.dialog->findChild<QButtonGroup*>()->button(2)->click();
    EXPECT_EQ(d.dialog->findChild<QTabWidget*>("tb_curve")->currentIndex(), 2);
}

TEST(CurveDialog, ShowDropsUnconfirmedEdits) {
    CurveServiceFake fake({curveWithPoints("A")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    ASSERT_TRUE(d.rename("Z"));
    d.add();
    // Close discards the rename and the addition; showing again lists the service's curves, and
    // Confirm then sends nothing.
    d.dialog->findChild<QAbstractButton*>("pbn_close")->click();
    EXPECT_FALSE(d.isOpen());
    d.show();
    EXPECT_EQ(d.listed(), QStringList{"A"});
    d.confirm();
    EXPECT_TRUE(fake.calls().empty());
}

struct NameCase {
    const char* what;
    const char* name;
    bool accepted;
};

TEST(CurveDialog, RenameRefusesNamesInUseAndOutOfLength) {
    CurveServiceFake fake({curveWithPoints("Alpha"), curveWithPoints("Beta")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    // Order matters: the cases run on one dialog, so after "alpha" is accepted the first curve is
    // named alpha for the cases that follow; names are compared case-sensitively and at most 24
    // characters are allowed.
    const NameCase cases[] = {
        {"another curve's name", "Beta", false},
        {"its own name", "Alpha", false},
        {"another case", "alpha", true},
        {"empty", "", false},
        {"25 characters", "ABCDEFGHIJKLMNOPQRSTUVWXY", false},
        {"24 characters with special ones", "Welder 500-A (pulse) #2.", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(d.select(d.listed().front()));
        const QString before = d.listed().front();
        EXPECT_EQ(d.rename(c.name), c.accepted) << d.host.keyboard().lastRefusal();
        EXPECT_EQ(d.listed().front(), c.accepted ? QString(c.name) : before);
        auto* combo = d.dialog->findChild<QComboBox*>("cmb_welder_type");
        if (c.accepted) {
            EXPECT_EQ(combo->currentText(), c.name);
        }
        // The rename button's keyboard text follows the combo's current name after each attempt.
        EXPECT_EQ(d.host.keyboard().shownText(d.dialog->findChild<QToolButton*>("tbn_rename")),
                  combo->currentText().toStdString());
    }
    EXPECT_EQ(d.host.keyboard().registration(d.dialog->findChild<QToolButton*>("tbn_rename"))->kind,
              telm::pendio::host::KeyboardKind::String);
}

TEST(CurveDialog, ClickOnTheNameOpensAndClosesTheList) {
    CurveServiceFake fake({curveWithPoints("A"), curveWithPoints("B")});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    auto* combo = d.dialog->findChild<QComboBox*>("cmb_welder_type");
    // The same release on the name field opens the list and then closes it; closing is awaited for
    // up to 2000 ms.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(combo->lineEdit(), &release);
    EXPECT_TRUE(combo->view()->isVisible());
    QCoreApplication::sendEvent(combo->lineEdit(), &release);
    EXPECT_TRUE(telm::test::waitUntil([&] { return !combo->view()->isVisible(); }, 2000));
}

TEST(CurveDialog, PictureOfEveryPageWithAThreePointCurve) {
    // One curve with three points on each page, so every page has content to draw.
    WeldingCurve curve = curveWithPoints("Aluminium pulse MIG 350", 3);
    curve.sim_voltage_to_actual_current.data_points = curve_test::points({{1.2, 60}, {4.5, 180}, {8.8, 340}});
    curve.sim_voltage_to_actual_voltage.data_points = curve_test::points({{1.0, 14.5}, {4.0, 22}, {9.0, 36}});
    curve.actual_current_to_sim_voltage.data_points = curve_test::points({{0.8, 50}, {5.0, 200}, {9.5, 380}});
    curve.actual_voltage_to_sim_voltage.data_points = curve_test::points({{1.5, 15}, {5.5, 25}, {9.2, 34}});
    CurveServiceFake fake({curve});
    DialogHarness d(curve_test::clientAt(fake.port()));
    d.show();
    // The dialog fits the pendant's screen: its card, Close and Confirm are on it, and the curve's
    // name shows whole from its first letter.
    const auto onScreen = [](const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); };
    const QRect screen(QPoint(0, 0), telm::test::screenSize());
    const QRect card = onScreen(d.dialog->window()->findChild<QWidget*>("frm_frameless"));
    EXPECT_TRUE(screen.contains(card)) << card.width() << "x" << card.height();
    for (const char* name : {"pbn_close", "pbn_confirm"})
        EXPECT_TRUE(card.contains(onScreen(d.dialog->findChild<QWidget*>(name)))) << name;
    const QLineEdit* shown = d.dialog->findChild<QComboBox*>("cmb_welder_type")->lineEdit();
    EXPECT_EQ(shown->text(), "Aluminium pulse MIG 350");
    // The name must fit within the field's width less 8 pixels.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width() - 8);
    EXPECT_EQ(shown->cursorPosition(), 0);
    QDir().mkpath(CURVE_SCREENSHOT_DIR);
    const char* const names[] = {"feedback_voltage", "feedback_current", "set_voltage", "set_current"};
    for (int id = 0; id < 4; ++id) {
        SCOPED_TRACE(names[id]);
        d.openPage(id);
        QCoreApplication::processEvents();
        const QImage image = d.dialog->grab().toImage();
        bool several = false;
        // Samples every 7 pixels and stops at the first that differs from the top-left one; a
        // single-colour grab fails.
        for (int y = 0; y < image.height() && !several; y += 7)
            for (int x = 0; x < image.width() && !several; x += 7) several = image.pixel(x, y) != image.pixel(0, 0);
        EXPECT_TRUE(several);
        EXPECT_TRUE(image.save(QString(CURVE_SCREENSHOT_DIR "/curve_%1.png").arg(names[id])));
    }
}

}  // namespace
