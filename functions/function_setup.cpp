/*
 * Reads the option bytes of a radio image into an OptionView, writes list choices and checkbox
 * bits back into the image, and builds the entry lists and a text summary for display.
 * analyseOption repairs out-of-range values in the image it is given. functionSetupLines therefore
 * works on a copy, leaving the caller's image unchanged. A list entry number is the same as the
 * stored value for the timer, warning and squelch lists, so reading and writing need no
 * conversion.
 */
#include "functions/function_setup.h"

using namespace option;

namespace {

// The list entry for a whole-byte value; a value above the list's last entry is replaced
// in the image by the default and the default entry is shown.
int correctedEntry(uint8_t& value, int max, int replacement) {
    // The repair is written back into the image through the reference. For example, with a maximum
    // of 9 and a default of 0, a byte of 12 becomes 0 and entry 0 is returned.
    if (value > max) value = static_cast<uint8_t>(replacement);
    return value;
}

// Replaces the high digit of a BCD byte when it is not a decimal digit.
void correctHighDigit(uint8_t& value, int replacement) {
    // Only the bad digit is replaced; the other digit of the byte keeps its value.
    if ((value >> 4) > kDigitMax)
        value = static_cast<uint8_t>((value & kLowDigit) | (replacement << 4));
}

// Replaces the low digit of a BCD byte when it is not a decimal digit.
void correctLowDigit(uint8_t& value, int replacement) {
    if ((value & kLowDigit) > kDigitMax)
        value = static_cast<uint8_t>((value & kHighDigit) | replacement);
}

QString hexText(uint8_t value) { return QString::number(value, 16).toUpper(); }

QString offText(bool english) { return english ? QStringLiteral("Off") : QStringLiteral("关"); }

}  // namespace

// Changes the image whenever a stored value is out of range, so a later save writes the repaired
// bytes.
OptionView analyseOption(ImageBytes& image) {
    OptionView view;
    view.timeOutTimer =
        correctedEntry(image[kTimeOutTimer], kTimeOutTimerMax, kTimeOutTimerDefault);
    view.timeOutWarning =
        correctedEntry(image[kTimeOutWarning], kTimeOutWarningMax, kTimeOutWarningDefault);
    view.squelchLevel =
        correctedEntry(image[kSquelchLevel], kSquelchLevelMax, kSquelchLevelDefault);
    view.voicePrompt = voicePromptEntry(image[kFeatures]);

    // VOX level first, then VOX delay: each correction keeps the other nibble.
    uint8_t& vox = image[kVox];
    // The level is repaired first, keeping the delay bits. The delay check then keeps the level
    // bits, which are already repaired, so one byte with both fields bad ends up with both
    // defaults.
    if ((vox & kVoxLevelBits) > kVoxLevelMax)
        vox = static_cast<uint8_t>((vox & kVoxDelayBits) | kVoxLevelDefault);
    view.voxLevel = vox & kVoxLevelBits;
    if ((vox >> kVoxDelayShift) > kVoxDelayMax)
        vox = static_cast<uint8_t>((vox & kVoxLevelBits) | (kVoxDelayDefault << kVoxDelayShift));
    view.voxDelay = vox >> kVoxDelayShift;

    view.alertMethod = alertMethodEntry(image[kAlertMethod]);

    const uint8_t features = image[kFeatures];
    view.batterySave = features & kBatterySaveBit;
    view.scramble = features & kScrambleBit;
    view.beep = features & kBeepBit;
    view.roger = features & kRogerBit;
    view.freqHopping = features & kFreqHoppingBit;

    uint8_t& bank = image[kInfraredBank];
    correctHighDigit(bank, kInfraredBankDigitDefault);
    correctLowDigit(bank, kInfraredBankDigitDefault);
    // After the repair both digits are decimal, so the two-digit hex text reads as a two-digit
    // decimal number.
    view.infraredBank = QStringLiteral("%1").arg(bank, 2, 16, QLatin1Char('0')).toUpper();

    uint8_t& tensUnits = image[kInfraredTensUnits];
    correctHighDigit(tensUnits, kInfraredNumberDigitDefault);
    correctLowDigit(tensUnits, kInfraredNumberDigitDefault);
    uint8_t& hundreds = image[kInfraredHundreds];
    // The hundreds byte holds a single digit, so any value above a decimal digit is replaced as a
    // whole.
    if (hundreds > kDigitMax) hundreds = kInfraredNumberDigitDefault;
    view.infraredNumber = hexText(hundreds) + hexText(tensUnits);
    return view;
}

int voicePromptEntry(uint8_t features) {
    // Any voice-prompt bit pattern other than the two known values is shown as Off.
    switch (features & kVoicePromptBits) {
        case kVoiceEnglish:
            return static_cast<int>(VoicePrompt::English);
        case kVoiceChinese:
            return static_cast<int>(VoicePrompt::Chinese);
        default:
            return static_cast<int>(VoicePrompt::Off);
    }
}

uint8_t withVoicePrompt(uint8_t features, int entry) {
    // The voice-prompt bits are cleared first, so choosing Off leaves them all at zero and the
    // other feature bits are kept.
    features &= static_cast<uint8_t>(~kVoicePromptBits);
    if (entry == static_cast<int>(VoicePrompt::Chinese)) features |= kVoiceChinese;
    if (entry == static_cast<int>(VoicePrompt::English)) features |= kVoiceEnglish;
    return features;
}

