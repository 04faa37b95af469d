#pragma once
// The engine behind every flat C function over an interface object: argument
// kinds (what a C argument is and which API parameter types it may become),
// result kinds (what the C function returns and writes back), and forward(),
// which refuses bad arguments before any request, calls the facade method and
// keeps every exception on this side of the C boundary.

#include <algorithm>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_set>
#include <vector>

#include "bindings/jsonrpc/connector.h"
#include "c_csharp/c_clients.h"
#include "c_csharp/type_convert.h"
#include "orvo/orvo_exception.h"
#include "orvo/return_value.h"

namespace telm {
namespace c_binding {

// ---- error number and the catch-all ----

inline void setErrorNumber(int code) { jsonrpc_client::IClientConnector::error_no = code; }

constexpr int kInvalid = common_interface::EC_INVALID;

/// Thrown by objectOf() for a NULL handle, or one of a client being
/// destroyed, before anything is dereferenced.
struct RefusedHandle {};

/// The object behind a handle, its client pinned for the flat call in
/// progress; a refused handle throws RefusedHandle, which guarded() turns into
/// a refusal.
template <typename T>
T& objectOf(void* handle) {
  if (handle == nullptr || !pinOwner(handle)) throw RefusedHandle{};
  return *static_cast<T*>(handle);
}

/// Runs `body`; an exception becomes `failure` with its error number (-14 for
/// anything that is not an SDK exception). A refused handle gives -14: an int
/// result is -14 itself, any other result the failure value.
template <typename Result, typename Body>
Result guarded(Result failure, Body&& body) noexcept {
  const CallScope in_progress;
  try {
    return body();
  } catch (const RefusedHandle&) {
    setErrorNumber(kInvalid);
    if constexpr (std::is_same_v<Result, int>) return kInvalid;
    return failure;
  } catch (const common_interface::OrvoException& e) {
    setErrorNumber(e.code());
  } catch (...) {
    setErrorNumber(kInvalid);
  }
  return failure;
}

/// A refused argument: no request, error -14, the failure value.
template <typename Result>
Result refused(Result failure) {
  setErrorNumber(kInvalid);
  return failure;
}

// ---- argument kinds ----
// Each holds the C argument(s), says whether they may be used (valid) and
// converts to one API parameter type (as<P>); any other P fails to compile.
namespace in {

template <typename C>
struct Num {
  using c_type = C;
  C v;
  bool valid() const { return true; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, C>, "the method takes another number type here");
    return v;
  }
};

struct Bool {
  using c_type = BOOL;
  BOOL v;
  bool valid() const { return true; }
  template <typename P>
  bool as() const {
    static_assert(std::is_same_v<P, bool>, "the method takes no bool here");
    return v != 0;
  }
};

template <typename CEnum>
struct Enum {
  using c_type = CEnum;
  CEnum v;
  bool valid() const { return true; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, typename ApiEnum<CEnum>::type>, "the method takes another enumeration here");
    return static_cast<P>(v);
  }
};

struct Text {
  using c_type = const char*;
  const char* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  std::string as() const {
    static_assert(std::is_same_v<P, std::string>, "the method takes no text here");
    return v;
  }
};

// N doubles: a list, or an array of N.
template <std::size_t N>
struct Doubles {
  using c_type = const double*;
  const double* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  P as() const {
    if constexpr (std::is_same_v<P, std::array<double, N>>) {
      P a{};
      std::copy_n(v, N, a.begin());
      return a;
    } else {
      static_assert(std::is_same_v<P, std::vector<double>>, "the method takes no list of doubles here");
      return toVector(v, static_cast<int>(N));
    }
  }
};

// N 32-bit integers as a list; NULL: an empty list.
template <int N>
struct OptionalInts {
  using c_type = const int32_t*;
  const int32_t* v;
  bool valid() const { return true; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, std::vector<int>>, "the method takes no list of ints here");
    return convertInt32PtrToVector(v, N);
  }
};

// N bytes as N flags, true where non-zero.
template <int N>
struct Flags {
  using c_type = const uint8_t*;
  const uint8_t* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, std::vector<bool>>, "the method takes no flags here");
    return toVectorBool(v, N);
  }
};

// A parameter record, converted by `Convert`.
template <typename CRecord, auto Convert>
struct RecordIn {
  using c_type = const CRecord*;
  const CRecord* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, decltype(Convert(*v))>, "the method takes another record here");
    return Convert(*v);
  }
};

// A trajectory configuration record.
struct TrajConfigIn {
  using c_type = const TrajConfig_C*;
  const TrajConfig_C* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, common_interface::TrajConfig>, "the method takes no trajectory configuration here");
    return convertToTrajConfig(*v);
  }
};

// `count` rows of N doubles, row-major.
template <int N>
struct Rows {
  const double* v;
  int count;
  bool valid() const { return count >= 0 && (count == 0 || v != nullptr); }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, std::vector<std::vector<double>>>, "the method takes no rows here");
    return convertArrayTo2DArray(v, count, N);
  }
};

