#pragma once
// Controller message and error codes and their English text templates.

#include "orvo/orvo_export.h"

namespace telm {
namespace error_stack {

enum ErrorCodes : int {
#define TELM_ERROR_ROW(code, name, text) name = code,
#include "orvo/error_texts.def"
#undef TELM_ERROR_ROW
};

/// The text template of err_code, or "Max error code" for a code without a
/// row. Never null; the text has static lifetime. Thread-safe.
ORVO_API const char* errorCode2Str(int err_code);

}  // namespace error_stack
}  // namespace telm
