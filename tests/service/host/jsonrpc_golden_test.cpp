// Request text in, reply text out: one row per error of the protocol and per
// shape of success.

#include <gtest/gtest.h>

#include "rpc_test_methods.h"

using welding_service::testing::ProbeService;

namespace {

// One golden case: a label printed on failure, the exact request text, and the exact reply text.
// Reply members appear in sorted key order (error, id, jsonrpc, result), so whole strings can be
// compared. A row whose reply is the two characters "" expects no reply for a notification; a
// batch made only of notifications expects [].
struct Row {
    const char* what;
    const char* request;
    const char* reply;
};

// The rows follow the checking order. Unparsable text is a parse error with id null, and a
// non-container is an invalid request. Then come the request checks in order: jsonrpc, method, id,
// params. After those come method lookup, then argument decoding, then the call itself. An id of
// the wrong type is answered with id null, while the other request errors echo the id. The numeric
// limits are worked out below.
const Row kRows[] = {
    // Text that is not a request.
    {"unterminated object", R"({"jsonrpc":"2.0")",
     R"({"error":{"code":-32700,"message":"parse error: [json.exception.parse_error.101] parse error at line 1, column 17: syntax error while parsing object - unexpected end of input; expected '}'"},"id":null,"jsonrpc":"2.0"})"},
    {"empty text", "",
     R"({"error":{"code":-32700,"message":"parse error: [json.exception.parse_error.101] parse error at line 1, column 1: syntax error while parsing value - unexpected end of input; expected '[', '{', or a literal"},"id":null,"jsonrpc":"2.0"})"},
    {"bare number", "42",
     R"({"error":{"code":-32600,"message":"invalid request: expected array or object"},"id":null,"jsonrpc":"2.0"})"},
    {"bare string", R"("call")",
     R"({"error":{"code":-32600,"message":"invalid request: expected array or object"},"id":null,"jsonrpc":"2.0"})"},
    {"bare null", "null",
     R"({"error":{"code":-32600,"message":"invalid request: expected array or object"},"id":null,"jsonrpc":"2.0"})"},

    // The request checks, in their order.
    {"jsonrpc missing", R"({"method":"test.noargs","id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":1,"jsonrpc":"2.0"})"},
    {"jsonrpc 1.0", R"({"jsonrpc":"1.0","method":"test.noargs","id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":1,"jsonrpc":"2.0"})"},
    {"jsonrpc as number", R"({"jsonrpc":2.0,"method":"test.noargs","id":"a"})",
     R"({"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":"a","jsonrpc":"2.0"})"},
    {"jsonrpc checked before method", R"({"method":5,"id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":1,"jsonrpc":"2.0"})"},
    {"method missing", R"({"jsonrpc":"2.0","id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: method field must be a string"},"id":1,"jsonrpc":"2.0"})"},
    {"method not a string", R"({"jsonrpc":"2.0","method":["x"],"id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: method field must be a string"},"id":1,"jsonrpc":"2.0"})"},
    {"id of type object", R"({"jsonrpc":"2.0","method":"test.noargs","id":{"n":1}})",
     R"({"error":{"code":-32600,"message":"invalid request: id field must be a number, string or null"},"id":null,"jsonrpc":"2.0"})"},
    {"id of type boolean", R"({"jsonrpc":"2.0","method":"test.noargs","id":true})",
     R"({"error":{"code":-32600,"message":"invalid request: id field must be a number, string or null"},"id":null,"jsonrpc":"2.0"})"},
    {"params a string", R"({"jsonrpc":"2.0","method":"test.noargs","params":"x","id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: params field must be an array, object or null"},"id":1,"jsonrpc":"2.0"})"},
    {"params checked before method lookup", R"({"jsonrpc":"2.0","method":"nosuch","params":7,"id":1})",
     R"({"error":{"code":-32600,"message":"invalid request: params field must be an array, object or null"},"id":1,"jsonrpc":"2.0"})"},
    {"invalid notification still answered", R"({"jsonrpc":"1.0","method":"test.touch"})",
     R"({"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":null,"jsonrpc":"2.0"})"},

    // Dispatch.
    {"unknown method", R"({"jsonrpc":"2.0","method":"nosuch","id":1})",
     R"({"error":{"code":-32601,"message":"method not found: nosuch"},"id":1,"jsonrpc":"2.0"})"},
    {"unknown method, UTF-8 name", R"({"jsonrpc":"2.0","method":"schwei\u00dfen","id":1})",
     "{\"error\":{\"code\":-32601,\"message\":\"method not found: schwei\xc3\x9f" "en\"},\"id\":1,\"jsonrpc\":\"2.0\"}"},
    {"named params for a method without names", R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingCurve","params":{},"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: procedure doesn't support named parameter"},"id":1,"jsonrpc":"2.0"})"},
    {"named parameter missing", R"({"jsonrpc":"2.0","method":"Welder.deleteWeldingCurve","params":{"nme":"a"},"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: missing named parameter \"name\""},"id":1,"jsonrpc":"2.0"})"},
    {"second named parameter missing", R"({"jsonrpc":"2.0","method":"test.add","params":{"a":1},"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: missing named parameter \"b\""},"id":1,"jsonrpc":"2.0"})"},
    {"too few positional", R"({"jsonrpc":"2.0","method":"test.add","params":[1],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: expected 2 argument(s), but found 1"},"id":1,"jsonrpc":"2.0"})"},
    {"too many positional", R"({"jsonrpc":"2.0","method":"test.noargs","params":[1],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: expected 0 argument(s), but found 1"},"id":1,"jsonrpc":"2.0"})"},
    {"string for integer", R"({"jsonrpc":"2.0","method":"test.add","params":[1,"2"],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be integer, but is string for parameter \"b\""},"id":1,"jsonrpc":"2.0"})"},
    {"float for integer", R"({"jsonrpc":"2.0","method":"test.add","params":{"a":1.5,"b":2},"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be integer, but is float for parameter \"a\""},"id":1,"jsonrpc":"2.0"})"},
    {"integer above 32 bits", R"({"jsonrpc":"2.0","method":"test.add","params":[2147483648,0],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: exceeds value range of integer for parameter \"a\""},"id":1,"jsonrpc":"2.0"})"},
    {"integer below 32 bits", R"({"jsonrpc":"2.0","method":"test.add","params":[0,-2147483649],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: exceeds value range of integer for parameter \"b\""},"id":1,"jsonrpc":"2.0"})"},
    {"negative for unsigned", R"({"jsonrpc":"2.0","method":"test.count","params":[-1],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be unsigned integer, but is integer for parameter \"n\""},"id":1,"jsonrpc":"2.0"})"},
    {"above 64-bit signed", R"({"jsonrpc":"2.0","method":"test.wide","params":[9223372036854775808],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: exceeds value range of integer for parameter \"n\""},"id":1,"jsonrpc":"2.0"})"},
    {"string for number", R"({"jsonrpc":"2.0","method":"Welder.convertCurrentToAnalogVoltage","params":{"actual_current":"200"},"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be float, but is string for parameter \"actual_current\""},"id":1,"jsonrpc":"2.0"})"},
    {"integer not exact as double", R"({"jsonrpc":"2.0","method":"test.scale","params":[9007199254740993],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: exceeds value range of float for parameter \"factor\""},"id":1,"jsonrpc":"2.0"})"},
    {"number for boolean", R"({"jsonrpc":"2.0","method":"test.flag","params":[1],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be boolean, but is unsigned integer for parameter \"flag\""},"id":1,"jsonrpc":"2.0"})"},
    {"null for string", R"({"jsonrpc":"2.0","method":"test.name","params":[null],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be string, but is null for parameter \"name\""},"id":1,"jsonrpc":"2.0"})"},
    {"object for array", R"({"jsonrpc":"2.0","method":"test.sum","params":[{}],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be array, but is object for parameter \"values\""},"id":1,"jsonrpc":"2.0"})"},
    {"array for record", R"({"jsonrpc":"2.0","method":"Welder.updateWeldingCurve","params":[[]],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be object, but is array for parameter \"curve\""},"id":1,"jsonrpc":"2.0"})"},
    {"unnamed method names the index", R"({"jsonrpc":"2.0","method":"test.positional","params":[true],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: must be integer, but is boolean for parameter 0"},"id":1,"jsonrpc":"2.0"})"},
    {"element of wrong type", R"({"jsonrpc":"2.0","method":"test.sum","params":[[1,"x"]],"id":1})",
     R"({"error":{"code":-32602,"message":"invalid parameter: [json.exception.type_error.302] type must be number, but is string"},"id":1,"jsonrpc":"2.0"})"},
    {"operation throws", R"({"jsonrpc":"2.0","method":"test.throwsStd","id":1})",
     R"({"error":{"code":-32603,"message":"internal server error: boom"},"id":1,"jsonrpc":"2.0"})"},
    {"operation throws a non-standard value", R"({"jsonrpc":"2.0","method":"test.throwsOther","id":1})",
     R"({"error":{"code":-32603,"message":"internal server error"},"id":1,"jsonrpc":"2.0"})"},
    {"operation raises a protocol error with data", R"({"jsonrpc":"2.0","method":"test.throwsRpc","id":"q"})",
     R"({"error":{"code":-32001,"data":{"x":1},"message":"custom"},"id":"q","jsonrpc":"2.0"})"},
    {"method not built in yet", R"({"jsonrpc":"2.0","method":"Welder.getAllWeldingMachineModel","id":1})",
     R"({"error":{"code":-32603,"message":"internal server error: Welder.getAllWeldingMachineModel is not available"},"id":1,"jsonrpc":"2.0"})"},

    // Success shapes.
    {"positional", R"({"jsonrpc":"2.0","method":"test.add","params":[-5,2],"id":1})",
     R"({"id":1,"jsonrpc":"2.0","result":-3})"},
    {"named, any order, extra keys ignored", R"({"jsonrpc":"2.0","method":"test.add","params":{"x":0,"b":2,"a":1},"id":7})",
     R"({"id":7,"jsonrpc":"2.0","result":3})"},
    {"integer where a number is expected", R"({"jsonrpc":"2.0","method":"test.scale","params":{"factor":200},"id":"s"})",
     R"({"id":"s","jsonrpc":"2.0","result":400.0})"},
    {"no params", R"({"jsonrpc":"2.0","method":"test.noargs","id":1})",
     R"({"id":1,"jsonrpc":"2.0","result":"ok"})"},
    {"null params", R"({"jsonrpc":"2.0","method":"test.noargs","params":null,"id":1})",
     R"({"id":1,"jsonrpc":"2.0","result":"ok"})"},
    {"null id is a call", R"({"jsonrpc":"2.0","method":"test.noargs","params":[],"id":null})",
     R"({"id":null,"jsonrpc":"2.0","result":"ok"})"},
    {"fractional id", R"({"jsonrpc":"2.0","method":"test.noargs","id":1.5})",
     R"({"id":1.5,"jsonrpc":"2.0","result":"ok"})"},
    {"notification", R"({"jsonrpc":"2.0","method":"test.add","params":[1,2]})", R"("")"},
    {"notification of an unknown method", R"({"jsonrpc":"2.0","method":"nosuch"})", R"("")"},
    {"batch: calls and a notification", R"([{"jsonrpc":"2.0","method":"test.add","params":[1,2],"id":1},{"jsonrpc":"2.0","method":"test.touch"},{"jsonrpc":"2.0","method":"nosuch","id":2}])",
     R"([{"id":1,"jsonrpc":"2.0","result":3},{"error":{"code":-32601,"message":"method not found: nosuch"},"id":2,"jsonrpc":"2.0"}])"},
    {"batch element not an object", R"([5,{"jsonrpc":"2.0","method":"test.noargs","id":3}])",
     R"([{"error":{"code":-32600,"message":"invalid request: missing jsonrpc field set to \"2.0\""},"id":null,"jsonrpc":"2.0"},{"id":3,"jsonrpc":"2.0","result":"ok"}])"},
    {"streamed result", R"({"jsonrpc":"2.0","method":"test.streamed","params":{"text":"a\"b"},"id":"s"})",
     R"({"id":"s","jsonrpc":"2.0","result":"a\"b"})"},
    {"streamed result in a batch", R"([{"jsonrpc":"2.0","method":"test.add","params":[1,2],"id":1},{"jsonrpc":"2.0","method":"test.streamed","params":["x"],"id":2},{"jsonrpc":"2.0","method":"test.streamed","params":[5],"id":3}])",
     R"([{"id":1,"jsonrpc":"2.0","result":3},{"id":2,"jsonrpc":"2.0","result":"x"},{"error":{"code":-32602,"message":"invalid parameter: must be string, but is unsigned integer for parameter \"text\""},"id":3,"jsonrpc":"2.0"}])"},
    {"streamed notification", R"({"jsonrpc":"2.0","method":"test.streamed","params":["x"]})", R"("")"},
    {"batch of notifications", R"([{"jsonrpc":"2.0","method":"test.touch"}])", "[]"},
    {"empty batch", "[]", "[]"},
};

