#pragma once
// Unique numbered names for new objects beside existing ones of their kind.

#include <QString>
#include <QStringList>

namespace welding {

// Stateless; comparisons are exact and case-sensitive.
class NameIncrease {
public:
    // The suggestion when no existing name equals it, else its stem numbered
    // with the smallest positive number the stem does not yet use.
    static QString guessName(const QStringList& existing, const QString& suggested);
    // The stem a number is appended to: the name without its trailing digits;
    // a name without trailing digits, or whose digits start with 0, gets "_".
    static QString getBaseName(const QString& fullName);
    // baseName followed by the smallest positive number that no existing name
    // with the same stem uses. Always appends a number.
    static QString createName(const QStringList& existing, const QString& baseName);
};

}  // namespace welding
