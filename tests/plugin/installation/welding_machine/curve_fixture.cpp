/*
 * Builds the shared fixtures for the curve-editor tests: sample curves, a loopback JSON-RPC fake
 * of the welding service's curve calls, and a harness that drives SimulationCurveForm through its
 * named child widgets. The fake runs an httplib server on its own thread, and every POST goes
 * through handle(). handle() holds the same mutex as the test-side accessors, so a test can read
 * calls and stored names while the dialog's client is still calling in. The harness owns a host, a
 * window and the dialog: construct it, call show(), drive select, type, rename, add, remove and
 * confirm, then read results through listed(), lastToast() and data_changed.
 */
#include "curve_fixture.h"

#include <httplib.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

#include "common/metatype/welding_curve_json.h"
#include "component/frameless_widget.h"
#include "component/toast_form.h"
#include "pendant_support.h"
#include "welding_machine/fitting_form.h"
#include "welding_machine/simulation_curve_form.h"

namespace curve_test {

using nlohmann::json;

// Each pair becomes one point built as {machine, welder} in that order, so {{1, 100}} yields a
// point with machine value 1 and welder value 100.
std::vector<WeldingDataPoint> points(std::initializer_list<std::pair<double, double>> machine_welder) {
    std::vector<WeldingDataPoint> out;
    for (const auto& [machine, welder] : machine_welder) out.push_back({machine, welder});
    return out;
}

// For n = 3, each of the four conversions gets (1, 100), (2, 200), (3, 300). For n of 0 or less,
// all four stay empty, and the fake refuses to store such a curve.
WeldingCurve curveWithPoints(const std::string& name, int n) {
    WeldingCurve curve;
    curve.welder_name = name;
    curve.file_source_type = EXTERNAL_FILE;
    std::vector<WeldingDataPoint> pts;
    for (int i = 1; i <= n; ++i) pts.push_back({double(i), 100.0 * i});
    for (ConversionConfig* c : {&curve.sim_voltage_to_actual_current, &curve.sim_voltage_to_actual_voltage,
                                &curve.actual_current_to_sim_voltage, &curve.actual_voltage_to_sim_voltage})
        c->data_points = pts;
    return curve;
}

namespace {

// The fake uses this sum both in the recorded "update" line and to reject curves that carry no
// points on any conversion.
std::size_t pointTotal(const WeldingCurve& c) {
    return c.sim_voltage_to_actual_current.data_points.size() + c.sim_voltage_to_actual_voltage.data_points.size() +
           c.actual_current_to_sim_voltage.data_points.size() + c.actual_voltage_to_sim_voltage.data_points.size();
}

}  // namespace

// The constructor returns only once the server is running, so port() and requests are usable as
// soon as the object exists. The handler captures this, so the server must be stopped before the
// members it touches go away.
CurveServiceFake::CurveServiceFake(std::vector<WeldingCurve> curves)
    : server_(std::make_unique<httplib::Server>()), curves_(std::move(curves)) {
    server_->Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
        response.set_content(handle(request.body), "application/json");
    });
    // The OS picks a free port, and port() hands it to clientAt.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

// listen_after_bind only returns after stop(), so joining without stopping first would block
// forever.
CurveServiceFake::~CurveServiceFake() {
    server_->stop();
    thread_.join();
}

// The counter restarts, so n counts from the next counted call after this one. Because ++counted_
// starts at 1, n = 0 never matches and refuses nothing.
void CurveServiceFake::refuseCall(int n) {
    std::lock_guard<std::mutex> lock(mutex_);
    refuse_call_ = n;
    counted_ = 0;
}

// Returns a copy taken under the lock, because the server thread may be appending at the same
// time.
std::vector<std::string> CurveServiceFake::calls() {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

void CurveServiceFake::clearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

std::vector<std::string> CurveServiceFake::storedNames() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> names;
    for (const auto& c : curves_) names.push_back(c.welder_name);
    return names;
}

std::string CurveServiceFake::handle(const std::string& body) {
    std::lock_guard<std::mutex> lock(mutex_);
    const json request = json::parse(body, nullptr, false);
    const std::string method = request.value("method", "");
    // The reply echoes the request's id, or null when the request has none.
    json reply = {{"jsonrpc", "2.0"}, {"id", request.value("id", json())}};
    // Listing returns before the counter moves, so fetching curves never uses up the refused call
    // number.
    if (method == "Welder.getAllWeldingCurve") {
        reply["result"] = curves_;
        return reply.dump();
    }
    // Every method other than the listing bumps the counter, unknown ones included. For example,
    // after refuseCall(2), an update followed by a delete answers false to the delete.
    const bool refused = ++counted_ == refuse_call_;
    bool result = false;
    if (method == "Welder.updateWeldingCurve") {
        const WeldingCurve curve = request.at("params").at("curve").get<WeldingCurve>();
        // The call is recorded before the refusal check, so refused and empty updates still show
        // up. A three-point curveWithPoints is recorded as "update NAME 12".
        calls_.push_back("update " + curve.welder_name + " " + std::to_string(pointTotal(curve)));
        // An existing name is replaced in place and a new name is appended, which fixes the order
        // that storedNames() and getAllWeldingCurve report.
        if (!refused && pointTotal(curve) > 0) {
            auto it = std::find_if(curves_.begin(), curves_.end(),
                                   [&](const WeldingCurve& c) { return c.welder_name == curve.welder_name; });
            if (it != curves_.end())
                *it = curve;
            else
                curves_.push_back(curve);
            result = true;
        }
    } else if (method == "Welder.deleteWeldingCurve") {
        const std::string name = request.at("params").at("name").get<std::string>();
        // Deletes of unknown names are recorded too. They answer false, just like refused ones.
        calls_.push_back("delete " + name);
        auto it = std::find_if(curves_.begin(), curves_.end(), [&](const WeldingCurve& c) { return c.welder_name == name; });
        if (!refused && it != curves_.end()) {
            curves_.erase(it);
            result = true;
        }
    } else {
        calls_.push_back("other " + method);
    }
    // False covers a refusal, an empty update, a missing name, or any unrecognised method.
    reply["result"] = result;
    return reply.dump();
}