// All rows share one ProbeService and run in table order. EXPECT_EQ keeps going after a mismatch,
// and row.what names each failing row.
TEST(JsonRpcGolden, EveryRow) {
    ProbeService probe;
    for (const auto& row : kRows) EXPECT_EQ(probe.run(row.request), row.reply) << row.what;
}

// A notification must not run its method, whether it is sent alone or inside a batch.
TEST(JsonRpcGolden, NotificationsRunNothing) {
    ProbeService probe;
    probe.run(R"({"jsonrpc":"2.0","method":"test.touch"})");
    probe.run(R"([{"jsonrpc":"2.0","method":"test.touch","params":[]}])");
    // Two test.touch notifications were sent above, and the counter is still 0.
    EXPECT_EQ(probe.touched, 0);
    // The first real call then returns 1, which shows that no earlier notification added to the
    // count.
    EXPECT_EQ(probe.run(R"({"jsonrpc":"2.0","method":"test.touch","id":1})"),
              R"({"id":1,"jsonrpc":"2.0","result":1})");
}

// Calls in a batch run in array order and their replies keep that order: "a" sees count 1 and "b"
// sees 2.
TEST(JsonRpcGolden, BatchRunsCallsInOrder) {
    ProbeService probe;
    EXPECT_EQ(probe.run(R"([{"jsonrpc":"2.0","method":"test.touch","id":"a"},{"jsonrpc":"2.0","method":"test.touch","id":"b"}])"),
              R"([{"id":"a","jsonrpc":"2.0","result":1},{"id":"b","jsonrpc":"2.0","result":2}])");
}

