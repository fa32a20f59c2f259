/*
 * Describes serial devices and the programs holding them, reading every fact through a
 * SystemFacts. PortDetails reads the device list and the /dev/serial/by-id and by-path links once,
 * when it is built. detailsOf and entryText then answer from that snapshot and resolve only the
 * asked path again. findPortHolders and findRunning walk the process ids anew on each call, asking
 * for each process's open files or name. ProcSystemFacts reads /proc and /dev directly.
 */
#include "platform/port_details.h"

#include <fcntl.h>
#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "platform/port_mapping.h"

namespace {

// Text from a USB descriptor or a file name on one line: control characters become spaces.
QString oneLine(const QString& text) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format ||
            c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // simplified() trims the ends and folds each run of whitespace, including the spaces made
    // above, into one space, so a trailing newline disappears.
    return line.simplified();
}

// A chip name from the table wins when the USB ids are listed. Otherwise maker and product are
// joined, with two exceptions: a product that already starts with the maker's name (case ignored)
// stands alone, and either text is used alone when the other is empty. Maker "Ab" with product "Ab
// Bridge" gives "Ab Bridge"; with product "Bridge" it gives "Ab Bridge".
QString adapterName(const SerialDeviceInfo& info) {
    if (info.hasIds) {
        const QString chip = knownCableChip(info.vendorId, info.productId);
        if (!chip.isEmpty()) return chip;
    }
    const QString maker = oneLine(info.manufacturer);
    const QString product = oneLine(info.description);
    if (maker.isEmpty()) return product;
    if (product.isEmpty() || product.startsWith(maker, Qt::CaseInsensitive))
        return product.isEmpty() ? maker : product;
    return maker + QLatin1Char(' ') + product;
}

// The real device of each link of a /dev/serial folder -> the link's name.
QMap<QString, QString> namesByDevice(SystemFacts& facts, const QString& folder) {
    QMap<QString, QString> names;
    const QMap<QString, QString> links = facts.linksIn(folder);
    // A QMap iterates in key order, so when several links point at one device, the alphabetically
    // first link name is kept.
    for (auto it = links.constBegin(); it != links.constEnd(); ++it)
        if (!names.contains(it.value())) names.insert(it.value(), it.key());
    return names;
}

const char* const kRuleFile = "70-korva77.rules";

}  // namespace

QMap<QString, QString> ProcSystemFacts::linksIn(const QString& folder) {
    QMap<QString, QString> links;
    // QDir::System lets links to device nodes be listed. Entries that are not links are skipped,
    // and links that resolve to nothing are dropped.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::System | QDir::Files);
    for (const QFileInfo& entry : entries) {
        if (!entry.isSymLink()) continue;
        const QString target = entry.canonicalFilePath();
        if (!target.isEmpty()) links.insert(entry.fileName(), target);
    }
    return links;
}

QString ProcSystemFacts::realPath(const QString& path) {
    const QString real = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so such a path is handed back
    // unchanged.
    return real.isEmpty() ? path : real;
}

bool ProcSystemFacts::exists(const QString& path) { return QFileInfo::exists(path); }

