// The "LineLaser" page through its widgets, in the pendant host engine, on a simulated controller
// whose Modbus device plays the sensor: filling, entry, Connect and the 300 ms poll, lamps, toasts,
// refused writes, a dropped controller link, and a restart over the kit's data file.
#include "laser_page_fixture.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

#include "pendant_support.h"
#include "sim_controller/pose_math.h"

namespace {

using laser_test::kDevice;
using laser_test::LaserPage;
using laser_test::Vec;
using telm::pendio::IMPERIAL;
using telm::pendio::METRIC;
using telm::sim::ModbusDevices;

// Reads the current text of a named line edit on the page, so checks compare the shown string
// exactly, including its decimals.
QString edit(LaserPage& p, const char* name) { return p.widget<QLineEdit>(name)->text(); }
// A lamp's on or off state is read from its "state" property and not from how it looks, so a lamp
// that was never set reads as off.
bool lamp(LaserPage& p, const char* name) { return p.widget<QWidget>(name)->property("state").toBool(); }
// Counts the QTimers under the view that are running, which tells one poll timer apart from a
// second one started alongside it.
int activeTimers(LaserPage& p) {
    int n = 0;
    for (QTimer* t : p.view()->findChildren<QTimer*>()) n += t->isActive() ? 1 : 0;
    return n;
}

TEST(LaserPageFill, FreshPageShowsDefaultsAndWritesNothing) {
    LaserPage p;
    // A fresh page shows the default port and zeroed job, speed and retention fields before any
    // data has been stored.
    EXPECT_EQ(edit(p, "le_port"), "502");
    EXPECT_EQ(edit(p, "le_job_id"), "0");
    EXPECT_EQ(edit(p, "le_exploring_speed"), "0.00");
    EXPECT_EQ(edit(p, "le_positioning_retention_time"), "0");
    // The global offsets start empty rather than at zero, because no offset has been stored yet.
    for (const char* f : {"le_x_global_offset", "le_y_global_offset", "le_z_global_offset"}) EXPECT_EQ(edit(p, f), "");
    EXPECT_EQ(p.widget<QComboBox>("cmb_manfacturer")->currentText(), "Full_V");
    EXPECT_EQ(p.widget<QComboBox>("cmb_coordinate_system")->currentText(), "Line laser plane");
    EXPECT_EQ(p.widget<QComboBox>("cmb_data_sources")->count(), 1);
    EXPECT_FALSE(p.widget<QCheckBox>("ckb_open_laser")->isChecked());
    EXPECT_FALSE(p.widget<QPushButton>("pbn_device")->isVisibleTo(p.view()));
    EXPECT_FALSE(lamp(p, "lbl_connect_status"));
    EXPECT_EQ(p.text("lbl_x_number"), "");
    EXPECT_EQ(p.widget<QTabWidget>("tbw_linelaser")->currentIndex(), 0);
    // Filling the page must leave the installation node in the data store either absent or empty,
    // so building the page writes nothing.
    const auto nodes = p.host->data().snapshot();
    const auto stored = nodes.find("installation/LineLaserInstallationNode");
    EXPECT_TRUE(stored == nodes.end() || stored->second.empty());
}

TEST(LaserPageFill, StoredValuesAndEntryInBothUnitSystems) {
    const struct {
        telm::pendio::UnitType unit;
        const char* speed_typed;
        double speed_stored;
        const char* speed_shown;
        const char* speed_unit;
    } cases[] = {{METRIC, "250", 0.25, "250.00", "mm/s"}, {IMPERIAL, "50", 1.27, "50.00", "in/s"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed_unit);
        LaserPage p({}, c.unit);
        EXPECT_EQ(p.text("lb_u9"), c.speed_unit);
        ASSERT_TRUE(p.type("le_exploring_speed", c.speed_typed));
        EXPECT_NEAR(p.node()->get_exploring_speed(), c.speed_stored, 1e-12);
        ASSERT_TRUE(p.type("le_positioning_retention_time", "1500"));
        // The retention time is typed in milliseconds and stored in seconds, so 1500 becomes 1.5.
        EXPECT_DOUBLE_EQ(p.node()->get_positioning_retention_time(), 1.5);
        ASSERT_TRUE(p.type("le_port", "1502"));
        EXPECT_EQ(p.node()->get_device_port(), 1502);
        // 70000 does not fit in a TCP port, so the entry is refused and the stored port stays
        // 1502.
        EXPECT_FALSE(p.type("le_port", "70000"));
        // 1001 is refused and -1000 is accepted, so the offset bound lies between 1000 and 1001 in
        // magnitude.
        EXPECT_FALSE(p.type("le_x_global_offset", "1001"));
        EXPECT_TRUE(p.type("le_x_global_offset", "-1000"));
        p.widget<QComboBox>("cmb_coordinate_system")->setCurrentIndex(1);
        EXPECT_EQ(p.node()->get_coordinate_system(), 1);
        // Offsets are stored in metres and shown in millimetres: 0.01 shows as "10" and 0.03 as
        // "30".
        p.node()->set_line_laser_offset({0.01, 0.02, 0.03});
        p.node()->set_template_number(12);
        p.node()->set_device_ip("10.0.0.7");

        p.startHost(c.unit);  // the next build shows what was stored
        EXPECT_EQ(edit(p, "le_exploring_speed"), c.speed_shown);
        EXPECT_EQ(edit(p, "le_positioning_retention_time"), "1500");
        EXPECT_EQ(edit(p, "le_port"), "1502");
        EXPECT_EQ(edit(p, "le_job_id"), "12");
        EXPECT_EQ(p.widget<IPAddress>("wd_ip_address")->getIP(), "10.0.0.7");
        EXPECT_EQ(p.widget<QComboBox>("cmb_coordinate_system")->currentIndex(), 1);
        EXPECT_EQ(edit(p, "le_x_global_offset"), "10");
        EXPECT_EQ(edit(p, "le_z_global_offset"), "30");
        EXPECT_NEAR(p.node()->get_exploring_speed(), c.speed_stored, 1e-12);  // filling wrote nothing back

        // A stored offset with only two elements is not shown at all, so every offset field stays
        // empty instead of showing a partial value.
        p.node()->set_line_laser_offset({0.01, 0.02});
        p.startHost(c.unit);
        EXPECT_EQ(edit(p, "le_x_global_offset"), "");
    }
}

TEST(LaserPageFill, GlobalOffsetStoredOrRefused) {
    LaserPage p;
    // The y offset includes a fraction here even though the warning asks for integers, and 20.5 mm
    // is stored as 0.0205 m.
    p.widget<QLineEdit>("le_x_global_offset")->setText("10");
    p.widget<QLineEdit>("le_y_global_offset")->setText("20.5");
    p.widget<QLineEdit>("le_z_global_offset")->setText("-30");
    p.click("pbn_set_global_offset");
    const Vec stored = p.node()->get_line_laser_offset();
    ASSERT_EQ(stored.size(), 3U);
    EXPECT_NEAR(stored[1], 0.0205, 1e-12);
    EXPECT_NEAR(stored[2], -0.03, 1e-12);
    auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Setting offset successfully");
    EXPECT_EQ(toasts[0].type, ToastForm::Information);

    // With one offset field empty the whole write is refused and the stored vector keeps its
    // earlier value.
    p.widget<QLineEdit>("le_y_global_offset")->clear();
    p.click("pbn_set_global_offset");
    EXPECT_EQ(p.node()->get_line_laser_offset(), stored);
    toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Please enter valid integer values for offsets.");
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
}

// Each poll test runs against a Full_V register layout that SetUp installs on the simulated
// controller's Modbus device.
class LaserPagePoll : public ::testing::Test {
protected:
    void SetUp() override {
        // Adds the simulated sensor as device kDevice on unit 2, so every register read and write
        // in these tests goes through that unit.
        p.devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, telm::sim::fullVSensorLayout()); });
    }
    // In these tests, register 2 of the sensor carries the validity flag, and registers 3 and 4
    // carry the signed y and z readings.
    void setTarget(int validity, int16_t y, int16_t z) {
        p.devices([&](ModbusDevices& d) {
            d.setRegister(kDevice, 2, 2, static_cast<uint16_t>(validity));
            d.setSignedRegister(kDevice, 2, 3, y);
            d.setSignedRegister(kDevice, 2, 4, z);
            return 0;
        });
    }
    // Waits until the page's labels show the expected y and z, since the display changes only on a
    // timer tick and not right away.
    bool shows(const char* y, const char* z) {
        return telm::test::waitUntil([&] { return p.text("lbl_y_number") == y && p.text("lbl_z_number") == z; });
    }
    LaserPage p;
};

