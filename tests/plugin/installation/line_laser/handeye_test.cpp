// The hand-eye tab end to end: the simulated sensor sees a seam point from a known mount on the
// tool, the kit answers five teaches at poses the robot has moved to, Calculate stores the mount;
// re-taught, cancelled and unreadable steps; the photo point and "Move here".
#include "laser_page_fixture.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <cmath>

#include "pendant_support.h"
#include "sim_controller/kinematics.h"
#include "sim_controller/pose_math.h"

namespace {

using laser_test::kDevice;
using laser_test::LaserPage;
using laser_test::Vec;
using telm::sim::ModbusDevices;
namespace pose = telm::sim::pose;

constexpr double kDegree = 3.14159265358979323846 / 180.0;
const char* const kSteps[] = {"tbn_calibration_point", "tbn_identification_point_1", "tbn_identification_point_2",
                              "tbn_identification_point_3", "tbn_identification_point_4"};

// The sensor's mount on the tool that the calibration has to find.
const Vec kSensorInTool = {0.04, -0.01, 0.06, 0.05, -0.08, 0.3};

class HandEye : public ::testing::Test {
protected:
    void SetUp() override {
        home_ = p.robot.controller.model().with([](telm::sim::ModelState& s) {
            return telm::sim::arm::forward(s.robots.front().joints, s.robots.front().tcp_offset);
        });
        seam_ = {home_[0], home_[1], home_[2] - 0.25};
    }
    void useSensor(int make) {
        p.node()->setDeviceType(make);
        const auto layout = make == 0 ? telm::sim::fullVSensorLayout() : telm::sim::orvoSensorLayout();
        telm::sim::SensorGeometry geometry;
        geometry.layout = layout;
        geometry.seam_point_base = seam_;
        geometry.sensor_in_tool = kSensorInTool;
        p.devices([&](ModbusDevices& d) {
            d.addSensor(kDevice, 2, layout).geometry = geometry;
            return 0;
        });
        p.click("pbn_connect");
        ASSERT_TRUE(p.widget<QLabel>("lbl_connect_status")->property("state").toBool());
    }
    // The TCP pose of the calibration step: the tool tip on the seam point.
    Vec touchPose() const { return {seam_[0], seam_[1], seam_[2], home_[3], home_[4], home_[5]}; }
    // A TCP pose from which the sensor sees the seam point at (0, y, z) of its own frame.
    Vec detectionPose(const Vec& tilt, double y, double z) const {
        const Vec tool_turn = pose::trans({0, 0, 0, home_[3], home_[4], home_[5]}, {0, 0, 0, tilt[0], tilt[1], tilt[2]});
        const Vec sensor_turn = pose::trans(tool_turn, {0, 0, 0, kSensorInTool[3], kSensorInTool[4], kSensorInTool[5]});
        const Vec seen = pose::trans(sensor_turn, {0, y, z, 0, 0, 0});
        const Vec sensor = {seam_[0] - seen[0], seam_[1] - seen[1], seam_[2] - seen[2],
                            sensor_turn[3], sensor_turn[4], sensor_turn[5]};
        return pose::trans(sensor, pose::inverse(kSensorInTool));
    }
    Vec detection(int i) const {
        const Vec tilts[] = {{0.15, 0, 0}, {-0.1, 0.12, 0}, {0, -0.15, 0.1}, {0.1, 0.1, -0.2}, {-0.12, -0.05, 0.15}};
        const double ys[] = {0.01, -0.015, 0.02, -0.005, 0.0};
        const double zs[] = {0.15, 0.18, 0.2, 0.16, 0.17};
        return detectionPose(tilts[i], ys[i], zs[i]);
    }
    bool done(int step) { return p.widget<QPushButton>(kSteps[step])->property("state").toBool(); }
    bool enabled(const char* name) { return p.widget<QPushButton>(name)->isEnabled(); }
    void expectCalibrated() {
        const Vec found = p.node()->get_hand_eye_calibration_results();
        ASSERT_EQ(found.size(), 6U);
        EXPECT_LT(pose::distance(found, kSensorInTool), 0.001);
        EXPECT_LT(pose::angleDistance(found, kSensorInTool), 0.5 * kDegree);
    }

