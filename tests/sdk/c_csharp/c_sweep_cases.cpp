/*
 * Builds one test case for each flat C function listed in the function tables, plus a hand-made
 * list of the remaining flat functions. For each table line, a case's lambda makes every argument
 * through Tagger. Tagger numbers the arguments by position, stores the JSON the request should
 * carry under the parameter's name, and returns a holder whose c() yields the C argument. Outputs
 * supplies the output buffer that a result kind needs, or NULL pointers when the case runs with a
 * null output, and intResult keeps the call's result only when it is int. The hand-written calls
 * report results as text, so pointer, int and void results compare alike.
 */
#include "c_sweep_cases.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "c_csharp/c_table.h"
#include "orvo/api_types.h"
#include "bindings/jsonrpc/api_json.h"
#include "orvo_c/force_control_c.h"
#include "orvo_c/io_control_c.h"
#include "orvo_c/math_c.h"
#include "orvo_c/motion_control_c.h"
#include "orvo_c/register_control_c.h"
#include "orvo_c/robot_algorithm_c.h"
#include "orvo_c/robot_config_c.h"
#include "orvo_c/robot_interface_c.h"
#include "orvo_c/robot_manage_c.h"
#include "orvo_c/robot_state_c.h"
#include "orvo_c/rpc_c.h"
#include "orvo_c/serial_c.h"
#include "orvo_c/socket_c.h"
#include "orvo_c/sync_move_c.h"
#include "orvo_c/system_info_c.h"
#include "orvo_c/trace_c.h"

namespace telm::testing {

namespace {

namespace in = telm::c_binding::in;
using nlohmann::json;

// A C argument value with its storage; c() is what the function receives.
template <typename C>
struct Value {
  C v;
  C c() const { return v; }
};

// The string lives in the holder, so the pointer from c() is valid only while the local made for
// that argument exists, which spans the whole call in a case.
struct TextValue {
  std::string text;
  const char* c() const { return text.c_str(); }
};

// count() feeds the second name of a two-name parameter (see ORVO_T_USE_2) and gives rows, not the
// number of doubles: for Rows<6> with two rows it is 2 while values holds 12.
struct DoublesValue {
  std::vector<double> values;
  int rows = 0;
  const double* c() const { return values.data(); }
  int count() const { return rows; }
};

struct IntsValue {
  std::vector<int32_t> values;
  const int32_t* c() const { return values.data(); }
};

struct FlagsValue {
  std::vector<uint8_t> bytes;
  const uint8_t* c() const { return bytes.data(); }
};

struct TrajConfigValue {
  Enveloping_C enveloping{EnvelopingShape_Cube, {1, 2, 3, 4, 5, 6}, "box.stl"};
  TrajConfig_C config{};
  // Points envelopings at this object's own member on each call rather than at construction, so
  // once the holder has been returned from Tagger::make, the pointer refers to the holder in use
  // and not to the one it came from.
  const TrajConfig_C* c() {
    config.envelopings = &enveloping;
    return &config;
  }
};

// Marks one field of each record with its position, so records given to different parameters
// differ. The fractional part (position 2 gives 2.5) also exposes a value cut to an integer.
void tagRecord(CircleParameters_C& c, int pos) { c.v = pos + 0.5; }
void tagRecord(SpiralParameters_C& s, int pos) { s.angle = pos + 0.5; }
// Sets a float inside the nested parameter array and an entry of safety_home, so both arrays take
// part in the comparison.
void tagRecord(RobotSafetyParameterRange_C& r, int pos) {
  r.params[1].tcp_speed = pos + 0.5f;
  r.safety_home[6] = pos;
}

template <typename CRecord>
struct RecordValue {
  CRecord record{};
  const CRecord* c() const { return &record; }
};

// pointers holds one pointer per text followed by a terminating NULL, which is the layout c()
// hands to the function; it is filled only after texts is complete.
struct TextListValue {
  std::vector<std::string> texts;
  std::vector<const char*> pointers;
  const char** c() { return pointers.data(); }
};

// Makes each argument from its position and records what must arrive.
class Tagger {
 public:
  // Writes into the caller's expected object by reference, so that object must outlive the Tagger;
  // in a case, both live for exactly one call.
  explicit Tagger(json& expected) : expected_(expected) {}