// The client targets a loopback port with the connect_dashboard option turned off.
WeldClientPtr clientAt(int port) {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return std::make_shared<WeldClient>("127.0.0.1", port, options);
}

// The window becomes the host's main window before the dialog is built on it. The dialog stays
// hidden until show(), and data_changed counts sigDataChanged emissions.
DialogHarness::DialogHarness(WeldClientPtr client) {
    window.resize(telm::test::screenSize());
    host.setMainWindow(&window);
    dialog = new SimulationCurveForm(host.viewApiProvider(), std::move(client), &window);
    dialog->hide();
    QObject::connect(dialog, &SimulationCurveForm::sigDataChanged, [this] { ++data_changed; });
    window.show();
}

// Members are destroyed in reverse order, so the window, and the dialog it owns, die before host.
// Unregistering the window first keeps host from holding a pointer to it.
DialogHarness::~DialogHarness() { host.setMainWindow(nullptr); }

void DialogHarness::show() {
    dialog->show();
    // Waits at most 2000 ms, and the outcome is not checked here.
    telm::test::waitUntil([this] { return dialog->isVisible(); }, 2000);
}

bool DialogHarness::isOpen() const { return dialog->isVisible(); }

QComboBox* combo(SimulationCurveForm* dialog) { return dialog->findChild<QComboBox*>("cmb_welder_type"); }

QStringList DialogHarness::listed() const {
    QStringList names;
    for (int i = 0; i < combo(dialog)->count(); ++i) names << combo(dialog)->itemText(i);
    return names;
}

// findText matches exactly and case-sensitively by default. An unlisted name leaves the selection
// unchanged.
bool DialogHarness::select(const QString& name) {
    const int index = combo(dialog)->findText(name);
    if (index < 0) return false;
    combo(dialog)->setCurrentIndex(index);
    return true;
}

bool DialogHarness::rename(const QString& name) {
    // The text goes through the host's keyboard registered on the rename button, so a refused name
    // returns false and nothing is renamed.
    return host.keyboard().enter(dialog->findChild<QToolButton*>("tbn_rename"), name.toStdString());
}

void DialogHarness::add() { dialog->findChild<QToolButton*>("tbn_add")->click(); }
void DialogHarness::remove() { dialog->findChild<QToolButton*>("tbn_delete")->click(); }
void DialogHarness::confirm() { dialog->findChild<QAbstractButton*>("pbn_confirm")->click(); }

// Clicks the button with this id in the dialog's first QButtonGroup, if there is one. It then
// waits up to 3 s until the last row has its actual-value editor; an empty page returns at once.
// The row count is read once, before the wait.
FittingForm* DialogHarness::openPage(int id) {
    auto* group = dialog->findChild<QButtonGroup*>();
    if (group && group->button(id)) group->button(id)->click();
    FittingForm* form = dialog->page(id);
    const int rows = form->model()->rowCount();
    telm::test::waitUntil([&] { return rows == 0 || form->editorAt(rows - 1, FittingForm::TbwCurveColumn_Actual); }, 3000);
    return form;
}

bool DialogHarness::type(int page, int row, int column, const QString& text) {
    FittingForm* form = openPage(page);
    QLineEdit* edit = form->editorAt(row, column);
    return edit && host.keyboard().enter(edit, text.toStdString());
}

std::pair<int, QString> DialogHarness::lastToast() const {
    const auto toasts = window.findChildren<ToastForm*>();
    if (toasts.isEmpty()) return {-1, QString()};
    // The last entry in findChildren is taken as the newest toast; type -1 means no toast exists.
    ToastForm* newest = toasts.back();
    auto* text = newest->findChild<QLabel*>("lbl_text");
    return {newest->getType(), text ? text->text() : QString()};
}

// Clearing old toasts lets a later lastToast() see only toasts raised after this call.
void DialogHarness::dropToasts() { qDeleteAll(window.findChildren<ToastForm*>()); }

}  // namespace curve_test
