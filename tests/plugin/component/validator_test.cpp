// The keyboard's name check: in use, length, first character, special characters, messages.
#include "input_validator/variable_name_validator1.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The three messages getMessage gives for the failures the table checks. Rows that fail on a
// special character expect an empty message, so not every rejection carries one.
const std::string kLength = "Error: The value is between 1 and 24 in length.";
const std::string kFirst = "Error: The value starts with an underline, natural language, or letter.";
const std::string kInUse = "Error: Variable name already exists.";

// Builds a string from times copies of unit. With times at zero or below, the loop never runs and
// the result is empty.
std::string repeat(const char* unit, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += unit;
  return out;
}

struct Case {
  std::string value;
  bool valid;
  std::string message;
};

TEST(VariableNameValidator1, Table) {
  QStringList in_use{"Weld", "焊接"};
  // The lambda captures in_use by reference, so whatever the list holds at the moment of a check
  // is what that check sees. The false second argument makes this validator reject special
  // characters.
  VariableNameValidator1 strict([&in_use] { return in_use; }, false);
  const std::string cjk24 = repeat("焊", 24);
  // Each of these characters is three UTF-8 bytes, so 24 of them make 72 bytes. Because the table
  // expects that row to pass, the 1 to 24 limit must count characters, not bytes.
  ASSERT_EQ(cjk24.size(), 72u);
  // The empty value yields the length message, not the first-character one, so length is reported
  // first. Rows with a special character fail without any message.
  const Case cases[] = {
      {"", false, kLength},
      {std::string(24, 'a'), true, ""},
      {std::string(25, 'a'), false, kLength},
      {cjk24, true, ""},
      {repeat("焊", 25), false, kLength},
      {"_weld", true, ""},
      {"Weld1", true, ""},
      {"焊缝", true, ""},
      {"용접", true, ""},
      {"Сварка", true, ""},
      {"1weld", false, kFirst},
      {"-weld", false, kFirst},
      {"Weld", false, kInUse},
      {"weld", true, ""},  // case-sensitive
      {"焊接", false, kInUse},
      {"a.b", false, ""},
      {"a b", false, ""},
      {"a\\b", false, ""},
      {"a/b", false, ""},
      {"a\xE2\x80\xB0" "b", false, ""},
      {"a\xEF\xBF\xA5" "b", false, ""},
      {"a_b9", true, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(strict.isValid(c.value), c.valid) << c.value;
    EXPECT_EQ(strict.getMessage(c.value), c.message) << c.value;
  }
}

TEST(VariableNameValidator1, SpecialCharactersAllowed) {
  // An empty callback means no names are in use. The true argument lets special characters pass
  // inside a name, but "#x" still fails on its first character.
  VariableNameValidator1 lenient({}, true);
  for (const char* name : {"a.b", "a b", "a\\b", "x#(1)"}) {
    EXPECT_TRUE(lenient.isValid(name)) << name;
    EXPECT_EQ(lenient.getMessage(name), "") << name;
  }
  EXPECT_FALSE(lenient.isValid("#x"));
}

// The validator fetches names in use at each check, not once. Adding "Skill" and then clearing the
// list flips the result each time. A default-constructed validator accepts the name.
TEST(VariableNameValidator1, NamesInUseAreFetchedAtEveryCheck) {
  QStringList in_use;
  VariableNameValidator1 validator([&in_use] { return in_use; }, true);
  EXPECT_TRUE(validator.isValid("Skill"));
  in_use << "Skill";
  EXPECT_FALSE(validator.isValid("Skill"));
  EXPECT_EQ(validator.getMessage("Skill"), kInUse);
  in_use.clear();
  EXPECT_TRUE(validator.isValid("Skill"));

  VariableNameValidator1 without_callback;
  EXPECT_TRUE(without_callback.isValid("Skill"));
}

TEST(VariableNameValidator1, LanguageFirstCharacter) {
  EXPECT_FALSE(VariableNameValidator1::isLanguageFirstChr(""));
  // Only the first character decides: "焊x" passes on its leading 焊.
  EXPECT_TRUE(VariableNameValidator1::isLanguageFirstChr(QString::fromUtf8("焊x")));
  EXPECT_TRUE(VariableNameValidator1::isLanguageFirstChr(QString::fromUtf8("\xE0\xA0\x80")));  // U+0800
  EXPECT_FALSE(VariableNameValidator1::isLanguageFirstChr("a"));
  EXPECT_FALSE(VariableNameValidator1::isLanguageFirstChr(QString::fromUtf8("\xE9\xBE\xA6")));  // U+9FA6
}

}  // namespace
