#pragma once
// Whole-file replacement that never leaves a truncated file behind: the text
// goes to a temporary file in the target's folder, which is then renamed over
// the target. On any failure the previous file stays as it was.

#include <cstddef>
#include <functional>
#include <string>

namespace atomic_file {

// Writes text to path atomically; false when the temporary file cannot be
// created or written, or the rename fails. The folder must exist.
bool writeFileAtomically(const std::string& path, const std::string& text);

// Removes the temporary files that writes into folder left behind when the
// process ended between creating and renaming them (only names of the form
// "<target>.tmp-XXXXXX", only regular files); returns how many went. Call it
// only while no write into the folder is under way.
std::size_t removeStaleTemporaries(const std::string& folder);

// Test hook: called with the temporary file's path once it is written and
// before the rename; returning false abandons the write as a crash or a full
// disk would. Pass an empty function to remove it. Not thread-safe.
using FaultHook = std::function<bool(const std::string& temp_path)>;
void setFaultHookForTesting(FaultHook hook);

}  // namespace atomic_file
