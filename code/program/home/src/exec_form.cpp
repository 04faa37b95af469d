/*
 * Implements the run confirmation. The constructor builds the generated widgets, wraps the form in
 * a frameless container and styles it; setMode then sets the texts and shows the simulation choice
 * only with power off. Each button stores its code in result_ before emitting sigFinished, so a
 * slot reading getResult() sees the new answer.
 */
#include "home/exec_form.h"

#include <QPixmap>

#include "component/frameless_widget.h"
#include "global/func_global.h"
#include "global/guarded.h"
#include "ui_exec_form.h"

namespace {
// Answers, as the generated script's run-mode table reads them.
constexpr int kCancelled = 0;
constexpr int kRunAsShown = 1;
constexpr int kFastSimulation = 2;
}  // namespace

ExecForm::ExecForm(QWidget* parent) : QWidget(parent), ui(new Ui_ExecForm) {
  ui->setupUi(this);
  initUi();
  // Runs after setupUi so the on_pbn_* slots find the buttons by object name.
  QMetaObject::connectSlotsByName(this);
}

ExecForm::~ExecForm() { delete ui; }

void ExecForm::initUi() {
  wd_frmless_ = FramelessWidget::embed(this, tr("Run Program"), true);
  FuncGlobal::setStyleSheet(this, ":/style.qss");
  FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_confirm);
  FuncGlobal::setPropertyPlus("qproperty", "pbn_9", ui->pbn_cancel);
  wd_frmless_->setTitle(tr("Run Program"));
  ui->lbl_pic->setScaledContents(true);
  ui->lbl_pic->setPixmap(QPixmap("icon:/popup_message_warning.png"));
}

void ExecForm::setMode(Mode mode) {
  mode_ = mode;
  if (mode == eWelderOpen) {
    ui->lbl_tip1->setText(tr("Machine ON"));
    ui->lbl_tip2->setText(tr("running program."));
    FuncGlobal::setPropertyPlus("tips", "on", ui->lbl_tip1);
    ui->widget_sim->hide();
  } else {
    ui->widget_sim->show();
    // Every power-off question starts on the as-shown choice, whatever was picked last.
    ui->rbn_sim_origin->setChecked(true);
    ui->lbl_tip1->setText(tr("Machine OFF"));
    ui->lbl_tip2->setText(tr("please select operation mode:"));
    FuncGlobal::setPropertyPlus("tips", "off", ui->lbl_tip1);
  }
}

void ExecForm::on_pbn_cancel_clicked() {
  welding::guarded("ExecForm::on_pbn_cancel_clicked", [this] {
    result_ = kCancelled;
    emit sigFinished(false);
  });
}

void ExecForm::on_pbn_confirm_clicked() {
  welding::guarded("ExecForm::on_pbn_confirm_clicked", [this] {
    // With power on there is no choice to read, so Confirm means run as shown.
    if (mode_ == eWelderOpen)
      result_ = kRunAsShown;
    else
      result_ = ui->rbn_sim_origin->isChecked() ? kRunAsShown : kFastSimulation;
    emit sigFinished(true);
  });
}
