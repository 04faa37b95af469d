#pragma once
// All records, enumerations and constant tables of the weld data model.

#include "common/metatype/craft_param.h"
#include "common/metatype/laser_device_config.h"
#include "common/metatype/meta_instruction.h"
#include "common/metatype/program_event.h"
#include "common/metatype/stop_parameters.h"
#include "common/metatype/weld_flow.h"
#include "common/metatype/welding_curve.h"
#include "common/metatype/welding_machine.h"
