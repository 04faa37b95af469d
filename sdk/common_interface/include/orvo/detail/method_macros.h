#pragma once
// Preprocessor helpers that turn the method table (bindings/jsonrpc/api/*.def)
// into declarations and definitions. A table line reads
//   ORVO_METHOD(name, (result type), (param_name, param type)...)
// with the result and each parameter in parentheses, so that types holding
// commas (tuples, maps, arrays) pass through as one argument. Up to ten
// parameters per method.

#define ORVO_PP_UNPAREN(...) __VA_ARGS__
#define ORVO_PP_STRIP(x) ORVO_PP_UNPAREN x
#define ORVO_PP_CAT(a, b) ORVO_PP_CAT_I(a, b)
#define ORVO_PP_CAT_I(a, b) a##b
#define ORVO_PP_FIRST(a, ...) a
#define ORVO_PP_SECOND(a, b, ...) b

// Number of arguments, 2 to 12 (name, result and up to ten parameters).
#define ORVO_PP_COUNT(...) ORVO_PP_COUNT_I(__VA_ARGS__, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define ORVO_PP_COUNT_I(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, n, ...) n

// ORVO_PP_MAP(m, name, result, params...): m(param) for each parameter, comma-separated.
#define ORVO_PP_MAP(m, ...) ORVO_PP_CAT(ORVO_PP_MAP_, ORVO_PP_COUNT(__VA_ARGS__))(m, __VA_ARGS__)
#define ORVO_PP_MAP_2(m, n, r)
#define ORVO_PP_MAP_3(m, n, r, a) m(a)
#define ORVO_PP_MAP_4(m, n, r, a, ...) m(a), ORVO_PP_MAP_3(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_5(m, n, r, a, ...) m(a), ORVO_PP_MAP_4(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_6(m, n, r, a, ...) m(a), ORVO_PP_MAP_5(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_7(m, n, r, a, ...) m(a), ORVO_PP_MAP_6(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_8(m, n, r, a, ...) m(a), ORVO_PP_MAP_7(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_9(m, n, r, a, ...) m(a), ORVO_PP_MAP_8(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_10(m, n, r, a, ...) m(a), ORVO_PP_MAP_9(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_11(m, n, r, a, ...) m(a), ORVO_PP_MAP_10(m, n, r, __VA_ARGS__)
#define ORVO_PP_MAP_12(m, n, r, a, ...) m(a), ORVO_PP_MAP_11(m, n, r, __VA_ARGS__)

// One parameter (param_name, type...) as a declaration, a name, a wire key, a type.
#define ORVO_PP_PARAM_DECL(p) ORVO_PP_PARAM_DECL_I p
#define ORVO_PP_PARAM_DECL_I(pname, ...) const __VA_ARGS__& pname
#define ORVO_PP_PARAM_NAME(p) ORVO_PP_PARAM_NAME_I p
#define ORVO_PP_PARAM_NAME_I(pname, ...) pname
#define ORVO_PP_PARAM_KEY(p) ORVO_PP_PARAM_KEY_I p
#define ORVO_PP_PARAM_KEY_I(pname, ...) #pname
#define ORVO_PP_PARAM_TYPE(p) ORVO_PP_PARAM_TYPE_I p
#define ORVO_PP_PARAM_TYPE_I(pname, ...) __VA_ARGS__

#define ORVO_PP_NAME(...) ORVO_PP_FIRST(__VA_ARGS__, ~)
#define ORVO_PP_RESULT(...) ORVO_PP_STRIP(ORVO_PP_SECOND(__VA_ARGS__, ~))

/// A method of a public interface class: `result name(const T& param, ...);`
#define ORVO_FACADE_DECLARE(...) \
  ORVO_PP_RESULT(__VA_ARGS__) ORVO_PP_NAME(__VA_ARGS__)(ORVO_PP_MAP(ORVO_PP_PARAM_DECL, __VA_ARGS__));
