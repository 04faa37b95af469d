#ifndef ORVO_C_REGISTER_CONTROL_C_H
#define ORVO_C_REGISTER_CONTROL_C_H
/* Registers, named variables, watchdogs and Modbus signals of the controller
 * (handle from rpc_getRegisterControl). Setters return the controller's int.
 * Text results are copied without a terminating zero byte (pass a zeroed buffer
 * longer than the text); list results copy every value the controller returns
 * (size `result` for the largest answer). Functions with a `result` buffer
 * return 0, or -1 without a request (error -14) when `result` is NULL. */

#include "orvo_c/type_def_c.h"

ORVO_C_BEGIN

ORVO_C_API BOOL getBoolInput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setBoolInput(REGISTER_CONTROL_HANDLER h, uint32_t address, BOOL value);
ORVO_C_API int getInt32Input(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setInt32Input(REGISTER_CONTROL_HANDLER h, uint32_t address, int value);
ORVO_C_API float getFloatInput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setFloatInput(REGISTER_CONTROL_HANDLER h, uint32_t address, float value);
ORVO_C_API double getDoubleInput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setDoubleInput(REGISTER_CONTROL_HANDLER h, uint32_t address, double value);
ORVO_C_API BOOL getBoolOutput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setBoolOutput(REGISTER_CONTROL_HANDLER h, uint32_t address, BOOL value);
ORVO_C_API int getInt32Output(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setInt32Output(REGISTER_CONTROL_HANDLER h, uint32_t address, int value);
ORVO_C_API float getFloatOutput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setFloatOutput(REGISTER_CONTROL_HANDLER h, uint32_t address, float value);
ORVO_C_API double getDoubleOutput(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setDoubleOutput(REGISTER_CONTROL_HANDLER h, uint32_t address, double value);
ORVO_C_API int16_t getInt16Register(REGISTER_CONTROL_HANDLER h, uint32_t address);
ORVO_C_API int setInt16Register(REGISTER_CONTROL_HANDLER h, uint32_t address, int16_t value);

ORVO_C_API BOOL variableUpdated(REGISTER_CONTROL_HANDLER h, const char* key, uint64_t since);
ORVO_C_API BOOL hasNamedVariable(REGISTER_CONTROL_HANDLER h, const char* key);
/* result: the type name, no terminator */
ORVO_C_API int getNamedVariableType(REGISTER_CONTROL_HANDLER h, const char* key, char* result);
ORVO_C_API BOOL getBool(REGISTER_CONTROL_HANDLER h, const char* key, BOOL default_value);
ORVO_C_API int setBool(REGISTER_CONTROL_HANDLER h, const char* key, BOOL value);
/* default_value: sz bytes; result: every byte of the answer (no count is returned) */
ORVO_C_API int getVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* default_value, char* result, int sz);
/* value: sz bytes */
ORVO_C_API int setVecChar(REGISTER_CONTROL_HANDLER h, const char* key, const char* value, int sz);
ORVO_C_API int getInt32(REGISTER_CONTROL_HANDLER h, const char* key, int default_value);
ORVO_C_API int setInt32(REGISTER_CONTROL_HANDLER h, const char* key, int value);
/* Not provided: 6 (ORVO_NOT_IMPLETEMENT), arguments untouched (a NULL handle: -14). */
ORVO_C_API int getVecInt32(REGISTER_CONTROL_HANDLER h, const char* key, int32_t* default_value, int* result);
ORVO_C_API int setVecInt32(REGISTER_CONTROL_HANDLER h, const char* key, int32_t* value);
ORVO_C_API float getFloat(REGISTER_CONTROL_HANDLER h, const char* key, float default_value);
ORVO_C_API int setFloat(REGISTER_CONTROL_HANDLER h, const char* key, float value);
/* Not provided: 6 (ORVO_NOT_IMPLETEMENT), arguments untouched (a NULL handle: -14). */
ORVO_C_API int getVecFloat(REGISTER_CONTROL_HANDLER h, const char* key, const float* default_value, float* result);
ORVO_C_API int setVecFloat(REGISTER_CONTROL_HANDLER h, const char* key, const float* value);
ORVO_C_API double getDouble(REGISTER_CONTROL_HANDLER h, const char* key, double default_value);
ORVO_C_API int setDouble(REGISTER_CONTROL_HANDLER h, const char* key, double value);
/* Not provided: 6 (ORVO_NOT_IMPLETEMENT), arguments untouched (a NULL handle: -14). */
ORVO_C_API int getVecDouble(REGISTER_CONTROL_HANDLER h, const char* key, const double* default_value, double* result);
ORVO_C_API int setVecDouble(REGISTER_CONTROL_HANDLER h, const char* key, const double* value);
/* result: the text, no terminator */
ORVO_C_API int getString(REGISTER_CONTROL_HANDLER h, const char* key, const char* default_value, char* result);
ORVO_C_API int setString(REGISTER_CONTROL_HANDLER h, const char* key, const char* value);
ORVO_C_API int clearNamedVariable(REGISTER_CONTROL_HANDLER h, const char* key);

ORVO_C_API int setWatchDog(REGISTER_CONTROL_HANDLER h, const char* key, double timeout, int action);
ORVO_C_API int getWatchDogAction(REGISTER_CONTROL_HANDLER h, const char* key);
ORVO_C_API int getWatchDogTimeout(REGISTER_CONTROL_HANDLER h, const char* key);

ORVO_C_API int modbusAddSignal(REGISTER_CONTROL_HANDLER h, const char* device_info, int slave_number,
                               int signal_address, int signal_type, const char* signal_name, BOOL sequential_mode);
ORVO_C_API int modbusDeleteSignal(REGISTER_CONTROL_HANDLER h, const char* signal_name);
ORVO_C_API int modbusDeleteAllSignals(REGISTER_CONTROL_HANDLER h);
ORVO_C_API int modbusGetSignalStatus(REGISTER_CONTROL_HANDLER h, const char* signal_name);
/* Not provided: 6 (ORVO_NOT_IMPLETEMENT), arguments untouched (a NULL handle: -14). */
ORVO_C_API int modbusGetSignalNames(REGISTER_CONTROL_HANDLER h, char** result);
/* result: one int per signal */
ORVO_C_API int modbusGetSignalTypes(REGISTER_CONTROL_HANDLER h, int* result);
ORVO_C_API int modbusGetSignalValues(REGISTER_CONTROL_HANDLER h, int* result);
ORVO_C_API int modbusGetSignalErrors(REGISTER_CONTROL_HANDLER h, int* result);
/* data: sz bytes */
ORVO_C_API int modbusSendCustomCommand(REGISTER_CONTROL_HANDLER h, const char* IP, int slave_number,
                                       int function_code, uint8_t* data, int sz);
ORVO_C_API int modbusSetDigitalInputAction(REGISTER_CONTROL_HANDLER h, const char* robot_name,
                                           const char* signal_name, StandardInputAction_C action);
ORVO_C_API int modbusSetOutputRunstate(REGISTER_CONTROL_HANDLER h, const char* robot_name, const char* signal_name,
                                       StandardOutputRunState_C runstate);
ORVO_C_API int modbusSetOutputSignal(REGISTER_CONTROL_HANDLER h, const char* signal_name, uint16_t value);
ORVO_C_API int modbusSetOutputSignalPulse(REGISTER_CONTROL_HANDLER h, const char* signal_name, uint16_t value,
                                          double duration);
ORVO_C_API int modbusSetSignalUpdateFrequency(REGISTER_CONTROL_HANDLER h, const char* signal_name,
                                              int update_frequency);
ORVO_C_API int modbusGetSignalIndex(REGISTER_CONTROL_HANDLER h, const char* signal_name);
ORVO_C_API int modbusGetSignalError(REGISTER_CONTROL_HANDLER h, const char* signal_name);
ORVO_C_API int getModbusDeviceStatus(REGISTER_CONTROL_HANDLER h, const char* device_name);

ORVO_C_END

#endif /* ORVO_C_REGISTER_CONTROL_C_H */
