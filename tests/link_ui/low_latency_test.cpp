// The port asks the driver of each device it opens for low latency; a pseudo-terminal that
// refuses it still carries bytes both ways.
#include <fcntl.h>
#include <unistd.h>

#include <QTest>

#include "platform/serial/qt_serial_port.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// Records each request and asks the driver for real, whatever the device.
class RecordingTuning : public SerialDriverTuning {
public:
    // devices and granted grow together: entry i holds the device path of the i-th open and
    // whether setLowLatency succeeded for it.
    QStringList devices;
    QList<bool> granted;
    // The port calls this with the open descriptor and device path, and the tuning's own
    // setLowLatency is asked for real.
    void deviceOpened(int fd, const QString& device) override {
        devices << device;
        granted << setLowLatency(fd);
    }
};

}  // namespace

class LowLatencyTest : public QObject {
    Q_OBJECT
private slots:
    // A pseudo-terminal pair stands in for the cable. The port opens the slave by its path, mapped
    // to COM1 in the settings, and the test talks through the master.
    void requestedOnOpenRefusedByAPty() {
        ScopedDoubles doubles;
        // O_NONBLOCK makes each read in the polling loop return at once when nothing has arrived.
        const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
        QVERIFY(master >= 0);
        QVERIFY(::grantpt(master) == 0 && ::unlockpt(master) == 0);
        const QString slave = QString::fromLocal8Bit(::ptsname(master));
        doubles.settings.values.insert(QStringLiteral("Ports/COM1"), slave);
        RecordingTuning tuning;
        platform::setDriverTuning(&tuning);
        {
            QtSerialPort port(doubles.settings);
            port.setPortNumber(1);
            QVERIFY(port.open());
            QCOMPARE(tuning.devices, QStringList{slave});
            // The pty's driver refuses low latency, yet the exchange that follows shows the port
            // still works both ways.
            QCOMPARE(tuning.granted, QList<bool>{false});

            port.write(QByteArray("\x52\x00\x00\x10", 4));
            QByteArray sent;
            // Each call appends whatever has arrived to sent and returns the running total.
            // QTRY_COMPARE can then poll until all four bytes are in, even if they arrive split.
            const auto readMaster = [&sent, master] {
                char buffer[16];
                const ssize_t got = ::read(master, buffer, sizeof buffer);
                if (got > 0) sent.append(buffer, int(got));
                return sent;
            };
            QTRY_COMPARE(readMaster(), QByteArray("\x52\x00\x00\x10", 4));
            QCOMPARE(::write(master, "\x06", 1), ssize_t(1));
            QByteArray received;
            // Bytes from the port are gathered the same way, across several polls.
            QTRY_VERIFY((received += port.readAll()) == QByteArray("\x06"));
            port.close();
        }
        // The tuning is cleared after the port's scope ends, since tuning is a local that is about
        // to go away.
        platform::setDriverTuning(nullptr);
        ::close(master);
    }
};

KORVA_TEST(LowLatencyTest);
#include "low_latency_test.moc"
