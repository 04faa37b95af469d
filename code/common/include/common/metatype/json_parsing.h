#pragma once
// The JSON codecs of every record of the weld data model.

#include "common/metatype/craft_param_json.h"
#include "common/metatype/laser_device_config_json.h"
#include "common/metatype/meta_instruction_json.h"
#include "common/metatype/program_event_json.h"
#include "common/metatype/read_check.h"
#include "common/metatype/stop_parameters_json.h"
#include "common/metatype/weld_flow_json.h"
#include "common/metatype/welding_curve_json.h"
#include "common/metatype/welding_machine_json.h"