    LaserPage p;
    Vec home_;
    Vec seam_;
};

TEST_F(HandEye, FiveTeachesFindTheSensorMountForBothMakes) {
    for (int make : {0, 1}) {
        SCOPED_TRACE(make);
        p.node()->set_hand_eye_calibration_results({});
        useSensor(make);
        EXPECT_TRUE(enabled("tbn_calibration_point"));
        EXPECT_FALSE(enabled("tbn_identification_point_1"));
        p.teach(kSteps[0], touchPose());
        for (int step = 1; step < 5; ++step) {
            EXPECT_TRUE(enabled(kSteps[step]));
            EXPECT_FALSE(enabled("pbn_count"));
            p.teach(kSteps[step], detection(step - 1));
            EXPECT_TRUE(done(step));
        }
        ASSERT_TRUE(enabled("pbn_count"));
        EXPECT_EQ(p.view()->calibrationRobotData()[2].size(), 6U);
        p.click("pbn_count");
        expectCalibrated();
        const auto toasts = p.takeToasts();
        ASSERT_EQ(toasts.size(), 1U);
        EXPECT_EQ(toasts[0].type, ToastForm::Successed);
        // Back to fresh, showing the stored result.
        EXPECT_FALSE(enabled("pbn_count"));
        EXPECT_FALSE(enabled("tbn_identification_point_1"));
        for (int step = 0; step < 5; ++step) EXPECT_FALSE(done(step));
        const Vec stored = p.node()->get_hand_eye_calibration_results();
        EXPECT_EQ(p.text("lbl_hand_eye_calibration_x"), QString::number(stored[0] * 1000, 'f', 3));
        EXPECT_EQ(p.text("lbl_hand_eye_calibration_rz"), QString::number(stored[5], 'f', 3));
        EXPECT_EQ(p.text("le_error"),
                  QString::number(p.node()->get_hand_eye_calibration_error() * 1000, 'f', 3));
    }
}

TEST_F(HandEye, ReTaughtAndCancelledStepsKeepOnePairPerStep) {
    useSensor(1);
    p.teach(kSteps[0], touchPose());
    p.teach(kSteps[1], detection(0));
    p.teach(kSteps[2], detection(1));
    // Detection 2 again from another pose: its pair is replaced, not added.
    p.teach(kSteps[2], detection(4));
    // The calibration step again: only its own pose changes, the detections stay paired.
    p.teach(kSteps[0], touchPose());
    EXPECT_TRUE(done(1));
    EXPECT_TRUE(done(2));
    // A cancelled teach adds nothing and changes no mark.
    const auto before = p.view()->calibrationVisionData();
    p.teach(kSteps[3], {}, false);
    EXPECT_FALSE(done(3));
    EXPECT_EQ(p.view()->calibrationVisionData(), before);
    EXPECT_FALSE(enabled("tbn_identification_point_4"));
    p.teach(kSteps[3], detection(2));
    p.teach(kSteps[4], detection(3));
    ASSERT_EQ(p.view()->calibrationRobotData().size(), 5U);
    ASSERT_EQ(p.view()->calibrationVisionData().size(), 4U);
    p.click("pbn_count");
    expectCalibrated();
    // One kit request per press: 0, 1, 2, 2, 0, 3 (cancelled), 3, 4.
    EXPECT_EQ(p.host->interaction().requests.size(), 8U);
}

TEST_F(HandEye, DetectionWithoutAReadableTargetAddsNothing) {
    useSensor(0);
    p.teach(kSteps[0], touchPose());
    p.takeToasts();
    // The tool tip on the seam: the sensor does not see it.
    p.teach(kSteps[1], touchPose());
    EXPECT_FALSE(done(1));
    EXPECT_TRUE(p.view()->calibrationVisionData()[0].empty());
    EXPECT_TRUE(p.view()->calibrationRobotData()[1].empty());
    EXPECT_FALSE(enabled(kSteps[2]));
    auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
    // A failed read likewise.
    p.devices([](ModbusDevices& d) { return d.signal_read_status["LINE_LASER_READ_TARGET_POSE_Z"] = -4; });
    p.teach(kSteps[1], detection(0));
    EXPECT_FALSE(done(1));
    toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
}

TEST_F(HandEye, ControllerLinkDroppedDuringATeach) {
    useSensor(1);
    p.teach(kSteps[0], touchPose());
    p.robot.controller.setFault("RegisterControl.modbusGetSignalNames", telm::sim::ReplyFault::DropConnection);
    p.teach(kSteps[1], detection(0));
    EXPECT_FALSE(done(1));
    EXPECT_TRUE(p.view()->calibrationVisionData()[0].empty());
    // The poll finds the link broken and says so once.
    ASSERT_TRUE(telm::test::waitUntil([&] { return !p.view()->refreshTimer()->isActive(); }, 15000));
    telm::test::waitUntil([] { return false; }, 700);
    int connection_failed = 0;
    for (const auto& t : p.takeToasts()) {
        EXPECT_EQ(t.type, ToastForm::Warning);
        connection_failed += t.text == "Connection failed" ? 1 : 0;
    }
    EXPECT_EQ(connection_failed, 1);
}

TEST_F(HandEye, PhotoPointAndMoveHere) {
    useSensor(1);
    p.click("pbn_move_here");  // no photo point yet: no move request
    EXPECT_TRUE(p.host->interaction().requests.empty());
    auto toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);

    p.node()->set_hand_eye_calibration_results(kSensorInTool);
    const Vec photo = detection(1);
    ASSERT_TRUE(p.moveRobotTo(photo));
    p.click("pbn_set_photo_point");
    toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].text, "Successfully set the photo spot");
    p.click("pbn_move_here");
    ASSERT_EQ(p.host->interaction().requests.size(), 1U);
    const auto& move = p.host->interaction().requests[0];
    EXPECT_EQ(move.kind, "moveLine");
    ASSERT_EQ(move.target.size(), 6U);
    EXPECT_LT(pose::distance(move.target, {seam_[0], seam_[1], seam_[2], 0, 0, 0}), 0.0001);
    const Vec tcp = p.robot.proxy->getRealTimeState()->getTcpPose();
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(move.target[i], tcp[i], 1e-9);

    // The sensor sees nothing from the touch pose: no photo point is taken.
    ASSERT_TRUE(p.moveRobotTo(touchPose()));
    p.devices([](ModbusDevices& d) { return d.signal_read_status["LINE_LASER_READ_TARGET_POSE_X"] = -4; });
    p.click("pbn_set_photo_point");
    toasts = p.takeToasts();
    ASSERT_EQ(toasts.size(), 1U);
    EXPECT_EQ(toasts[0].type, ToastForm::Warning);
}

}  // namespace