TEST(JsonRpcGolden, UnwritableReplyLeavesTheCallAndTheServerAnswers) {
    // A reply holding invalid UTF-8 cannot be written, be its result a value
    // or streamed; the caller (the server) builds its own error reply, which
    // is always valid JSON.
    for (const char* method : {"test.badUtf8", "test.streamedBadUtf8"}) {
        // Labels any failure inside the loop with the method that produced it.
        SCOPED_TRACE(method);
        ProbeService probe;
        // Uses id 9 so the server-built reply can be checked to carry the id taken from the raw
        // request text.
        const std::string request = std::string(R"({"jsonrpc":"2.0","method":")") + method + R"(","id":9})";
        // Stays false if the exception escapes before the reply callback runs.
        bool called = false;
        try {
            // The writer's exception must leave HandleRequest2 instead of being turned into a
            // reply.
            probe.service.HandleRequest2(request, [&](const std::string&) { called = true; });
            // Getting here means no exception was thrown, which is a failure.
            FAIL() << "expected the writer's exception";
        } catch (const std::exception& e) {
            EXPECT_FALSE(called);
            // Builds the reply the way the server would: code, prefix, the exception text, and the
            // id taken from the request without a full parse.
            const std::string reply = welding_service::failureReplyText(
                -32700, "parse error: ", e.what(), welding_service::peekRequestId(request));
            // Parsing must succeed, which shows the fallback reply is valid JSON even though the
            // failed reply was not.
            const auto parsed = nlohmann::json::parse(reply);
            EXPECT_EQ(parsed["error"]["code"], -32700);
            EXPECT_EQ(parsed["id"], 9);
            // rfind with position 0 checks the message starts with the prefix; type_error.316 is
            // the nlohmann::json error for dumping invalid UTF-8.
            EXPECT_EQ(parsed["error"]["message"].get<std::string>().rfind("parse error: [json.exception.type_error.316]", 0), 0u);
        }
    }
}

// The stray byte 0xff in the message is replaced with U+FFFD, encoded as EF BF BD, so the reply
// stays valid UTF-8. Code and prefix are passed in freely, and a string id is written quoted.
TEST(JsonRpcGolden, FailureReplyReplacesBadBytes) {
    const std::string reply = welding_service::failureReplyText(-32602, "server error: ", "bad \xff byte", "x");
    EXPECT_EQ(reply, "{\"error\":{\"code\":-32602,\"message\":\"server error: bad \xef\xbf\xbd byte\"},\"id\":\"x\",\"jsonrpc\":\"2.0\"}");
}

// Connection ids come from a counter that starts at 0. Erasing id 1, or erasing id 99 which was
// never issued, neither fails nor lowers the counter, so the next id is 2.
TEST(JsonRpcGolden, ConnectionIdsGrowAndAreNeverReused) {
    welding_service::WeldingRpcService service;
    EXPECT_EQ(service.getConnId(), 0);
    EXPECT_EQ(service.getConnId(), 1);
    service.eraseConnection(1);
    service.eraseConnection(99);
    EXPECT_EQ(service.getConnId(), 2);
}

}  // namespace

