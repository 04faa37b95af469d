#include "welding_service/service_param_codecs.h"

#include <iostream>
#include <limits>

namespace welding_service {

using nlohmann::json;

namespace {

constexpr std::size_t kPoseSize = 6;

[[noreturn]] void refuse(const std::string& problem) {
    throw JsonRpcException(jsonrpc_code::kInvalidParams, "invalid parameter: stop_parameters: " + problem);
}

void readSixNumbers(const json& x, const char* key, std::vector<double>& out) {
    const auto it = x.find(key);
    if (it == x.end()) return;
    out = it->get<std::vector<double>>();
    if (out.size() != kPoseSize)
        refuse(std::string("\"") + key + "\" must hold 6 numbers, not " + std::to_string(out.size()));
}

}  // namespace

StopParameters decodeStopParameters(const json& x) {
    StopParameters stop;
    try {
        if (const auto it = x.find("line_number"); it != x.end()) {
            constexpr auto kMax = std::numeric_limits<int>::max();
            constexpr auto kMin = std::numeric_limits<int>::min();
            if (it->is_number_float()) refuse("\"line_number\" must be an integer");
            const bool fits = it->is_number_unsigned() ? it->get<std::uint64_t>() <= kMax
                                                       : it->get<std::int64_t>() >= kMin && it->get<std::int64_t>() <= kMax;
            if (!fits) refuse("\"line_number\" exceeds the range of a 32-bit integer");
            stop.line_number = it->get<int>();
        }
        if (const auto it = x.find("rebound_distance"); it != x.end()) stop.rebound_distance = it->get<double>();
        readSixNumbers(x, "tcp_pose", stop.tcp_pose);
        readSixNumbers(x, "q", stop.q);
    } catch (const json::exception& e) {
        std::cerr << "void from_json(const json&, StopParameters&)" << " 错误: " << e.what() << std::endl;
        refuse(e.what());
    }
    return stop;
}

}  // namespace welding_service
