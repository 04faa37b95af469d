#include "orvo/error_stack.h"

#include <algorithm>
#include <iterator>

namespace telm {
namespace error_stack {
namespace {

struct ErrorText {
  int code;
  const char* text;
};

constexpr ErrorText kErrorTexts[] = {
#define TELM_ERROR_ROW(code, name, text) {code, text},
#include "orvo/error_texts.def"
#undef TELM_ERROR_ROW
};

}  // namespace

const char* errorCode2Str(int err_code) {
  const auto* row = std::find_if(std::begin(kErrorTexts), std::end(kErrorTexts),
                                 [err_code](const ErrorText& r) { return r.code == err_code; });
  // The last row (TELM_MAX_ERROR_CODE) is the text of every unknown code.
  return row != std::end(kErrorTexts) ? row->text : std::prev(std::end(kErrorTexts))->text;
}

}  // namespace error_stack
}  // namespace telm
