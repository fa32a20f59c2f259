#pragma once
// The verify-after-write setting and the words for a read-back's outcome, shared by the
// window and the command-line program.
#include <QString>

#include "link/programming_link.h"

class SettingsStore;

namespace safety {

inline constexpr char kVerifyAfterWriteKey[] = "VerifyAfterWrite";

// The value in force: the one chosen in this run when the store refused to keep it;
// otherwise "True" in the store turns the read-back on, anything else (and no value) leaves
// it off.
bool verifyAfterWrite(SettingsStore& settings, const GlobalState& state);
// Stores "True" or "False". When the store refuses, the choice still stays in force for this
// run (kept in state) and the result is false.
bool setVerifyAfterWrite(SettingsStore& settings, GlobalState& state, bool on);
// What the user is told, once a run, when the store refused the choice: "" after the first
// time (state remembers it).
QString verifySettingRefusedText(GlobalState& state, bool on);

// What the user is told: "Write verified" / "写频校验成功", the regions that differ, or why the
// write could not be verified. "" when no read-back was asked for.
QString verifyOutcomeText(const radiolink::VerifyOutcome& outcome, bool english);

}  // namespace safety
