// WeldClient against a recording HTTP fake: the exact request texts, and how
// every kind of failure reaches the log and the caller.

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>
#include <httplib.h>

#include <QRegularExpression>

#include <chrono>
#include <functional>
#include <mutex>
#include <thread>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "client/weld_client.h"
#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/program_event_json.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "common/metatype/welding_curve_json.h"
#include "message_log.h"

namespace {

using namespace std::chrono_literals;

// One recorded request: the URL path, the Content-Type header, and the raw body text.
struct Recorded {
    std::string path;
    std::string content_type;
    std::string body;
};

// An HTTP server on a free loopback port that records each request and
// answers with the status and body the test sets.
class RecordingFake {
public:
    RecordingFake() {
        // A single handler for every POST path. It records the request under the lock, then
        // answers with the status and body current at that moment, so `answer` changes only later
        // replies.
        server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
            std::lock_guard<std::mutex> lock(mutex_);
            requests_.push_back({request.path, request.get_header_value("Content-Type"), request.body});
            response.status = status_;
            response.set_content(body_, "application/json");
        });
        // Binding to port 0 of loopback lets the system pick a free port, which is returned.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // `listen_after_bind` blocks, so it runs on its own thread. The loop below waits until the
        // server is running, so the first request is not refused.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }
    // `stop` makes `listen_after_bind` return, so the join cannot hang.
    ~RecordingFake() {
        server_.stop();
        thread_.join();
    }
    // Status and body change under the handler's mutex, so each request sees a matching pair.
    void answer(int status, std::string body) {
        std::lock_guard<std::mutex> lock(mutex_);
        status_ = status;
        body_ = std::move(body);
    }
    std::vector<Recorded> requests() {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    int port() const { return port_; }

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::vector<Recorded> requests_;
    // Until `answer` is called, every request gets 200 with an empty body.
    int status_ = 200;
    std::string body_;
    int port_ = 0;
};

// A loopback port nobody listens on (bound once, then closed).
int unusedPort() {
    // The address is zeroed, so its port is 0 and bind assigns a free ephemeral port. getsockname
    // reads that port back in network order. After close nothing listens there.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

// The dashboard connection is off, so the client opens no connection beyond the calls under test.
WeldClient::Options noDashboard() {
    WeldClient::Options options;
    options.connect_dashboard = false;
    return options;
}

// The seam result as text, or the failure's kind and text.
std::string seamOutcome(const std::function<WeldSeamInstructions()>& read) {
    // Turns three outcomes into comparable text: a decoded result dumped back to JSON, a JSON-RPC
    // failure prefixed "rpc error", or a JSON library failure prefixed "json error". Any other
    // exception propagates and fails the test.
    try {
        return nlohmann::json(read()).dump();
    } catch (const telm::jsonrpc_client::JsonRpcException& e) {
        return std::string("rpc error ") + e.what();
    } catch (const nlohmann::json::exception& e) {
        return std::string("json error ") + e.what();
    }
}

class WeldClientFakeTest : public ::testing::Test {
protected:
    // The client reads `reply` as the general reply check and the JSON library's decoding do.
    void expectReadAsTheGeneralCheck(const std::string& reply) {
        // The fake is set first because the client reads over HTTP, while the reference below
        // reads the same text directly.
        fake_.answer(200, reply);
        const std::string expected =
            seamOutcome([&] { return telm::jsonrpc_client::checkReply(reply).get<WeldSeamInstructions>(); });
        EXPECT_EQ(seamOutcome([&] { return client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "M500"); }),
                  expected);
    }

    RecordingFake fake_;
    // Members are initialised in declaration order, so `fake_` is already listening when its port
    // is read here.
    WeldClient client_{"127.0.0.1", fake_.port(), noDashboard()};
    // Declared after the client, so messages written while the client is constructed are not
    // captured.
    frame_test::MessageLog log_;
};

TEST_F(WeldClientFakeTest, RequestTexts) {
    WeldingCurve curve;
    curve.welder_name = "my curve";
    ProgramEvent event;
    event.type = StopProgram;
    event.timestamp = 42;
    event.uuid = "u-1";
    IoWaypointPort ports;
    ports.line_port = 3;
    // One expected request: the call that makes it, the method name, the id, and the params.
    struct Case {
        std::function<void()> call;
        std::string method;
        int id;
        nlohmann::json params;  // null: no "params" member
    };
    // The update and delete of a curve are expected with id 1; every other call is expected with
    // id 0.
    const std::vector<Case> cases = {
        {[&] { client_.convertCurrentToAnalogVoltage(180.5); }, "Welder.convertCurrentToAnalogVoltage", 0, nlohmann::json{{"actual_current", 180.5}}},
        {[&] { client_.convertVoltageToAnalogVoltage(20.0); }, "Welder.convertVoltageToAnalogVoltage", 0, nlohmann::json{{"actual_voltage", 20.0}}},
        {[&] { client_.getAllWeldingMachineModel(); }, "Welder.getAllWeldingMachineModel", 0, nlohmann::json()},
        {[&] { client_.setWeldingMachineType("Aotai"); }, "Welder.setWeldingMachineType", 0, nlohmann::json{{"type", "Aotai"}}},
        {[&] { client_.getAllWeldingCurve(); }, "Welder.getAllWeldingCurve", 0, nlohmann::json()},
        {[&] { client_.updateWeldingCurve(curve); }, "Welder.updateWeldingCurve", 1, nlohmann::json{{"curve", curve}}},
        {[&] { client_.deleteWeldingCurve("old"); }, "Welder.deleteWeldingCurve", 1, nlohmann::json{{"name", "old"}}},
        {[&] { client_.setSignalType(1); }, "ProgramSignal.setSignalType", 0, nlohmann::json{{"type", 1}}},
        {[&] { client_.setIoRecipe(ports); }, "ProgramSignal.setIoRecipe", 0, nlohmann::json{{"ports", ports}}},
        {[&] { client_.setInstructionHostRunResult(event); }, "ProgramSignal.InstructionHostRunResult", 0, nlohmann::json{{"event", event}}},
        {[&] { client_.getSlaveEvent(); }, "ProgramSignal.getSlaveEvent", 0, nlohmann::json()},
        {[&] {
             // The reply's result 0 is not a seam pair, so this call throws. Only the request text
             // matters here, so the exception is swallowed.
             try {
                 client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "Megmeet");
             } catch (const std::exception&) {
             }
         },
         "getWeldSeamInstruction", 0, nlohmann::json{{"weld_flow_info", WeldFlowInfo{}}, {"stop_parameters", StopParameters{}}, {"welding_machine_brand", "Megmeet"}}},
    };
    // One reply for every call; a result of 0 decodes for the numeric calls, and the others fail
    // harmlessly after their request is sent.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":0})");
    for (const auto& c : cases) c.call();
    const auto requests = fake_.requests();
    // Exactly one request per call, in call order, so request i belongs to case i.
    ASSERT_EQ(requests.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].method);
        // nlohmann::json keeps object members in sorted key order, and dump() is compact. The
        // client's body must therefore be the exact text "id", "jsonrpc", "method", "params", in
        // that order and with no spaces.
        nlohmann::json expected = {{"jsonrpc", "2.0"}, {"method", cases[i].method}, {"id", cases[i].id}};
        // A null params marks a call without arguments, whose request must omit the member
        // altogether.
        if (!cases[i].params.is_null()) expected["params"] = cases[i].params;
        EXPECT_EQ(requests[i].body, expected.dump());
        EXPECT_EQ(requests[i].path, "/jsonrpc");
        EXPECT_EQ(requests[i].content_type, "application/json");
    }
    // The IO recipe travels as the eight named ports.
    EXPECT_NE(requests[8].body.find(R"("ports":{"air_move_port":-1,"arc_port":-1,)"), std::string::npos);
}

