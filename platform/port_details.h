#pragma once
// Ports that explain themselves:
// - what a USB adapter is: maker and product, USB ids and its /dev/serial name, so that the
//   port list reads "COM1 (/dev/ttyUSB0, Prolific PL2303, 067b:2303, usb-Prolific_...-port0)";
// - which program holds a device (found through /proc/*/fd), with what to do about the ones
//   known to take programming cables (brltty, gpsd, ModemManager);
// - whether this program's udev rule is installed, for the permission message.
// The facts come through SystemFacts: ProcSystemFacts reads the running system, the serial
// library adds QSerialPortInfo's values (platform::systemFacts()), tests use doubles.
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

// A serial device as the system lists it (QSerialPortInfo's values).
struct SerialDeviceInfo {
    QString device;        // "/dev/ttyUSB0"
    QString manufacturer;  // "Prolific Technology Inc."
    QString description;   // "USB-Serial Controller"
    QString serialNumber;  // "" when the adapter has none
    bool hasIds = false;   // a USB device: the ids below are known
    quint16 vendorId = 0;
    quint16 productId = 0;
};

class SystemFacts {
public:
    virtual ~SystemFacts() = default;
    // The serial devices the system lists.
    virtual QList<SerialDeviceInfo> serialDevices() = 0;
    // The symbolic links in a folder (/dev/serial/by-id): name -> the real path behind it.
    virtual QMap<QString, QString> linksIn(const QString& folder) = 0;
    // The real path behind a path (links resolved); the path itself when it does not exist.
    virtual QString realPath(const QString& path) = 0;
    virtual bool exists(const QString& path) = 0;
    // The running processes.
    virtual QList<qint64> processIds() = 0;
    // Where the open file descriptors of a process point; empty when they cannot be read
    // (another user's process).
    virtual QStringList openFilesOf(qint64 pid) = 0;
    // The program a process runs ("brltty"), "" when unknown.
    virtual QString processName(qint64 pid) = 0;
};

// The running system through /proc and /dev; serialDevices() is empty (the serial library's
// facts add them).
class ProcSystemFacts : public SystemFacts {
public:
    QList<SerialDeviceInfo> serialDevices() override { return {}; }
    QMap<QString, QString> linksIn(const QString& folder) override;
    QString realPath(const QString& path) override;
    bool exists(const QString& path) override;
    QList<qint64> processIds() override;
    QStringList openFilesOf(qint64 pid) override;
    QString processName(qint64 pid) override;
};

// The chip of the usual programming cables by USB ids ("Prolific PL2303"), "" for others.
QString knownCableChip(quint16 vendorId, quint16 productId);

// The details of the devices for the port list, gathered once from the facts.
class PortDetails {
public:
    explicit PortDetails(SystemFacts& facts);
    // "Prolific PL2303, 067b:2303, usb-Prolific_...-port0" for a USB adapter; "" when nothing
    // is known of the device (not present, not USB).
    QString detailsOf(const QString& devicePath) const;
    // "COM1 (/dev/ttyUSB0, Prolific PL2303, 067b:2303, usb-...)"; portDisplayName() when
    // nothing is known of the device.
    QString entryText(int portNumber, const QString& devicePath) const;

private:
    SystemFacts& facts_;
    QList<SerialDeviceInfo> devices_;
    QMap<QString, QString> byId_;    // real device -> name under /dev/serial/by-id
    QMap<QString, QString> byPath_;  // real device -> name under /dev/serial/by-path
};

// A program that holds a device open.
struct PortHolder {
    qint64 pid = 0;
    QString program;
};

// The processes other than `self` with the device open. When none can be seen (they may
// belong to another user), the running programs known to take cables are given instead, with
// `seen` false.
struct PortHolders {
    QList<PortHolder> holders;
    bool seen = true;
};
PortHolders findPortHolders(const QString& device, SystemFacts& facts, qint64 self);

// The running processes of one program.
QList<PortHolder> findRunning(const QString& program, SystemFacts& facts);

// brltty, gpsd and ModemManager: programs known to take USB serial programming cables.
bool takesProgrammingCables(const QString& program);

// True when this program's udev rule (70-korva77.rules) is in one of udev's rule folders.
bool udevRuleInstalled(SystemFacts& facts);
