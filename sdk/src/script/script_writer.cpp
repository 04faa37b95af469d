/*
 * Composes the text of one named script chunk in a string stream. The constructor writes the def
 * header, append adds a line with a line feed or raw bytes without one, end adds "end", and build
 * closes the chunk and returns the text. The motion and condition builders add nothing and only
 * return the writer for chaining.
 */
#include "script/script_writer.h"

namespace telm {
namespace orvo_sdk {

ScriptWriter::~ScriptWriter() = default;

namespace detail {

ScriptWriter::ScriptWriter(const std::string& chunck_name) { ss_ << "def " << chunck_name << "() \n"; }

ScriptWriter& ScriptWriter::append(const std::string& line) {
  ss_ << line << '\n';
  return *this;
}

ScriptWriter& ScriptWriter::append(const char* buf, std::size_t len) {
  ss_.write(buf, static_cast<std::streamsize>(len));
  return *this;
}

ScriptWriter& ScriptWriter::moveJoint() { return *this; }
ScriptWriter& ScriptWriter::moveLine() { return *this; }
ScriptWriter& ScriptWriter::ifCondition() { return *this; }
ScriptWriter& ScriptWriter::elseCondition() { return *this; }
ScriptWriter& ScriptWriter::elseIfCondition() { return *this; }
ScriptWriter& ScriptWriter::whileCondition() { return *this; }

ScriptWriter& ScriptWriter::end() {
  ss_ << "end\n";
  return *this;
}

// Each call appends another "end", so a second build returns text with two closing lines.
std::string ScriptWriter::build() {
  end();  // through the virtual operation, as a subclass may extend it
  return ss_.str();
}

}  // namespace detail
}  // namespace orvo_sdk
}  // namespace telm
