#pragma once
// Random identifiers of the form xxxxxxxx-xxxx-xxxx (digits and both cases of
// letters), marking external-control events. Thread-safe.

#include <string>

std::string get_uuid();
