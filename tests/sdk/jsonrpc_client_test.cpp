// The JSON-RPC call wrapper: request texts, reply checks, the mapping of
// every failure to an SDK error number, and exception-free mode.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "bindings/jsonrpc/jsonrpc_client.h"
#include "recording_connector.h"

namespace {

using nlohmann::json;
using telm::common_interface::OrvoException;
using telm::jsonrpc_client::IClientConnector;
using telm::jsonrpc_client::JsonRpcClient;
using telm::jsonrpc_client::NamedParams;
using telm::testing::RecordingConnector;

// Every fixture call uses this wire method, and replyWith scripts the answer under exactly this
// name; failure messages are expected to start with it, followed by "-".
constexpr char kMethod[] = "R1.RobotState.getTcpPose";

// Each test gets a fresh RecordingConnector and a client built on it, so scripted replies and
// recorded requests never carry over between tests.
class JsonRpcClientTest : public ::testing::Test {
 protected:
  // error_no is a static member of IClientConnector rather than a field of the fixture, so it has
  // to be reset by hand before each test; tests that need a stale value set one themselves.
  void SetUp() override { IClientConnector::error_no = 0; }
  // Answers kMethod with this reply text.
  void replyWith(const std::string& text) {
    // The responder ignores the parsed request and returns the text verbatim, so the reply's id
    // need not match the request's, and malformed or non-JSON texts reach the client unchanged.
    connector_.respond(kMethod, [text](const json&) { return text; });
  }
  // Every failure test calls through here: id "id-1", no params, and a result read as a vector of
  // doubles, whose exception-free default is six zeros in the test further down.
  std::vector<double> call() { return client_.CallMethodNamed<std::vector<double>>("id-1", kMethod, {}); }

