#pragma once
// Progress of a transfer on standard error: on a terminal one line redrawn in place
//     read   [############------------]  50%   512/1024 bytes
// elsewhere (scripts, CI) nothing, unless asked for; then a plain line at every tenth.
#include <QString>
#include <cstdio>

namespace cli {

class ProgressPrinter {
public:
    enum class Mode { Off, Bar, Lines };

    ProgressPrinter(Mode mode, FILE* stream) : mode_(mode), stream_(stream) {}
    // The mode for standard error: a bar on a terminal, nothing elsewhere; forced on
    // (bar or lines by the kind of stream) with --progress; off with --quiet, which wins.
    static Mode modeFor(bool forced, bool quiet, bool terminal);

    // A pass over totalBytes bytes begins ("read", "write", "verify").
    void begin(const QString& label, int totalBytes);
    void update(double fraction);
    // The pass is over; a bar ends its line.
    void end();

    // The line as drawn for a fraction (without the carriage return).
    QString barLine(double fraction) const;

private:
    void write(const QString& text);

    Mode mode_;
    FILE* stream_;
    QString label_;
    int total_ = 0;
    int lastPercent_ = -1;
    int lastTenth_ = -1;
    bool drawn_ = false;
};

}  // namespace cli
