// The run confirmation by clicks: the answers of both modes, the question texts, the container
// with its mask over the main window, and pictures of both modes over a window.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <memory>

#include "click.h"
#include "pendant_support.h"
#include "component/frameless_widget.h"
#include "home/exec_form.h"

namespace {

using seams_test::clickOn;

// Checks the run confirmation form by real clicks, hosted under a plain main window sized like the
// pendant's page area. SetUp builds the form hidden and spies on sigFinished; ask sets a mode and
// shows the form, press clicks a button and hides the form as the view does on an answer, and
// getResult together with the spy's last argument reads the answer back. The pendant's style sheet
// is set per test and cleared in TearDown, so later tests start without it. In close mode the form
// offers original trajectory or fast simulation; in open mode that choice is hidden.
class RunConfirmation : public ::testing::Test {
 protected:
  void SetUp() override {
    qApp->setStyleSheet("/* the pendant's own sheet */");  // the container draws its mask under one
    main_.setObjectName("MainWindow");
    main_.resize(telm::test::pageAreaSize());
    main_.show();
    form_ = new ExecForm(&main_);
    form_->hide();
    // Made after the form is built, so the spy counts only the presses of the test itself.
    finished_ = std::make_unique<QSignalSpy>(form_, &ExecForm::sigFinished);
  }

  void TearDown() override { qApp->setStyleSheet(QString()); }

  template <typename W>
  W* part(const char* name) const {
    return form_->findChild<W*>(name);
  }
  // One question: mode, shown, the clicks, the answer read back.
  void ask(ExecForm::Mode mode) {
    form_->setMode(mode);
    form_->show();
    // Lets the show and the layout settle before a click reads a button's geometry.
    QApplication::processEvents();
  }
  void press(const char* button) {
    clickOn(part<QPushButton>(button));
    form_->hide();  // the view closes the form on the answer
  }
  // Reads the first argument of the latest sigFinished, true for confirm and false for cancel;
  // needs at least one press since SetUp.
  bool lastFinished() const { return finished_->last().at(0).toBool(); }

