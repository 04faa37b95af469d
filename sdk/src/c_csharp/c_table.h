#pragma once
// X-macro reading of the C-signature tables (tables/*.def). A table line is
//   ORVO_C(name, RESULT_KIND, (ARG_KIND, arg_name[, count_name])...)
// listing the C arguments after the handle in their C order; the result kind
// may add trailing output parameters. ORVO_C_DEFINE turns a line into the
// extern "C" definition that forwards to ORVO_C_CLASS::name (see c_forward.h);
// the family's public header is included first, so a line that drifts from
// the header, names a missing method or gives a kind that does not fit the
// method's parameter fails to compile.
//
// Adding a family: write its public header (common_interface/include/orvo_c/
// <family>_c.h), its table tables/<family>_c.def, and a unit <family>_c.cpp that
// includes the header and this file, defines ORVO_C_CLASS, ORVO_C_HANDLE and
// ORVO_C as ORVO_C_DEFINE and includes the table (functions the table cannot
// say are written by hand below it, through forward()) and ends by undefining
// ORVO_C_CLASS and ORVO_C_HANDLE (a library's units are compiled several to one); list the unit in
// sdk/CMakeLists.txt, its names in sdk/exports/c_bindings.txt, and its table in
// the sweep (tests/sdk/c_csharp/c_sweep_cases.cpp). A new kind is a pair of
// macros here and, when it needs one, a converter type in c_forward.h.
//
// Argument kinds: ORVO_CK_<KIND>(names) is the C declaration, ORVO_CT_<KIND>
// the converter type built from the same names. Result kinds: ORVO_CRT_ the
// result type, ORVO_CRD_ the output parameters, ORVO_CRI_ their names.

#include "c_csharp/c_forward.h"
#include "orvo/detail/method_macros.h"

#define ORVO_C_NS ::telm::c_binding

// ---- argument kinds ----
#define ORVO_CK_BOOL(n) BOOL n
#define ORVO_CT_BOOL ORVO_C_NS::in::Bool
#define ORVO_CK_INT(n) int n
#define ORVO_CT_INT ORVO_C_NS::in::Num<int>
#define ORVO_CK_U32(n) uint32_t n
#define ORVO_CT_U32 ORVO_C_NS::in::Num<uint32_t>
#define ORVO_CK_I16(n) int16_t n
#define ORVO_CT_I16 ORVO_C_NS::in::Num<int16_t>
#define ORVO_CK_U16(n) uint16_t n
#define ORVO_CT_U16 ORVO_C_NS::in::Num<uint16_t>
#define ORVO_CK_U64(n) uint64_t n
#define ORVO_CT_U64 ORVO_C_NS::in::Num<uint64_t>
#define ORVO_CK_FLOAT(n) float n
#define ORVO_CT_FLOAT ORVO_C_NS::in::Num<float>
#define ORVO_CK_DOUBLE(n) double n
#define ORVO_CT_DOUBLE ORVO_C_NS::in::Num<double>
#define ORVO_CK_CHAR(n) char n
#define ORVO_CT_CHAR ORVO_C_NS::in::Num<char>
#define ORVO_CK_TEXT(n) const char* n
#define ORVO_CT_TEXT ORVO_C_NS::in::Text
#define ORVO_CK_CHARS(n) const char* n
#define ORVO_CT_CHARS ORVO_C_NS::in::Chars
#define ORVO_CK_IN_D3(n) const double* n
#define ORVO_CT_IN_D3 ORVO_C_NS::in::Doubles<3>
#define ORVO_CK_IN_D4(n) const double* n
#define ORVO_CT_IN_D4 ORVO_C_NS::in::Doubles<4>
#define ORVO_CK_IN_D6(n) const double* n
#define ORVO_CT_IN_D6 ORVO_C_NS::in::Doubles<6>
#define ORVO_CK_IN_D9(n) const double* n
#define ORVO_CT_IN_D9 ORVO_C_NS::in::Doubles<9>
#define ORVO_CK_OPT_I6(n) const int32_t* n
#define ORVO_CT_OPT_I6 ORVO_C_NS::in::OptionalInts<6>
#define ORVO_CK_FLAGS6(n) const uint8_t* n
#define ORVO_CT_FLAGS6 ORVO_C_NS::in::Flags<6>
#define ORVO_CK_ROWS6(n, count) const double* n, int count
#define ORVO_CT_ROWS6 ORVO_C_NS::in::Rows<6>
#define ORVO_CK_TASKSET(n) const char** n
#define ORVO_CT_TASKSET ORVO_C_NS::in::TextList
#define ORVO_CK_ARGS(n) const char** n
#define ORVO_CT_ARGS ORVO_C_NS::in::TextList
#define ORVO_CK_TRACE_LEVEL(n) TraceLevel_C n
#define ORVO_CT_TRACE_LEVEL ORVO_C_NS::in::Enum<TraceLevel_C>
#define ORVO_CK_INPUT_ACTION(n) StandardInputAction_C n
#define ORVO_CT_INPUT_ACTION ORVO_C_NS::in::Enum<StandardInputAction_C>
#define ORVO_CK_OUTPUT_RUNSTATE(n) StandardOutputRunState_C n
#define ORVO_CT_OUTPUT_RUNSTATE ORVO_C_NS::in::Enum<StandardOutputRunState_C>
#define ORVO_CK_OPERATIONAL_MODE(n) OperationalModeType_C n
#define ORVO_CT_OPERATIONAL_MODE ORVO_C_NS::in::Enum<OperationalModeType_C>
#define ORVO_CK_TASK_FRAME(n) TaskFrameType_C n
#define ORVO_CT_TASK_FRAME ORVO_C_NS::in::Enum<TaskFrameType_C>
#define ORVO_CK_TRAJ_CONFIG(n) const TrajConfig_C* n
#define ORVO_CT_TRAJ_CONFIG ORVO_C_NS::in::TrajConfigIn
#define ORVO_CK_CIRCLE(n) const CircleParameters_C* n
#define ORVO_CT_CIRCLE ORVO_C_NS::in::RecordIn<CircleParameters_C, &ORVO_C_NS::convertToCircleParameters>
#define ORVO_CK_SPIRAL(n) const SpiralParameters_C* n
#define ORVO_CT_SPIRAL ORVO_C_NS::in::RecordIn<SpiralParameters_C, &ORVO_C_NS::convertToSpiralParameters>
#define ORVO_CK_SAFETY_PARAMS(n) const RobotSafetyParameterRange_C* n
#define ORVO_CT_SAFETY_PARAMS \
  ORVO_C_NS::in::RecordIn<RobotSafetyParameterRange_C, &ORVO_C_NS::convertToRobotSafetyParameterRange>

