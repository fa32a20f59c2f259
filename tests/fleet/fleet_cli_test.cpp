// korva77-cli fleet against benches of simulated radios on pseudo-terminals: every radio's
// memory afterwards is checked byte by byte from the simulator's dump against the plan laid
// over the radio's own data (its backup).
#include <QDeadlineTimer>
#include <QTest>
#include <csignal>

#include "channels/channel_records.h"
#include "cli/cli_runner.h"
#include "core/default_image.h"
#include "fleet/fleet_log.h"
#include "fleet/fleet_plan.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

using namespace clitest;

namespace {

// Three channels between 462 and 470 MHz, a VOX level, a password, a key assignment.
ImageBytes plan() {
    ImageBytes image = defaultImage();
    const qint64 frequencies[] = {46255000, 46257500, 47000000};
    for (int c = 0; c < 3; ++c) {
        ApplyNewChannelDefaults(image, c);
        StoreFrequency(image, ChannelRecordOffset(c) + record::kRxFrequency, frequencies[c]);
        StoreFrequency(image, ChannelRecordOffset(c) + record::kTxFrequency, frequencies[c]);
    }
    image[option::kVox] = 0x23;
    image[keys::kAssignment] = 0x21;
    for (int i = 0; i < image::kPasswordSize; ++i) image[image::kPassword + i] = uint8_t('4' + i);
    return image;
}

struct Bench {
    std::unique_ptr<RadioSimProcess> sim = std::make_unique<RadioSimProcess>(kSimulator);
    QString dump;
};

// The dump of a bench: one memory per radio.
QList<ImageBytes> dumpedRadios(const QString& path) {
    const QByteArray bytes = readFile(path);
    QList<ImageBytes> radios;
    for (int at = 0; at + 1024 <= bytes.size(); at += 1024) {
        ImageBytes image;
        std::copy(bytes.begin() + at, bytes.begin() + at + 1024, image.begin());
        radios << image;
    }
    return radios;
}

ImageBytes backupImage(const CliHome& home, const QString& name) {
    const QByteArray bytes =
        readFile(home.path(QStringLiteral("data/Zorvek/KORVA-77/backups/") + name));
    ImageBytes image{};
    if (bytes.size() >= 1040) std::copy(bytes.begin() + 16, bytes.begin() + 1040, image.begin());
    return image;
}

// Lines of the log file, header first.
QList<QStringList> logRows(const QString& path) {
    QList<QStringList> rows;
    for (const QByteArray& line : readFile(path).split('\n'))
        if (!line.isEmpty()) rows << QString::fromUtf8(line).split(QLatin1Char(','));
    return rows;
}

// Waits until the process printed text on standard error (kept in err).
bool waitForError(QProcess& process, QByteArray& err, const QByteArray& text, int ms) {
    QDeadlineTimer deadline(ms);
    while (!err.contains(text)) {
        if (deadline.hasExpired()) return false;
        process.waitForReadyRead(50);
        err += process.readAllStandardError();
    }
    return true;
}

}  // namespace

class FleetCliTest : public QObject {
    Q_OBJECT
private:
    CliHome* home_ = nullptr;
    QString planPath_;

    bool startBench(Bench& bench, const QStringList& options) {
        static int serial = 0;
        bench.dump = home_->path(QStringLiteral("dump%1.bin").arg(++serial));
        return bench.sim->start(options + QStringList{QStringLiteral("--dump"), bench.dump});
    }

    // Every radio of the dump holds the plan over its own data, per the log's backups.
    void checkRadios(const QList<ImageBytes>& radios, const QList<QStringList>& rows,
                     const QString& device) {
        const ImageBytes wanted = plan();
        int checked = 0;
        for (const QStringList& row : rows) {
            if (row.value(1) != device || row.value(4) != QLatin1String("programmed")) continue;
            const ImageBytes before = backupImage(*home_, row.value(6));
            int index = -1;
            for (int k = 0; k < radios.size(); ++k)
                if (fleet::fingerprint(radios[k]) == row.value(2)) index = k;
            QVERIFY2(index >= 0, qPrintable(row.join(QLatin1Char(','))));
            QCOMPARE(fleet::fingerprint(before), row.value(2));
            ImageBytes expected = fleet::overlayPlan(wanted, before);
            QCOMPARE(QByteArray(reinterpret_cast<const char*>(radios[index].data()), 1024).toHex(),
                     QByteArray(reinterpret_cast<const char*>(expected.data()), 1024).toHex());
            ++checked;
        }
        QVERIFY(checked > 0);
    }

private slots:
    void init() {
        home_ = new CliHome;
        planPath_ = home_->path(QStringLiteral("plan.rdat"));
        SoftwareRecord record{};
        record.fill(0xFF);
        QVERIFY(writeFile(planPath_, dataFileBytes(plan(), record)));
    }
    void cleanup() {
        delete home_;
        home_ = nullptr;
    }

