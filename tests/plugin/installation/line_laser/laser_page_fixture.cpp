/*
 * Builds the LaserPage helper. It starts a pendant host whose registry holds the line-laser node
 * service under a fixed name, backed by an offline weld model. The helpers find the page's node,
 * view and widgets, click buttons, collect toasts, move the simulated arm and script teaches.
 * startHost can rebuild the host over the same data file and weld model, so stored data survives a
 * restart. teach depends on moveRobotTo: the arm must reach the pose before the scripted kit
 * answer is delivered.
 */
#include "laser_page_fixture.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <cmath>

#include <pendio/bundle_context.h>

#include "client/weld_client.h"
#include "pendant_support.h"
#include "sim_controller/kinematics.h"

namespace laser_test {

namespace {

// The service is registered under this name in startHost, and node() looks the page up by the same
// name.
constexpr char kName[] = "LineLaserInstallationNode";

WeldModelPtr offlineWeldModel() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldModel>(std::make_shared<WeldClient>("127.0.0.1", 1, options));
}

}  // namespace

LaserPage::LaserPage(std::string file, telm::pendio::UnitType unit)
    : weld_model(offlineWeldModel()), data_file(std::move(file)) {
    // scratch is declared before data_file, so it already exists here. Without a given file, each
    // LaserPage gets its own data.json in a fresh temporary directory.
    if (data_file.empty()) data_file = scratch.filePath("data.json").toStdString();
    startHost(unit);
}

LaserPage::~LaserPage() { host.reset(); }

void LaserPage::startHost(telm::pendio::UnitType unit) {
    // The old host is dropped first, so two hosts never hold the same data file or weld model at
    // once.
    host.reset();
    telm::pendio::host::HostOptions options;
    options.dataFile = data_file;
    options.units = unit;
    options.robotProxy = robot.proxy;
    host = std::make_unique<telm::pendio::host::Host>(options);
    host->registry().add("Welding", cppmicroservices::ServiceInterfaceId<telm::pendio::InstallationNodeService>(),
                         std::static_pointer_cast<telm::pendio::InstallationNodeService>(
                             std::make_shared<LineLaserInstallationNodeService>(weld_model)),
                         {{"Name", std::string(kName)}});
    host->buildPages();
    host->pageArea()->resize(telm::pendio::host::Host::kPageWidth, telm::pendio::host::Host::kPageHeight);
    host->showPage(0);
    // Pending events are processed once, so the freshly shown page has laid out its widgets before
    // a test queries them.
    QApplication::processEvents();
}

LineLaserInstallationNodePtr LaserPage::node() {
    return std::dynamic_pointer_cast<LineLaserInstallationNode>(host->findPage(kName)->installationNode);
}

LineLaserInstallationNodeView* LaserPage::view() {
    return host->pageArea()->findChild<LineLaserInstallationNodeView*>();
}

QString LaserPage::text(const char* label) {
    auto* l = widget<QLabel>(label);
    return l ? l->text() : QStringLiteral("<no %1>").arg(label);
}

void LaserPage::click(const char* button) {
    auto* b = widget<QAbstractButton>(button);
    ASSERT_TRUE(b) << button;
    b->click();
}

bool LaserPage::type(const char* field, const std::string& text) {
    return host->keyboard().enter(widget<QWidget>(field), text);
}

std::vector<Toast> LaserPage::takeToasts() {
    std::vector<Toast> out;
    // Only direct children of the page area are scanned. The "laser_test_seen" mark skips toasts
    // already taken whose deleteLater has not yet run, so a toast is never reported twice.
    for (ToastForm* toast : host->pageArea()->findChildren<ToastForm*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (toast->property("laser_test_seen").toBool()) continue;
        toast->setProperty("laser_test_seen", true);
        auto* label = toast->findChild<QLabel*>("lbl_text");
        out.push_back({toast->getType(), label ? label->text() : QString()});
        toast->hide();
        toast->deleteLater();
    }
    return out;
}

bool LaserPage::moveRobotTo(const Vec& tcp_pose) {
    const bool moved = robot.controller.model().with([&](telm::sim::ModelState& s) {
        auto& arm = s.robots.front();
        const auto ik = telm::sim::arm::inverse(arm.joints, tcp_pose, arm.tcp_offset);
        // On an inverse-kinematics failure the joints are left as they were and the caller gets
        // false.
        if (ik.status != telm::sim::arm::kOk) return false;
        arm.joints = ik.joints;
        return true;
    });
    if (!moved) return false;
    // The proxy's realtime pose follows within a few cycles.
    return telm::test::waitUntil([&] {
        const Vec tcp = robot.proxy->getRealTimeState()->getTcpPose();
        if (tcp.size() != 6) return false;
        for (int i = 0; i < 3; ++i) {
            if (std::abs(tcp[i] - tcp_pose[i]) > 1e-6) return false;
        }
        return true;
    });
}

void LaserPage::teach(const char* button, const Vec& tcp_pose, bool accepted) {
    if (!tcp_pose.empty()) {
        ASSERT_TRUE(moveRobotTo(tcp_pose));
    }
    auto& interaction = host->interaction();
    // The kit's next answer is scripted before the click. It carries the accept flag, the pose and
    // two six-zero vectors. The answersDelivered count taken before the click is what the wait
    // below compares against, so the helper returns only after this click has been answered.
    interaction.scriptPosition({accepted, tcp_pose, Vec(6, 0.0), Vec(6, 0.0)});
    const int before = interaction.answersDelivered;
    click(button);
    ASSERT_TRUE(telm::test::waitUntil([&] { return interaction.answersDelivered > before; }));
    QApplication::processEvents();
}

}  // namespace laser_test
