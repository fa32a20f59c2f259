#pragma once
// The commands of korva77-cli: each one a small file with its CommandDefinition (name, synopsis,
// options, positional arguments) and its run function; main() parses the command line
// against the definition and dispatches.
#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QStringList>

namespace cli {

class ReadOnlySettings;

// Options every command takes.
struct GlobalOptions {
    QString tracePath;      // --trace FILE
    bool quiet = false;     // --quiet
    bool progress = false;  // --progress
    int timeoutRounds = 1;  // --timeout-rounds N
    int restarts = 2;       // --restarts N
};

// One command as it was called.
struct Invocation {
    QString command;
    QStringList positional;
    const QCommandLineParser* parser = nullptr;
    GlobalOptions global;
    ReadOnlySettings* settings = nullptr;
    const QElapsedTimer* clock = nullptr;  // started when the program started

    bool isSet(const char* option) const { return parser->isSet(QString::fromLatin1(option)); }
    QString value(const char* option) const { return parser->value(QString::fromLatin1(option)); }
};

struct CommandDefinition {
    const char* name;
    const char* synopsis;  // the arguments after the name, as --help shows them
    const char* summaryEnglish;
    const char* summaryChinese;
    QList<QCommandLineOption> (*options)();
    int minPositional;
    int maxPositional;
    int (*run)(const Invocation&);
};

// The commands in the order --help lists them.
QList<CommandDefinition> commandDefinitions();

// Options shared by several commands.
namespace option {
QCommandLineOption port();
QCommandLineOption output(const char* valueName);
QCommandLineOption acceptModelMismatch();
QCommandLineOption verify();
}  // namespace option

// The definitions of the single commands, each defined in its own file.
CommandDefinition portsCommand();
CommandDefinition readCommand();
CommandDefinition writeCommand();
CommandDefinition verifyCommand();
CommandDefinition infoCommand();
CommandDefinition exportCommand();
CommandDefinition importCommand();
CommandDefinition fleetCommand();
CommandDefinition diffCommand();

}  // namespace cli