  RecordingConnector connector_;
  // Declared after connector_, so the connector already exists when client_ is constructed from it
  // and is destroyed after it.
  JsonRpcClient client_{connector_};
};

// The golden texts fix the exact wire form: keys in sorted order ("p2" is given first but lands
// last), no spaces, and no "params" key at all for an empty map. Non-ASCII text stays as raw bytes
// rather than escapes, an integer 1 stays "1", and 2.0 keeps its ".0".
TEST_F(JsonRpcClientTest, RequestTextIsCompactSortedAndOmitsEmptyParams) {
  const struct {
    NamedParams params;
    const char* golden;
  } cases[] = {
      {{}, R"({"id":"id-1","jsonrpc":"2.0","method":"M.m"})"},
      {{{"p2", json::array({1.0, 1.5})}, {"alpha", 0.5}, {"p1", json::array({0.0})}},
       R"({"id":"id-1","jsonrpc":"2.0","method":"M.m","params":{"alpha":0.5,"p1":[0.0],"p2":[1.0,1.5]}})"},
      {{{"text", "Schweißnaht"}}, R"({"id":"id-1","jsonrpc":"2.0","method":"M.m","params":{"text":"Schweißnaht"}})"},
      {{{"delay", 1}, {"distance", 2.0}}, R"({"id":"id-1","jsonrpc":"2.0","method":"M.m","params":{"delay":1,"distance":2.0}})"},
  };
  for (const auto& c : cases) {
    // The record is cleared for each case so that index 0 is this case's request; no responder is
    // set for "M.m", so the connector's default result 0 comes back and converts to the int asked
    // for.
    connector_.clear();
    client_.CallMethodNamed<int>("id-1", "M.m", c.params);
    ASSERT_EQ(connector_.requests().size(), 1u);
    EXPECT_EQ(connector_.requests()[0], c.golden);
  }
}

// Whatever the texts hold, the request is what the JSON library writes of the request object.
TEST_F(JsonRpcClientTest, RequestTextIsWhatTheJsonLibraryWritesOfTheRequest) {
  const struct {
    // id_type is visited as a std::variant below; the cases use both string and integer ids,
    // including -7 and an empty string.
    telm::jsonrpc_client::id_type id;
    std::string name;
    NamedParams params;
  } cases[] = {
      {"id-1", "R1.RobotState.getTcpPose", {}},
      {-7, "M.m", {{"n", -3}, {"u", 18446744073709551615u}, {"nan", std::nan("")}, {"neg_zero", -0.0}}},
      {"quote\"and\\back", "tab\tnew\nline\x01\x1f\x7f", {{"k\"ey", "caf\xc3\xa9 \xe2\x82\xac"}}},
      {"", "", {{"", json::object()}, {"nested", {{"b", {1, 2.5, "x"}}, {"a", nullptr}, {"c", true}}}}},
  };
  // The expected text is built by the JSON library, not written out, so escaped quotes, control
  // characters, NaN, -0.0 and the largest unsigned 64-bit value must match its dump() exactly,
  // whatever those forms are.
  for (const auto& c : cases) {
    json request = {{"id", std::visit([](const auto& v) { return json(v); }, c.id)},
                    {"jsonrpc", "2.0"},
                    {"method", c.name}};
    // The same rule as in the golden test: "params" appears only for a non-empty map, here checked
    // on buildRequest directly rather than through a call.
    if (!c.params.empty()) request["params"] = c.params;
    EXPECT_EQ(telm::jsonrpc_client::buildRequest(c.id, c.name, c.params), request.dump()) << request.dump();
  }
}

// Each id must be 8-4-4 groups of letters and digits, and 200 draws in a row must contain no
// repeat.
TEST_F(JsonRpcClientTest, RequestIdsAreFreshAndWellFormed) {
  const std::regex form("[0-9a-zA-Z]{8}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{4}");
  std::set<std::string> seen;
  for (int i = 0; i < 200; ++i) {
    const std::string id = telm::jsonrpc_client::get_uuid();
    ASSERT_TRUE(std::regex_match(id, form)) << id;
    seen.insert(id);
  }
  // A duplicate would leave the set with fewer than 200 entries, so an equal size means every id
  // was distinct.
  EXPECT_EQ(seen.size(), 200u);
}

// Every character of the 62 is equally likely (a bias towards some would show as a count far off
// the mean: the bounds lie about five standard deviations away).
TEST_F(JsonRpcClientTest, RequestIdCharactersAreUniform) {
  std::map<char, int> counts;
  // Worked: 2000 ids with 16 non-dash characters each (8+4+4) give 32000 draws spread over 62
  // symbols.
  constexpr int kIds = 2000;
  for (int i = 0; i < kIds; ++i) {
    for (char c : telm::jsonrpc_client::get_uuid()) {
      if (c != '-') ++counts[c];
    }
  }
  // All 62 of 0-9, a-z and A-Z must appear, so a narrower alphabet fails here before any bound is
  // checked.
  ASSERT_EQ(counts.size(), 62u);
  // Worked: mean = 2000*16/62 ≈ 516.1 and its square root ≈ 22.7, so every count must lie between
  // about 402.5 and 629.7.
  const double mean = kIds * 16.0 / 62.0;
  for (const auto& [c, n] : counts) {
    EXPECT_GT(n, mean - 5 * std::sqrt(mean)) << c;
    EXPECT_LT(n, mean + 5 * std::sqrt(mean)) << c;
  }
}

// Eight threads each draw 500 ids into a list of their own, so only get_uuid is shared between
// them.
TEST_F(JsonRpcClientTest, RequestIdsFromManyThreadsAreWellFormed) {
  const std::regex form("[0-9a-zA-Z]{8}-[0-9a-zA-Z]{4}-[0-9a-zA-Z]{4}");
  std::vector<std::thread> threads;
  // The outer vector is sized before any thread starts, so the list reference each thread captures
  // stays valid while the threads run.
  std::vector<std::vector<std::string>> ids(8);
  for (auto& list : ids) {
    threads.emplace_back([&list] {
      for (int i = 0; i < 500; ++i) list.push_back(telm::jsonrpc_client::get_uuid());
    });
  }
  // Every thread is joined before any list is read.
  for (auto& t : threads) t.join();
  std::set<std::string> seen;
  for (const auto& list : ids) {
    for (const auto& id : list) {
      EXPECT_TRUE(std::regex_match(id, form)) << id;
      seen.insert(id);
    }
  }
  // 4000 distinct ids means no id repeated, whether within one thread or across threads.
  EXPECT_EQ(seen.size(), 8u * 500u);
}

// Every reply check and error code, with the number and message it gives.
struct FailureCase {
  const char* reply;
  // The SDK number expected both as the exception code and from errorCode(); 0 marks a reply that
  // must succeed with the result [1.5].
  int error_no;
  const char* message;  // the exception text after "<method>-"
};

// -32600 to -32603 map to -9 to -12, and -32000 to -32099 map to -13, with "data" appended as
// compact JSON. -32700 and other negative codes map to -14. A malformed error object, a string
// error, a missing id and a reply that is not an object all give -12 with a -32603 text. The 0
// rows show that a non-object error beside a result is ignored, that a repeated key keeps its last
// value (even an id of null), and that an "error" nested inside a result is no error. The last row
// fails only in conversion.
const FailureCase kFailures[] = {
    {R"({"id":"id-1","error":{"code":-32600,"message":"bad request"}})", -9, "-32600: bad request"},
    {R"({"id":"id-1","error":{"code":-32601,"message":"no such method"}})", -10, "-32601: no such method"},
    {R"({"id":"id-1","error":{"code":-32602,"message":"bad params"}})", -11, "-32602: bad params"},
    {R"({"id":"id-1","error":{"code":-32603,"message":"oops"}})", -12, "-32603: oops"},
    {R"({"id":"id-1","error":{"code":-32000,"message":"busy"}})", -13, "-32000: busy"},
    {R"({"id":"id-1","error":{"code":-32050,"message":"busy","data":{"why":[1,2]}}})", -13,
     R"(-32050: busy, data: {"why":[1,2]})"},
    {R"({"id":"id-1","error":{"code":-32099,"message":"x"}})", -13, "-32099: x"},
    {R"({"id":"id-1","error":{"code":-32700,"message":"parse"}})", -14, "-32700: parse"},
    // A code of the controller's own gets the generic number, never 0.
    {R"({"id":"id-1","error":{"code":-5,"message":"invalid argument"}})", -14, "-5: invalid argument"},
    {R"({"id":"id-1","error":{"code":-31999,"message":"x"}})", -14, "-31999: x"},
    {R"({"id":"id-1","error":{"code":0,"message":"x"}})", -12,
     R"(-32603: invalid error response: "code" (negative number) and "message" (string) are required)"},
    {R"({"id":"id-1","error":{"code":"-32601","message":"x"}})", -12,
     R"(-32603: invalid error response: "code" (negative number) and "message" (string) are required)"},
    {R"({"id":"id-1","error":{"code":-32601}})", -12,
     R"(-32603: invalid error response: "code" (negative number) and "message" (string) are required)"},
    {R"({"id":"id-1","error":"plain failure"})", -12, "-32603: plain failure"},
    {R"({"id":"id-1"})", -12, R"(-32603: invalid server response: neither "result" nor "error" fields found)"},
    {R"({"result":[1,2,3,4,5,6]})", -12, R"(-32603: invalid server response: neither "result" nor "error" fields found)"},
    {R"([1,2])", -12, R"(-32603: invalid server response: neither "result" nor "error" fields found)"},
    {R"({"id":"id-1","error":42,"result":[1.5]})", 0, nullptr},  // an error of another type is ignored
    {R"({"id":"id-1","result":[9],"error":null,"result":[1.5]})", 0, nullptr},  // the last of a repeated key
    {R"({"result":{"error":{"code":-1,"message":"x"}},"id":"id-1","result":[1.5]})", 0, nullptr},
    {R"({"id":"id-1","result":[1.5],"id":null} )", 0, nullptr},
    {R"({"id":"id-1","result":"six"})", -14, nullptr},            // wrong kind of result
};

TEST_F(JsonRpcClientTest, FailuresMapToErrorNumbersWhenThrowing) {
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.reply);
    IClientConnector::error_no = -99;  // an older failure must not shine through
    // Each case replaces the previous responder for kMethod.
    replyWith(c.reply);
    // A success row must return exactly [1.5] and overwrite the stale -99 with 0.
    if (c.error_no == 0) {
      EXPECT_EQ(call(), std::vector<double>{1.5});
      EXPECT_EQ(client_.errorCode(), 0);
      continue;
    }
    try {
      call();
      ADD_FAILURE() << "no exception";
    } catch (const OrvoException& e) {
      EXPECT_EQ(e.code(), c.error_no);
      EXPECT_EQ(client_.errorCode(), c.error_no);
      // Rows with a null message check only the number, because their text is not fixed.
      if (c.message) {
        // Worked: the -32601 row must read "R1.RobotState.getTcpPose--32601: no such method", that
        // is, the method, a dash, then the negative code.
        EXPECT_EQ(std::string(e.what()), std::string(kMethod) + "-" + c.message);
      }
    }
  }
}

