#pragma once
// WeldClient: the plug-in's one client of the welding service torchd. One
// method per remote method the plug-in uses, each a JSON-RPC 2.0 call with
// named parameters carried by an HTTP POST, plus the two dashboard commands.
//
// Every remote method comes in two forms:
// - the plain form (convertCurrentToAnalogVoltage, ...) logs its line and
//   turns any failure into a neutral value (0, 0.0, false, an empty list, the
//   `Not` event), which cannot be told from a genuine reply of that value;
// - the telling form (tryConvertCurrentToAnalogVoltage, ...) logs nothing and
//   returns a WeldReply: the value, or the failure's JSON-RPC code and message.
// Callers that act on the value must use the telling form: analog outputs
// (the two conversions), curve saves (updateWeldingCurve, deleteWeldingCurve)
// and slave events (getSlaveEvent). getWeldSeamInstruction lets every error
// reach its caller.
//
// Thread safety: the remote methods may be called from any thread; the HTTP
// client runs one request at a time. The dashboard commands belong to the
// thread that constructed the client (its socket lives there, and is deleted
// there even when the last share of the client is released elsewhere).

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "client/http_client_connector.h"
#include "common/metatype/meta_instruction.h"
#include "common/metatype/program_event.h"
#include "common/metatype/stop_parameters.h"
#include "common/metatype/weld_flow.h"
#include "common/metatype/welding_curve.h"

namespace welding {
class DashboardSocket;
}

// Why a call failed.
struct WeldCallFailure {
    int code = 0;          // the JSON-RPC error code, or one of the client's codes below
    std::string message;   // the error's message
    std::string text;      // the exception's own text, as the log lines quote it
    bool standard = true;  // false for an exception of no standard type
};

// A reply that says whether the call succeeded.
template <typename T>
struct WeldReply {
    std::optional<T> value;   // set exactly when the call succeeded
    WeldCallFailure failure;  // meaningful when it failed
    bool ok() const { return value.has_value(); }
};

// A reply that arrived but could not be decoded as the method's result.
inline constexpr int kReplyDecodeErrorCode = -32603;
// An exception of no standard type.
inline constexpr int kUnknownFailureCode = -32000;

using WeldingMachineModels = std::pair<int, std::vector<std::string>>;

class WeldClient {
public:
    struct Options {
        HttpClienntConnector::Timeouts timeouts;
        std::string dashboard_host = "127.0.0.1";
        std::uint16_t dashboard_port = 29999;
        bool connect_dashboard = true;
    };

    // The service at host:port; the dashboard link is started at once.
    WeldClient(const std::string& host, int port);
    WeldClient(const std::string& host, int port, const Options& options);
    ~WeldClient();
    WeldClient(const WeldClient&) = delete;
    WeldClient& operator=(const WeldClient&) = delete;

    // The seam's meta instructions and named points. Throws
    // telm::jsonrpc_client::JsonRpcException (the service's error, or -32003
    // when it is unreachable) and the JSON library's errors for a reply of
    // another shape.
    WeldSeamInstructions getWeldSeamInstruction(const WeldFlowInfo& flow, const StopParameters& stop,
                                                const std::string& model_name);

    double convertCurrentToAnalogVoltage(double current);                 // 0.0 on failure
    double convertVoltageToAnalogVoltage(double voltage);                 // 0.0 on failure
    WeldingMachineModels getAllWeldingMachineModel();                     // (0, {}) on failure
    int setWeldingMachineType(const std::string& type);                   // 0 on failure
    std::vector<WeldingCurve> getAllWeldingCurve();                       // {} on failure
    bool updateWeldingCurve(const WeldingCurve& curve);                   // false on failure
    bool deleteWeldingCurve(const std::string& name);                     // false on failure
    int setSignalType(int type);                                          // 0 on failure
    int setIoRecipe(const IoWaypointPort& ports);                         // 0 on failure
    int setInstructionHostRunResult(const ProgramEvent& event);           // 0 on failure
    ProgramEvent getSlaveEvent();                                         // the Not event on failure

    WeldReply<double> tryConvertCurrentToAnalogVoltage(double current);
    WeldReply<double> tryConvertVoltageToAnalogVoltage(double voltage);
    WeldReply<WeldingMachineModels> tryGetAllWeldingMachineModel();
    WeldReply<int> trySetWeldingMachineType(const std::string& type);
    WeldReply<std::vector<WeldingCurve>> tryGetAllWeldingCurve();
    WeldReply<bool> tryUpdateWeldingCurve(const WeldingCurve& curve);
    WeldReply<bool> tryDeleteWeldingCurve(const std::string& name);
    WeldReply<int> trySetSignalType(int type);
    WeldReply<int> trySetIoRecipe(const IoWaypointPort& ports);
    WeldReply<int> trySetInstructionHostRunResult(const ProgramEvent& event);
    WeldReply<ProgramEvent> tryGetSlaveEvent();

    // "play" / "stop" on the pendant's dashboard; never fail.
    void sendPendioStartProgramCmd();
    void sendPendioStopProgramCmd();

private:
    std::shared_ptr<HttpClienntConnector> connector_;
    std::shared_ptr<welding::DashboardSocket> dashboard_socket_;
};

using WeldClientPtr = std::shared_ptr<WeldClient>;
