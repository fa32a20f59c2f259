/*
 * Turns a finished fleet run into a report in the language asked for: facts about the plan and
 * timing, the six result counts, one row per logged radio, and the plan's channel sheet. Every
 * caption is chosen with pick. The sheet comes from a scratch state loaded with the plan and
 * analysed, so no other state is read or changed.
 */
#include "fleet/fleet_report.h"

#include "core/global_state.h"
#include "fleet/fleet_plan.h"

namespace fleet {

QString elapsedText(qint64 ms) {
    // Milliseconds below a second are dropped, and hours are not wrapped, so 90061000 ms (25 h 1
    // min 1 s) shows as "25:01:01".
    const qint64 seconds = ms / 1000;
    return QStringLiteral("%1:%2:%3")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

FleetReport fleetReport(const ReportInput& input, bool english) {
    FleetReport report;
    report.title = pick(english, "KORVA-77 fleet programming report", "KORVA-77 批量写频报告");
    // Dividing by 3600000.0 keeps the fraction of an hour: 30 radios in 900000 ms (0.25 h) give
    // 120 per hour.
    const double hours = input.elapsedMs / 3600000.0;
    const int total = input.counts.total();
    report.facts = {
        {pick(english, "Plan", "方案"), input.planName},
        {pick(english, "Plan holds", "方案内容"), planSummary(input.plan, english)},
        {pick(english, "Started", "开始时间"),
         input.started.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {pick(english, "Elapsed", "用时"), elapsedText(input.elapsedMs)},
        {pick(english, "Ports", "串口"), input.ports.join(QStringLiteral(", "))},
        {pick(english, "Radios per hour", "每小时台数"),
         hours > 0 && total > 0 ? QString::number(total / hours, 'f', 0) : QStringLiteral("-")},
    };
    report.countsTitle = pick(english, "Counts", "统计");
    const BatchCounts& c = input.counts;
    report.counts = {
        {resultText(RadioResult::Programmed, english), QString::number(c.programmed)},
        {resultText(RadioResult::Unchanged, english), QString::number(c.unchanged)},
        {resultText(RadioResult::AlreadyDone, english), QString::number(c.alreadyDone)},
        {resultText(RadioResult::Refused, english), QString::number(c.refused)},
        {resultText(RadioResult::Failed, english), QString::number(c.failed)},
        {resultText(RadioResult::NotVerified, english), QString::number(c.notVerified)},
    };
    report.radiosTitle = pick(english, "Radios", "对讲机");
    report.columns = {QStringLiteral("#"),
                      pick(english, "Time", "时间"),
                      pick(english, "Port", "串口"),
                      pick(english, "Radio", "对讲机"),
                      pick(english, "Band", "频段"),
                      pick(english, "Result", "结果"),
                      pick(english, "Detail", "说明"),
                      pick(english, "Seconds", "秒")};
    // Rows follow the order of input.entries. Seconds keep one decimal here, against two in the
    // CSV line.
    for (const LogEntry& entry : input.entries)
        report.rows << QStringList{QString::number(entry.number),
                                   entry.time.toString(QStringLiteral("HH:mm:ss")),
                                   entry.port,
                                   entry.radio,
                                   entry.band,
                                   resultText(entry.result, english),
                                   entry.detail,
                                   QString::number(entry.seconds, 'f', 1)};
    GlobalState state;
    state.RadioImage = input.plan;
    state.SoftwareData = input.planRecord;
    state.EnglishMode = english;
    state.CurrentFileName = input.planName;
    // The state gets the plan's image, its software record, the language and the plan's name
    // before analyseModel, so the sheet is drawn from it as from a file opened under that name.
    analyseModel(state);
    report.sheet = channelSheet(state, english, input.started);
    return report;
}

}  // namespace fleet
