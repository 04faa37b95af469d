// The line-laser node against the simulated controller, reached through the robot proxy.
#include <gtest/gtest.h>

#include <pendio/application_api.h>
#include <pendio/api_provider.h>
#include <pendio/creation_context.h>
#include <pendio/data_model.h>

#include <any>
#include <map>

#include <cmath>

#include "line_laser_installation_node.h"
#include "proxy_fixture.h"
#include "sim_controller/pose_math.h"

namespace {

using telm::sim::ModbusDevices;
using telm::sim::ModelState;
using Vec = std::vector<double>;

// Only the robot proxy is real here. The node lookup and the IO model return empty pointers.
class AppApi : public telm::pendio::ApplicationApi {
public:
    explicit AppApi(telm::pendio::RobotProxyPtr proxy) : proxy_(std::move(proxy)) {}
    telm::pendio::InstallationNodeContributionPtr getInstallationNode(const std::string&) override { return {}; }
    telm::pendio::RobotProxyPtr getRobotProxy() override { return proxy_; }
    telm::pendio::IoModelPtr getIoModel() override { return {}; }

private:
    telm::pendio::RobotProxyPtr proxy_;
};

// Gives the node the proxy-backed ApplicationApi; the system API is empty.
class Provider : public telm::pendio::InstallationApiProvider {
public:
    explicit Provider(telm::pendio::RobotProxyPtr proxy) : api_(std::make_shared<AppApi>(std::move(proxy))) {}
    telm::pendio::ApplicationApiPtr getInstallationApi() override { return api_; }
    telm::pendio::SystemApiPtr getSystemApi() override { return {}; }

private:
    telm::pendio::ApplicationApiPtr api_;
};

// Reports every node as newly created.
class Context : public telm::pendio::InstallationCreationContext {
public:
    telm::pendio::NodeCreationType getNodeCreationType() override { return telm::pendio::NEW; }
};

// This builds a weld model the same way as the page fixture: dashboard off, so nothing connects on
// construction.
WeldModelPtr makeWeldModel() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
}

// An installation's data in memory: typed values by key.
class MemoryModel : public telm::pendio::DataModel {
public:
    // A missing key or a stored type other than T yields def, because the pointer form of any_cast
    // returns null on a mismatch. For example, an int stored under a key is read back as the
    // default when asked for as a double.
    template <class T>
    T value(const std::string& key, const T& def) const {
        const auto it = values_.find(key);
        if (it == values_.end()) return def;
        const T* v = std::any_cast<T>(&it->second);
        return v ? *v : def;
    }
    bool get(const std::string& k, bool d) const override { return value(k, d); }
    int get(const std::string& k, int d) const override { return value(k, d); }
    float get(const std::string& k, float d) const override { return value(k, d); }
    double get(const std::string& k, double d) const override { return value(k, d); }
    std::string get(const std::string& k, const std::string& d) const override { return value(k, d); }
    Vec get(const std::string& k, const Vec& d) const override { return value(k, d); }
    std::vector<std::string> get(const std::string& k, const std::vector<std::string>& d) const override {
        return value(k, d);
    }
    std::vector<bool> get(const std::string& k, const std::vector<bool>& d) const override { return value(k, d); }
    telm::pendio::IoPtr get(const std::string& k, const telm::pendio::IoPtr& d) const override { return value(k, d); }
    void set(const std::string& k, bool v) override { values_[k] = v; }
    void set(const std::string& k, int v) override { values_[k] = v; }
    void set(const std::string& k, float v) override { values_[k] = v; }
    void set(const std::string& k, double v) override { values_[k] = v; }
    void set(const std::string& k, const std::string& v) override { values_[k] = v; }
    void set(const std::string& k, const Vec& v) override { values_[k] = v; }
    void set(const std::string& k, const std::vector<std::string>& v) override { values_[k] = v; }
    void set(const std::string& k, const std::vector<bool>& v) override { values_[k] = v; }
    void set(const std::string& k, const telm::pendio::IoPtr& v) override { values_[k] = v; }
    // isSet reports presence only, whatever the stored type. The tests use it to check which keys
    // the node wrote.
    bool isSet(const std::string& k) const override { return values_.count(k) != 0; }
    void remove(const std::string& k) override { values_.erase(k); }

private:
    std::map<std::string, std::any> values_;
};

