// korva77-cli read: the whole radio into a data file.
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/radio_context.h"
#include "cli/report.h"
#include "core/default_image.h"

namespace cli {

namespace {

int run(const Invocation& invocation) {
    const QString path = invocation.value("output");
    if (path.isEmpty())
        return usageError(
            pick("read needs the file to write: -o FILE.rdat", "read 需要输出文件：-o FILE.rdat"),
            invocation.command);
    QString reason;
    if (!canCreate(path, &reason)) return fail(kFileError, path, reason);

    RadioContext context;
    if (const int status = context.prepare(invocation)) return status;
    RadioSession session(context.setup());
    ImageBytes image{};
    const TransferResult result = session.read(image, defaultSoftwareRecord());
    if (!result.succeeded()) return fail(result.status, context.port().label, result.reason);

    // A data file as the application saves it after a read: the radio's image and the
    // software record of the default image (no password pending).
    if (!saveDataFile(path, image, defaultSoftwareRecord(), &reason))
        return fail(kFileError, path, reason);
    note(pick("read %1 into %2", "已从 %1 读取到 %2").arg(context.port().label, path));
    return kSuccess;
}

QList<QCommandLineOption> options() { return {option::port(), option::output("FILE.rdat")}; }

}  // namespace

CommandDefinition readCommand() {
    return {"read",
            "[--port PORT] -o FILE.rdat",
            "read the radio into a data file",
            "读取对讲机数据到数据文件",
            options,
            0,
            0,
            run};
}

}  // namespace cli