int alertMethodEntry(uint8_t alertByte) {
    const int method = alertByte >> kAlertMethodShift;
    // Stored method values 0 and 1 both give entry 0; any other value n gives entry n−1, so a
    // stored 3 shows as entry 2.
    return method != 0 ? method - 1 : 0;
}

uint8_t optionCheckBit(OptionCheck check) {
    switch (check) {
        case OptionCheck::BatterySave:
            return kBatterySaveBit;
        case OptionCheck::Scramble:
            return kScrambleBit;
        case OptionCheck::Beep:
            return kBeepBit;
        case OptionCheck::Roger:
            return kRogerBit;
        case OptionCheck::FreqHopping:
            return kFreqHoppingBit;
    }
    // Returns 0 for a value outside the listed checks; writeOptionCheck then leaves the byte
    // unchanged, because OR with 0 and AND with the inverse of 0 change nothing.
    return 0;
}

void writeOptionList(ImageBytes& image, OptionList list, int entry) {
    // A list reports -1 when nothing is selected; that is no choice and writes nothing.
    switch (list) {
        case OptionList::TimeOutTimer:
            if (entry >= 0 && entry <= kTimeOutTimerMax)
                image[kTimeOutTimer] = static_cast<uint8_t>(entry);
            break;
        case OptionList::TimeOutWarning:
            if (entry >= 0 && entry <= kTimeOutWarningMax)
                image[kTimeOutWarning] = static_cast<uint8_t>(entry);
            break;
        case OptionList::SquelchLevel:
            if (entry >= 0 && entry <= kSquelchLevelMax)
                image[kSquelchLevel] = static_cast<uint8_t>(entry);
            break;
        case OptionList::VoicePrompt:
            // English is the highest entry that voicePromptEntry returns, so it sets the upper
            // bound of the range check.
            if (entry >= 0 && entry <= static_cast<int>(VoicePrompt::English))
                image[kFeatures] = withVoicePrompt(image[kFeatures], entry);
            break;
    }
}

void writeOptionCheck(ImageBytes& image, OptionCheck check, bool ticked) {
    const uint8_t bit = optionCheckBit(check);
    if (ticked)
        image[kFeatures] |= bit;
    else
        image[kFeatures] &= static_cast<uint8_t>(~bit);
}

QStringList timeOutTimerEntries(bool english) {
    // Entry 0 is Off, and entry n shows n times the step in seconds, so each entry's index is the
    // value stored in the byte.
    QStringList entries{offText(english)};
    for (int n = 1; n <= kTimeOutTimerMax; ++n)
        entries << QString::number(n * kTimeOutTimerStepSeconds);
    return entries;
}

QStringList timeOutWarningEntries(bool english) {
    QStringList entries{offText(english)};
    for (int n = 1; n <= kTimeOutWarningMax; ++n) entries << QString::number(n);
    return entries;
}

QStringList squelchLevelEntries() {
    QStringList entries;
    // The squelch list has no Off entry; level 0 is simply entry 0.
    for (int n = 0; n <= kSquelchLevelMax; ++n) entries << QString::number(n);
    return entries;
}

// The order here must match the entry numbers that voicePromptEntry returns, because
// functionSetupLines looks the text up by that number.
QStringList voicePromptEntries(bool english) {
    if (english)
        return {QStringLiteral("Off"), QStringLiteral("Chinese"), QStringLiteral("English")};
    return {QStringLiteral("关"), QStringLiteral("中文"), QStringLiteral("英文")};
}

QList<FunctionSetupLine> functionSetupLines(const ImageBytes& image, bool english) {
    // analyseOption repairs bytes in place, so it runs on this copy to keep the const image
    // unchanged.
    ImageBytes copy = image;
    const OptionView view = analyseOption(copy);
    const auto choice = [english](const char* en, const char* zh, const QString& value) {
        // List lines carry −1 as their third value, while checkbox lines carry 1 for on and 0 for
        // off.
        return FunctionSetupLine{pick(english, en, zh), value, -1};
    };
    const auto tick = [english](const char* en, const char* zh, bool on) {
        return FunctionSetupLine{pick(english, en, zh),
                                 on ? pick(english, "On", "开") : pick(english, "Off", "关"),
                                 on ? 1 : 0};
    };
    // If a list lookup is out of range, QStringList::value returns an empty string, so such a line
    // shows a blank value.
    return {choice("Time Out Timer(TOT)[s]", "超时定时器(TOT)[秒]",
                   timeOutTimerEntries(english).value(view.timeOutTimer)),
            choice("TOT Warning Time[s]", "超时定时器预警[秒]",
                   timeOutWarningEntries(english).value(view.timeOutWarning)),
            choice("Squelch Level", "静噪等级", squelchLevelEntries().value(view.squelchLevel)),
            choice("Voice Prompt", "提示音", voicePromptEntries(english).value(view.voicePrompt)),
            tick("Battry Save", "省电", view.batterySave),
            tick("Scramble Enable", "扰频激活", view.scramble),
            tick("Beep Enable", "哔音使能", view.beep),
            tick("Roger", "发射结束提示音", view.roger),
            tick("Freq Hopping", "跳频", view.freqHopping)};
}