// ---- result kinds ----
#define ORVO_CRT_RET ORVO_C_NS::out::Ret
#define ORVO_CRD_RET
#define ORVO_CRI_RET
#define ORVO_CRT_RET_BOOL ORVO_C_NS::out::RetBool
#define ORVO_CRD_RET_BOOL
#define ORVO_CRI_RET_BOOL
#define ORVO_CRT_RET_ENUM(E) ORVO_C_NS::out::RetEnum<E>
#define ORVO_CRD_RET_ENUM(E)
#define ORVO_CRI_RET_ENUM(E)
#define ORVO_CRT_RECORD(convert) ORVO_C_NS::out::Record<&ORVO_C_NS::convert>
#define ORVO_CRD_RECORD(convert)
#define ORVO_CRI_RECORD(convert)
#define ORVO_CRT_COPY_N(n) ORVO_C_NS::out::CopyN<n>
#define ORVO_CRD_COPY_N(n) , double* result
#define ORVO_CRI_COPY_N(n) result
#define ORVO_CRT_PAIR_COPY_N(n) ORVO_C_NS::out::PairCopyN<n>
#define ORVO_CRD_PAIR_COPY_N(n) , double* result
#define ORVO_CRI_PAIR_COPY_N(n) result
#define ORVO_CRT_SOLUTION_N(n) ORVO_C_NS::out::PairCopyN<n, true>
#define ORVO_CRD_SOLUTION_N(n) , double* result
#define ORVO_CRI_SOLUTION_N(n) result
#define ORVO_CRT_LIST(T) ORVO_C_NS::out::List<T>
#define ORVO_CRD_LIST(T) , T* result
#define ORVO_CRI_LIST(T) result
#define ORVO_CRT_ENUM_LIST(E) ORVO_C_NS::out::EnumList<E>
#define ORVO_CRD_ENUM_LIST(E) , E* result
#define ORVO_CRI_ENUM_LIST(E) result
#define ORVO_CRT_TEXTS_OUT ORVO_C_NS::out::TextsOut
#define ORVO_CRD_TEXTS_OUT , char** result
#define ORVO_CRI_TEXTS_OUT result
#define ORVO_CRT_ROWS_OUT ORVO_C_NS::out::RowsOut
#define ORVO_CRD_ROWS_OUT , double** result
#define ORVO_CRI_ROWS_OUT result
#define ORVO_CRT_TEXT_OUT ORVO_C_NS::out::TextOut
#define ORVO_CRD_TEXT_OUT , char* result
#define ORVO_CRI_TEXT_OUT result

