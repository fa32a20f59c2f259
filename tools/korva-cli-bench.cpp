// korva-cli-bench: times korva77-cli reading and writing a whole image against korva-radio-sim
// pacing its line at 9600 baud, as a script would run it (a process per transfer, start-up
// and the automatic backup included), and compares each run with the line-rate limit of the
// same bytes: bytes on the wire x 10 bits / 9600, plus the radio's 200 ms after the final 'E'
// and the 100 ms closing tick. The bytes are counted from the program's own --trace.
//
//   korva-cli-bench [--runs N] [--unpaced] [--cli PATH] [--simulator PATH]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "link/programming_link.h"
#include "tools/radio_sim_process.h"

namespace {

struct Run {
    bool ok = false;
    double elapsed = 0;  // seconds, from starting the process to its end
    qint64 bytes = 0;    // on the wire, both ways
    QString error;
};

// Bytes of the trace's "seconds direction bytes" lines.
qint64 traceBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return 0;
    qint64 bytes = 0;
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.isEmpty() || line.startsWith('#')) continue;
        bytes += line.count(' ') - 1;  // "12.345 > 52 00 10 10": one space per byte after ">"
    }
    return bytes;
}

Run runCli(const QString& program, const QStringList& arguments, const QTemporaryDir& home) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    process.setProcessEnvironment(env);
    const QString trace = home.filePath(QStringLiteral("trace"));
    QElapsedTimer clock;
    clock.start();
    process.start(program, arguments + QStringList{"--quiet", "--trace", trace});
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished(1000);
        run.error = QStringLiteral("did not finish");
        return run;
    }
    run.elapsed = clock.nsecsElapsed() / 1e9;
    run.ok = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.error = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    run.bytes = traceBytes(trace);
    return run;
}

double lineLimit(qint64 bytes) {
    return bytes * 10.0 / 9600.0 +
           (radiolink::kEndWaitMs + radiolink::kCloseAfterSuccessMs) / 1000.0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    int runs = 5;
    bool paced = true;
    const QString folder = QCoreApplication::applicationDirPath();
    QString program = folder + QStringLiteral("/../korva77-cli");
    QString simulator = folder + QStringLiteral("/korva-radio-sim");
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--unpaced")) {
            paced = false;
        } else if (args[i] == QLatin1String("--cli") && i + 1 < args.size()) {
            program = args[++i];
        } else if (args[i] == QLatin1String("--simulator") && i + 1 < args.size()) {
            simulator = args[++i];
        } else {
            std::fprintf(stderr,
                         "usage: korva-cli-bench [--runs N] [--unpaced] [--cli PATH] "
                         "[--simulator PATH]\n");
            return 2;
        }
    }

    RadioSimProcess sim(simulator);
    if (!sim.start(paced ? QStringList{QStringLiteral("--paced"), QStringLiteral("--sample")}
                         : QStringList{QStringLiteral("--sample")})) {
        std::fprintf(stderr, "korva-cli-bench: %s\n", qPrintable(sim.error()));
        return 1;
    }
    QTemporaryDir home;
    const QString image = home.filePath(QStringLiteral("radio.rdat"));

    std::printf("korva77-cli read and write, one process each, against korva-radio-sim on %s%s\n",
                qPrintable(sim.device()), paced ? ", paced at 9600 baud" : ", unpaced");
    std::printf(
        "limit = bytes on the wire x 10 / 9600 + 0.200 s end wait + 0.100 s closing tick\n");
    std::printf(
        "elapsed = from starting the process to its exit (start-up and backup included)\n\n");
    // What starting the program costs on its own, to tell it from the transfer.
    std::vector<double> startUps;
    for (int run = 0; run < runs; ++run) {
        QProcess process;
        QElapsedTimer clock;
        clock.start();
        process.start(program, {QStringLiteral("--version")});
        if (process.waitForFinished(10000)) startUps.push_back(clock.nsecsElapsed() / 1e6);
    }
    if (!startUps.empty()) {
        std::sort(startUps.begin(), startUps.end());
        std::printf("start-up and exit alone (--version): best %.1f ms, median %.1f ms\n\n",
                    startUps.front(), startUps[startUps.size() / 2]);
    }
    std::printf("%-6s %4s %6s %10s %10s %8s\n", "", "run", "bytes", "elapsed s", "limit s",
                "ratio");
    int status = 0;
    for (const bool read : {true, false}) {
        const QStringList arguments = read
                                          ? QStringList{"read", "--port", sim.device(), "-o", image}
                                          : QStringList{"write", "--port", sim.device(), image};
        std::vector<double> ratios;
        for (int run = 1; run <= runs; ++run) {
            const Run result = runCli(program, arguments, home);
            if (!result.ok) {
                std::printf("%-6s %4d  failed: %s\n", read ? "read" : "write", run,
                            qPrintable(result.error));
                status = 1;
                continue;
            }
            const double limit = lineLimit(result.bytes);
            ratios.push_back(result.elapsed / limit);
            std::printf("%-6s %4d %6lld %10.4f %10.4f %8.4f\n", read ? "read" : "write", run,
                        static_cast<long long>(result.bytes), result.elapsed, limit,
                        result.elapsed / limit);
        }
        if (!ratios.empty()) {
            // The best run shows what the program adds; the median includes the machine's
            // other load, which delays the simulator's and the program's wake-ups.
            std::sort(ratios.begin(), ratios.end());
            const double median = ratios[ratios.size() / 2];
            std::printf(
                "%-6s best ratio %.4f (%+.2f %%), median %.4f (%+.2f %%) over the "
                "line-rate limit\n\n",
                read ? "read" : "write", ratios.front(), (ratios.front() - 1.0) * 100.0, median,
                (median - 1.0) * 100.0);
        }
    }
    sim.stop();
    return status;
}
