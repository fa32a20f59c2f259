/*
 * Keeps the Verify After Write choice in the settings store, falling back to a setting held in
 * GlobalState for this run when the store refuses a write, and builds the texts around that
 * choice. VerifyAfterWriteThisRun is -1 while the store holds the choice, and 0 or 1 while it
 * overrides the store. verifySettingRefusedText tells of a refusal only once per run.
 * verifyOutcomeText turns a read-back result into text.
 */
#include "safety/verify_after_write.h"

#include "core/global_state.h"
#include "platform/settings_store.h"

namespace safety {

bool verifyAfterWrite(SettingsStore& settings, const GlobalState& state) {
    // Any non-negative value for this run wins over the store. Otherwise only the exact text
    // "True" means on, so a missing or different value reads as off.
    if (state.VerifyAfterWriteThisRun >= 0) return state.VerifyAfterWriteThisRun == 1;
    return settings.read(QLatin1String(kVerifyAfterWriteKey)) == QLatin1String("True");
}

bool setVerifyAfterWrite(SettingsStore& settings, GlobalState& state, bool on) {
    const bool stored = settings.write(QLatin1String(kVerifyAfterWriteKey),
                                       on ? QStringLiteral("True") : QStringLiteral("False"));
    // A successful write clears the override. A failed write keeps on as 1 or off as 0 for the
    // rest of the run.
    state.VerifyAfterWriteThisRun = stored ? -1 : int(on);
    return stored;
}

QString verifySettingRefusedText(GlobalState& state, bool on) {
    if (state.VerifySettingRefusalTold) return QString();
    state.VerifySettingRefusalTold = true;
    return on ? pick(state,
                     "Verify After Write could not be saved in the settings.\nIt stays on "
                     "until the program ends.",
                     "无法在设置中保存“写频后校验”。\n在程序结束前它保持开启。")
              : pick(state,
                     "Verify After Write could not be saved in the settings.\nIt stays off "
                     "until the program ends.",
                     "无法在设置中保存“写频后校验”。\n在程序结束前它保持关闭。");
}

QString verifyOutcomeText(const radiolink::VerifyOutcome& outcome, bool english) {
    using Status = radiolink::VerifyOutcome::Status;
    switch (outcome.status) {
        case Status::Off:
            // When verifying is off there is nothing to report, so the text is empty.
            return QString();
        case Status::Verified:
            return pick(english, "Write verified", "写频校验成功");
        case Status::Differs:
            return pick(english,
                        "Write verify failed: the radio holds other data than were written in:\n",
                        "写频校验失败：对讲机中以下部分的数据与写入的不同：\n") +
                   outcome.regions.join(QLatin1Char('\n')) + QLatin1Char('\n') +
                   pick(english, "Write again; if it fails again, try another cable.",
                        "请再写一次；若仍失败，请换一根写频线。");
        case Status::NotVerified:
            return pick(
                       english,
                       "Write not verified: %1.\nThe data were written but could not be read back.",
                       "写频未校验：%1。\n数据已写入，但未能读回校验。")
                .arg(outcome.reason);
    }
    return QString();
}

}  // namespace safety