TEST_F(LaserPagePoll, ConnectPollsOnceEveryThreeHundredMilliseconds) {
    setTarget(1, 1234, -500);
    p.click("pbn_connect");
    EXPECT_TRUE(lamp(p, "lbl_connect_status"));
    EXPECT_TRUE(p.widget<QPushButton>("pbn_device")->isEnabled());
    // A second Connect must reuse the running timer, not add one, so the count of active timers
    // stays at one.
    p.click("pbn_connect");  // again: still one timer with its phase
    EXPECT_EQ(activeTimers(p), 1);
    EXPECT_EQ(p.view()->refreshTimer()->interval(), 300);
    // The raw registers are hundredths of a millimetre: 1234 shows as "12.34" and -500 as "-5.00".
    // X has no register, so it stays "0.00".
    ASSERT_TRUE(shows("12.34", "-5.00"));
    EXPECT_EQ(p.text("lbl_x_number"), "0.00");
    EXPECT_TRUE(lamp(p, "lbl_identification_state"));

    // A zero validity flag turns the readings to zero and the identification lamp off, and it is
    // not treated as an error that raises a toast.
    setTarget(0, 1234, -500);  // no valid target: lamp off, zeros, no toast
    ASSERT_TRUE(shows("0.00", "0.00"));
    EXPECT_FALSE(lamp(p, "lbl_identification_state"));
    EXPECT_TRUE(p.takeToasts().empty());

    // The robot-base frame: the controller's pose product of TCP, hand-eye result and target.
    const Vec hand_eye = {0.01, 0.02, 0.03, 0.0, 0.0, 0.0};
    p.node()->set_hand_eye_calibration_results(hand_eye);
    p.widget<QComboBox>("cmb_coordinate_system")->setCurrentIndex(1);
    // The target 1000, 2000 becomes 10 mm and 20 mm, that is (0, 0.01, 0.02) m in the laser frame,
    // and is then chained through the hand-eye result and the TCP.
    setTarget(1, 1000, 2000);
    const Vec tcp = p.robot.proxy->getRealTimeState()->getTcpPose();
    const Vec base = telm::sim::pose::trans(tcp, telm::sim::pose::trans(hand_eye, {0, 0.01, 0.02, 0, 0, 0}));
    // The expected labels are the base-frame y and z converted to millimetres with two decimals,
    // the same format the page uses.
    ASSERT_TRUE(shows(QString::number(base[1] * 1000, 'f', 2).toUtf8(), QString::number(base[2] * 1000, 'f', 2).toUtf8()));

    // Another address while polling: the next tick asks for it, finds nothing and stops.
    p.robot.controller.clearRequests();
    p.widget<IPAddress>("wd_ip_address")->setIP("10.0.0.9");
    ASSERT_TRUE(telm::test::waitUntil([&] { return !p.view()->refreshTimer()->isActive(); }));
    EXPECT_EQ(p.robot.controller.requests("RegisterControl.getModbusDeviceStatus").back().params["device_name"],
              "10.0.0.9:502");
}

