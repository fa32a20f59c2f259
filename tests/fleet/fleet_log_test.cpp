/*
 * Checks the fleet batch log in four parts: how one LogEntry becomes a CSV line, how timestamps
 * keep their UTC offset, the fixed column header, and how LogFile creates a file or appends to an
 * existing one. A last part checks how BatchCounts turns a set of results into a process exit
 * status. Every entry is built by the entry() helper, so only the result and the detail change
 * between rows. The rest of each expected line is therefore a fixed head and tail.
 */
#include "fleet/fleet_log.h"

#include <QTemporaryDir>
#include <QTimeZone>
#include <QTest>

#include "core/careful_files.h"
#include "support/test_registry.h"

namespace {

// Every field except result and detail is fixed, so an expected line in lines_data() is head, the
// result word, the detail and tail. The time is 02:15:07 at an offset of 3600 seconds, which must
// print as +01:00.
fleet::LogEntry entry(fleet::RadioResult result, const QString& detail) {
    fleet::LogEntry e;
    e.time = QDateTime(QDate(2026, 12, 13), QTime(2, 15, 7), QTimeZone(3600));
    e.port = QStringLiteral("COM1");
    e.radio = QStringLiteral("3f9a01c2");
    e.band = QStringLiteral("UHF 400-480MHz");
    e.result = result;
    e.detail = detail;
    e.backup = QStringLiteral("20261213-021500-fleet.rdat");
    e.seconds = 12.34;
    return e;
}

// Reads at most 1 << 20 bytes and refuses a larger file. The reason text is thrown away, so a
// failed read can only show up as a wrong count or a wrong line in the caller's comparisons.
QByteArray readAll(const QString& path) {
    QByteArray bytes;
    QString reason;
    files::readFileCarefully(path, 1 << 20, files::OverLimit::Refuse, bytes, reason);
    return bytes;
}

}  // namespace

class FleetLogTest : public QObject {
    Q_OBJECT
private slots:
    void lines_data() {
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("line");
        // The columns before result and after detail are the same in every row. The rows pin down
        // the quoting rule: a detail with a comma, a double quote or a line break is wrapped in
        // quotes, and inner quotes are doubled. "radio #2" stays bare, and an empty detail leaves
        // two commas side by side.
        const QString head = QStringLiteral("2026-12-13T02:15:07+01:00,COM1,3f9a01c2,UHF 400-480MHz,");
        const QString tail = QStringLiteral(",20261213-021500-fleet.rdat,12.34");
        QTest::newRow("programmed") << int(fleet::RadioResult::Programmed) << QString()
                                    << head + "programmed," + tail;
        QTest::newRow("comma quoted")
            << int(fleet::RadioResult::Refused)
            << QStringLiteral("Channel 3 at 420.00000 MHz, outside")
            << head + "refused,\"Channel 3 at 420.00000 MHz, outside\"" + tail;
        QTest::newRow("quotes doubled")
            << int(fleet::RadioResult::Failed) << QStringLiteral("said \"no\"")
            << head + "failed,\"said \"\"no\"\"\"" + tail;
        QTest::newRow("line break quoted")
            << int(fleet::RadioResult::NotVerified) << QStringLiteral("a\nb")
            << head + "not-verified,\"a\nb\"" + tail;
        QTest::newRow("already done") << int(fleet::RadioResult::AlreadyDone)
                                      << QStringLiteral("radio #2")
                                      << head + "already-done,radio #2" + tail;
        QTest::newRow("unchanged") << int(fleet::RadioResult::Unchanged) << QString()
                                   << head + "unchanged," + tail;
    }
    void lines() {
        QFETCH(int, result);
        QFETCH(QString, detail);
        QFETCH(QString, line);
        QCOMPARE(fleet::csvLine(entry(static_cast<fleet::RadioResult>(result), detail)), line);
    }

