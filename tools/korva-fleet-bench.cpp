// korva-fleet-bench: times `korva77-cli fleet` against benches of simulated radios pacing their
// lines at 9600 baud, one bench per lane, and compares with the line-rate limit:
//   per radio on the line = read (64 blocks) + write (48) + verify (48) with their handshakes,
//                           bytes x 10 / 9600, plus the radio's 200 ms after each 'E' and
//                           the 100 ms closing ticks after the read and the read-back;
//   per radio on a lane   = that plus the swap gap (the port silent while radios change).
// Figures: seconds per radio on one lane (from the entry frame the radio answered to its
// result, from the log) against the limit on the line, and radios per hour for 1, 2 and 4
// lanes against the limit on a lane. A lane's radios per hour also holds what the bench
// itself adds: a radio stays for its whole presence, and the next one is found by the entry
// frame a lane sends once a second while it waits.
//
//   korva-fleet-bench [--radios N] [--gap G] [--cli PATH] [--simulator PATH]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#include "link/programming_link.h"
#include "tools/radio_sim_process.h"

namespace {

using namespace radiolink;

// Bytes on the wire for one radio: three sessions (read, write, read-back), each with the
// entry frame and its ACK, the identification request and answer, the ACK exchange, the
// blocks and the final 'E'.
constexpr int kHandshake = kEntryFrameSize + 1 + 1 + kIdentificationSize + 1 + 1;
constexpr int kReadBlocks = kReadEnd / kBlockSize;
constexpr int kWriteBlocks = kWriteEnd / kBlockSize;
constexpr int kRequestExchange = kReadRequestSize + kBlockFrameSize + 1 + 1;
constexpr int kWriteExchange = kBlockFrameSize + 1;
constexpr int kRadioBytes = 3 * kHandshake + kReadBlocks * kRequestExchange +
                            kWriteBlocks * kWriteExchange + kWriteBlocks * kRequestExchange + 3;

double lineSecondsPerRadio() {
    return kRadioBytes * 10.0 / 9600.0 + (3 * kEndWaitMs + 2 * kCloseAfterSuccessMs) / 1000.0;
}

struct Result {
    bool ok = false;
    double elapsed = 0;
    double perHour = 0;  // from the times the radios' lines came, lane by lane
    std::vector<double> radioSeconds;  // the log's seconds column
    QString error;
};

Result runFleet(const QString& program, const QString& simulator, int lanes, int radiosPerLane,
                double present, double gap) {
    Result result;
    std::vector<std::unique_ptr<RadioSimProcess>> sims;
    QTemporaryDir home;
    QStringList arguments = {QStringLiteral("fleet"), home.filePath(QStringLiteral("plan.rdat")),
                             QStringLiteral("--quiet"), QStringLiteral("--count"),
                             QString::number(lanes * radiosPerLane), QStringLiteral("--log"),
                             home.filePath(QStringLiteral("log.csv"))};
    for (int lane = 0; lane < lanes; ++lane) {
        sims.push_back(std::make_unique<RadioSimProcess>(simulator));
        if (!sims.back()->start({"--paced", "--sample", "--bench", QString::number(radiosPerLane),
                                 "--bench-first", QString::number(1 + 100 * lane), "--present",
                                 QString::number(present), "--gap", QString::number(gap)})) {
            result.error = sims.back()->error();
            return result;
        }
        arguments << QStringLiteral("--port") << sims.back()->device();
    }
    // The plan: the simulator's default memory with one channel, as a data file.
    QByteArray plan = QByteArray("KORVA-77Ver1.0.2");
    {
        RadioSimProcess dumper(simulator);
        const QString dump = home.filePath(QStringLiteral("default.bin"));
        if (!dumper.start({"--sample", "--dump", dump}) || !dumper.stop()) {
            result.error = QStringLiteral("no default memory from the simulator");
            return result;
        }
        QFile file(dump);
        if (!file.open(QIODevice::ReadOnly)) return result;
        QByteArray memory = file.readAll();
        memory[16 * 2] = char(0x25);  // channel 2 a little different from the radios'
        plan += memory + QByteArray(17, char(0xFF));
    }
    QFile planFile(home.filePath(QStringLiteral("plan.rdat")));
    if (!planFile.open(QIODevice::WriteOnly) || planFile.write(plan) != plan.size()) return result;
    planFile.close();

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    process.setProcessEnvironment(env);
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments);
    // Each radio's line on standard output, timed as it comes: a lane's rate is its radios
    // after the first over the time from its first to its last.
    QMap<QString, std::vector<double>> times;
    QByteArray pending;
    while (process.state() != QProcess::NotRunning || process.bytesAvailable() > 0) {
        if (clock.elapsed() > 600000) {
            process.kill();
            process.waitForFinished(1000);
            result.error = QStringLiteral("did not finish");
            return result;
        }
        process.waitForReadyRead(20);
        pending += process.readAllStandardOutput();
        int end;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QList<QByteArray> fields = pending.left(end).split(',');
            pending.remove(0, end + 1);
            if (fields.size() > 1)
                times[QString::fromUtf8(fields[1])].push_back(clock.nsecsElapsed() / 1e9);
        }
        if (process.state() == QProcess::NotRunning && process.bytesAvailable() == 0) break;
    }
    process.waitForFinished(1000);
    for (const std::vector<double>& lane : times)
        if (lane.size() > 1) result.perHour += (lane.size() - 1) * 3600.0 / (lane.back() - lane.front());
    result.elapsed = clock.nsecsElapsed() / 1e9;
    result.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    result.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    QFile log(home.filePath(QStringLiteral("log.csv")));
    if (log.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lines = log.readAll().split('\n');
        for (int i = 1; i < lines.size(); ++i)
            if (!lines[i].isEmpty()) result.radioSeconds.push_back(lines[i].split(',').last().toDouble());
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int radios = 5;
    double gap = 2.0;
    const QString folder = QCoreApplication::applicationDirPath();
    QString program = folder + QStringLiteral("/../korva77-cli");
    QString simulator = folder + QStringLiteral("/korva-radio-sim");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--radios") && i + 1 < args.size()) {
            radios = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--gap") && i + 1 < args.size()) {
            gap = std::max(0.0, args[++i].toDouble());
        } else if (args[i] == QLatin1String("--cli") && i + 1 < args.size()) {
            program = args[++i];
        } else if (args[i] == QLatin1String("--simulator") && i + 1 < args.size()) {
            simulator = args[++i];
        } else {
            std::fprintf(stderr,
                         "usage: korva-fleet-bench [--radios N] [--gap G] [--cli PATH] "
                         "[--simulator PATH]\n");
            return 2;
        }
    }
    const double line = lineSecondsPerRadio();
    // A radio stays on the bench a little longer than its programming takes on the line.
    const double present = line + 0.25;
    const double laneLimit = line + gap;
    std::printf("korva77-cli fleet against korva-radio-sim benches paced at 9600 baud, %d radios "
                "per lane\n",
                radios);
    std::printf("line-rate limit per radio: %d bytes x 10 / 9600 + 3 x 0.200 s end waits + "
                "2 x 0.100 s closing ticks = %.3f s\n",
                kRadioBytes, line);
    std::printf("swap gap %.1f s (a radio answers %.2f s from its first frame, then the port is "
                "silent); limit per radio and lane %.3f s = %.0f radios per hour\n\n",
                gap, present, laneLimit, 3600.0 / laneLimit);
    int status = 0;
    double oneLane = 0;
    std::printf("%5s %8s %10s %12s %12s %8s %10s\n", "lanes", "radios", "elapsed s",
                "radios/hour", "limit r/h", "ratio", "vs 1 lane");
    for (const int lanes : {1, 2, 4}) {
        const Result result = runFleet(program, simulator, lanes, radios, present, gap);
        if (!result.ok) {
            std::printf("%5d  failed: %s\n", lanes, qPrintable(result.error));
            status = 1;
            continue;
        }
        const int count = lanes * radios;
        const double perHour = result.perHour;
        const double limit = lanes * 3600.0 / laneLimit;
        if (lanes == 1) oneLane = perHour;
        std::printf("%5d %8d %10.2f %12.1f %12.1f %8.4f %10.2f%s\n", lanes, count,
                    result.elapsed, perHour, limit, perHour / limit,
                    oneLane > 0 ? perHour / oneLane : 0.0, lanes == 4 ? "  (aim 3.8)" : "");
        if (lanes == 1 && !result.radioSeconds.empty()) {
            std::vector<double> seconds = result.radioSeconds;
            std::sort(seconds.begin(), seconds.end());
            const double median = seconds[seconds.size() / 2];
            std::printf("      seconds per radio on the line (log): best %.2f, median %.2f, "
                        "worst %.2f; limit %.3f; median ratio %.4f (%+.2f %%; aim within 3 %%)\n",
                        seconds.front(), median, seconds.back(), line, median / line,
                        (median / line - 1) * 100);
            // Where a lane's time per radio goes: the radio's presence and the swap are the
            // bench's; what is left is finding the next radio.
            const double cycle = perHour > 0 ? 3600.0 / perHour : 0;
            std::printf("      seconds per radio on the lane %.2f = present %.2f + gap %.2f + "
                        "finding the next radio %.2f (entry frame once a second)\n",
                        cycle, present, gap, cycle - present - gap);
        }
    }
    return status;
}
