/*
 * Maps port numbers to device paths and builds and parses the COM texts that port lists show.
 */
#include "platform/port_mapping.h"

#include "platform/settings_store.h"

QString devicePathForPort(int portNumber, SettingsStore& settings) {
    if (portNumber < kFirstPort || portNumber > kLastPort) return QString();
    const QString configured =
        settings.read(QStringLiteral("Ports/COM%1").arg(portNumber)).trimmed();
    // A configured entry wins. Otherwise COM3 gives /dev/ttyUSB2, COM20 gives /dev/ttyACM3 and
    // COM40 gives /dev/ttyS7.
    if (!configured.isEmpty()) return configured;
    if (portNumber <= 16) return QStringLiteral("/dev/ttyUSB%1").arg(portNumber - 1);
    if (portNumber <= 32) return QStringLiteral("/dev/ttyACM%1").arg(portNumber - 17);
    if (portNumber <= 64) return QStringLiteral("/dev/ttyS%1").arg(portNumber - 33);
    return QString();
}

QString portName(int portNumber) { return QStringLiteral("COM%1").arg(portNumber); }

QString portDisplayName(int portNumber, const QString& devicePath) {
    const QString name = portName(portNumber);
    return devicePath.isEmpty() ? name : QStringLiteral("%1 (%2)").arg(name, devicePath);
}

int portNumberOfEntry(const QString& entry) {
    int number = 0;
    for (const QChar c : entry.mid(3)) {
        if (!c.isDigit()) break;
        number = number * 10 + c.digitValue();
        // Stops once the value passes 9999, so a long digit run cannot overflow. "COM" with no
        // digits after it gives 0.
        if (number > 9999) break;
    }
    return number;
}
