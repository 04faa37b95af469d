// The view's side of the pages it hosts: the seam list (page eHome), the seam editor
// (page eProject) and the run confirmation. Each page's own code fills its part in;
// until then the stack holds an empty page and its calls do nothing.
#include <QStackedWidget>
#include <QWidget>

#include "home/exec_form.h"
#include "home/home_form.h"
#include "program/welding_program_node_view.h"

namespace {

QWidget* emptyPage(QWidget* parent, const char* name) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

void WeldingProgramNodeView::createPages() {
    home_form_ = new HomeForm(this, this);
    connect(home_form_, &HomeForm::signal_new_project, this, &WeldingProgramNodeView::onNewProject);
    connect(home_form_, &HomeForm::signal_edit_project, this, &WeldingProgramNodeView::onEditProject);
    stack_main_->insertWidget(eHome, home_form_);
    // Seam editor page: ProjectForm(this, this); its signal_project_edit_done goes to onProjectEditDone.
    stack_main_->insertWidget(eProject, emptyPage(this, "project_page"));
    // The run confirmation covers the main window; it belongs to it, not to the view.
    exec_form_ = new ExecForm(window());
    exec_form_->hide();
    exec_widget_ = exec_form_;
    connect(exec_form_, &ExecForm::sigFinished, this, &WeldingProgramNodeView::onRunConfirmationFinished);
}

QObject* WeldingProgramNodeView::homePage() const {
    QWidget* page = stack_main_ ? stack_main_->widget(eHome) : nullptr;
    return page ? static_cast<QObject*>(page) : const_cast<WeldingProgramNodeView*>(this);
}

// Seam list page.
void WeldingProgramNodeView::homeUpdateUi(const ProjectDataList& projects) {
    if (home_form_) home_form_->updateUi(projects);
}
void WeldingProgramNodeView::homeEnableRetract(bool enable) {
    if (home_form_) home_form_->enableRetract(enable);
}
void WeldingProgramNodeView::homeNewSeam() {
    if (home_form_) home_form_->on_pbn_new_seam_clicked();
}
void WeldingProgramNodeView::homeClearSeams() {
    if (home_form_) home_form_->on_pbn_clear_seam_clicked();
}

// Seam editor page.
void WeldingProgramNodeView::projectNew(const QString&) {}
void WeldingProgramNodeView::projectEdit(const WeldFlowInfo&) {}
void WeldingProgramNodeView::projectUpdateUi() {}
void WeldingProgramNodeView::projectAdjustInterData() {}
bool WeldingProgramNodeView::projectAddNode(WeldNodeType) { return false; }
bool WeldingProgramNodeView::projectConfirm() { return false; }
void WeldingProgramNodeView::projectCancel() {}
QString WeldingProgramNodeView::projectOpenedName() const { return QString(); }

// Run confirmation.
// The form is the main window's: it may be gone before the view.
void WeldingProgramNodeView::execShow(bool welder_open) {
    if (!exec_widget_) return;
    exec_form_->setMode(welder_open ? ExecForm::eWelderOpen : ExecForm::eWelderClose);
    exec_form_->show();
}
int WeldingProgramNodeView::execResult() const { return exec_widget_ ? exec_form_->getResult() : 0; }
void WeldingProgramNodeView::execClose() {
    if (exec_widget_) exec_form_->hide();
}
