/*
 * Reads and edits the channel area of a radio image: ChannelRecord gives bounds-checked byte and
 * bit access to one 16-byte record, free functions keep the scan-add bitmap, and frequencies move
 * between four BCD bytes and text. A box's text goes through CheckFrequencyEntry (band limits,
 * warning), NormaliseFrequencyText and StoreFrequencyText. It is then read back with
 * ShownFrequencyText, so the page shows what the image holds. Each record move for insert and
 * delete carries the scan bit along, since the bitmap sits outside the records. The only state is
 * the ImageBytes passed in, or GlobalState's RadioImage for the commit functions.
 */
#include "channels/channel_records.h"

#include <algorithm>
#include <cmath>

#include "core/value_helpers.h"
#include "platform/platform.h"

namespace {

// Frequency texts built and read inside this file use one separator on both sides, so
// validity does not depend on the system's.
const QString kPoint = QStringLiteral(".");

// With a three-digit MHz value the result is nine characters, e.g. 462 and "." give "462.00000",
// so NormaliseFrequencyText leaves it as it is.
QString bandEdgeText(int mhz, const QString& decimalSeparator) {
    return QString::number(mhz) + decimalSeparator + QStringLiteral("00000");
}

// Has no range check of its own; EraseChannel checks c before calling it.
void fillRecord(ImageBytes& image, int c, uint8_t value) {
    const auto first = image.begin() + ChannelRecordOffset(c);
    std::fill(first, first + record::kSize, value);
}

// InsertChannel and DeleteChannel call this in an order that reads each record before its slot is
// overwritten. The source is erased after the copy and its scan bit cleared after being carried
// over, so the vacated slot becomes an empty channel. Scan bits are addressed by number, hence the
// +1.
void moveChannel(ImageBytes& image, int fromIndex, int toIndex) {
    const auto from = image.begin() + ChannelRecordOffset(fromIndex);
    std::copy(from, from + record::kSize, image.begin() + ChannelRecordOffset(toIndex));
    std::fill(from, from + record::kSize, record::kErased);
    WriteScanBit(image, toIndex + 1, ScanBitIsSet(image, fromIndex + 1));
    ClearScanBit(image, fromIndex + 1);
}

// The four frequency bytes must lie wholly inside the image; otherwise every frequency reader and
// writer here does nothing.
bool fieldFits(int fieldOffset) {
    return fieldOffset >= 0 && fieldOffset + record::kFrequencySize <= image::kSize;
}

}  // namespace

// ---- ChannelRecord ----------------------------------------------------------------------

ChannelRecord::ChannelRecord(ImageBytes& image, int channelIndex)
    : image_(IsChannelIndex(channelIndex) ? &image : nullptr), index_(channelIndex) {}

// A view built with an index out of range has no image and reads every byte as erased, as does any
// k outside the record.
uint8_t ChannelRecord::byte(int k) const {
    if (!image_ || k < 0 || k >= record::kSize) return record::kErased;
    return (*image_)[offset() + k];
}

// Writes outside the record or through an image-less view are dropped.
void ChannelRecord::setByte(int k, uint8_t value) {
    if (!image_ || k < 0 || k >= record::kSize) return;
    (*image_)[offset() + k] = value;
}

bool ChannelRecord::bit(int k, int bitIndex) const { return byte(k) & bitMask(1, bitIndex); }

// Read-modify-write of one byte; on an image-less view setByte discards the result, so nothing
// changes.
void ChannelRecord::setBit(int k, int bitIndex, bool on) {
    const uint8_t mask = bitMask(1, bitIndex);
    setByte(k, on ? byte(k) | mask : byte(k) & ~mask);
}

// The word is stored low byte first, at k and k + 1.
ToneWord ChannelRecord::tone(int k) const { return {byte(k), byte(k + 1)}; }

void ChannelRecord::setTone(int k, ToneWord word) {
    setByte(k, word.low);
    setByte(k + 1, word.high);
}

// Only bits 0..2 change; e.g. flags 0x08 with type 3 become 0x0B, and the spacing bit stays set.
void ChannelRecord::setScrambleType(int type) {
    if (type < 0 || type > record::kScrambleTypeMask) return;
    setByte(record::kFlags, (byte(record::kFlags) & ~record::kScrambleTypeMask) | type);
}