constexpr const char* kDevice = "192.168.1.0:502";

// Each test gets its own simulated controller on a free port, a proxy logged in with robot 0
// selected, and a node over the shared in-memory data.
class LineLaserNodeTest : public ::testing::Test {
protected:
    void SetUp() override {
        controller_ = std::make_unique<telm::sim::SimController>();
        const int base = controller_->startOnFreeBase();
        proxy_ = std::make_shared<telm::orvo_sdk::RobotProxy>();
        ASSERT_EQ(proxy_->connect("127.0.0.1", base), 0);
        ASSERT_EQ(proxy_->login("orvo", "739048"), 0);
        ASSERT_EQ(proxy_->selectRobot(0), 0);
        node_ = makeNode();
    }
    // Teardown runs in reverse of creation: the node, which uses the proxy, goes before the proxy,
    // and the proxy before the controller it is connected to.
    void TearDown() override {
        node_.reset();
        proxy_.reset();
        controller_.reset();
    }
    // The service lives only for this call. Calling it again over the same data_ gives a node
    // built from stored data, as ExportPerMakeAndOffsets does.
    LineLaserInstallationNodePtr makeNode() {
        LineLaserInstallationNodeService service(weld_model_);
        return std::dynamic_pointer_cast<LineLaserInstallationNode>(service.createInstallationNode(
            std::make_shared<Provider>(proxy_), nullptr, data_, std::make_shared<Context>()));
    }
    template <class F>
    decltype(auto) devices(F f) {
        return controller_->model().with([&](ModelState& s) { return f(s.modbus.devices); });
    }
    // This collects the parameters of every modbusAddSignal request the controller has received,
    // in arrival order.
    std::vector<nlohmann::json> added() {
        std::vector<nlohmann::json> out;
        for (const auto& r : controller_->requests("RegisterControl.modbusAddSignal")) out.push_back(r.params);
        return out;
    }

    std::unique_ptr<telm::sim::SimController> controller_;
    std::shared_ptr<telm::orvo_sdk::RobotProxy> proxy_;
    std::shared_ptr<MemoryModel> data_ = std::make_shared<MemoryModel>();
    WeldModelPtr weld_model_ = makeWeldModel();
    LineLaserInstallationNodePtr node_;
};

TEST_F(LineLaserNodeTest, FreshNodeWritesNothingAndRegistersWithTheWeldModel) {
    EXPECT_EQ(node_->get_device_ip(), "192.168.1.0");
    EXPECT_EQ(node_->get_device_port(), 502);
    EXPECT_EQ(node_->getDeviceIpPort(), "192.168.1.0,502");
    for (const char* key : {"device_ip", "device_port", "device_type", "template_number", "line_laser_offset",
                            "hand_eye_calibration_results", "coordinate_system"}) {
        EXPECT_FALSE(data_->isSet(key)) << key;
    }
    EXPECT_EQ(weld_model_->getInsNodePtrLaser(), node_);
    EXPECT_EQ(node_->lineLaser()->vendorName(), "Full-V");
}