// The same table with exceptions switched off: each failing call returns a default value instead,
// here six zeros, and leaves its SDK number for errorCode().
TEST_F(JsonRpcClientTest, FailuresMapToErrorNumbersInExceptionFreeMode) {
  client_.setExceptionFree(true);
  for (const auto& c : kFailures) {
    SCOPED_TRACE(c.reply);
    IClientConnector::error_no = -99;
    replyWith(c.reply);
    const auto result = call();
    if (c.error_no == 0) continue;
    EXPECT_EQ(result, std::vector<double>(6, 0.0));
    EXPECT_EQ(client_.errorCode(), c.error_no);
  }
}

// Text that is not JSON gives -14 with a -32700 message; only the prefix is compared, so the
// detail after the colon is left free.
TEST_F(JsonRpcClientTest, NonJsonReplyGivesInvalid) {
  replyWith("<html>");
  try {
    call();
    FAIL();
  } catch (const OrvoException& e) {
    EXPECT_EQ(e.code(), -14);
    EXPECT_EQ(std::string(e.what()).rfind(std::string(kMethod) + "--32700: invalid JSON response from server: ", 0),
              0u)
        << e.what();
  }
}

// An OrvoException thrown by the connector keeps its code and text, without the method prefix that
// other failures get, and its code also becomes errorCode().
TEST_F(JsonRpcClientTest, TransportFailurePassesUnchanged) {
  connector_.respond(kMethod, [](const json&) -> std::string {
    throw OrvoException(-1, "RPC client has not connected");
  });
  try {
    call();
    FAIL();
  } catch (const OrvoException& e) {
    EXPECT_EQ(e.code(), -1);
    EXPECT_STREQ(e.what(), "RPC client has not connected");
  }
  EXPECT_EQ(client_.errorCode(), -1);
}