TEST_F(WeldClientFakeTest, SuccessLinesAndDecoding) {
    // The return value is checked to full precision, while the log line prints six significant
    // digits: 4.123456789 appears as 4.12346.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":4.123456789})");
    EXPECT_DOUBLE_EQ(client_.convertVoltageToAnalogVoltage(20.0), 4.123456789);
    const auto voltage = log_.matching(QtDebugMsg, "[convertVoltageToAnalogVoltage] Success");
    ASSERT_EQ(voltage.size(), 1u);
    // Anchored at both ends, so the whole line must be the tag, a time in whole milliseconds, and
    // the input and output values.
    EXPECT_TRUE(QRegularExpression(R"(^\[Welding\]->\[convertVoltageToAnalogVoltage\] Success \| Time: \d+ ms \| )"
                                   R"(Input voltage: 20 -> Output voltage: 4\.12346$)")
                    .match(voltage[0])
                    .hasMatch())
        << voltage[0].toStdString();

    // The result is a pair of a code and a list of names; the log reports the list's length, 3.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":[0,["Aotai","Megmeet","mine"]]})");
    const auto models = client_.getAllWeldingMachineModel();
    EXPECT_EQ(models.first, 0);
    EXPECT_EQ(models.second, (std::vector<std::string>{"Aotai", "Megmeet", "mine"}));
    EXPECT_EQ(log_.matching(QtDebugMsg, "| Models count: 3").size(), 1u);

    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":true})");
    EXPECT_EQ(client_.setWeldingMachineType("Aotai"), 1);  // a boolean reads as 0 or 1
    EXPECT_TRUE(log_.contains(QtDebugMsg, "[Welding]->[Welder.setWeldingMachineType] Success"));

    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":{"type":"StartProgram","timestamp":7,"uuid":"a","code":1}})");
    const ProgramEvent event = client_.getSlaveEvent();
    EXPECT_EQ(event.type, StartProgram);
    EXPECT_EQ(event.timestamp, 7);
    EXPECT_TRUE(log_.matching(QtDebugMsg, "getSlaveEvent").empty());  // polled: no success line
}