// Full-V registers five signals: Y and Z but no X, matching the -1 X address in its map. Each is
// checked for name, address, device, slave 2, type 3 and non-sequential mode.
TEST_F(LineLaserNodeTest, RegistersPerMakeAndAgainAfterAChange) {
    ASSERT_EQ(node_->checkAllModbusSignal(), 0);
    auto calls = added();
    ASSERT_EQ(calls.size(), 5U);
    const std::vector<std::pair<std::string, int>> full_v = {{"LINE_LASER_JOB_NUMBER", 258}, {"POSE_VALIDITY", 2},
        {"LINE_LASER_OPERATE", 256}, {"LINE_LASER_READ_TARGET_POSE_Y", 3}, {"LINE_LASER_READ_TARGET_POSE_Z", 4}};
    for (std::size_t i = 0; i < full_v.size(); ++i) {
        EXPECT_EQ(calls[i]["signal_name"], full_v[i].first);
        EXPECT_EQ(calls[i]["signal_address"], full_v[i].second);
        EXPECT_EQ(calls[i]["device_info"], "192.168.1.0,502");
        EXPECT_EQ(calls[i]["slave_number"], 2);
        EXPECT_EQ(calls[i]["signal_type"], 3);
        EXPECT_EQ(calls[i]["sequential_mode"], false);
    }
    // The other make at a new address: every signal moves there.
    node_->set_device_ip("10.0.0.7");
    node_->set_device_port(1502);
    node_->setDeviceType(LineLaserInstallationNode::LineLaserType_Orvo);
    node_->setDeviceType(1);
    ASSERT_EQ(node_->checkAllModbusSignal(), 0);
    const auto registered = controller_->model().with([](ModelState& s) { return s.modbus.signals; });
    ASSERT_EQ(registered.size(), 6U);
    for (const auto& s : registered) EXPECT_EQ(s.device, "10.0.0.7,1502") << s.name;
    // This dereferences the match without checking for end, so it is only used for names the test
    // expects to be present.
    const auto find = [&](const std::string& name) {
        return std::find_if(registered.begin(), registered.end(), [&](const auto& s) { return s.name == name; })->address;
    };
    EXPECT_EQ(find("LINE_LASER_OPERATE"), 200);
    EXPECT_EQ(find("LINE_LASER_READ_TARGET_POSE_X"), 300);
    EXPECT_EQ(find("POSE_VALIDITY"), 201);
}

// The cases share one controller state and run in order, so each arrange builds on the previous
// one. For example, "missing signal" first clears the down status set by "device down".
TEST_F(LineLaserNodeTest, ReadsTargetsOrFailures) {
    node_->setDeviceType(1);
    devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, telm::sim::orvoSensorLayout()); });
    ASSERT_EQ(node_->checkAllModbusSignal(), 0);
    struct Case {
        const char* what;
        std::function<void(ModelState&)> arrange;
        std::optional<Vec> target;
    };
    // This writes signed raw values to the Orvo coordinate registers 300 to 302 on slave 2.
    const auto regs = [](int16_t x, int16_t y, int16_t z) {
        return [=](ModelState& s) {
            s.modbus.devices.setSignedRegister(kDevice, 2, 300, x);
            s.modbus.devices.setSignedRegister(kDevice, 2, 301, y);
            s.modbus.devices.setSignedRegister(kDevice, 2, 302, z);
        };
    };
    // Raw hundredths of a millimetre come back in metres: 1234 gives 0.01234 and -500 gives
    // -0.005. The raw -1, which is 65535 as an unsigned register, gives -0.00001.
    const Case cases[] = {
        {"values", regs(0, 1234, -500), Vec{0.0, 0.01234, -0.005, 0, 0, 0}},
        {"65535", regs(-1, 0, 0), Vec{-0.00001, 0, 0, 0, 0, 0}},
        {"read failure",
         [](ModelState& s) { s.modbus.devices.signal_read_status["LINE_LASER_READ_TARGET_POSE_Y"] = -3; },
         std::nullopt},
        {"device down",
         [](ModelState& s) {
             // The Y read failure is cleared first, so this case fails only because the device
             // status is 2.
             s.modbus.devices.signal_read_status.clear();
             s.modbus.devices.find(kDevice)->status = 2;
         },
         std::nullopt},
        {"missing signal",
         [](ModelState& s) {
             // The device is up again, but the Z signal is removed from the controller, so the
             // read must fail on the missing name.
             s.modbus.devices.find(kDevice)->status = 0;
             auto& all = s.modbus.signals;
             all.erase(std::remove_if(all.begin(), all.end(),
                                      [](const auto& sig) { return sig.name == "LINE_LASER_READ_TARGET_POSE_Z"; }),
                       all.end());
         },
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        controller_->model().with([&](ModelState& s) {
            c.arrange(s);
            return 0;
        });
        // readTargetPosInDevice signals failure with an empty optional. getTargetPosInDevice still
        // returns six values after each case, including after failures.
        const auto target = node_->readTargetPosInDevice();
        ASSERT_EQ(target.has_value(), c.target.has_value());
        if (target) {
            for (int i = 0; i < 6; ++i) EXPECT_NEAR((*target)[i], (*c.target)[i], 1e-12);
        }
        EXPECT_EQ(node_->getTargetPosInDevice().size(), 6U);
    }
    // An unknown signal gives -1, while a known signal on a device with status 2 gives -2.
    EXPECT_EQ(node_->getModbusSignalStatus("NOT_THERE"), -1);
    devices([](ModbusDevices& d) { return d.find(kDevice)->status = 2; });
    EXPECT_EQ(node_->getModbusSignalStatus("POSE_VALIDITY"), -2);  // the device is down
    bool connected = true;
    node_->isConnected(connected);
    EXPECT_FALSE(connected);
    // The status query names the device by its full "ip:port" key.
    EXPECT_EQ(controller_->requests("RegisterControl.getModbusDeviceStatus").back().params["device_name"], kDevice);
}

