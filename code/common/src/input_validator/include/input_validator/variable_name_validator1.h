#pragma once
// The name check behind the on-screen text keyboard: 1 to 24 characters, not in use, starting with
// a letter, "_" or a natural-language character, and (unless allowed) without special characters.
#include <QStringList>

#include <functional>
#include <string>

#include <pendio/input_validator.h>

class VariableNameValidator1 : public telm::pendio::InputValidator {
 public:
  using NamesFunc = std::function<QStringList()>;

  // names_func supplies the names in use at every check; it may be empty.
  explicit VariableNameValidator1(NamesFunc names_func = {}, bool is_allow_special = false);

  bool isValid(const std::string& value) override;
  std::string getMessage(const std::string& value) override;

  void updateValue();
  static bool isLanguageFirstChr(const QString& str);

 private:
  bool hasValidLength(const QString& text) const;
  static bool startsWithLetterOrUnderscore(const std::string& value);

  QStringList names_;
  bool is_allow_special_characters_;
  std::size_t min_length_;
  std::size_t max_length_;
  NamesFunc names_func_;
};
