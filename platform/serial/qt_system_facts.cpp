/*
 * Lists the serial devices QSerialPortInfo reports and holds the system facts and driver tuning in
 * force. Each is a pointer that starts at a file-scope default; a setter can swap it, and passing
 * nullptr restores the default.
 */
#include "platform/serial/qt_system_facts.h"

#include <QFileInfo>
#include <QSerialPortInfo>

#include "platform/serial_port.h"

QList<SerialDeviceInfo> QtSystemFacts::serialDevices() {
    QList<SerialDeviceInfo> devices;
    const QList<QSerialPortInfo> ports = QSerialPortInfo::availablePorts();
    for (const QSerialPortInfo& port : ports) {
        SerialDeviceInfo info;
        info.device = port.systemLocation();
        info.manufacturer = port.manufacturer();
        info.description = port.description();
        info.serialNumber = port.serialNumber();
        // Vendor and product ids are copied even when unknown; hasIds tells whether both can be
        // trusted.
        info.hasIds = port.hasVendorIdentifier() && port.hasProductIdentifier();
        info.vendorId = port.vendorIdentifier();
        info.productId = port.productIdentifier();
        devices << info;
    }
    return devices;
}

namespace {

// USB adapters (ttyUSB, ttyACM: their sysfs device sits below a USB device) are asked for
// low latency; the system's own UARTs are left alone.
class UsbLowLatency : public SerialDriverTuning {
public:
    void deviceOpened(int fd, const QString& device) override {
        // For example, /dev/ttyUSB0 becomes /sys/class/tty/ttyUSB0/device with links resolved.
        // When that link is missing, the path is empty and low latency is never asked for.
        const QString sysfs =
            QFileInfo(QStringLiteral("/sys/class/tty/%1/device").arg(QFileInfo(device).fileName()))
                .canonicalFilePath();
        if (sysfs.contains(QLatin1String("/usb"))) setLowLatency(fd);
    }
};

QtSystemFacts runningSystem;
SystemFacts* currentFacts = &runningSystem;
UsbLowLatency usbLowLatency;
SerialDriverTuning* currentTuning = &usbLowLatency;

}  // namespace

namespace platform {

SystemFacts& systemFacts() { return *currentFacts; }
void setSystemFacts(SystemFacts* facts) { currentFacts = facts ? facts : &runningSystem; }
SerialDriverTuning& driverTuning() { return *currentTuning; }
void setDriverTuning(SerialDriverTuning* tuning) {
    currentTuning = tuning ? tuning : &usbLowLatency;
}

}  // namespace platform
