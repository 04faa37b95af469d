#pragma once
// Fixed-width aliases of the handle API and its context handle.

#include <cstdint>

typedef std::int16_t int16;
typedef std::uint8_t uint8;
typedef std::uint16_t uint16;
typedef std::uint32_t uint32;

/// Handle of one context of the handle API.
typedef uint16 RSHD;
