#pragma once
// The radio image: the 1024-byte copy of the radio's configuration memory, indexed by
// radio address, its map of regions, and the model identification record with the band
// table from which the frequency limits follow.
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/global_state.h"

namespace image {

constexpr int kSize = 1024;

// Regions of the map (radio addresses).
constexpr int kChannelBase = 16;          // channel n (1..16) lies at 16 * n
constexpr int kChannelSize = 16;
constexpr int kChannelCount = 16;
constexpr int kFunctionFirst = 275;       // function setup bytes 275..313
constexpr int kFunctionLast = 313;
constexpr int kScanAddBits = 382;         // 382..383, channels 1..16
constexpr int kModelRecord = 440;         // 440..447
constexpr int kModelRecordSize = 8;
constexpr int kModelByte = 441;
constexpr int kBandCode = 445;
constexpr int kPassword = 752;            // 0x2F0..0x2F5 programming password in the radio
constexpr int kPasswordSize = 6;
constexpr int kFactoryData = 768;         // 0x300..0x3FF factory alignment, never written
constexpr int kWritableEnd = 768;         // the whole-image write sends 0x000..0x2FF

constexpr uint8_t kModelVhf = 0x32;       // 50
constexpr uint8_t kModelUhf = 0x33;       // 51; every value but 50 reads as UHF

constexpr int channelOffset(int channel) { return kChannelBase * channel; }

}  // namespace image

// The function-setup bytes (275..313): where each function lives and its bits. What the
// page's lists and boxes make of them is in functions/function_setup.h.
namespace option {

// Whole-byte settings of functions the page does not show; only a reload's corrections
// ever change them.
constexpr int kCallResponse = 275;  // index 0..5 of the call-response list
constexpr int kVoxCancel = 279;     // 1 = VOX can be cancelled
constexpr int kSquelchTail = 287;   // 1 = squelch-tail elimination without CTCSS/DCS
constexpr int kMicReduction = 295;  // index 0..2 of the noise-reduction list
constexpr int kAlertLock = 296;     // 0 = locked, 1 = not locked
constexpr int kResetAllowed = 299;  // 1 = reset allowed
constexpr int kBandExtension = 300;  // 1 = band extension on (520 MHz on a 400 MHz band)

// Byte 303: one bit per switchable function plus the two voice-prompt bits.
constexpr int kFeatures = 303;
constexpr uint8_t kBatterySaveBit = 0x01;
constexpr uint8_t kBeepBit = 0x02;
constexpr uint8_t kVoicePromptBits = 0x0C;
constexpr uint8_t kVoiceChinese = 0x0C;  // bits 2-3 = 11
constexpr uint8_t kVoiceEnglish = 0x08;  // bits 2-3 = 10
constexpr uint8_t kVoxBit = 0x10;
constexpr uint8_t kScrambleBit = 0x20;
constexpr uint8_t kRogerBit = 0x40;  // end-of-transmission tone
constexpr uint8_t kFreqHoppingBit = 0x80;

constexpr int kTimeOutTimer = 304;    // 0 = off, n = 15 * n seconds, n = 1..40
constexpr int kTimeOutWarning = 305;  // 0 = off, n = n seconds, n = 1..10
constexpr int kSquelchLevel = 308;    // 0..9

// Byte 309: VOX level in the low nibble (0 = off; cleared before a write), VOX delay index
// 0..5 in the high nibble.
constexpr int kVox = 309;
constexpr uint8_t kVoxLevelBits = 0x0F;
constexpr uint8_t kVoxDelayBits = 0xF0;
constexpr int kVoxDelayShift = 4;

// Byte 310: alert method in bits 6-7 (1 local, 2 remote, 3 both); bits 0-5 are not ours.
constexpr int kAlertMethod = 310;
constexpr int kAlertMethodShift = 6;

// Infrared bank (two BCD digits) and number (hundreds digit 1..9, then tens and units as
// two BCD digits).
constexpr int kInfraredBank = 311;
constexpr int kInfraredHundreds = 312;
constexpr int kInfraredTensUnits = 313;
constexpr uint8_t kHighDigit = 0xF0;
constexpr uint8_t kLowDigit = 0x0F;

}  // namespace option

// The side keys' byte: PF1 in the low nibble, PF2 in the high nibble.
namespace keys {

constexpr int kAssignment = 306;
constexpr uint8_t kPf1Bits = 0x0F;
constexpr uint8_t kPf2Bits = 0xF0;
constexpr int kPf2Shift = 4;

}  // namespace keys

// One row of the band table.
struct Band {
    bool vhf;
    uint8_t code;
    int lowerMHz;
    int upperMHz;
    const char* text;  // "136-174MHz", as in the model dialog's list
    int position;      // place in the model dialog's list
};

// The band table: four VHF rows, then eight UHF rows, each group in list order.
const Band* bandTable(int* count);
// The band of a model and code, or nothing when the code is not in that model's rows.
std::optional<Band> findBand(bool vhf, uint8_t code);
// The band at a list position of the model dialog (VHF 0..3, UHF 0..7).
std::optional<Band> bandAtPosition(bool vhf, int position);
// List texts of a model's bands in list order.
QStringList bandTexts(bool vhf);
// The model an image's model record names: "VHF", otherwise "UHF".
QString modelName(const ImageBytes& image);
// The model and band an image's model record names, as every page and report shows them:
// "UHF 400-480MHz"; nothing when the band code is not one of the model's bands.
std::optional<QString> modelBandText(const ImageBytes& image);

// The eight bytes of a valid model identification record for a model and band code.
std::array<uint8_t, image::kModelRecordSize> modelRecord(bool vhf, uint8_t code);

// Model identification: BandName and, when the band code is known, the three limits.
// Unknown codes change only BandName.
void analyseModel(GlobalState& state);

// After a completed read from the radio: the working upper limit becomes 520 when the
// band extension is on (byte 300 = 1) on a band starting at 400 MHz.
void applyWorkingLimitAfterRead(GlobalState& state);

// Bytes 441 and 445 rebuilt from the band limits after a model change.
struct ModelBytes {
    uint8_t model;
    uint8_t code;
};
ModelBytes modelBytesFromLimits(int lowerMHz, int upperMHz);
