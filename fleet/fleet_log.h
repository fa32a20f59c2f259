#pragma once
// The record of a fleet run: one line per radio, in the CSV form the log file keeps
//     time,port,radio,band,result,detail,backup,seconds
// appended and flushed line by line, so that a crash or a power cut loses nothing; and the
// batch's counts with the exit status they mean.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/careful_files.h"

namespace fleet {

enum class RadioResult { Programmed, Unchanged, AlreadyDone, Refused, Failed, NotVerified };

// "programmed", "unchanged", "already-done", "refused", "failed", "not-verified".
QString resultName(RadioResult result);
// The result in words for the window and the report ("Programmed" / "已写入", ...).
QString resultText(RadioResult result, bool english);

struct LogEntry {
    QDateTime time;       // local time
    QString port;         // "COM1"
    QString radio;        // the fingerprint, or "-"
    QString band;         // "UHF 400-480MHz"
    RadioResult result = RadioResult::Failed;
    QString detail;       // the reason, the differing regions, "radio #3", ...
    QString backup;       // file name of the radio's backup
    double seconds = 0;   // from the first frame to the result
    int number = 0;       // the radio's number in the batch (1, 2, ...); not a column
};

// The header line and an entry's line, each without the line end. time is ISO 8601 with
// its offset ("2026-12-13T02:15:07+01:00"); a field with a comma, a quote or a line break
// is quoted, its quotes doubled.
QString csvHeader();
QString csvLine(const LogEntry& entry);
// "2026-12-13T02:15:07+01:00": ISO 8601 with the offset, "+00:00" for UTC as well.
QString isoTime(const QDateTime& time);

// The log file: appended to, the header first when the file is new (or empty).
class LogFile {
public:
    bool open(const QString& path, QString& reason);
    bool append(const LogEntry& entry, QString& reason);
    bool isOpen() const { return writer_.isOpen(); }
    QString path() const { return path_; }

private:
    files::StreamFileWriter writer_;
    QString path_;
};

struct BatchCounts {
    int programmed = 0;
    int unchanged = 0;
    int alreadyDone = 0;
    int refused = 0;
    int failed = 0;
    int notVerified = 0;

    void add(RadioResult result);
    // Radios with a final result: everything but "already done".
    int finals() const { return programmed + unchanged + refused + failed + notVerified; }
    int total() const { return finals() + alreadyDone; }
    // 0 when every radio was programmed, unchanged or already done; otherwise 1 when any
    // failed, else 4 when any was not verified, else 5 when any was refused.
    int exitStatus() const;
    // "programmed 5, already holding the plan 1, already done 0, refused 0, failed 0, not
    // verified 0" in the language asked for.
    QString text(bool english) const;
};

// The batch's exit statuses: the command-line program's own numbers (its fleet command checks
// that they agree), kept here so that the logic does not depend on the program.
constexpr int kStatusOk = 0;
constexpr int kStatusFailed = 1;
constexpr int kStatusNotVerified = 4;
constexpr int kStatusRefused = 5;

}  // namespace fleet