  // Called once per parameter in table order, so the pre-increment gives the first parameter 1,
  // the second 2, and so on. kind is the parameter's kind spelled as text. Each branch returns a
  // different holder type, which auto allows because only one branch is compiled for a given Kind.
  template <typename Kind>
  auto make(const char* name, const std::string& kind) {
    const int pos = ++position_;
    if constexpr (std::is_same_v<Kind, in::Bool>) {
      expected_[name] = true;
      return Value<BOOL>{2};  // any non-zero byte is true
    } else if constexpr (std::is_same_v<Kind, in::Text>) {
      TextValue t{"t" + std::to_string(pos)};
      expected_[name] = t.text;
      return t;
    } else if constexpr (std::is_same_v<Kind, in::TextList>) {
      // A name given twice: a list keeps both, a set one.
      TextListValue l{{"a" + std::to_string(pos), "a" + std::to_string(pos)}, {}};
      for (const auto& t : l.texts) l.pointers.push_back(t.c_str());
      l.pointers.push_back(nullptr);
      // Example: at position 3 the function gets a3, a3 and NULL, and a TASKSET parameter expects
      // ["a3"] while any other list expects both.
      expected_[name] = kind == "TASKSET" ? json::array({l.texts[0]}) : json(l.texts);
      return l;
    } else if constexpr (std::is_same_v<Kind, in::OptionalInts<6>>) {
      // The position sits at both ends (position 2 gives 2, 0, 1, 0, 1, 2), and the alternating
      // zeros and ones show that each slot arrives as given.
      IntsValue l{{pos, 0, 1, 0, 1, pos}};
      expected_[name] = l.values;
      return l;
    } else if constexpr (IsRecord<Kind>::value) {
      // The C record type and its converter come from the RecordIn parameters through IsRecord, so
      // the expected JSON is whatever that converter makes of the tagged record.
      RecordValue<typename IsRecord<Kind>::type> r;
      tagRecord(r.record, pos);
      expected_[name] = IsRecord<Kind>::convert(r.record);
      return r;
    } else if constexpr (std::is_same_v<Kind, in::TrajConfigIn>) {
      TrajConfigValue t;
      // 1 + pos % 2 gives axis 1 at even positions and 2 at odd ones.
      t.config.move_axis = PayloadIdentifyMoveAxis_C(1 + pos % 2);
      // Seven joints, 0.125 apart: position 3 gives 3, 3.125, up to 3.75.
      for (int i = 0; i < 7; ++i) t.config.init_joint[i] = pos + 0.125 * i;
      t.config.max_velocity = pos + 0.5;
      // Expected comes from the binding's own converter, called through c() so that envelopings
      // already points at this holder's shape.
      expected_[name] = telm::c_binding::convertToTrajConfig(*t.c());
      return t;
    } else if constexpr (std::is_same_v<Kind, in::Flags<6>>) {
      FlagsValue f{{0, 1, 0, 0, 0, 255}};  // any non-zero byte is true
      expected_[name] = {false, true, false, false, false, true};
      return f;
    } else if constexpr (std::is_same_v<Kind, in::Rows<6>>) {
      // Two rows of six are passed as one flat array with 2 as the count. Each value is pos*100 +
      // row*10 + column, so position 2, row 1, column 3 gives 213, and a swapped row or column
      // shows.
      DoublesValue d{{}, 2};
      json rows = json::array();
      for (int r = 0; r < 2; ++r) {
        json row = json::array();
        for (int i = 0; i < 6; ++i) {
          d.values.push_back(pos * 100 + r * 10 + i);
          row.push_back(d.values.back());
        }
        rows.push_back(row);
      }
      expected_[name] = rows;
      return d;
    } else if constexpr (IsDoubles<Kind>::value) {
      DoublesValue d;
      // Position 4 with N = 3 gives 40, 40.5, 41.
      for (std::size_t i = 0; i < IsDoubles<Kind>::size; ++i) d.values.push_back(pos * 10 + 0.5 * i);
      expected_[name] = d.values;
      return d;
    } else {
      // Any other kind is a number or an enum, chosen by overloading on a value of the tag type
      // Kind{}.
      return number(name, pos, Kind{});
    }
  }

