#pragma once
// The power-source driver interface. The welder manager holds the driver of
// the family that the instruction generation needs; the control operations of
// the families come with their drivers.

#include "common/metatype/welding_machine.h"

#include <memory>
#include <string>

class AbstractWelder {
public:
    // Results of every driver operation.
    enum ErrorCode {
        ErrorCode_OK = 0,
        ErrorCode_InvalidDeviceType = -1,
        ErrorCode_NoObjectCreated = -2,
        ErrorCode_ConnectionFailure = -3,
        ErrorCode_Unconnected = -4,
        ErrorCode_ModbusSendError = -5,
        ErrorCode_UnknownMode = -6,
        ErrorCode_WrongValue = -7,
        ErrorCode_UnsupportedCommMode = -8,
        ErrorCode_IOReadError = -9,
        ErrorCode_IOWriteError = -10,
        ErrorCode_CreateModbusSignal = -11,
    };

    // Logs the service's extension directory, where the driver's files live.
    explicit AbstractWelder(const WelderType& type);
    virtual ~AbstractWelder() = default;
    AbstractWelder(const AbstractWelder&) = delete;
    AbstractWelder& operator=(const AbstractWelder&) = delete;

    WelderType type() const { return type_; }
    const std::string& workspace() const { return workspace_; }

private:
    std::string workspace_;
    WelderType type_;
};

using AbstractWelderPtr = std::shared_ptr<AbstractWelder>;
