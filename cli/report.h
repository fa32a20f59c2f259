#pragma once
// The one way the command-line program speaks to standard error: a failure is one line
// "korva77-cli: <port or file>: <reason>" and an exit status that means one thing; notes
// (what was done) are lines of their own that --quiet silences.
#include <QString>

namespace cli {

// Exit statuses: each means one thing, so that scripts can tell them apart.
enum ExitStatus : int {
    kSuccess = 0,
    kRadioFailed = 1,   // the radio did not answer, answered wrongly or left a block out, or
                        // the link or the port failed
    kUsageError = 2,    // the command line is wrong
    kFileError = 3,     // a file is missing, unreadable, foreign, short or unwritable
    kRadioDiffers = 4,  // the radio answered but holds other data than expected: verify
                        // differences, a write that could not be verified; for diff, the two
                        // files hold different data
    kInputRefused = 5,  // the input was refused: CSV rows not taken, a file for the other
                        // model (VHF/UHF) that the radio cannot hold
};
// A transfer ended by a signal exits with 128 + the signal's number (130 SIGINT, 143 SIGTERM).
constexpr int kSignalStatusBase = 128;

constexpr char kProgramName[] = "korva77-cli";

// Prints "korva77-cli: <subject>: <reason>" (or without the subject when it is empty) on
// standard error and returns the status, so that a command can `return fail(...)`.
int fail(int status, const QString& subject, const QString& reason);
// A file that failed while a command went on (a trace that could not be written to the end):
// reported when it happened; a command that otherwise succeeded then exits with kFileError.
void noteLateFileError();
int withLateFileError(int status);
// A usage error: the line, then a pointer to --help. Returns kUsageError.
int usageError(const QString& reason, const QString& command = QString());

// A note on standard error, unless --quiet.
void note(const QString& line);
void setQuiet(bool quiet);
bool quiet();

// Text for standard output, written as UTF-8.
void out(const QString& text);

}  // namespace cli
