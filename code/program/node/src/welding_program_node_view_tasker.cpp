// The program node view's page flow (new, edit and confirmed seams) and the
// external-control commands of its Tasker.
#include <QApplication>
#include <QDebug>
#include <QMetaObject>
#include <QStackedWidget>
#include <QTimer>

#include "component/toast_form.h"
#include "editor/project_form.h"
#include "global/main_window.h"
#include "node_guard.h"
#include "orvo/api_types.h"
#include "program/extern_control_thread.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "rigport/robot_proxy.h"

using telm::common_interface::RuntimeState;

using program_node::logText;

namespace {

// Posts f to run after the current event on the GUI thread, with `context` as its receiver;
// an exception it raises is logged.
template <typename F>
void post(QObject* context, const char* what, F f) {
    // A queued functor with a context object runs in that object's thread. It is dropped if the
    // context is destroyed first, which ties each posted step to the life of the page it names.
    QMetaObject::invokeMethod(
        context,
        [what, f = std::move(f)] { welding::guarded(what, f); },
        Qt::QueuedConnection);
}

}  // namespace

void WeldingProgramNodeView::onNewProject(const QString& name) {
    welding::guarded("onNewProject", [&] {
        projectNew(name);
        showPage(eProject);
    });
}

void WeldingProgramNodeView::onEditProject(const QString& name) {
    welding::guarded("onEditProject", [&] {
        auto node = contribution();
        if (!node) return;
        const auto projects = node->getWeldInfos();
        const auto found = projects.find(name);
        // A name with no stored seam opens the editor on an empty WeldFlowInfo.
        projectEdit(found != projects.end() ? found->second : WeldFlowInfo{});
        showPage(eProject);
    });
}

void WeldingProgramNodeView::onProjectEditDone(bool is_ok, const QString& name, const WeldFlowInfo& flow) {
    // edit_stored_ records whether the confirmed seam was actually stored.
    welding::guarded("onProjectEditDone", [&] { edit_stored_ = finishProjectEdit(is_ok, name, flow); });
}

// The name argument is ignored; the seam's name comes from flow.name. A cancel, or a missing
// contribution, returns home with false. A duplicate name keeps the project page open and also
// returns false.
bool WeldingProgramNodeView::finishProjectEdit(bool is_ok, const QString&, const WeldFlowInfo& flow) {
    auto node = is_ok ? contribution() : nullptr;
    if (node) {
        // A seam confirmed under the name of another existing seam would overwrite that seam.
        const QString name = QString::fromStdString(flow.name);
        // Matches on the second member of each entry. The seam opened for editing is let through
        // below, so confirming it under its own name overwrites it.
        const bool taken = std::any_of(node->getAllProjectNamesAndSelections().begin(),
                                       node->getAllProjectNamesAndSelections().end(),
                                       [&](const ProjectData& entry) { return entry.second == name; });
        if (taken && name != projectOpenedName()) {
            qWarning().noquote() << logText(QStringLiteral("seam name %1 is taken by another seam").arg(name));
            ToastForm::showTip(ToastForm::Warning,
                               tr("A seam named \"%1\" already exists. Choose another name.").arg(name), 3000,
                               welding::mainWindow(), project_form_);
            return false;
        }
    }
    showPage(eHome);
    if (!node) return false;
    node->addNewProject(flow);
    // The home page is rebuilt from the stored list, so the new seam shows up with its selection
    // state.
    homeUpdateUi(node->getAllProjectNamesAndSelections());
    return true;
}

