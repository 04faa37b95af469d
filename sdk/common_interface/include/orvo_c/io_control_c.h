/*
 * Declares the C entry points for one robot's IO: how many IO of each kind there are, tool pin
 * direction, input actions and output run states, and analog domains. It also covers setting and
 * reading values one index at a time or as a whole bit set, and the encoder. Every function takes
 * the IO_CONTROL_HANDLER first and, for a single pin, an index. The enumerations come from
 * type_def_c.h. Because a failure returns an ordinary-looking value, a caller must check
 * rpc_errorCode to tell a failure from a real answer.
 */
#ifndef ORVO_C_IO_CONTROL_C_H
#define ORVO_C_IO_CONTROL_C_H
/* Digital and analog IO, input actions, output run states and the encoder of
 * one robot (handle from robot_getIoControl). Every function sends one request
 * and returns the controller's answer: flags as 1/0, enumerations by number,
 * bit sets as the controller's uint32_t. A failed request returns 0 (BOOL
 * results: 1, doubles: 0.0); rpc_errorCode gives its error number. */

#include "orvo_c/type_def_c.h"

/* ORVO_C_BEGIN and ORVO_C_END, from type_def_c.h, bracket every declaration in this header. */
ORVO_C_BEGIN

ORVO_C_API int getStandardDigitalInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getToolDigitalInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getConfigurableDigitalInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getStandardDigitalOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getToolDigitalOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getConfigurableDigitalOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getStandardAnalogInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getToolAnalogInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getStandardAnalogOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getToolAnalogOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getStaticLinkInputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int getStaticLinkOutputNum(IO_CONTROL_HANDLER h);
ORVO_C_API int setToolIoInput(IO_CONTROL_HANDLER h, int index, BOOL input);
/* Returns 1 on failure as well, so a failed query reads as an input pin. */
ORVO_C_API BOOL isToolIoInput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setDigitalInputActionDefault(IO_CONTROL_HANDLER h);
/* Each setter names one pin by index; the standard, tool and configurable families share the
   StandardInputAction_C enumeration. */
ORVO_C_API int setStandardDigitalInputAction(IO_CONTROL_HANDLER h, int index, StandardInputAction_C action);
ORVO_C_API int setToolDigitalInputAction(IO_CONTROL_HANDLER h, int index, StandardInputAction_C action);
ORVO_C_API int setConfigurableDigitalInputAction(IO_CONTROL_HANDLER h, int index, StandardInputAction_C action);
/* On failure these getters return the enumeration member whose number is 0. */
ORVO_C_API StandardInputAction_C getStandardDigitalInputAction(IO_CONTROL_HANDLER h, int index);
ORVO_C_API StandardInputAction_C getToolDigitalInputAction(IO_CONTROL_HANDLER h, int index);
ORVO_C_API StandardInputAction_C getConfigurableDigitalInputAction(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setDigitalOutputRunstateDefault(IO_CONTROL_HANDLER h);
ORVO_C_API int setStandardDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index, StandardOutputRunState_C runstate);
ORVO_C_API int setToolDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index, StandardOutputRunState_C runstate);
ORVO_C_API int setConfigurableDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index,
                                                      StandardOutputRunState_C runstate);
