// Ports that explain themselves: what a USB adapter is, who holds a port, why access is
// denied, and the low-latency request on a device that refuses it.
#include "platform/port_details.h"

#include <fcntl.h>
#include <unistd.h>

#include <QFile>
#include <QProcess>
#include <QTest>

#include "core/global_state.h"
#include "link/programming_link.h"
#include "platform/port_mapping.h"
#include "platform/serial_port.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// A pseudo-terminal: the master side kept here, the slave side's path for others to open.
struct Pty {
    // Stays -1 while opening fails, and the destructor closes only a valid descriptor.
    int master = -1;
    // Stays empty if opening, granting or unlocking fails. Tests check it before they use the
    // pseudo-terminal.
    QString slave;
    Pty() {
        // O_NOCTTY stops the test process from taking this as its controlling terminal. O_CLOEXEC
        // keeps the master out of child processes started later, such as the shell in
        // holderOfAPtyIsFound.
        master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
        if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0) return;
        // Reached only after grantpt and unlockpt have both succeeded, so the slave path can be
        // opened by others.
        slave = QString::fromLocal8Bit(::ptsname(master));
    }
    ~Pty() {
        if (master >= 0) ::close(master);
    }
};

// Builds a record the way a USB adapter reports itself, with hasIds set so that the vendor and
// product ids count. Maker and product pass through unchanged, so test data can put control
// characters in them.
SerialDeviceInfo usbDevice(const char* device, const char* maker, const char* product,
                           const char* serial, quint16 vendor, quint16 productId) {
    SerialDeviceInfo info;
    info.device = QString::fromLatin1(device);
    info.manufacturer = QString::fromUtf8(maker);
    info.description = QString::fromUtf8(product);
    info.serialNumber = QString::fromLatin1(serial);
    info.hasIds = true;
    info.vendorId = vendor;
    info.productId = productId;
    return info;
}

// The two link directories whose names entryTexts maps to devices through the fake facts.
const QString kById = QStringLiteral("/dev/serial/by-id");
const QString kByPath = QStringLiteral("/dev/serial/by-path");

}  // namespace

class PortDetailsTest : public QObject {
    Q_OBJECT
private slots:
    // Messages are compared as English text. knownHoldersGetAdvice switches to Chinese part way
    // through, so every test starts again from English here.
    void init() { globalState().EnglishMode = true; }

