#include "component/unreadable_text.h"

#include <QDebug>
#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "component/toast_form.h"
#include "global/main_window.h"
#include "global/welding_log.h"

namespace welding {

namespace {

// Long enough to read two sentences.
constexpr int kNoticeMs = 8000;

// The value stored under `key` as type T, when it is one: asked with two different defaults,
// a model answers both with the stored value only when it holds one of that type.
template <class T>
std::optional<T> storedAs(const telm::pendio::DataModel& model, const std::string& key, const T& one, const T& other) {
    const T value = model.get(key, one);
    if (value == one && model.get(key, other) == other) return std::nullopt;
    return value;
}

// What `key` holds when it is set but holds no text, written as JSON; nothing else.
std::optional<std::string> otherTypeAsJson(const telm::pendio::DataModel& model, const std::string& key) {
    using Texts = std::vector<std::string>;
    // A text is what is left when no other type answers: asking for it would copy it, and the
    // seams of a program are one text of many megabytes.
    if (!model.isSet(key)) return std::nullopt;
    nlohmann::json value;
    if (const auto texts = storedAs<Texts>(model, key, {}, {""})) {
        value = *texts;
    } else if (const auto numbers = storedAs<std::vector<double>>(model, key, {}, {0.0})) {
        value = *numbers;
    } else if (const auto flags = storedAs<std::vector<bool>>(model, key, {}, {false})) {
        value = *flags;
    } else if (const auto flag = storedAs(model, key, false, true)) {
        value = *flag;
    } else if (const auto number = storedAs(model, key, 0.0, 1.0)) {
        // A whole number is written as one (a stored int reads as a double too).
        const auto whole = storedAs(model, key, 0, 1);
        value = whole && static_cast<double>(*whole) == *number ? nlohmann::json(*whole) : nlohmann::json(*number);
    } else {
        return std::nullopt;  // a text, or an IO handle (no operator's text)
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

void UnreadableText::keep(telm::pendio::DataModel* model, const std::string& key, const std::string& text,
                          const QString& notice) {
    if (isBlank(text)) return;
    notice_ = notice;
    if (!model) return;
    const std::string copy_key = copyKey(key);
    std::vector<std::string> copies = model->get(copy_key, std::vector<std::string>{});
    if (std::find(copies.begin(), copies.end(), text) == copies.end()) {
        copies.push_back(text);
        model->set(copy_key, copies);
    }
    qWarning().noquote() << kWeldingLog << "unreadable" << QString::fromStdString(key) << "kept under"
                         << QString::fromStdString(copy_key);
}

bool UnreadableText::keepOtherType(telm::pendio::DataModel* model, const std::string& key, const QString& notice) {
    const std::optional<std::string> text = model ? otherTypeAsJson(*model, key) : std::nullopt;
    if (!text) return false;
    qWarning().noquote() << kWeldingLog << "stored" << QString::fromStdString(key) << "is no text";
    keep(model, key, *text, notice);
    return true;
}

void UnreadableText::tellOnce(QWidget* page) {
    if (notice_.isEmpty()) return;
    ToastForm::showTip(ToastForm::Warning, notice_, kNoticeMs, mainWindow(), page);
    notice_.clear();
}

}  // namespace welding