// Any other exception from the connector becomes -14: the what() text of a std::exception is
// prefixed with the method, and a thrown non-exception value such as the int 7 gets a fixed text.
TEST_F(JsonRpcClientTest, OtherExceptionsGiveInvalid) {
  connector_.respond(kMethod, [](const json&) -> std::string { throw std::runtime_error("socket gone"); });
  try {
    call();
    FAIL();
  } catch (const OrvoException& e) {
    EXPECT_EQ(e.code(), -14);
    EXPECT_EQ(std::string(e.what()), std::string(kMethod) + "-socket gone");
  }
  connector_.respond(kMethod, [](const json&) -> std::string { throw 7; });
  try {
    call();
    FAIL();
  } catch (const OrvoException& e) {
    EXPECT_EQ(std::string(e.what()), std::string(kMethod) + "-Unkown exception");
  }
}

// A string that is not valid UTF-8 in a param value, a param key, the method name or the id is
// refused with -14.
TEST_F(JsonRpcClientTest, InvalidUtf8IsRefusedBeforeSending) {
  const struct {
    const char* id;
    const char* name;
    NamedParams params;
  } cases[] = {
      {"id-1", "M.m", {{"text", std::string("\xff\xfe")}}},
      {"id-1", "M.m", {{"ke\xffy", 1}}},
      {"id-1", "M.\xc3", {}},
      {"id-\xff", "M.m", {}},
  };
  for (const auto& c : cases) {
    EXPECT_THROW(client_.CallMethodNamed<int>(std::string(c.id), c.name, c.params), OrvoException) << c.name;
    EXPECT_EQ(client_.errorCode(), -14);
  }
  // The connector recorded nothing, so each refusal happened before the request was sent.
  EXPECT_TRUE(connector_.requests().empty());
}

