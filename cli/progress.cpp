/*
 * Draws transfer progress on a C stream in one of three modes chosen by modeFor. Bar redraws a
 * single line in place with a carriage return. Lines prints a full line at each new tenth. Off
 * prints nothing. begin resets the counters and draws 0%, update is called with the fraction done,
 * and end finishes a drawn bar with a newline.
 */
#include "cli/progress.h"

#include <algorithm>
#include <cmath>

namespace cli {

namespace {
constexpr int kBarWidth = 24;
}

// Quiet gives Off. Forced gives Bar on a terminal and Lines elsewhere. Otherwise progress shows
// only on a terminal.
ProgressPrinter::Mode ProgressPrinter::modeFor(bool forced, bool quiet, bool terminal) {
    if (quiet) return Mode::Off;  // --quiet wins over --progress
    if (forced) return terminal ? Mode::Bar : Mode::Lines;
    return terminal ? Mode::Bar : Mode::Off;
}

void ProgressPrinter::begin(const QString& label, int totalBytes) {
    label_ = label;
    total_ = totalBytes;
    lastPercent_ = -1;
    lastTenth_ = -1;
    drawn_ = false;
    // The counters were reset to -1, so this first call always draws.
    update(0.0);
}

// Rounds half up. With fraction 0.5 and 1000 bytes, the percent is 50, 12 of the 24 cells are
// filled and the count reads "500/1000 bytes". A fraction of 0.995 shows 100%.
QString ProgressPrinter::barLine(double fraction) const {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int percent = int(std::floor(fraction * 100.0 + 0.5));
    const int filled = int(std::floor(fraction * kBarWidth + 0.5));
    const int bytes = int(std::lround(fraction * total_));
    return QStringLiteral("%1 [%2%3] %4%  %5/%6 bytes")
        .arg(label_, -6)
        .arg(QString(filled, QLatin1Char('#')), QString(kBarWidth - filled, QLatin1Char('-')))
        .arg(percent, 3)
        .arg(bytes, 4)
        .arg(total_);
}

void ProgressPrinter::update(double fraction) {
    fraction = std::clamp(fraction, 0.0, 1.0);
    const int percent = int(std::floor(fraction * 100.0 + 0.5));
    switch (mode_) {
        case Mode::Off:
            return;
        case Mode::Bar:
            // Redraws only when the rounded percent changes, which is at most 101 writes per
            // transfer.
            if (percent == lastPercent_) return;
            lastPercent_ = percent;
            write(QLatin1Char('\r') + barLine(fraction));
            drawn_ = true;
            return;
        case Mode::Lines: {
            // From 0 to 100% this prints at most 11 lines: 0, 10, …, 100.
            const int tenth = percent / 10;
            if (tenth == lastTenth_) return;
            lastTenth_ = tenth;
            write(barLine(fraction) + QLatin1Char('\n'));
            return;
        }
    }
}

void ProgressPrinter::end() {
    // Moves the cursor off the bar line only if a bar was drawn, so later output starts on a line
    // of its own.
    if (mode_ == Mode::Bar && drawn_) write(QStringLiteral("\n"));
    drawn_ = false;
}

void ProgressPrinter::write(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream_);
    // Flushed on every write, so a bar without a newline appears at once.
    std::fflush(stream_);
}

}  // namespace cli