// `count` bytes as a list of Byte (char or uint8_t).
template <typename Byte>
struct Bytes {
  const void* v;
  int count;
  bool valid() const { return count >= 0 && (count == 0 || v != nullptr); }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, std::vector<Byte>>, "the method takes another byte list here");
    const auto* b = static_cast<const Byte*>(v);
    return P(b, b + count);
  }
};

// The characters of a text without its terminator, as a list.
struct Chars {
  using c_type = const char*;
  const char* v;
  bool valid() const { return v != nullptr; }
  template <typename P>
  P as() const {
    static_assert(std::is_same_v<P, std::vector<char>>, "the method takes no character list here");
    return P(v, v + std::strlen(v));
  }
};

// A NULL-terminated text array (NULL: none), as a list or as a set.
struct TextList {
  using c_type = const char**;
  const char** v;
  bool valid() const { return true; }
  template <typename P>
  P as() const {
    if constexpr (std::is_same_v<P, std::unordered_set<std::string>>) {
      return convertTaskset(v);
    } else {
      static_assert(std::is_same_v<P, std::vector<std::string>>, "the method takes no text list here");
      return convertArgs(v);
    }
  }
};

}  // namespace in

// ---- result kinds ----
// c_type<R>: what the C function returns for a method result R; failure<R>():
// its value for a failed or refused call; present(): whether the output may be
// written (else the call is refused: no request, error -14, and kAbsent or
// the failure value);
// deliver(r): writes the outputs and gives the C result.
namespace out {

// The int-returning kinds; AbsentAnswers: a refused NULL output answers -1
// (else the failure value).
template <bool AbsentAnswers>
struct IntResult {
  template <typename R>
  using c_type = int;
  static constexpr bool kAbsentAnswers = AbsentAnswers;
  static constexpr int kAbsent = -1;
};

template <std::size_t N>
void copyUpTo(const std::vector<double>& values, double* result) {
  std::copy_n(values.begin(), std::min(N, values.size()), result);
}

template <typename R>
R apiDefault() {
  return common_interface::ReturnValue<R>()();
}

struct Ret {
  template <typename R>
  using c_type = R;
  template <typename R>
  static R failure() {
    static_assert(std::is_arithmetic_v<R> && !std::is_same_v<R, bool>, "RET passes numbers only; bool: RET_BOOL");
    return apiDefault<R>();
  }
  bool present() const { return true; }
  template <typename R>
  R deliver(const R& r) const {
    return r;
  }
};

struct RetBool {
  template <typename R>
  using c_type = BOOL;
  template <typename R>
  static BOOL failure() {
    static_assert(std::is_same_v<R, bool>, "RET_BOOL needs a bool method");
    return apiDefault<R>() ? 1 : 0;
  }
  bool present() const { return true; }
  template <typename R>
  BOOL deliver(const R& r) const {
    return r ? 1 : 0;
  }
};

// An enumeration result by number; a failed call: the API's default.
template <typename CEnum>
struct RetEnum {
  template <typename R>
  using c_type = CEnum;
  template <typename R>
  static CEnum failure() {
    static_assert(std::is_same_v<R, typename ApiEnum<CEnum>::type>, "RET_ENUM(C) needs the API enumeration of C");
    return static_cast<CEnum>(apiDefault<R>());
  }
  bool present() const { return true; }
  template <typename R>
  CEnum deliver(const R& r) const {
    return static_cast<CEnum>(r);
  }
};

// A C record by value, made by `Convert` from the result (from the API's
// default on a failed call).
template <auto Convert>
struct Record {
  template <typename R>
  using c_type = decltype(Convert(std::declval<const R&>()));
  template <typename R>
  static c_type<R> failure() {
    return Convert(apiDefault<R>());
  }
  bool present() const { return true; }
  template <typename R>
  c_type<R> deliver(const R& r) const {
    return Convert(r);
  }
};

// Up to N doubles of the list into `result`; 0.
template <std::size_t N>
struct CopyN : IntResult<false> {
  explicit CopyN(double* r) : result(r) {}
  double* result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::vector<double>>, "COPY_N needs a list of doubles");
    return 0;
  }
  bool present() const { return result != nullptr; }
  int deliver(const std::vector<double>& r) const {
    copyUpTo<N>(r, result);
    return 0;
  }
};

// Up to N doubles of the pair's list into `result`; the pair's int.
// AbsentAnswers: a NULL `result` answers -1 (the controller's solvers), else
// the failure value 0 (the local maths); either with error -14, no request.
template <std::size_t N, bool AbsentAnswers = false>
struct PairCopyN : IntResult<AbsentAnswers> {
  explicit PairCopyN(double* r) : result(r) {}
  double* result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::tuple<std::vector<double>, int>>, "PAIR_COPY_N needs a (list, int) pair");
    return 0;
  }
  bool present() const { return result != nullptr; }
  int deliver(const std::tuple<std::vector<double>, int>& r) const {
    copyUpTo<N>(std::get<0>(r), result);
    return std::get<1>(r);
  }
};