// Results convert by their JSON shape: an array fills a tuple one element at a time, and a string
// converts to an enum by its name.
TEST_F(JsonRpcClientTest, ResultsConvertByTheirJsonForms) {
  connector_.respondWithResult("a", json::array({json::array({1.0, 2.0}), 3}));
  // Worked: [[1.0,2.0],3] gives the tuple ({1.0, 2.0}, 3).
  EXPECT_EQ((client_.CallMethodNamed<std::tuple<std::vector<double>, int>>("i", "a", {})),
            std::make_tuple(std::vector<double>{1.0, 2.0}, 3));
  connector_.respondWithResult("b", "Paused");
  EXPECT_EQ(client_.CallMethodNamed<telm::common_interface::RuntimeState>("i", "b", {}),
            telm::common_interface::RuntimeState::Paused);
  // A tuple reply that is too short is a failed conversion.
  connector_.respondWithResult("c", json::array({json::array({1.0})}));
  EXPECT_THROW((client_.CallMethodNamed<std::tuple<std::vector<double>, int>>("i", "c", {})), OrvoException);
  EXPECT_EQ(client_.errorCode(), -14);
}

// The same kind of value at every place, floats with the same bits.
bool same(const json& a, const json& b) {
  // The types must match, so an integer 0 and a float 0.0 count as different.
  if (a.type() != b.type()) return false;
  // Floats are compared byte for byte, so -0.0 differs from 0.0 and identical NaN bits compare
  // equal, which == would not give.
  if (a.is_number_float()) {
    const double x = a.get<double>(), y = b.get<double>();
    return std::memcmp(&x, &y, sizeof x) == 0;
  }
  // Arrays recurse through same, so the bit rule reaches floats inside them; every other type
  // falls back to the library's ==.
  if (a.is_array()) return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
  return a == b;
}

// Whatever form a reply has, its result is the value the JSON library parses (the same kind of
// number, the same bits), or the same refusal. Most replies are read in one quick pass; these
// are at its edges and beyond.
TEST(ReplyCheck, ResultsAreTheJsonLibrarysToTheLastBit) {
  // The list covers integers on both sides of the 64-bit limits, subnormal and out-of-range
  // doubles, exponent spellings, strings with escapes, raw non-ASCII bytes and an invalid byte,
  // and malformed numbers and literals that the library refuses.
  const std::string results[] = {
      "[0.1,-0.2,0.3,1.5,-0.25,3.0]", "[]", "[1]", "0", "-0", "-0.0", "0.0", "17", "-17",
      "18446744073709551615", "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
      "0.30000000000000004", "2.2250738585072014e-308", "4.9e-324", "1e-400", "1.7976931348623157e308", "1e400",
      "1E2", "1e+2", "-1.5e-3", "true", "false", "null", R"("Paused")", R"("")", R"(["a","b",1,null,true])",
      R"("Schwei\u00dfen")", "\"Schwei\xc3\x9f" "en\"", "\"\xff\"", R"("a\"b")", R"("tab\there")",
      "[[1.0,2.0],3]", R"({"a":[1]})", "[1,]", "[01]", "[1.]", "[.5]", "[+1]", "[-]", "[1 ,2]", "[ 1]", "tru", "nul",
  };
  for (const std::string& result : results) {
    // Each result is placed in four replies: first, last, after a null id with trailing space, and
    // after an earlier "result" key that it replaces. Its reading therefore cannot depend on where
    // it stands.
    for (const std::string& reply : {R"({"id":"Ab3dEf9h-1234-5678","jsonrpc":"2.0","result":)" + result + "}",
                                     R"({"result":)" + result + R"(,"jsonrpc":"2.0","id":7})",
                                     R"({"id":null,"result":)" + result + "} ",
                                     R"({"id":1,"result":[2],"result":)" + result + "}"}) {
      SCOPED_TRACE(reply);
      // parsed stays empty when the library refuses the whole reply, and checkReply must then
      // refuse it too, with -32700.
      std::optional<json> parsed;
      try {
        parsed = json::parse(reply)["result"];
      } catch (const json::exception&) {
      }
      try {
        const json read = telm::jsonrpc_client::checkReply(reply);
        ASSERT_TRUE(parsed);
        EXPECT_TRUE(same(read, *parsed)) << read.dump();
      } catch (const telm::jsonrpc_client::JsonRpcException& e) {
        EXPECT_FALSE(parsed);
        EXPECT_EQ(e.code(), -32700);
      }
    }
  }
  // Replies of other shapes keep their own outcomes.
  EXPECT_THROW(telm::jsonrpc_client::checkReply(R"({"jsonrpc":"2.0","result":[1]})"),
               telm::jsonrpc_client::JsonRpcException);
  // A reply that carries both result and error is refused, although either one alone would pass.
  EXPECT_THROW(telm::jsonrpc_client::checkReply(R"({"id":1,"result":[1],"error":{"code":-1,"message":"x"}})"),
               telm::jsonrpc_client::JsonRpcException);
}