TEST_F(LaserPagePoll, DeviceGoneReportsOnceAndConnectRestarts) {
    setTarget(1, 500, 600);
    p.click("pbn_connect");
    ASSERT_TRUE(shows("5.00", "6.00"));
    // Moving the device status away from 0 makes the status query fail, and the poll must stop
    // itself.
    p.devices([](ModbusDevices& d) { return d.find(kDevice)->status = 3; });
    ASSERT_TRUE(telm::test::waitUntil([&] { return !p.view()->refreshTimer()->isActive(); }));
    // The predicate never holds, so this simply waits 700 ms, a little over two 300 ms periods, to
    // show that no further ticks raise more toasts.
    telm::test::waitUntil([] { return false; }, 700);  // two more periods: nothing further
    auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Connection failed");
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
    EXPECT_FALSE(lamp(p, "lbl_connect_status"));
    EXPECT_FALSE(p.widget<QPushButton>("pbn_device")->isEnabled());
    // After a failure the readings reset to zero, the status lamp goes off and the device button
    // is disabled.
    EXPECT_EQ(p.text("lbl_y_number"), "0.00");

    // Once the status is back at 0, a single Connect restarts the timer and the display, with no
    // other reset needed.
    p.devices([](ModbusDevices& d) { return d.find(kDevice)->status = 0; });
    p.click("pbn_connect");
    EXPECT_TRUE(p.view()->refreshTimer()->isActive());
    ASSERT_TRUE(shows("5.00", "6.00"));
}

