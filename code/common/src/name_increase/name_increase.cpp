/*
 * Picks a name not already in a list by appending the lowest free positive counter to the base of
 * the suggested name.
 */
#include "common/name_increase.h"

#include <algorithm>
#include <vector>

namespace welding {

QString NameIncrease::guessName(const QStringList& existing, const QString& suggested) {
    if (!existing.contains(suggested, Qt::CaseSensitive)) return suggested;
    return createName(existing, getBaseName(suggested));
}

QString NameIncrease::getBaseName(const QString& fullName) {
    if (fullName.isEmpty()) return QStringLiteral("_");
    int runStart = fullName.size();
    while (runStart > 0 && fullName.at(runStart - 1).isDigit()) --runStart;
    const int runLength = fullName.size() - runStart;
    // A name without trailing digits gets '_' so its counter stays apart, e.g. Weld gives base
    // Weld_ and then Weld_1.
    if (runLength == 0) return fullName + QLatin1Char('_');
    // A number with a leading zero is part of the name, not a counter.
    if (runLength >= 2 && fullName.at(runStart) == QLatin1Char('0'))
        return fullName + QLatin1Char('_');
    return fullName.left(runStart);
}

QString NameIncrease::createName(const QStringList& existing, const QString& baseName) {
    std::vector<int> used;
    for (const QString& name : existing) {
        if (getBaseName(name) != baseName) continue;
        // A name shorter than the base, such as x for base x_, cannot carry a counter; the whole
        // name is passed so that toInt fails and the name is skipped.
        const QString number = name.size() < baseName.size() ? name : name.mid(baseName.size());
        bool ok = false;
        const int value = number.toInt(&ok, 10);
        if (ok) used.push_back(value);
    }
    std::sort(used.begin(), used.end());
    // Walks the sorted counters while they match the candidate. For example, existing Weld1, Weld2
    // and Weld4 give counters 1, 2, 4, the candidate stops at 3, and the result is Weld3.
    // Duplicates and values below 1 are passed over.
    int candidate = 1;
    for (const int n : used) {
        if (n < candidate) continue;
        if (n > candidate) break;
        ++candidate;
    }
    return baseName + QString::number(candidate);
}

}  // namespace welding