// The laser-on write puts 1 into register 256, and technics index -3 lands as signed -3 in
// register 258. Once the controller refuses both signals, the setters return negative values, yet
// the template number still reads back 7.
TEST_F(LineLaserNodeTest, WritesAndRefusals) {
    devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, telm::sim::fullVSensorLayout()); });
    ASSERT_EQ(node_->checkAllModbusSignal(), 0);
    EXPECT_EQ(node_->setLaserStatus(true), 0);
    EXPECT_EQ(node_->setTechnicsIndex(-3), 0);
    EXPECT_EQ(devices([](ModbusDevices& d) { return d.reg(kDevice, 2, 256); }), std::optional<uint16_t>(1));
    EXPECT_EQ(devices([](ModbusDevices& d) { return d.signedReg(kDevice, 2, 258); }), std::optional<int16_t>(-3));
    EXPECT_EQ(node_->getTechnicsIndex(), -3);
    devices([](ModbusDevices& d) { return d.refused_writes = {"LINE_LASER_OPERATE", "LINE_LASER_JOB_NUMBER"}; });
    EXPECT_LT(node_->setLaserStatus(false), 0);
    EXPECT_LT(node_->setTechnicsIndex(7), 0);
    EXPECT_EQ(node_->get_template_number(), 7);
}

