// korva77-cli against korva-radio-sim through real pseudo-terminals: reads and writes byte
// for byte, the faults a radio and a cable have, signals, several radios at once, and the
// ways a port is named.
#include <signal.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <memory>

#include "cli_runner.h"
#include "core/data_files.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

using namespace clitest;

namespace {

const QByteArray kEntry = QByteArrayLiteral("QLAV462");

QByteArray identification(uint8_t model, uint8_t band) {
    const char id[8] = {0x50, char(model), 0x32, '1', 0x37, char(band), char(0xF8), char(0xFF)};
    return QByteArray(id, 8);
}

// What the program sends and receives in a clean whole-image read of memory.
QByteArray readWireOut() {
    QByteArray bytes = kEntry + "\x02\x06";
    for (int address = 0; address < 0x400; address += 16)
        bytes += QByteArray("R") + char(address >> 8) + char(address & 0xFF) + "\x10" + "\x06";
    return bytes + "E";
}
QByteArray readWireIn(const ImageBytes& memory) {
    QByteArray bytes =
        "\x06" + identification(memory[image::kModelByte], memory[image::kBandCode]) + "\x06";
    for (int address = 0; address < 0x400; address += 16)
        bytes += QByteArray("W") + char(address >> 8) + char(address & 0xFF) + "\x10" +
                 imageBytes(memory).mid(address, 16) + "\x06";
    return bytes;
}
// What the program sends in a clean whole-image write of the bytes 0x000..0x2FF.
QByteArray writeWireOut(const QByteArray& sent) {
    QByteArray bytes = kEntry + "\x02\x06";
    for (int address = 0; address < 0x300; address += 16)
        bytes += QByteArray("W") + char(address >> 8) + char(address & 0xFF) + "\x10" +
                 sent.mid(address, 16);
    return bytes + "E";
}

// The read-back after a write: entry, identification, 48 read requests, 'E'.
QByteArray readBackWireOut() {
    QByteArray bytes = kEntry + "\x02\x06";
    for (int address = 0; address < 0x300; address += 16)
        bytes += QByteArray("R") + char(address >> 8) + char(address & 0xFF) + "\x10" + "\x06";
    return bytes + "E";
}

QStringList backupsIn(const CliHome& home) {
    return QDir(home.path(QStringLiteral("data/Zorvek/KORVA-77/backups")))
        .entryList(QDir::Files, QDir::Name);
}

SoftwareRecord recordWithPending(const QString& password) {
    GlobalState state;
    state.SoftwareData = defaultSoftwareRecord();
    state.NewPassword = password;
    state.NewPasswordPending = !password.isEmpty();
    saveSoftwareData(state);
    return state.SoftwareData;
}

// Waits until the file holds the text (the program writes its trace line by line).
bool waitForText(const QString& path, const QByteArray& text, int ms) {
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        if (readFile(path).contains(text)) return true;
        QTest::qWait(20);
    }
    return false;
}

}  // namespace

class CliRadioTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        h = std::make_unique<CliHome>();
        QVERIFY(h->isValid());
    }
    void cleanup() { h.reset(); }

    // The file is what the radio holds plus the default software record; the wire carries
    // exactly the read session, and the trace shows every byte of it.
    void readIsByteExact() {
        const ImageBytes memory = patternImage(3);
        QVERIFY(writeFile(h->path("radio.rdat"), dataFileBytes(memory, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", h->path("radio.rdat"), "--exit-after", "1"}),
                 qPrintable(sim.error()));

        const RunResult result = h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat"),
                                         "--trace", h->path("trace")});
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        QCOMPARE(readFile(h->path("out.rdat")), dataFileBytes(memory, defaultSoftwareRecord()));
        const QByteArray trace = readFile(h->path("trace"));
        QCOMPARE(traceBytes(trace, '>'), readWireOut());
        QCOMPARE(traceBytes(trace, '<'), readWireIn(memory));
        QVERIFY(sim.waitForExit(3000));  // it saw the final 'E'
    }

    // Every trace line is a comment or "seconds.milliseconds direction bytes", in time order.
    void traceFormat() {
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--sample"}), qPrintable(sim.error()));
        const RunResult result = h->run({"--trace", h->path("trace"), "read", "--port",
                                         sim.device(), "-o", h->path("out.rdat")});
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        const QList<QByteArray> lines = readFile(h->path("trace")).split('\n');
        static const QRegularExpression bytesLine(
            QStringLiteral("^(\\d+)\\.(\\d{3}) [<>]( [0-9A-F]{2})+$"));
        qint64 last = -1;
        int byteLines = 0;
        QCOMPARE(lines.last(), QByteArray());  // ends with a newline
        for (const QByteArray& line : lines.mid(0, lines.size() - 1)) {
            if (line.startsWith("# ")) continue;
            const QRegularExpressionMatch match = bytesLine.match(QString::fromLatin1(line));
            QVERIFY2(match.hasMatch(), line.constData());
            const qint64 ms = match.captured(1).toLongLong() * 1000 + match.captured(2).toInt();
            QVERIFY(ms >= last);
            last = ms;
            ++byteLines;
        }
        QCOMPARE(byteLines, 5 + 1 + 4 * 64 + 1);  // handshake, its ACK, 64 blocks, 'E'
        QVERIFY(lines.first().startsWith("# korva77-cli read on " + sim.device().toUtf8()));
    }

    // The radio ends up holding the file's image as the window's Write sends it: the VOX
    // level nibble cleared, the 0x2F0 frame with the new password, 0x300.. untouched.
    void writeSendsTheImage_data() {
        QTest::addColumn<QString>("pendingInFile");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<QByteArray>("password");
        const QByteArray own = imageBytes(patternImage(100)).mid(image::kPassword, 6);
        QTest::newRow("plain") << QString() << QStringList{} << own;
        QTest::newRow("--new-password")
            << QString() << QStringList{"--new-password", "AB"} << QByteArray("AB\xFF\xFF\xFF\xFF");
        QTest::newRow("pending in the file")
            << QStringLiteral("XYZ") << QStringList{} << QByteArray("XYZ\xFF\xFF\xFF");
        QTest::newRow("option over the file")
            << QStringLiteral("XYZ") << QStringList{"--new-password", "123456"}
            << QByteArray("123456");
        QTest::newRow("empty password clears it")
            << QString() << QStringList{"--new-password", ""} << QByteArray(6, '\xFF');
    }
    void writeSendsTheImage() {
        QFETCH(QString, pendingInFile);
        QFETCH(QStringList, options);
        QFETCH(QByteArray, password);
        const ImageBytes before = patternImage(7);
        ImageBytes file = patternImage(100);
        file[option::kVox] = 0x37;
        QVERIFY(writeFile(h->path("before.rdat"), dataFileBytes(before, defaultSoftwareRecord())));
        QVERIFY(
            writeFile(h->path("plan.rdat"), dataFileBytes(file, recordWithPending(pendingInFile))));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", h->path("before.rdat"), "--dump", h->path("after.bin"),
                            "--exit-after", "1"}),
                 qPrintable(sim.error()));

        const RunResult result =
            h->run(QStringList{"write", "--port", sim.device(), h->path("plan.rdat"), "--trace",
                               h->path("trace")} +
                   options);
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        QVERIFY(sim.waitForExit(3000));

        QByteArray sent = imageBytes(file).left(0x300);
        sent[option::kVox] = 0x30;
        sent.replace(image::kPassword, 6, password);
        const QByteArray after = readFile(h->path("after.bin"));
        QCOMPARE(after.size(), 1024);
        QCOMPARE(after.left(0x300), sent);
        QCOMPARE(after.mid(0x300), imageBytes(before).mid(0x300));
        QCOMPARE(traceBytes(readFile(h->path("trace")), '>'), writeWireOut(sent));
    }

    // --verify reads 0x000..0x2F0 back in the same port session; a corrupted byte is
    // reported by its channel, a radio gone before the read-back as not verified (both
    // status 4: the radio answered the write); a radio that restarts after the write for
    // 4 s is waited for.
    void writeWithVerify_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("verified") << QStringList{} << 0 << QStringLiteral("write verified");
        QTest::newRow("corrupted byte")
            << QStringList{"--corrupt", "43"} << 4
            << QStringLiteral(
                   "@: verify failed: the radio holds other data than were written "
                   "in: Channel 4");
        QTest::newRow("radio gone") << QStringList{"--exit-after", "1"} << 4
                                    << QStringLiteral("@: written, but not verified: ");
        QTest::newRow("radio restarts for 4 s")
            << QStringList{"--restart-after-write", "4"} << 0 << QStringLiteral("write verified");
    }
    void writeWithVerify() {
        QFETCH(QStringList, faults);
        QFETCH(int, status);
        QFETCH(QString, message);
        const ImageBytes file = patternImage(60);
        QVERIFY(writeFile(h->path("plan.rdat"), dataFileBytes(file, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start(faults), qPrintable(sim.error()));
        const RunResult result = h->run({"write", "--verify", "--port", sim.device(),
                                         h->path("plan.rdat"), "--trace", h->path("trace")});
        QCOMPARE(result.status, status);
        message.replace(QLatin1Char('@'), QStringLiteral("korva77-cli: ") + sim.device());
        const QStringList lines = result.errText().split(QLatin1Char('\n'));
        QVERIFY2(lines.last().startsWith(message), qPrintable(result.errText()));
        QVERIFY(lines.contains(
            QStringLiteral("wrote %1 to %2").arg(h->path("plan.rdat"), sim.device())));
        if (faults.contains(QStringLiteral("--exit-after"))) return;
        if (faults.contains(QStringLiteral("--restart-after-write"))) {
            // The write's entry, the attempts the restarting radio let pass, the one answered.
            const int entries = traceBytes(readFile(h->path("trace")), '>').count(kEntry);
            QVERIFY2(entries >= 5 && entries <= 7, qPrintable(QString::number(entries)));
            return;
        }
        QByteArray sent = imageBytes(file).left(0x300);
        sent[option::kVox] = char(sent[option::kVox] & 0xF0);
        QCOMPARE(traceBytes(readFile(h->path("trace")), '>'),
                 writeWireOut(sent) + readBackWireOut());
    }

    // verify on its own only reads, and compares with what a write of the file sends.
    void verifyCommand_data() {
        QTest::addColumn<int>("changedByte");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("same") << -1 << 0 << QStringLiteral("@ holds the data of plan.rdat");
        QTest::newRow("VOX level differs only")
            << option::kVox << 0 << QStringLiteral("@ holds the data of plan.rdat");
        QTest::newRow("key setting differs")
            << int(keys::kAssignment) << 4
            << QStringLiteral(
                   "korva77-cli: @: verify failed: the radio holds other data than the "
                   "file in: Key setting");
        QTest::newRow("factory data differs only")
            << 0x345 << 0 << QStringLiteral("@ holds the data of plan.rdat");
    }
    void verifyCommand() {
        QFETCH(int, changedByte);
        QFETCH(int, status);
        QFETCH(QString, message);
        ImageBytes radio = patternImage(70);
        radio[option::kVox] &= 0xF0;
        ImageBytes file = radio;
        if (changedByte >= 0) file[size_t(changedByte)] ^= 0x01;
        QVERIFY(writeFile(h->path("radio.rdat"), dataFileBytes(radio, defaultSoftwareRecord())));
        QVERIFY(writeFile(h->path("plan.rdat"), dataFileBytes(file, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", h->path("radio.rdat"), "--dump", h->path("after.bin")}),
                 qPrintable(sim.error()));
        const RunResult result =
            h->run({"verify", "--port", sim.device(), "plan.rdat", "--trace", h->path("trace")});
        QCOMPARE(result.status, status);
        QCOMPARE(result.errText(), QString(message).replace(QLatin1Char('@'), sim.device()));
        QVERIFY(!traceBytes(readFile(h->path("trace")), '>').contains('W'));  // nothing written
        QVERIFY(sim.stop());
        QCOMPARE(readFile(h->path("after.bin")), imageBytes(radio));
    }

    // Every transfer keeps its backup: the image read (the same bytes as the file written)
    // and the bytes about to be written with the file's record.
    void transfersKeepBackups() {
        const ImageBytes memory = patternImage(80);
        QVERIFY(writeFile(h->path("radio.rdat"), dataFileBytes(memory, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", h->path("radio.rdat")}), qPrintable(sim.error()));
        const RunResult read = h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat")});
        QVERIFY2(read.status == 0, qPrintable(read.errText()));
        QStringList backups = backupsIn(*h);
        QCOMPARE(backups.size(), 1);
        QVERIFY(backups[0].endsWith(QStringLiteral("-read.rdat")));
        const QString folder = h->path(QStringLiteral("data/Zorvek/KORVA-77/backups/"));
        QCOMPARE(readFile(folder + backups[0]), readFile(h->path("out.rdat")));

        ImageBytes plan = patternImage(81);
        plan[option::kVox] = 0x59;
        const SoftwareRecord record = recordWithPending(QStringLiteral("4321"));
        QVERIFY(writeFile(h->path("plan.rdat"), dataFileBytes(plan, record)));
        const RunResult write = h->run({"write", "--port", sim.device(), h->path("plan.rdat")});
        QVERIFY2(write.status == 0, qPrintable(write.errText()));
        backups = backupsIn(*h).filter(QStringLiteral("-write.rdat"));
        QCOMPARE(backups.size(), 1);
        plan[option::kVox] = 0x50;
        QCOMPARE(readFile(folder + backups[0]), dataFileBytes(plan, record));
    }

    // A backup that cannot be written costs one warning; the transfer still succeeds.
    void unwritableBackupsWarnOnce() {
        QVERIFY(writeFile(h->path("data/Zorvek"), "not a folder"));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        const RunResult result =
            h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat")});
        QCOMPARE(result.status, 0);
        const QStringList warnings = result.errText()
                                         .split(QLatin1Char('\n'))
                                         .filter(QStringLiteral("korva77-cli: warning: "));
        QCOMPARE(warnings.size(), 1);
        QVERIFY2(warnings[0].contains(h->path("data/Zorvek")), qPrintable(warnings[0]));
        QVERIFY(QFile::exists(h->path("out.rdat")));
    }

    // A radio that never answers, or refuses every entry: the 11 attempts of one round,
    // then status 1.
    void entryFailsAfterTheRetries_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QString>("reason");
        QTest::newRow("silent") << QStringList{"--silent"}
                                << QStringLiteral(
                                       "the radio does not answer the program-mode "
                                       "entry (11 attempts)");
        QTest::newRow("refusing") << QStringList{"--nak", "30"}
                                  << QStringLiteral(
                                         "the radio refuses the program-mode entry "
                                         "(11 attempts)");
    }
    void entryFailsAfterTheRetries() {
        QFETCH(QStringList, fault);
        QFETCH(QString, reason);
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start(fault), qPrintable(sim.error()));
        QElapsedTimer clock;
        clock.start();
        const RunResult result = h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat"),
                                         "--trace", h->path("trace")},
                                        30000);
        QCOMPARE(result.status, 1);
        QVERIFY(!result.crashed);
        // Within the protocol's timeouts: 11 attempts a second apart.
        QVERIFY2(clock.elapsed() < 20000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: %1: %2").arg(sim.device(), reason));
        QCOMPARE(traceBytes(readFile(h->path("trace")), '>'), kEntry.repeated(11));
        QVERIFY(!QFile::exists(h->path("out.rdat")));
    }

    // A reply lost or wrong in the block phase, or a read that left a block without the
    // radio's data, starts the transfer again from the handshake (by default up to twice);
    // with --restarts 0 it fails at once with status 1 naming the block.
    void restartsInTheMiddle_data() {
        QTest::addColumn<QStringList>("fault");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("reason");
        const QStringList lost{"--drop-after", "3"};
        const QStringList elsewhere{"--wrong-address", "64:050"};  // 0x3F0's data at 0x050
        QTest::newRow("lost reply, default") << lost << QStringList{} << 0 << QString();
        QTest::newRow("lost reply, --timeout-rounds 1")
            << lost << QStringList{"--timeout-rounds", "1"} << 0 << QString();
        QTest::newRow("lost reply, --restarts 0")
            << lost << QStringList{"--restarts", "0"} << 1
            << QStringLiteral("no reply from the radio at block 0x030");
        QTest::newRow("wrong reply, --restarts 0")
            << QStringList{"--wrong-address", "3:3F8"} << QStringList{"--restarts", "0"} << 1
            << QStringLiteral("wrong reply from the radio at block 0x020");
        QTest::newRow("block never sent, default") << elsewhere << QStringList{} << 0 << QString();
        QTest::newRow("block never sent, --restarts 0")
            << elsewhere << QStringList{"--restarts", "0"} << 1
            << QStringLiteral("the radio never sent the block at 0x3F0");
    }
    void restartsInTheMiddle() {
        QFETCH(QStringList, fault);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QString, reason);
        const ImageBytes memory = patternImage(30);
        QVERIFY(writeFile(h->path("radio.rdat"), dataFileBytes(memory, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start(QStringList{"--image", h->path("radio.rdat")} + fault),
                 qPrintable(sim.error()));
        const RunResult result =
            h->run(QStringList{"read", "--port", sim.device(), "-o", h->path("out.rdat"), "--trace",
                               h->path("trace")} +
                   options);
        QCOMPARE(result.status, status);
        const QByteArray wire = traceBytes(readFile(h->path("trace")), '>');
        QCOMPARE(wire.count(kEntry), status == 0 ? 2 : 1);
        if (status == 0) {
            QCOMPARE(readFile(h->path("out.rdat")).mid(16, 1024), imageBytes(memory));
            return;
        }
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: %1: %2").arg(sim.device(), reason));
        QVERIFY(!QFile::exists(h->path("out.rdat")));
        QVERIFY(backupsIn(*h).isEmpty());
    }

    // By default a transfer is started again twice: a fault in three sessions in a row is
    // given up with status 1, one in two is overcome.
    void restartsGiveUp_data() {
        QTest::addColumn<QString>("sessions");
        QTest::addColumn<int>("status");
        QTest::newRow("two faulty sessions") << QStringLiteral("2") << 0;
        QTest::newRow("three faulty sessions") << QStringLiteral("3") << 1;
    }
    void restartsGiveUp() {
        QFETCH(QString, sessions);
        QFETCH(int, status);
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--wrong-address", "5:3F8:" + sessions}), qPrintable(sim.error()));
        const RunResult result = h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat"),
                                         "--trace", h->path("trace")});
        QCOMPARE(result.status, status);
        QCOMPARE(traceBytes(readFile(h->path("trace")), '>').count(kEntry), 3);
        QCOMPARE(QFile::exists(h->path("out.rdat")), status == 0);
        if (status == 1)
            QCOMPARE(result.errText(),
                     QStringLiteral("korva77-cli: %1: wrong reply from the radio at block 0x040")
                         .arg(sim.device()));
    }

    // A write of a UHF file into a VHF radio is refused with 'E' after the identification;
    // the radio keeps its memory. Accepted, the write goes ahead.
    void modelMismatch_data() {
        QTest::addColumn<bool>("accept");
        QTest::newRow("refused") << false;
        QTest::newRow("accepted") << true;
    }
    void modelMismatch() {
        QFETCH(bool, accept);
        const ImageBytes file = patternImage(20);
        QVERIFY(writeFile(h->path("plan.rdat"), dataFileBytes(file, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--vhf", "--dump", h->path("after.bin")}), qPrintable(sim.error()));
        QStringList arguments{"write",   "--port",        sim.device(), h->path("plan.rdat"),
                              "--trace", h->path("trace")};
        if (accept) arguments << "--accept-model-mismatch";
        const RunResult result = h->run(arguments);
        QVERIFY(sim.stop());
        const QByteArray wire = traceBytes(readFile(h->path("trace")), '>');
        const QByteArray after = readFile(h->path("after.bin"));
        if (accept) {
            QVERIFY2(result.status == 0, qPrintable(result.errText()));
            QCOMPARE(after.left(0x100), imageBytes(file).left(0x100));
            return;
        }
        QCOMPARE(result.status, 5);
        QCOMPARE(result.errText(),
                 QStringLiteral("korva77-cli: %1: the radio is VHF but the file is UHF: refused, "
                                "nothing written (--accept-model-mismatch writes anyway)")
                     .arg(sim.device()));
        QCOMPARE(wire, kEntry + "\x02" + "E");
        QCOMPARE(after, imageBytes(defaultImage()));
    }

    // A port another program holds fails at once and says so.
    void portInUse() {
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        QProcess holder;
        holder.start(kPortHolder, {sim.device()});
        QVERIFY(holder.waitForReadyRead(5000));
        QCOMPARE(holder.readAllStandardOutput().trimmed(), QByteArray("held"));
        QElapsedTimer clock;
        clock.start();
        const RunResult result =
            h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat")});
        QCOMPARE(result.status, 1);
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(
            result.errText().startsWith(QStringLiteral("korva77-cli: %1: ").arg(sim.device())) &&
                result.errText().contains(QStringLiteral("in use")),
            qPrintable(result.errText()));
        QCOMPARE(result.errText().count(QLatin1Char('\n')), 0);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(3000));
    }

    // A cable pulled mid-transfer: status 1 naming the port's failure.
    void pulledCable() {
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--hangup-after", "5"}), qPrintable(sim.error()));
        const RunResult result =
            h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat")});
        QCOMPARE(result.status, 1);
        QVERIFY2(result.errText().startsWith(
                     QStringLiteral("korva77-cli: %1: the port failed: ").arg(sim.device())),
                 qPrintable(result.errText()));
        QVERIFY(!QFile::exists(h->path("out.rdat")));
    }

    // SIGINT and SIGTERM stop a transfer between frames: no 'E', the port closed (the next
    // run opens it and reads), 128 + the signal, no file.
    void signalsEndATransfer_data() {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }
    void signalsEndATransfer() {
        QFETCH(int, signalNumber);
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--paced"}), qPrintable(sim.error()));
        QProcess process;
        h->start(process, {"read", "--port", sim.device(), "-o", h->path("out.rdat"), "--trace",
                           h->path("trace")});
        QVERIFY(process.waitForStarted(5000));
        QVERIFY(waitForText(h->path("trace"), "> 52 00 80 10", 10000));
        QCOMPARE(::kill(pid_t(process.processId()), signalNumber), 0);
        const RunResult result = CliHome::finish(process, 5000);
        QVERIFY(!result.crashed);
        QCOMPARE(result.status, 128 + signalNumber);
        QVERIFY2(
            result.errText().contains(QStringLiteral("interrupted by signal %1").arg(signalNumber)),
            qPrintable(result.errText()));
        const QByteArray trace = readFile(h->path("trace"));
        QVERIFY(!traceBytes(trace, '>').endsWith('E'));
        QVERIFY2(trace.trimmed().endsWith("close"), trace.right(200).constData());
        QVERIFY(!QFile::exists(h->path("out.rdat")));

        // The radio finishes the block it was sending when the program stopped; once it is
        // quiet, the port opens and a read goes through.
        QTest::qWait(300);
        const RunResult again = h->run({"read", "--port", sim.device(), "-o", h->path("out.rdat")});
        QVERIFY2(again.status == 0, qPrintable(again.errText()));
    }

    // Standard error a pipe nobody reads any more (a log reader that went away): the read
    // goes through and keeps its file instead of dying of SIGPIPE at its first progress line.
    void closedStandardErrorNeverKillsATransfer() {
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        int fds[2];
        QCOMPARE(::pipe(fds), 0);
        ::close(fds[0]);  // nobody will read
        const int writeEnd = fds[1];
        QProcess process;
        process.setChildProcessModifier([writeEnd] { ::dup2(writeEnd, STDERR_FILENO); });
        h->start(process,
                 {"read", "--progress", "--port", sim.device(), "-o", h->path("out.rdat")});
        const RunResult result = CliHome::finish(process);
        ::close(writeEnd);
        QVERIFY(!result.crashed);
        QCOMPARE(result.status, 0);
        QCOMPARE(readFile(h->path("out.rdat")).size(), 1057);
    }

    // One program per cable: four writes to four radios at the same time.
    void fourWritesAtOnce() {
        constexpr int kRadios = 4;
        std::vector<std::unique_ptr<RadioSimProcess>> sims;
        std::vector<std::unique_ptr<QProcess>> programs;
        for (int i = 0; i < kRadios; ++i) {
            QVERIFY(writeFile(h->path(QStringLiteral("plan%1.rdat").arg(i)),
                              dataFileBytes(patternImage(40 + i), defaultSoftwareRecord())));
            sims.push_back(std::make_unique<RadioSimProcess>(kSimulator));
            QVERIFY2(sims.back()->start({"--paced", "--exit-after", "1", "--dump",
                                         h->path(QStringLiteral("after%1.bin").arg(i))}),
                     qPrintable(sims.back()->error()));
        }
        for (int i = 0; i < kRadios; ++i) {
            programs.push_back(std::make_unique<QProcess>());
            h->start(*programs.back(), {"write", "--port", sims[size_t(i)]->device(),
                                        h->path(QStringLiteral("plan%1.rdat").arg(i))});
        }
        for (int i = 0; i < kRadios; ++i) {
            const RunResult result = CliHome::finish(*programs[size_t(i)], 30000);
            QVERIFY2(result.status == 0, qPrintable(result.errText()));
        }
        for (int i = 0; i < kRadios; ++i) {
            QVERIFY(sims[size_t(i)]->waitForExit(3000));
            QByteArray expected = imageBytes(patternImage(40 + i)).left(0x300);
            expected[option::kVox] = char(expected[option::kVox] & 0xF0);
            QCOMPARE(readFile(h->path(QStringLiteral("after%1.bin").arg(i))).left(0x300), expected);
        }
    }

    // The port by its device, by a link to it, by a number the settings map, or from the
    // settings alone; the settings file is only read.
    void portChoice_data() {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<QStringList>("port");
        QTest::newRow("device path") << QByteArray() << QStringList{"--port", "@device"};
        QTest::newRow("link to the device") << QByteArray() << QStringList{"--port", "@link"};
        QTest::newRow("COM name from [Ports]")
            << QByteArray("[Ports]\nCOM7=@device\n") << QStringList{"--port", "com7"};
        QTest::newRow("number from [Ports]")
            << QByteArray("[Ports]\nCOM7=@device\n") << QStringList{"--port", "7"};
        QTest::newRow("settings alone")
            << QByteArray("ComPort=12\n[Ports]\nCOM12=@device\n") << QStringList{};
    }
    void portChoice() {
        QFETCH(QByteArray, settings);
        QFETCH(QStringList, port);
        const QString link = h->path("usb-Korva_Cable-if00-port0");
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--link", link}), qPrintable(sim.error()));
        settings.replace("@device", sim.device().toUtf8());
        if (!settings.isEmpty()) QVERIFY(h->writeSettings(settings));
        port.replaceInStrings(QStringLiteral("@device"), sim.device());
        port.replaceInStrings(QStringLiteral("@link"), link);
        const RunResult result = h->run(QStringList{"read", "-o", h->path("out.rdat")} + port);
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        QCOMPARE(readFile(h->settingsPath()), settings);
        QCOMPARE(QFile::exists(h->settingsPath()), !settings.isEmpty());
    }

    // Every port number, one per line, with its device and whether it opens now.
    void portsList() {
        RadioSimProcess sim(kSimulator);
        RadioSimProcess busy(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        QVERIFY2(busy.start({}), qPrintable(busy.error()));
        QProcess holder;
        holder.start(kPortHolder, {busy.device()});
        QVERIFY(holder.waitForReadyRead(5000));
        QVERIFY(h->writeSettings(
            "[Ports]\nCOM3=" + sim.device().toUtf8() + "\nCOM4=" + busy.device().toUtf8() +
            "\nCOM5=/dev/nonexistent-korva-tty\nCOM70=" + sim.device().toUtf8() + "\n"));
        const RunResult result = h->run({"ports"});
        QCOMPARE(result.status, 0);
        const QStringList lines = result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 99);
        QCOMPARE(lines[2], QStringLiteral("COM3\t%1\topens").arg(sim.device()));
        // The holder is named with its process id (the simulator keeps its side open too).
        QVERIFY2(lines[3].startsWith(QStringLiteral("COM4\t%1\tin use by ").arg(busy.device())),
                 qPrintable(lines[3]));
        QVERIFY2(lines[3].contains(
                     QStringLiteral("korva-port-holder (process %1)").arg(holder.processId())),
                 qPrintable(lines[3]));
        QCOMPARE(lines[4], QStringLiteral("COM5\t/dev/nonexistent-korva-tty\tnot present"));
        QCOMPARE(lines[69], QStringLiteral("COM70\t%1\topens").arg(sim.device()));
        QCOMPARE(lines[70], QStringLiteral("COM71\t-\tno device"));
        QVERIFY(lines[16].startsWith(QStringLiteral("COM17\t/dev/ttyACM0\t")));

        // --present: only the ports whose device exists, with the same lines.
        const RunResult present = h->run({"ports", "--present"});
        QCOMPARE(present.status, 0);
        const QStringList shown = present.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY(shown.contains(lines[2]));
        QVERIFY(shown.contains(lines[69]));
        QVERIFY(shown.filter(QRegularExpression(QStringLiteral("^COM4\t"))).size() == 1);
        for (const QString& line : shown) {
            QVERIFY2(lines.contains(line) || line.startsWith(QStringLiteral("COM4\t")),
                     qPrintable(line));
            QVERIFY2(QFile::exists(line.section(QLatin1Char('\t'), 1, 1)), qPrintable(line));
        }
        QVERIFY(shown.filter(QRegularExpression(QStringLiteral("^COM(5|71)\t"))).isEmpty());
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(3000));
    }

    // A [Ports] value with odd characters still gives one line per port: control
    // characters, separators and the backslash are escaped.
    void portsWithOddCharacters() {
        QVERIFY(
            h->writeSettings("[Ports]\nCOM3=\"/dev/a\\nb\\tc\\x1b[2J\\rd\"\n"
                             "COM4=/dev/x\\\\y\n"));
        const RunResult result = h->run({"ports"});
        QCOMPARE(result.status, 0);
        const QStringList lines = result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 99);
        QCOMPARE(lines[2], QStringLiteral("COM3\t/dev/a\\nb\\tc\\x1B[2J\\rd\tnot present"));
        QCOMPARE(lines[3], QStringLiteral("COM4\t/dev/x\\\\y\tnot present"));
        QVERIFY(!result.out.contains('\x1b'));
    }

    // Progress: a line per tenth when asked for on a pipe, nothing otherwise; --quiet
    // leaves standard error empty.
    void progressOnAPipe_data() {
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("progressLines");
        QTest::addColumn<bool>("note");
        QTest::newRow("default") << QStringList{} << 0 << true;
        QTest::newRow("--progress") << QStringList{"--progress"} << 11 << true;
        QTest::newRow("--quiet") << QStringList{"--quiet"} << 0 << false;
        QTest::newRow("--quiet wins over --progress")
            << QStringList{"--progress", "--quiet"} << 0 << false;
    }
    void progressOnAPipe() {
        QFETCH(QStringList, options);
        QFETCH(int, progressLines);
        QFETCH(bool, note);
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        const RunResult result = h->run(
            QStringList{"read", "--port", sim.device(), "-o", h->path("out.rdat")} + options);
        QCOMPARE(result.status, 0);
        const QStringList lines = result.errText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(
            lines.filter(QRegularExpression(QStringLiteral("^read +\\[[#-]{24}\\] +\\d+%"))).size(),
            progressLines);
        if (progressLines)
            QVERIFY(lines.contains(
                QStringLiteral("read   [########################] 100%  1024/1024 bytes")));
        QCOMPARE(lines.filter(QStringLiteral("into")).size(), note ? 1 : 0);
        if (!note) QCOMPARE(result.err, QByteArray());
    }

private:
    std::unique_ptr<CliHome> h;  // settings, data and files of one test
};
KORVA_TEST(CliRadioTest);

#include "cli_radio_test.moc"
