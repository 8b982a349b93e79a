/*
 * Declares the service that gives a hashed machine id and the host name.
 */
#pragma once

#include "entry/NativeServices.h"

class QtDeviceInfo : public native::DeviceInfo {
public:
    QString machineId() const override;
    QString computerName() const override;
};
