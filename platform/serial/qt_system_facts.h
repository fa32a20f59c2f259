#pragma once
// The running system's facts about serial devices: /proc and /dev (ProcSystemFacts) with the
// serial devices QSerialPortInfo lists.
#include "platform/port_details.h"

class QtSystemFacts : public ProcSystemFacts {
public:
    QList<SerialDeviceInfo> serialDevices() override;
};
