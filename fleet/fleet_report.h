#pragma once
// The report of a fleet run, what a dealer hands the customer: the batch's header, its
// counts, every radio's line and the plan's channel sheet, as texts in the language asked
// for. The window paints them on a printer or into a PDF.
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include "fleet/fleet_log.h"
#include "plans/channel_sheet.h"

namespace fleet {

struct FleetReport {
    QString title;                          // "KORVA-77 fleet programming report"
    QList<QPair<QString, QString>> facts;   // plan, plan summary, started, elapsed, ports
    QString countsTitle;
    QList<QPair<QString, QString>> counts;  // "Programmed", "5"
    QString radiosTitle;
    QStringList columns;                    // #, time, port, radio, band, result, detail, s
    QList<QStringList> rows;
    ChannelSheet sheet;                     // the plan's channel sheet
};

struct ReportInput {
    QString planName;
    ImageBytes plan{};
    SoftwareRecord planRecord{};
    QDateTime started;
    qint64 elapsedMs = 0;
    QStringList ports;
    QList<LogEntry> entries;
    BatchCounts counts;
};

FleetReport fleetReport(const ReportInput& input, bool english);

// "1:02:03" for an elapsed time.
QString elapsedText(qint64 ms);

}  // namespace fleet
