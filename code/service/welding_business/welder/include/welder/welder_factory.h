#pragma once
// Creates the driver of a power-source family.

#include "welder/abstract_welder.h"

class WelderFactory {
public:
    // The driver of an Aotai, Megmeet or Cloos source; empty for any other value.
    static AbstractWelderPtr createWelder(WelderType type);
};
