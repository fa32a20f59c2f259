// korva77-cli write: a data file into the radio, exactly as the window's Write sends it.
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/radio_context.h"
#include "cli/report.h"
#include "cli/verify_comparison.h"
#include "core/data_files.h"
#include "core/radio_image.h"

namespace cli {

namespace {

// The option takes a value named TEXT; run validates it before the data file is read.
QCommandLineOption newPasswordOption() {
    return QCommandLineOption(QStringLiteral("new-password"),
                              pick("write TEXT (at most 6 characters) as the radio's new "
                                   "programming password",
                                   "把 TEXT（最多 6 个字符）写为对讲机的新编程密码"),
                              QStringLiteral("TEXT"));
}

// A password the radio can hold: at most six characters, each with a single-byte code.
bool validPassword(const QString& text, QString* reason) {
    // size() counts UTF-16 units, and the limit is image::kPasswordSize, the length of the radio's
    // password field.
    if (text.size() > image::kPasswordSize) {
        *reason = pick("--new-password: at most %1 characters", "--new-password：最多 %1 个字符")
                      .arg(image::kPasswordSize);
        return false;
    }
    for (const QChar c : text) {
        // passwordToBytes stores codes below 0xFF as they are and turns anything higher into '?'.
        // Refusing 0 and every code from 0xFF up keeps the stored password equal to what was
        // typed: "é" (0xE9) passes, "€" (0x20AC) is refused.
        if (c.unicode() == 0 || c.unicode() >= 0xFF) {
            *reason = pick("--new-password: the character \"%1\" cannot be stored in the radio",
                           "--new-password：字符 \"%1\" 无法存入对讲机")
                          .arg(c);
            return false;
        }
    }
    return true;
}

int run(const Invocation& invocation) {
    const QString path = invocation.positional.value(0);
    // The new password: from the option, else the one the file has pending (as the window
    // carries the software record's pending password into its Write).
    const bool passwordGiven = invocation.isSet("new-password");
    const QString givenPassword = invocation.value("new-password");
    QString reason;
    if (passwordGiven && !validPassword(givenPassword, &reason))
        return usageError(reason, invocation.command);

    LoadedFile file;
    if (!loadDataFile(path, &file, &reason)) return fail(kFileError, path, reason);
    GlobalState record;
    record.SoftwareData = file.record;
    analyseSoftwareData(record);
    // A given option overrides the file. With no option, a file whose record has a pending "abc"
    // still sends "abc"; with --new-password xyz, "xyz" is sent even when the file has nothing
    // pending.
    const bool pending = passwordGiven || record.NewPasswordPending;
    const QString password = passwordGiven ? givenPassword : record.NewPassword;

    RadioContext context;
    if (const int status = context.prepare(invocation)) return status;
    // The model check in setup is relaxed only when --accept-model-mismatch is set.
    RadioSession session(context.setup(invocation.isSet("accept-model-mismatch")));
    const bool verify = invocation.isSet("verify");
    // The session does the verify itself when asked, and its result is read afterwards through
    // verifyOutcome.
    const TransferResult result = session.write(file.image, file.record, pending, password, verify);
    if (!result.succeeded()) return fail(result.status, context.port().label, result.reason);
    note(pick("wrote %1 to %2", "已将 %1 写入 %2").arg(path, context.port().label));
    // Without --verify, the write note alone reports success.
    if (!verify) return kSuccess;

    using Status = radiolink::VerifyOutcome::Status;
    const radiolink::VerifyOutcome& outcome = session.verifyOutcome();
    switch (outcome.status) {
        case Status::Verified:
            note(pick("write verified", "写频校验成功"));
            return kSuccess;
        // The regions come from the session, and the message uses the after-write wording.
        case Status::Differs:
            return fail(kRadioDiffers, context.port().label, differsText(outcome.regions, true));
        // Off and NotVerified leave the switch, so a verify that was requested but did not
        // complete still ends in kRadioDiffers, with the outcome's reason.
        case Status::Off:
        case Status::NotVerified:
            break;
    }
    return fail(kRadioDiffers, context.port().label,
                pick("written, but not verified: %1", "已写入，但未校验：%1").arg(outcome.reason));
}

QList<QCommandLineOption> options() {
    return {option::port(), option::verify(), newPasswordOption(), option::acceptModelMismatch()};
}

}  // namespace

CommandDefinition writeCommand() {
    return {"write",
            "[--port PORT] FILE.rdat [--verify] [--new-password TEXT] [--accept-model-mismatch]",
            "write a data file into the radio",
            "把数据文件写入对讲机",
            options,
            1,
            1,
            run};
}

}  // namespace cli
