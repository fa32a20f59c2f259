#pragma once
// The command line of the application: `korva77 [FILE.rdat]`, `--help`, `--version`.
#include <QString>
#include <QStringList>

struct StartArguments {
    enum class Action { Run, Help, Version, Error };
    Action action = Action::Run;
    QString file;     // the data file to open at start; "" for none
    QString message;  // what to print for Help, Version and Error
};

// Reads the arguments after the program name. --help (-h) and --version (-v) win over
// anything else; an unknown option or a second file is an error. "--" ends the options.
StartArguments parseStartArguments(const QStringList& arguments);

// True when the arguments ask for the help or the version text, which is printed before
// any window system is needed.
bool asksForTextOnly(const QStringList& arguments);

// Exit status for a command line that cannot be used.
inline constexpr int kUsageExitCode = 2;
