// korva77-cli verify: reads the radio and compares it with what a write of the file sends
// (0x000..0x2FF: the VOX level nibble cleared, a pending new password in place).
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/radio_context.h"
#include "cli/report.h"
#include "cli/verify_comparison.h"
#include "core/data_files.h"

namespace cli {

namespace {

// The file is loaded and the expected bytes are built before the radio context is prepared, so a
// file that cannot be used fails without the radio being touched.
int run(const Invocation& invocation) {
    const QString path = invocation.positional.value(0);
    LoadedFile file;
    QString reason;
    if (!loadDataFile(path, &file, &reason)) return fail(kFileError, path, reason);
    // A fresh GlobalState holds only the file's record, so the pending flag and the new password
    // come from the file and not from the application's state.
    GlobalState record;
    record.SoftwareData = file.record;
    analyseSoftwareData(record);
    const ImageBytes expected =
        bytesAWriteSends(file.image, record.NewPasswordPending, record.NewPassword);

    RadioContext context;
    // A nonzero status from prepare ends the command, and that status becomes its result.
    if (const int status = context.prepare(invocation)) return status;
    RadioSession session(context.setup());
    ImageBytes radio{};
    // The read-back fills radio; its bytes are compared only after the transfer has succeeded.
    const TransferResult result = session.scratchRead(radio);
    if (!result.succeeded()) return fail(result.status, context.port().label, result.reason);
    // Only the range a write sends, up to radiolink::kWriteEnd, is compared, so bytes outside it
    // can differ without a failure.
    const QStringList regions = differingRegions(expected, radio);
    if (!regions.isEmpty())
        return fail(kRadioDiffers, context.port().label, differsText(regions, false));
    note(pick("%1 holds the data of %2", "%1 中的数据与 %2 相同").arg(context.port().label, path));
    return kSuccess;
}

QList<QCommandLineOption> options() { return {option::port()}; }

}  // namespace

CommandDefinition verifyCommand() {
    return {"verify",
            "[--port PORT] FILE.rdat",
            "read the radio back and compare it with what a write of the file sends",
            "回读对讲机并与写入该文件时发送的数据比较",
            options,
            1,
            1,
            run};
}

}  // namespace cli