// On Full-V, Y register 3 holds 1234 and Z register 4 holds 15000, so the target in the device is
// (0, 0.01234, 0.15). The expected result is that target taken through the hand-eye pose and then
// the TCP pose. The photo point takes that position with the TCP's own orientation.
TEST_F(LineLaserNodeTest, RecognitionInTheBaseFrameAndPhotoPoint) {
    devices([](ModbusDevices& d) { return &d.addSensor(kDevice, 2, telm::sim::fullVSensorLayout()); });
    ASSERT_EQ(node_->checkAllModbusSignal(), 0);
    devices([](ModbusDevices& d) {
        d.setSignedRegister(kDevice, 2, 3, 1234);
        d.setSignedRegister(kDevice, 2, 4, 15000);
        return 0;
    });
    EXPECT_TRUE(node_->getPhotoRecognitionPoint().empty());  // no photo point yet
    const Vec hand_eye = {0.01, 0.02, 0.03, 0.1, 0.2, 0.3};
    node_->set_hand_eye_calibration_results(hand_eye);
    node_->set_coordinate_system(2);
    ASSERT_TRUE(telm::orvo_sdk::test::waitFor([&] { return proxy_->getRealTimeState()->getTcpPose().size() == 6; }));
    // The first realtime frames may still carry the pose of the arm before it settled: take a
    // result and a photo point whose TCP pose is the same before and after both.
    Vec tcp, result, photo;
    // The TCP is read again after both calls and the attempt is retried until it has not changed.
    // This ensures the result, the photo point and the expectation all use one arm pose.
    ASSERT_TRUE(telm::orvo_sdk::test::waitFor([&] {
        tcp = proxy_->getRealTimeState()->getTcpPose();
        result = node_->getRecognitionResult();
        photo = node_->setPhotoPoint() ? node_->getPhotoRecognitionPoint() : Vec();
        return !photo.empty() && proxy_->getRealTimeState()->getTcpPose() == tcp;
    }));
    const Vec target = {0, 0.01234, 0.15, 0, 0, 0};
    const Vec expected = telm::sim::pose::trans(tcp, telm::sim::pose::trans(hand_eye, target));
    ASSERT_EQ(result.size(), 6U);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(result[i], expected[i], 1e-9);
    ASSERT_EQ(photo.size(), 6U);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(photo[i], expected[i], 1e-9);
    for (int i = 3; i < 6; ++i) EXPECT_NEAR(photo[i], tcp[i], 1e-12);
    // A hand-eye result of other than six values is never sent.
    node_->set_hand_eye_calibration_results({1, 2});
    EXPECT_TRUE(node_->getRecognitionResult().empty());
    EXPECT_TRUE(node_->getPhotoRecognitionPoint().empty());
}

// Make 0 exports the Full-V addresses with X as -1, and a two-value offset exports as zeros. Make
// 1 exports the Orvo addresses and the first three offset values, even when four are stored.
TEST_F(LineLaserNodeTest, ExportPerMakeAndOffsets) {
    const struct {
        int type;
        Vec offset;
        std::vector<int> addresses;
        Vec exported;
    } cases[] = {
        {0, {0.001, 0.002}, {256, 2, -1, 3, 4, 258}, {0, 0, 0}},
        {1, {0.001, 0.002, 0.003}, {200, 201, 300, 301, 302, 202}, {0.001, 0.002, 0.003}},
        {1, {0.001, 0.002, 0.003, 0.004}, {200, 201, 300, 301, 302, 202}, {0.001, 0.002, 0.003}},
    };
    for (const auto& c : cases) {
        node_->setDeviceType(c.type);
        node_->set_line_laser_offset(c.offset);
        const LaserDeviceConfig config = node_->getLaserDeviceConfig();
        const auto& a = config.addresses;
        EXPECT_EQ((std::vector<int>{a.laser_operate, a.target_pose_validity, a.target_pose_in_device_x,
                                    a.target_pose_in_device_y, a.target_pose_in_device_z, a.job_number}),
                  c.addresses);
        EXPECT_EQ((Vec{config.laser_offset.x, config.laser_offset.y, config.laser_offset.z}), c.exported);
        EXPECT_EQ(config.connection.ip_port, "192.168.1.0,502");
        EXPECT_EQ(config.connection.slave_num, 2);
        EXPECT_EQ(config.explore_waiting_time, 1);
    }
    // A node built over stored data takes the stored make at once, writing nothing.
    node_->setDeviceType(1);
    auto reloaded = makeNode();
    EXPECT_EQ(reloaded->getLaserDeviceConfig().addresses.laser_operate, 200);
}

// Five robot poses with five detections are rejected, and so are three poses with four detections.
// In both cases nothing is stored under the result key.
TEST_F(LineLaserNodeTest, CalibrationNeedsFourDetectionPoints) {
    const Vec p = {0.3, 0.1, 0.2, 3.1, 0.0, 0.0};
    const std::vector<Vec> poses(5, p);
    EXPECT_FALSE(node_->calibrateHandEye(poses, std::vector<Vec>(5, Vec(6, 0.0))));
    EXPECT_FALSE(node_->calibrateHandEye({p, p, p}, std::vector<Vec>(4, Vec(6, 0.0))));
    EXPECT_FALSE(data_->isSet("hand_eye_calibration_results"));
}

}  // namespace