    void timesCarryTheirOffset_data() {
        QTest::addColumn<int>("offset");
        QTest::addColumn<QString>("text");
        // The wall time stays the same and only the offset changes. -(3 * 3600 + 1800) is -12600
        // seconds and must print as -03:30, so both the sign and a half-hour offset have to
        // survive.
        QTest::newRow("utc") << 0 << "2026-12-13T02:15:07+00:00";
        QTest::newRow("east") << 8 * 3600 << "2026-12-13T02:15:07+08:00";
        QTest::newRow("west, half hour") << -(3 * 3600 + 1800) << "2026-12-13T02:15:07-03:30";
    }
    void timesCarryTheirOffset() {
        QFETCH(int, offset);
        QFETCH(QString, text);
        QCOMPARE(fleet::isoTime(QDateTime(QDate(2026, 12, 13), QTime(2, 15, 7), QTimeZone(offset))),
                 text);
    }

    void headerNamesTheColumns() {
        QCOMPARE(fleet::csvHeader(),
                 QStringLiteral("time,port,radio,band,result,detail,backup,seconds"));
    }

    // A new log gets the header; an existing one gets its lines appended, each flushed.
    void appendsToAnExistingLog() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("batch.csv"));
        QString reason;
        {
            // The first open finds no file, so the header is written. After one append the file
            // holds the header and one record, each ending in a newline, which gives 2 newlines
            // before the log is destroyed.
            fleet::LogFile log;
            QVERIFY2(log.open(path, reason), qPrintable(reason));
            QVERIFY(log.append(entry(fleet::RadioResult::Programmed, QString()), reason));
            // Flushed at once: on disk before the log is closed.
            QCOMPARE(readAll(path).count('\n'), 2);
        }
        {
            // Reopening the same path must append, not truncate. Splitting the file on '\n' then
            // gives four pieces: the header, two records, and the empty text after the last
            // newline.
            fleet::LogFile log;
            QVERIFY(log.open(path, reason));
            QVERIFY(log.append(entry(fleet::RadioResult::Refused, QStringLiteral("x, y")), reason));
        }
        const QList<QByteArray> lines = readAll(path).split('\n');
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0], fleet::csvHeader().toUtf8());
        QVERIFY(lines[1].contains(",programmed,"));
        QVERIFY(lines[2].contains(",refused,\"x, y\","));
        QVERIFY(lines[3].isEmpty());
    }

    void aLogThatCannotBeWrittenSaysWhy() {
        QTemporaryDir dir;
        fleet::LogFile log;
        QString reason;
        // A directory cannot be opened as a log, and open must fill reason so the caller can tell
        // the user why.
        QVERIFY(!log.open(dir.path(), reason));  // a folder
        QVERIFY(!reason.isEmpty());
    }

    void exitStatus_data() {
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<int>("status");
        using R = fleet::RadioResult;
        // The rows show a ranking, not a sum. No results, or only good ones, give 0; a Refused
        // gives 5; NotVerified (4) wins over Refused; Failed (1) wins over both, in the adding
        // orders shown.
        QTest::newRow("none") << QList<int>{} << 0;
        QTest::newRow("good ones")
            << QList<int>{int(R::Programmed), int(R::Unchanged), int(R::AlreadyDone)} << 0;
        QTest::newRow("refused") << QList<int>{int(R::Programmed), int(R::Refused)} << 5;
        QTest::newRow("not verified beats refused")
            << QList<int>{int(R::Refused), int(R::NotVerified)} << 4;
        QTest::newRow("failed beats all")
            << QList<int>{int(R::NotVerified), int(R::Failed), int(R::Refused)} << 1;
    }
    void exitStatus() {
        QFETCH(QList<int>, results);
        QFETCH(int, status);
        fleet::BatchCounts counts;
        // Results are added one at a time, in row order, as a batch reports them.
        for (const int r : results) counts.add(static_cast<fleet::RadioResult>(r));
        QCOMPARE(counts.exitStatus(), status);
    }
};

KORVA_TEST(FleetLogTest);
#include "fleet_log_test.moc"