// Rows into the buffers `result` points to (convertVectorToPointerArray):
// a plain list of rows gives 0, a (rows, status) pair its status. NULL
// `result`: -1, no request.
struct RowsOut : IntResult<true> {
  explicit RowsOut(double** r) : result(r) {}
  double** result;
  using Rows = std::vector<std::vector<double>>;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, Rows> || std::is_same_v<R, std::tuple<Rows, int>>, "ROWS_OUT needs rows");
    return -1;
  }
  bool present() const { return result != nullptr; }
  int deliver(const Rows& r) const {
    convertVectorToPointerArray(r, result);
    return 0;
  }
  int deliver(const std::tuple<Rows, int>& r) const {
    convertVectorToPointerArray(std::get<0>(r), result);
    return std::get<1>(r);
  }
};

// Every value of the list into `result`; 0. NULL `result`: -1, no request.
template <typename T>
struct List : IntResult<true> {
  explicit List(T* r) : result(r) {}
  T* result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::vector<T>>, "LIST(T) needs a list of T");
    return -1;
  }
  bool present() const { return result != nullptr; }
  int deliver(const std::vector<T>& r) const {
    std::copy(r.begin(), r.end(), result);
    return 0;
  }
};

// Each enumerator of the list by number into `result`; 0. NULL: -1, no request.
template <typename CEnum>
struct EnumList : IntResult<true> {
  explicit EnumList(CEnum* r) : result(r) {}
  CEnum* result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::vector<typename ApiEnum<CEnum>::type>>,
                  "ENUM_LIST(C) needs a list of C's API enumeration");
    return -1;
  }
  bool present() const { return result != nullptr; }
  template <typename Api>
  int deliver(const std::vector<Api>& r) const {
    std::transform(r.begin(), r.end(), result, [](Api e) { return static_cast<CEnum>(e); });
    return 0;
  }
};

// Each text into the caller's buffers (convertVectorToCharPtrArray); 0. NULL
// `result`: -1, no request.
struct TextsOut : IntResult<true> {
  explicit TextsOut(char** r) : result(r) {}
  char** result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::vector<std::string>>, "TEXTS_OUT needs a list of texts");
    return -1;
  }
  bool present() const { return result != nullptr; }
  int deliver(const std::vector<std::string>& r) const {
    convertVectorToCharPtrArray(r, result);
    return 0;
  }
};

// The text's characters, no terminator; 0. NULL `result`: -1, no request.
struct TextOut : IntResult<true> {
  explicit TextOut(char* r) : result(r) {}
  char* result;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::string>, "TEXT_OUT needs a text");
    return -1;
  }
  bool present() const { return result != nullptr; }
  int deliver(const std::string& r) const {
    std::memcpy(result, r.data(), r.size());
    return 0;
  }
};

// At most `room` messages into `result` (NULL: nothing written); 0.
struct Messages : IntResult<false> {
  Messages(RobotMsg_C* r, std::size_t n) : result(r), room(n) {}
  RobotMsg_C* result;
  std::size_t room;
  template <typename R>
  static int failure() {
    static_assert(std::is_same_v<R, std::vector<common_interface::RobotMsg>>, "needs a list of robot messages");
    return 0;
  }
  bool present() const { return true; }
  int deliver(const std::vector<common_interface::RobotMsg>& r) const {
    convertToRobotMsg_C(r, result, room);
    return 0;
  }
};

template <typename Out>
constexpr bool absentAnswers() {
  // Kinds returning the method's own value have no output to be absent.
  if constexpr (std::is_base_of_v<IntResult<true>, Out> || std::is_base_of_v<IntResult<false>, Out>) {
    return Out::kAbsentAnswers;
  } else {
    return false;
  }
}

}  // namespace out

template <typename Out, typename Method>
struct CResultOf;
template <typename Out, typename Cls, typename R, typename... P>
struct CResultOf<Out, R (Cls::*)(const P&...)> {
  using type = typename Out::template c_type<R>;
};
/// The C result type of a flat function made with result kind Out over Method.
template <typename Out, typename Method>
using CResult = typename CResultOf<Out, Method>::type;

/// Calls `method` on the object behind `handle` with each C argument converted
/// to the method's parameter type in order, and hands the result to `out`.
template <typename Out, typename Cls, typename R, typename... P, typename... A>
typename Out::template c_type<R> forward(R (Cls::*method)(const P&...), void* handle, Out out, A... args) noexcept {
  static_assert(sizeof...(P) == sizeof...(A), "the table's argument count differs from the method's");
  using CR = typename Out::template c_type<R>;
  const CR failure = Out::template failure<R>();
  return guarded<CR>(failure, [&]() -> CR {
    Cls& object = objectOf<Cls>(handle);
    if (!out.present()) {
      if constexpr (out::absentAnswers<Out>()) return refused(Out::kAbsent);
      return refused(failure);
    }
    if (!(args.valid() && ...)) return refused(failure);
    return out.deliver((object.*method)(args.template as<P>()...));
  });
}

}  // namespace c_binding
}  // namespace telm