// Each failure, through every plain form: the failure value and its line.
TEST_F(WeldClientFakeTest, FailuresGiveNeutralValuesAndTheirLines) {
    // One way the service can fail: HTTP status, body, and the error text the log lines must
    // quote.
    struct Answer {
        int status;
        std::string body;
        std::string error;  // the text the lines quote
    };
    // The four kinds: a status other than 200, a JSON-RPC error object, a body that is not JSON,
    // and a result of the wrong type, which gives type_error 302.
    const std::vector<Answer> answers = {
        {500, "{}", "-32003: client connector error, received status != 200"},
        {200, R"({"jsonrpc":"2.0","id":0,"error":{"code":-32602,"message":"invalid parameter"}})",
         "-32602: invalid parameter"},
        {200, "<html>not json</html>", "-32700: invalid JSON response from server: "},
        {200, R"({"jsonrpc":"2.0","id":0,"result":"text"})", "[json.exception.type_error.302]"},
    };
    for (const auto& answer : answers) {
        SCOPED_TRACE(answer.body);
        fake_.answer(answer.status, answer.body);
        // Cleared per answer, so each tag below must appear exactly once for this failure alone.
        log_.clear();
        EXPECT_EQ(client_.convertCurrentToAnalogVoltage(1.0), 0.0);
        EXPECT_EQ(client_.convertVoltageToAnalogVoltage(1.0), 0.0);
        EXPECT_EQ(client_.getAllWeldingMachineModel(), WeldingMachineModels(0, {}));
        EXPECT_EQ(client_.setWeldingMachineType("x"), 0);
        EXPECT_TRUE(client_.getAllWeldingCurve().empty());
        EXPECT_FALSE(client_.updateWeldingCurve(WeldingCurve{}));
        EXPECT_FALSE(client_.deleteWeldingCurve("x"));
        EXPECT_EQ(client_.setSignalType(1), 0);
        EXPECT_EQ(client_.setIoRecipe(IoWaypointPort{}), 0);
        EXPECT_EQ(client_.setInstructionHostRunResult(ProgramEvent{}), 0);
        // A failed poll yields an event of type Not, timestamp 0, an empty uuid and code 1.
        const ProgramEvent event = client_.getSlaveEvent();
        EXPECT_EQ(event.type, Not);
        EXPECT_EQ(event.timestamp, 0);
        EXPECT_EQ(event.uuid, "");
        EXPECT_EQ(event.code, 1);

        const QString error = QString::fromStdString(answer.error);
        // These four calls log a Time field; the tag is escaped because its brackets are regex
        // syntax.
        for (const char* tag : {"[convertCurrentToAnalogVoltage]", "[convertVoltageToAnalogVoltage]",
                                "[getAllWeldingMachineModel]", "[getAllWeldingCurve]"}) {
            const auto lines = log_.matching(QtDebugMsg, QString::fromLatin1(tag));
            ASSERT_EQ(lines.size(), 1u) << tag;
            EXPECT_TRUE(QRegularExpression(QStringLiteral(R"(^\[Welding\]->%1 Exception \| Time: \d+ ms \| Error: )")
                                               .arg(QRegularExpression::escape(QString::fromLatin1(tag))))
                            .match(lines[0])
                            .hasMatch())
                << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(error)) << lines[0].toStdString();
        }
        // These seven calls log no time, so their lines must begin directly with "Exception |
        // Error: ".
        for (const char* tag : {"[Welder.setWeldingMachineType]", "[updateWeldingCurve]", "[deleteWeldingCurve]",
                                "[setSignalType]", "[setIoRecipe]", "[InstructionHostRunResult]", "[getSlaveEvent]"}) {
            const auto lines = log_.matching(QtDebugMsg, QString::fromLatin1(tag));
            ASSERT_EQ(lines.size(), 1u) << tag;
            // startsWith takes the text literally, so the tag is used unescaped here.
            EXPECT_TRUE(lines[0].startsWith(QStringLiteral("[Welding]->%1 Exception | Error: ").arg(tag)))
                << lines[0].toStdString();
            EXPECT_TRUE(lines[0].contains(error)) << lines[0].toStdString();
        }
    }
}