TEST_F(LaserPagePoll, ControllerLinkDroppedWhilePolling) {
    setTarget(1, 500, 600);
    p.click("pbn_connect");
    ASSERT_TRUE(shows("5.00", "6.00"));
    // This fault drops the controller connection on each status request, which is a different
    // failure from a device that reports a bad status.
    p.robot.controller.setFault("RegisterControl.getModbusDeviceStatus", telm::sim::ReplyFault::DropConnection);
    // The wait allows up to 15 s, far longer than one poll period, before the stopped timer must
    // be seen.
    ASSERT_TRUE(telm::test::waitUntil([&] { return !p.view()->refreshTimer()->isActive(); }, 15000));
    const auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Connection failed");
    EXPECT_FALSE(lamp(p, "lbl_connect_status"));
    // Buttons on a broken link fail with a message instead of ending the process.
    p.click("pbn_connect");
    p.click("pbn_set");
    p.click("pbn_set_photo_point");
    p.click("pbn_move_here");
    EXPECT_FALSE(lamp(p, "lbl_connect_status"));
    // The number of messages is not fixed here; each one only has to be a warning, and the loop
    // names any that is not.
    for (const auto& t : p.takeToasts()) EXPECT_EQ(t.type, ToastForm::Warning) << t.text.toStdString();
}

TEST_F(LaserPagePoll, FailedConnectKeepsTheLampOffWithoutMessage) {
    // Connect registers its signals through modbusAddSignal first, so dropping that call makes
    // Connect fail before any poll starts.
    p.robot.controller.setFault("RegisterControl.modbusAddSignal", telm::sim::ReplyFault::DropConnection);
    p.click("pbn_connect");
    EXPECT_FALSE(lamp(p, "lbl_connect_status"));
    EXPECT_FALSE(p.view()->refreshTimer()->isActive());
    // A failed Connect leaves the lamp off, starts no timer and raises no toast.
    EXPECT_TRUE(p.takeToasts().empty());
}

TEST_F(LaserPagePoll, WritesAndRefusalsThroughTheButtons) {
    p.click("pbn_connect");
    p.widget<QLineEdit>("le_job_id")->setText("7");
    p.click("pbn_set");
    // The job number lands in holding register 258 of unit 2, and a successful write raises an
    // information toast.
    EXPECT_EQ(p.devices([](ModbusDevices& d) { return d.reg(kDevice, 2, 258); }), std::optional<uint16_t>(7));
    auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Set task number completed");
    EXPECT_EQ(toasts[0].type, ToastForm::Information);

    auto* laser = p.widget<QCheckBox>("ckb_open_laser");
    laser->click();
    EXPECT_TRUE(laser->isChecked());
    // Checking the laser box writes 1 to register 256, and unchecking it writes 0, without any
    // toast.
    EXPECT_EQ(p.devices([](ModbusDevices& d) { return d.reg(kDevice, 2, 256); }), std::optional<uint16_t>(1));
    laser->click();
    EXPECT_EQ(p.devices([](ModbusDevices& d) { return d.reg(kDevice, 2, 256); }), std::optional<uint16_t>(0));
    EXPECT_TRUE(p.takeToasts().empty());

    // Refused writes are named by signal, so both the job-number write and the laser-operate write
    // now fail.
    p.devices([](ModbusDevices& d) { return d.refused_writes = {"LINE_LASER_OPERATE", "LINE_LASER_JOB_NUMBER"}; });
    p.widget<QLineEdit>("le_job_id")->setText("9");
    p.click("pbn_set");
    // The template number is stored on the node even though the device refused the write.
    EXPECT_EQ(p.node()->get_template_number(), 9);  // stored all the same
    laser->click();
    // When the laser write is refused, the check box goes back to unchecked, so the box always
    // matches the device.
    EXPECT_FALSE(laser->isChecked());  // the laser did not switch on
    toasts = p.takeToasts();
    // Two warnings are raised, one for the job number and one for the laser. Only the first
    // toast's text is checked.
    ASSERT_EQ(toasts.size(), 2U);
    EXPECT_EQ(toasts[0].text, "Failed to set the task number");
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
    EXPECT_EQ(toasts[1].type, ToastForm::Warning);
}

