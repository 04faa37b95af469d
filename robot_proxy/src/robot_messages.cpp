// The robot message handler: each message of a frame on its own, turned into
// the proxy's signals, with the mode messages kept in the state cache. A
// message that cannot be handled (too few arguments, a number that is not
// one) is logged as a warning and skipped; the frame's other messages go on.

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>
#include <functional>
#include <unordered_map>

#include "error_code/error_translator.h"
#include "mode_texts.h"
#include "qt_log.h"
#include "rigport/robot_proxy.h"

namespace telm::orvo_sdk {
namespace {

using common_interface::TraceLevel;

// Qt message type numbers the signals carry, by message level.
int signalLevel(TraceLevel level) {
    switch (level) {
        case common_interface::FATAL:
            return QtFatalMsg;
        case common_interface::ERROR:
            return QtCriticalMsg;
        case common_interface::WARNING:
            return QtWarningMsg;
        case common_interface::INFO:
            return QtInfoMsg;
        case common_interface::DEBUG:
            return QtDebugMsg;
    }
    return QtInfoMsg;
}

// Fills the lowest remaining %n placeholder with each argument in turn,
// translated in the context "QObject"; arguments beyond the placeholders change nothing.
QString fillPlaceholders(QString text, const std::vector<std::string>& args) {
    static const QRegularExpression placeholder("%[0-9]");
    for (const std::string& arg : args) {
        if (!text.contains(placeholder)) break;
        text = text.arg(QCoreApplication::translate("QObject", arg.c_str()));
    }
    return text;
}

// A message that is skipped: why, logged as a warning.
struct Skip {
    QString why;
};

int intArgument(const RobotMsg& m, std::size_t index) {
    if (m.args.size() <= index) throw Skip{QString("argument %1 missing").arg(index + 1)};
    bool ok = false;
    const int value = QString::fromStdString(m.args[index]).trimmed().toInt(&ok);
    if (!ok)
        throw Skip{
            QString("argument \"%1\" is not a number").arg(QString::fromStdString(m.args[index]))};
    return value;
}

void needArguments(const RobotMsg& m, std::size_t count) {
    if (m.args.size() < count)
        throw Skip{QString("%1 arguments expected, %2 given").arg(count).arg(m.args.size())};
}

QString arg(const RobotMsg& m, std::size_t index) { return QString::fromStdString(m.args[index]); }

}  // namespace

void RobotProxy::robotMessageCallback(int robot_index, InputParser& parser) {
    const RobotMsgVector messages = parser.popRobotMsgVector();
    for (const RobotMsg& message : messages) {
        try {
            handleMessage(robot_index, message);
        } catch (const Skip& skip) {
            RIGPORT_LOG(warning) << "Robot message " << message.code << " of robot "
                                 << robot_index + 1 << " skipped: " << skip.why;
        } catch (const std::exception& e) {
            RIGPORT_LOG(warning) << "Robot message " << message.code << " of robot "
                                 << robot_index + 1 << " failed: " << e.what();
        }
    }
}

void RobotProxy::handleMessage(int i, const RobotMsg& m) {
    QString text = ErrorCode::mytr(m.code);
    if (text == ErrorCode::kNoText) {
        RIGPORT_LOG(warning) << "Robot message code " << m.code << " has no text";
    }
    const int level = signalLevel(m.level);
    const QStringList source = QString::fromStdString(m.source).split(':');
    const QString src = source.first();

    if (source.size() >= 2) {  // an error of the running script at a line: "name:line"
        bool ok = false;
        int lineno = source[1].toInt(&ok);
        if (!ok) lineno = 0;
        Q_EMIT scriptError(lineno, fillPlaceholders(text, m.args));
        return;
    }

    switch (m.code) {
        case 1:
            needArguments(m, 3);
            Q_EMIT popup(i, level, arg(m, 0), arg(m, 1), intArgument(m, 2));
            return;
        case 2:
            needArguments(m, 1);
            Q_EMIT popupDismiss(arg(m, 0));
            return;
        case 3:
            needArguments(m, 1);
            Q_EMIT systemHalt(arg(m, 0));
            return;
        case 10:
        case 11:
        case 12:
            return;  // Modbus signal events
        case 13:
        case 14: {
            needArguments(m, 4);
            const int tid = intArgument(m, 0), line = intArgument(m, 1), index = intArgument(m, 2);
            if (m.code == 13) {
                Q_EMIT runtimeContextUpdated(tid, line, index, arg(m, 3));
            } else {
                Q_EMIT interpContextUpdated(tid, line, index, arg(m, 3));
            }
            return;
        }
        case 30:
            pnValueChanged(m.args);
            return;
        case 40:
            needArguments(m, 1);
            icm_connected_ = m.args[0] == "Connected";
            Q_EMIT icmStatusChanged(icm_connected_);
            return;
        case 30307:
            if (!m.args.empty()) intArgument(m, 0);  // checked before anything is emitted
            break;
        default:
            break;
    }

    // A generic message.
    text = QString("[%1] %2").arg(m.code).arg(fillPlaceholders(text, m.args));
    if (m.level <= common_interface::WARNING) Q_EMIT popup(i, level, src, text, 0);
    Q_EMIT robotMessageRecieved(i, src, level, m.code, text);
    Q_EMIT robotMessageRecieved(i, src, level, m);
    if (!m.args.empty()) applyModeMessage(i, m);
}

void RobotProxy::applyModeMessage(int i, const RobotMsg& m) {
    const QString first = arg(m, 0);
    const auto links_up = [this] {
        return rtde_client_->hasConnected() && rpc_client_->hasConnected();
    };
    switch (m.code) {
        case 30027: {
            const auto mode = operationalModeOf(first).value_or(OperationalModeType::Disabled);
            rt_state_->setOperationalMode(i, mode);
            Q_EMIT operationalModeChanged(i, mode);
            return;
        }
        case 30039: {
            auto mode = safetyModeOf(first).value_or(SafetyModeType::Undefined);
            if (!links_up()) mode = SafetyModeType::Undefined;
            rt_state_->setSafetyMode(i, mode);
            Q_EMIT safetyModeChanged(i, mode);
            return;
        }
        case 30045: {
            auto mode = robotModeOf(first).value_or(RobotModeType::NoController);
            if (!links_up()) mode = RobotModeType::NoController;
            // Compare and store in one step: of this handler and the 50 Hz one, only
            // the first to see a change runs its refreshes.
            const RobotModeType cached = rt_state_->exchangeRobotMode(i, mode);
            if (cached != mode) refreshOnRobotModeChange(*rt_state_, i, cached, mode);
            Q_EMIT robotModeChanged(i, mode);
            return;
        }
        case 30083: {
            const bool enabled = m.args[0] == "true";
            rt_state_->setFreedriveEnabled(i, enabled);
            Q_EMIT freedriveEnabled(i, enabled);
            return;
        }
        case 30200:
            if (m.args.size() < 2) return;
            rt_state_->setRobotTypes(i, m.args[0], m.args[1]);
            rt_state_->updateHDParamOnRobotTypeChanged(i);
            Q_EMIT robotTypeChanged(first, arg(m, 1));
            return;
        case 30201:
            if (m.args[0] == "true" || m.args[0] == "false") {
                rt_state_->setLinkMode(i, m.args[0] == "true");
                Q_EMIT linkModeChanged(i, m.args[0] == "true");
            }
            return;
        case 30307: {
            const int level = intArgument(m, 0);
            rt_state_->setSlowDownLevel(i, level);
            Q_EMIT slowDownChanged(i, level);
            return;
        }
        default:
            return;
    }
}

void RobotProxy::pnValueChanged(const std::vector<std::string>& args) {
    if (args.size() < 4) return;
    const auto number = [](const std::string& text, int& value) {
        bool ok = false;
        value = QString::fromStdString(text).trimmed().toInt(&ok);
        return ok;
    };
    int slot, subslot, index, value;
    if (!number(args[0], slot) || !number(args[1], subslot) || !number(args[2], index) ||
        !number(args[3], value)) {
        RIGPORT_LOG(warning) << "PN value message with an argument that is not a number ignored";
        return;
    }
    --slot;
    if (slot < 0 || index < 0) return;
    // Check and store under one exclusive lock, so that a reload cannot come in between.
    std::unique_lock<std::shared_mutex> lock(mtx_pn_address_);
    if (slot >= static_cast<int>(cache_pn_address_.size())) return;
    auto& values = cache_pn_address_[static_cast<std::size_t>(slot)];
    if (index >= static_cast<int>(values.size())) return;
    values[static_cast<std::size_t>(index)] = static_cast<std::uint8_t>(value);
}

}  // namespace telm::orvo_sdk