// E.g. flags 0x28 give (0x28 & 0x30) >> 4 = 2, QT/DQT.
int ChannelRecord::busyLock() const {
    const int lock = (byte(record::kFlags) & record::kBusyLockMask) >> record::kBusyLockShift;
    return lock == BusyLockCarrier || lock == BusyLockQtDqt ? lock : BusyLockNone;
}

void ChannelRecord::setBusyLock(int lock) {
    if (lock != BusyLockCarrier && lock != BusyLockQtDqt) lock = BusyLockNone;
    setByte(record::kFlags, (byte(record::kFlags) & ~record::kBusyLockMask) |
                                bitMask(uint8_t(lock), record::kBusyLockShift));
}

// The bitmap is indexed by channel number, so the view passes number(), not index_.
bool ChannelRecord::scanAdd() const { return image_ && ScanBitIsSet(*image_, number()); }

void ChannelRecord::setScanAdd(bool on) {
    if (image_) WriteScanBit(*image_, number(), on);
}

// ---- Scan-add bits ----------------------------------------------------------------------

ScanBitPlace ScanBitLocation(int n) { return {image::kScanAddBits + (n - 1) / 8, (n - 1) % 8}; }

// E.g. n = 9 gives byte kScanAddBits + 1, bit 0, and n = 16 the same byte, bit 7; numbers out of
// range read as not set.
bool ScanBitIsSet(const ImageBytes& image, int n) {
    if (!IsChannelNumber(n)) return false;
    const ScanBitPlace place = ScanBitLocation(n);
    return image[place.byteOffset] & bitMask(1, place.bit);
}

// Changes only the one bit in place; the other channels sharing the byte keep theirs.
void WriteScanBit(ImageBytes& image, int n, bool on) {
    if (!IsChannelNumber(n)) return;
    const ScanBitPlace place = ScanBitLocation(n);
    const uint8_t mask = bitMask(1, place.bit);
    uint8_t& bits = image[place.byteOffset];
    bits = on ? bits | mask : bits & ~mask;
}

void SetScanBit(ImageBytes& image, int n) { WriteScanBit(image, n, true); }
void ClearScanBit(ImageBytes& image, int n) { WriteScanBit(image, n, false); }

// ---- Frequencies ------------------------------------------------------------------------

QString FrequencyText(const ImageBytes& image, int fieldOffset, const QString& decimalSeparator) {
    // Trace for 462.55 MHz: 46255000 steps are stored as bytes 00 50 25 46. b3 printed in hex
    // gives "46" because its nibbles are decimal digits; then come "2", the separator, "5", "50"
    // and "00". A b3 below 0x10 prints one digit, so 55 MHz shows as "55.00000", eight characters.
    if (!fieldFits(fieldOffset)) return QString();
    const auto nibbles = [](uint8_t b) {
        return QString::number(b >> 4) + QString::number(b & 0x0F);
    };
    const uint8_t b0 = image[fieldOffset];
    const uint8_t b1 = image[fieldOffset + 1];
    const uint8_t b2 = image[fieldOffset + 2];
    const uint8_t b3 = image[fieldOffset + 3];
    return QString::number(b3, 16).toUpper() + QString::number(b2 >> 4) + decimalSeparator +
           QString::number(b2 & 0x0F) + nibbles(b1) + nibbles(b0);
}

// With the Leading reading a text without leading digits reads as 0, which is below the range.
bool FrequencyIsValid(const QString& text, NumberReading reading, const QString& decimalSeparator) {
    const std::optional<double> mhz = ReadNumber(reading, text, decimalSeparator);
    return mhz && *mhz >= frequency::kValidLowestMHz && *mhz <= frequency::kValidHighestMHz;
}

// Always read back with the Leading reading. An erased field's "FF15..." stops at the first 'F',
// reads as 0 and so shows as empty.
QString ShownFrequencyText(const ImageBytes& image, int fieldOffset,
                           const QString& decimalSeparator) {
    const QString text = FrequencyText(image, fieldOffset, decimalSeparator);
    return FrequencyIsValid(text, NumberReading::Leading, decimalSeparator) ? text : QString();
}

