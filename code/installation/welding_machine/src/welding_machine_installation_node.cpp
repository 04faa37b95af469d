/*
 * Runs the welding-machine installation node, which keeps its settings and IO role assignments as
 * attributes in the data model and talks to the weld service through the weld model's client. On
 * LOAD the constructor only re-sends the stored machine model; otherwise it writes defaults and
 * clears every role. Each role stores an IO that roleIo looks up again by display name before use.
 * jog drives digital role outputs. outputSetValue converts a requested current or voltage through
 * the service and writes the result to an analog output. The service object creates the view and
 * the node, and registers each new node with the weld model.
 */
#include "welding_machine/welding_machine_installation_node.h"

#include <QCoreApplication>
#include <QDebug>
#include <algorithm>
#include <cmath>
#include <exception>

#include <pendio/api_provider.h>
#include <pendio/system_api.h>

#include "client/weld_client.h"
#include "client/welding_log.h"
#include "welding_machine/welding_machine_installation_node_view.h"

using namespace telm::pendio;

namespace {

// The service's answer when it took the model name.
constexpr int kTypeAccepted = 1;
// The conversions' answers for a model without a curve and a value outside its curve.
constexpr double kNoCurve = -2.0;
constexpr double kOutsideCurve = -1.0;

// The sentinels are checked before the sign, so -1 and -2 get their own results instead of
// BadAnswer. For example, an ok reply of 3.5 gives Written, -2.0 gives NoCurve, NaN or -0.5 gives
// BadAnswer, and a failed reply gives ServiceFailed.
SetValueResult classify(const WeldReply<double>& reply) {
    if (!reply.ok()) return SetValueResult::ServiceFailed;
    const double volts = *reply.value;
    if (volts == kNoCurve) return SetValueResult::NoCurve;
    if (volts == kOutsideCurve) return SetValueResult::OutsideCurve;
    if (!std::isfinite(volts) || volts < 0.0) return SetValueResult::BadAnswer;
    return SetValueResult::Written;
}

}  // namespace

WeldingMachineInstallationNode::WeldingMachineInstallationNode(InstallationApiProviderPtr api_provider,
                                                               std::shared_ptr<WeldingMachineInstallationNodeView> view,
                                                               DataModelPtr model,
                                                               InstallationCreationContextPtr context,
                                                               WeldModelPtr weld_model)
    : api_provider_(std::move(api_provider)),
      view_(std::move(view)),
      model_(std::move(model)),
      context_(std::move(context)),
      weld_model_(std::move(weld_model)),
      weld_type_("weld_type", 0, model_),
      welder_type_("welder_type", std::string(), model_),
      welder_working_mode_("welder_working_mode", 3, model_),
      welder_comm_mode_("welder_comm_mode", 1, model_),
      connection_status_("connection_status", 0, model_),
      welder_ready_("welder_ready", nullptr, model_),
      arc_ok_("arc_ok", nullptr, model_),
      feedback_current_("feedback_current", nullptr, model_),
      feedback_voltage_("feedback_voltage", nullptr, model_),
      arc_on_off_("arc_on_off", nullptr, model_),
      wire_feeding_("wire_feeding", nullptr, model_),
      wire_retracting_("wire_retracting", nullptr, model_),
      gas_flowing_("gas_flowing", nullptr, model_),
      set_current_("set_current", nullptr, model_),
      set_voltage_("set_voltage", nullptr, model_),
      show_current_("show_current", 0.0, model_),
      show_voltage_("show_voltage", 0.0, model_) {
    // Without a provider or an installation API, io_model_ stays unset, and every IO lookup then
    // returns null.
    if (api_provider_) {
        if (ApplicationApiPtr api = api_provider_->getInstallationApi()) {
            robot_proxy_ = api->getRobotProxy();
            io_model_ = api->getIoModel();
        }
    }
    // A missing context counts as a new node.
    const NodeCreationType creation = context_ ? context_->getNodeCreationType() : NEW;
    // A loaded node keeps its stored values; only the service is told the stored model, and the
    // reply is ignored.
    if (creation == LOAD) {
        sendWeldingMachineType(get_welder_type());
        return;
    }
    // This only sets the default. set_welder_type then takes that default, so a new node starts on
    // the service's first listed model. If the list is empty, the default is left as it was.
    takeServicesFirstModel(false);
    set_weld_type(0);
    set_welder_type(welder_type_.defaultValue());
    sendWeldingMachineType(get_welder_type());
    set_welder_working_mode(3);
    set_welder_comm_mode(1);
    set_connection_status(0);
    // All ten role attributes start unassigned.
    for (Attribute<IoPtr>* role : {&welder_ready_, &arc_ok_, &feedback_current_, &feedback_voltage_, &arc_on_off_,
                                   &wire_feeding_, &wire_retracting_, &gas_flowing_, &set_current_, &set_voltage_})
        role->set(nullptr);
}