 private:
  // Matches RecordIn and exposes its C record type and converter, which make uses to build both
  // the holder and the expected JSON.
  template <typename K>
  struct IsRecord : std::false_type {};
  template <typename C, auto Convert>
  struct IsRecord<in::RecordIn<C, Convert>> : std::true_type {
    using type = C;
    static json convert(const C& c) { return Convert(c); }
  };
  // Gives the fixed element count N of a Doubles parameter.
  template <typename K>
  struct IsDoubles : std::false_type {};
  template <std::size_t N>
  struct IsDoubles<in::Doubles<N>> : std::true_type {
    static constexpr std::size_t size = N;
  };

  template <typename C>
  Value<C> number(const char* name, int pos, in::Num<C>) {
    // Floating types get pos + 0.25 and others 40 + pos, so position 3 gives 3.25 or 43. The
    // expected JSON stores the same cast value.
    const C v = static_cast<C>(std::is_floating_point_v<C> ? pos + 0.25 : 40 + pos);
    expected_[name] = v;
    return {v};
  }
  template <typename E>
  Value<E> number(const char* name, int pos, in::Enum<E>) {
    // Cycles through 1, 2 and 3 by position (position 4 gives 2); the expected JSON holds the same
    // value cast to the API enum type.
    const E v = static_cast<E>(1 + pos % 3);
    expected_[name] = static_cast<typename telm::c_binding::ApiEnum<E>::type>(v);
    return {v};
  }

