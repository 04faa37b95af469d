/*
 * Checks a proposed variable name and builds the matching error text. Each isValid or getMessage
 * call first refreshes the names in use from the callback. The checks then run in a fixed order:
 * the name is not already in use, it is 1 to 24 UTF-16 units long, and its first character is an
 * ASCII letter, an underscore or in one of the language ranges. Unless special characters are
 * allowed, it must also hold no backslash, no listed symbol and no white space.
 */
#include "input_validator/variable_name_validator1.h"

#include <QCoreApplication>
#include <QRegularExpression>

namespace {

// Uses the QObject translation context, so these texts resolve only against entries stored under
// that context.
QString translated(const char* text) { return QCoreApplication::translate("QObject", text); }

}  // namespace

VariableNameValidator1::VariableNameValidator1(NamesFunc names_func, bool is_allow_special)
    : is_allow_special_characters_(is_allow_special), min_length_(1), max_length_(24),
      names_func_(std::move(names_func)) {}

void VariableNameValidator1::updateValue() {
  // Without a callback the list keeps what it held, which is empty after construction.
  if (names_func_) names_ = names_func_();
}

bool VariableNameValidator1::isLanguageFirstChr(const QString& str) {
  if (str.isEmpty()) return false;
  static const QRegularExpression language(QString::fromUtf8(
      "\\A(?:^[\u4E00-\u9FA5]|[\uAC00-\uD7AF]|[\u0400-\u052F]|[\u0800-\u4E00])\\z"));
  // Only the first UTF-16 unit is tested against the listed code-point ranges.
  return language.match(str.left(1)).hasMatch();
}

bool VariableNameValidator1::hasValidLength(const QString& text) const {
  const auto length = static_cast<std::size_t>(text.size());
  return length >= min_length_ && length <= max_length_;
}

bool VariableNameValidator1::startsWithLetterOrUnderscore(const std::string& value) {
  if (value.empty()) return false;
  // Tests the first byte only, so any non-ASCII start fails here and is left to
  // isLanguageFirstChr.
  const char first = value.front();
  return (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '_';
}

bool VariableNameValidator1::isValid(const std::string& value) {
  updateValue();
  const QString text = QString::fromStdString(value);
  // A name already in use is refused before its length is checked, so an existing over-long name
  // reports "already exists".
  if (names_.contains(text)) return false;
  if (!hasValidLength(text)) return false;
  if (!startsWithLetterOrUnderscore(value) && !isLanguageFirstChr(text)) return false;
  if (is_allow_special_characters_) return true;
  if (text.contains(QLatin1Char('\\'))) return false;
  static const QRegularExpression special(QString::fromUtf8(
      "\\A(?:.*[\u2030%`\uFFE5|&$<>.=^*+@~'{};[\\]:!,\\-#?()\\s/].*)\\z"),
      QRegularExpression::DotMatchesEverythingOption);
  return !special.match(text).hasMatch();
}

// Reports the first of the first three checks that fails, in isValid's order. When none of them
// fails, the message is empty.
std::string VariableNameValidator1::getMessage(const std::string& value) {
  updateValue();
  const QString text = QString::fromStdString(value);
  QString message;
  if (names_.contains(text)) {
    message = translated("Error: Variable name already exists.");
  } else if (!hasValidLength(text)) {
    message = translated("Error: The value is between %1 and %2 in length.")
                  .arg(static_cast<qulonglong>(min_length_))
                  .arg(static_cast<qulonglong>(max_length_));
  } else if (!startsWithLetterOrUnderscore(value) && !isLanguageFirstChr(text)) {
    message = translated("Error: The value starts with an underline, natural language, or letter.");
  }
  return message.toStdString();
}
