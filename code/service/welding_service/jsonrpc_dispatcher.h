#pragma once
// The method table of a JSON-RPC 2.0 server: name -> handle, with the ordered
// parameter names that let a request pass its parameters as an object.
// Not thread-safe: fill it before serving, then call invoke from one thread.

#include <nlohmann/json.hpp>

#include <any>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "welding_service/jsonrpc_params.h"

namespace welding_service {

// Records that the request reader decoded while it read the request text, by
// the JSON value that stands in for each in the request (see request_text.h).
using DecodedParams = std::map<const nlohmann::json*, std::any>;

// One positional parameter of a call: a view into the request, never a copy
// (a weld flow can be megabytes), and its decoded record when there is one.
struct Param {
    const nlohmann::json* value;
    std::any* decoded = nullptr;
};
using ParamList = std::vector<Param>;

// Appends a result's JSON text to a reply being written.
using ResultWriter = std::function<void(std::string& out)>;

// What a typed operation returns to have its result written straight into the
// reply text instead of first becoming a JSON value: for large results, whose
// value tree would cost more than the text itself. The writer runs when the
// reply is written and appends exactly what the value would dump to.
struct StreamedResult {
    ResultWriter write;
};

// A call's result: a JSON value, or (when write is set) a streamed one.
struct MethodResult {
    nlohmann::json value;
    ResultWriter write;
};

// A handle takes the positional parameter list and returns the result.
using MethodHandle = std::function<MethodResult(const ParamList& params)>;

class JsonRpcDispatcher {
public:
    // False (and nothing changes) when the name is taken or begins with "rpc.".
    bool add(const std::string& name, MethodHandle handle,
             std::vector<std::string> param_names = {});

    // Registers a typed operation: each argument is checked and decoded by its
    // ParamCodec; the result is converted with nlohmann's to_json.
    template <typename F>
    bool addMethod(const std::string& name, std::vector<std::string> param_names, F operation);

    bool contains(const std::string& name) const { return methods_.count(name) != 0; }
    // Registered names in ascending order.
    std::vector<std::string> names() const;
    // The parameter names of a method; empty when it takes none or is unknown.
    std::vector<std::string> paramNames(const std::string& name) const;

    // Runs the method; params must be an array or an object. Throws JsonRpcException.
    MethodResult call(const std::string& name, const nlohmann::json& params,
                      DecodedParams* decoded = nullptr) const;
    // The same, with a streamed result read back as a value.
    nlohmann::json invoke(const std::string& name, const nlohmann::json& params) const;

private:
    std::map<std::string, MethodHandle> methods_;
    std::map<std::string, std::vector<std::string>> param_names_;
};

namespace detail {

template <typename T>
struct CallableTraits : CallableTraits<decltype(&T::operator())> {};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...) const> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};
template <typename C, typename R, typename... A>
struct CallableTraits<R (C::*)(A...)> : CallableTraits<R (C::*)(A...) const> {};
template <typename R, typename... A>
struct CallableTraits<R (*)(A...)> {
    using Result = R;
    using Args = std::tuple<std::decay_t<A>...>;
};

[[noreturn]] void throwArgumentCount(std::size_t expected, std::size_t found);
[[noreturn]] void throwDecodeError(const nlohmann::json::type_error& e);

// Codecs that can take a record decoded while the request was read have take(std::any&).
template <typename Codec, typename = void>
struct TakesDecoded : std::false_type {};
template <typename Codec>
struct TakesDecoded<Codec, std::void_t<decltype(Codec::take(std::declval<std::any&>()))>> : std::true_type {};

template <typename A>
A decodeParam(const Param& param) {
    if constexpr (TakesDecoded<ParamCodec<A>>::value) {
        if (param.decoded) return ParamCodec<A>::take(*param.decoded);
    }
    return ParamCodec<A>::decode(*param.value);
}

template <typename F, typename... A, std::size_t... I>
MethodResult invokeTyped(F& operation, const ParamList& params, std::tuple<A...>*,
                         std::index_sequence<I...>) {
    if (params.size() != sizeof...(A)) throwArgumentCount(sizeof...(A), params.size());
    (ParamCodec<A>::check(I, *params[I].value), ...);
    std::tuple<A...> args = [&] {
        try {
            return std::tuple<A...>{decodeParam<A>(params[I])...};
        } catch (const nlohmann::json::type_error& e) {
            throwDecodeError(e);
        }
    }();
    using R = decltype(std::apply(operation, std::move(args)));
    if constexpr (std::is_void<R>::value) {
        std::apply(operation, std::move(args));
        return {};
    } else if constexpr (std::is_same<std::decay_t<R>, StreamedResult>::value) {
        return {nullptr, std::apply(operation, std::move(args)).write};
    } else {
        return {nlohmann::json(std::apply(operation, std::move(args))), nullptr};
    }
}

}  // namespace detail

template <typename F>
bool JsonRpcDispatcher::addMethod(const std::string& name, std::vector<std::string> param_names,
                                  F operation) {
    using Args = typename detail::CallableTraits<F>::Args;
    MethodHandle handle = [op = std::move(operation)](const ParamList& params) mutable {
        return detail::invokeTyped(op, params, static_cast<Args*>(nullptr),
                                   std::make_index_sequence<std::tuple_size<Args>::value>{});
    };
    return add(name, std::move(handle), std::move(param_names));
}

}  // namespace welding_service
