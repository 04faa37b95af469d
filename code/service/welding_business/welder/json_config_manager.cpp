#include "welder/json_config_manager.h"

#include "common/metatype/read_check.h"
#include "common/metatype/welding_curve_json.h"
#include "config/atomic_file.h"
#include "logger/log_text.h"
#include "logger/logger.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

std::vector<std::string> JsonConfigManager::getWeldingCurveNames() const {
    std::vector<std::string> names;
    names.reserve(curves_.size());
    for (const auto& curve : curves_) names.push_back(curve.welder_name);
    return names;
}

namespace {

// The whole file, or nothing when it cannot be read (missing, a folder, no
// permission, an I/O error).
std::optional<std::string> readWholeFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in.is_open()) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return text.str();
}

}  // namespace

std::vector<WeldingCurve> JsonConfigManager::readWeldingCurves() {
    unreadable_ = false;
    unreadable_text_.reset();
    const std::optional<std::string> text = readWholeFile(config_path_);
    if (!text) {
        LOG_ERROR("Config file not found,creating empty vector");
        std::error_code ec;
        unreadable_ = std::filesystem::exists(config_path_, ec);
        return {};
    }
    try {
        // The curve reader never throws; a top level that is no array does. Members it does not
        // know count as problems too: the next write would drop them.
        ReadCheck check(ReadCheck::kStoredData);
        auto curves = nlohmann::json::parse(*text).get<std::vector<WeldingCurve>>();
        curves_ = curves;
        if (!check.ok()) {
            // Read with stand-ins (a zero point, the default mode, an empty name): the next
            // write would put them over what the operator stored, so the text is kept first.
            LOG_WARNING("Curve file {} read only in part ({} problem(s), the first: {})", config_path_,
                        check.count(), printableExcerpt(check.problems().front(), 300));
            unreadable_ = true;
            unreadable_text_ = *text;
        }
        return curves;
    } catch (const nlohmann::json::exception& e) {
        LOG_ERROR(" Parse error:{}", e.what());
        unreadable_ = true;
        unreadable_text_ = *text;
        return {};
    }
}

bool JsonConfigManager::keepUnreadableCopy() {
    if (!unreadable_) return true;
    // Earlier copies of other texts stay: each copy gets a name of its own.
    constexpr int kMaxCopies = 100;
    for (int n = 0; unreadable_text_ && n < kMaxCopies; ++n) {
        const std::string copy = config_path_ + (n == 0 ? "" : "." + std::to_string(n)) + ".bad";
        std::error_code ec;
        if (std::filesystem::exists(copy, ec) || ec) {
            if (readWholeFile(copy) != unreadable_text_) continue;
        } else if (!atomic_file::writeFileAtomically(copy, *unreadable_text_)) {
            break;
        }
        LOG_WARNING("Unreadable curve file {} kept as {}", config_path_, copy);
        unreadable_ = false;
        unreadable_text_.reset();
        return true;
    }
    LOG_ERROR("Unreadable curve file {} could not be kept; it is not written over", config_path_);
    return false;
}

bool JsonConfigManager::writeWeldingCurves(const std::vector<WeldingCurve>& curves) {
    if (!keepUnreadableCopy()) return false;
    try {
        const std::string text = nlohmann::json(curves).dump(4);
        const std::filesystem::path parent = std::filesystem::path(config_path_).parent_path();
        if (!parent.empty() && !std::filesystem::exists(parent)) std::filesystem::create_directories(parent);
        if (!atomic_file::writeFileAtomically(config_path_, text)) {
            LOG_ERROR("Failed to create config file: {}", config_path_);
            return false;
        }
    } catch (const std::exception& e) {
        // Folder creation, or a name that is no valid UTF-8.
        LOG_ERROR("Error writing config file {}", e.what());
        return false;
    }
    curves_ = curves;
    LOG_INFO("Successfully wrote");
    return true;
}
