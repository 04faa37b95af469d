/*
 * Parses the reported pose text: a regular expression picks out the two brace lists, and each list
 * must split into exactly six finite numbers.
 */
#include "pose_text.h"

#include <QRegularExpression>
#include <QStringList>
#include <cmath>

namespace {

bool sixNumbers(const QString& list, std::array<double, 6>& out) {
    const QStringList parts = list.split(QLatin1Char(','));
    if (parts.size() != 6) return false;
    for (int i = 0; i < 6; ++i) {
        const QString& part = parts[i];
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        // Rejects any part that does not convert and any value that is not finite.
        if (!ok || !std::isfinite(value)) return false;
        out[static_cast<std::size_t>(i)] = value;
    }
    return true;
}

}  // namespace

bool parsePoseText(const QString& text, PoseText& out) {
    // [^}]+ keeps each capture inside one brace pair. The match is unanchored, so text around the
    // two lists is ignored.
    static const QRegularExpression pattern(QStringLiteral("\\{([^}]+)\\}\\s*\\|\\s*\\{([^}]+)\\}"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) return false;
    PoseText parsed;
    // Parsed into a local so that `out` stays untouched when the second list fails after the first
    // succeeded.
    if (!sixNumbers(match.captured(1), parsed.tcp_pose) || !sixNumbers(match.captured(2), parsed.joints)) return false;
    out = std::move(parsed);
    return true;
}