    // Each row gives the port number, the configured device path and the exact list entry
    // expected. A by-id name is preferred. A device without one falls back to its by-path name. A
    // configured link is resolved, and its target's details are shown.
    void entryTexts_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("entry");
        QTest::newRow("PL2303 with its by-id name")
            << 1 << "/dev/ttyUSB0"
            << "COM1 (/dev/ttyUSB0, Prolific PL2303, 067b:2303, "
               "usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0)";
        QTest::newRow("CH340 without serial number: its by-path name")
            << 2 << "/dev/ttyUSB1"
            << "COM2 (/dev/ttyUSB1, WCH CH340, 1a86:7523, pci-0000:00:14.0-usb-0:2:1.0-port0)";
        QTest::newRow("a second CH340 told apart by its socket")
            << 3 << "/dev/ttyUSB2"
            << "COM3 (/dev/ttyUSB2, WCH CH340, 1a86:7523, pci-0000:00:14.0-usb-0:3:1.0-port0)";
        QTest::newRow("unknown chip: maker and product, control characters dropped")
            << 17 << "/dev/ttyACM0"
            << "COM17 (/dev/ttyACM0, Acme Radio Cable, 1234:abcd)";
        QTest::newRow("configured by-id link: the real device's details")
            << 70 << "/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0"
            << "COM70 (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0, "
               "FTDI FT232, 0403:6001, usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0)";
        QTest::newRow("a UART: nothing more to say") << 33 << "/dev/ttyS0"
                                                     << "COM33 (/dev/ttyS0)";
        // ttyUSB3 is not among the facts' devices, so only the path is shown.
        QTest::newRow("not plugged in") << 4 << "/dev/ttyUSB3"
                                        << "COM4 (/dev/ttyUSB3)";
        // An empty device gives the bare COM name with no parentheses.
        QTest::newRow("no device") << 80 << ""
                                   << "COM80";
    }
    void entryTexts() {
        QFETCH(int, port);
        QFETCH(QString, device);
        QFETCH(QString, entry);
        FakeSystemFacts facts;
        // ttyUSB1 and ttyUSB2 report the same maker, product and ids, so only their by-path names
        // set their entries apart. The ACM device carries a newline and a tab, which the expected
        // entry drops.
        facts.devices = {
            usbDevice("/dev/ttyUSB0", "Prolific Technology Inc.", "USB-Serial Controller D", "",
                      0x067b, 0x2303),
            usbDevice("/dev/ttyUSB1", "1a86", "USB Serial", "", 0x1a86, 0x7523),
            usbDevice("/dev/ttyUSB2", "1a86", "USB Serial", "", 0x1a86, 0x7523),
            usbDevice("/dev/ttyACM0", "Acme\n", "Radio\tCable", "", 0x1234, 0xabcd),
            usbDevice("/dev/ttyUSB5", "FTDI", "FT232R USB UART", "A50285BI", 0x0403, 0x6001),
        };
        // A device without ids: its entry can carry nothing but the path.
        facts.devices << SerialDeviceInfo{QStringLiteral("/dev/ttyS0"), {}, {}, {}, false, 0, 0};
        // The PL2303 has no serial number and no by-path name (a hub that udev cannot name).
        facts.links[kById] = {
            {"usb-Prolific_Technology_Inc._USB-Serial_Controller_D-if00-port0", "/dev/ttyUSB0"},
            {"usb-1a86_USB_Serial-if00-port0", "/dev/ttyUSB2"},
            {"usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB5"},
        };
        facts.links[kByPath] = {
            {"pci-0000:00:14.0-usb-0:2:1.0-port0", "/dev/ttyUSB1"},
            {"pci-0000:00:14.0-usb-0:3:1.0-port0", "/dev/ttyUSB2"},
            {"pci-0000:00:14.0-usb-0:4:1.0-port0", "/dev/ttyUSB5"},
        };
        // Only this link resolves. real maps a link path to the device it points at, so the
        // configured by-id path is shown with ttyUSB5's details.
        facts.real.insert(kById + "/usb-FTDI_FT232R_USB_UART_A50285BI-if00-port0", "/dev/ttyUSB5");
        const PortDetails details(facts);
        // The entry must also parse back to its port number, including the bare "COM80".
        QCOMPARE(details.entryText(port, device), entry);
        // Together with the line above, this keeps entryText and portNumberOfEntry in step for
        // every format of entry.
        QCOMPARE(portNumberOfEntry(entry), port);
    }

    // A child of the test holds the slave side of a pseudo-terminal open: it is found, by
    // its process id and program.
    void holderOfAPtyIsFound() {
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        QProcess child;
        // The shell opens the slave read-write on descriptor 3; $0 is the path given after the
        // script. It prints "held" and then execs sleep. Sleep inherits descriptor 3 and keeps the
        // slave open for up to 30 seconds.
        child.start(QStringLiteral("/bin/sh"),
                    {"-c", "exec 3<>\"$0\"; echo held; exec sleep 30", pty.slave});
        QVERIFY(child.waitForStarted());
        // Waiting for the line makes sure the open has happened before the search runs.
        QVERIFY(child.waitForReadyRead(5000));
        QCOMPARE(child.readAllStandardOutput(), QByteArray("held\n"));

        const qint64 pid = child.processId();
        // "held" comes before the shell becomes sleep: wait for the exec.
        const auto program = [pid]() {
            QFile comm(QStringLiteral("/proc/%1/comm").arg(pid));
            return comm.open(QIODevice::ReadOnly) ? comm.readAll().trimmed() : QByteArray();
        };
        // Until the exec, the child would show up as sh, so the test waits up to 5 seconds for the
        // name to become sleep.
        QTRY_COMPARE_WITH_TIMEOUT(program(), QByteArray("sleep"), 5000);
        ProcSystemFacts facts;
        // The third argument names a process to leave out; here it is the test itself.
        // knownHoldersGetAdvice shows the same with 900.
        const PortHolders found = findPortHolders(pty.slave, facts, ::getpid());
        // The child is stopped before the checks, so a failed check cannot leave sleep running.
        child.kill();
        child.waitForFinished();
        // seen is set because the holder was found through its open files. That differs from a
        // program merely found running, and the message wording depends on it.
        QVERIFY(found.seen);
        QCOMPARE(found.holders.size(), 1);
        QCOMPARE(found.holders[0].pid, pid);
        QCOMPARE(found.holders[0].program, QStringLiteral("sleep"));
        // One holder is shown as its program followed by its process id.
        QCOMPARE(radiolink::portHolderText(found.holders),
                 QStringLiteral("sleep (process %1)").arg(pid));
    }

    // Each row gives the program for process 812, whether its open files can be seen (false stands
    // for another user's process), and the lines expected after the common start. The last row
    // shows that an unlisted program gets no advice line.
    void knownHoldersGetAdvice_data() {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<QString>("lines");
        QTest::newRow("brltty holds it")
            << "brltty" << true
            << "It is held by brltty (process 812).\nbrltty: a braille display driver took the "
               "cable: remove the package brltty (sudo apt remove brltty) or, if you use a "
               "braille display, stop it while programming (sudo systemctl stop brltty).";
        QTest::newRow("gpsd of another user: only seen running")
            << "gpsd" << false
            << "Running, and known to take programming cables: gpsd (process 812).\ngpsd: the "
               "GPS service took the cable: stop it while programming (sudo systemctl stop "
               "gpsd.socket gpsd) or remove the package gpsd.";
        QTest::newRow("ModemManager holds it")
            << "ModemManager" << true
            << "It is held by ModemManager (process 812).\nModemManager: ModemManager is trying "
               "the cable as a modem: install this program's package (its udev rule keeps "
               "ModemManager away from programming cables), wait a minute, or stop it (sudo "
               "systemctl stop ModemManager).";
        QTest::newRow("another program")
            << "minicom" << true << "It is held by minicom (process 812).";
    }
    void knownHoldersGetAdvice() {
        QFETCH(QString, program);
        QFETCH(bool, visible);
        QFETCH(QString, lines);
        FakeSystemFacts facts;
        // Process 700 holds an unrelated terminal, and 900 holds the port but is the process to
        // leave out. Only 812 can be reported.
        facts.programs = {{1, "systemd"}, {700, "bash"}, {812, program}, {900, "korva77"}};
        facts.openFiles[700] = {"/dev/pts/0"};
        facts.openFiles[900] = {"/dev/ttyUSB0"};  // this program, trying the port
        // When it is not visible, 812 lists no open files, so it can only be found by its name
        // among running programs.
        if (visible) facts.openFiles[812] = {"/dev/null", "/dev/ttyUSB0"};
        // The port is given as a by-id link, while holders open the real device. The link must be
        // resolved before open files are compared.
        facts.real.insert("/dev/serial/by-id/usb-cable", "/dev/ttyUSB0");

        const PortHolders found = findPortHolders("/dev/serial/by-id/usb-cable", facts, 900);
        SerialOpenFailure failure;
        failure.cause = SerialOpenCause::InUse;
        failure.portNumber = 1;
        failure.device = QStringLiteral("/dev/ttyUSB0");
        // This reason appears word for word after the device path in the message.
        failure.reason = QStringLiteral("Permission error while locking the device");
        failure.holders = found.holders;
        // With seen false, the "Running, and known to take programming cables" wording is chosen
        // instead of "It is held by".
        failure.holdersSeen = found.seen;
        QCOMPARE(radiolink::portOpenFailureMessage(failure),
                 "Please reselect COM port!\n/dev/ttyUSB0: Permission error while locking the "
                 "device\nThe port is in use by another program. Close that program first.\n" +
                     lines);
        // The Chinese text must still name process 812.
        globalState().EnglishMode = false;
        QVERIFY(
            radiolink::portOpenFailureMessage(failure).contains(QStringLiteral("（进程 812）")));
    }

    // brltty takes some USB adapters away: a missing device names it when it runs.
    void missingDeviceNamesARunningBrltty() {
        FakeSystemFacts facts;
        facts.programs = {{1, "systemd"}, {640, "brltty"}, {700, "bash"}};
        SerialOpenFailure failure;
        failure.cause = SerialOpenCause::NotFound;
        failure.portNumber = 1;
        failure.device = QStringLiteral("/dev/ttyUSB0");
        failure.reason = QStringLiteral("No such file or directory");
        // For a missing device, holders come from the running programs by name, not from open
        // files. holdersSeen stays false so the "Running" wording is used.
        failure.holders = findRunning(QStringLiteral("brltty"), facts);
        failure.holdersSeen = false;
        const QString message = radiolink::portOpenFailureMessage(failure);
        QVERIFY2(message.startsWith(
                     "Please reselect COM port!\n/dev/ttyUSB0: No such file or directory\nIs the "
                     "programming cable plugged in?\nRunning, and known to take programming "
                     "cables: brltty (process 640).\nbrltty: a braille display driver took the "
                     "cable"),
                 qPrintable(message));
        // Once the process is gone, nothing follows the plugged-in question: the message stops
        // there exactly.
        facts.programs.remove(640);
        failure.holders = findRunning(QStringLiteral("brltty"), facts);
        QCOMPARE(radiolink::portOpenFailureMessage(failure),
                 QStringLiteral("Please reselect COM port!\n/dev/ttyUSB0: No such file or "
                                "directory\nIs the programming cable plugged in?"));
    }

    void nothingSeenNothingAdded() {
        FakeSystemFacts facts;
        facts.programs = {{1, "systemd"}, {700, "bash"}};
        // No process lists the device among its open files, so nothing is found and no holder
        // lines can be added.
        const PortHolders found = findPortHolders("/dev/ttyUSB0", facts, 900);
        QVERIFY(found.holders.isEmpty());
    }

    // A device of another group: the message names the group, the command to join it, that
    // a new login is needed, and whether the udev rule is installed.
    void permissionMessage_data() {
        // userInGroup picks between instructions to join the group and advice to log out and back
        // in. An empty ruleFile means no rule file exists in the facts.
        QTest::addColumn<bool>("userInGroup");
        QTest::addColumn<QString>("ruleFile");
        QTest::addColumn<QString>("lines");
        const QString notInstalled = QStringLiteral(
            "The udev rule 70-korva77.rules is not installed: the korva77 package installs it, "
            "and the usual programming cables then open without joining a group.");
        const QString installed = QStringLiteral(
            "The udev rule 70-korva77.rules is installed, but it opens only the usual cables, and "
            "only for the person at the desktop; a cable plugged in before it was installed "
            "must be plugged in again.");
        QTest::newRow("not in the group, no rule")
            << false << ""
            << "The port belongs to the group \"uucp\". Join it with \"sudo usermod -aG uucp "
               "ann\", then log out and back in.\n" +
                   notInstalled;
        QTest::newRow("not in the group, rule installed")
            << false << "/usr/lib/udev/rules.d/70-korva77.rules"
            << "The port belongs to the group \"uucp\". Join it with \"sudo usermod -aG uucp "
               "ann\", then log out and back in.\n" +
                   installed;
        // The rows show that the rule counts as installed under /etc as well as under /usr/lib.
        QTest::newRow("joined, session older, rule in /etc")
            << true << "/etc/udev/rules.d/70-korva77.rules"
            << "You are in the group \"uucp\", but this session started before you joined it: "
               "log out and back in.\n" +
                   installed;
    }
    void permissionMessage() {
        QFETCH(bool, userInGroup);
        QFETCH(QString, ruleFile);
        QFETCH(QString, lines);
        FakeSystemFacts system;
        // The fake file system holds only the listed path, so udevRuleInstalled's answer depends
        // on this row alone.
        if (!ruleFile.isEmpty()) system.files << ruleFile;
        DeviceAccessFacts access;
        access.group = QStringLiteral("uucp");
        access.user = QStringLiteral("ann");
        access.userInGroup = userInGroup;
        SerialOpenFailure failure;
        // The cause comes from the access facts, and it selects the join text or the log-out text.
        failure.cause = diagnosePermission(access);
        failure.portNumber = 1;
        failure.device = QStringLiteral("/dev/ttyUSB0");
        failure.reason = QStringLiteral("Permission denied");
        failure.group = access.group;
        failure.user = access.user;
        // This flag alone chooses between the installed and not-installed sentences that close the
        // message.
        failure.udevRuleInstalled = udevRuleInstalled(system);
        QCOMPARE(radiolink::portOpenFailureMessage(failure),
                 "Please reselect COM port!\n/dev/ttyUSB0: Permission denied\n" + lines);
    }

    // A pseudo-terminal refuses low latency: nothing changes and bytes still pass.
    void ptyRefusingLowLatencyStillTransfers() {
        Pty pty;
        QVERIFY(!pty.slave.isEmpty());
        // The slave is opened without becoming the controlling terminal, as the master was.
        const int slave = ::open(pty.slave.toLocal8Bit().constData(), O_RDWR | O_NOCTTY);
        QVERIFY(slave >= 0);
        // The request is refused, and the lines after it show that the descriptor still carries
        // data.
        QVERIFY(!setLowLatency(slave));
        QCOMPARE(::write(slave, "abc", 3), ssize_t(3));
        char buffer[8] = {};
        // The master receives exactly the 3 bytes written on the slave. The buffer has room for 8,
        // so nothing extra arrived.
        QCOMPARE(::read(pty.master, buffer, sizeof buffer), ssize_t(3));
        QCOMPARE(QByteArray(buffer, 3), QByteArray("abc"));
        ::close(slave);
    }
};

KORVA_TEST(PortDetailsTest);
#include "port_details_test.moc"