    // Refused before any port is opened.
    void wrongCallsAreRefused_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("count zero") << QStringList{"--port", "/dev/null", "--count", "0"} << 2
                                    << "--count wants a number 1..1000000";
        QTest::newRow("same port twice") << QStringList{"--port", "COM3", "--port", "3"} << 2
                                         << "the port COM3";
        QTest::newRow("trace") << QStringList{"--port", "COM3", "--trace", "t.txt"} << 2
                               << "fleet keeps no --trace";
        QTest::newRow("log is a folder") << QStringList{"--port", "COM3", "--log", "."} << 3
                                         << "korva77-cli: .: ";
    }
    void wrongCallsAreRefused() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        const RunResult result = home_->run(QStringList{"fleet", planPath_} + arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.errText().contains(message), result.err.constData());
    }

    void missingPlanIsAFileError() {
        const RunResult result =
            home_->run({"fleet", home_->path(QStringLiteral("none.rdat")), "--port", "COM3"});
        QCOMPARE(result.status, 3);
    }

    // Five radios of three bands, one after another on one port.
    void batchOfFiveOnOneLane() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "5", "--bench-bands", "147,51,115",
                                   "--bench-channels", "--present", "4", "--gap", "1.2"}));
        const QString log = home_->path(QStringLiteral("batch.csv"));
        const RunResult result = home_->run(
            {"fleet", planPath_, "--port", bench.sim->device(), "--count", "5", "--log", log},
            90000);
        QVERIFY2(!result.crashed, result.err.constData());
        QCOMPARE(result.status, 0);
        const QList<QStringList> rows = logRows(log);
        QCOMPARE(rows.size(), 6);
        QCOMPARE(rows[0].join(QLatin1Char(',')), fleet::csvHeader());
        QStringList prints;
        for (int i = 1; i < rows.size(); ++i) {
            QCOMPARE(rows[i].size(), 8);
            QCOMPARE(rows[i][4], QStringLiteral("programmed"));
            QVERIFY(rows[i][6].contains(QLatin1String("-fleet")));
            prints << rows[i][2];
        }
        prints.removeDuplicates();
        QCOMPARE(prints.size(), 5);
        QCOMPARE(result.outText().count(QLatin1Char('\n')), 5);  // the same lines on stdout
        QVERIFY(result.errText().contains(QLatin1String("programmed 5")));
        QVERIFY(bench.sim->stop());
        const QList<ImageBytes> radios = dumpedRadios(bench.dump);
        QCOMPARE(radios.size(), 5);
        checkRadios(radios, rows, bench.sim->device());
        // Each kept its own band.
        QCOMPARE(fleet::bandText(radios[1]), QStringLiteral("UHF 440-480MHz"));
    }

    // Three lanes at once, two radios each.
    void threeLanesAtOnce() {
        Bench benches[3];
        QStringList arguments = {"fleet", planPath_, "--count", "6", "--log",
                                 home_->path(QStringLiteral("lanes.csv"))};
        int first = 1;
        for (Bench& bench : benches) {
            QVERIFY(startBench(bench, {"--bench", "2", "--bench-first", QString::number(first),
                                       "--bench-channels", "--present", "4", "--gap", "1.2"}));
            first += 10;
            arguments << "--port" << bench.sim->device();
        }
        const RunResult result = home_->run(arguments, 90000);
        QVERIFY2(!result.crashed, result.err.constData());
        QVERIFY2(result.status == 0, result.out.constData());
        const QList<QStringList> rows = logRows(home_->path(QStringLiteral("lanes.csv")));
        QCOMPARE(rows.size(), 7);
        for (Bench& bench : benches) {
            int lines = 0;
            for (const QStringList& row : rows) lines += row.value(1) == bench.sim->device();
            QCOMPARE(lines, 2);
            QVERIFY(bench.sim->stop());
            const QList<ImageBytes> radios = dumpedRadios(bench.dump);
            QCOMPARE(radios.size(), 2);
            checkRadios(radios, rows, bench.sim->device());
        }
    }

    // A radio of the other kind is refused and keeps every byte; the run exits 5.
    void refusedRadioIsNotWritten() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "2", "--bench-other-kind", "2", "--present", "4",
                                   "--gap", "1.2"}));
        const RunResult result =
            home_->run({"fleet", planPath_, "--port", bench.sim->device(), "--count", "2"}, 60000);
        QCOMPARE(result.status, 5);
        QVERIFY2(result.outText().contains(
                     QLatin1String(",refused,\"This radio is VHF, the plan is UHF\",")) ||
                     result.outText().contains(QLatin1String(",refused,This radio is VHF")),
                 result.out.constData());
        QVERIFY(bench.sim->stop());
        const QList<ImageBytes> radios = dumpedRadios(bench.dump);
        QCOMPARE(radios.size(), 2);
        QCOMPARE(fleet::bandText(radios[1]), QStringLiteral("VHF 136-174MHz"));
        QVERIFY(ChannelIsEmpty(radios[1], 0));  // nothing of the plan reached it
    }

    // A radio that flips a bit on write: not verified, status 4, the region named.
    void corruptingRadioIsNotVerified() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "1", "--bench-corrupt", "1:011:80", "--present",
                                   "3"}));
        const RunResult result =
            home_->run({"fleet", planPath_, "--port", bench.sim->device(), "--count", "1"}, 60000);
        QCOMPARE(result.status, 4);
        QVERIFY2(result.outText().contains(QLatin1String(",not-verified,")), result.out.constData());
        QVERIFY2(result.outText().contains(QLatin1String("Channel 1")), result.out.constData());
    }

    // A radio that is silent for a while after a write is still verified: the read-back
    // gives it time to come back.
    void radioRestartingAfterTheWriteIsVerified() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "1", "--bench-restart", "1:1.5", "--present", "10"}));
        const RunResult result =
            home_->run({"fleet", planPath_, "--port", bench.sim->device(), "--count", "1"}, 60000);
        QVERIFY2(result.status == 0, result.err.constData());
        QVERIFY2(result.outText().contains(QLatin1String(",programmed,")), result.out.constData());
    }

    // Automatic mode: a radio left on the bench is not started again; SIGINT ends the run
    // between frames with one line in the log.
    void radioLeftPluggedIsNotWrittenTwice() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "1", "--present", "60", "--verbose"}));
        QProcess process;
        home_->start(process, {"fleet", planPath_, "--port", bench.sim->device()});
        QByteArray err;
        QVERIFY2(waitForError(process, err, "Done: radio 1", 30000), err.constData());
        QTest::qWait(3000);  // time for two more radios, were it started again
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        const RunResult result = CliHome::finish(process, 10000);
        QCOMPARE(result.status, 0);
        QCOMPARE(result.outText().count(QLatin1Char('\n')), 1);
        QVERIFY(bench.sim->stop());
        const QByteArray simLog = bench.sim->standardError();
        QCOMPARE(simLog.count("<- W 0x000"), 1);  // one write, no second
    }

    // Manual mode: the same radio started again is "already done" and not written.
    void sameRadioAgainIsAlreadyDone() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "1", "--present", "60", "--verbose"}));
        QProcess process;
        home_->start(process, {"fleet", planPath_, "--port", bench.sim->device(), "--manual"});
        QVERIFY(process.waitForStarted());
        process.write("next\n");
        QByteArray err;
        QVERIFY2(waitForError(process, err, "Done: radio 1", 30000), err.constData());
        process.write("next\n");
        QVERIFY2(waitForError(process, err, "Done already", 30000), err.constData());
        process.closeWriteChannel();
        const RunResult result = CliHome::finish(process, 10000);
        QCOMPARE(result.status, 0);
        const QStringList lines = result.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QLatin1String(",programmed,")));
        QVERIFY(lines[1].contains(QLatin1String(",already-done,radio #1,")));
        QVERIFY(bench.sim->stop());
        QCOMPARE(bench.sim->standardError().count("<- W 0x000"), 1);
    }

    // SIGINT during a write at 9600 baud: the frame in flight is answered, the session
    // ends with 'E', the radio is logged as failed with its backup named.
    void stopBetweenFrames() {
        Bench bench;
        QVERIFY(startBench(bench, {"--bench", "1", "--present", "60", "--paced", "--verbose"}));
        QProcess process;
        const QString log = home_->path(QStringLiteral("stop.csv"));
        home_->start(process, {"fleet", planPath_, "--port", bench.sim->device(), "--log", log});
        QByteArray err;
        QVERIFY2(waitForError(process, err, "Writing", 30000), err.constData());
        QTest::qWait(300);
        ::kill(static_cast<pid_t>(process.processId()), SIGINT);
        const RunResult result = CliHome::finish(process, 10000);
        QCOMPARE(result.status, 1);
        const QList<QStringList> rows = logRows(log);
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][4], QStringLiteral("failed"));
        QVERIFY(rows[1][5].contains(QLatin1String("stopped during the write")));
        QVERIFY(rows[1][6].contains(QLatin1String("-fleet")));
        QVERIFY(bench.sim->stop());
        // The last thing the radio heard: a complete frame answered, then 'E'.
        const QList<QByteArray> simLines = bench.sim->standardError().trimmed().split('\n');
        int last = simLines.size() - 1;
        while (last > 0 && !simLines[last].contains("<-")) --last;
        QVERIFY2(simLines[last].contains("<- E: end of programming"), simLines[last].constData());
        QVERIFY(simLines[last - 1].contains("<- W 0x"));
    }
};

KORVA_TEST(FleetCliTest);
#include "fleet_cli_test.moc"
