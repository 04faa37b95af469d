#pragma once
// Captures what the planners write to the service logger "Torchd".

#include <spdlog/spdlog.h>

#include <string>
#include <vector>

struct LogLine {
    spdlog::level::level_enum level;
    std::string text;
};

namespace logcapture {
// Forgets the captured lines and sets the logger's level (Info by default, as in service).
void reset(spdlog::level::level_enum level = spdlog::level::info);
std::vector<LogLine> lines();
// Number of captured lines equal to text (any level when level is off).
int count(const std::string& text, spdlog::level::level_enum level = spdlog::level::off);
bool contains(const std::string& fragment);
}  // namespace logcapture
