// korva77-cli fleet: one plan into radio after radio, on one or more ports at once. Standard
// output gets one CSV line per radio as it finishes (the log's form), standard error the
// progress of each lane and, at the end, the counts.
#include <QCoreApplication>
#include <QEventLoop>
#include <QHash>
#include <QRegularExpression>
#include <QSocketNotifier>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/interrupts.h"
#include "cli/port_choice.h"
#include "cli/report.h"
#include "fleet/fleet_log.h"
#include "fleet/fleet_plan.h"
#include "fleet/fleet_run.h"
#include "platform/port_mapping.h"
#include "platform/serial/qt_serial_port.h"
#include "safety/backup_store.h"

namespace cli {

namespace {

// The option takes a value and may be repeated; run collects every value with parser->values, and
// each value becomes one lane.
QCommandLineOption fleetPortOption() {
    return QCommandLineOption(QStringLiteral("port"),
                              pick("a port with a radio bench (COM3, 3 or a device path); "
                                   "repeat it for several lanes at once",
                                   "连接对讲机的串口（COM3、3 或设备路径）；重复给出可同时使用多个通道"),
                              QStringLiteral("PORT"));
}
QCommandLineOption countOption() {
    return QCommandLineOption(QStringLiteral("count"),
                              pick("stop once N radios have a final result",
                                   "N 台对讲机有最终结果后停止"),
                              QStringLiteral("N"));
}
QCommandLineOption logOption() {
    return QCommandLineOption(QStringLiteral("log"),
                              pick("append one line per radio to FILE.csv (flushed at once)",
                                   "每台对讲机向 FILE.csv 追加一行（立即写盘）"),
                              QStringLiteral("FILE.csv"));
}
QCommandLineOption noVerifyOption() {
    return QCommandLineOption(QStringLiteral("no-verify"),
                              pick("do not read each radio back after its write",
                                   "写入后不回读校验"));
}
QCommandLineOption manualOption() {
    return QCommandLineOption(QStringLiteral("manual"),
                              pick("start each radio on a line of standard input: \"next\" or "
                                   "the lane's port",
                                   "每台对讲机由标准输入的一行启动：\"next\" 或通道的串口"));
}

// The progress of the lanes on standard error: a line when a lane's state changes in words
// (not at every percent).
class LanePrinter {
public:
    // Prints a lane's status only when its wording changes. Percentages are removed before the
    // comparison, so "writing 42%" and "writing 43%" share the shape "writing " and only the first
    // of them is printed.
    void changed(const fleet::FleetLane& lane) {
        if (quiet()) return;
        QString text = lane.statusText();
        QString shape = text;
        shape.remove(QRegularExpression(QStringLiteral("[0-9]+%")));
        // A lane name seen for the first time gets an empty shape here, so its first non-empty
        // status is always printed.
        QString& last = shapes_[lane.name()];
        if (shape == last) return;
        last = shape;
        std::fprintf(stderr, "%s: %s: %s\n", kProgramName, qUtf8Printable(lane.name()),
                     qUtf8Printable(text));
        std::fflush(stderr);
    }

private:
    QHash<QString, QString> shapes_;
};

int run(const Invocation& invocation) {
    const QString planPath = invocation.positional.value(0);
    const bool english = globalState().EnglishMode;

    // --trace is refused before anything else is checked, with a usage error.
    if (!invocation.global.tracePath.isEmpty())
        return usageError(pick("fleet keeps no --trace: several lanes talk at once; its record "
                               "is --log",
                               "fleet 不支持 --trace：多个通道同时通信；其记录请用 --log"),
                          invocation.command);
    // count stays 0 when --count is not given, and is passed on to settings.count as it is.
    int count = 0;
    if (invocation.isSet("count")) {
        bool ok = false;
        count = invocation.value("count").toInt(&ok);
        // toInt fails on text such as "10x", and ok then rejects it, just as it rejects values
        // outside 1..1000000.
        if (!ok || count < 1 || count > 1000000)
            return usageError(pick("--count wants a number 1..1000000",
                                   "--count 需要 1..1000000 之间的数字"),
                              invocation.command);
    }

    QStringList portTexts = invocation.parser->values(QStringLiteral("port"));
    if (portTexts.isEmpty()) portTexts << QString();  // the settings' port
    QList<PortChoice> ports;
    for (const QString& text : portTexts) {
        PortChoice choice;
        QString error;
        if (!choosePort(text, *invocation.settings, &choice, &error))
            return usageError(error, invocation.command);
        // Duplicates are found by port number, not by spelling, so "COM3" and "3" given together
        // are refused.
        for (const PortChoice& other : ports)
            if (other.number == choice.number)
                return usageError(pick("the port %1 is given twice", "串口 %1 重复给出")
                                      .arg(choice.label),
                                  invocation.command);
        ports << choice;
    }

    LoadedFile plan;
    QString reason;
    // The plan is loaded only after all port arguments have been checked, so a usage error is
    // reported before any file is touched.
    if (!loadDataFile(planPath, &plan, &reason)) return fail(kFileError, planPath, reason);

    fleet::LogFile log;
    // The log is opened before any radio starts, so a log that cannot be opened ends the command
    // with nothing written to a radio.
    if (invocation.isSet("log") && !log.open(invocation.value("log"), reason))
        return fail(kFileError, invocation.value("log"), reason);

    fleet::FleetRun::Settings settings;
    settings.plan = plan.image;
    settings.planRecord = plan.record;
    settings.verify = !invocation.isSet("no-verify");
    settings.automatic = !invocation.isSet("manual");
    settings.english = english;
    settings.backups = &safety::backups();
    settings.log = log.isOpen() ? &log : nullptr;
    settings.count = count;
    fleet::FleetRun run(settings);
    LanePrinter printer;
    for (const PortChoice& choice : ports) {
        // Each lane owns its own serial port, which is moved into the run.
        auto port = std::make_unique<QtSerialPort>(*invocation.settings);
        fleet::FleetLane* lane = run.addLane(choice.number, choice.label, std::move(port));
        // The lane is the connection's context object, so the lambda is disconnected when that
        // lane is destroyed.
        QObject::connect(lane, &fleet::FleetLane::changed, lane,
                         [&printer, lane]() { printer.changed(*lane); });
    }
    // Standard output is flushed after each line, so a program reading the pipe sees every radio
    // as soon as it finishes.
    QObject::connect(&run, &fleet::FleetRun::radioFinished, &run,
                     [](const fleet::LogEntry& entry) {
                         out(fleet::csvLine(entry) + QLatin1Char('\n'));
                         std::fflush(stdout);
                     });
    // loop.exec below blocks until the run emits ended.
    QEventLoop loop;
    QObject::connect(&run, &fleet::FleetRun::ended, &loop, &QEventLoop::quit);
    // An interrupt asks the run to stop instead of ending the process, so the counts below can
    // still be reported once the run ends.
    InterruptWatch watch([&run](int) { run.stop(); });

    // Manual mode: a line of standard input starts the next radio.
    std::unique_ptr<QSocketNotifier> input;
    // pending keeps the bytes of a line that is not yet complete from one read to the next.
    QByteArray pending;
    if (!settings.automatic) {
        input = std::make_unique<QSocketNotifier>(STDIN_FILENO, QSocketNotifier::Read);
        QObject::connect(input.get(), &QSocketNotifier::activated, &run, [&]() {
            char buffer[256];
            // Reads at most 256 bytes at a time; a line longer than that is put together in
            // pending.
            const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
            if (got <= 0) {  // standard input closed: no radio can be started any more
                input->setEnabled(false);
                run.stop();
                return;
            }
            pending.append(buffer, static_cast<int>(got));
            int end;
            // Handles each complete line and leaves a trailing partial line in pending. For
            // example, "next\nCO" handles "next" and keeps "CO".
            while ((end = pending.indexOf('\n')) >= 0) {
                const QString line = QString::fromUtf8(pending.left(end)).trimmed();
                pending.remove(0, end + 1);
                if (line.isEmpty()) continue;
                QString lane;
                // "next" leaves lane empty. Any other line must match a lane's port as it was
                // typed, as its label, or as portName gives it.
                if (line != QLatin1String("next")) {
                    for (int i = 0; i < ports.size(); ++i)
                        if (line == portTexts[i] || line == ports[i].label ||
                            line == portName(ports[i].number))
                            lane = ports[i].label;
                    if (lane.isEmpty()) {
                        note(pick("no lane \"%1\": type \"next\" or a lane's port",
                                  "没有通道 \"%1\"：请输入 \"next\" 或通道的串口")
                                 .arg(line));
                        continue;
                    }
                }
                // A false result means that no lane can take the radio; it is noted and the input
                // goes on.
                if (!run.next(lane))
                    note(pick("no lane is waiting for a radio", "没有等待对讲机的通道"));
            }
        });
    }

    note(pick("plan %1: %2; %3 lane(s)%4", "方案 %1：%2；%3 个通道%4")
             .arg(planPath, fleet::planSummary(plan.image, english))
             .arg(ports.size())
             .arg(settings.automatic ? pick(", radios detected automatically", "，自动检测对讲机")
                                     : pick(", \"next\" on standard input starts a radio",
                                            "，在标准输入输入 \"next\" 启动下一台")));
    // start is called only after every connection above is made, so no change or finished radio is
    // missed.
    run.start();
    loop.exec();

    const fleet::BatchCounts& counts = run.counts();
    // The batch's own exit status is used unless a lane ended with a reason, which sets the status
    // to kRadioFailed.
    int status = counts.exitStatus();
    for (const auto& lane : run.lanes())
        if (!lane->endReason().isEmpty()) {
            fail(kRadioFailed, lane->name(), lane->endReason());
            status = kRadioFailed;
        }
    if (!run.logFailure().isEmpty()) {
        fail(kFileError, QString(), run.logFailure());
        // A log failure raises the status to kFileError only when nothing worse has been reported.
        if (status == kSuccess) status = kFileError;
    }
    const QString backupWarning = safety::backups().takeWarning(english);
    if (!backupWarning.isEmpty())
        fail(kSuccess, pick("warning", "警告"),
             QString(backupWarning).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    // The rate is added only when some time has passed and at least one radio was counted.
    const double hours = run.elapsedMs() / 3600000.0;
    note(pick("%1 radio(s) in %2 s: %3", "%2 秒内 %1 台对讲机：%3")
             .arg(counts.total())
             .arg(run.elapsedMs() / 1000.0, 0, 'f', 1)
             .arg(counts.text(english)) +
         (hours > 0 && counts.total() > 0
              ? pick(" (%1 radios per hour)", "（每小时 %1 台）").arg(run.radiosPerHour(), 0, 'f', 0)
              : QString()));
    // The batch's status values are returned directly as the process exit status, so they must
    // equal the program's exit codes.
    static_assert(kSuccess == fleet::kStatusOk && kRadioFailed == fleet::kStatusFailed &&
                      kRadioDiffers == fleet::kStatusNotVerified &&
                      kInputRefused == fleet::kStatusRefused,
                  "the batch's statuses are the command-line program's");
    return status;
}

QList<QCommandLineOption> options() {
    return {fleetPortOption(), countOption(), logOption(), noVerifyOption(), manualOption()};
}

}  // namespace

CommandDefinition fleetCommand() {
    return {"fleet",
            "PLAN.rdat --port PORT [--port PORT ...] [--count N] [--log FILE.csv] [--no-verify] "
            "[--manual]",
            "write one plan into many radios, each keeping its own data, every radio logged",
            "把一个方案写入多台对讲机，各自保留自身数据，每台均有记录",
            options,
            1,
            1,
            run};
}

}  // namespace cli
