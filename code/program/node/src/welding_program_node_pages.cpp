// The view's side of the pages it hosts: the seam list (page eHome), the seam editor
// (page eProject) and the run confirmation.
#include <QStackedWidget>
#include <QWidget>

#include "editor/project_form.h"
#include "home/exec_form.h"
#include "home/home_form.h"
#include "program/welding_program_node_view.h"

void WeldingProgramNodeView::createPages() {
    home_form_ = new HomeForm(this, this);
    connect(home_form_, &HomeForm::signal_new_project, this, &WeldingProgramNodeView::onNewProject);
    connect(home_form_, &HomeForm::signal_edit_project, this, &WeldingProgramNodeView::onEditProject);
    stack_main_->insertWidget(eHome, home_form_);
    project_form_ = new ProjectForm(this, this);
    connect(project_form_, &ProjectForm::signal_project_edit_done, this, &WeldingProgramNodeView::onProjectEditDone);
    stack_main_->insertWidget(eProject, project_form_);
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
void WeldingProgramNodeView::projectNew(const QString& name) {
    if (project_form_) project_form_->newProject(name);
}
void WeldingProgramNodeView::projectEdit(const WeldFlowInfo& flow) {
    if (project_form_) project_form_->editProject(flow);
}
void WeldingProgramNodeView::projectUpdateUi() {
    if (project_form_) project_form_->updateUi();
}
void WeldingProgramNodeView::projectAdjustInterData() {
    if (project_form_) project_form_->adjustWeldTreeInterData();
}
bool WeldingProgramNodeView::projectAddNode(WeldNodeType type) {
    return project_form_ && project_form_->addWeldNode(type, false);
}
bool WeldingProgramNodeView::projectConfirm() {
    // Confirm hands the seam on by signal; the view may still refuse to store it.
    edit_stored_ = false;
    return project_form_ && project_form_->confirmProject() && edit_stored_;
}
void WeldingProgramNodeView::projectCancel() {
    if (project_form_) project_form_->on_pbn_project_cancel_clicked();
}
QString WeldingProgramNodeView::projectOpenedName() const {
    return project_form_ ? project_form_->openedProjectName() : QString();
}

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
