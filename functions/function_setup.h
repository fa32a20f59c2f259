#pragma once
#include <QList>
// The radio's general functions in the function-setup bytes of the image (275..313, laid
// out in core/radio_image.h): how the page's lists and check boxes map onto those bytes,
// and how a reload puts out-of-range values right.
#include <QString>
#include <QStringList>
#include <cstdint>

#include "core/global_state.h"
#include "core/radio_image.h"
#include "core/value_helpers.h"

namespace option {

// Highest value each list accepts, and what a reload puts in place of anything above it.
constexpr int kTimeOutTimerMax = 40;
constexpr int kTimeOutTimerDefault = 12;  // 180 seconds
constexpr int kTimeOutWarningMax = 10;
constexpr int kTimeOutWarningDefault = 0;
constexpr int kSquelchLevelMax = 9;
constexpr int kSquelchLevelDefault = 3;
constexpr int kVoxLevelMax = 9;
constexpr int kVoxLevelDefault = 5;
constexpr int kVoxDelayMax = 5;
constexpr int kVoxDelayDefault = 3;  // 1.0 seconds
constexpr int kDigitMax = 9;
constexpr int kInfraredBankDigitDefault = 0;
constexpr int kInfraredNumberDigitDefault = 1;
constexpr int kTimeOutTimerStepSeconds = 15;

}  // namespace option

// Entries of the voice-prompt list.
enum class VoicePrompt { Off = 0, Chinese = 1, English = 2 };

// The lists of the page, each written into its own byte or bits.
enum class OptionList { TimeOutTimer, TimeOutWarning, SquelchLevel, VoicePrompt };

// The check boxes of the page, one bit of byte 303 each.
enum class OptionCheck { BatterySave, Scramble, Beep, Roger, FreqHopping };

// What the function-setup page shows for an image: the entry of each list and the state of
// each check box. The infrared monitor and VOX tone share the Roger bit, the infrared
// master the hopping bit.
struct OptionView {
    int timeOutTimer = 0;
    int timeOutWarning = 0;
    int squelchLevel = 0;
    int voicePrompt = 0;
    int voxLevel = 0;
    int voxDelay = 0;
    int alertMethod = 0;
    bool batterySave = false;
    bool scramble = false;
    bool beep = false;
    bool roger = false;
    bool freqHopping = false;
    QString infraredBank;    // two hexadecimal digits of byte 311
    QString infraredNumber;  // hexadecimal text of byte 312 followed by that of byte 313
};

// Reads the functions from the image, in this order: time-out timer, warning, squelch,
// voice prompt, VOX level, VOX delay, alert method, check boxes, infrared bank, infrared
// number. Out-of-range values are corrected in the image as they are met; voice prompt
// and alert method show a default entry without changing their byte.
OptionView analyseOption(ImageBytes& image);

// Voice-prompt entry of byte 303: 10 English, 11 Chinese, anything else Off.
int voicePromptEntry(uint8_t features);
// Byte 303 with the voice-prompt bits set for a list entry; the other bits are kept.
uint8_t withVoicePrompt(uint8_t features, int entry);

// Alert-method entry of byte 310: method m (1..3) is entry m - 1; 0 shows as local.
int alertMethodEntry(uint8_t alertByte);

// The bit of byte 303 a check box stands for.
uint8_t optionCheckBit(OptionCheck check);

// A choice in one of the page's lists, written into the image at once.
void writeOptionList(ImageBytes& image, OptionList list, int entry);
// Ticking or clearing one of the page's check boxes: only its own bit changes.
void writeOptionCheck(ImageBytes& image, OptionCheck check, bool ticked);

// Entries of the page's lists in the language asked for.
QStringList timeOutTimerEntries(bool english);
QStringList timeOutWarningEntries(bool english);
QStringList squelchLevelEntries();
QStringList voicePromptEntries(bool english);

// One function of the function-setup page as text: its caption and its value in words.
struct FunctionSetupLine {
    QString caption;  // "Time Out Timer(TOT)[s]"
    QString value;    // "60", "English", "On"
    int switched = -1;  // for a tick box 0 (off) or 1 (on), otherwise -1
};
// The functions as the page shows them, in its order; the page's corrections of values out
// of range are made on a copy, the image is not touched. Used by the printed sheet and the
// command line's info.
QList<FunctionSetupLine> functionSetupLines(const ImageBytes& image, bool english);
