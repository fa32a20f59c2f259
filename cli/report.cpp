/*
 * Writes everything the command-line program says. Failures, usage errors and notes go to standard
 * error one line at a time, and command output goes to standard output. File-scope flags hold the
 * --quiet setting and whether a file failed late, which withLateFileError folds into the exit
 * status.
 */
#include "cli/report.h"

#include <cstdio>

#include "core/global_state.h"

namespace cli {

namespace {
bool quietMode = false;

// Each line is flushed straight away so that it appears in order with the progress output on the
// same stream.
void writeLine(FILE* stream, const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}
}  // namespace

int fail(int status, const QString& subject, const QString& reason) {
    QString line = QString::fromLatin1(kProgramName) + QStringLiteral(": ");
    if (!subject.isEmpty()) line += subject + QStringLiteral(": ");
    line += reason;
    writeLine(stderr, line);
    return status;
}

namespace {
bool lateFileError = false;
}

void noteLateFileError() { lateFileError = true; }

// A late file error changes only a successful status. Any earlier failure keeps its own, more
// specific status.
int withLateFileError(int status) {
    return status == kSuccess && lateFileError ? int(kFileError) : status;
}

int usageError(const QString& reason, const QString& command) {
    const QString help =
        command.isEmpty()
            ? QStringLiteral("%1 --help").arg(QLatin1String(kProgramName))
            : QStringLiteral("%1 %2 --help").arg(QLatin1String(kProgramName), command);
    fail(kUsageError, QString(),
         reason + pick(" (see \"%1\")", "（参见 \"%1\"）").replace(QStringLiteral("%1"), help));
    return kUsageError;
}

// Failures ignore --quiet, because they are printed through fail(), not through this function.
void note(const QString& line) {
    if (!quietMode) writeLine(stderr, line);
}

void setQuiet(bool quiet) { quietMode = quiet; }
bool quiet() { return quietMode; }

void out(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace cli
