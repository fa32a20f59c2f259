// korva77-cli export: the channels of a data file as CSV in the generic format of the
// common open-source radio programmer, to a file or standard output.
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/report.h"
#include "core/careful_files.h"
#include "plans/channel_csv.h"

namespace cli {

namespace {

int run(const Invocation& invocation) {
    const QString path = invocation.positional.value(0);
    LoadedFile file;
    QString reason;
    if (!loadDataFile(path, &file, &reason)) return fail(kFileError, path, reason);
    const QByteArray csv = exportChannelsCsv(file.image);

    const QString output = invocation.value("output");
    if (output.isEmpty() || output == QLatin1String("-")) {
        std::fwrite(csv.constData(), 1, size_t(csv.size()), stdout);
        if (std::fflush(stdout) != 0 || std::ferror(stdout))
            return fail(kFileError, pick("standard output", "标准输出"),
                        pick("cannot be written", "无法写入"));
        return kSuccess;
    }
    // Whole or not at all: on a full disk the previous file stays as it was.
    if (!files::writeWholeFile(output, csv, reason, {path}))
        return fail(kFileError, output, pick("cannot be written: %1", "无法写入：%1").arg(reason));
    note(pick("exported the channels of %1 to %2", "已将 %1 的信道导出到 %2").arg(path, output));
    return kSuccess;
}

QList<QCommandLineOption> options() {
    QCommandLineOption output = option::output("FILE.csv");
    output.setDescription(pick("the CSV file to write; \"-\" or none: standard output",
                               "要写入的 CSV 文件；\"-\" 或省略：标准输出"));
    return {output};
}

}  // namespace

CommandDefinition exportCommand() {
    return {"export",
            "FILE.rdat [-o FILE.csv]",
            "write the channels of a data file as CSV",
            "把数据文件的信道导出为 CSV",
            options,
            1,
            1,
            run};
}

}  // namespace cli
