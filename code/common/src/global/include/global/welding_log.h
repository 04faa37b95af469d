#pragma once
// The prefix of every line the plug-in writes through Qt's message functions.
inline constexpr char kWeldingLog[] = "[Welding]->";
