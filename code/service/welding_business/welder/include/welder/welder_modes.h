#pragma once
// How a power source is reached and the working modes it can be put in.

enum WelderCommMode : int {
    WelderCommMode_Unknown = -1,
    WelderCommMode_ModbusTcp = 0,
    WelderCommMode_IO = 1,
};

enum WelderWorkingMode : int {
    WelderWorkingMode_Standard = 0,
    WelderWorkingMode_PulsedArc = 1,
    WelderWorkingMode_JobMode = 2,
    WelderWorkingMode_Separation = 3,
    WelderWorkingMode_Discontinuous = 4,
};
