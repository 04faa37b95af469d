// The view's side of the pages it hosts: the seam list (page eHome), the seam editor
// (page eProject) and the run confirmation. Each page's own code fills its part in;
// until then the stack holds empty pages and the calls do nothing.
#include <QStackedWidget>
#include <QWidget>

#include "program/welding_program_node_view.h"

namespace {

QWidget* emptyPage(QWidget* parent, const char* name) {
    auto* page = new QWidget(parent);
    page->setObjectName(QString::fromLatin1(name));
    return page;
}

}  // namespace

void WeldingProgramNodeView::createPages() {
    // Seam list page: HomeForm(this, this); its signal_new_project / signal_edit_project go to
    // onNewProject / onEditProject.
    stack_main_->insertWidget(eHome, emptyPage(this, "home_page"));
    // Seam editor page: ProjectForm(this, this); its signal_project_edit_done goes to onProjectEditDone.
    stack_main_->insertWidget(eProject, emptyPage(this, "project_page"));
    // Run confirmation: ExecForm under the main window (window()), hidden; its sigFinished goes to
    // onRunConfirmationFinished.
}

QObject* WeldingProgramNodeView::homePage() const {
    QWidget* page = stack_main_ ? stack_main_->widget(eHome) : nullptr;
    return page ? static_cast<QObject*>(page) : const_cast<WeldingProgramNodeView*>(this);
}

// Seam list page.
void WeldingProgramNodeView::homeUpdateUi(const ProjectDataList&) {}
void WeldingProgramNodeView::homeEnableRetract(bool) {}
void WeldingProgramNodeView::homeNewSeam() {}
void WeldingProgramNodeView::homeClearSeams() {}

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
void WeldingProgramNodeView::execShow(bool) {}
int WeldingProgramNodeView::execResult() const { return 0; }
void WeldingProgramNodeView::execClose() {}