TEST_F(WeldClientFakeTest, IntegerWhereABooleanIsExpected) {
    // A number where a boolean is expected: the library refuses to convert it. The plain form
    // returns false and logs, and the try form reports the decode error code.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":1,"result":1})");
    EXPECT_FALSE(client_.updateWeldingCurve(WeldingCurve{}));
    EXPECT_TRUE(log_.contains(QtDebugMsg, "[Welding]->[updateWeldingCurve] Exception | Error: "
                                          "[json.exception.type_error.302] type must be boolean, but is number"));
    const auto reply = client_.tryUpdateWeldingCurve(WeldingCurve{});
    EXPECT_FALSE(reply.ok());
    EXPECT_EQ(reply.failure.code, kReplyDecodeErrorCode);
}

TEST_F(WeldClientFakeTest, TellingFormSeparatesAGenuineZeroFromAFailure) {
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":0.0})");
    // The try form keeps a present value of 0.0 separate from a failure carrying its own code and
    // message, which the plain form cannot do.
    const auto genuine = client_.tryConvertCurrentToAnalogVoltage(0.0);
    ASSERT_TRUE(genuine.ok());
    EXPECT_EQ(*genuine.value, 0.0);

    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"error":{"code":-32000,"message":"no curve"}})");
    const auto failed = client_.tryConvertCurrentToAnalogVoltage(0.0);
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.failure.code, -32000);
    EXPECT_EQ(failed.failure.message, "no curve");
    EXPECT_TRUE(log_.lines().empty());  // the telling form leaves logging to its caller
}

TEST_F(WeldClientFakeTest, SeamRequestErrorsReachTheCaller) {
    // Unlike the other calls, the seam call throws, passing the service's code and message to the
    // caller unchanged.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"error":{"code":-32001,"message":"bad flow"}})");
    try {
        client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "Aotai");
        FAIL() << "no exception";
    } catch (const telm::jsonrpc_client::JsonRpcException& e) {
        EXPECT_EQ(e.code(), -32001);
        EXPECT_EQ(e.message(), "bad flow");
    }
    // An empty list and an empty object decode to an empty instruction list and an empty point
    // map.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":[[],{}]})");
    const auto reply = client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "Aotai");
    EXPECT_TRUE(reply.first.empty());
    EXPECT_TRUE(reply.second.empty());
    // An object in place of the pair throws a JSON library exception rather than returning a
    // neutral value.
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":{"not":"a pair"}})");
    EXPECT_THROW(client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "Aotai"), nlohmann::json::exception);
    // None of the three seam outcomes above writes a Qt line.
    EXPECT_TRUE(log_.lines().empty());
}