// kPoint is used for both writing and reading the text, so emptiness does not depend on the
// system's separator; an index out of range counts as empty.
bool ChannelIsEmpty(const ImageBytes& image, int c) {
    if (!IsChannelIndex(c)) return true;
    return ShownFrequencyText(image, ChannelRecordOffset(c) + record::kRxFrequency, kPoint)
        .isEmpty();
}

std::optional<qint64> FrequencyValue(const QString& text, const QString& decimalSeparator) {
    return ReadScaled(NumberReading::Leading, text, decimalSeparator, frequency::kDecimals);
}

// Each pass stores the lowest two decimal digits and drops them: 46255000 gives 0x00, 0x50, 0x25,
// 0x46 at fieldOffset..+3. All checks come before the loop, so a rejected value leaves the field
// untouched.
bool StoreFrequency(ImageBytes& image, int fieldOffset, qint64 steps) {
    if (!fieldFits(fieldOffset) || steps < 0 || steps > frequency::kHighestSteps) return false;
    for (int k = 0; k < record::kFrequencySize; ++k) {
        image[fieldOffset + k] = bcdPack(int(steps % 100));
        steps /= 100;
    }
    return true;
}

// FrequencyValue reads the leading number, so a text with no leading digits stores 0 steps, which
// then shows as empty. Only a negative value or one above 99999999 steps stores nothing.
bool StoreFrequencyText(ImageBytes& image, int fieldOffset, const QString& text,
                        const QString& decimalSeparator) {
    const std::optional<qint64> steps = FrequencyValue(text, decimalSeparator);
    return steps && StoreFrequency(image, fieldOffset, *steps);
}

// Appending zeros after a separator does not change the value read, e.g. "55.5" becomes
// "55.500000".
QString NormaliseFrequencyText(const QString& text, const QString& decimalSeparator) {
    if (text.size() >= frequency::kTextLength) return text;
    QString result = text;
    if (!result.contains(decimalSeparator)) result += decimalSeparator;
    while (result.size() < frequency::kTextLength) result += QLatin1Char('0');
    return result;
}

namespace {

// A frequency inside the band keeps the text typed, unless the stored value (read back from
// that text the way the image is written) would differ from the value checked: a text the
// box's reading accepts but the storing reading does not ("\f\f 169" read as 169 by the
// system's reading, as 0 when stored) is replaced by the checked value's own text, so that
// what is stored is always the frequency that passed the check.
QString textStoringAs(const QString& text, double mhz, const QString& separator) {
    // E.g. mhz 462.005 gives 46200500 steps. If the stored reading of the text differs, the
    // rebuilt text is "462", the separator and "00500", with the fraction zero-padded to five
    // digits.
    const qint64 steps = std::llround(mhz * frequency::kStepsPerMHz);
    const std::optional<qint64> stored =
        FrequencyValue(NormaliseFrequencyText(text, separator), separator);
    if (stored && *stored == steps) return text;
    const qint64 fraction = steps % frequency::kStepsPerMHz;
    return QString::number(steps / frequency::kStepsPerMHz) + separator +
           QStringLiteral("%1").arg(fraction, frequency::kDecimals, 10, QLatin1Char('0'));
}

}  // namespace

// Trace with a band of 400..470: "480" reads above the limit, so the warning shows and "470" +
// separator + "00000" comes back. "abc" reads as 0 or not at all, and the separator alone is given
// no value; both fall to the lower edge, "400.00000". Text inside the band goes on to
// textStoringAs.
QString CheckFrequencyEntry(const QString& text, int upperMHz, NumberReading reading,
                            const GlobalState& state, const QString& title) {
    const QString& separator = state.DecimalSeparator;
    const std::optional<double> mhz =
        text == separator ? std::nullopt : ReadNumber(reading, text, separator);
    int edge = 0;
    if (!mhz || *mhz < state.BandLowerMHz)
        edge = state.BandLowerMHz;
    else if (*mhz > upperMHz)
        edge = upperMHz;
    else
        return textStoringAs(text, *mhz, separator);
    // The second line gives the limits in force and what is stored instead.
    const QString stored = bandEdgeText(edge, separator);
    platform::messages().show(
        title,
        pick(state, "Frequency is out of range!", "频率超出范围！") + QLatin1Char('\n') +
            (state.EnglishMode
                 ? QStringLiteral("The limits are %1-%2 MHz; %3 MHz is stored instead.")
                 : QStringLiteral("范围为 %1-%2 MHz，改为存入 %3 MHz。"))
                .arg(state.BandLowerMHz)
                .arg(upperMHz)
                .arg(stored),
        BoxIcon::Warning, BoxButtons::Ok);
    // For three-digit limits the edge text reads back to exactly edge MHz, so it skips
    // textStoringAs.
    return stored;
}

