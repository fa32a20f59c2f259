// korva77-cli import: channels from a CSV file into a data file. Rows go to the channels
// their Location names (all of them in 1..16), otherwise in file order from channel 1, or
// from --start N in file order. A row that cannot be taken is listed on standard error;
// then nothing is written unless --partial asks for the rows that can be. Skipped lines
// (comments, empty rows) are noted with why. Text from the file reaches the terminal with its
// control characters escaped.
#include <unistd.h>

#include <QFileInfo>
#include <cstdio>

#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/report.h"
#include "core/careful_files.h"
#include "core/data_files.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "plans/channel_csv.h"

namespace cli {

namespace {

// A plan of 16 channels is a few kilobytes; anything this large is not one.
constexpr qint64 kLargestCsv = kLargestPlanBytes;

// Unlike a data file, a CSV file longer than the limit is refused outright rather than cut to its
// first bytes.
bool readCsv(const QString& path, QByteArray* bytes, QString* reason) {
    if (!QFileInfo::exists(path)) {
        *reason = pick("no such file", "文件不存在");
        return false;
    }
    // Regular files only, without blocking, never read past the limit (/dev/zero, a FIFO).
    QString systemReason;
    files::ReadFailure failure = files::ReadFailure::None;
    if (files::readFileCarefully(path, kLargestCsv, files::OverLimit::Refuse, *bytes,
                                 systemReason, failure))
        return true;
    // The size limit and a file that is not regular get their own messages; every other failure
    // carries the system's reason.
    if (failure == files::ReadFailure::OverLimit)
        *reason = pick("larger than %1 bytes: not a channel plan", "大于 %1 字节：不是信道计划")
                      .arg(kLargestCsv);
    else if (failure == files::ReadFailure::NotRegular)
        *reason = systemReason;
    else
        *reason = pick("cannot be read: %1", "无法读取：%1").arg(systemReason);
    return false;
}

QString rowName(const PlanRow& row) {
    return row.location.isEmpty() ? pick("line %1", "第 %1 行").arg(row.line)
                                  : pick("line %1 (Location %2)", "第 %1 行（Location %2）")
                                        .arg(row.line)
                                        .arg(terminalText(row.location));
}

// Every check that can refuse the command runs before any file is written. These are the usage
// checks, loading --base, the terminal check, reading the CSV and canCreate.
int run(const Invocation& invocation) {
    const QString csvPath = invocation.positional.value(0);
    const QString output = invocation.value("output");
    if (output.isEmpty())
        return usageError(
            pick("import needs the file to write: -o OUT.rdat", "import 需要输出文件：-o OUT.rdat"),
            invocation.command);
    int start = 1;
    // Without --start, rows are placed automatically and start keeps its value of 1.
    const bool sequential = invocation.isSet("start");
    if (sequential) {
        bool ok = false;
        start = invocation.value("start").toInt(&ok);
        if (!ok || start < 1 || start > image::kChannelCount)
            return usageError(pick("--start wants a channel 1..16", "--start 需要 1..16 的信道号"),
                              invocation.command);
    }

    // Without --base, the import starts from the default image and the default software record.
    LoadedFile base{defaultImage(), defaultSoftwareRecord()};
    QString reason;
    const QString basePath = invocation.value("base");
    if (!basePath.isEmpty() && !loadDataFile(basePath, &base, &reason))
        return fail(kFileError, basePath, reason);
    // "-": the data file goes to standard output, as export's CSV does; a terminal would only
    // show it as noise.
    const bool toStandardOutput = output == QLatin1String("-");
    // isatty returns 1 only when standard output is a terminal; a file or a pipe passes.
    if (toStandardOutput && ::isatty(STDOUT_FILENO) == 1)
        return usageError(pick("-o -: standard output is a terminal; redirect it to a file or "
                               "a pipe",
                               "-o -：标准输出是终端；请重定向到文件或管道"),
                          invocation.command);
    QByteArray csv;
    if (!readCsv(csvPath, &csv, &reason)) return fail(kFileError, csvPath, reason);
    // When the output is standard output there is no path to check.
    if (!toStandardOutput && !canCreate(output, &reason)) return fail(kFileError, output, reason);

    // analyseModel works on this local GlobalState, built from the base image, so the band limits
    // come from the base and the program's global state is left unchanged.
    GlobalState model;
    model.RadioImage = base.image;
    analyseModel(model);
    const ImportPlan plan = planImport(csv, base.image, bandLimitsOf(model),
                                       sequential ? Placement::Sequential : Placement::Auto, start);
    const bool english = globalState().EnglishMode;
    if (!plan.ok())
        return fail(kFileError, csvPath, plan.error(english).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    // Rows refused but not listed in plan.rows still count. For example, 3 listed refusals plus 5
    // unlisted rows make 8.
    int refused = plan.unlistedRows;
    for (const PlanRow& row : plan.rows) {
        if (row.taken) continue;
        // Skipped rows, such as comments and empty rows, are noted and are not counted as refused.
        if (row.skipped) {
            note(pick("%1: %2 skipped: %3", "%1：%2 已跳过：%3")
                     .arg(csvPath, rowName(row), row.reason(english)));
            continue;
        }
        ++refused;
        fail(kInputRefused, csvPath,
             pick("%1 not taken: %2", "%1 未导入：%2")
                 .arg(rowName(row), terminalText(row.reason(english))));
    }
    if (plan.unlistedRows > 0)
        fail(kInputRefused, csvPath,
             pick("%1 more rows not taken (not listed)", "另有 %1 行未导入（未列出）")
                 .arg(plan.unlistedRows));
    const bool partial = invocation.isSet("partial");
    // When no row can be taken, the command fails even with --partial.
    if (plan.takenCount() == 0)
        return fail(kInputRefused, csvPath,
                    pick("no row can be taken; nothing written", "没有可导入的行；未写入任何数据"));
    if (refused > 0 && !partial)
        return fail(kInputRefused, csvPath,
                    (refused == 1 ? pick("1 row not taken; nothing written (--partial writes the "
                                         "others)",
                                         "1 行未导入；未写入任何数据（--partial 可写入其余行）")
                                  : pick("%1 rows not taken; nothing written (--partial writes "
                                         "the others)",
                                         "%1 行未导入；未写入任何数据（--partial 可写入其余行）")
                                        .arg(refused)));

    // The import is applied to a copy, so base.image keeps the data the plan was checked against.
    ImageBytes image = base.image;
    applyImport(plan, image);
    if (toStandardOutput) {
        // The bytes written are the same encoding a data file holds, using the base's software
        // record.
        const QByteArray bytes = encodeDataFile(image, base.record);
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return fail(kFileError, pick("standard output", "标准输出"),
                        pick("cannot be written", "无法写入"));
    } else if (!saveDataFile(output, image, base.record, &reason)) {
        return fail(kFileError, output, reason);
    }
    QStringList channels;
    for (const int channel : plan.targetChannels()) channels << QString::number(channel);
    const int taken = plan.takenCount();
    // The one-row text has no %1, so arg would fill %2 with the count. replace puts the count in
    // first, and arg then fills %2 and %3 in both texts, so a "%1" in a path is never touched.
    note((taken == 1
              ? pick("imported 1 row into channel %2 of %3", "已导入 1 行到 %3 的信道 %2")
              : pick("imported %1 rows into channels %2 of %3", "已导入 %1 行到 %3 的信道 %2"))
             .replace(QStringLiteral("%1"), QString::number(taken))
             .arg(channels.join(QLatin1Char(',')),
                  toStandardOutput ? pick("standard output", "标准输出") : output));
    return kSuccess;
}

QList<QCommandLineOption> options() {
    QCommandLineOption output = option::output("OUT.rdat");
    output.setDescription(pick("the data file to write; \"-\": standard output",
                               "要写入的数据文件；\"-\"：标准输出"));
    return {
        output,
        QCommandLineOption(QStringLiteral("base"),
                           pick("start from this data file (default: the default image)",
                                "以该数据文件为基础（默认：出厂默认数据）"),
                           QStringLiteral("FILE.rdat")),
        QCommandLineOption(
            QStringLiteral("start"),
            pick("place the rows in file order from channel N", "按文件顺序从信道 N 开始放置各行"),
            QStringLiteral("N")),
        QCommandLineOption(QStringLiteral("partial"),
                           pick("write the rows that can be taken even when others cannot",
                                "即使有行无法导入，也写入其余可导入的行")),
    };
}

}  // namespace

CommandDefinition importCommand() {
    return {"import",
            "FILE.csv [--base FILE.rdat] -o OUT.rdat [--start N] [--partial]",
            "put the channels of a CSV file into a data file",
            "把 CSV 文件中的信道导入数据文件",
            options,
            1,
            1,
            run};
}

}  // namespace cli