  QWidget main_;
  ExecForm* form_ = nullptr;
  std::unique_ptr<QSignalSpy> finished_;
};

TEST_F(RunConfirmation, AnswerCodesOfBothModes) {
  // A fresh form reports 0, the same code a cancel gives below.
  EXPECT_EQ(form_->getResult(), 0) << "before any answer";

  ask(ExecForm::eWelderClose);
  EXPECT_TRUE(part<QRadioButton>("rbn_sim_origin")->isChecked());
  press("pbn_confirm");
  EXPECT_EQ(form_->getResult(), 1) << "Original Trajectory untouched";
  EXPECT_TRUE(lastFinished());

  ask(ExecForm::eWelderClose);
  clickOn(part<QRadioButton>("rbn_sim_fast"));
  press("pbn_confirm");
  EXPECT_EQ(form_->getResult(), 2) << "Fast Simulation";

  ask(ExecForm::eWelderClose);
  EXPECT_TRUE(part<QRadioButton>("rbn_sim_origin")->isChecked()) << "every question starts on the path";
  // Showing the question again resets the radio choice to the original path but not the stored
  // answer, which stays 2 until the next press.
  EXPECT_EQ(form_->getResult(), 2) << "setMode keeps the last answer";
  clickOn(part<QRadioButton>("rbn_sim_fast"));
  press("pbn_cancel");
  EXPECT_EQ(form_->getResult(), 0);
  EXPECT_FALSE(lastFinished());

  // Open mode answers 1 on confirm even though the fast button is still checked, so the hidden
  // choice is not read in this mode.
  ask(ExecForm::eWelderOpen);  // the fast choice of the earlier question is still ticked
  EXPECT_TRUE(part<QWidget>("widget_sim")->isHidden());
  press("pbn_confirm");
  EXPECT_EQ(form_->getResult(), 1) << "welding";

  ask(ExecForm::eWelderOpen);
  press("pbn_cancel");
  EXPECT_EQ(form_->getResult(), 0);
  EXPECT_FALSE(lastFinished());
  // Five presses in this test, confirms and cancels alike, give one signal each.
  EXPECT_EQ(finished_->count(), 5) << "one report per press";
}

TEST_F(RunConfirmation, ATapAnywhereOnTheFastSimulationRowChoosesIt) {
  // Taps at 75% and at 98% of the button's width, both past its size hint, so the click lands on
  // the empty part of the row rather than on the indicator or its text.
  for (const double across : {0.75, 0.98}) {
    SCOPED_TRACE(across);
    ask(ExecForm::eWelderClose);
    auto* fast = part<QRadioButton>("rbn_sim_fast");
    ASSERT_GT(fast->width() * across, fast->sizeHint().width()) << "a tap beside the indicator and text";
    QTest::mouseClick(fast, Qt::LeftButton, Qt::NoModifier,
                      QPoint(int(fast->width() * across), fast->height() / 2));
    EXPECT_TRUE(fast->isChecked());
    press("pbn_confirm");
    EXPECT_EQ(form_->getResult(), 2);
  }
}

TEST_F(RunConfirmation, QuestionTextsAndTipColour) {
  ask(ExecForm::eWelderOpen);
  EXPECT_EQ(part<QLabel>("lbl_tip1")->text(), "Machine ON");
  EXPECT_EQ(part<QLabel>("lbl_tip2")->text(), "running program.");
  // The tip label's dynamic property "tips" switches between on and off with the mode, next to the
  // text.
  EXPECT_EQ(part<QLabel>("lbl_tip1")->property("tips").toString(), "on");
  ask(ExecForm::eWelderClose);
  EXPECT_FALSE(part<QWidget>("widget_sim")->isHidden());
  EXPECT_EQ(part<QLabel>("lbl_tip1")->text(), "Machine OFF");
  EXPECT_EQ(part<QLabel>("lbl_tip2")->text(), "please select operation mode:");
  EXPECT_EQ(part<QLabel>("lbl_tip1")->property("tips").toString(), "off");
  EXPECT_EQ(part<QPushButton>("pbn_confirm")->property("qproperty").toString(), "pbn_11");
  EXPECT_EQ(part<QPushButton>("pbn_cancel")->property("qproperty").toString(), "pbn_9");
}

TEST_F(RunConfirmation, ContainerMasksTheWholeMainWindow) {
  FramelessWidget* container = form_->container();
  ASSERT_NE(container, nullptr);
  EXPECT_EQ(container->parentWidget(), &main_);
  EXPECT_EQ(container->objectName(), "frmless_ExecForm");
  EXPECT_TRUE(container->get_has_mask_layer());
  EXPECT_FALSE(container->isVisible()) << "hidden with the form";
  ask(ExecForm::eWelderClose);
  EXPECT_TRUE(container->isVisible());
  // Same size and same screen origin as the main window, so the mask covers it exactly.
  EXPECT_EQ(container->size(), main_.size());
  EXPECT_EQ(container->mapToGlobal(QPoint(0, 0)), main_.mapToGlobal(QPoint(0, 0)));
  form_->hide();
  EXPECT_FALSE(container->isVisible());
}

TEST_F(RunConfirmation, PicturesOfBothModesOverTheWindow) {
  const QString dir = QString(SEAMS_SCREENSHOT_DIR);
  QDir().mkpath(dir);
  for (const auto& shot : {std::make_pair(ExecForm::eWelderClose, "exec_form_sim.png"),
                           std::make_pair(ExecForm::eWelderOpen, "exec_form_weld.png")}) {
    ask(shot.first);
    // The container is grabbed on its own and painted over the window's grab at the origin, which
    // matches the container's own origin as checked in the container test.
    QPixmap picture = main_.grab();
    {
      QPainter painter(&picture);
      painter.drawPixmap(0, 0, form_->container()->grab());
    }
    const QString path = dir + "/" + shot.second;
    ASSERT_TRUE(picture.save(path)) << path.toStdString();
    // The saved picture keeps the main window's size, so the container added nothing outside it.
    EXPECT_EQ(QImage(path).size(), main_.size());
    form_->hide();
  }
}

}  // namespace