// ---- Record edits -----------------------------------------------------------------------

void EraseChannel(ImageBytes& image, int c) {
    // Returns early because fillRecord does not check c itself.
    if (!IsChannelIndex(c)) return;
    fillRecord(image, c, record::kErased);
    ClearScanBit(image, c + 1);
}

// Goes through a ChannelRecord view, so an index out of range writes nothing; the receive
// frequency and decode tone stay as they were.
void EraseTransmit(ImageBytes& image, int c) {
    ChannelRecord channel(image, c);
    for (int k = 0; k < record::kFrequencySize; ++k)
        channel.setByte(record::kTxFrequency + k, record::kErased);
    channel.setEncodeTone(tones::kNone);
}

// Writes whole bytes 12 and 13, replacing every bit of both, then sets the tones and the scan bit;
// the frequency bytes are left to the caller.
void ApplyNewChannelDefaults(ImageBytes& image, int c) {
    ChannelRecord channel(image, c);
    channel.setByte(record::kFlags, record::kNewChannelFlags);
    channel.setByte(record::kOptions, record::kNewChannelOptions);
    // The pages show a new channel's tones as none, so the record says none too, whatever
    // an empty record held before.
    channel.setDecodeTone(tones::kNone);
    channel.setEncodeTone(tones::kNone);
    channel.setScanAdd(true);
}

// E.g. with WorkingUpperMHz 470 and receive "480.00000", 47000000 steps are stored and "470.00000"
// is returned. Otherwise the receive text itself is stored and returned, so both sides hold the
// same frequency.
QString DefaultTransmit(GlobalState& state, int c, const QString& receiveText) {
    if (!IsChannelIndex(c)) return QString();
    const QString& separator = state.DecimalSeparator;
    const int field = ChannelRecordOffset(c) + record::kTxFrequency;
    const std::optional<double> mhz = LeadingNumber(receiveText, separator);
    if (mhz && *mhz > state.WorkingUpperMHz) {
        StoreFrequency(state.RadioImage, field, state.WorkingUpperMHz * frequency::kStepsPerMHz);
        return bandEdgeText(state.WorkingUpperMHz, separator);
    }
    StoreFrequencyText(state.RadioImage, field, receiveText, separator);
    return receiveText;
}

bool InsertChannel(ImageBytes& image, int n) {
    // The first move overwrites channel 16, so it must hold no valid frequency. Moves run from the
    // top down (index 14 to 15, then 13 to 14, ...), so each record is copied before its slot is
    // reused. The last move erases index n-1, leaving channel n empty; for n = 16 no move runs.
    if (!IsChannelNumber(n) || !ChannelIsEmpty(image, image::kChannelCount - 1)) return false;
    for (int k = image::kChannelCount - 1; k >= n; --k) moveChannel(image, k - 1, k);
    return true;
}

bool DeleteChannel(ImageBytes& image, int n) {
    if (!IsChannelNumber(n)) return false;
    // Moves run upwards (index n to n-1, then n+1 to n, ...), so channel n is overwritten first
    // and the last move erases index 15.
    for (int k = n; k < image::kChannelCount; ++k) moveChannel(image, k, k - 1);
    return true;
}

