#pragma once
// Shared ground of the curve-editor tests: curves with sample points, a recording stand-in of the
// welding service's curve calls, and the dialog shown in a window on the kit host's keyboards.

#include <QString>
#include <QWidget>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pendio/host/host.h>

#include "client/weld_client.h"
#include "common/metatype/welding_curve.h"

class SimulationCurveForm;
class FittingForm;
class ToastForm;

namespace httplib {
class Server;
}

namespace curve_test {

// A curve with n points (1, 100), (2, 200), ... on every conversion.
WeldingCurve curveWithPoints(const std::string& name, int n = 3);
std::vector<WeldingDataPoint> points(std::initializer_list<std::pair<double, double>> machine_welder);

// A JSON-RPC service on a free loopback port that keeps curves like the welding service and records
// every update and delete as "update NAME POINTS" or "delete NAME". The call numbered refuse_call
// (counting updates and deletes from 1) answers false and changes nothing.
class CurveServiceFake {
public:
    explicit CurveServiceFake(std::vector<WeldingCurve> curves);
    ~CurveServiceFake();
    int port() const { return port_; }
    void refuseCall(int n);
    std::vector<std::string> calls();
    void clearCalls();
    std::vector<std::string> storedNames();

private:
    std::string handle(const std::string& body);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<WeldingCurve> curves_;
    std::vector<std::string> calls_;
    int refuse_call_ = 0;
    int counted_ = 0;
    int port_ = 0;
};

WeldClientPtr clientAt(int port);

// The dialog inside a top-level window, with the host's keyboards.
class DialogHarness {
public:
    explicit DialogHarness(WeldClientPtr client);
    ~DialogHarness();

    void show();
    QStringList listed() const;
    bool select(const QString& name);
    bool rename(const QString& name);
    void add();
    void remove();
    void confirm();
    // Shows the page and waits until its form has laid out its editors.
    FittingForm* openPage(int id);
    // Types into the cell's editor of the page; false when refused or the cell has no editor.
    bool type(int page, int row, int column, const QString& text);
    bool isOpen() const;
    // The newest toast's type and text; (-1, "") without one.
    std::pair<int, QString> lastToast() const;
    void dropToasts();

    telm::pendio::host::Host host;
    QWidget window;
    SimulationCurveForm* dialog = nullptr;
    int data_changed = 0;
};

}  // namespace curve_test
