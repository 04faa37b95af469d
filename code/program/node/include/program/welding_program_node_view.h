#pragma once
// WeldingProgramNodeView: the pendant page of the welding program node. It
// stacks the seam list (page eHome) and the seam editor (page eProject) above
// a status bar (run-mode switch, feedback current and voltage, hold-to-jog
// buttons), follows the running program (runtime state, script line), answers
// the popups the generated script raises, and executes the external-control
// commands of its poller through its Tasker.
//
// Threads: everything runs on the GUI thread, except the line-number callback
// (realtime receive thread), which touches only the two atomic line numbers.

#include <QPointer>
#include <QString>
#include <QWidget>
#include <atomic>
#include <memory>
#include <vector>

#include <pendio/api_provider.h>
#include <pendio/program_node.h>

#include "common/metatype/weld_flow.h"
#include "program/project_data.h"
#include "tree/wtree_context.h"
#include "weld_manager/weld_model.h"

class QStackedWidget;
class QTimer;
class HomeForm;
class ProjectForm;
class ExecForm;
class ExternControlThread;
class Ui_WeldingProgramNodeView;

namespace telm::orvo_sdk {
class RobotProxy;
}
namespace telm::common_interface {
enum class RuntimeState : int;
}
namespace welding {
class PacedRead;
}

class WeldingProgramNodeView : public QWidget, public telm::pendio::ProgramNodeView, public WeldTreeContext {
    Q_OBJECT

public:
    enum Page { eHome = 0, eProject = 1 };

    // Executes the external-control commands on the GUI thread; page actions are
    // posted as queued invocations, so they run after the current event, in
    // posting order. Each returns whether the command was taken.
    class Tasker {
    public:
        bool externalAddNode(WeldNodeType type, const QString& skill_name);
        bool externalStartProgram();
        bool externalStopProgram();
        bool externalResetProrgam();

        WeldingProgramNodeView* host_ = nullptr;
    };

    using RobotProxyPtr = std::shared_ptr<telm::orvo_sdk::RobotProxy>;

    WeldingProgramNodeView(telm::pendio::ViewApiProviderPtr view_api, WeldModelPtr weld_model,
                           QWidget* parent = nullptr);
    ~WeldingProgramNodeView() override;

    // Host side.
    void buildUi(QWidget* parent,
                 telm::pendio::ContributionProviderPtr<telm::pendio::ProgramNodeContribution> provider) override;

    // For the contribution and script generation.
    void setRobotProxy(RobotProxyPtr robot_proxy);
    void updateUi();
    void updateUnit();
    void updateRunMode(int mode);
    void closeProjectForm();
    // The script line where the last run stopped: the current one, or the one before when
    // the current report is -1.
    int getPausedLineNo() const;
    HomeForm* getHomeForm() const { return home_form_; }
    ProjectForm* getProjectForm() const { return project_form_; }
    ExecForm* getExecForm() const { return exec_form_; }

    // For the pages and the weld tree.
    RobotProxyPtr getRobotProxyPtr() const { return robot_proxy_; }
    telm::pendio::ViewApiProviderPtr getViewApiPtr() const override { return view_api_; }
    WeldModelPtr getWeldModel() const override { return weld_model_; }
    // The node the host shows (null when none or not a welding node).
    WeldingProgramNodeContributionPtr contribution() const;
    // The most recently created welding node (null when gone).
    WeldingProgramNodeContributionPtr contribution2() const;
    WeldParameterInstallationNodePtr getInstallationWeldParamNode() const;
    MultilayerInstallationNodePtr getInstallationMpNode() const;
    LineLaserInstallationNodePtr getInstallationLaserNode() const;
    WeldConfigInstallationNodePtr getInstallationConfigNode() const;
    // Six values each; six zeros without a robot proxy or when the controller does not answer.
    std::vector<double> getJointPositions() const;
    std::vector<double> getTcpPose() const;
    std::vector<double> getTcpOffset() const;

    Page currentPage() const;
    void showPage(Page page);
    Tasker& tasker() { return tasker_; }
    ExternControlThread* externThread() const { return extern_thread_; }

    // The runtime-state handler (the robot proxy's runtimeStateChanged arrives here queued).
    void handleRuntimeState(telm::common_interface::RuntimeState state);
    // The line-number callback's work: records a reported script line.
    void recordLineNumber(int line);
    // Writes the operator's run-confirmation answer (0 cancel, 1 run, 2 fast simulation) to
    // the controller's "_weld_user_input_value"; false when nothing was written.
    bool answerRunConfirmation(int answer);

public Q_SLOTS:
    void on_chk_run_mode_stateChanged(int state);
    void onTimerUpdateTimeout();
    void onPopup(int robot_index, int level, const QString& title, const QString& msg, int mode);

    // The pages' requests: the seam list's new and edit seam, the editor's done signal.
    void onNewProject(const QString& name);
    void onEditProject(const QString& name);
    void onProjectEditDone(bool is_ok, const QString& name, const WeldFlowInfo& flow);

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void setupUi();
    void qssInit();
    void connectWeldModel();
    void connectPoller();
    void connectJogButtons();
    void onRunConfirmationFinished(bool ok);
    // True when a confirmed seam was stored in the node.
    bool finishProjectEdit(bool is_ok, const QString& name, const WeldFlowInfo& flow);

    // The hosted pages (filled in by the pages' own code, see welding_program_node_pages.cpp).
    void createPages();
    QObject* homePage() const;
    void homeUpdateUi(const ProjectDataList& projects);
    void homeEnableRetract(bool enable);
    void homeNewSeam();
    void homeClearSeams();
    void projectNew(const QString& name);
    void projectEdit(const WeldFlowInfo& flow);
    void projectUpdateUi();
    void projectAdjustInterData();
    bool projectAddNode(WeldNodeType type);
    // Confirms the open seam; true when the node stored it.
    bool projectConfirm();
    void projectCancel();
    QString projectOpenedName() const;
    void execShow(bool welder_open);
    int execResult() const;
    void execClose();

    Ui_WeldingProgramNodeView* ui = nullptr;
    telm::pendio::ViewApiProviderPtr view_api_;
    telm::pendio::ContributionProviderPtr<telm::pendio::ProgramNodeContribution> provider_;
    RobotProxyPtr robot_proxy_;
    WeldModelPtr weld_model_;
    QStackedWidget* stack_main_ = nullptr;
    ProjectForm* project_form_ = nullptr;
    HomeForm* home_form_ = nullptr;
    QTimer* timer_update_ = nullptr;
    ExecForm* exec_form_ = nullptr;
    QPointer<QWidget> exec_widget_;  // the confirmation's top widget (owned by the main window)
    Tasker tasker_;
    // The script lines (current and the one before), shared with the realtime callback so that
    // a late callback never touches a destroyed view.
    struct LineNumbers {
        std::atomic<int> last_lineno_{0};
        std::atomic<int> cur_lineno_{0};
    };
    std::shared_ptr<LineNumbers> lines_ = std::make_shared<LineNumbers>();
    static void storeLine(LineNumbers& lines, int line);
    ExternControlThread* extern_thread_ = nullptr;
    // The feedback display's IO reads: after a failure they rest instead of stalling every tick.
    std::unique_ptr<welding::PacedRead> feedback_read_;
    int granted_channel_ = -1;  // realtime channel of the "line_number" topic, -1 when none
    bool edit_stored_ = false;  // the last finished edit stored its seam
};