// Returns true only when the add is posted; the posted call reports its own success or failure to
// the weld server afterwards.
bool WeldingProgramNodeView::Tasker::externalAddNode(WeldNodeType type, const QString&) {
    WeldingProgramNodeView& view = *host_;
    auto refuse = [&view](const QString& why) {
        if (!why.isEmpty()) qDebug().noquote() << logText(why);
        // The PLC gets its failure pulse for a refused request too.
        view.extern_thread_->sendResultToWeldServer(false);
        return false;
    };
    // Node types up to ChangeAreaEndNode are refused without a log line, but still send the
    // failure result.
    if (static_cast<int>(type) <= static_cast<int>(WeldNodeType::ChangeAreaEndNode)) return refuse(QString());
    if (!view.robot_proxy_) return refuse(QStringLiteral("externalAddNode: no robot"));
    RuntimeState state = RuntimeState::Running;
    try {
        auto rt = view.robot_proxy_->getRealTimeState();
        if (!rt) return refuse(QStringLiteral("externalAddNode: no robot state"));
        state = rt->getRuntimeState();
    } catch (const std::exception& e) {
        return refuse(QStringLiteral("externalAddNode: %1").arg(e.what()));
    }
    // Only the Stopped state is accepted, whatever the log text says.
    if (state != RuntimeState::Stopped) {
        return refuse(QStringLiteral("bool WeldingProgramNodeView::Tasker::externalAddNode(WeldNodeType, const "
                                     "QString&) The program has not been paused"));
    }
    // On any page other than the project page, a new seam is opened first, so the node lands in a
    // fresh seam.
    if (view.currentPage() != eProject) view.homeNewSeam();
    QWidget* context = view.stack_main_ ? view.stack_main_->widget(eProject) : &view;
    // The QPointer turns a view deleted before the posted call runs into a silent return.
    QPointer<WeldingProgramNodeView> guard(&view);
    post(context ? static_cast<QObject*>(context) : &view, "externalAddNode", [guard, type] {
        if (!guard) return;
        const bool ok = guard->projectAddNode(type);
        guard->extern_thread_->sendResultToWeldServer(ok);
    });
    return true;
}

bool WeldingProgramNodeView::Tasker::externalStartProgram() {
    WeldingProgramNodeView& view = *host_;
    QPointer<WeldingProgramNodeView> guard(&view);
    auto play = [guard] {
        if (!guard || !guard->weld_model_) return;
        if (auto client = guard->weld_model_->getWeldClientPtr()) client->sendPendioStartProgramCmd();
    };
    // On the project page the open seam is confirmed first, and play follows 300 ms later. On any
    // other page play is posted directly.
    if (view.currentPage() == eProject) {
        post(view.stack_main_->widget(eProject), "externalStartProgram", [guard, play] {
            if (!guard) return;
            // "play" only runs what was confirmed and stored.
            if (!guard->projectConfirm()) {
                qWarning().noquote() << logText(QStringLiteral("externalStartProgram: the open seam was not stored"));
                return;
            }
            // With the view as context, the delayed play is dropped if the view is gone by then.
            QTimer::singleShot(300, guard.data(), play);
        });
    } else {
        post(view.homePage(), "externalStartProgram", play);
    }
    return true;
}

bool WeldingProgramNodeView::Tasker::externalStopProgram() {
    QPointer<WeldingProgramNodeView> guard(host_);
    post(host_->homePage(), "externalStopProgram", [guard] {
        if (!guard || !guard->weld_model_) return;
        if (auto client = guard->weld_model_->getWeldClientPtr()) client->sendPendioStopProgramCmd();
    });
    return true;
}

bool WeldingProgramNodeView::Tasker::externalResetProrgam() {
    WeldingProgramNodeView& view = *host_;
    QPointer<WeldingProgramNodeView> guard(&view);
    // The clear is posted before the cancel or new-seam step, and both run on the GUI thread in
    // that order.
    post(view.homePage(), "externalResetProrgam", [guard] {
        if (guard) guard->homeClearSeams();
    });
    if (view.currentPage() == eProject) {
        post(view.stack_main_->widget(eProject), "externalResetProrgam", [guard] {
            if (guard) guard->projectCancel();
        });
    } else {
        post(view.homePage(), "externalResetProrgam", [guard] {
            if (guard) guard->homeNewSeam();
        });
    }
    return true;
}
