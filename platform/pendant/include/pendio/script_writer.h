#pragma once
// Collects the robot program's script text.
#include <string>

#include <pendio/fwd.h>

namespace telm::pendio {

class ScriptWriter {
 public:
  virtual ~ScriptWriter() = default;
  // Appends one line (UTF-8) to the node's script, in call order.
  virtual void appendLine(const std::string& line) = 0;
};

}  // namespace telm::pendio
