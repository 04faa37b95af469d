#pragma once
// Realtime link vocabulary: the topic recipe with its JSON form and the
// controller's segment ids. The live names and ids always come from the
// controller's handshake; these enums fix the names callers use.

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace telm {
namespace common_interface {

/// One realtime topic: direction, channel, rate, trigger and segment names.
struct RtdeRecipe {
    bool to_server = false;  ///< true: written by the client; false: streamed by the controller
    int chanel = 0;          ///< channel the topic travels on (wire key "chanel")
    double frequency = 0.0;  ///< Hz
    int trigger = 0;         ///< carried on the wire; the client always sends 0
    std::vector<std::string> segments;  ///< values follow the channel in this order
};

/// JSON object form; keys sort as "chanel", "frequency", "segments", "to_server", "trigger".
inline void to_json(nlohmann::json& j, const RtdeRecipe& r) {
    j = nlohmann::json{{"to_server", r.to_server},
                       {"chanel", r.chanel},
                       {"frequency", r.frequency},
                       {"trigger", r.trigger},
                       {"segments", r.segments}};
}

/// Reads every key; a missing key or a value of the wrong kind throws the JSON library's error.
inline void from_json(const nlohmann::json& j, RtdeRecipe& r) {
    j.at("to_server").get_to(r.to_server);
    j.at("chanel").get_to(r.chanel);
    j.at("frequency").get_to(r.frequency);
    j.at("trigger").get_to(r.trigger);
    j.at("segments").get_to(r.segments);
}

/// Segments a client may write.
enum RtdeInput : int {
#define RTDE_INPUT_GLOBAL(name, id) name = id,
#define RTDE_INPUT_ROBOT(name, off) \
    R1_##name = 1000 + (off), R2_##name = 2000 + (off), R3_##name = 3000 + (off), R4_##name = 4000 + (off),
#include "orvo/rtde_segments.def"
};

/// Segments a client may subscribe.
enum RtdeOutput : int {
#define RTDE_OUTPUT_GLOBAL(name, id) name = id,
#define RTDE_OUTPUT_ROBOT(name, off) \
    R1_##name = 1000 + (off), R2_##name = 2000 + (off), R3_##name = 3000 + (off), R4_##name = 4000 + (off),
#include "orvo/rtde_segments.def"
};

}  // namespace common_interface
}  // namespace telm