ORVO_C_API StandardOutputRunState_C getStandardDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index);
ORVO_C_API StandardOutputRunState_C getToolDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index);
ORVO_C_API StandardOutputRunState_C getConfigurableDigitalOutputRunstate(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setStandardAnalogOutputRunstate(IO_CONTROL_HANDLER h, int index, StandardOutputRunState_C runstate);
ORVO_C_API int setToolAnalogOutputRunstate(IO_CONTROL_HANDLER h, int index, StandardOutputRunState_C runstate);
ORVO_C_API StandardOutputRunState_C getStandardAnalogOutputRunstate(IO_CONTROL_HANDLER h, int index);
ORVO_C_API StandardOutputRunState_C getToolAnalogOutputRunstate(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setStandardAnalogInputDomain(IO_CONTROL_HANDLER h, int index, int domain);
ORVO_C_API int setToolAnalogInputDomain(IO_CONTROL_HANDLER h, int index, int domain);
/* Domains travel as plain int codes, not an enumeration; a failed domain query returns 0, the same
   as domain code 0. */
ORVO_C_API int getStandardAnalogInputDomain(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int getToolAnalogInputDomain(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setStandardAnalogOutputDomain(IO_CONTROL_HANDLER h, int index, int domain);
ORVO_C_API int setToolAnalogOutputDomain(IO_CONTROL_HANDLER h, int index, int domain);
ORVO_C_API int setToolVoltageOutputDomain(IO_CONTROL_HANDLER h, int domain);
ORVO_C_API int getToolVoltageOutputDomain(IO_CONTROL_HANDLER h);
ORVO_C_API int getStandardAnalogOutputDomain(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int getToolAnalogOutputDomain(IO_CONTROL_HANDLER h, int index);
ORVO_C_API int setStandardDigitalOutput(IO_CONTROL_HANDLER h, int index, BOOL value);
ORVO_C_API int setStandardDigitalOutputPulse(IO_CONTROL_HANDLER h, int index, BOOL value, double duration);
ORVO_C_API int setToolDigitalOutput(IO_CONTROL_HANDLER h, int index, BOOL value);
ORVO_C_API int setToolDigitalOutputPulse(IO_CONTROL_HANDLER h, int index, BOOL value, double duration);
ORVO_C_API int setConfigurableDigitalOutput(IO_CONTROL_HANDLER h, int index, BOOL value);
ORVO_C_API int setConfigurableDigitalOutputPulse(IO_CONTROL_HANDLER h, int index, BOOL value, double duration);
ORVO_C_API int setStandardAnalogOutput(IO_CONTROL_HANDLER h, int index, double value);
ORVO_C_API int setToolAnalogOutput(IO_CONTROL_HANDLER h, int index, double value);
/* A failed single-input read returns 1, so without rpc_errorCode it looks like a set input. */
ORVO_C_API BOOL getStandardDigitalInput(IO_CONTROL_HANDLER h, int index);
/* A failed bit-set read returns 0 with every bit clear, the same as all inputs low. */
ORVO_C_API uint32_t getStandardDigitalInputs(IO_CONTROL_HANDLER h);
ORVO_C_API BOOL getToolDigitalInput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API uint32_t getToolDigitalInputs(IO_CONTROL_HANDLER h);
ORVO_C_API BOOL getConfigurableDigitalInput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API uint32_t getConfigurableDigitalInputs(IO_CONTROL_HANDLER h);
/* A failed analog read returns 0.0, which looks like a plausible reading. */
ORVO_C_API double getStandardAnalogInput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API double getToolAnalogInput(IO_CONTROL_HANDLER h, int index);
/* Output reads follow the input rule: single reads give 1 on failure, bit sets give 0. */
ORVO_C_API BOOL getStandardDigitalOutput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API uint32_t getStandardDigitalOutputs(IO_CONTROL_HANDLER h);
ORVO_C_API BOOL getToolDigitalOutput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API uint32_t getToolDigitalOutputs(IO_CONTROL_HANDLER h);
ORVO_C_API BOOL getConfigurableDigitalOutput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API uint32_t getConfigurableDigitalOutputs(IO_CONTROL_HANDLER h);
ORVO_C_API double getStandardAnalogOutput(IO_CONTROL_HANDLER h, int index);
ORVO_C_API double getToolAnalogOutput(IO_CONTROL_HANDLER h, int index);
/* Static link IO has only these bit-set reads, with no per-index getter. */
ORVO_C_API uint32_t getStaticLinkInputs(IO_CONTROL_HANDLER h);
ORVO_C_API uint32_t getStaticLinkOutputs(IO_CONTROL_HANDLER h);
/* Returns 1 on failure, so a failed query reports an encoder as present. */
ORVO_C_API BOOL hasEncoderSensor(IO_CONTROL_HANDLER h);
ORVO_C_API int setEncDecoderType(IO_CONTROL_HANDLER h, int type, int range_id);
ORVO_C_API int setEncTickCount(IO_CONTROL_HANDLER h, int tick);
/* Both encoder getters return 0 on failure. */
ORVO_C_API int getEncDecoderType(IO_CONTROL_HANDLER h);
ORVO_C_API int getEncTickCount(IO_CONTROL_HANDLER h);
ORVO_C_API int unwindEncDeltaTickCount(IO_CONTROL_HANDLER h, int delta_count);
/* Also returns 1 when the request fails. */
ORVO_C_API BOOL getToolButtonStatus(IO_CONTROL_HANDLER h);

ORVO_C_END

#endif /* ORVO_C_IO_CONTROL_C_H */