// Takes channel numbers, hence the -1 for the record offsets; the source record is left as it was.
bool CopyChannel(ImageBytes& image, int from, int to) {
    if (!IsChannelNumber(from) || !IsChannelNumber(to) || from == to) return false;
    const auto source = image.begin() + ChannelRecordOffset(from - 1);
    std::copy(source, source + record::kSize, image.begin() + ChannelRecordOffset(to - 1));
    WriteScanBit(image, to, ScanBitIsSet(image, from));
    return true;
}

// ---- Frequency box commits --------------------------------------------------------------

FrequencyCommit CommitReceiveFrequency(GlobalState& state, int c, const QString& text,
                                       NumberReading reading, bool channelIsNew,
                                       bool transmitIsEmpty) {
    FrequencyCommit commit;
    // Starts as the typed text, which is what the caller gets back for an index out of range.
    commit.receiveText = text;
    if (!IsChannelIndex(c)) return commit;
    if (text.isEmpty()) {
        EraseChannel(state.RadioImage, c);
        commit.channelErased = true;
        return commit;
    }
    // The check runs before anything is written, and the text it returns lies inside the band.
    const QString checked = CheckFrequencyEntry(text, state.BandUpperMHz, reading, state);
    if (channelIsNew) ApplyNewChannelDefaults(state.RadioImage, c);
    const int field = ChannelRecordOffset(c) + record::kRxFrequency;
    StoreFrequencyText(state.RadioImage, field,
                       NormaliseFrequencyText(checked, state.DecimalSeparator),
                       state.DecimalSeparator);
    // The box shows what was stored: a pasted "462abc" stored as 462 shows 462.00000.
    commit.receiveText = ShownFrequencyText(state.RadioImage, field, state.DecimalSeparator);
    // DefaultTransmit reads commit.receiveText, so it must run after the receive frequency has
    // been stored and read back.
    if (transmitIsEmpty) {
        commit.transmitText = DefaultTransmit(state, c, commit.receiveText);
        commit.transmitSet = true;
    }
    return commit;
}

QString CommitTransmitFrequency(GlobalState& state, int c, const QString& text,
                                NumberReading reading, bool encodeIsEmpty) {
    // An index out of range gives back the typed text and writes nothing.
    if (!IsChannelIndex(c)) return text;
    if (text.isEmpty()) {
        EraseTransmit(state.RadioImage, c);
        return QString();
    }
    // The upper limit here is WorkingUpperMHz, not BandUpperMHz, which matches the clamp
    // DefaultTransmit applies.
    const QString checked = CheckFrequencyEntry(text, state.WorkingUpperMHz, reading, state);
    if (encodeIsEmpty) ChannelRecord(state.RadioImage, c).setEncodeTone(tones::kNone);
    const int field = ChannelRecordOffset(c) + record::kTxFrequency;
    StoreFrequencyText(state.RadioImage, field,
                       NormaliseFrequencyText(checked, state.DecimalSeparator),
                       state.DecimalSeparator);
    // Read back from the image rather than taken from checked, so the box shows what was stored.
    return ShownFrequencyText(state.RadioImage, field, state.DecimalSeparator);
}

QStringList ChannelRowTexts(const ImageBytes& image, int c, bool english,
                            const QString& separator) {
    // An out-of-range index gives the same empty list as an empty channel.
    if (!IsChannelIndex(c)) return {};
    const int offset = ChannelRecordOffset(c);
    const QString receive = ShownFrequencyText(image, offset + record::kRxFrequency, separator);
    if (receive.isEmpty()) return {};
    // ChannelRecord takes a non-const ImageBytes&, so a copy of the const image backs the view.
    ImageBytes copy = image;  // the record view reads only
    const ChannelRecord channel(copy, c);
    // Power 1 means high and spacing 1 means wide, but scan add is reversed, with 0 for on;
    // QStringList::value gives an empty string if a list is shorter.
    return {receive,
            ShownFrequencyText(image, offset + record::kTxFrequency, separator),
            ToneTextFromWord(channel.decodeTone(), english, separator),
            ToneTextFromWord(channel.encodeTone(), english, separator),
            powerList(english).value(channel.highPower() ? 1 : 0),
            scanAddList(english).value(channel.scanAdd() ? 0 : 1),
            spacingList(english, separator).value(channel.wideSpacing() ? 1 : 0)};
}
