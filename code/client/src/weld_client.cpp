#include "client/weld_client.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QThread>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <string_view>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "bindings/jsonrpc/request_writer.h"
#include "client/dashboard_socket.h"
#include "client/welding_log.h"
#include "common/metatype/json_text_reader.h"
#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/read_check.h"
#include "common/metatype/program_event_json.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "common/metatype/welding_curve_json.h"
#include "common/parallel_parts.h"

namespace {

using nlohmann::json;
using telm::jsonrpc_client::JsonRpcException;
using telm::jsonrpc_client::NamedParams;

// Curve changes travel with id 1, every other call with id 0.
constexpr int kCallId = 0;
constexpr int kCurveChangeId = 1;
// Lines written about the instructions of one seam reply that do not decode; the others are counted.
constexpr std::size_t kSeamReadErrorLines = 5;

json exchange(HttpClienntConnector& connector, int id, const std::string& method, const NamedParams& params) {
    return telm::jsonrpc_client::checkReply(connector.Send(telm::jsonrpc_client::buildRequest(id, method, params)));
}

// The result as T. The records' readers forgive a value of the wrong kind,
// so a result that is no object at all is refused here.
template <typename T>
T decode(const json& result) {
    return result.get<T>();
}

template <>
ProgramEvent decode<ProgramEvent>(const json& result) {
    if (!result.is_object())
        throw json::type_error::create(302, std::string("type must be object, but is ") + result.type_name(), &result);
    return result.get<ProgramEvent>();
}

// The elements of the instruction list, whose '[' the reader has just read, read in parts side by
// side when the list is long. Each later part starts at a text that opens an instruction
// ("},{\"action_\":") and is found near an even share of the text; the parts count only when
// each ends exactly where the next begins, which proves each start an element's. Every
// instruction is read straight (an unusual one fails the whole). On success the reader is past
// the list; false, with the reader untouched, when the list is short or the parts fail: the
// caller then reads the list in one pass, which gives the exact result or error.
bool readInstructionsInParts(weld_json::JsonTextReader& in, std::string_view reply,
                             std::vector<MetaInstruction>& instructions) {
    constexpr std::size_t kMinPartBytes = 64 << 10;
    constexpr std::string_view kNextInstruction = R"(},{"action_":)";
    const std::size_t start = in.offset();
    const std::size_t parts = weld_parallel::partsWorth(reply.size() - start, kMinPartBytes);
    if (parts < 2) return false;
    // Where each part begins reading: the list's start, then the comma before an instruction.
    std::vector<std::size_t> begins{start};
    for (std::size_t p = 1; p < parts; ++p) {
        const std::size_t found = reply.find(kNextInstruction, start + (reply.size() - start) * p / parts);
        if (found == std::string_view::npos || found + 1 <= begins.back()) return false;
        begins.push_back(found + 1);
    }
    // Each part's instructions join the result as soon as those of the parts before it have, on
    // the thread that read the part that completes the run: the joining goes on while later parts
    // are being read.
    std::mutex joining;
    std::vector<std::vector<MetaInstruction>> lists(parts);
    std::vector<bool> ready(parts);
    std::size_t joined = 0;
    std::vector<MetaInstruction> all;
    const auto join = [&](std::size_t p, std::vector<MetaInstruction>&& list) {
        std::lock_guard<std::mutex> lock(joining);
        lists[p] = std::move(list);
        ready[p] = true;
        for (; joined < parts && ready[joined]; ++joined) {
            auto& next = lists[joined];
            if (joined == 0) {
                // Room for the whole list, reckoned from the first part's count and length.
                const std::size_t first_bytes = begins[1] - begins[0];
                next.reserve(next.size() * (reply.size() - start) / first_bytes * 5 / 4 + 16);
                all = std::move(next);
            } else {
                all.insert(all.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
                std::vector<MetaInstruction>().swap(next);
            }
        }
    };
    weld_json::JsonTextReader end_of_list = in;
    const bool all_read = weld_parallel::runParts(parts, [&](std::size_t p) {
        // The reader and the list stay on this part's own stack until the part ends: the parts
        // would slow one another down writing to one cache line. A later part counts its values
        // from the list's start, which is right for a reader without a bound on them.
        weld_json::JsonTextReader part = in;
        if (p > 0) part.rewind({reply.data() + begins[p], in.mark().values, in.mark().depth, false});
        const bool last = p + 1 == parts;
        const std::size_t stop = last ? reply.size() : begins[p + 1];
        std::vector<MetaInstruction> list;
        for (;;) {
            if (!last && part.offset() >= stop) {
                if (part.offset() != stop) return false;
                break;
            }
            if (!part.nextElement()) {
                if (!last) return false;
                end_of_list = part;
                break;
            }
            if (!readPlainMetaInstruction(part, list.emplace_back())) return false;
            if (list.size() == 1) list.reserve((stop - begins[p]) / (part.offset() - begins[p]) * 5 / 4 + 1);
        }
        join(p, std::move(list));
        return true;
    });
    if (!all_read || joined != parts) return false;
    instructions = std::move(all);
    in = end_of_list;
    return true;
}

// The usual reply of a seam request read in one pass, each instruction and point read straight
// from the text (from its value when it has an unusual form), so that a long seam's reply never
// exists as one value tree. Nothing when the reply is of another
// form (an error member, a result of another shape, a repeated result), is not plain JSON, or
// holds a record that does not decode: the general check and decoding then report it exactly.
// Nesting is bounded as the service bounds its requests; the general check refuses deeper
// replies too.
std::optional<WeldSeamInstructions> readSeamReply(const std::string& reply) {
    constexpr weld_json::JsonTextReader::Bounds kAnyCount{std::numeric_limits<std::size_t>::max(),
                                                          weld_json::kMaxJsonNesting};
    try {
        weld_json::JsonTextReader in(reply, kAnyCount);
        if (in.peek() != '{') return std::nullopt;
        WeldSeamInstructions out;
        bool has_id = false;
        bool has_result = false;
        in.beginObject();
        std::string_view key;
        while (in.nextKey(key)) {
            if (key == "error" || (key == "result" && has_result)) return std::nullopt;
            if (key != "result") {
                has_id = has_id || key == "id";
                in.value();
                continue;
            }
            has_result = true;
            if (in.peek() != '[') return std::nullopt;
            in.beginArray();
            if (!in.nextElement() || in.peek() != '[') return std::nullopt;
            in.beginArray();
            if (!readInstructionsInParts(in, reply, out.first)) {
                while (in.nextElement()) {
                    const std::size_t start = in.offset();
                    readMetaInstruction(in, out.first.emplace_back());
                    if (out.first.size() == 1) out.first.reserve(in.listRoom(start));
                }
            }
            if (!in.nextElement() || in.peek() != '{') return std::nullopt;
            in.beginObject();
            for (std::string_view name; in.nextKey(name);) {
                RoadPointSimple point;  // the last of a repeated name wins, as in a parsed table
                readRoadPoint(in, point);
                out.second[std::string(name)] = std::move(point);
            }
            while (in.nextElement()) in.value();
        }
        in.finish();
        if (!has_id || !has_result) return std::nullopt;
        return out;
    } catch (const weld_json::NotPlainJson&) {
        return std::nullopt;
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

template <typename T>
WeldReply<T> invoke(HttpClienntConnector& connector, int id, const std::string& method, const NamedParams& params) {
    WeldReply<T> reply;
    try {
        reply.value = decode<T>(exchange(connector, id, method, params));
    } catch (const JsonRpcException& e) {
        reply.failure = {e.code(), e.message(), e.what(), true};
    } catch (const std::exception& e) {
        reply.failure = {kReplyDecodeErrorCode, e.what(), e.what(), true};
    } catch (...) {
        reply.failure = {kUnknownFailureCode, "na", "na", false};
    }
    return reply;
}

// How a plain form logs: with the elapsed time, without it, or failures only.
enum class LogStyle { Timed, Untimed, FailuresOnly };
struct LogSpec {
    const char* tag;
    LogStyle style;
};

QString failureLine(const LogSpec& spec, qint64 elapsed_ms, const WeldCallFailure& failure) {
    const QString tag = QString::fromLatin1(spec.tag);
    const QString error = failure.standard ? QString::fromStdString(failure.text) : QStringLiteral("na");
    if (spec.style != LogStyle::Timed) return QStringLiteral("%1 Exception | Error: %2").arg(tag, error);
    if (!failure.standard) return QStringLiteral("%1 Unknown exception | Time: %2 ms").arg(tag).arg(elapsed_ms);
    return QStringLiteral("%1 Exception | Time: %2 ms | Error: %3").arg(tag, QString::number(elapsed_ms), error);
}

QString successLine(const LogSpec& spec, qint64 elapsed_ms, const QString& detail) {
    const QString tag = QString::fromLatin1(spec.tag);
    if (spec.style == LogStyle::Untimed) return tag + QStringLiteral(" Success");
    return QStringLiteral("%1 Success | Time: %2 ms").arg(tag).arg(elapsed_ms) + detail;
}

QString real(double value) { return QString::number(value, 'g', 6); }

const auto kNoDetail = [](const auto&) { return QString(); };

// The plain form over the telling one: logs the outcome, returns the value or
// the fallback.
template <typename T, typename Detail>
T settle(const LogSpec& spec, const QElapsedTimer& timer, WeldReply<T> reply, T fallback, Detail detail) {
    if (reply.ok()) {
        if (spec.style != LogStyle::FailuresOnly)
            qDebug().noquote() << welding::logLine(successLine(spec, timer.elapsed(), detail(*reply.value)));
        return std::move(*reply.value);
    }
    qDebug().noquote() << welding::logLine(failureLine(spec, timer.elapsed(), reply.failure));
    return fallback;
}

QElapsedTimer started() {
    QElapsedTimer timer;
    timer.start();
    return timer;
}

}  // namespace

WeldClient::WeldClient(const std::string& host, int port) : WeldClient(host, port, Options{}) {}

WeldClient::WeldClient(const std::string& host, int port, const Options& options)
    : connector_(std::make_shared<HttpClienntConnector>(host, port, options.timeouts)) {
    if (!options.connect_dashboard) return;
    // The socket belongs to this thread; a last owner elsewhere (a pool task,
    // the poller) hands its deletion back here.
    dashboard_socket_.reset(new welding::DashboardSocket(), [](welding::DashboardSocket* socket) {
        if (socket->thread() == QThread::currentThread())
            delete socket;
        else
            socket->deleteLater();
    });
    dashboard_socket_->connectHost(QString::fromStdString(options.dashboard_host), options.dashboard_port);
}

WeldClient::~WeldClient() = default;

WeldSeamInstructions WeldClient::getWeldSeamInstruction(const WeldFlowInfo& flow, const StopParameters& stop,
                                                        const std::string& model_name) {
    // A seam of thousands of nodes: its text is written node by node, and its reply read
    // instruction by instruction.
    telm::jsonrpc_client::RequestWriter request(kCallId, "getWeldSeamInstruction");
    request.param("stop_parameters", json(stop));
    appendJson(request.param("weld_flow_info"), flow);
    request.param("welding_machine_brand", model_name);
    // The threads that read a long reply in parts are woken while its last bytes still come.
    constexpr std::uint64_t kWakeBeforeEnd = 256 << 10;
    bool woken = false;
    const std::string reply = connector_->Send(request.finish(), [&woken](std::uint64_t received, std::uint64_t total) {
        if (!woken && total >= 2 * kWakeBeforeEnd && received + kWakeBeforeEnd >= total) {
            weld_parallel::expectParts(std::chrono::milliseconds(2));
            woken = true;
        }
    });
    ReadErrorLimit few_lines(kSeamReadErrorLines);
    if (auto read = readSeamReply(reply)) return std::move(*read);
    return telm::jsonrpc_client::checkReply(reply).get<WeldSeamInstructions>();
}

WeldReply<double> WeldClient::tryConvertCurrentToAnalogVoltage(double current) {
    return invoke<double>(*connector_, kCallId, "Welder.convertCurrentToAnalogVoltage", {{"actual_current", current}});
}

WeldReply<double> WeldClient::tryConvertVoltageToAnalogVoltage(double voltage) {
    return invoke<double>(*connector_, kCallId, "Welder.convertVoltageToAnalogVoltage", {{"actual_voltage", voltage}});
}

WeldReply<WeldingMachineModels> WeldClient::tryGetAllWeldingMachineModel() {
    return invoke<WeldingMachineModels>(*connector_, kCallId, "Welder.getAllWeldingMachineModel", {});
}

WeldReply<int> WeldClient::trySetWeldingMachineType(const std::string& type) {
    return invoke<int>(*connector_, kCallId, "Welder.setWeldingMachineType", {{"type", type}});
}

WeldReply<std::vector<WeldingCurve>> WeldClient::tryGetAllWeldingCurve() {
    return invoke<std::vector<WeldingCurve>>(*connector_, kCallId, "Welder.getAllWeldingCurve", {});
}

WeldReply<bool> WeldClient::tryUpdateWeldingCurve(const WeldingCurve& curve) {
    return invoke<bool>(*connector_, kCurveChangeId, "Welder.updateWeldingCurve", {{"curve", json(curve)}});
}

WeldReply<bool> WeldClient::tryDeleteWeldingCurve(const std::string& name) {
    return invoke<bool>(*connector_, kCurveChangeId, "Welder.deleteWeldingCurve", {{"name", name}});
}

WeldReply<int> WeldClient::trySetSignalType(int type) {
    return invoke<int>(*connector_, kCallId, "ProgramSignal.setSignalType", {{"type", type}});
}

WeldReply<int> WeldClient::trySetIoRecipe(const IoWaypointPort& ports) {
    return invoke<int>(*connector_, kCallId, "ProgramSignal.setIoRecipe", {{"ports", json(ports)}});
}

WeldReply<int> WeldClient::trySetInstructionHostRunResult(const ProgramEvent& event) {
    return invoke<int>(*connector_, kCallId, "ProgramSignal.InstructionHostRunResult", {{"event", json(event)}});
}

WeldReply<ProgramEvent> WeldClient::tryGetSlaveEvent() {
    return invoke<ProgramEvent>(*connector_, kCallId, "ProgramSignal.getSlaveEvent", {});
}

double WeldClient::convertCurrentToAnalogVoltage(double current) {
    const auto timer = started();
    return settle({"[convertCurrentToAnalogVoltage]", LogStyle::Timed}, timer, tryConvertCurrentToAnalogVoltage(current),
                  0.0, [&](double out) {
                      return QStringLiteral(" | Input current: %1 -> Output voltage: %2").arg(real(current), real(out));
                  });
}

double WeldClient::convertVoltageToAnalogVoltage(double voltage) {
    const auto timer = started();
    return settle({"[convertVoltageToAnalogVoltage]", LogStyle::Timed}, timer, tryConvertVoltageToAnalogVoltage(voltage),
                  0.0, [&](double out) {
                      return QStringLiteral(" | Input voltage: %1 -> Output voltage: %2").arg(real(voltage), real(out));
                  });
}

WeldingMachineModels WeldClient::getAllWeldingMachineModel() {
    const auto timer = started();
    return settle({"[getAllWeldingMachineModel]", LogStyle::Timed}, timer, tryGetAllWeldingMachineModel(),
                  WeldingMachineModels{0, {}}, [](const WeldingMachineModels& models) {
                      return QStringLiteral(" | Models count: %1").arg(models.second.size());
                  });
}

int WeldClient::setWeldingMachineType(const std::string& type) {
    const auto timer = started();
    return settle({"[Welder.setWeldingMachineType]", LogStyle::Untimed}, timer, trySetWeldingMachineType(type), 0,
                  kNoDetail);
}

std::vector<WeldingCurve> WeldClient::getAllWeldingCurve() {
    const auto timer = started();
    return settle({"[getAllWeldingCurve]", LogStyle::Timed}, timer, tryGetAllWeldingCurve(), std::vector<WeldingCurve>{},
                  kNoDetail);
}

bool WeldClient::updateWeldingCurve(const WeldingCurve& curve) {
    const auto timer = started();
    return settle({"[updateWeldingCurve]", LogStyle::Untimed}, timer, tryUpdateWeldingCurve(curve), false, kNoDetail);
}

bool WeldClient::deleteWeldingCurve(const std::string& name) {
    const auto timer = started();
    return settle({"[deleteWeldingCurve]", LogStyle::Untimed}, timer, tryDeleteWeldingCurve(name), false, kNoDetail);
}

int WeldClient::setSignalType(int type) {
    const auto timer = started();
    return settle({"[setSignalType]", LogStyle::Untimed}, timer, trySetSignalType(type), 0, kNoDetail);
}

int WeldClient::setIoRecipe(const IoWaypointPort& ports) {
    const auto timer = started();
    return settle({"[setIoRecipe]", LogStyle::Untimed}, timer, trySetIoRecipe(ports), 0, kNoDetail);
}

int WeldClient::setInstructionHostRunResult(const ProgramEvent& event) {
    const auto timer = started();
    return settle({"[InstructionHostRunResult]", LogStyle::Untimed}, timer, trySetInstructionHostRunResult(event), 0,
                  kNoDetail);
}

ProgramEvent WeldClient::getSlaveEvent() {
    const auto timer = started();
    return settle({"[getSlaveEvent]", LogStyle::FailuresOnly}, timer, tryGetSlaveEvent(), ProgramEvent{}, kNoDetail);
}

void WeldClient::sendPendioStartProgramCmd() {
    if (dashboard_socket_) dashboard_socket_->startProgram();
}

void WeldClient::sendPendioStopProgramCmd() {
    if (dashboard_socket_) dashboard_socket_->stopProgram();
}
