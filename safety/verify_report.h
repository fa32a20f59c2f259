#pragma once
// The verify-after-write setting and the words for a read-back's outcome, shared by the
// window and the command-line program.
#include <QString>

#include "link/programming_link.h"

class SettingsStore;

namespace safety {

inline constexpr char kVerifyAfterWriteKey[] = "VerifyAfterWrite";

// "True" in the store turns the read-back on; anything else (and no value) leaves it off.
bool verifyAfterWrite(SettingsStore& settings);
// Stores "True" or "False"; false when the store refused it.
bool setVerifyAfterWrite(SettingsStore& settings, bool on);

// What the user is told: "Write verified" / "写频校验成功", the regions that differ, or why the
// write could not be verified. "" when no read-back was asked for.
QString verifyOutcomeText(const radiolink::VerifyOutcome& outcome, bool english);

}  // namespace safety
