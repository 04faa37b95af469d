// The program node view's link to a running program: runtime state and script line,
// popups of the generated script, feedback display, run confirmation answer.
#include <QDebug>
#include <QRegularExpression>
#include <QTimer>

#include "common/metatype/type_conversion.h"
#include "global/paced_read.h"
#include "node_guard.h"
#include "pose_text.h"
#include "program/welding_program_node_contribution.h"
#include "program/welding_program_node_view.h"
#include "rigport/robot_proxy.h"
#include "welding_machine/welding_machine_installation_node.h"
#include "welding_program_node_view_form.h"
#include <pendio/io_model.h>

using welding::guarded;
using program_node::logText;
using telm::common_interface::RuntimeState;

namespace {

// This is only the channel asked for; handleRuntimeState stores and later removes the channel that
// setTopic actually returns.
constexpr int kLineNumberChannel = 4;

// A feedback reading of an analog input, in single precision as the power source gives it; 0 otherwise.
float analogReading(const telm::pendio::IoPtr& io) {
    // A null IO or one that is not an AnalogIo makes the cast yield null, and the reading is 0.
    auto analog = std::dynamic_pointer_cast<telm::pendio::AnalogIo>(io);
    return analog ? static_cast<float>(analog->getValue()) : 0.0f;
}

// The voltage the power source's feedback input stands for; the single-precision reading is
// scaled in double precision (0.8f is just above 0.8, so 0.8f / 0.2 lies above 4).
double feedbackVoltage(float reading) {
    // Traced: a reading of 0.6 gives w = 3.0, which is within [2, 4] and is kept. A reading of 2.0
    // gives w = 10, so the result is (2.0 − 1.25) / 0.15 = 5.0. A reading of 0.3 gives w = 1.5, so
    // the result is (0.3 − 1.25) / 0.15 < 0 and is clamped to 0.
    const double v = reading;
    if (v == 0.0) return 0.0;
    double w = v / 0.2;
    if (w < 2.0 || w > 4.0) w = (v - 1.25) / 0.15;
    return w < 0.0 ? 0.0 : w;
}

}  // namespace

void WeldingProgramNodeView::setRobotProxy(RobotProxyPtr robot_proxy) {
    // Setting the same proxy again keeps its connections and the channel already granted.
    if (robot_proxy == robot_proxy_) return;
    if (robot_proxy_) {
        disconnect(robot_proxy_.get(), nullptr, this, nullptr);
        // Forgetting the channel lets the next Running state subscribe anew on the new proxy.
        granted_channel_ = -1;
    }
    robot_proxy_ = std::move(robot_proxy);
    if (!robot_proxy_) return;
    // Queued, so the handlers run in the view's event loop even when the proxy emits from another
    // thread.
    connect(robot_proxy_.get(), &telm::orvo_sdk::RobotProxy::popup, this, &WeldingProgramNodeView::onPopup,
            Qt::QueuedConnection);
    connect(
        robot_proxy_.get(), &telm::orvo_sdk::RobotProxy::runtimeStateChanged, this,
        [this](RuntimeState state) { handleRuntimeState(state); }, Qt::QueuedConnection);
}

// States other than Running, Stopped and Aborting change nothing, so a pause keeps the line-number
// subscription alive.
void WeldingProgramNodeView::handleRuntimeState(RuntimeState state) {
    guarded("runtimeStateChanged", [&] {
        if (state == RuntimeState::Running) {
            // A resume after a pause finds the topic still subscribed.
            if (granted_channel_ >= 0 || !robot_proxy_) return;
            auto rtde = robot_proxy_->getRtdeClient();
            if (!rtde) return;
            // Requests the "line_number" field at 10.0 on kLineNumberChannel; a negative result
            // means the request was refused and nothing is subscribed.
            const int channel = rtde->setTopic(false, {"line_number"}, 10.0, kLineNumberChannel);
            qDebug().noquote() << logText(QStringLiteral("__weld_program_start.... set-rtde-topic: %1").arg(channel));
            if (channel < 0) {
                qWarning().noquote() << logText(QStringLiteral("line_number topic refused: %1").arg(channel));
                return;
            }
            granted_channel_ = channel;
            // The callback holds only a weak pointer, so a reading that arrives after lines_ is
            // gone is dropped instead of written.
            std::weak_ptr<LineNumbers> weak_lines = lines_;
            rtde->subscribe(channel, [weak_lines](telm::orvo_sdk::InputParser& parser) {
                guarded("line-number callback", [&] {
                    if (auto lines = weak_lines.lock()) storeLine(*lines, parser.popInt32());
                });
            });
        } else if (state == RuntimeState::Stopped || state == RuntimeState::Aborting) {
            // The model's cache is applied on every stop, before the early return, even when no
            // topic was granted.
            if (weld_model_) weld_model_->applyCache();
            if (granted_channel_ < 0 || !robot_proxy_) return;
            const int channel = granted_channel_;
            // The channel is cleared before removal, so a missing RTDE client still lets the next
            // run subscribe again.
            granted_channel_ = -1;
            if (auto rtde = robot_proxy_->getRtdeClient()) {
                const int result = rtde->removeTopic(false, channel);
                qDebug().noquote() << logText(QStringLiteral("__weld_program_stopped... remove-rtde-topic: %1").arg(result));
            }
        }
    });
}