// A reply of many instructions that do not decode is read as before, but
// writes a few lines about them and a count, not a line each.
TEST_F(WeldClientFakeTest, ManyUndecodableInstructionsWriteAFewLines) {
    std::string list;
    // 1000 empty objects, none of which decodes as an instruction, yet all 1000 are kept in the
    // result.
    for (int i = 0; i < 1000; ++i) list += i ? ",{}" : "{}";
    fake_.answer(200, R"({"jsonrpc":"2.0","id":0,"result":[[)" + list + "],{}]}");
    // Decode errors are written to standard error, not to the Qt log, so standard error is
    // captured.
    testing::internal::CaptureStderr();
    const auto reply = client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "M500");
    const std::string written = testing::internal::GetCapturedStderr();
    EXPECT_EQ(reply.first.size(), 1000U);
    std::size_t lines = 0;
    // Each hit of the from_json marker counts one shown error; `++at` moves past it so the next
    // search starts later.
    for (std::size_t at = 0; (at = written.find("from_json(const json&, MetaInstruction&)", at)) != std::string::npos; ++at) ++lines;
    // 5 shown plus 995 summarised in one line make up the 1000 failures.
    EXPECT_EQ(lines, 5U) << written.substr(0, 500);
    EXPECT_NE(written.find("... and 995 more read errors not shown\n"), std::string::npos) << written.substr(0, 500);
}

// A reply nested 200,000 levels deep, wherever the nesting is, is refused with the parse error
// and the reason: nothing reads it a stack frame a level.
TEST_F(WeldClientFakeTest, RepliesNestedTooDeepAreRefused) {
    // 200,000 opening brackets then 200,000 closing ones: valid JSON, nested 200,000 levels deep.
    const std::string deep = std::string(200000, '[') + std::string(200000, ']');
    // The depth sits in the whole result, in the list, in an instruction member, in the point map,
    // as the id, and in the error's data.
    const std::string replies[] = {
        R"({"id":0,"jsonrpc":"2.0","result":)" + deep + "}",
        R"({"id":0,"jsonrpc":"2.0","result":[)" + deep + ",{}]}",
        R"({"id":0,"jsonrpc":"2.0","result":[[{"action_":)" + deep + R"(}],{}]})",
        R"({"id":0,"jsonrpc":"2.0","result":[[],{"P1":)" + deep + "}]}",
        R"({"id":)" + deep + R"(,"jsonrpc":"2.0","result":[[],{}]})",
        R"({"id":0,"jsonrpc":"2.0","error":{"code":-32000,"message":"m","data":)" + deep + "}}",
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 60));
        fake_.answer(200, reply);
        const std::string outcome =
            seamOutcome([&] { return client_.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "M500"); });
        // Every placement gives the same parse error, naming the 256-level limit, before any
        // decoding is done.
        EXPECT_EQ(outcome, "rpc error -32700: invalid JSON response from server: values nested deeper than 256 levels");
        // The try form of another call refuses the same reply with code -32700.
        const WeldReply<std::vector<WeldingCurve>> curves = client_.tryGetAllWeldingCurve();
        ASSERT_FALSE(curves.ok());
        EXPECT_EQ(curves.failure.code, -32700);
    }
}