WeldingMachineInstallationNode::~WeldingMachineInstallationNode() {
    qDebug().noquote() << welding::logLine(Q_FUNC_INFO);
}

void WeldingMachineInstallationNode::openView() {
    if (!view_) return;
    // Re-sends the stored model before the view is refreshed. The result is not used here.
    ensureWeldingMachineType();
    view_->updateUnit();
    view_->updateWeldType(get_weld_type());
    view_->updateWelderType(QString::fromStdString(get_welder_type()));
    view_->updateWorkingMode(get_welder_working_mode());
    view_->updateCommunication(get_welder_comm_mode());
    view_->updateIoNames();
    view_->updateIVCurve();
    view_->updateSetCurrent(get_show_current());
    view_->updateSetVoltage(get_show_voltage());
}

void WeldingMachineInstallationNode::closeView() {}

void WeldingMachineInstallationNode::generateScript(ScriptWriterPtr) {}

// Returns the service's answer, where 1 means accepted. A failed call is logged and returns 0.
int WeldingMachineInstallationNode::sendWeldingMachineType(const std::string& name) {
    const WeldReply<int> reply = weld_model_->getWeldClientPtr()->trySetWeldingMachineType(name);
    if (!reply.ok())
        qWarning().noquote() << welding::logLine(QStringLiteral("Welder.setWeldingMachineType failed: %1")
                                                     .arg(QString::fromStdString(reply.failure.text)));
    return reply.ok() ? *reply.value : 0;
}

void WeldingMachineInstallationNode::takeServicesFirstModel(bool choose) {
    // Only the list of names in the reply's second member is used.
    const std::vector<std::string> names = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    if (names.empty()) return;
    set_welder_type_default(names.front());
    if (choose) set_welder_type(names.front());
}

void WeldingMachineInstallationNode::chooseAModelWhenNoneIsStored() {
    if (get_welder_type().empty()) takeServicesFirstModel(true);
}

bool WeldingMachineInstallationNode::ensureWeldingMachineType() {
    const std::string name = get_welder_type();
    // An empty name returns false without calling the service. Otherwise the result is true only
    // when the service answers kTypeAccepted.
    return !name.empty() && sendWeldingMachineType(name) == kTypeAccepted;
}

IoPtr WeldingMachineInstallationNode::getIo(const QString& name) const {
    return io_model_ ? io_model_->getIo(name.toUtf8().toStdString()) : nullptr;
}

namespace {

// Collects display names of standard digital IOs in the given direction, in the order getIos
// returns them. Without an IO model the list is empty.
QStringList standardDigitalNames(const IoModelPtr& io_model, bool input) {
    QStringList names;
    if (!io_model) return names;
    for (const IoPtr& io : io_model->getIos([input](const IoPtr& io) {
             return io->getType() == IoType::DIGITAL && io->getInterfaceType() == IoInterfaceType::STANDARD &&
                    io->isInput() == input;
         }))
        names << QString::fromStdString(io->getDisplayName());
    return names;
}

}  // namespace

QStringList WeldingMachineInstallationNode::getDigitalInputIoNames() const {
    return standardDigitalNames(io_model_, true);
}

QStringList WeldingMachineInstallationNode::getDigitalOutputIoNames() const {
    return standardDigitalNames(io_model_, false);
}