// Only welder comm mode 1 reads the inputs; in any other mode both values stay 0 and the labels
// show "0.00". The current is the reading times 55, so a reading of 2.0 shows "110.00".
void WeldingProgramNodeView::onTimerUpdateTimeout() {
    guarded("onTimerUpdateTimeout", [&] {
        auto node = contribution2();
        if (!node) return;
        auto machine = node->getWeldingMachineInstallationNode();
        if (!machine) return;
        float current = 0.0f;
        float voltage = 0.0f;
        if (machine->get_welder_comm_mode() == 1) {
            // A failed or resting read leaves the display as it was.
            const bool read = feedback_read_->run([&] {
                current = analogReading(machine->get__feedback_current());
                voltage = analogReading(machine->get__feedback_voltage());
            });
            if (!read) return;
        }
        ui->lbl_feedback_current->setText(QString::number(static_cast<double>(current) * 55.0, 'f', 2));
        ui->lbl_feedback_voltage->setText(QString::number(feedbackVoltage(voltage), 'f', 2));
    });
}

void WeldingProgramNodeView::onPopup(int robot_index, int level, const QString& title, const QString& msg, int mode) {
    guarded("onPopup", [&] {
        qDebug().noquote() << logText(QStringLiteral("void WeldingProgramNodeView::onPopup(int, int, const QString&, "
                                                     "const QString&, int) < %1, %2, %3, %4, %5 >")
                                          .arg(robot_index)
                                          .arg(level)
                                          .arg(title, msg)
                                          .arg(mode));
        // The run's stop reports belong to the node whose script ran.
        auto stop_node = weld_model_ ? weld_model_->getScriptNodePtr() : nullptr;
        // Without a script node stored in the model, the reports go to this view's own
        // contribution.
        if (!stop_node) stop_node = contribution2();
        switch (mode) {
            case 1001:
            case 1002:
                // Both modes open the execution dialog; the flag is true only for 1002.
                execShow(mode == 1002);
                break;
            // The point is cached in the model as a global output point keyed by the title; the
            // cache is applied when the run stops.
            case 2001: {
                PoseText pose;
                if (!parsePoseText(msg, pose)) {
                    qWarning().noquote() << logText(QStringLiteral("reported point %1 ignored: pose text \"%2\"").arg(title, msg));
                    break;
                }
                RoadPointSimple point{};
                point.type = Intersection_OutPut_Global_Point;
                point.uuid = title.toStdString();
                point.tcp_pose = pose.tcp_pose;
                point.q = pose.joints;
                if (weld_model_) weld_model_->addCachePoint(point);
                break;
            }
            case 2002: {
                if (!stop_node) break;
                // Only the exact text "true" counts as finished; any other text leaves the program
                // unfinished and enables the retract.
                const bool finished = msg == QLatin1String("true");
                stop_node->setProgramFlag(finished);
                homeEnableRetract(!finished);
                qDebug().noquote() << logText(QStringLiteral("set-retract-enable: %1")
                                                  .arg(finished ? QStringLiteral("false") : QStringLiteral("true")));
                break;
            }
            case 2003: {
                if (!stop_node) break;
                PoseText pose;
                if (!parsePoseText(msg, pose)) {
                    qWarning().noquote() << logText(QStringLiteral("paused point ignored: pose text \"%1\"").arg(msg));
                    break;
                }
                RoadPointSimple point{};
                point.tcp_pose = pose.tcp_pose;
                point.q = pose.joints;
                stop_node->setProgramPausedPt(point);
                // "|<n>" after the joints names the seam that ran (0: none); without it the
                // stop goes with every seam.
                static const QRegularExpression seam_pattern(QStringLiteral("\\}\\s*\\|\\s*(\\d+)\\s*$"));
                const QRegularExpressionMatch seam = seam_pattern.match(msg);
                std::optional<QString> seam_name;
                // For a message ending "} | 2", the capture "2" names the second seam of the last
                // generated script. For "| 0", or an index past the end, scriptSeamName returns an
                // empty QString, which is set rather than nullopt.
                if (seam.hasMatch()) seam_name = stop_node->scriptSeamName(seam.captured(1).toInt());
                stop_node->setProgramPausedSeam(seam_name);
                qDebug().noquote() << logText(QStringLiteral("set-program-paused-pt: ") +
                                              TypeConversion::getRoadPointStr({point}) +
                                              (seam_name ? QStringLiteral(" seam: ") + *seam_name : QString()));
                break;
            }
            default:
                break;
        }
    });
}

// The dialog's bool is ignored; the value written is execResult().
void WeldingProgramNodeView::onRunConfirmationFinished(bool) {
    guarded("run confirmation", [&] {
        execClose();
        answerRunConfirmation(execResult());
    });
}

// Returns false when there is no proxy, no register control, or the write throws. setInt32's own
// result is only logged.
bool WeldingProgramNodeView::answerRunConfirmation(int answer) {
    if (!robot_proxy_) return false;
    bool written = false;
    guarded("setInt32", [&] {
        auto registers = robot_proxy_->getRegisterControl();
        if (!registers) return;
        const int result = registers->setInt32("_weld_user_input_value", answer);
        qDebug().noquote() << logText(QStringLiteral("_weld_user_input_value = %1: %2").arg(answer).arg(result));
        written = true;
    });
    return written;
}