// However a seam reply is formed, the client reads it as the general reply check and the JSON
// library's decoding do: the same instructions and points, or the same failure.
TEST_F(WeldClientFakeTest, SeamRepliesReadAsTheGeneralCheckDoes) {
    MetaInstruction move;
    move.types_ = {Set_Lable, Robot_MoveLine, Robot_WaitArrival};
    move.action_.index = 7;
    move.action_.event = ActionType::ActionType_Line;
    RoadPointSimple point;
    point.name = "P1";
    point.uuid = "u-1";
    point.tcp_pose = {0.5, 0.25, 0.125, 3.0, 0.0, -1.5};
    move.action_.roadpoints = {point, point};
    move.action_.laser_point_ids = {{Laser_Target_Point, "T-1"}, {Offset_Output, "O-1"}};
    move.action_.intersection_ref_lines = {{"L1", {"a", "b"}}, {"L2", {}}};
    move.action_.offset_ref_pts = {{"from", "P1"}};
    move.action_.multi_channel_parameters.mp_o_point = point;
    // Every setting a value of its own, so that one read into another's place shows.
    move.action_.motion_param = {0.011, WeaveType_Sine, 1.5, 2.5, 0.1, 0.2, 0.3, 4.5, 12.5, 3, false, 2, 10.5, 5.25};
    // Distinct values for each welder setting, like the motion settings above, so a field read
    // into another's place changes the dump.
    move.action_.welder_param = {4.25, 3.5, 3.75, 4.5, 0.25, 2.75, 2.5, 0.75, 0.625};
    move.action_.laser_param = {2, 0.5, 0.03, 0.04};
    // Serialised once; every variant below is derived from this value or from its text.
    const nlohmann::json base = move;
    const std::string inst = base.dump();
    // The point map holding P1, used as the second element of every seam reply here.
    const std::string points = nlohmann::json{{"P1", point}}.dump();
    // The instruction with the member at a JSON pointer changed, or removed.
    const auto changed = [&base](const char* at, const nlohmann::json& value) {
        nlohmann::json j = base;
        // operator[] with a JSON pointer creates any missing member, so a path such as "/extra"
        // adds a new one.
        j[nlohmann::json::json_pointer(at)] = value;
        return j.dump();
    };
    const auto removed = [&base](const char* at) {
        nlohmann::json j = base;
        const nlohmann::json::json_pointer pointer(at);
        // Erases the last token's key from its parent object; "/action_/index" removes "index"
        // from the "action_" object.
        j[pointer.parent_pointer()].erase(pointer.back());
        return j.dump();
    };
    const auto seam = [&points](const std::string& instruction) {
        // Wraps an instruction list text and the point map into a full reply with id 0.
        return R"({"id":0,"jsonrpc":"2.0","result":[[)" + instruction + "]," + points + "]}";
    };
    // Edits the text for what JSON values cannot express, such as duplicate keys or extra spaces;
    // only the first occurrence is replaced.
    const auto text_replaced = [&inst](const std::string& from, const std::string& to) {
        std::string out = inst;
        out.replace(out.find(from), from.size(), to);
        return out;
    };
    // The value the service writes in place of NaN or infinity.
    const nlohmann::json null;
    const std::vector<std::string> awkward = {
        // Members missing, one at a time and whole records.
        removed("/type_"), removed("/action_"),
        removed("/action_/index"), removed("/action_/laser_param"),
        removed("/action_/roadpoints/0/tcp"), removed("/action_/roadpoints/1/uuid"),
        removed("/action_/roadpoints/0/pose_offset"),
        removed("/action_/motion_param/standing_time"),
        removed("/action_/motion_param/angle"),
        removed("/action_/welder_param/voltage"),
        removed("/action_/multi_channel_parameters/mp_p_point"),
        removed("/action_/multi_channel_parameters/layers_parameter"),
        // Members of no use to the reader.
        changed("/extra", {{"a", {1, 2}}}), changed("/action_/extra", "x"),
        changed("/action_/roadpoints/0/extra", {{"deep", {{"er", 1}}}}),
        changed("/action_/motion_param/extra", 1), changed("/action_/laser_param/nested", {{"a", 1}}),
        // Values of another kind, and numbers that only convert.
        changed("/type_", "Robot_MoveLine"), changed("/type_/1", 5), changed("/type_/0", "Robot_Dance"),
        changed("/action_/index", "7"), changed("/action_/index", 7.9), changed("/action_/index", -3),
        changed("/action_/index", 1e30), changed("/action_/event", true), changed("/action_/event", 4.5),
        changed("/action_/roadpoints", {{"a", 1}}), changed("/action_/roadpoints/0", 3),
        changed("/action_/roadpoints/0/tcp_pose", {1, 2, 3, 4, 5}),
        changed("/action_/roadpoints/0/q", {1, 2, 3, 4, 5, 6, 7}),
        changed("/action_/roadpoints/0/q/2", "x"), changed("/action_/roadpoints/0/name", 5),
        changed("/action_/roadpoints/0/type", 1), changed("/action_/roadpoints/0/type", "Elsewhere"),
        changed("/action_/motion_param/welding_speed", "fast"), changed("/action_/motion_param/weave", 300),
        changed("/action_/motion_param/is_intermittent_welding", 1),
        changed("/action_/welder_param", {1, 2}), changed("/action_/laser_param/laser_channel", 258.5),
        changed("/action_/motion_param/direction", 3.7), changed("/action_/motion_param/amplitude", 10),
        changed("/action_/motion_param/intermittent_mode", -2.5),
        changed("/action_/motion_param/is_intermittent_welding", true),
        changed("/action_/welder_param/arc_current", -1.5e300), changed("/action_/laser_param/laser_channel", -3),
        removed("/action_/laser_param/laser_until_speed"),
        text_replaced(R"("angle":)", R"("angle":1,"angle":)"),
        text_replaced(R"({"arc_current")", R"({ "arc_current")"),
        text_replaced(R"("laser_channel":2,)", R"("laser_channel":2,"extra":0,)"),
        changed("/action_/multi_channel_parameters/mp_is_h_plane", 0),
        changed("/action_/multi_channel_parameters/layers_parameter", {{"name", "L"}, {"channel_parameter", {}}}),
        changed("/action_/laser_point_ids", {{"Common", "a", "extra"}}),
        changed("/action_/laser_point_ids/0/0", 1),
        changed("/action_/intersection_ref_lines/L1", "a"), changed("/action_/intersection_ref_lines/L1/0", 1),
        changed("/action_/offset_ref_pts/from", nlohmann::json::array({"P1"})),
        // Numbers the service writes as null (NaN, infinity).
        changed("/action_/roadpoints/0/tcp_pose/3", null), changed("/action_/motion_param/frequency", null),
        changed("/action_/motion_param/left_standing_time", null), changed("/action_/welder_param/current", null),
        changed("/action_/laser_param/laser_until_speed", null), changed("/action_/index", null),
        // Texts with escapes and beyond ASCII, empty lists, repeated keys.
        changed("/action_/roadpoints/0/name", "P\"1\n"), changed("/action_/roadpoints/0/name", "Naht-\u00df\u03a9"),
        changed("/action_/offset_ref_pts/\u00fcber", "\u2713"), changed("/type_", nlohmann::json::array()),
        changed("/action_/roadpoints", nlohmann::json::array()), changed("/action_/laser_point_ids", nlohmann::json::array()),
        text_replaced(R"("index":7)", R"("index":7,"index":8)"),
        text_replaced(R"("L1":["a","b"])", R"("L1":["a","b"],"L1":["c"])"),
        text_replaced(R"("name":"P1")", R"("name":"P1","name":"P2")"),
        text_replaced(R"("type_":[)", R"("type_":["Nop"],"type_":[)"),
    };
    // Whole-reply shapes: extra pair elements, string id, result and error together, an error that
    // is not an object, duplicate result, missing id, a non-list first element, short or empty
    // pairs, junk elements, a missing closing brace, a top-level array, and duplicate point keys.
    std::vector<std::string> replies = {
        R"({"id":0,"jsonrpc":"2.0","result":[[)" + inst + "," + inst + "]," + points + "]}",
        R"({"result":[[)" + inst + "]," + points + R"(,42,[1]],"jsonrpc":"2.0","id":"x"})",
        R"({"id":0,"result":[[)" + inst + R"(],{}],"error":{"code":-32001,"message":"late"}})",
        R"({"id":0,"error":"plain","result":[[],{}]})",
        R"({"id":0,"error":5,"result":[[)" + inst + "]," + points + "]}",
        R"({"id":0,"result":[[)" + inst + R"(],{}],"result":[[],)" + points + "]}",
        R"({"result":[[)" + inst + "]," + points + "]}",
        R"({"id":0,"result":[{"a":1},{}]})",
        R"({"id":0,"result":[[)" + inst + "],[1]]}",
        R"({"id":0,"result":[[)" + inst + "]]}",
        R"({"id":0,"result":[]})",
        R"({"id":0,"result":[[1,"x",[2],null],{"P":5}]})",
        R"({"id":0,"result":[[)" + inst + "],{}]",
        R"([[[],{}]])",
        R"({"id":0,"result":[[],{"P1":)" + points + R"(,"P1":{"tcp_pose":[1,2,3,4,5,6],"q":[0,0,0,0,0,0],"tcp":[0,0,0,0,0,0]},"P2":7}]})",
    };
    // Each awkward instruction is followed by an untouched one, so a failure in the first must not
    // shift or spoil how the second is read.
    for (const std::string& instruction : awkward) replies.push_back(seam(instruction + "," + inst));
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply);
        expectReadAsTheGeneralCheck(reply);
    }
}

