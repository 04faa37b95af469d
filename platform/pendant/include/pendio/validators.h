/*
 * Range checks for the number keyboards' text: a strict parse turns the whole text into one
 * number, then the value is compared with a range that is either fixed at construction or fetched
 * from a function on every call. getMessage runs the same check again and returns an empty string
 * for accepted text, otherwise a message naming the range with its brackets.
 */
#pragma once
// The kit's range validators for number keyboards.
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>

#include <pendio/input_validator.h>

namespace telm::pendio {

namespace detail {
// Whole text is one finite number (surrounding blanks allowed).
inline bool parseDouble(const std::string& text, double& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  // errno is cleared so that ERANGE afterwards can only come from this strtod call; "1e999"
  // overflows and is refused, as are "inf" and "nan" through the finiteness check, and an empty
  // text through end == begin.
  errno = 0;
  out = std::strtod(begin, &end);
  if (end == begin || errno == ERANGE || !std::isfinite(out)) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}
inline bool parseLong(const std::string& text, long long& out) {
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  out = std::strtoll(begin, &end, 10);
  if (end == begin || errno == ERANGE) return false;
  while (*end == ' ' || *end == '\t') ++end;
  return *end == '\0';
}
// Shortest decimal form for messages: to_string gives six decimals, then trailing zeros and a bare
// point are dropped, so 0.5 gives "0.500000" then "0.5", and 10 gives "10." then "10".
inline std::string numberText(double v) {
  std::string s = std::to_string(v);
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace detail

// Accepts numbers within [min, max]; each bound included or not. The range is fixed or asked
// from a function at every validation.
class DoubleRangeValidator : public InputValidator {
 public:
  struct Range {
    double min;
    double max;
    bool minIncluded = true;
    bool maxIncluded = true;
  };
  using RangeFunction = std::function<Range()>;

  DoubleRangeValidator(double min, double max, bool minIncluded = true, bool maxIncluded = true)
      : fixed_{min, max, minIncluded, maxIncluded} {}
  explicit DoubleRangeValidator(RangeFunction range) : range_(std::move(range)) {}

  // A range function, when set, wins over fixed_, which then stays {0, 0}.
  Range range() const { return range_ ? range_() : fixed_; }

  bool isValid(const std::string& value) override {
    double v = 0;
    if (!detail::parseDouble(value, v)) return false;
    const Range r = range();
    // With the range {0, 1, true, false}, "1" is refused and the message reads "Value must be in
    // range [0, 1)".
    const bool aboveMin = r.minIncluded ? v >= r.min : v > r.min;
    const bool belowMax = r.maxIncluded ? v <= r.max : v < r.max;
    return aboveMin && belowMax;
  }

  std::string getMessage(const std::string& value) override {
    if (isValid(value)) return {};
    const Range r = range();
    return "Value must be in range " + std::string(r.minIncluded ? "[" : "(") +
           detail::numberText(r.min) + ", " + detail::numberText(r.max) + (r.maxIncluded ? "]" : ")");
  }

 private:
  Range fixed_{0, 0};
  RangeFunction range_;
};

// Accepts whole numbers within [min, max], fixed or asked from a function at every validation.
class IntegerRangeValidator : public InputValidator {
 public:
  using RangeFunction = std::function<std::pair<int, int>()>;

  IntegerRangeValidator(int min, int max) : fixed_(min, max) {}
  explicit IntegerRangeValidator(RangeFunction range) : range_(std::move(range)) {}

  std::pair<int, int> range() const { return range_ ? range_() : fixed_; }

  bool isValid(const std::string& value) override {
    long long v = 0;
    if (!detail::parseLong(value, v)) return false;
    const auto r = range();
    return v >= r.first && v <= r.second;
  }

  std::string getMessage(const std::string& value) override {
    if (isValid(value)) return {};
    const auto r = range();
    return "Value must be in range [" + std::to_string(r.first) + ", " + std::to_string(r.second) + "]";
  }

 private:
  std::pair<int, int> fixed_{0, 0};
  RangeFunction range_;
};

}  // namespace telm::pendio
