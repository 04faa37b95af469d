// The welding-machine node in the pendant host engine: stored keys on NEW and LOAD, role getters,
// name lists and jogs on the simulated controller's IO through the robot proxy.
// First: before any Qt header.
#include "machine_fixture.h"

#include <QFile>
#include <QPointer>
#include <csignal>

using namespace telm::pendio;
using namespace telm::pendio::host;
using namespace machine_test;
using telm::sim::RobotIo;

namespace {

// Port 1 has no service, so the NEW installation gets the defaults and no model name. Comm mode 1
// is IO, as the page's combo box shows.
TEST_F(MachineNodeTest, NewInstallationWithTheServiceDownStoresDefaultsAndAnEmptyModel) {
    auto node = startHost();
    ASSERT_TRUE(node);
    // Pointer equality: the weld model holds the very node the host built, not a copy.
    EXPECT_EQ(weld_model_->getInsNodePtrMachine(), node);
    EXPECT_TRUE(node->has_welder_type());
    EXPECT_EQ(node->get_welder_type(), "");
    EXPECT_EQ(node->get_weld_type(), 0);
    EXPECT_EQ(node->get_welder_working_mode(), 3);
    EXPECT_EQ(node->get_welder_comm_mode(), 1);
    EXPECT_TRUE(node->has_connection_status());
    // show_current has no stored key, yet its getter reads 0.0 below, so an absent set value reads
    // as zero.
    EXPECT_FALSE(node->has_show_current());
    EXPECT_FALSE(node->has_show_voltage());
    EXPECT_DOUBLE_EQ(node->get_show_current(), 0.0);
    EXPECT_FALSE(node->get_welder_ready());
    // With no service to answer, the model type cannot be confirmed.
    EXPECT_FALSE(node->ensureWeldingMachineType());
}

// The first host stores two values. The second host LOADs them and is flushed, and its bytes are
// the baseline. The third LOAD plus a flush must leave them byte for byte unchanged.
TEST_F(MachineNodeTest, LoadingWritesNothing) {
    auto node = startHost();
    node->set_welder_type("Model-A");
    node->set_welder_comm_mode(0);
    // The test's reference is dropped before startHost() resets host_, so the first host and its
    // node can both go.
    node.reset();
    startHost();  // the first host saves at its end; this one loads
    // The flush comes after the second load, so anything that load wrote is already in the
    // baseline. Only the third load is tested for writes.
    ASSERT_TRUE(host_->data().flush());
    const QString path = dir_.filePath("data.json");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    node = startHost();
    ASSERT_TRUE(node);
    EXPECT_EQ(host_->findPage(kNodeName)->creation, LOAD);
    EXPECT_EQ(node->get_welder_type(), "Model-A");
    EXPECT_EQ(node->get_welder_comm_mode(), 0);
    ASSERT_TRUE(host_->data().flush());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

// Roles are stored by display name and resolved through the host's IO model. A rename therefore
// leaves a stored role pointing at nothing.
TEST_F(MachineNodeTest, RoleGettersFollowTheIoModelByDisplayName) {
    auto node = startHost();
    node->set_wire_feeding(node->getIo("standard_output_2"));
    const IoPtr stored = node->get_wire_feeding();
    // Identity, not equality: get__wire_feeding hands back the same IoPtr that get_wire_feeding
    // returned.
    EXPECT_EQ(node->get__wire_feeding(), stored);  // same object: kept

    host_->io().rename("standard_output_2", "feeder");  // the name now finds nothing
    // get__wire_feeding is checked both before and after get_wire_feeding runs, so the failed
    // lookup holds whichever getter runs first.
    EXPECT_FALSE(node->get__wire_feeding());
    EXPECT_FALSE(node->get_wire_feeding());  // the role key now holds no IO
    EXPECT_FALSE(node->get__wire_feeding());

    EXPECT_FALSE(node->get__gas_flowing());  // unassigned stays unassigned
    EXPECT_FALSE(node->get_gas_flowing());
}

// Digital lists hold the 16 standard IOs of each direction, and no tool_ or configurable_ names.
// Analog lists also filter on the configured signal type.
TEST_F(MachineNodeTest, NameListsHoldOnlyStandardIoOfTheirKind) {
    auto node = startHost();
    host_->io().rename("standard_analog_input_1", "arc volts");
    // Only analog input 1 (renamed "arc volts") and analog output 0 are configured as VOLTAGE. So
    // each voltage list has one entry, and the input is listed under its new name.
    host_->io().analogInputConfigure.types = {IoConfigure::CURRENT, IoConfigure::VOLTAGE};
    host_->io().analogOutputConfigure.types = {IoConfigure::VOLTAGE, IoConfigure::CURRENT};

    const QStringList inputs = node->getDigitalInputIoNames();
    const QStringList outputs = node->getDigitalOutputIoNames();
    EXPECT_EQ(inputs.size(), 16);
    EXPECT_EQ(outputs.size(), 16);
    EXPECT_EQ(inputs.front(), "standard_input_0");
    EXPECT_EQ(outputs.back(), "standard_output_15");
    for (const QString& name : inputs + outputs) {
        EXPECT_FALSE(name.startsWith("tool_")) << name.toStdString();
        EXPECT_FALSE(name.startsWith("configurable_")) << name.toStdString();
    }
    EXPECT_EQ(node->getAnalogInputVoltageIoNames(), QStringList{"arc volts"});
    EXPECT_EQ(node->getAnalogOutputVoltageIoNames(), QStringList{"standard_analog_output_0"});
}

// One row per jog: the role setter, and the start and stop members, called through member
// pointers.
struct JogCase {
    const char* name;
    void (WeldingMachineInstallationNode::*setRole)(const IoPtr&);
    void (WeldingMachineInstallationNode::*start)();
    void (WeldingMachineInstallationNode::*stop)();
};

TEST_F(MachineNodeTest, JogsSwitchTheirRoleOutputOnlyInIoMode) {
    const JogCase jogs[] = {
        {"wire feed", &WeldingMachineInstallationNode::set_wire_feeding,
         &WeldingMachineInstallationNode::startJogWireFeed,
         &WeldingMachineInstallationNode::stopJogWireFeed},
        {"wire retract", &WeldingMachineInstallationNode::set_wire_retracting,
         &WeldingMachineInstallationNode::startJogWireRetract,
         &WeldingMachineInstallationNode::stopJogWireRetract},
        {"gas purge", &WeldingMachineInstallationNode::set_gas_flowing,
         &WeldingMachineInstallationNode::startJogGasPurge,
         &WeldingMachineInstallationNode::stopJogGasPurge},
        {"spot welding", &WeldingMachineInstallationNode::set_arc_on_off,
         &WeldingMachineInstallationNode::startManualSpotWelding,
         &WeldingMachineInstallationNode::stopManualSpotWelding},
    };
    auto node = startHost();
    int index = 0;
    for (const JogCase& jog : jogs) {
        SCOPED_TRACE(jog.name);
        // Pre-increment gives each case its own output, 1 for wire feed up to 4 for spot welding,
        // so no case sees an output a previous case left high.
        const int out = ++index;
        // Reads the simulated controller's output at each call, so every check sees the live
        // state.
        auto output = [&] { return robotIo([&](RobotIo& r) { return bool(r.standard_outputs[out]); }); };
        (node.get()->*jog.setRole)(node->getIo(QString("standard_output_%1").arg(out)));

        // Mode 0 is Modbus: start must not touch the digital output, so stop is not needed before
        // switching.
        node->set_welder_comm_mode(0);
        (node.get()->*jog.start)();
        EXPECT_FALSE(output()) << "Modbus mode";

        node->set_welder_comm_mode(1);
        (node.get()->*jog.start)();
        EXPECT_TRUE(output());
        (node.get()->*jog.stop)();
        EXPECT_FALSE(output());

        // An analog IO in the role: nothing happens.
        (node.get()->*jog.setRole)(node->getIo("standard_analog_output_0"));
        (node.get()->*jog.start)();
        EXPECT_DOUBLE_EQ(robotIo([](RobotIo& r) { return r.standard_analog_outputs[0]; }), 0.0);
    }
}

// The view from createView() outlives its owning pointer: the QPointer stays non-null after
// reset(). The widget is then deleted by hand.
TEST_F(MachineNodeTest, ServiceNamesThePageAndHandsOutAViewItDoesNotDelete) {
    WeldingMachineInstallationNodeService service(weld_model_);
    EXPECT_EQ(service.getTitle(), "Welding Machine");
    EXPECT_EQ(service.getIcon(), ":/icons/img_setting_welder.png");
    InstallationNodeViewPtr view = service.createView(nullptr);
    auto* widget = dynamic_cast<QWidget*>(view.get());
    ASSERT_TRUE(widget);
    QPointer<QWidget> guard(widget);
    view.reset();
    EXPECT_TRUE(guard);
    delete widget;
}

// With the service up before the host starts, a NEW installation stores the first listed model.
// The service then holds that model's curve, so 150 converts to a positive voltage.
TEST_F(MachineNodeServiceTest, NewInstallationStoresAndConfirmsTheServicesFirstModel) {
    ASSERT_TRUE(startService());
    // .second of the reply is the model list. It is asked from the client directly, not through
    // the node.
    const auto models = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    ASSERT_FALSE(models.empty());
    auto node = startHost();
    EXPECT_EQ(node->get_welder_type(), models.front());
    EXPECT_FALSE(node->has_show_current());
    EXPECT_FALSE(node->has_show_voltage());
    EXPECT_TRUE(node->ensureWeldingMachineType());
    EXPECT_GT(*weld_model_->getWeldClientPtr()->tryConvertCurrentToAnalogVoltage(150.0).value, 0.0);
}

TEST_F(MachineNodeServiceTest, ALoadBeforeTheServiceIsUpIsToldAgainWhenItIs) {
    startHost()->set_welder_type("M500");  // a model of the shipped curves
    // This node's startHost() replaces the first host, so the stored "M500" is LOADed while
    // nothing is serving.
    auto node = startHost();                // LOAD while the service is down: the name is lost
    EXPECT_EQ(host_->findPage(kNodeName)->creation, LOAD);
    ASSERT_TRUE(startService());
    WeldClient& client = *weld_model_->getWeldClientPtr();
    // The exact -2.0 is the reply for a service with no curve for the model. The view tests check
    // -1 for a value outside a known curve.
    EXPECT_EQ(client.tryConvertCurrentToAnalogVoltage(150.0).value, std::optional<double>(-2.0));  // no curve yet
    // ensureWeldingMachineType() sends the stored model again, after which the same 150 converts.
    EXPECT_TRUE(node->ensureWeldingMachineType());
    const WeldReply<double> volts = client.tryConvertCurrentToAnalogVoltage(150.0);
    ASSERT_TRUE(volts.ok());
    EXPECT_GT(*volts.value, 0.0);
}

// A new installation built before the service was up stores no model; once the service serves,
// it takes the service's first model, as a new installation built while it serves.
TEST_F(MachineNodeServiceTest, ANewInstallationBuiltBeforeTheServiceTakesItsFirstModelLater) {
    auto node = startHost();
    node->chooseAModelWhenNoneIsStored();  // the service is down: nothing to choose from
    ASSERT_EQ(node->get_welder_type(), "");
    ASSERT_TRUE(startService());
    const auto models = weld_model_->getWeldClientPtr()->getAllWeldingMachineModel().second;
    // At least two, so the operator's choice at back() is a separate entry from front() and an
    // overwrite would show.
    ASSERT_GE(models.size(), 2u);
    node->chooseAModelWhenNoneIsStored();
    EXPECT_EQ(node->get_welder_type(), models.front());
    EXPECT_TRUE(node->ensureWeldingMachineType());

    // Once a name is stored, chooseAModelWhenNoneIsStored() must leave it alone.
    node->set_welder_type(models.back());  // the operator's choice stays
    node->chooseAModelWhenNoneIsStored();
    EXPECT_EQ(node->get_welder_type(), models.back());
}

// A restarted service holds no model until it is told again: opening the page tells it.
TEST_F(MachineNodeServiceTest, ARestartedServiceIsToldTheModelAgain) {
    ASSERT_TRUE(startService());
    auto node = startHost();
    ASSERT_TRUE(node->ensureWeldingMachineType());
    WeldClient& client = *weld_model_->getWeldClientPtr();
    // value_or(-1.0) turns a missing value into a failing ASSERT_GT below instead of dereferencing
    // an empty optional.
    const double volts = client.tryConvertCurrentToAnalogVoltage(150.0).value.value_or(-1.0);
    ASSERT_GT(volts, 0.0);

    // SIGTERM ends the service. waitExit() has a value once the process has exited, so the restart
    // below gets the fixed port again.
    service_.sendSignal(SIGTERM);
    ASSERT_TRUE(service_.waitExit().has_value());
    ASSERT_TRUE(startService());
    ASSERT_EQ(client.tryConvertCurrentToAnalogVoltage(150.0).value, std::optional<double>(-2.0));  // no curve
    node->openView();
    // Opening the page tells the new service the model again, and the conversion returns exactly
    // the voltage seen before the restart.
    EXPECT_EQ(client.tryConvertCurrentToAnalogVoltage(150.0).value, std::optional<double>(volts));
}

}  // namespace