// A reply of megabytes is read in parts side by side, each part starting at a text that opens
// an instruction. However the list is formed (an unusual instruction late in it, that text
// inside the instructions too, a failure after the list), the result is the general path's.
TEST_F(WeldClientFakeTest, LongSeamRepliesReadAsTheGeneralCheckDoes) {
    MetaInstruction move;
    move.types_ = {Robot_MoveLine, Robot_WaitArrival};
    move.action_.index = 3;
    RoadPointSimple point;
    point.name = "P";
    point.tcp_pose = {0.5, 0.25, 0.125, 3.0, 0.0, -1.5};
    move.action_.roadpoints = {point};
    // Joins `count` serialised instructions with commas, with no comma before the first.
    const auto list = [](std::size_t count, const std::function<nlohmann::json(std::size_t)>& instruction) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += (i ? "," : "") + instruction(i).dump();
        return text;
    };
    // Each instruction's index is its position, so a part read twice or out of place changes the
    // result.
    const auto numbered = [&move](std::size_t i) {
        nlohmann::json j = move;
        j["action_"]["index"] = i;
        return j;
    };
    const auto seam = [](const std::string& instructions, const std::string& after = "") {
        // `after` lands after the result member and before the closing brace, where an extra error
        // member can go.
        return R"({"id":0,"jsonrpc":"2.0","result":[[)" + instructions + R"(],{"P":{"tcp_pose":[1,2,3,4,5,6],"q":[0,0,0,0,0,0],"tcp":[0,0,0,0,0,0]}}])" + after + "}";
    };
    // 2000 instructions push every reply past 1 MiB, as checked below.
    constexpr std::size_t kCount = 2000;
    const std::vector<std::string> replies = {
        seam(list(kCount, numbered)),
        // An instruction of an unusual form, and text with an escape, late in the list.
        seam(list(kCount, [&](std::size_t i) {
            nlohmann::json j = numbered(i);
            // Instruction 1700 loses its motion settings and 1800 gets an escaped quote in a name,
            // late in the list.
            if (i == kCount - 300) j["action_"].erase("motion_param");
            if (i == kCount - 200) j["action_"]["roadpoints"][0]["name"] = "P \"quoted\"";
            return j;
        })),
        // The opening text of an instruction inside every instruction.
        seam(list(kCount, [&](std::size_t i) {
            nlohmann::json j = numbered(i);
            // A "decoy" member nests an object holding an "action_" key, so text that opens an
            // instruction also appears inside every instruction.
            j["action_"]["decoy"] = nlohmann::json::array({nlohmann::json::object(), {{"action_", {{"x", i}}}}});
            return j;
        })),
        // A list cut short, an error after the list, a broken element late in it.
        seam(list(kCount, numbered)).substr(0, kCount * 700),
        seam(list(kCount, numbered), R"(,"error":{"code":-32001,"message":"late"})"),
        seam(list(kCount, numbered) + ",[1,2]"),
    };
    for (const std::string& reply : replies) {
        SCOPED_TRACE(reply.substr(0, 80) + " ... " + std::to_string(reply.size()) + " bytes");
        // 1 << 20 is 1,048,576 bytes, so every case takes the long-reply path.
        ASSERT_GT(reply.size(), std::size_t{1} << 20);
        expectReadAsTheGeneralCheck(reply);
    }
}

