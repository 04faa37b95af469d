#pragma once
// Every interface of the pendant kit in one include.
#include <pendio/api_provider.h>
#include <pendio/application_api.h>
#include <pendio/creation_context.h>
#include <pendio/data_model.h>
#include <pendio/input_validator.h>
#include <pendio/installation_node.h>
#include <pendio/io_model.h>
#include <pendio/keyboard_manager.h>
#include <pendio/program_node.h>
#include <pendio/script_writer.h>
#include <pendio/singleton.h>
#include <pendio/system_api.h>
#include <pendio/undo_redo_manager.h>
#include <pendio/units.h>
#include <pendio/user_interaction.h>
#include <pendio/validators.h>