// ---- reading a line ----
#define ORVO_C_ARG_KIND(k, ...) k
#define ORVO_C_DECL(p) , ORVO_C_DECL_I p
#define ORVO_C_DECL_I(k, ...) ORVO_PP_CAT(ORVO_CK_, k)(__VA_ARGS__)
#define ORVO_C_CONVERT(p) , ORVO_C_CONVERT_I p
#define ORVO_C_CONVERT_I(k, ...) ORVO_PP_CAT(ORVO_CT_, k){__VA_ARGS__}

// ORVO_C_EACH(m, name, result, args...): m(arg) for each argument, no separator.
#define ORVO_C_EACH(m, ...) ORVO_PP_CAT(ORVO_C_EACH_, ORVO_PP_COUNT(__VA_ARGS__))(m, __VA_ARGS__)
#define ORVO_C_EACH_2(m, n, r)
#define ORVO_C_EACH_3(m, n, r, a) m(a)
#define ORVO_C_EACH_4(m, n, r, a, ...) m(a) ORVO_C_EACH_3(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_5(m, n, r, a, ...) m(a) ORVO_C_EACH_4(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_6(m, n, r, a, ...) m(a) ORVO_C_EACH_5(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_7(m, n, r, a, ...) m(a) ORVO_C_EACH_6(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_8(m, n, r, a, ...) m(a) ORVO_C_EACH_7(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_9(m, n, r, a, ...) m(a) ORVO_C_EACH_8(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_10(m, n, r, a, ...) m(a) ORVO_C_EACH_9(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_11(m, n, r, a, ...) m(a) ORVO_C_EACH_10(m, n, r, __VA_ARGS__)
#define ORVO_C_EACH_12(m, n, r, a, ...) m(a) ORVO_C_EACH_11(m, n, r, __VA_ARGS__)

#define ORVO_C_LINE_NAME(n, ...) n
#define ORVO_C_LINE_RESULT(n, r, ...) r
#define ORVO_C_RESULT_TYPE(...) ORVO_PP_CAT(ORVO_CRT_, ORVO_C_LINE_RESULT(__VA_ARGS__, ~))
#define ORVO_C_RESULT_DECL(...) ORVO_PP_CAT(ORVO_CRD_, ORVO_C_LINE_RESULT(__VA_ARGS__, ~))
#define ORVO_C_RESULT_INIT(...) ORVO_PP_CAT(ORVO_CRI_, ORVO_C_LINE_RESULT(__VA_ARGS__, ~))

/// One table line as an exported definition; the including unit defines
/// ORVO_C_CLASS (the facade class) and ORVO_C_HANDLE (the C handle type).
#define ORVO_C_DEFINE(...)                                                                                      \
  extern "C" ORVO_C_API ORVO_C_NS::CResult<ORVO_C_RESULT_TYPE(__VA_ARGS__),                                     \
                                           decltype(&ORVO_C_CLASS::ORVO_C_LINE_NAME(__VA_ARGS__, ~))>           \
  ORVO_C_LINE_NAME(__VA_ARGS__, ~)(ORVO_C_HANDLE h ORVO_C_EACH(ORVO_C_DECL, __VA_ARGS__)                        \
                                       ORVO_C_RESULT_DECL(__VA_ARGS__)) {                                       \
    return ORVO_C_NS::forward(&ORVO_C_CLASS::ORVO_C_LINE_NAME(__VA_ARGS__, ~), h,                               \
                              ORVO_C_RESULT_TYPE(__VA_ARGS__){ORVO_C_RESULT_INIT(__VA_ARGS__)}                  \
                                  ORVO_C_EACH(ORVO_C_CONVERT, __VA_ARGS__));                                    \
  }
