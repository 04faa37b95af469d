#pragma once
// The TOML value type of the configuration records, declared without pulling
// the TOML library into every user of the records. Keys of a table are kept
// sorted so that written files are stable.

#include <map>
#include <vector>

namespace toml {
struct preserve_comments;
template <typename C, template <typename...> class T, template <typename...> class A>
class basic_value;
}  // namespace toml

using TomlValue = toml::basic_value<toml::preserve_comments, std::map, std::vector>;