// A port nobody listens on: refused at once, well within the connect time.
TEST(WeldClientServiceDown, FailsFastWithNeutralValuesAndTellsTheFailure) {
    // No server is started here, so every connection to this port is refused.
    const int free_port = unusedPort();
    WeldClient client("127.0.0.1", free_port, noDashboard());
    frame_test::MessageLog log;
    const auto start = std::chrono::steady_clock::now();
    // Five refused polls and one conversion must all finish within one second, so a refusal costs
    // no connect timeout.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(client.getSlaveEvent().type, Not);
    EXPECT_EQ(client.convertCurrentToAnalogVoltage(100.0), 0.0);
    EXPECT_LT(std::chrono::steady_clock::now() - start, 1s);
    const auto reply = client.tryGetSlaveEvent();
    ASSERT_FALSE(reply.ok());
    // The try form names the connector failure by its constants instead of returning a neutral
    // event.
    EXPECT_EQ(reply.failure.code, kConnectorErrorCode);
    EXPECT_EQ(reply.failure.message, kConnectorErrorMessage);
    // Exactly five lines, one per plain poll; the try form after them writes none.
    EXPECT_EQ(log.matching(QtDebugMsg, "[Welding]->[getSlaveEvent] Exception | Error: -32003: client connector error, "
                                       "received status != 200")
                  .size(),
              5u);
    // The seam call throws on a refused connection instead of returning an empty result.
    EXPECT_THROW(client.getWeldSeamInstruction(WeldFlowInfo{}, StopParameters{}, "Aotai"),
                 telm::jsonrpc_client::JsonRpcException);
}

}  // namespace
