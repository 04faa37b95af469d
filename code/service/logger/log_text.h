#pragma once
// Outside text (request bodies, replies) quoted in log lines: one line,
// control characters and bytes that are not UTF-8 escaped, length capped.

#include <cstddef>
#include <string>
#include <string_view>

inline constexpr std::size_t kLoggedTextLimit = 2048;

// At most max_bytes of the input, escaped (\n, \r, \t, \\ stay readable; other
// control and non-UTF-8 bytes become \xNN); a longer input ends in
// "...(<total> bytes)".
std::string printableExcerpt(std::string_view text, std::size_t max_bytes = kLoggedTextLimit);
