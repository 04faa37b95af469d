#pragma once
// The texts of the legacy result codes, by number.

#include <string>

namespace telm {
namespace legacy {

/// The text of a legacy code; empty for any number without one (negative and
/// out-of-range numbers included).
std::string errorText(int code);

}  // namespace legacy
}  // namespace telm
