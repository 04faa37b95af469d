/*
 * Holds the dispatcher's registry and call path, plus the error helpers that the header's typed
 * templates throw through. call looks up the handle and turns array or named-object params into a
 * positional list of views into the request. It attaches any record decoded while reading, then
 * runs the handle. A ParameterError from checking or decoding is rewritten as an invalid-params
 * error that names the parameter. invoke runs call and, for a streamed result, parses the written
 * text back into a value.
 */
#include "welding_service/jsonrpc_dispatcher.h"

namespace welding_service {

using nlohmann::json;
using namespace jsonrpc_code;

const char* jsonTypeName(json::value_t type) {
    switch (type) {
        case json::value_t::object: return "object";
        case json::value_t::array: return "array";
        case json::value_t::string: return "string";
        case json::value_t::boolean: return "boolean";
        case json::value_t::number_integer: return "integer";
        case json::value_t::number_unsigned: return "unsigned integer";
        case json::value_t::number_float: return "float";
        // Any other kind, null included, is named "null".
        default: return "null";
    }
}

namespace detail {

void throwMustBe(std::size_t index, json::value_t expected, json::value_t actual) {
    throw ParameterError(index, std::string("invalid parameter: must be ") + jsonTypeName(expected) +
                                    ", but is " + jsonTypeName(actual));
}

void throwOutOfRange(std::size_t index, json::value_t expected) {
    throw ParameterError(index,
                         std::string("invalid parameter: exceeds value range of ") + jsonTypeName(expected));
}

void checkFloat(std::size_t index, const json& x) {
    // Integers are welcome where a number is expected, as long as the double holds them exactly.
    if (x.type() == json::value_t::number_unsigned) {
        const std::uint64_t v = x.get<std::uint64_t>();
        const double d = static_cast<double>(v);
        // A uint64 near the top rounds up to 2^64 as a double, which no uint64 can hold; the first
        // test rejects it before the cast back. Otherwise the round trip catches lost digits:
        // 2^53+1 becomes 2^53 and is refused.
        if (d >= 18446744073709551616.0 || static_cast<std::uint64_t>(d) != v)
            throwOutOfRange(index, json::value_t::number_float);
    } else if (x.type() == json::value_t::number_integer) {
        const std::int64_t v = x.get<std::int64_t>();
        // The same round trip for signed values: -(2^53+1) comes back as -2^53 and is refused.
        if (static_cast<std::int64_t>(static_cast<double>(v)) != v)
            throwOutOfRange(index, json::value_t::number_float);
    } else if (x.type() != json::value_t::number_float) {
        throwMustBe(index, json::value_t::number_float, x.type());
    }
}

void throwArgumentCount(std::size_t expected, std::size_t found) {
    throw JsonRpcException(kInvalidParams, "invalid parameter: expected " + std::to_string(expected) +
                                               " argument(s), but found " + std::to_string(found));
}

void throwDecodeError(const json::type_error& e) {
    throw JsonRpcException(kInvalidParams, std::string("invalid parameter: ") + e.what());
}

}  // namespace detail

bool JsonRpcDispatcher::add(const std::string& name, MethodHandle handle,
                            std::vector<std::string> param_names) {
    // Names starting with "rpc." are reserved by JSON-RPC 2.0. A taken name keeps its first
    // handle.
    if (name.rfind("rpc.", 0) == 0 || methods_.count(name) != 0) return false;
    methods_.emplace(name, std::move(handle));
    // An empty list is not stored, so call rejects object params for such a method.
    if (!param_names.empty()) param_names_.emplace(name, std::move(param_names));
    return true;
}

std::vector<std::string> JsonRpcDispatcher::names() const {
    std::vector<std::string> result;
    for (const auto& entry : methods_) result.push_back(entry.first);
    return result;
}

std::vector<std::string> JsonRpcDispatcher::paramNames(const std::string& name) const {
    const auto it = param_names_.find(name);
    return it == param_names_.end() ? std::vector<std::string>{} : it->second;
}

json JsonRpcDispatcher::invoke(const std::string& name, const json& params) const {
    MethodResult result = call(name, params);
    // With no writer, the value is the result as it stands.
    if (!result.write) return std::move(result.value);
    std::string text;
    result.write(text);
    // The streamed text is parsed back, building the very value tree that streaming avoids; serve
    // replies through call instead.
    return json::parse(text);
}

MethodResult JsonRpcDispatcher::call(const std::string& name, const json& params, DecodedParams* decoded) const {
    const auto method = methods_.find(name);
    if (method == methods_.end()) throw JsonRpcException(kMethodNotFound, "method not found: " + name);

    const auto names = param_names_.find(name);
    // Records are looked up by the address of each value, so `decoded` must be keyed by pointers
    // into this same `params`.
    const auto param = [decoded](const json& value) {
        if (!decoded) return Param{&value};
        const auto it = decoded->find(&value);
        return Param{&value, it == decoded->end() ? nullptr : &it->second};
    };
    try {
        ParamList positional;
        if (params.is_array()) {
            // The count is not checked here; a typed handle checks it and throws an argument-count
            // error.
            for (const auto& value : params) positional.push_back(param(value));
            return method->second(positional);
        }
        if (!params.is_object())
            throw JsonRpcException(kInvalidRequest,
                                   "invalid request: params field must be an array, object or null");
        if (names == param_names_.end())
            throw JsonRpcException(kInvalidParams,
                                   "invalid parameter: procedure doesn't support named parameter");
        // Values are placed in the registered name order; extra keys in the object are ignored and
        // a missing one fails.
        for (const auto& key : names->second) {
            const auto value = params.find(key);
            if (value == params.end())
                throw JsonRpcException(kInvalidParams,
                                       "invalid parameter: missing named parameter \"" + key + "\"");
            positional.push_back(param(*value));
        }
        return method->second(positional);
    } catch (const ParameterError& e) {
        // Name the parameter: by its name when the method has a list, else by its index.
        std::string which = names != param_names_.end() && e.index() < names->second.size()
                                ? "\"" + names->second[e.index()] + "\""
                                : std::to_string(e.index());
        // For example, index 1 of getWeldSeamInstruction is reported as parameter
        // "stop_parameters"; without a name list it would read "1".
        throw JsonRpcException(kInvalidParams, std::string(e.what()) + " for parameter " + which);
    }
}

}  // namespace welding_service