QStringList WeldingMachineInstallationNode::analogVoltageNames(bool input) const {
    QStringList names;
    if (!io_model_ || !api_provider_) return names;
    SystemApiPtr system = api_provider_->getSystemApi();
    if (!system) return names;
    const IoConfigure conf =
        input ? system->getStandardAnalogInputConfigure() : system->getStandardAnalogOutputConfigure();
    // The predicate is used for its side effect of collecting names; what getIos returns is
    // discarded. An IO qualifies only if its default name appears in conf.names and the type at
    // the same index is VOLTAGE. For example, a name found at index 3 when conf.types has 3
    // entries is skipped.
    io_model_->getIos([&](const IoPtr& io) {
        if (io->getType() != IoType::ANALOG || io->getInterfaceType() != IoInterfaceType::STANDARD ||
            io->isInput() != input)
            return false;
        const auto it = std::find(conf.names.begin(), conf.names.end(), io->getDefaultName());
        const std::size_t at = static_cast<std::size_t>(it - conf.names.begin());
        if (it == conf.names.end() || at >= conf.types.size() || conf.types[at] != IoConfigure::VOLTAGE) return false;
        names << QString::fromStdString(io->getDisplayName());
        return true;
    });
    return names;
}

QStringList WeldingMachineInstallationNode::getAnalogInputVoltageIoNames() const { return analogVoltageNames(true); }

QStringList WeldingMachineInstallationNode::getAnalogOutputVoltageIoNames() const {
    return analogVoltageNames(false);
}

// Looks the stored IO up again by display name and stores whatever the model returns now, which
// may be a different object or null. For example, if the name no longer exists, or there is no IO
// model, the role is cleared. From then on it stays null until it is assigned again.
IoPtr WeldingMachineInstallationNode::roleIo(Attribute<IoPtr>& role) {
    const IoPtr stored = role.get();
    if (!stored) return nullptr;
    const IoPtr current = getIo(QString::fromStdString(stored->getDisplayName()));
    if (current != stored) role.set(current);
    return role.get();
}

// clang-format off
IoPtr WeldingMachineInstallationNode::get__welder_ready() { return roleIo(welder_ready_); }
IoPtr WeldingMachineInstallationNode::get__arc_ok() { return roleIo(arc_ok_); }
IoPtr WeldingMachineInstallationNode::get__feedback_current() { return roleIo(feedback_current_); }
IoPtr WeldingMachineInstallationNode::get__feedback_voltage() { return roleIo(feedback_voltage_); }
IoPtr WeldingMachineInstallationNode::get__arc_on_off() { return roleIo(arc_on_off_); }
IoPtr WeldingMachineInstallationNode::get__wire_feeding() { return roleIo(wire_feeding_); }
IoPtr WeldingMachineInstallationNode::get__wire_retracting() { return roleIo(wire_retracting_); }
IoPtr WeldingMachineInstallationNode::get__gas_flowing() { return roleIo(gas_flowing_); }
IoPtr WeldingMachineInstallationNode::get__set_current() { return roleIo(set_current_); }
IoPtr WeldingMachineInstallationNode::get__set_voltage() { return roleIo(set_voltage_); }

void WeldingMachineInstallationNode::startJogWireFeed() { jog(wire_feeding_, true); }
void WeldingMachineInstallationNode::stopJogWireFeed() { jog(wire_feeding_, false); }
void WeldingMachineInstallationNode::startJogWireRetract() { jog(wire_retracting_, true); }
void WeldingMachineInstallationNode::stopJogWireRetract() { jog(wire_retracting_, false); }
void WeldingMachineInstallationNode::startJogGasPurge() { jog(gas_flowing_, true); }
void WeldingMachineInstallationNode::stopJogGasPurge() { jog(gas_flowing_, false); }
// Manual spot welding drives the arc on/off output.
void WeldingMachineInstallationNode::startManualSpotWelding() { jog(arc_on_off_, true); }
void WeldingMachineInstallationNode::stopManualSpotWelding() { jog(arc_on_off_, false); }
// clang-format on

void WeldingMachineInstallationNode::jog(Attribute<IoPtr>& role, bool on) {
    // Outputs are jogged only while the stored comm mode is 1; in any other mode the call does
    // nothing.
    if (get_welder_comm_mode() != 1) return;
    // Does nothing if the role is unassigned or is not a digital IO.
    auto digital = std::dynamic_pointer_cast<DigitalIo>(roleIo(role));
    if (!digital) return;
    try {
        digital->setValue(on);
        // io_failing_ makes only the first of a run of failures log a warning; a successful write
        // starts a new run.
        io_failing_ = false;
    } catch (const std::exception& e) {
        // The robot link is down; the next write tries again.
        if (!io_failing_)
            qWarning().noquote() << welding::logLine(QStringLiteral("welder output %1 failed: %2")
                                                         .arg(QString::fromStdString(digital->getDisplayName()),
                                                              QString::fromUtf8(e.what())));
        io_failing_ = true;
    }
}

