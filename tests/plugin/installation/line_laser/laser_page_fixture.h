#pragma once
// The "LineLaser" page in the pendant host engine, its node on a simulated controller (through the
// robot proxy) whose Modbus device plays the seam sensor. Include first: the controller's model has
// members named like Qt's keywords.
#include "sim_robot.h"

#include <QString>
#include <QTemporaryDir>
#include <ostream>
#include <QWidget>
#include <string>
#include <utility>
#include <vector>

#include <pendio/host/host.h>

#include "component/ip_address.h"
#include "component/toast_form.h"
#include "line_laser_installation_node.h"
#include "line_laser_installation_node_view.h"
#include "rigport/robot_proxy.h"
#include "weld_manager/weld_model.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace laser_test {

using Vec = std::vector<double>;
inline constexpr const char* kDevice = "192.168.1.0:502";

struct Toast {
    ToastForm::Type type;
    QString text;
};

class LaserPage {
public:
    explicit LaserPage(std::string data_file = {}, telm::pendio::UnitType unit = telm::pendio::METRIC);
    ~LaserPage();

    // Makes the host (again, over the same data file and weld model) and builds the page. Without a
    // file of its own the page keeps its data in a scratch file.
    void startHost(telm::pendio::UnitType unit = telm::pendio::METRIC);

    LineLaserInstallationNodePtr node();
    LineLaserInstallationNodeView* view();
    template <class W>
    W* widget(const char* name) {
        return view()->findChild<W*>(name);
    }
    QString text(const char* label);
    void click(const char* button);
    // Types into a field through its on-screen keyboard; false when refused.
    bool type(const char* field, const std::string& text);

    // The toasts shown since the last call, oldest first; they are closed.
    std::vector<Toast> takeToasts();

    // Runs f on the controller's Modbus devices under its lock.
    template <class F>
    decltype(auto) devices(F f) {
        return robot.controller.model().with([&](telm::sim::ModelState& s) -> decltype(auto) {
            return f(s.modbus.devices);
        });
    }
    // Moves R1 so that its TCP is at `pose`; false when the arm cannot reach it.
    bool moveRobotTo(const Vec& tcp_pose);
    // Teaches through `button`: the robot moves to `tcp_pose` (unless empty) and the kit answers.
    void teach(const char* button, const Vec& tcp_pose, bool accepted = true);

    QTemporaryDir scratch;
    telm::test::SimRobot robot;
    WeldModelPtr weld_model;
    std::string data_file;
    std::unique_ptr<telm::pendio::host::Host> host;
};

}  // namespace laser_test
