#include "component/unreadable_text.h"

#include <QDebug>
#include <algorithm>
#include <vector>

#include "component/toast_form.h"
#include "global/main_window.h"
#include "global/welding_log.h"

namespace welding {

namespace {

// Long enough to read two sentences.
constexpr int kNoticeMs = 8000;

}  // namespace

void UnreadableText::keep(telm::pendio::DataModel* model, const std::string& key, const std::string& text,
                          const QString& notice) {
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return;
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

void UnreadableText::tellOnce() {
    if (notice_.isEmpty()) return;
    ToastForm::showTip(ToastForm::Warning, notice_, kNoticeMs, mainWindow());
    notice_.clear();
}

}  // namespace welding
