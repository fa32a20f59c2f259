#pragma once
// Two radio images compared by meaning: which channels, functions, keys and passwords
// differ, with both sides' values as the pages show them, and any other differing bytes by
// offset. Used to compare the radio with the working image and to check a write by reading
// it back.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/global_state.h"

namespace safety {

// One line per difference between what the radio holds and the working image, in the
// language asked for:
//   "Model/band: radio UHF 400-480MHz, current VHF 136-174MHz"
//   "Channel 3: Receive: radio 462.55000, current 462.57500; Power: radio Low, current High"
//   "Function setup: Squelch level: radio 3, current 5"
//   "Key setting: PF1: radio Monitor, current Scan"
//   "Programming password: radio "1234", current (none)"
//   "Byte 0x000: radio 0x12, current 0x34", "Bytes 0x300-0x3FF: ..."
// Equal images give no lines.
// The words naming the two sides of each line: the radio and the current image, or two
// files ("file" and "current" in the application, "A" and "B" on the command line).
struct ComparedSides {
    const char* otherEnglish = "radio";
    const char* otherChinese = "对讲机";
    const char* currentEnglish = "current";
    const char* currentChinese = "当前";
};
QStringList compareImages(const ImageBytes& radio, const ImageBytes& current, bool english,
                          const QString& decimalSeparator, const ComparedSides& names = {});

// "The radio holds the same data." / "对讲机中的数据与当前数据相同。"
QString sameDataText(bool english);

// Where two copies of the radio's memory from address 0 on differ, as the parts of the radio
// the user knows, each once, in address order: "Channel 3", "Function setup", "Key setting",
// "Scan list", "Password block", or "Block 0x1A0" for any other block. size is at most
// 1024.
QStringList differingRegions(const uint8_t* expected, const uint8_t* actual, int size,
                             bool english);

}  // namespace safety