QList<qint64> ProcSystemFacts::processIds() {
    QList<qint64> ids;
    const QStringList names = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs);
    for (const QString& name : names) {
        bool ok = false;
        const qint64 pid = name.toLongLong(&ok);
        if (ok && pid > 0) ids << pid;
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

QStringList ProcSystemFacts::openFilesOf(qint64 pid) {
    QStringList files;
    // Each entry of /proc/<pid>/fd is a link named by descriptor number, and symLinkTarget() gives
    // the file it points at.
    const QDir folder(QStringLiteral("/proc/%1/fd").arg(pid));
    const QStringList descriptors = folder.entryList(QDir::System | QDir::Files);
    for (const QString& descriptor : descriptors) {
        const QString target = QFileInfo(folder.filePath(descriptor)).symLinkTarget();
        if (!target.isEmpty()) files << target;
    }
    return files;
}

namespace {

// The kernel's record of a process (/proc/<pid>/cmdline, comm): at most `limit` bytes, read
// once without blocking. These are not files of the user, and this layer sits below the
// careful file access of the program, so it reads them itself.
QByteArray readProcessRecord(const QString& path, int limit) {
    // O_NONBLOCK keeps the read from waiting, and O_CLOEXEC keeps the descriptor out of child
    // processes. A single read takes up to limit bytes, and a failed open or read gives empty
    // bytes.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return QByteArray();
    QByteArray bytes(limit, '\0');
    const ssize_t got = ::read(fd, bytes.data(), size_t(limit));
    ::close(fd);
    bytes.resize(got > 0 ? int(got) : 0);
    return bytes;
}

}  // namespace

// The first word of the command line (readable for every process), else the kernel's name.
QString ProcSystemFacts::processName(qint64 pid) {
    // cmdline holds the arguments separated by NUL bytes, and the text before the first NUL,
    // without its folder, is the program: "/usr/bin/gpsd\0-n\0" gives "gpsd". An empty cmdline
    // falls back to comm, whose trailing newline oneLine removes.
    const QByteArray line = readProcessRecord(QStringLiteral("/proc/%1/cmdline").arg(pid), 4096);
    const QString name =
        QFileInfo(QString::fromLocal8Bit(line.left(line.indexOf('\0')))).fileName();
    if (!name.isEmpty()) return oneLine(name);
    return oneLine(
        QString::fromLocal8Bit(readProcessRecord(QStringLiteral("/proc/%1/comm").arg(pid), 64)));
}

QString knownCableChip(quint16 vendorId, quint16 productId) {
    struct Chip {
        quint16 vendor;
        quint16 product;
        const char* name;
    };
    static const Chip chips[] = {
        {0x067b, 0x2303, "Prolific PL2303"},     {0x067b, 0x23a3, "Prolific PL2303GC"},
        {0x067b, 0x23b3, "Prolific PL2303GB"},   {0x067b, 0x23c3, "Prolific PL2303GT"},
        {0x067b, 0x23d3, "Prolific PL2303GL"},   {0x067b, 0x23e3, "Prolific PL2303GE"},
        {0x067b, 0x23f3, "Prolific PL2303GS"},   {0x1a86, 0x7523, "WCH CH340"},
        {0x1a86, 0x7522, "WCH CH340"},           {0x1a86, 0x5523, "WCH CH341"},
        {0x10c4, 0xea60, "Silicon Labs CP210x"}, {0x0403, 0x6001, "FTDI FT232"},
        {0x0403, 0x6015, "FTDI FT-X"},
    };
    for (const Chip& chip : chips)
        if (chip.vendor == vendorId && chip.product == productId)
            return QString::fromLatin1(chip.name);
    return QString();
}

// The devices and link names are read only here, so a device plugged in later stays unknown to
// this object.
PortDetails::PortDetails(SystemFacts& facts)
    : facts_(facts),
      devices_(facts.serialDevices()),
      byId_(namesByDevice(facts, QStringLiteral("/dev/serial/by-id"))),
      byPath_(namesByDevice(facts, QStringLiteral("/dev/serial/by-path"))) {}

QString PortDetails::detailsOf(const QString& devicePath) const {
    if (devicePath.isEmpty()) return QString();
    const QString real = facts_.realPath(devicePath);
    const SerialDeviceInfo* info = nullptr;
    // A device may be listed under its real path or under the path asked for. When several entries
    // match, the last one in the list is used.
    for (const SerialDeviceInfo& device : devices_)
        if (device.device == real || device.device == devicePath) info = &device;
    QStringList parts;
    bool hasSerialNumber = false;
    if (info) {
        const QString name = adapterName(*info);
        if (!name.isEmpty()) parts << name;
        if (info->hasIds) parts << QString::asprintf("%04x:%04x", info->vendorId, info->productId);
        hasSerialNumber = !oneLine(info->serialNumber).isEmpty();
    }
    // Adapters without a serial number share one by-id name (the last one plugged in
    // takes it): their USB socket tells them apart.
    const QString byId = byId_.value(real);
    const QString byPath = byPath_.value(real);
    // With a serial number, the by-id name tells adapters apart and is used. Without one, the
    // by-path name is used, falling back to by-id when there is no by-path link.
    const QString link = hasSerialNumber || byPath.isEmpty() ? byId : byPath;
    if (!link.isEmpty()) parts << oneLine(link);
    return parts.join(QStringLiteral(", "));
}

QString PortDetails::entryText(int portNumber, const QString& devicePath) const {
    const QString details = detailsOf(devicePath);
    // Nothing known gives "COM1 (/dev/ttyUSB0)", or just "COM1" for an empty path.
    if (details.isEmpty()) return portDisplayName(portNumber, devicePath);
    return QStringLiteral("%1 (%2, %3)").arg(portName(portNumber), devicePath, details);
}

PortHolders findPortHolders(const QString& device, SystemFacts& facts, qint64 self) {
    PortHolders found;
    const QString real = facts.realPath(device);
    QList<PortHolder> known;
    const QList<qint64> ids = facts.processIds();
    for (const qint64 pid : ids) {
        // self is skipped so that this program's own open port is never reported.
        if (pid == self) continue;
        const QStringList files = facts.openFilesOf(pid);
        if (files.contains(real) || files.contains(device)) {
            found.holders << PortHolder{pid, facts.processName(pid)};
            continue;
        }
        // Once a holder is seen, the cable-taking programs are no longer needed, so later
        // processes are not asked their names.
        if (!found.holders.isEmpty()) continue;
        const QString name = facts.processName(pid);
        if (takesProgrammingCables(name)) known << PortHolder{pid, name};
    }
    // Only when no holder is seen do the known cable takers stand in, marked unseen.
    if (found.holders.isEmpty() && !known.isEmpty()) {
        found.holders = known;
        found.seen = false;
    }
    return found;
}

QList<PortHolder> findRunning(const QString& program, SystemFacts& facts) {
    QList<PortHolder> running;
    const QList<qint64> ids = facts.processIds();
    for (const qint64 pid : ids)
        if (facts.processName(pid) == program) running << PortHolder{pid, program};
    return running;
}

bool takesProgrammingCables(const QString& program) {
    return program == QLatin1String("brltty") || program == QLatin1String("gpsd") ||
           program == QLatin1String("ModemManager");
}

bool udevRuleInstalled(SystemFacts& facts) {
    // The rule counts as installed as soon as the file exists in any one of these folders.
    for (const char* folder : {"/etc/udev/rules.d", "/run/udev/rules.d", "/usr/lib/udev/rules.d",
                               "/lib/udev/rules.d", "/usr/local/lib/udev/rules.d"})
        if (facts.exists(
                QStringLiteral("%1/%2").arg(QLatin1String(folder), QLatin1String(kRuleFile))))
            return true;
    return false;
}
