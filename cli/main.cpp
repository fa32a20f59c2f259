// korva77-cli: reads, writes, verifies, inspects and converts KORVA-77 radios from the
// command line, through the same link, data-file and record code as the application.
// main() sets up the application object, parses the command line against the command's
// definition and dispatches; every command lives in a file of its own.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSet>
#include <csignal>
#include <cstdlib>

#include "cli/command.h"
#include "cli/file_roles.h"
#include "cli/port_choice.h"
#include "cli/report.h"
#include "core/global_state.h"

namespace cli {

namespace {

// Options with a value name take the next argument. findCommand relies on this to skip "--trace
// FILE" when it looks for the command.
QCommandLineOption traceOption() {
    return QCommandLineOption(QStringLiteral("trace"),
                              pick("write every byte on the wire to FILE, with a millisecond "
                                   "time stamp and its direction",
                                   "把线路上的每个字节连同毫秒时间戳和方向写入 FILE"),
                              QStringLiteral("FILE"));
}
QCommandLineOption quietOption() {
    return QCommandLineOption(
        {QStringLiteral("q"), QStringLiteral("quiet")},
        pick("no notes and no progress; errors only", "不显示提示和进度，只显示错误"));
}
QCommandLineOption progressOption() {
    return QCommandLineOption(QStringLiteral("progress"),
                              pick("show progress even when standard error is not a terminal",
                                   "即使标准错误不是终端也显示进度"));
}
// dispatch accepts only 1..1000 for this value, and 0..100 for --restarts.
QCommandLineOption timeoutRoundsOption() {
    return QCommandLineOption(QStringLiteral("timeout-rounds"),
                              pick("rounds of 11 program-mode entry attempts (a second "
                                   "apart) before giving up on a radio that does not answer "
                                   "(default 1)",
                                   "对不应答的对讲机，放弃前进行几轮编程模式进入尝试"
                                   "（每轮 11 次，间隔 1 秒；默认 1）"),
                              QStringLiteral("N"));
}
QCommandLineOption restartsOption() {
    return QCommandLineOption(QStringLiteral("restarts"),
                              pick("times a transfer starts again from the handshake after "
                                   "a reply is lost or wrong in the middle (default 2)",
                                   "传输中途应答丢失或错误后，从握手重新开始的次数（默认 2）"),
                              QStringLiteral("N"));
}
QCommandLineOption helpOption() {
    return QCommandLineOption({QStringLiteral("h"), QStringLiteral("help")},
                              pick("show this help", "显示本帮助"));
}
QCommandLineOption versionOption() {
    return QCommandLineOption(QStringLiteral("version"), pick("show the version", "显示版本"));
}

QList<QCommandLineOption> globalOptions() {
    return {traceOption(),    quietOption(), progressOption(), timeoutRoundsOption(),
            restartsOption(), helpOption(),  versionOption()};
}

// Chinese texts when the locale of messages is Chinese, English otherwise.
bool englishFromEnvironment() {
    // The first variable that is set decides, in this order. LC_ALL=en_US with LANG=zh_CN gives
    // English, and LANG=zh_CN alone gives Chinese. With none of them set, the texts are English.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray value = qgetenv(name);
        if (!value.isEmpty()) return !value.startsWith("zh");
    }
    return true;
}

// A one-letter name gets one dash and a longer name gets two, followed by the value name. This
// gives "-q, --quiet" or "--trace FILE", padded to 28 columns before the description.
QString optionLines(const QList<QCommandLineOption>& options) {
    QString text;
    for (const QCommandLineOption& option : options) {
        QStringList names;
        for (const QString& name : option.names())
            names << (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + name;
        QString left = names.join(QStringLiteral(", "));
        if (!option.valueName().isEmpty()) left += QLatin1Char(' ') + option.valueName();
        text += QStringLiteral("  %1 %2\n").arg(left, -28).arg(option.description());
    }
    return text;
}

QString summaryOf(const CommandDefinition& definition) {
    return pick(definition.summaryEnglish, definition.summaryChinese);
}

// Commands are listed in the order commandDefinitions returns them.
QString generalHelp() {
    QString text = pick(
        "Usage: korva77-cli [OPTIONS] COMMAND [ARGUMENTS]\n"
        "Reads, writes, verifies and inspects KORVA-77 radios.\n\n"
        "Commands:\n",
        "用法：korva77-cli [选项] 命令 [参数]\n"
        "读取、写入、校验和查看 KORVA-77 对讲机。\n\n"
        "命令：\n");
    for (const CommandDefinition& definition : commandDefinitions())
        text += QStringLiteral("  %1 %2\n      %3\n")
                    .arg(QLatin1String(definition.name), QLatin1String(definition.synopsis),
                         summaryOf(definition));
    text += pick("\nOptions of every command:\n", "\n所有命令的选项：\n");
    text += optionLines(globalOptions());
    text += pick(
        "\nExit status: 0 success; 1 the radio did not answer or the link or port failed;\n"
        "2 usage error; 3 file error; 4 the radio holds other data than expected (verify\n"
        "differences, write not verified; for diff, the files differ); 5 input refused (CSV\n"
        "rows not taken, a file for the other model); 128 + N stopped by signal N. fleet\n"
        "exits 1 when any radio failed, else 4 when any was not verified, else 5 when any\n"
        "was refused.\n"
        "\"korva77-cli COMMAND --help\" shows a command's options.\n",
        "\n退出状态：0 成功；1 对讲机无应答或连接、端口故障；2 用法错误；3 文件错误；\n"
        "4 对讲机中的数据与预期不同（校验不符、写入未校验；diff 时两个文件不同）；\n"
        "5 输入被拒绝（CSV 行未导入、另一型号的文件）；128 + N 被信号 N 中止。fleet 在任一台\n"
        "失败时退出 1，否则任一台未校验时退出 4，否则任一台被拒绝时退出 5。\n"
        "\"korva77-cli 命令 --help\" 显示该命令的选项。\n");
    return text;
}

// The command's own section appears only when it has options; the options of every command always
// follow.
QString commandHelp(const CommandDefinition& definition) {
    QString text = pick("Usage: korva77-cli %1 %2\n%3.\n", "用法：korva77-cli %1 %2\n%3。\n")
                       .arg(QLatin1String(definition.name), QLatin1String(definition.synopsis),
                            summaryOf(definition));
    const QList<QCommandLineOption> own = definition.options();
    if (!own.isEmpty()) text += pick("\nOptions:\n", "\n选项：\n") + optionLines(own);
    text += pick("\nOptions of every command:\n", "\n所有命令的选项：\n") +
            optionLines(globalOptions());
    return text;
}

// The command is the first argument that is neither an option nor an option's value.
QString findCommand(const QStringList& arguments) {
    // The command is not known yet, so every spelling of every option that takes a value is
    // collected from the global options and from all commands.
    QSet<QString> takesValue;
    QList<QCommandLineOption> all = globalOptions();
    for (const CommandDefinition& definition : commandDefinitions()) all += definition.options();
    for (const QCommandLineOption& option : all)
        if (!option.valueName().isEmpty())
            for (const QString& name : option.names())
                takesValue.insert((name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) +
                                  name);
    // Index 0 is the program name. For "--port COM3 read", "--port" makes the loop skip "COM3",
    // and "read" is returned. "--port=COM3" is skipped as a single option, and a lone "-" counts
    // as the command.
    for (int i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // After "--" the next argument is the command, or an empty string if there is none.
        if (argument == QLatin1String("--")) return arguments.value(i + 1);
        if (takesValue.contains(argument)) {
            ++i;
            continue;
        }
        if (argument.startsWith(QLatin1Char('-')) && argument.size() > 1) continue;
        return argument;
    }
    return QString();
}

// The command is looked up before parsing so that the parser knows its options. An unknown or
// empty name still parses against the global options, so --help and --version keep working.
int dispatch(const QStringList& arguments, const QElapsedTimer& clock) {
    const QString name = findCommand(arguments);
    const QList<CommandDefinition> definitions = commandDefinitions();
    const CommandDefinition* definition = nullptr;
    // A name that matches no definition leaves definition null.
    for (const CommandDefinition& candidate : definitions)
        if (name == QLatin1String(candidate.name)) definition = &candidate;

    QCommandLineParser parser;
    parser.addOptions(globalOptions());
    if (definition) parser.addOptions(definition->options());
    if (!parser.parse(arguments)) return usageError(parser.errorText(), name);

    // Version is checked before help and before the command is validated, so "bogus --version"
    // still prints the version.
    if (parser.isSet(QStringLiteral("version"))) {
        out(QStringLiteral("%1 %2\n").arg(QLatin1String(kProgramName),
                                          QCoreApplication::applicationVersion()));
        return kSuccess;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        if (!name.isEmpty() && !definition)
            return usageError(pick("unknown command \"%1\"", "未知命令 \"%1\"").arg(name));
        out(definition ? commandHelp(*definition) : generalHelp());
        return kSuccess;
    }
    // The general help goes to standard error here, because this path ends in a usage error rather
    // than a success.
    if (name.isEmpty()) {
        std::fputs(generalHelp().toUtf8().constData(), stderr);
        return usageError(pick("no command given", "没有给出命令"));
    }
    if (!definition) return usageError(pick("unknown command \"%1\"", "未知命令 \"%1\"").arg(name));

    Invocation invocation;
    invocation.command = name;
    invocation.positional = parser.positionalArguments();
    // The parser counts the command name as the first positional argument, so it is removed before
    // the counts are checked.
    invocation.positional.removeFirst();  // the command itself
    invocation.parser = &parser;
    invocation.clock = &clock;
    const int count = invocation.positional.size();
    // For info (exactly one), "info a b" is rejected, and the message names "b", the argument at
    // index maxPositional.
    if (count < definition->minPositional)
        return usageError(
            pick("%1 needs %2", "%1 需要 %2").arg(name, QLatin1String(definition->synopsis)), name);
    if (count > definition->maxPositional)
        return usageError(pick("%1: unexpected argument \"%2\"", "%1：多余的参数 \"%2\"")
                              .arg(name, invocation.positional.value(definition->maxPositional)),
                          name);

    GlobalOptions& global = invocation.global;
    global.tracePath = parser.value(QStringLiteral("trace"));
    global.quiet = parser.isSet(QStringLiteral("quiet"));
    global.progress = parser.isSet(QStringLiteral("progress"));
    // Only checked when given. "--timeout-rounds 0" and "abc" are both refused, the latter because
    // toInt fails.
    if (parser.isSet(QStringLiteral("timeout-rounds"))) {
        bool ok = false;
        global.timeoutRounds = parser.value(QStringLiteral("timeout-rounds")).toInt(&ok);
        if (!ok || global.timeoutRounds < 1 || global.timeoutRounds > 1000)
            return usageError(pick("--timeout-rounds wants a number 1..1000",
                                   "--timeout-rounds 需要 1..1000 之间的数字"),
                              name);
    }
    if (parser.isSet(QStringLiteral("restarts"))) {
        bool ok = false;
        global.restarts = parser.value(QStringLiteral("restarts")).toInt(&ok);
        if (!ok || global.restarts < 0 || global.restarts > 100)
            return usageError(
                pick("--restarts wants a number 0..100", "--restarts 需要 0..100 之间的数字"),
                name);
    }
    // Quiet mode is set before refuseSharedFiles and the command run, so their notes follow
    // --quiet.
    setQuiet(global.quiet);
    if (const int status = refuseSharedFiles(invocation, definition->options())) return status;
    // The settings and the parser live on dispatch's stack. The invocation holds pointers to them,
    // which are valid only while run executes.
    ReadOnlySettings settings;
    invocation.settings = &settings;
    return withLateFileError(definition->run(invocation));
}

}  // namespace

// This order is the order of the help listing and of the name lookup in dispatch.
QList<CommandDefinition> commandDefinitions() {
    return {portsCommand(), readCommand(),   writeCommand(), verifyCommand(),
            infoCommand(),  exportCommand(), importCommand(), fleetCommand(), diffCommand()};
}

}  // namespace cli

// The clock starts before anything else, so commands measure time from process start.
int main(int argc, char** argv) {
    QElapsedTimer clock;
    clock.start();
    // A closed standard error or output (a pipe whose reader went away) must never kill a
    // transfer half-way: writes to it fail quietly instead.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QString::fromLatin1(cli::kProgramName));
    QCoreApplication::setApplicationVersion(QStringLiteral(KORVA_VERSION));
    // The language is set before dispatch builds any help or error text.
    globalState().EnglishMode = cli::englishFromEnvironment();
    return cli::dispatch(QCoreApplication::arguments(), clock);
}
