#pragma once
// What the host's keyboards ask of a validator: is the typed text acceptable, and what to show if not.
#include <string>

namespace telm::pendio {

class InputValidator {
 public:
  virtual ~InputValidator() = default;
  // value is UTF-8.
  virtual bool isValid(const std::string& value) = 0;
  // The message shown for a refused value; may be empty.
  virtual std::string getMessage(const std::string& value) = 0;
};

}  // namespace telm::pendio
