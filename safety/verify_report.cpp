/*
 * Reads and writes the verify-after-write choice as the text "True" or "False" under one settings
 * key. It also turns a read-back's outcome into the message shown to the user, in English or
 * Chinese. The setting functions only compare or store text. The outcome text is built from the
 * outcome's status, its list of differing regions and its reason.
 */
#include "safety/verify_report.h"

#include "platform/settings_store.h"

namespace safety {

bool verifyAfterWrite(SettingsStore& settings) {
    // Only the exact, case-sensitive text "True" counts; "true" or "1" leave the read-back off.
    return settings.read(QLatin1String(kVerifyAfterWriteKey)) == QLatin1String("True");
}

bool setVerifyAfterWrite(SettingsStore& settings, bool on) {
    return settings.write(QLatin1String(kVerifyAfterWriteKey),
                          on ? QStringLiteral("True") : QStringLiteral("False"));
}

QString verifyOutcomeText(const radiolink::VerifyOutcome& outcome, bool english) {
    using Status = radiolink::VerifyOutcome::Status;
    switch (outcome.status) {
        case Status::Off:
            return QString();
        case Status::Verified:
            return english ? QStringLiteral("Write verified") : QStringLiteral("写频校验成功");
        case Status::Differs:
            // Each differing region gets a line of its own between the heading and the advice:
            // regions "Channels" and "Keys" give the heading, "Channels", "Keys", then the advice.
            return (english
                        ? QStringLiteral("Write verify failed: the radio holds other data "
                                         "than were written in:\n")
                        : QStringLiteral("写频校验失败：对讲机中以下部分的数据与写入的不同：\n")) +
                   outcome.regions.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                   (english ? QStringLiteral("Write again; if it fails again, try another cable.")
                            : QStringLiteral("请再写一次；若仍失败，请换一根写频线。"));
        case Status::NotVerified:
            return english ? QStringLiteral(
                                 "Write not verified: %1.\nThe data were written but "
                                 "could not be read back.")
                                 .arg(outcome.reason)
                           : QStringLiteral("写频未校验：%1。\n数据已写入，但未能读回校验。")
                                 .arg(outcome.reason);
    }
    // Reached only when the status matches none of the four cases above; nothing is then shown.
    return QString();
}

}  // namespace safety