namespace {

// The nesting limit counts the request object and the params object as two levels, then one level
// for each array bracket. Depth 254 gives 256 levels, which parses and reaches decoding. Depth 255
// gives 257 levels and is refused while parsing.
TEST(JsonRpcGolden, NestingIsBounded) {
    ProbeService probe;
    // Builds a test.sum call whose values are depth arrays nested inside one another, with no
    // number anywhere inside.
    const auto nested = [](int depth) {
        return R"({"jsonrpc":"2.0","method":"test.sum","id":1,"params":{"values":)" + std::string(depth, '[') +
               std::string(depth, ']') + "}}";
    };
    // 2 levels of request and params, then the array levels.
    EXPECT_EQ(probe.run(nested(254)),
              R"({"error":{"code":-32602,"message":"invalid parameter: [json.exception.type_error.302] type must be number, but is array"},"id":1,"jsonrpc":"2.0"})");
    // Past the limit the reply is a parse error, so the id is not recovered and is written as
    // null.
    EXPECT_EQ(probe.run(nested(255)),
              R"({"error":{"code":-32700,"message":"parse error: values nested deeper than 256 levels"},"id":null,"jsonrpc":"2.0"})");
    // Brackets inside strings do not count.
    EXPECT_EQ(probe.run(R"({"jsonrpc":"2.0","method":"test.name","id":1,"params":[")" + std::string(1000, '[') + R"(\"{"]})"),
              R"({"id":1,"jsonrpc":"2.0","result":"hello )" + std::string(1000, '[') + R"(\"{"})");
    // Far deeper than any stack could take.
    EXPECT_EQ(nlohmann::json::parse(probe.run(nested(1000000)))["error"]["code"], -32700);
}

}  // namespace