  json& expected_;
  // Counts the arguments made so far; each case builds a fresh Tagger, so counting restarts at
  // zero per call.
  int position_ = 0;
};

// Output buffers of the result kinds; NULL ones when `absent`.
struct Outputs {
  // Taken from the case's null_output; when set, every accessor gives NULL so the function's
  // refusal can be checked.
  bool absent;
  // One shared area, viewed as whatever element type the result kind needs; the alignment of 8
  // suits doubles and pointer-sized elements.
  alignas(8) unsigned char bytes[512] = {};
  template <typename T>
  T* list() { return absent ? nullptr : reinterpret_cast<T*>(bytes); }
  double* doubles() { return list<double>(); }
  char* text() { return list<char>(); }
  double** rows() { return absent ? nullptr : row_pointers; }
  char** texts() { return absent ? nullptr : text_pointers; }
  double value_rows[8][8] = {};
  // Each pointer refers to a row of this same object, and the ninth is NULL to end the list.
  double* row_pointers[9] = {value_rows[0], value_rows[1], value_rows[2], value_rows[3],
                             value_rows[4], value_rows[5], value_rows[6], value_rows[7], nullptr};
  // Eight text slots of 64 chars, listed the same way for texts().
  char text_rows[8][64] = {};
  char* text_pointers[9] = {text_rows[0], text_rows[1], text_rows[2], text_rows[3],
                            text_rows[4], text_rows[5], text_rows[6], text_rows[7], nullptr};
};

// The result of a function returning int; nothing for any other result.
std::optional<int> intResult(int result) { return result; }
// Any non-int result, including pointers and BOOL (a type distinct from int, since text has
// overloads for both), yields no value, so only int results get checked.
template <typename Result>
std::optional<int> intResult(const Result&) {
  return std::nullopt;
}

}  // namespace

// The two-step form expands the argument before stringizing, so ORVO_C_LINE_NAME(...) becomes the
// function's name rather than its own spelling.
#define ORVO_T_STR(x) ORVO_T_STR_I(x)
#define ORVO_T_STR_I(x) #x
// The trailing ~ gives ORVO_PP_FIRST a second argument even when a parameter has only one name.
#define ORVO_T_FIRST(...) ORVO_PP_FIRST(__VA_ARGS__, ~)
#define ORVO_T_LOCAL(p) ORVO_T_LOCAL_I p
// Turns one table parameter (kind, names) into a local of that name, made by Tagger::make with
// type ORVO_CT_kind, the name as its JSON key and the kind as text. Locals are declared in table
// order, which fixes each argument's position.
#define ORVO_T_LOCAL_I(k, ...) \
  auto ORVO_T_FIRST(__VA_ARGS__) = tag.make<ORVO_PP_CAT(ORVO_CT_, k)>(ORVO_T_STR(ORVO_T_FIRST(__VA_ARGS__)), #k);
// Counts a parameter's names by shifting: (a) picks 1 from a, 2, 1, ~ and (a, b) picks 2 from a,
// b, 2, 1, ~.
#define ORVO_T_NAMES(...) ORVO_T_NAMES_I(__VA_ARGS__, 2, 1, ~)
#define ORVO_T_NAMES_I(a, b, n, ...) n
// Adds one parameter's argument after a comma: n.c() for one name, or n.c() then n.count() for a
// pointer with its count.
#define ORVO_T_USE(p) , ORVO_T_USE_I p
#define ORVO_T_USE_I(k, ...) ORVO_PP_CAT(ORVO_T_USE_, ORVO_T_NAMES(__VA_ARGS__))(__VA_ARGS__)
#define ORVO_T_USE_1(n) n.c()
#define ORVO_T_USE_2(n, m) n.c(), n.count()

#define ORVO_T_OUT_RET
#define ORVO_T_OUT_RET_BOOL
// Kinds that return their result, like ORVO_T_OUT_RET above, add no argument after the inputs.
#define ORVO_T_OUT_RECORD(f)
#define ORVO_T_OUT_RET_ENUM(E)
// The remaining kinds each add one output buffer from out, which is NULL when the case runs with
// null_output.
#define ORVO_T_OUT_COPY_N(n) , out.doubles()
#define ORVO_T_OUT_PAIR_COPY_N(n) , out.doubles()
#define ORVO_T_OUT_SOLUTION_N(n) , out.doubles()
#define ORVO_T_OUT_LIST(T) , out.list<T>()
#define ORVO_T_OUT_TEXT_OUT , out.text()
#define ORVO_T_OUT_ENUM_LIST(E) , out.list<E>()
#define ORVO_T_OUT_TEXTS_OUT , out.texts()
#define ORVO_T_OUT_ROWS_OUT , out.rows()

// What a NULL output buffer answers, by result kind (the local maths: 0).
#define ORVO_T_NULL_OUT_RET std::nullopt
// nullopt marks a kind with no buffer, and the null-output test skips such cases; the numbers are
// the results expected when the buffer is NULL.
#define ORVO_T_NULL_OUT_RET_BOOL std::nullopt
#define ORVO_T_NULL_OUT_RECORD(f) std::nullopt
#define ORVO_T_NULL_OUT_RET_ENUM(E) std::nullopt
#define ORVO_T_NULL_OUT_COPY_N(n) 0
#define ORVO_T_NULL_OUT_PAIR_COPY_N(n) 0
#define ORVO_T_NULL_OUT_SOLUTION_N(n) -1
#define ORVO_T_NULL_OUT_LIST(T) -1
#define ORVO_T_NULL_OUT_TEXT_OUT -1
#define ORVO_T_NULL_OUT_ENUM_LIST(E) -1
#define ORVO_T_NULL_OUT_TEXTS_OUT -1
#define ORVO_T_NULL_OUT_ROWS_OUT -1

// Each table line becomes a SweepCase. The wire name joins the family prefix and the stringized
// function name as adjacent literals, and the null-output result comes from the result kind. The
// lambda makes the inputs, calls the function on the family's handle and returns its int result,
// if any. out is maybe-unused because directly returned kinds never touch it.
#define ORVO_T_CASE(...)                                                                           \
  cases.push_back({ORVO_T_PREFIX ORVO_T_STR(ORVO_C_LINE_NAME(__VA_ARGS__, ~)), ORVO_T_PER_ROBOT,   \
                   ORVO_PP_CAT(ORVO_T_NULL_OUT_, ORVO_C_LINE_RESULT(__VA_ARGS__, ~)),              \
                   [](const SweepHandles& handles, json& expected, bool null_output) {            \
                     Tagger tag(expected);                                                         \
                     [[maybe_unused]] Outputs out{null_output};                                    \
                     ORVO_C_EACH(ORVO_T_LOCAL, __VA_ARGS__)                                        \
                     return intResult(ORVO_C_LINE_NAME(__VA_ARGS__, ~)(handles.ORVO_T_HANDLE ORVO_C_EACH(ORVO_T_USE, __VA_ARGS__) \
                         ORVO_PP_CAT(ORVO_T_OUT_, ORVO_C_LINE_RESULT(__VA_ARGS__, ~))));           \
                   }});

// Expands every table into cases by defining ORVO_C as ORVO_T_CASE before each .def is included.
// The prefix and handle are redefined for each family and must be undefined first, because
// redefining a macro with a different body is ill-formed.
std::vector<SweepCase> sweepCases() {
  std::vector<SweepCase> cases;
#define ORVO_C ORVO_T_CASE
// These first five families hang off the client itself, so their wire names carry no robot prefix.
#define ORVO_T_PER_ROBOT false
#define ORVO_T_PREFIX "Math."
#define ORVO_T_HANDLE math
#include "c_csharp/tables/math_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "Serial."
#define ORVO_T_HANDLE serial
#include "c_csharp/tables/serial_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "Socket."
#define ORVO_T_HANDLE socket
#include "c_csharp/tables/socket_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "SystemInfo."
#define ORVO_T_HANDLE system_info
#include "c_csharp/tables/system_info_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "RegisterControl."
#define ORVO_T_HANDLE register_control
#include "c_csharp/tables/register_control_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#undef ORVO_T_PER_ROBOT
// From here on, the families come from the robot handle, and the test prefixes their wire names
// with the robot's name.
#define ORVO_T_PER_ROBOT true
#define ORVO_T_PREFIX "SyncMove."
#define ORVO_T_HANDLE sync_move
#include "c_csharp/tables/sync_move_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "Trace."
#define ORVO_T_HANDLE trace
#include "c_csharp/tables/trace_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "IoControl."
#define ORVO_T_HANDLE io_control
#include "c_csharp/tables/io_control_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "RobotManage."
#define ORVO_T_HANDLE robot_manage
#include "c_csharp/tables/robot_manage_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "RobotState."
#define ORVO_T_HANDLE robot_state
#include "c_csharp/tables/robot_state_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "ForceControl."
#define ORVO_T_HANDLE force_control
#include "c_csharp/tables/force_control_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "RobotAlgorithm."
#define ORVO_T_HANDLE robot_algorithm
#include "c_csharp/tables/robot_algorithm_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "MotionControl."
#define ORVO_T_HANDLE motion_control
#include "c_csharp/tables/motion_control_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#define ORVO_T_PREFIX "RobotConfig."
#define ORVO_T_HANDLE robot_config
#include "c_csharp/tables/robot_config_c.def"
#undef ORVO_T_PREFIX
#undef ORVO_T_HANDLE
#undef ORVO_T_PER_ROBOT
#undef ORVO_C
  return cases;
}

namespace {

// Results become text so that different result types compare against one string; a double keeps
// only its integer part, so 3.7 gives "3".
std::string text(int v) { return std::to_string(v); }
std::string text(double v) { return std::to_string(static_cast<int>(v)); }
std::string text(BOOL v) { return std::to_string(v); }
// A pointer is reported only as null or not, since its value differs from run to run.
std::string text(const void* p) { return p == nullptr ? "null" : "handle"; }
// A record the caller frees.
template <typename Record>
std::string owned(Record* record) {
  // The text is taken before the record is freed, so the pointer is never read afterwards;
  // std::free accepts NULL, so a call that returns NULL passes through too.
  const std::string result = text(static_cast<const void*>(record));
  std::free(record);
  return result;
}

// Callbacks that do nothing, matching the handler signatures so that the setters can be given a
// non-NULL function.
void ignoreLog(int, const char*, int, const char*) {}
void ignoreEvent(int) {}

}  // namespace

// Pairs each hand-written flat function with the text it should give for all-NULL handles: -14 for
// int results, "null" for pointers, "0" for the connection checks and the firmware progress, and
// "" for rpc_setLogHandler, whose calls use the comma operator to yield a string. Both handler
// setters appear twice, once with a function and once with NULL.
std::vector<HandWrittenCall> handWrittenCalls() {
  using H = const SweepHandles&;
  return {
      {"rpc_setLogHandler", "", [](H h) { return rpc_setLogHandler(h.client, ignoreLog), std::string(); }},
      {"rpc_connect", "-14", [](H h) { return text(rpc_connect(h.client, "127.0.0.1", 1)); }},
      {"rpc_disconnect", "-14", [](H h) { return text(rpc_disconnect(h.client)); }},
      {"rpc_hasConnected", "0", [](H h) { return text(rpc_hasConnected(h.client)); }},
      {"rpc_login", "-14", [](H h) { return text(rpc_login(h.client, "u", "p")); }},
      {"rpc_logout", "-14", [](H h) { return text(rpc_logout(h.client)); }},
      {"rpc_hasLogined", "0", [](H h) { return text(rpc_hasLogined(h.client)); }},
      {"rpc_setRequestTimeout", "-14", [](H h) { return text(rpc_setRequestTimeout(h.client, 100)); }},
      {"rpc_setLogHandler", "", [](H h) { return rpc_setLogHandler(h.client, nullptr), std::string(); }},
      {"rpc_setEventHandler", "-14", [](H h) { return text(rpc_setEventHandler(h.client, ignoreEvent)); }},
      {"rpc_setEventHandler", "-14", [](H h) { return text(rpc_setEventHandler(h.client, nullptr)); }},
      {"rpc_shutdown", "-14", [](H h) { return text(rpc_shutdown(h.client)); }},
      {"rpc_getMath", "null", [](H h) { return text(rpc_getMath(h.client)); }},
      {"rpc_getSystemInfo", "null", [](H h) { return text(rpc_getSystemInfo(h.client)); }},
      {"rpc_getRuntimeMachine", "null", [](H h) { return text(rpc_getRuntimeMachine(h.client)); }},
      {"rpc_getRegisterControl", "null", [](H h) { return text(rpc_getRegisterControl(h.client)); }},
      {"rpc_getSocket", "null", [](H h) { return text(rpc_getSocket(h.client)); }},
      {"rpc_getSerial", "null", [](H h) { return text(rpc_getSerial(h.client)); }},
      {"rpc_getRobotNames", "-14", [](H h) { return text(rpc_getRobotNames(h.client, nullptr)); }},
      {"rpc_getAxisNames", "-14", [](H h) { return text(rpc_getAxisNames(h.client, nullptr)); }},
      {"rpc_getRobotInterface", "null", [](H h) { return text(rpc_getRobotInterface(h.client, "R1")); }},
      {"rpc_getAxisInterface", "null", [](H h) { return text(rpc_getAxisInterface(h.client, "A1")); }},
      {"rpc_getSyncMove", "null", [](H h) { return text(rpc_getSyncMove(h.client, "R1")); }},
      {"rpc_getTrace", "null", [](H h) { return text(rpc_getTrace(h.client, "R1")); }},
      {"robot_getRobotConfig", "null", [](H h) { return text(robot_getRobotConfig(h.robot)); }},
      {"robot_getMotionControl", "null", [](H h) { return text(robot_getMotionControl(h.robot)); }},
      {"robot_getForceControl", "null", [](H h) { return text(robot_getForceControl(h.robot)); }},
      {"robot_getIoControl", "null", [](H h) { return text(robot_getIoControl(h.robot)); }},
      {"robot_getSyncMove", "null", [](H h) { return text(robot_getSyncMove(h.robot)); }},
      {"robot_getRobotAlgorithm", "null", [](H h) { return text(robot_getRobotAlgorithm(h.robot)); }},
      {"robot_getRobotManage", "null", [](H h) { return text(robot_getRobotManage(h.robot)); }},
      {"robot_getRobotState", "null", [](H h) { return text(robot_getRobotState(h.robot)); }},
      {"robot_getTrace", "null", [](H h) { return text(robot_getTrace(h.robot)); }},
      {"getVecChar", "-14", [](H h) {
         // Four bytes are provided for a requested length of 2.
         char result[4] = {};
         return text(getVecChar(h.register_control, "k", "ab", result, 2));
       }},
      {"setVecChar", "-14", [](H h) { return text(setVecChar(h.register_control, "k", "ab", 2)); }},
      {"modbusSendCustomCommand", "-14", [](H h) {
         // The final 2 is the number of bytes in data.
         uint8_t data[2] = {1, 2};
         return text(modbusSendCustomCommand(h.register_control, "127.0.0.1", 1, 3, data, 2));
       }},
      {"getVecInt32", "-14", [](H h) {
         int32_t values[6] = {};
         return text(getVecInt32(h.register_control, "k", values, values));
       }},
      {"setVecInt32", "-14", [](H h) {
         int32_t values[6] = {};
         return text(setVecInt32(h.register_control, "k", values));
       }},
      {"getVecFloat", "-14", [](H h) {
         float values[6] = {};
         return text(getVecFloat(h.register_control, "k", values, values));
       }},
      {"setVecFloat", "-14", [](H h) {
         const float values[6] = {};
         return text(setVecFloat(h.register_control, "k", values));
       }},
      {"getVecDouble", "-14", [](H h) {
         double values[6] = {};
         return text(getVecDouble(h.register_control, "k", values, values));
       }},
      {"setVecDouble", "-14", [](H h) {
         const double values[6] = {};
         return text(setVecDouble(h.register_control, "k", values));
       }},
      {"modbusGetSignalNames", "-14", [](H h) {
         char name[16] = {};
         // A one-entry list ended by NULL, the same layout as Outputs::texts().
         char* names[] = {name, nullptr};
         return text(modbusGetSignalNames(h.register_control, names));
       }},
      {"peek", "-14", [](H h) {
         RobotMsg_C messages[2] = {};
         return text(peek(h.trace, 2, 0, messages));
       }},
      {"serialSendAllString", "-14", [](H h) { return text(serialSendAllString(h.serial, 1, "x", "s")); }},
      {"socketSendAllString", "-14", [](H h) { return text(socketSendAllString(h.socket, 1, "x", "s")); }},
      {"getWorkObjectHold", "null", [](H h) { return owned(getWorkObjectHold(h.motion_control)); }},
      {"getKinematicsParam", "null", [](H h) { return owned(getKinematicsParam(h.robot_config, 1)); }},
      {"getKinematicsCompensate", "null", [](H h) { return owned(getKinematicsCompensate(h.robot_config, 20.0)); }},
      {"getFirmwareUpdateProcess", "0", [](H h) { return text(getFirmwareUpdateProcess(h.robot_config)); }},
  };
}

}  // namespace telm::testing
