/*
 * Formats each radio's result of a fleet run as a stable name, as bilingual words, and as one
 * escaped CSV line with an ISO 8601 time. LogFile writes those lines through an append-mode
 * writer, and BatchCounts tallies the results into the batch's exit status and summary text. open
 * must succeed before append. It writes the header only when the file was created or is empty, so
 * reopening an existing log adds rows under its single header.
 */
#include "fleet/fleet_log.h"

#include <QFileInfo>
#include <cstdlib>

#include "core/global_state.h"
#include "plans/channel_csv.h"

namespace fleet {

QString isoTime(const QDateTime& time) {
    const int offset = time.offsetFromUtc();
    // offsetFromUtc is in seconds, and taking the absolute value keeps the sign out of the digits.
    // For example, -19800 s gives 330 minutes, printed as "-05:30".
    const int minutes = std::abs(offset) / 60;
    return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) +
           (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString resultName(RadioResult result) {
    switch (result) {
        case RadioResult::Programmed:
            return QStringLiteral("programmed");
        case RadioResult::Unchanged:
            return QStringLiteral("unchanged");
        case RadioResult::AlreadyDone:
            return QStringLiteral("already-done");
        case RadioResult::Refused:
            return QStringLiteral("refused");
        case RadioResult::Failed:
            return QStringLiteral("failed");
        case RadioResult::NotVerified:
            return QStringLiteral("not-verified");
    }
    // Reached only with a value outside the enumeration, which is then logged as failed.
    return QStringLiteral("failed");
}

QString resultText(RadioResult result, bool english) {
    switch (result) {
        case RadioResult::Programmed:
            return pick(english, "Programmed", "已写入");
        case RadioResult::Unchanged:
            return pick(english, "Already holds the plan", "已有此方案");
        case RadioResult::AlreadyDone:
            return pick(english, "Already done", "已完成过");
        case RadioResult::Refused:
            return pick(english, "Refused", "已拒绝");
        case RadioResult::Failed:
            return pick(english, "Failed", "失败");
        case RadioResult::NotVerified:
            return pick(english, "Not verified", "未校验");
    }
    return QString();
}

QString csvHeader() { return QStringLiteral("time,port,radio,band,result,detail,backup,seconds"); }

QString csvLine(const LogEntry& entry) {
    // Seconds keep two decimals in the log, so 2.5 s is written as 2.50.
    const QStringList fields = {isoTime(entry.time),
                                entry.port,
                                entry.radio,
                                entry.band,
                                resultName(entry.result),
                                entry.detail,
                                entry.backup,
                                QString::number(entry.seconds, 'f', 2)};
    QStringList escaped;
    // Each field goes through csvField, so a detail holding a comma or quote stays one column.
    for (const QString& field : fields) escaped << ::csvField(field);
    return escaped.join(QLatin1Char(','));
}

bool LogFile::open(const QString& path, QString& reason) {
    path_ = path;
    if (!writer_.open(path, files::StreamFileWriter::Mode::Append, reason)) return false;
    // The size is read after the writer has opened the file, so a file that existed but was empty
    // also gets the header.
    const bool empty = QFileInfo(path).size() == 0;
    if (writer_.created() || empty) {
        // open returns false when the header cannot be written, even though the writer itself was
        // opened.
        if (!writer_.write((csvHeader() + QLatin1Char('\n')).toUtf8(), reason)) return false;
    }
    return true;
}

bool LogFile::append(const LogEntry& entry, QString& reason) {
    // Each entry becomes one UTF-8 line, so details in Chinese are kept as written.
    return writer_.write((csvLine(entry) + QLatin1Char('\n')).toUtf8(), reason);
}

void BatchCounts::add(RadioResult result) {
    switch (result) {
        case RadioResult::Programmed:
            ++programmed;
            break;
        case RadioResult::Unchanged:
            ++unchanged;
            break;
        case RadioResult::AlreadyDone:
            ++alreadyDone;
            break;
        case RadioResult::Refused:
            ++refused;
            break;
        case RadioResult::Failed:
            ++failed;
            break;
        case RadioResult::NotVerified:
            ++notVerified;
            break;
    }
}

int BatchCounts::exitStatus() const {
    // The checks go by severity, not by count: one failure outweighs any number of unverified or
    // refused radios, e.g. failed 1 with refused 3 gives 1.
    if (failed > 0) return kStatusFailed;
    if (notVerified > 0) return kStatusNotVerified;
    if (refused > 0) return kStatusRefused;
    // Programmed, unchanged and already-done radios all end here with status 0.
    return kStatusOk;
}

QString BatchCounts::text(bool english) const {
    // The placeholders follow the fields in the same order in both languages, so both texts list
    // the six counts alike.
    return pick(english,
              "programmed %1, already holding the plan %2, already done %3, refused %4, "
              "failed %5, not verified %6",
              "已写入 %1，已有此方案 %2，已完成过 %3，已拒绝 %4，失败 %5，未校验 %6")
        .arg(programmed)
        .arg(unchanged)
        .arg(alreadyDone)
        .arg(refused)
        .arg(failed)
        .arg(notVerified);
}

}  // namespace fleet
