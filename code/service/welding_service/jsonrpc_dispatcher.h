#pragma once
// The method table of a JSON-RPC 2.0 server: name -> handle, with the ordered
// parameter names that let a request pass its parameters as an object.
// Not thread-safe: fill it before serving, then call invoke from one thread.

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "welding_service/jsonrpc_params.h"

namespace welding_service {

// A handle takes the positional parameter list and returns the result.
using MethodHandle = std::function<nlohmann::json(const nlohmann::json& params)>;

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

template <typename F, typename... A, std::size_t... I>
nlohmann::json invokeTyped(F& operation, const nlohmann::json& params, std::tuple<A...>*,
                           std::index_sequence<I...>) {
    if (params.size() != sizeof...(A)) throwArgumentCount(sizeof...(A), params.size());
    (ParamCodec<A>::check(I, params[I]), ...);
    std::tuple<A...> args = [&] {
        try {
            return std::tuple<A...>{ParamCodec<A>::decode(params[I])...};
        } catch (const nlohmann::json::type_error& e) {
            throwDecodeError(e);
        }
    }();
    using R = decltype(std::apply(operation, std::move(args)));
    if constexpr (std::is_void<R>::value) {
        std::apply(operation, std::move(args));
        return nullptr;
    } else {
        return nlohmann::json(std::apply(operation, std::move(args)));
    }
}

}  // namespace detail

template <typename F>
bool JsonRpcDispatcher::addMethod(const std::string& name, std::vector<std::string> param_names,
                                  F operation) {
    using Args = typename detail::CallableTraits<F>::Args;
    MethodHandle handle = [op = std::move(operation)](const nlohmann::json& params) mutable {
        return detail::invokeTyped(op, params, static_cast<Args*>(nullptr),
                                   std::make_index_sequence<std::tuple_size<Args>::value>{});
    };
    return add(name, std::move(handle), std::move(param_names));
}

}  // namespace welding_service
