#pragma once
// The one way the command-line program speaks to standard error: a failure is one line
// "korva77-cli: <port or file>: <reason>" and an exit status that means one thing; notes
// (what was done) are lines of their own that --quiet silences.
#include <QString>

namespace cli {

// Exit statuses: each means one thing, so that scripts can tell them apart.
enum ExitStatus : int {
    kSuccess = 0,
    kRadioFailed = 1,  // the radio or the link failed: no answer, wrong reply, refused model,
                       // verify mismatch, port not usable, refused import rows
    kUsageError = 2,   // the command line is wrong
    kFileError = 3,    // a file is missing, unreadable, foreign, short or unwritable
    kDifferent = 4,    // diff: the two files hold different data
};
// A transfer ended by a signal exits with 128 + the signal's number (130 SIGINT, 143 SIGTERM).
constexpr int kSignalStatusBase = 128;

constexpr char kProgramName[] = "korva77-cli";

// Prints "korva77-cli: <subject>: <reason>" (or without the subject when it is empty) on
// standard error and returns the status, so that a command can `return fail(...)`.
int fail(int status, const QString& subject, const QString& reason);
// A usage error: the line, then a pointer to --help. Returns kUsageError.
int usageError(const QString& reason, const QString& command = QString());

// A note on standard error, unless --quiet.
void note(const QString& line);
void setQuiet(bool quiet);
bool quiet();

// Text for standard output, written as UTF-8.
void out(const QString& text);

}  // namespace cli