TEST_F(LaserPagePoll, ManufacturerChoiceSelectsTheMapAndConnectRegistersIt) {
    // Index 1 in the manufacturer box sets device type 1, and the node's register map then reports
    // vendor ORVO.
    p.widget<QComboBox>("cmb_manfacturer")->setCurrentIndex(1);
    EXPECT_EQ(p.node()->get_device_type(), 1);
    EXPECT_EQ(p.node()->lineLaser()->vendorName(), "ORVO");
    // Only the register map goes back to Full_V here; the stored device type stays 1.
    p.node()->setDeviceType(LineLaserInstallationNode::LineLaserType_Full_V);  // the map only
    p.click("pbn_connect");  // applies the stored make again
    EXPECT_EQ(p.node()->lineLaser()->vendorName(), "ORVO");
    // Connect rebuilds the map from the stored type and then registers six Modbus signals with the
    // controller.
    EXPECT_EQ(p.robot.controller.requests("RegisterControl.modbusAddSignal").size(), 6U);
}

TEST(LaserPageRestart, LoadedInstallationWritesNothingAndUsesTheStoredMake) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("data.json");
    // The page is backed by a data file in a temporary directory, so a later host start can load
    // what an earlier one saved.
    LaserPage p(path.toStdString());
    p.widget<QComboBox>("cmb_manfacturer")->setCurrentIndex(1);
    p.startHost();  // the first host saves at its end; this one loads
    ASSERT_TRUE(p.host->data().flush());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Captures the saved file after the first load, so the second load can be compared with it
    // byte for byte.
    const QByteArray before = file.readAll();
    file.close();

    p.startHost();
    // This start finds the saved node and creates the page in LOAD mode, not as a new
    // installation.
    EXPECT_EQ(p.host->findPage("LineLaserInstallationNode")->creation, telm::pendio::LOAD);
    EXPECT_EQ(p.node()->lineLaser()->vendorName(), "ORVO");
    // The loaded make selects the ORVO map, in which laser_operate is address 200, and this works
    // without choosing the manufacturer again.
    EXPECT_EQ(p.node()->getLaserDeviceConfig().addresses.laser_operate, 200);
    EXPECT_EQ(p.widget<QComboBox>("cmb_manfacturer")->currentIndex(), 1);
    ASSERT_TRUE(p.host->data().flush());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The file is unchanged after the second flush, so loading and filling the page wrote nothing
    // back to the store.
    EXPECT_EQ(file.readAll(), before);
}

TEST(LaserPageLayout, TabBarFollowsTheTabWidgetsWidth) {
    LaserPage p;
    // The page area must be shown and sized, and events processed, before the widget widths are
    // meaningful.
    p.host->pageArea()->show();
    p.host->pageArea()->resize(900, 600);
    QApplication::processEvents();
    auto* tabs = p.widget<QTabWidget>("tbw_linelaser");
    EXPECT_GT(tabs->width(), 500);
    // The tab bar is stretched to the full width of the tab widget, not left at the width its
    // labels need.
    EXPECT_EQ(tabs->tabBar()->width(), tabs->width());
    // The tab label ends with a trailing space, and the check keeps that space.
    EXPECT_EQ(tabs->tabText(1), "Hand-Eye Calibration ");
}

}  // namespace

namespace {

TEST(LaserPageGuard, BuiltWithoutItsNodeStaysInert) {
    QWidget parent;
    // The view is built with a null node and a null second argument, to check that it stays inert
    // without its data.
    auto* view = new LineLaserInstallationNodeView(nullptr);
    view->buildUi(&parent, nullptr);
    // buildUi reparents the view under the widget it was given, which then owns it and deletes it
    // at the end of the test.
    EXPECT_EQ(view->parent(), &parent);
    // Clicking every button and changing the combo box with no node behind them must neither crash
    // nor start a poll timer.
    for (QAbstractButton* b : view->findChildren<QAbstractButton*>()) b->click();
    view->findChild<QComboBox*>("cmb_manfacturer")->addItem("x");
    EXPECT_FALSE(view->refreshTimer());
}

}  // namespace
