/*
 * Describes how two radio memory images differ, first by meaning and then by raw bytes.
 * compareImages works through the model record, each channel, the function and key settings and
 * the password, in that order. Each step that reports a difference marks the bits it explained in
 * a shared Covered mask. otherBytes runs last and reports only the differing bits no step marked,
 * grouped into runs of adjacent bytes. Function and key values come from tables of Setting
 * entries, whose text functions render either image's value. differingRegions is a coarser
 * classifier by address that names each differing area once.
 */
#include "safety/image_comparison.h"

#include <algorithm>
#include <array>
#include <functional>
#include <vector>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "core/data_files.h"
#include "core/global_state.h"
#include "core/radio_image.h"
#include "functions/function_setup.h"
#include "functions/key_assignment.h"

namespace safety {

namespace {

// Pads to at least three upper-case hex digits after the 0x, so 26 gives "0x01A" and 416 gives
// "0x1A0". Offsets above 0xFFF simply get more digits.
QString hexAddress(int offset) {
    return QStringLiteral("0x") +
           QStringLiteral("%1").arg(offset, 3, 16, QLatin1Char('0')).toUpper();
}

// A byte always gives two upper-case digits: 10 gives "0A".
QString hexByte(uint8_t value) {
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

QString onOff(bool english, bool on) {
    return on ? pick(english, "On", "开") : pick(english, "Off", "关");
}

// "Receive: radio 462.55000, current 462.57500"
QString sides(const safety::ComparedSides& names, bool english, const QString& label,
              const QString& radio, const QString& current) {
    // The argument order fixes the sentence: the label, then the other side's word and value, then
    // the current side's word and value. With the default ComparedSides the other side reads
    // "radio".
    return pick(english, "%1: %2 %3, %4 %5", "%1：%2 %3，%4 %5")
        .arg(label, pick(english, names.otherEnglish, names.otherChinese), radio,
             pick(english, names.currentEnglish, names.currentChinese), current);
}

QString joinFields(bool english, const QStringList& fields) {
    return fields.join(pick(english, "; ", "；"));
}

// Puts an area name before the joined details, as in "Channel 3: ..." or "Function setup: ...".
QString prefixed(bool english, const QString& area, const QString& rest) {
    return pick(english, "%1: %2", "%1：%2").arg(area, rest);
}

// Bits of each byte that a line by meaning has explained; what is left over is reported by
// offset.
using Covered = std::array<uint8_t, image::kSize>;

// One value of the function setup or the keys: a masked part of one or two bytes and how
// it reads.
struct Setting {
    const char* english;
    const char* chinese;
    // Together with mask, this selects the bits compared. Only those bits count as a difference,
    // and they are marked covered once one is reported.
    int offset;
    uint8_t mask;
    int secondOffset;  // -1, or a second whole byte belonging to the value
    // Renders one image's value in the chosen language; it is called once for each side.
    std::function<QString(const ImageBytes&, bool)> text;
};

// A value outside the list, negative or past the end, shows as its bare number. With five entries,
// value 7 shows as "7".
QString entryOr(const QStringList& entries, int value) {
    return value >= 0 && value < entries.size() ? entries[value] : QString::number(value);
}

// Prefers the readable model and band text. When modelBandText yields nothing, it falls back to
// the model name plus the raw band code byte in hex, so an unknown band still reads differently.
QString modelText(const ImageBytes& bytes, bool english) {
    if (const std::optional<QString> text = modelBandText(bytes)) return *text;
    const QString model = modelName(bytes);
    return english
               ? QStringLiteral("%1 (band code 0x%2)").arg(model, hexByte(bytes[image::kBandCode]))
               : QStringLiteral("%1（频段代码 0x%2）").arg(model, hexByte(bytes[image::kBandCode]));
}

// An empty decoded password shows as "(none)"; any other password is shown in quotes.
QString passwordText(const ImageBytes& bytes, bool english) {
    const QString text = passwordFromBytes(bytes.data() + image::kPassword, image::kPasswordSize);
    if (text.isEmpty()) return pick(english, "(none)", "（无）");
    return QStringLiteral("\"%1\"").arg(text);
}

const std::vector<Setting>& functionSettings() {
    using namespace option;
    // Builds a renderer that shows the masked bits, shifted down, as a decimal number: with mask
    // 0xF0 and shift 4, the byte 0x35 reads "3".
    auto byteAt = [](int offset, uint8_t mask, int shift) {
        return [offset, mask, shift](const ImageBytes& b, bool) {
            return QString::number((b[offset] & mask) >> shift);
        };
    };
    // Builds a renderer for a single flag: any set bit under the mask reads On.
    auto bitAt = [](int offset, uint8_t mask) {
        return [offset, mask](const ImageBytes& b, bool english) {
            return onOff(english, (b[offset] & mask) != 0);
        };
    };
    // The table is built on the first call and kept for the program's life. The lambdas capture
    // only offsets, masks and shifts, never an image.
    static const std::vector<Setting> settings = {
        {"Time-out timer [s]", "超时定时器[秒]", kTimeOutTimer, 0xFF, -1,
         [](const ImageBytes& b, bool e) {
             return entryOr(timeOutTimerEntries(e), b[kTimeOutTimer]);
         }},
        {"TOT warning time [s]", "超时定时器预警[秒]", kTimeOutWarning, 0xFF, -1,
         [](const ImageBytes& b, bool e) {
             return entryOr(timeOutWarningEntries(e), b[kTimeOutWarning]);
         }},
        {"Squelch level", "静噪等级", kSquelchLevel, 0xFF, -1, byteAt(kSquelchLevel, 0xFF, 0)},
        {"Voice prompt", "提示音", kFeatures, kVoicePromptBits, -1,
         [](const ImageBytes& b, bool e) {
             return entryOr(voicePromptEntries(e), voicePromptEntry(b[kFeatures]));
         }},
        {"Battery save", "省电", kFeatures, kBatterySaveBit, -1, bitAt(kFeatures, kBatterySaveBit)},
        {"Beep", "哔音", kFeatures, kBeepBit, -1, bitAt(kFeatures, kBeepBit)},
        {"VOX", "声控", kFeatures, kVoxBit, -1, bitAt(kFeatures, kVoxBit)},
        {"Scramble enable", "扰频激活", kFeatures, kScrambleBit, -1,
         bitAt(kFeatures, kScrambleBit)},
        {"Roger", "发射结束提示音", kFeatures, kRogerBit, -1, bitAt(kFeatures, kRogerBit)},
        {"Frequency hopping", "跳频", kFeatures, kFreqHoppingBit, -1,
         bitAt(kFeatures, kFreqHoppingBit)},
        {"VOX level", "声控等级", kVox, kVoxLevelBits, -1, byteAt(kVox, kVoxLevelBits, 0)},
        {"VOX delay", "声控延时", kVox, kVoxDelayBits, -1,
         byteAt(kVox, kVoxDelayBits, kVoxDelayShift)},
        {"Alert method", "报警方式", kAlertMethod, 0xC0, -1,
         [](const ImageBytes& b, bool e) {
             // The shift keeps the top bits of the byte. The table maps 1 to Local, 2 to Remote
             // and 3 to Both, and shows 0 as a bare digit.
             const int method = b[kAlertMethod] >> kAlertMethodShift;
             const QStringList names =
                 e ? QStringList{QStringLiteral("0"), QStringLiteral("Local"),
                                 QStringLiteral("Remote"), QStringLiteral("Both")}
                   : QStringList{QStringLiteral("0"), QStringLiteral("本地"),
                                 QStringLiteral("远程"), QStringLiteral("本地和远程")};
             return names[method];
         }},
        {"Infrared bank", "红外组号", kInfraredBank, 0xFF, -1,
         [](const ImageBytes& b, bool) { return hexByte(b[kInfraredBank]); }},
        {"Infrared number", "红外编号", kInfraredHundreds, 0xFF, kInfraredTensUnits,
         [](const ImageBytes& b, bool) {
             // The hundreds come from one byte in hex and the tens and units from a second byte's
             // two hex digits, so 0x01 and 0x23 give "123". Because secondOffset is set, a change
             // in either byte counts.
             return QString::number(b[kInfraredHundreds], 16).toUpper() +
                    hexByte(b[kInfraredTensUnits]);
         }},
        {"Call response", "呼叫应答", kCallResponse, 0xFF, -1, byteAt(kCallResponse, 0xFF, 0)},
        {"VOX cancel", "声控可取消", kVoxCancel, 0xFF, -1, byteAt(kVoxCancel, 0xFF, 0)},
        {"Squelch tail elimination", "尾音消除", kSquelchTail, 0xFF, -1,
         byteAt(kSquelchTail, 0xFF, 0)},
        {"Microphone noise reduction", "话筒降噪", kMicReduction, 0xFF, -1,
         byteAt(kMicReduction, 0xFF, 0)},
        {"Alert lock", "报警锁定", kAlertLock, 0xFF, -1, byteAt(kAlertLock, 0xFF, 0)},
        {"Reset allowed", "允许复位", kResetAllowed, 0xFF, -1, byteAt(kResetAllowed, 0xFF, 0)},
        {"Band extension", "频段扩展", kBandExtension, 0xFF, -1, byteAt(kBandExtension, 0xFF, 0)},
    };
    return settings;
}

// A key's nibble by its function's name; a value no function has shows as its number, so
// that two different invalid values never read alike as "None".
const std::vector<Setting>& keySettings() {
    static const std::vector<Setting> settings = {
        {"PF1", "PF1", keys::kAssignment, keys::kPf1Bits, -1,
         [](const ImageBytes& b, bool e) {
             // PF1 is the masked bits of the assignment byte, read without a shift.
             return entryOr(keyFunctionTexts(e), b[keys::kAssignment] & keys::kPf1Bits);
         }},
        {"PF2", "PF2", keys::kAssignment, keys::kPf2Bits, -1,
         [](const ImageBytes& b, bool e) {
             // PF2 is the assignment byte shifted right by kPf2Shift, with no mask applied after
             // the shift.
             return entryOr(keyFunctionTexts(e), b[keys::kAssignment] >> keys::kPf2Shift);
         }},
    };
    return settings;
}

// The settings whose bits differ, as "label: radio x, current y" parts.
QStringList settingDifferences(const std::vector<Setting>& settings, const ImageBytes& radio,
                               const ImageBytes& current, bool english, Covered& covered,
                               const safety::ComparedSides& names) {
    QStringList parts;
    for (const Setting& setting : settings) {
        // XOR leaves a 1 wherever the images disagree, and the mask limits that to this setting's
        // bits. A changed neighbouring flag in the same byte therefore does not list this setting:
        // 0x05 against 0x04 with mask 0x02 gives 0x01 & 0x02 = 0, so no difference.
        bool differs = ((radio[setting.offset] ^ current[setting.offset]) & setting.mask) != 0;
        // A second byte, when present, is compared whole, and its covered mark below is the full
        // 0xFF.
        if (setting.secondOffset >= 0)
            differs = differs || radio[setting.secondOffset] != current[setting.secondOffset];
        if (!differs) continue;
        parts << sides(names, english, pick(english, setting.english, setting.chinese),
                       setting.text(radio, english), setting.text(current, english));
        // Only the bits of reported settings are marked. An unchanged setting's bits are equal
        // anyway, so otherBytes never lists them.
        covered[setting.offset] |= setting.mask;
        if (setting.secondOffset >= 0) covered[setting.secondOffset] = 0xFF;
    }
    return parts;
}

// One channel's differing fields; bits explained are marked covered.
// The images are copies: the record views only read them.
QString channelLine(int c, ImageBytes& radio, ImageBytes& current, bool english,
                    const QString& separator, Covered& covered,
                    const safety::ComparedSides& names) {
    // a and b are read-only views of channel c in each image. base is the record's start offset,
    // used for every covered mark below.
    const ChannelRecord a(radio, c);
    const ChannelRecord b(current, c);
    const int base = ChannelRecordOffset(c);
    // The scan-add flag lives outside the record, in a shared bit table. ScanBitLocation takes the
    // 1-based channel number, hence c + 1, and the single bit becomes a mask.
    const ScanBitPlace scan = ScanBitLocation(c + 1);
    const uint8_t scanMask = static_cast<uint8_t>(1u << scan.bit);
    const QString empty = pick(english, "(empty)", "（空）");
    QStringList parts;

    // An empty frequency text becomes "(empty)", so a blank frequency against a set one still
    // reads differently.
    auto frequency = [&](const ImageBytes& image, int field) {
        const QString text = ShownFrequencyText(image, base + field, separator);
        return text.isEmpty() ? empty : text;
    };
    // Compares the rendered texts, not the bytes. Two byte patterns that show the same are not
    // reported here, and their bits stay uncovered, so otherBytes still lists them by offset.
    auto field = [&](const char* en, const char* zh, const QString& ra, const QString& cu, int byte,
                     uint8_t mask) {
        if (ra == cu) return;
        parts << sides(names, english, pick(english, en, zh), ra, cu);
        // Marks only the given mask on the field's first byte. Wider fields mark their remaining
        // bytes at the call site.
        covered[base + byte] |= mask;
    };

    const bool radioEmpty = ChannelIsEmpty(radio, c);
    const bool currentEmpty = ChannelIsEmpty(current, c);
    // When both channels are empty nothing is reported and no bits are marked, so byte differences
    // inside two empty records fall to otherBytes.
    if (radioEmpty && currentEmpty) return QString();
    field("Receive", "接收频率", frequency(radio, record::kRxFrequency),
          frequency(current, record::kRxFrequency), record::kRxFrequency, 0xFF);
    // Receive is the first field that can add a part, so exactly one part means it differed. The
    // frequency's bytes after the first are then covered too.
    if (parts.size() == 1) {
        for (int k = 1; k < record::kFrequencySize; ++k) covered[base + k] = 0xFF;
    }
    if (radioEmpty || currentEmpty) {
        // An empty channel has no other fields worth naming: the whole record differs.
        for (int k = 0; k < record::kSize; ++k) covered[base + k] = 0xFF;
        // The scan bit is covered as well, so a channel that appears or vanishes does not also
        // show up as a stray scan-table byte.
        covered[scan.byteOffset] |= scanMask;
        return prefixed(english, pick(english, "Channel %1", "信道 %1").arg(c + 1),
                        joinFields(english, parts));
    }
    // field returns nothing, so the part count taken before each call tells whether that call
    // added a line. The same holds for beforeDecode and beforeEncode.
    const int before = parts.size();
    field("Transmit", "发射频率", frequency(radio, record::kTxFrequency),
          frequency(current, record::kTxFrequency), record::kTxFrequency, 0xFF);
    if (parts.size() > before)
        for (int k = 1; k < record::kFrequencySize; ++k)
            covered[base + record::kTxFrequency + k] = 0xFF;
    auto tone = [&](ToneWord word) { return ToneTextFromWord(word, english, separator); };
    const int beforeDecode = parts.size();
    field("Decode", "接收亚音", tone(a.decodeTone()), tone(b.decodeTone()), record::kDecodeTone,
          0xFF);
    // A tone word spans two bytes: field marks the first, and this line marks the second.
    if (parts.size() > beforeDecode) covered[base + record::kDecodeTone + 1] = 0xFF;
    const int beforeEncode = parts.size();
    field("Encode", "发射亚音", tone(a.encodeTone()), tone(b.encodeTone()), record::kEncodeTone,
          0xFF);
    if (parts.size() > beforeEncode) covered[base + record::kEncodeTone + 1] = 0xFF;
    auto power = [&](bool high) {
        return high ? pick(english, "High", "高") : pick(english, "Low", "低");
    };
    // Power and special code share the options byte, and each marks only its own bit.
    field("Power", "功率", power(a.highPower()), power(b.highPower()), record::kOptions,
          1u << record::kHighPowerBit);
    // Scan is compared and marked by hand because its bit lies in the scan table, outside the
    // record at base.
    if (a.scanAdd() != b.scanAdd()) {
        parts << sides(names, english, pick(english, "Scan", "扫描"), onOff(english, a.scanAdd()),
                       onOff(english, b.scanAdd()));
        covered[scan.byteOffset] |= scanMask;
    }
    auto spacing = [&](bool wide) {
        return wide ? pick(english, "Wide 25K", "宽带 25K")
                    : pick(english, "Narrow 12.5K", "窄带 12.5K");
    };
    field("Spacing", "带宽", spacing(a.wideSpacing()), spacing(b.wideSpacing()), record::kFlags,
          1u << record::kWideSpacingBit);
    // Any busy-lock value other than the two named ones reads Off. Two different unnamed values
    // therefore render alike and stay uncovered.
    auto busy = [&](int lock) {
        switch (lock) {
            case BusyLockCarrier:
                return pick(english, "Carrier", "载波");
            case BusyLockQtDqt:
                return QStringLiteral("QT/DQT");
            default:
                return pick(english, "Off", "关");
        }
    };
    field("Busy lock", "遇忙禁发", busy(a.busyLock()), busy(b.busyLock()), record::kFlags,
          record::kBusyLockMask);
    // The scramble type is shown 1-based, and only while scramble is on. While it is off, a change
    // of type alone renders the same.
    auto scramble = [&](const ChannelRecord& rec) {
        return rec.scramble() ? QString::number(rec.scrambleType() + 1)
                              : pick(english, "Off", "关");
    };
    // One mask covers the enable bit and the type bits together.
    field("Scramble", "扰频", scramble(a), scramble(b), record::kFlags,
          (1u << record::kScrambleBit) | record::kScrambleTypeMask);
    field("Compand", "压扩", onOff(english, a.compand()), onOff(english, b.compand()),
          record::kFlags, 1u << record::kCompandBit);
    field("Special code", "特殊码", onOff(english, a.specialCode()),
          onOff(english, b.specialCode()), record::kOptions, 1u << record::kSpecialCodeBit);
    // No field differed, so the channel gives no line.
    if (parts.isEmpty()) return QString();
    return prefixed(english, pick(english, "Channel %1", "信道 %1").arg(c + 1),
                    joinFields(english, parts));
}

// Runs of bytes whose differences no line explained.
QStringList otherBytes(const ImageBytes& radio, const ImageBytes& current, bool english,
                       const Covered& covered, const safety::ComparedSides& names) {
    // A byte is left over when any of its differing bits is uncovered. 0x0F against 0x0E with
    // covered 0x01 gives 0x01 & 0xFE = 0, so that byte is not left.
    auto left = [&](int i) { return ((radio[i] ^ current[i]) & ~covered[i]) != 0; };
    QStringList lines;
    for (int i = 0; i < image::kSize;) {
        if (!left(i)) {
            ++i;
            continue;
        }
        // end grows over consecutive left-over bytes, so one line describes a whole run.
        int end = i;
        while (end + 1 < image::kSize && left(end + 1)) ++end;
        // At most eight bytes per side are printed. A run of 20 bytes shows 8 values on each side
        // and then "...".
        constexpr int kShown = 8;
        QStringList r, c;
        for (int k = i; k <= end && k < i + kShown; ++k) {
            r << hexByte(radio[k]);
            c << hexByte(current[k]);
        }
        if (end - i + 1 > kShown) {
            r << QStringLiteral("...");
            c << QStringLiteral("...");
        }
        // A single byte names one address; a run names its first and last address.
        const QString where = i == end
                                  ? pick(english, "Byte %1", "字节 %1").arg(hexAddress(i))
                                  : pick(english, "Bytes %1-%2", "字节 %1-%2")
                                        .arg(hexAddress(i), hexAddress(end));
        lines << sides(names, english, where, r.join(QLatin1Char(' ')), c.join(QLatin1Char(' ')));
        // Resumes after the run, since the byte at end + 1 is known not to be left over.
        i = end + 1;
    }
    return lines;
}

}  // namespace

QStringList compareImages(const ImageBytes& radio, const ImageBytes& current, bool english,
                          const QString& decimalSeparator, const ComparedSides& names) {
    // Starts with no bits explained. Each step below adds to it, and otherBytes must run last to
    // see every mark.
    Covered covered{};
    QStringList lines;

    bool modelDiffers = false;
    // The model record is compared byte by byte. Because it is described as one text, it is
    // covered whole when any byte differs.
    for (int k = 0; k < image::kModelRecordSize; ++k)
        modelDiffers =
            modelDiffers || radio[image::kModelRecord + k] != current[image::kModelRecord + k];
    if (modelDiffers) {
        lines << sides(names, english, pick(english, "Model/band", "机型/频段"),
                       modelText(radio, english), modelText(current, english));
        for (int k = 0; k < image::kModelRecordSize; ++k) covered[image::kModelRecord + k] = 0xFF;
    }

    // channelLine takes non-const images, so writable copies are made once and reused for every
    // channel.
    ImageBytes radioCopy = radio;
    ImageBytes currentCopy = current;
    for (int c = 0; c < image::kChannelCount; ++c) {
        const QString line =
            channelLine(c, radioCopy, currentCopy, english, decimalSeparator, covered, names);
        if (!line.isEmpty()) lines << line;
    }

    // Function setup comes before key settings, and each part gets its area as a prefix.
    for (const QString& part :
         settingDifferences(functionSettings(), radio, current, english, covered, names))
        lines << prefixed(english, pick(english, "Function setup", "功能设定"), part);
    for (const QString& part : settingDifferences(keySettings(), radio, current, english, covered, names))
        lines << prefixed(english, pick(english, "Key setting", "键设定"), part);

    bool passwordDiffers = false;
    for (int k = 0; k < image::kPasswordSize; ++k)
        passwordDiffers =
            passwordDiffers || radio[image::kPassword + k] != current[image::kPassword + k];
    if (passwordDiffers) {
        lines << sides(names, english, pick(english, "Programming password", "编程密码"),
                       passwordText(radio, english), passwordText(current, english));
        // The password is rendered as one text, so all of its bytes are covered.
        for (int k = 0; k < image::kPasswordSize; ++k) covered[image::kPassword + k] = 0xFF;
    }

    // Must stay last: it relies on covered holding every bit the lines above explained.
    lines << otherBytes(radio, current, english, covered, names);
    return lines;
}

QString sameDataText(bool english) {
    return pick(english, "The radio holds the same data.", "对讲机中的数据与当前数据相同。");
}

// Each differing address gets the first region whose test matches it. Only the first min(size,
// image size) bytes are examined.
QStringList differingRegions(const uint8_t* expected, const uint8_t* actual, int size,
                             bool english) {
    QStringList regions;
    const int end = std::min(size, image::kSize);
    for (int i = 0; i < end; ++i) {
        if (expected[i] == actual[i]) continue;
        QString region;
        const int channelsEnd = image::channelOffset(image::kChannelCount + 1);
        // The channel number here is the address divided by the channel record size.
        if (i >= image::kChannelBase && i < channelsEnd)
            region = pick(english, "Channel %1", "信道 %1").arg(i / image::kChannelSize);
        else if (i == image::kScanAddBits || i == image::kScanAddBits + 1)
            region = pick(english, "Scan list", "扫描列表");
        else if (i == keys::kAssignment)
            region = pick(english, "Key setting", "键设定");
        else if (i >= image::kFunctionFirst && i <= image::kFunctionLast)
            region = pick(english, "Function setup", "功能设定");
        else if (i >= image::kPassword && i < image::kPassword + 16)
            region = pick(english, "Password block", "密码块");
        else
            region = pick(english, "Block %1", "数据块 %1").arg(hexAddress(i & ~0xF));
        // A region already listed is skipped, so entries keep the order in which areas first
        // differ. Other addresses are rounded down to their 16-byte block, so 0x1A3 and 0x1A9 both
        // give "Block 0x1A0", listed once.
        if (!regions.contains(region)) regions << region;
    }
    return regions;
}

}  // namespace safety
