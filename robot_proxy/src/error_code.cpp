#include <QCoreApplication>
#include <QMap>
#include <memory>

#include "error_code/error_translator.h"
#include "orvo/error_stack.h"

namespace telm::orvo_sdk {
namespace {

using Table = QMap<int, QString>;

struct Row {
    int code;
    const char* text;
};

// QT_TRANSLATE_NOOP marks the texts for the translation tools and yields them unchanged.
constexpr Row kRows[] = {
#include "error_code/error_translator_rows.inc"
};
static_assert(sizeof kRows / sizeof kRows[0] == ErrorCode::kRowCount);

// The published table; null until the first build. Swapped whole, read by atomic load.
std::shared_ptr<const Table>& published() {
    static std::shared_ptr<const Table> table;
    return table;
}

}  // namespace

QString ErrorCode::tr(const char* source, const char* disambiguation, int n) {
    return QCoreApplication::translate("ErrorCode", source, disambiguation, n);
}

void ErrorCode::buildTransMap() {
    auto table = std::make_shared<Table>();
    for (const Row& row : kRows) table->insert(row.code, tr(row.text));
    std::atomic_store(&published(), std::shared_ptr<const Table>(std::move(table)));
}

bool ErrorCode::built() { return std::atomic_load(&published()) != nullptr; }

QString ErrorCode::mytr(int code) {
    const std::shared_ptr<const Table> table = std::atomic_load(&published());
    if (table) {
        const auto found = table->constFind(code);
        if (found != table->constEnd()) return *found;
    }
    return QString::fromUtf8(error_stack::errorCode2Str(code));
}

}  // namespace telm::orvo_sdk