// A reply nested deeper than 256 levels is refused as no valid reply, wherever the nesting is:
// its values would be copied, written out and compared by recursion, a stack frame a level.
TEST(ReplyCheck, RepliesNestedDeeperThan256LevelsAreRefused) {
  // Worked: with the reply object as level one, arrays(255) reaches depth 256 and is accepted,
  // while arrays(256) reaches 257 and is refused.
  const auto arrays = [](std::size_t levels) { return std::string(levels, '[') + std::string(levels, ']'); };
  // The rows show that depth is refused inside error data, inside an unrelated key placed before
  // the result, and as the whole reply.
  const struct {
    std::string reply;
    bool refused;
  } rows[] = {
      // The reply object is the first level.
      {R"({"id":1,"jsonrpc":"2.0","result":)" + arrays(255) + "}", false},
      {R"({"id":1,"jsonrpc":"2.0","result":)" + arrays(256) + "}", true},
      {R"({"id":1,"jsonrpc":"2.0","result":)" + arrays(200000) + "}", true},
      {R"({"id":1,"jsonrpc":"2.0","error":{"code":-32000,"message":"m","data":)" + arrays(200000) + "}}", true},
      {R"({"id":1,"jsonrpc":"2.0","other":)" + arrays(200000) + R"(,"result":1})", true},
      {arrays(200000), true},
  };
  for (const auto& row : rows) {
    // Only the first 60 characters go into the trace, because the deepest replies run past 400000
    // characters.
    SCOPED_TRACE(row.reply.substr(0, 60));
    try {
      telm::jsonrpc_client::checkReply(row.reply);
      EXPECT_FALSE(row.refused);
    } catch (const telm::jsonrpc_client::JsonRpcException& e) {
      EXPECT_TRUE(row.refused) << e.what();
      EXPECT_EQ(e.code(), -32700);
      // The text is fixed, so a depth refusal can be told apart from other -32700 refusals.
      EXPECT_EQ(e.message(), "invalid JSON response from server: values nested deeper than 256 levels");
    }
  }
}

// After a -32601 reply gives -10 on this thread, a new thread reads 0, and a later success on this
// thread resets the number to 0, even in exception-free mode.
TEST_F(JsonRpcClientTest, SuccessClearsTheThreadsErrorNumberAndThreadsAreSeparate) {
  client_.setExceptionFree(true);
  replyWith(R"({"id":"id-1","error":{"code":-32601,"message":"x"}})");
  call();
  EXPECT_EQ(client_.errorCode(), -10);
  int other_thread = 1;
  // The thread is joined at once, so other_thread is read only after the thread has written it.
  std::thread([&] { other_thread = client_.errorCode(); }).join();
  EXPECT_EQ(other_thread, 0);
  replyWith(R"({"id":"id-1","result":[1.0]})");
  call();
  EXPECT_EQ(client_.errorCode(), 0);
}

}  // namespace
