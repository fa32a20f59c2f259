// The simulator's start-up files and its bit-flipping option.
#include <sys/stat.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

namespace {

// Built at compile time by string-literal concatenation with KORVA_BINARY_DIR.
const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");

}  // namespace

class RadioSimOptionsTest : public QObject {
    Q_OBJECT
private slots:
    // Only three shapes of file load: a signed data file, a start-up file and a bare memory.
    void imageFiles_data() {
        // Each row gives the file size, whether the first 16 bytes hold the signature, whether the
        // simulator accepts the file, and the memory byte 0 expected.
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("signature");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("firstByte");  // memory byte 0 once loaded
        // A signed 1057-byte file is loaded from offset 16, so memory byte 0 is the 0xA0 planted
        // there.
        QTest::newRow("data file") << 1057 << true << true << 0xA0;
        // The unsigned 1041-byte and 1024-byte shapes load from offset 0, so byte 0 is the 0x4B
        // filler.
        QTest::newRow("start-up file") << 1041 << false << true << 0x4B;
        QTest::newRow("bare memory") << 1024 << false << true << 0x4B;
        QTest::newRow("data file without signature") << 1057 << false << false << 0;
        QTest::newRow("signed, one byte short") << 1056 << true << false << 0;
        QTest::newRow("signed, one byte long") << 1058 << true << false << 0;
        // A signed file of start-up size loads from offset 0, so byte 0 is the signature's first
        // character.
        QTest::newRow("signed start-up size") << 1041 << true << true << int('K');
        // 1040 bytes matches none of the three accepted sizes.
        QTest::newRow("short") << 1040 << false << false << 0;
        QTest::newRow("empty") << 0 << false << false << 0;
    }
    void imageFiles() {
        QFETCH(int, size);
        QFETCH(bool, signature);
        QFETCH(bool, accepted);
        QFETCH(int, firstByte);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("image.bin"));
        // Every byte starts as 0x4B; a lone 0xA0 at offset 16 shows where a data file's memory
        // begins.
        QByteArray bytes(size, '\x4B');
        if (size > 16) bytes[16] = '\xA0';
        // The signature is exactly 16 characters, so it replaces bytes 0 to 15 without changing
        // the size.
        if (signature) bytes.replace(0, 16, "KORVA-77Ver1.0.2");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();

        const QString dump = folder.filePath(QStringLiteral("dump.bin"));
        // A refused file must exit with code 2, say which size it expected, and print nothing on
        // standard output, where an accepted start prints the device line.
        if (!accepted) {
            QProcess sim;
            sim.start(kSimulator, {"--image", path, "--dump", dump});
            QVERIFY(sim.waitForFinished(5000));
            QCOMPARE(sim.exitCode(), 2);
            const QString message = QString::fromLocal8Bit(sim.readAllStandardError());
            QVERIFY2(message.contains(QStringLiteral("expected a data file (1057 bytes")),
                     qPrintable(message));
            QVERIFY(sim.readAllStandardOutput().isEmpty());  // no device offered
            return;
        }
        // For accepted files the simulator is started and stopped, and its dump is checked.
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", path, "--dump", dump}), qPrintable(sim.error()));
        QVERIFY(sim.stop());
        QFile memory(dump);
        QVERIFY(memory.open(QIODevice::ReadOnly));
        const QByteArray loaded = memory.readAll();
        // The dump holds the 1024-byte memory whatever shape the file had.
        QCOMPARE(loaded.size(), 1024);
        QCOMPARE(uint8_t(loaded[0]), uint8_t(firstByte));
    }

    void missingImageFileIsRefused() {
        QProcess sim;
        // With a path that does not exist, start-up must fail with code 2 and some text on
        // standard error.
        sim.start(kSimulator, {"--image", "/nonexistent/korva.rdat"});
        QVERIFY(sim.waitForFinished(5000));
        QCOMPARE(sim.exitCode(), 2);
        QVERIFY(!sim.readAllStandardError().isEmpty());
    }

    // A FIFO or a device as the image is refused at once, not waited on or read forever.
    void specialImageFileIsRefused_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("/dev/zero") << QStringLiteral("/dev/zero");
        QTest::newRow("FIFO") << QStringLiteral("fifo");
    }
    void specialImageFileIsRefused() {
        QFETCH(QString, path);
        QTemporaryDir folder;
        if (path == QLatin1String("fifo")) {
            // The "fifo" row is replaced by a path in the temporary folder; mkfifo returns 0 on
            // success.
            path = folder.filePath(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        QProcess sim;
        sim.start(kSimulator, {"--image", path});
        QVERIFY(sim.waitForFinished(20000));
        QCOMPARE(sim.exitCode(), 2);
        const QString message = QString::fromLocal8Bit(sim.readAllStandardError());
        // The message must begin with the program name, the path and "not a regular file".
        QVERIFY2(message.startsWith(QStringLiteral("korva-radio-sim: %1: not a regular file").arg(path)),
                 qPrintable(message));
    }

    // "--dump -" shows the memory in hex on standard output as the simulator ends.
    void dumpToStandardOutput() {
        QProcess sim;
        // With no image and "-" as the dump, the memory goes to standard output after the device
        // line.
        sim.start(kSimulator, {"--dump", "-"});
        QVERIFY(sim.waitForStarted(5000));
        // Polls in 50 ms steps for up to 5 s until the first line, the device path, can be read.
        QVERIFY(QTest::qWaitFor(
            [&] {
                sim.waitForReadyRead(50);
                return sim.canReadLine();
            },
            5000));
        const QByteArray device = sim.readLine();
        QVERIFY(device.startsWith("/dev/"));
        // A terminate request ends the simulator, which then prints its dump.
        sim.terminate();
        QVERIFY(sim.waitForFinished(3000));
        const QList<QByteArray> lines = sim.readAllStandardOutput().trimmed().split('\n');
        // 64 lines of 16 bytes cover the 1024 bytes, from 000 to 3F0. A line is "3F0:" plus 16
        // groups of a space and two hex digits: 4 + 48 = 52.
        QCOMPARE(lines.size(), 64);
        QVERIFY(lines.first().startsWith("000: "));
        QVERIFY(lines.last().startsWith("3F0: "));
        QCOMPARE(lines.last().size(), 4 + 16 * 3);
    }

    // The argument is a hex address, optionally with a colon and a hex mask. Addresses must be
    // below 0x400 and masks from 1 to 0xFF.
    void corruptArguments_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("address") << "3A" << true;
        QTest::newRow("address and mask") << "3FF:80" << true;
        QTest::newRow("past the memory") << "400" << false;
        QTest::newRow("mask zero") << "10:0" << false;
        QTest::newRow("mask too wide") << "10:100" << false;
        QTest::newRow("not hex") << "xyz" << false;
    }
    void corruptArguments() {
        QFETCH(QString, argument);
        QFETCH(bool, accepted);
        RadioSimProcess sim(kSimulator);
        // start returns true only when the simulator came up; refused arguments make it exit with
        // code 2.
        const bool started = sim.start({"--corrupt", argument});
        QCOMPARE(started, accepted);
        if (!accepted) {
            QVERIFY(sim.waitForExit(3000));
            QCOMPARE(sim.exitCode(), 2);
        }
    }
};
KORVA_TEST(RadioSimOptionsTest);

#include "radio_sim_options_test.moc"
