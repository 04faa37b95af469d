#pragma once
// The error-code texts; the class is generated with its table.
#include "error_code/error_translator.h"