SetValueResult WeldingMachineInstallationNode::outputSetCurrent(double amperes) {
    return outputSetValue(set_current_, show_current_, &WeldClient::tryConvertCurrentToAnalogVoltage, amperes);
}

SetValueResult WeldingMachineInstallationNode::outputSetVoltage(double volts) {
    return outputSetValue(set_voltage_, show_voltage_, &WeldClient::tryConvertVoltageToAnalogVoltage, volts);
}

SetValueResult WeldingMachineInstallationNode::outputSetValue(Attribute<IoPtr>& role, Attribute<double>& shown,
                                                              WeldReply<double> (WeldClient::*convert)(double),
                                                              double value) {
    auto output = std::dynamic_pointer_cast<AnalogIo>(roleIo(role));
    if (!output) return SetValueResult::NoRole;
    WeldClient& client = *weld_model_->getWeldClientPtr();
    // The result is ignored: the conversion is attempted even if the model was not accepted.
    ensureWeldingMachineType();
    WeldReply<double> reply = (client.*convert)(value);
    // At most one retry, and only for NoCurve; other failures return at once.
    if (classify(reply) == SetValueResult::NoCurve) {
        // The service may have restarted since the model was told: tell it once more and ask again.
        ensureWeldingMachineType();
        reply = (client.*convert)(value);
    }
    const SetValueResult result = classify(reply);
    // Only a Written classification reaches the output; any other result is returned unchanged.
    if (result != SetValueResult::Written) return result;
    try {
        // A false return or an exception counts as WriteFailed, and the shown value keeps its old
        // value.
        if (!output->setValue(*reply.value)) return SetValueResult::WriteFailed;
    } catch (const std::exception& e) {
        qWarning().noquote() << welding::logLine(QStringLiteral("writing %1 failed: %2")
                                                     .arg(QString::fromStdString(output->getDisplayName()),
                                                          QString::fromUtf8(e.what())));
        return SetValueResult::WriteFailed;
    }
    // Stores the requested amperes or volts, not the converted analog voltage that was written.
    shown.set(value);
    return SetValueResult::Written;
}

void WeldingMachineInstallationNode::faultReset() { (void)get_welder_comm_mode(); }

// ---- service ----

WeldingMachineInstallationNodeService::WeldingMachineInstallationNodeService(WeldModelPtr weld_model)
    : weld_model_(std::move(weld_model)) {}

WeldingMachineInstallationNodeService::~WeldingMachineInstallationNodeService() {
    qDebug().noquote() << welding::logLine(Q_FUNC_INFO);
}

std::string WeldingMachineInstallationNodeService::getTitle() {
    return QCoreApplication::translate("QObject", "Welding Machine").toUtf8().toStdString();
}

std::string WeldingMachineInstallationNodeService::getIcon() { return ":/icons/img_setting_welder.png"; }

void WeldingMachineInstallationNodeService::configureContribution(InstallationContributionConfigurationPtr) {}

// The view is created with the given provider on every call.
InstallationNodeViewPtr WeldingMachineInstallationNodeService::createView(ViewApiProviderPtr provider) {
    // The host's widget tree owns the view; the handle never deletes it.
    return InstallationNodeViewPtr(new WeldingMachineInstallationNodeView(std::move(provider)),
                                   [](InstallationNodeView*) {});
}

InstallationNodeContributionPtr WeldingMachineInstallationNodeService::createInstallationNode(
    InstallationApiProviderPtr api_provider, InstallationNodeViewPtr view, DataModelPtr model,
    InstallationCreationContextPtr context) {
    // If the view is not a WeldingMachineInstallationNodeView, the cast gives null, and openView
    // then returns at once.
    auto node = std::make_shared<WeldingMachineInstallationNode>(
        std::move(api_provider), std::dynamic_pointer_cast<WeldingMachineInstallationNodeView>(view),
        std::move(model), std::move(context), weld_model_);
    // The weld model is handed the most recently created node.
    weld_model_->setInsNodeWeldMachinePtr(node);
    return node;
}
