#pragma once
// The text composer of one named script chunk: "def <name>() ", the lines the
// caller appends, and the closing "end", each line ending in a line feed.

#include <sstream>
#include <string>

#include "orvo/orvo_export.h"
#include "orvo_sdk/script.h"

namespace telm {
namespace orvo_sdk {
namespace detail {

class ORVO_API ScriptWriter : public orvo_sdk::ScriptWriter {
 public:
  explicit ScriptWriter(const std::string& chunck_name);

  ScriptWriter& append(const std::string& line) override;
  ScriptWriter& append(const char* buf, std::size_t len) override;
  ScriptWriter& moveJoint() override;
  ScriptWriter& moveLine() override;
  ScriptWriter& ifCondition() override;
  ScriptWriter& elseCondition() override;
  ScriptWriter& elseIfCondition() override;
  ScriptWriter& whileCondition() override;
  ScriptWriter& end() override;

  /// Closes the chunk with "end" and returns the whole text.
  std::string build();

 private:
  std::stringstream ss_;
};

}  // namespace detail
}  // namespace orvo_sdk
}  // namespace telm
