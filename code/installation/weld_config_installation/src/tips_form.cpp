/*
 * The warning form is built hidden, styled, and embedded in its frame. showFramed clears the
 * result and shows it; each button sets result_ and emits sigFinished. The buttons do not hide the
 * form, so the caller must call closeFramed.
 */
#include "tips_form.h"

#include "component/frameless_widget.h"
#include "global/func_global.h"
#include "ui_tips_form.h"

TipsForm::TipsForm(QWidget* parent) : QWidget(parent), ui(new Ui_TipsForm) {
    ui->setupUi(this);
    FuncGlobal::setStyleSheet(this, QStringLiteral(":/style.qss"));
    FuncGlobal::setPropertyPlus("qproperty", "pbn_11", ui->pbn_confirm);
    FuncGlobal::setPropertyPlus("qproperty", "pbn_9", ui->pbn_cancel);
    FuncGlobal::setPropertyPlus("qproperty-font", "description", ui->lb_tips);
    // Starts hidden, so it only appears through showFramed.
    hide();
    // The frame follows the form: it shows, hides and goes with it.
    wd_frmless_ = FramelessWidget::embed(this, tr("Warning"), true);
}

TipsForm::~TipsForm() { delete ui; }

void TipsForm::showFramed() {
    result_ = 0;
    show();
    // Raises the frame so it sits above its sibling widgets.
    wd_frmless_->raise();
}

void TipsForm::closeFramed() { hide(); }

void TipsForm::on_pbn_cancel_clicked() {
    result_ = 0;
    emit sigFinished(false);
}

void TipsForm::on_pbn_confirm_clicked() {
    result_ = 1;
    emit sigFinished(true);
}
