/*
 * Tests the channel-record layer of the radio image: frequency bytes turned to text and back,
 * normalising and range-checking typed frequencies, the per-channel flag fields and scan bits,
 * receive and transmit commits, and insert, delete and copy of whole channels. Helpers build a
 * GlobalState whose channel area is erased on a chosen band, and most tests then compare raw bytes
 * at fixed offsets, so a change of record layout shows up here first. Records are addressed by
 * 0-based index (ChannelRecordOffset, ChannelRecord, EraseChannel), while scan bits, insert,
 * delete and copy take 1-based channel numbers; the tests pass c + 1 where the two meet. Message
 * boxes are caught through ScopedDoubles so that warnings can be counted and read.
 */
#include "channels/channel_records.h"

#include <QTest>
#include <QVector>

#include "support/doubles.h"
#include "support/test_registry.h"

// Lets NumberReading serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(NumberReading)

namespace {

const QString kPoint = QStringLiteral(".");
const QString kComma = QStringLiteral(",");
// First line of the out-of-range warning box; entryCheck compares it exactly, so any change of
// wording must be made here too.
const QString kWarningEn = QStringLiteral("Frequency is out of range!");
const QString kWarningZh = QStringLiteral("频率超出范围！");

// An image with every channel erased and no scan bits, on the given band.
GlobalState bandState(int lower, int upper, int workingUpper, const QString& separator = kPoint,
                      bool english = true) {
    GlobalState state;
    state.RadioImage.fill(0xA5);  // anything but the channel area: must stay as it is
    // Every record is put in its erased state; a test that needs a channel in use writes that
    // channel's bytes afterwards.
    for (int c = 0; c < image::kChannelCount; ++c) EraseChannel(state.RadioImage, c);
    // Both scan bytes start at zero, so no channel is in the scan list until a test sets a bit.
    state.RadioImage[image::kScanAddBits] = 0;
    state.RadioImage[image::kScanAddBits + 1] = 0;
    // The band limits bound what a receive entry may hold; WorkingUpperMHz is the lower ceiling
    // the transmit side falls back to, as the receiveCommit rows show with 500 received and 480
    // transmitted.
    state.BandLowerMHz = lower;
    state.BandUpperMHz = upper;
    state.WorkingUpperMHz = workingUpper;
    state.DecimalSeparator = separator;
    state.EnglishMode = english;
    return state;
}

// Copies count raw bytes from offset so that a field can be compared with a QByteArray literal;
// there is no bounds check, so offset + count must stay inside the image.
QByteArray bytesAt(const ImageBytes& image, int offset, int count) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + offset, count);
}

// Overwrites bytes.size() bytes starting at offset; the caller must leave room for all of them.
void putBytes(ImageBytes& image, int offset, const QByteArray& bytes) {
    std::copy(bytes.begin(), bytes.end(), image.begin() + offset);
}

// Per the byte tests below, the receive frequency fills record bytes 0..3 and the transmit
// frequency bytes 4..7.
int rxField(int c) { return ChannelRecordOffset(c) + record::kRxFrequency; }
int txField(int c) { return ChannelRecordOffset(c) + record::kTxFrequency; }

}  // namespace

class FrequencyTest : public QObject {
    Q_OBJECT
private slots:
    // The rows show four stored bytes read last byte first: 00 50 25 46 gives the digits 46 25 50
    // 00, shown as 462.55000. The top byte has no leading zero, so 05 00 00 00 gives 50.00000, and
    // the separator follows the high digit of the third byte, leaving five decimals. A nibble
    // above 9 prints as its decimal value, so A5 in the "nibbles above 9" row reads 10 and 5,
    // giving 410.50000, and an erased FF byte prints as FF or 1515.
    void textFromBytes_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("462.55") << QByteArray("\x00\x50\x25\x46", 4) << kPoint << "462.55000"
                                << true;
        QTest::newRow("462.55 comma")
            << QByteArray("\x00\x50\x25\x46", 4) << kComma << "462,55000" << true;
        QTest::newRow("50 MHz") << QByteArray("\x00\x00\x00\x05", 4) << kPoint << "50.00000"
                                << true;
        QTest::newRow("49.99999") << QByteArray("\x99\x99\x99\x04", 4) << kPoint << "49.99999"
                                  << false;
        QTest::newRow("520 MHz") << QByteArray("\x00\x00\x00\x52", 4) << kPoint << "520.00000"
                                 << true;
        // The top of the 450-530 MHz band shows; anything above it does not.
        QTest::newRow("525 MHz") << QByteArray("\x00\x00\x50\x52", 4) << kPoint << "525.00000"
                                 << true;
        QTest::newRow("530 MHz") << QByteArray("\x00\x00\x00\x53", 4) << kPoint << "530.00000"
                                 << true;
        QTest::newRow("530.00001")
            << QByteArray("\x01\x00\x00\x53", 4) << kPoint << "530.00001" << false;
        QTest::newRow("zero") << QByteArray(4, '\0') << kPoint << "00.00000" << false;
        QTest::newRow("erased") << QByteArray(4, '\xFF') << kPoint << "FF15.1515151515" << false;
        QTest::newRow("erased comma")
            << QByteArray(4, '\xFF') << kComma << "FF15,1515151515" << false;
        QTest::newRow("nibbles above 9 as decimals")
            << QByteArray("\x00\x00\xA5\x04", 4) << kPoint << "410.50000" << true;
    }
    // The image is zeroed so that only channel 4's receive field differs. Each row must pass or
    // fail both readings alike, ShownFrequencyText must give the text only when it is valid, and
    // the channel must count as empty exactly when its receive frequency is invalid.
    void textFromBytes() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, separator);
        QFETCH(QString, text);
        QFETCH(bool, valid);
        ImageBytes image{};
        putBytes(image, rxField(4), bytes);
        QCOMPARE(FrequencyText(image, rxField(4), separator), text);
        QCOMPARE(FrequencyIsValid(text, NumberReading::Leading, separator), valid);
        QCOMPARE(FrequencyIsValid(text, NumberReading::Locale, separator), valid);
        QCOMPARE(ShownFrequencyText(image, rxField(4), separator), valid ? text : QString());
        QCOMPARE(ChannelIsEmpty(image, 4), !valid);
    }

    // Worked example for the rounding row: 50.123455 is 5012345.5 steps of the fifth decimal; the
    // half rounds to the even 5012346, which is stored as 46 23 01 05 and shown as 50.12346.
    void store_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("462.55") << "462.55" << kPoint << QByteArray("\x00\x50\x25\x46", 4)
                                << "462.55000";
        QTest::newRow("10 Hz resolution")
            << "462.12345" << kPoint << QByteArray("\x45\x23\x21\x46", 4) << "462.12345";
        QTest::newRow("half a step to even")
            << "50.123455" << kPoint << QByteArray("\x46\x23\x01\x05", 4) << "50.12346";
        QTest::newRow("comma keeps decimals")
            << "462,55" << kComma << QByteArray("\x00\x50\x25\x46", 4) << "462,55000";
        QTest::newRow("146.52") << "146.52000" << kPoint << QByteArray("\x00\x20\x65\x14", 4)
                                << "146.52000";
    }
    void store() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        // Filling with FF lets the two checks just past the field catch a write that starts early
        // or runs beyond its four bytes.
        ImageBytes image;
        image.fill(0xFF);
        QVERIFY(StoreFrequencyText(image, txField(15), text, separator));
        QCOMPARE(bytesAt(image, txField(15), 4), bytes);
        QCOMPARE(FrequencyText(image, txField(15), separator), shown);
        QCOMPARE(image[txField(15) - 1], uint8_t(0xFF));
        QCOMPARE(image[txField(15) + 4], uint8_t(0xFF));
    }

    // Eight digits fit in four bytes, so 100000000 is refused; so are a negative value, a text of
    // thirty nines, and a field whose four bytes would run past the image end.
    void storeRefusesWhatDoesNotFit() {
        ImageBytes image;
        image.fill(0xFF);
        const ImageBytes before = image;
        QVERIFY(!StoreFrequency(image, rxField(0), 100000000));
        QVERIFY(!StoreFrequency(image, rxField(0), -1));
        // kSize - 3 leaves only three bytes, one short of a frequency field.
        QVERIFY(!StoreFrequency(image, image::kSize - 3, 46255000));
        QVERIFY(!StoreFrequencyText(image, rxField(0), QString(30, QLatin1Char('9')), kPoint));
        // The whole-image comparison proves that a refused store wrote nothing, not even part of
        // the field.
        QVERIFY(image == before);
        // 99999999 is the largest value that fits: each byte holds two nines.
        QVERIFY(StoreFrequency(image, rxField(0), 99999999));
        QCOMPARE(bytesAt(image, rxField(0), 4), QByteArray(4, '\x99'));
    }

    // The rows show the rule: a missing separator is appended, then zeros pad the text to nine
    // characters, and longer text is kept as it is. So "462" becomes "462.00000", while "50"
    // becomes "50.000000" with six decimals.
    void normalise_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("normalised");
        QTest::newRow("462.5") << "462.5" << kPoint << "462.50000";
        QTest::newRow("462") << "462" << kPoint << "462.00000";
        QTest::newRow("462.") << "462." << kPoint << "462.00000";
        QTest::newRow("50") << "50" << kPoint << "50.000000";
        QTest::newRow("full length kept") << "462.12345" << kPoint << "462.12345";
        QTest::newRow("longer kept") << "4621234567" << kPoint << "4621234567";
        QTest::newRow("comma") << "462,5" << kComma << "462,50000";
        // With a comma in force the point counts as an ordinary character: a comma is appended and
        // zeros pad to nine characters.
        QTest::newRow("point on comma system") << "462.5" << kComma << "462.5,000";
    }
    void normalise() {
        QFETCH(QString, text);
        QFETCH(QString, separator);
        QFETCH(QString, normalised);
        QCOMPARE(NormaliseFrequencyText(text, separator), normalised);
    }

    // The band 400..520 MHz; the upper limit passed is the box's own.
    void entryCheck_data() {
        // Inside the limits the typed text comes back unchanged; above the box's upper limit it
        // becomes that limit, and below 400, unreadable or separator-only text becomes 400, each
        // written with five decimals and followed by one warning.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("upper");
        QTest::addColumn<NumberReading>("reading");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("warning");
        const auto lead = NumberReading::Leading;
        const auto locale = NumberReading::Locale;
        QTest::newRow("separator alone")
            << "." << 520 << lead << kPoint << true << "400.00000" << kWarningEn;
        QTest::newRow("separator alone editor")
            << "." << 520 << locale << kPoint << false << "400.00000" << kWarningZh;
        QTest::newRow("above") << "600" << 520 << lead << kPoint << true << "520.00000"
                               << kWarningEn;
        QTest::newRow("below") << "100" << 520 << locale << kPoint << true << "400.00000"
                               << kWarningEn;
        // The lower edge itself is inside: no warning, and the text is not padded.
        QTest::newRow("lower edge") << "400" << 520 << lead << kPoint << true << "400"
                                    << "";
        QTest::newRow("just below")
            << "399.99999" << 520 << lead << kPoint << true << "400.00000" << kWarningEn;
        QTest::newRow("working edge") << "480" << 480 << lead << kPoint << true << "480"
                                      << "";
        // One unit of the fifth decimal above the limit is enough to be corrected.
        QTest::newRow("just above working")
            << "480.00001" << 480 << locale << kPoint << true << "480.00000" << kWarningEn;
        QTest::newRow("inside") << "462.5" << 480 << locale << kPoint << true << "462.5"
                                << "";
        QTest::newRow("Chinese") << "600" << 480 << lead << kPoint << false << "480.00000"
                                 << kWarningZh;
        QTest::newRow("comma inside") << "462,55" << 480 << locale << kComma << true << "462,55"
                                      << "";
        // The corrected value is written with the separator in force.
        QTest::newRow("comma above")
            << "480,5" << 480 << lead << kComma << true << "480,00000" << kWarningEn;
        QTest::newRow("comma alone")
            << "," << 480 << lead << kComma << true << "400,00000" << kWarningEn;
        // Text the Locale reading cannot read gets the lower limit, like the separator alone.
        QTest::newRow("unreadable in editor")
            << "4x" << 480 << locale << kPoint << true << "400.00000" << kWarningEn;
    }
    void entryCheck() {
        QFETCH(QString, text);
        QFETCH(int, upper);
        QFETCH(NumberReading, reading);
        QFETCH(QString, separator);
        QFETCH(bool, english);
        QFETCH(QString, result);
        QFETCH(QString, warning);
        // ScopedDoubles records each box shown while it lives in doubles.messages.shown, so no
        // real dialog opens; it must outlive the check.
        ScopedDoubles doubles;
        // The band stays 400..520 for every row; only the upper column moves the limit the check
        // applies.
        const GlobalState state = bandState(400, 520, 520, separator, english);
        QCOMPARE(CheckFrequencyEntry(text, upper, reading, state), result);
        if (warning.isEmpty()) {
            QVERIFY(doubles.messages.shown.isEmpty());
            return;
        }
        // A corrected entry shows exactly one box.
        QCOMPARE(doubles.messages.shown.size(), 1);
        const ShownBox& box = doubles.messages.shown.first();
        // The second line gives the limits in force and the value stored instead.
        const QStringList lines = box.text.split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines[0], warning);
        // QVERIFY2 prints the second line on failure, so a mismatch of wording shows at once.
        QVERIFY2(lines[1].contains(QStringLiteral("400-%1 MHz").arg(upper)), qPrintable(lines[1]));
        QVERIFY2(lines[1].contains(result + QStringLiteral(" MHz")), qPrintable(lines[1]));
        // This is the title used when the caller passes none.
        QCOMPARE(box.title, QStringLiteral("KORVA-77"));
        QCOMPARE(box.icon, BoxIcon::Warning);
        QCOMPARE(box.buttons, BoxButtons::Ok);
    }

    // A title given by the caller replaces the default one in the warning box.
    void entryCheckTakesTheCallersTitle() {
        ScopedDoubles doubles;
        const GlobalState state = bandState(400, 480, 480);
        CheckFrequencyEntry(QStringLiteral("500"), 480, NumberReading::Leading, state,
                            QStringLiteral("korva77"));
        QCOMPARE(doubles.messages.shown.size(), 1);
        QCOMPARE(doubles.messages.shown.first().title, QStringLiteral("korva77"));
    }
};
KORVA_TEST(FrequencyTest);

class ChannelFieldsTest : public QObject {
    Q_OBJECT
private slots:
    // The rows give the rule: channel n lives in byte 382 + (n - 1) / 8, bit (n - 1) % 8, so
    // channel 9 is bit 0 of 383.
    void scanBitLocation_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("byteOffset");
        QTest::addColumn<int>("bit");
        QTest::newRow("1") << 1 << 382 << 0;
        QTest::newRow("8") << 8 << 382 << 7;
        QTest::newRow("9") << 9 << 383 << 0;
        QTest::newRow("16") << 16 << 383 << 7;
    }
    void scanBitLocation() {
        QFETCH(int, channel);
        QFETCH(int, byteOffset);
        QFETCH(int, bit);
        const ScanBitPlace place = ScanBitLocation(channel);
        QCOMPARE(place.byteOffset, byteOffset);
        QCOMPARE(place.bit, bit);

        // Starting from zero, setting the bit must leave exactly that one bit in the byte.
        ImageBytes image{};
        SetScanBit(image, channel);
        QCOMPARE(int(image[byteOffset]), 1 << bit);
        QVERIFY(ScanBitIsSet(image, channel));
        // Both bytes are filled first, so clearing must remove only its own bit and leave the
        // other byte at FF.
        image[382] = image[383] = 0xFF;
        ClearScanBit(image, channel);
        QCOMPARE(int(image[byteOffset]), 0xFF & ~(1 << bit));
        QVERIFY(!ScanBitIsSet(image, channel));
        QCOMPARE(int(image[byteOffset == 382 ? 383 : 382]), 0xFF);
    }

    // Records start at byte 16 and take 16 bytes each: 16 + 16 * 15 = 256, so the last record ends
    // at 271 and 272 is the first byte outside them.
    void recordOffsets() {
        QCOMPARE(ChannelRecordOffset(0), 16);
        QCOMPARE(ChannelRecordOffset(15), 256);
        QCOMPARE(ChannelRecordOffset(15) + record::kSize - 1, 271);
    }

    // Busy lock sits in bits 4..5 of record byte 12, and every set writes both bits while the rest
    // of the byte stays as it was.
    void busyLockWritesBothBits() {
        ImageBytes image;
        image.fill(0x00);
        ChannelRecord channel(image, 2);
        channel.setByte(record::kFlags, 0xFF);  // bits 4..5 = 11, an unused value
        // The unused pattern 11 reads back as none.
        QCOMPARE(channel.busyLock(), int(BusyLockNone));
        channel.setBusyLock(BusyLockCarrier);
        // 0xDF holds 01 in bits 5..4.
        QCOMPARE(int(image[ChannelRecordOffset(2) + 12]), 0xDF);
        QCOMPARE(channel.busyLock(), int(BusyLockCarrier));
        channel.setBusyLock(BusyLockQtDqt);
        // 0xEF holds 10 in bits 5..4.
        QCOMPARE(int(image[ChannelRecordOffset(2) + 12]), 0xEF);
        channel.setBusyLock(BusyLockNone);
        // 0xCF clears both bits and keeps the other six set.
        QCOMPARE(int(image[ChannelRecordOffset(2) + 12]), 0xCF);
    }

    void flagsTouchOnlyTheirBits() {
        ImageBytes image;
        image.fill(0x00);
        ChannelRecord channel(image, 0);
        channel.setScrambleType(5);
        channel.setWideSpacing(true);
        channel.setCompand(true);
        channel.setScramble(true);
        // 0xCD: the low three bits 101 hold scramble type 5, and bits 3, 6 and 7 hold the three
        // flags set here.
        QCOMPARE(int(image[16 + 12]), 0xCD);
        channel.setScrambleType(8);  // out of range: ignored
        QCOMPARE(channel.scrambleType(), 5);
        channel.setScrambleType(2);
        // 0xCA changes only the low three bits, to 010; the flag bits are kept.
        QCOMPARE(int(image[16 + 12]), 0xCA);

        image[16 + 13] = 0xEE;  // the radio's own bits set, power low, CDCSS mode normal
        QVERIFY(!channel.highPower());
        channel.setHighPower(true);
        channel.setSpecialCode(true);
        // Both setters together turn 0xEE into 0xFF, adding bits 0 and 4.
        QCOMPARE(int(image[16 + 13]), 0xFF);
        channel.setSpecialCode(false);
        // Clearing the special code leaves 0xEF, so the special code is bit 4 and high power bit
        // 0.
        QCOMPARE(int(image[16 + 13]), 0xEF);

        channel.setDecodeTone({0x13, 0xA0});
        channel.setEncodeTone({0x9E, 0x02});
        // Decode tone takes record bytes 8..9 and encode tone 10..11, each in the order its pair
        // is given.
        QCOMPARE(bytesAt(image, 16 + 8, 4), QByteArray("\x13\xA0\x9E\x02", 4));
        QVERIFY(channel.decodeTone() == (ToneWord{0x13, 0xA0}));
        // Bytes 14..15 stay zero: the tone setters reach no further.
        QCOMPARE(bytesAt(image, 16 + 14, 2), QByteArray(2, '\0'));
    }

    // Indexes -1 and 16 lie outside 0..15 and numbers 0 and 17 outside 1..16; every call must then
    // do nothing, and byte() answers 0xFF.
    void channelOutOfRangeChangesNothing() {
        ImageBytes image;
        image.fill(0x11);
        const ImageBytes before = image;
        for (int c : {-1, 16}) {
            ChannelRecord channel(image, c);
            QVERIFY(!channel.isValid());
            channel.setHighPower(true);
            channel.setScanAdd(true);
            QCOMPARE(int(channel.byte(0)), 0xFF);
            EraseChannel(image, c);
            EraseTransmit(image, c);
            ApplyNewChannelDefaults(image, c);
        }
        for (int n : {0, 17}) {
            SetScanBit(image, n);
            QVERIFY(!InsertChannel(image, n));
            QVERIFY(!DeleteChannel(image, n));
            QVERIFY(!CopyChannel(image, n, 1));
            QVERIFY(!CopyChannel(image, 1, n));
        }
        // One whole-image comparison proves that none of the calls above wrote anything.
        QVERIFY(image == before);
    }
};
KORVA_TEST(ChannelFieldsTest);

class RecordEditTest : public QObject {
    Q_OBJECT
private slots:
    // Channel index c is filled with the value c, and all sixteen scan bits are set.
    void eraseChannelClearsRecordAndScanBit() {
        GlobalState state = bandState(400, 480, 480);
        ImageBytes& image = state.RadioImage;
        for (int c = 0; c < 16; ++c) {
            std::fill_n(image.begin() + ChannelRecordOffset(c), 16, uint8_t(c));
            SetScanBit(image, c + 1);
        }
        EraseChannel(image, 15);
        EraseChannel(image, 7);
        QCOMPARE(bytesAt(image, ChannelRecordOffset(15), 16), QByteArray(16, '\xFF'));
        QCOMPARE(bytesAt(image, ChannelRecordOffset(7), 16), QByteArray(16, '\xFF'));
        // A neighbouring record keeps its bytes: index 14 still holds 0x0E.
        QCOMPARE(bytesAt(image, ChannelRecordOffset(14), 16), QByteArray(16, '\x0E'));
        // Erasing indexes 7 and 15 clears channels 8 and 16, the top bit of each scan byte: 0xFF
        // without 0x80 is 0x7F.
        QCOMPARE(int(image[382]), 0x7F);
        QCOMPARE(int(image[383]), 0x7F);
    }

    void eraseTransmitKeepsReceiveSide() {
        GlobalState state = bandState(400, 480, 480);
        ImageBytes& image = state.RadioImage;
        const QByteArray full("\x00\x50\x25\x46\x00\x50\x25\x46\x13\xA0\x9E\x02\x08\x01\x77\x66",
                              16);
        putBytes(image, ChannelRecordOffset(3), full);
        SetScanBit(image, 4);
        EraseTransmit(image, 3);
        QByteArray expected = full;
        // Only the transmit frequency (bytes 4..7) and the encode tone (10..11) become FF;
        // receive, decode tone, flags and bytes 14..15 stay, and so does the scan bit.
        expected.replace(4, 4, QByteArray(4, '\xFF')).replace(10, 2, QByteArray(2, '\xFF'));
        QCOMPARE(bytesAt(image, ChannelRecordOffset(3), 16), expected);
        QVERIFY(ScanBitIsSet(image, 4));
    }

    void receiveCommit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<NumberReading>("reading");
        QTest::addColumn<QString>("separator");
        QTest::addColumn<int>("workingUpper");
        QTest::addColumn<QString>("receive");
        QTest::addColumn<QString>("transmit");
        QTest::addColumn<QByteArray>("rxBytes");
        QTest::addColumn<QByteArray>("txBytes");
        QTest::addColumn<int>("warnings");
        const auto lead = NumberReading::Leading;
        const auto locale = NumberReading::Locale;
        const QByteArray mhz480("\x00\x00\x00\x48", 4);
        const QByteArray mhz462_5("\x00\x00\x25\x46", 4);
        QTest::newRow("grid 462.5") << "462.5" << lead << kPoint << 480 << "462.50000"
                                    << "462.50000" << mhz462_5 << mhz462_5 << 0;
        QTest::newRow("480 both") << "480" << lead << kPoint << 480 << "480.00000"
                                  << "480.00000" << mhz480 << mhz480 << 0;
        // A receive inside the band but above the working limit is stored as typed, while transmit
        // falls back to 480 without a warning.
        QTest::newRow("500 transmit at working limit")
            << "500" << locale << kPoint << 480 << "500.00000"
            << "480.00000" << QByteArray("\x00\x00\x00\x50", 4) << mhz480 << 0;
        QTest::newRow("500 with extension on") << "500" << lead << kPoint << 520 << "500.00000"
                                               << "500.00000" << QByteArray("\x00\x00\x00\x50", 4)
                                               << QByteArray("\x00\x00\x00\x50", 4) << 0;
        // 600 is above the band's 520, so receive is corrected with one warning; transmit again
        // takes 480 silently.
        QTest::newRow("600 corrected")
            << "600" << lead << kPoint << 480 << "520.00000"
            << "480.00000" << QByteArray("\x00\x00\x00\x52", 4) << mhz480 << 1;
        // The separator alone gives 400 on both sides, with one warning.
        QTest::newRow("separator alone") << "." << lead << kPoint << 480 << "400.00000"
                                         << "400.00000" << QByteArray("\x00\x00\x00\x40", 4)
                                         << QByteArray("\x00\x00\x00\x40", 4) << 1;
        QTest::newRow("grid comma") << "462,55" << lead << kComma << 480 << "462,55000"
                                    << "462,55000" << QByteArray("\x00\x50\x25\x46", 4)
                                    << QByteArray("\x00\x50\x25\x46", 4) << 0;
        QTest::newRow("editor comma") << "462,12345" << locale << kComma << 480 << "462,12345"
                                      << "462,12345" << QByteArray("\x45\x23\x21\x46", 4)
                                      << QByteArray("\x45\x23\x21\x46", 4) << 0;
    }
    // A new channel on band 400..520 MHz: defaults, receive stored, transmit defaulted.
    void receiveCommit() {
        QFETCH(QString, text);
        QFETCH(NumberReading, reading);
        QFETCH(QString, separator);
        QFETCH(int, workingUpper);
        QFETCH(QString, receive);
        QFETCH(QString, transmit);
        QFETCH(QByteArray, rxBytes);
        QFETCH(QByteArray, txBytes);
        QFETCH(int, warnings);
        ScopedDoubles doubles;
        GlobalState state = bandState(400, 520, workingUpper, separator);
        // Index 4 is channel 5; both flags are true here, for a new channel, and false in the
        // existing-channel test below.
        const FrequencyCommit commit = CommitReceiveFrequency(state, 4, text, reading, true, true);
        QCOMPARE(commit.receiveText, receive);
        QVERIFY(commit.transmitSet);
        QCOMPARE(commit.transmitText, transmit);
        QVERIFY(!commit.channelErased);
        QCOMPARE(doubles.messages.shown.size(), warnings);

        const ImageBytes& image = state.RadioImage;
        QCOMPARE(bytesAt(image, rxField(4), 4), rxBytes);
        QCOMPARE(bytesAt(image, txField(4), 4), txBytes);
        QCOMPARE(ShownFrequencyText(image, rxField(4), separator), receive);
        QCOMPARE(ShownFrequencyText(image, txField(4), separator), transmit);
        // Bytes 8..15 after the commit: both tones FF, bytes 12 and 13 set to 08 and 01, bytes
        // 14..15 kept at FF from the erased record.
        QCOMPARE(bytesAt(image, ChannelRecordOffset(4) + 8, 8),
                 QByteArray("\xFF\xFF\xFF\xFF\x08\x01\xFF\xFF", 8));
        // Channel 5 is bit 4 of byte 382, so 0x10; byte 383 is untouched.
        QCOMPARE(int(image[382]), 0x10);
        QCOMPARE(int(image[383]), 0x00);
    }

    // A new channel whose empty record held zeros gets tones none, as the pages show it.
    void newChannelOverOldBytes() {
        ScopedDoubles doubles;
        GlobalState state = bandState(400, 480, 480);
        putBytes(state.RadioImage, ChannelRecordOffset(0), QByteArray(16, '\0'));
        CommitReceiveFrequency(state, 0, QStringLiteral("446"), NumberReading::Locale, true, true);
        // The tones become FF although the record held zeros, while bytes 14..15 keep their 00:
        // the defaults write only tones and the bytes 12 and 13. 446 is stored as 00 00 60 44.
        QCOMPARE(bytesAt(state.RadioImage, ChannelRecordOffset(0), 16),
                 QByteArray("\x00\x00\x60\x44\x00\x00\x60\x44"
                            "\xFF\xFF\xFF\xFF\x08\x01\x00\x00",
                            16));
        QVERIFY(ScanBitIsSet(state.RadioImage, 1));
    }

    // With both flags false on a channel in use, only bytes 0..3 change; transmit is not set and
    // no scan bit is added.
    void receiveCommitOnExistingChannel() {
        ScopedDoubles doubles;
        GlobalState state = bandState(400, 480, 480);
        const QByteArray full("\x00\x50\x25\x46\x00\x00\x70\x46\x13\xA0\x9E\x02\x3C\x10\x77\x66",
                              16);
        putBytes(state.RadioImage, ChannelRecordOffset(15), full);
        const FrequencyCommit commit = CommitReceiveFrequency(state, 15, QStringLiteral("450.1"),
                                                              NumberReading::Leading, false, false);
        QCOMPARE(commit.receiveText, QStringLiteral("450.10000"));
        QVERIFY(!commit.transmitSet);
        QByteArray expected = full;
        // 450.1 has the digits 45 01 00 00, stored last byte first.
        expected.replace(0, 4, QByteArray("\x00\x00\x01\x45", 4));
        QCOMPARE(bytesAt(state.RadioImage, ChannelRecordOffset(15), 16), expected);
        QVERIFY(!ScanBitIsSet(state.RadioImage, 16));
    }

    void emptyReceiveErasesChannel() {
        ScopedDoubles doubles;
        GlobalState state = bandState(400, 480, 480);
        // A first commit puts channel 16 in use with its scan bit, so that the empty commit has
        // something to erase.
        CommitReceiveFrequency(state, 15, QStringLiteral("462.5"), NumberReading::Leading, true,
                               true);
        QVERIFY(ScanBitIsSet(state.RadioImage, 16));
        const FrequencyCommit commit =
            CommitReceiveFrequency(state, 15, QString(), NumberReading::Leading, false, false);
        // Empty receive text erases the whole record and its scan bit, and the commit reports that
        // with an empty receiveText.
        QVERIFY(commit.channelErased);
        QVERIFY(commit.receiveText.isEmpty());
        QCOMPARE(bytesAt(state.RadioImage, ChannelRecordOffset(15), 16), QByteArray(16, '\xFF'));
        QVERIFY(!ScanBitIsSet(state.RadioImage, 16));
        QVERIFY(ChannelIsEmpty(state.RadioImage, 15));
    }

    void transmitCommit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("encodeEmpty");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("txBytes");
        QTest::addColumn<QByteArray>("encodeBytes");
        QTest::addColumn<int>("warnings");
        const QByteArray encode("\x9E\x02", 2);
        // Empty text erases the transmit frequency and the encode tone together.
        QTest::newRow("emptied") << "" << false << "" << QByteArray(4, '\xFF')
                                 << QByteArray(2, '\xFF') << 0;
        QTest::newRow("typed, encode kept")
            << "470" << false << "470.00000" << QByteArray("\x00\x00\x00\x47", 4) << encode << 0;
        // encodeEmpty sets the encode tone to FF even though a frequency was stored.
        QTest::newRow("typed, encode none")
            << "470.5" << true << "470.50000" << QByteArray("\x00\x00\x05\x47", 4)
            << QByteArray(2, '\xFF') << 0;
        // The band reaches 520, but a typed transmit above the working 480 is clamped to 480 with
        // one warning.
        QTest::newRow("above working limit")
            << "500" << false << "480.00000" << QByteArray("\x00\x00\x00\x48", 4) << encode << 1;
        // The system's reading skips leading white space that the stored reading does not:
        // the frequency that passed the check is the one stored, never 0.
        QTest::newRow("form feeds before the number")
            << QString(QString(12, QChar(0x0C)) + QStringLiteral(" 0469")) << false << "469.00000"
            << QByteArray("\x00\x00\x90\x46", 4) << encode << 0;
    }
    void transmitCommit() {
        QFETCH(QString, text);
        QFETCH(bool, encodeEmpty);
        QFETCH(QString, shown);
        QFETCH(QByteArray, txBytes);
        QFETCH(QByteArray, encodeBytes);
        QFETCH(int, warnings);
        ScopedDoubles doubles;
        // Band 400..520 with working limit 480, so the transmit check uses 480.
        GlobalState state = bandState(400, 520, 480);
        const QByteArray full("\x00\x50\x25\x46\x00\x00\x70\x46\x13\xA0\x9E\x02\x08\x01\x77\x66",
                              16);
        putBytes(state.RadioImage, ChannelRecordOffset(2), full);
        SetScanBit(state.RadioImage, 3);
        // The returned text is what the transmit box shows afterwards.
        QCOMPARE(CommitTransmitFrequency(state, 2, text, NumberReading::Locale, encodeEmpty),
                 shown);
        QCOMPARE(doubles.messages.shown.size(), warnings);
        QByteArray expected = full;
        expected.replace(4, 4, txBytes).replace(10, 2, encodeBytes);
        QCOMPARE(bytesAt(state.RadioImage, ChannelRecordOffset(2), 16), expected);
        // A transmit commit never touches the channel's scan bit.
        QVERIFY(ScanBitIsSet(state.RadioImage, 3));
    }
};
KORVA_TEST(RecordEditTest);

// Insert, delete and copy move records together with their scan bits.
class ChannelMoveTest : public QObject {
    Q_OBJECT

    struct Slot {
        // A channel as moves see it, its 16 record bytes and its scan bit; operator== lets whole
        // QVectors be compared.
        QByteArray record;
        bool scan;
        bool operator==(const Slot& other) const {
            return record == other.record && scan == other.scan;
        }
    };

    // All FF and no scan bit, as bandState leaves a channel not in use.
    static Slot erasedSlot() { return {QByteArray(16, '\xFF'), false}; }

    // Channels 1..used hold distinct frequencies; scan bits on every channel whose number
    // is not a multiple of 3; the rest erased.
    static GlobalState filled(int used) {
        GlobalState state = bandState(400, 480, 480);
        for (int n = 1; n <= used; ++n) {
            const int c = n - 1;
            // In these units 40000000 is 400 MHz, so channel n gets 400 + 1.25 * n MHz; channel 15
            // gets 41875000, shown as 418.75000.
            StoreFrequency(state.RadioImage, rxField(c), 40000000 + n * 125000);
            StoreFrequency(state.RadioImage, txField(c), 40000000 + n * 125000);
            ChannelRecord channel(state.RadioImage, c);
            // The decode tone's first byte and byte 14 also carry n, so each record differs in
            // more than its frequency.
            channel.setDecodeTone({uint8_t(n), 0x20});
            channel.setByte(14, uint8_t(n));
            // Bits are clear on 3, 6, 9, 12 and 15, so a move that left a bit behind would show.
            WriteScanBit(state.RadioImage, n, n % 3 != 0);
        }
        return state;
    }

    // Channel numbers are 1-based here, records 0-based, hence n - 1.
    static QVector<Slot> channelSlots(const ImageBytes& image) {
        QVector<Slot> result;
        for (int n = 1; n <= 16; ++n)
            result.append({bytesAt(image, ChannelRecordOffset(n - 1), 16), ScanBitIsSet(image, n)});
        return result;
    }

    // Everything outside the records and the two scan bytes.
    static QByteArray outside(const ImageBytes& image) {
        // Bytes 0..15, 272..381 and 384..1023: everything but the records at 16..271 and the scan
        // bytes 382 and 383.
        return bytesAt(image, 0, 16) + bytesAt(image, 272, 110) + bytesAt(image, 384, 640);
    }

private slots:
    void insert_data() {
        QTest::addColumn<int>("channel");
        for (int n : {1, 3, 8, 9, 15, 16}) QTest::addRow("channel %d", n) << n;
    }
    void insert() {
        QFETCH(int, channel);
        GlobalState state = filled(15);
        const QByteArray around = outside(state.RadioImage);
        // Model of an insert: an erased slot at position channel - 1, and the last slot dropped;
        // with 15 used, channel 16 is erased, so nothing is lost.
        QVector<Slot> expected = channelSlots(state.RadioImage);
        if (channel < 16) {
            expected.insert(channel - 1, erasedSlot());
            expected.removeLast();
        }
        // The comparison with outside() proves that a move writes only records and scan bytes.
        QVERIFY(InsertChannel(state.RadioImage, channel));
        QCOMPARE(channelSlots(state.RadioImage), expected);
        QCOMPARE(outside(state.RadioImage), around);
    }

    void insertRefusedWhenChannel16InUse() {
        // With channel 16 in use, an insert anywhere would push it out, so each one is refused and
        // the image stays as it was.
        GlobalState state = filled(16);
        const ImageBytes before = state.RadioImage;
        QVERIFY(!InsertChannel(state.RadioImage, 1));
        QVERIFY(!InsertChannel(state.RadioImage, 16));
        QVERIFY(state.RadioImage == before);
    }

    // Channel 16 counts as empty by its receive frequency, whatever else its bytes hold.
    void insertOverChannel16WithInvalidFrequency() {
        GlobalState state = filled(15);
        // Zero bytes give the invalid frequency 00.00000, so channel 16 counts as empty despite
        // its scan bit.
        putBytes(state.RadioImage, ChannelRecordOffset(15), QByteArray(16, '\0'));
        SetScanBit(state.RadioImage, 16);
        QVERIFY(InsertChannel(state.RadioImage, 1));
        QCOMPARE(bytesAt(state.RadioImage, ChannelRecordOffset(0), 16), QByteArray(16, '\xFF'));
        QVERIFY(!ScanBitIsSet(state.RadioImage, 1));
        // Index 15 now holds the old channel 15, 418.75 MHz.
        QCOMPARE(FrequencyText(state.RadioImage, rxField(15), kPoint), QStringLiteral("418.75000"));
        QVERIFY(!ScanBitIsSet(state.RadioImage, 16));  // channel 15's bit moved down
    }

    void remove_data() {
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("used");
        for (int n : {1, 3, 8, 9, 15, 16}) QTest::addRow("channel %d of 16", n) << n << 16;
        // With 10 used, deleting channel 2 also pulls the erased slots up.
        QTest::addRow("channel 2 of 10") << 2 << 10;
    }
    void remove() {
        QFETCH(int, channel);
        QFETCH(int, used);
        GlobalState state = filled(used);
        const QByteArray around = outside(state.RadioImage);
        // Model of a delete: the slot is removed and an erased one appended.
        QVector<Slot> expected = channelSlots(state.RadioImage);
        if (channel < 16) {
            expected.removeAt(channel - 1);
            expected.append(erasedSlot());
        }
        QVERIFY(DeleteChannel(state.RadioImage, channel));
        QCOMPARE(channelSlots(state.RadioImage), expected);
        QCOMPARE(outside(state.RadioImage), around);
    }

    void insertThenDeleteRestores() {
        GlobalState state = filled(12);
        const ImageBytes before = state.RadioImage;
        // The insert leaves index 4 empty, and deleting channel 5 pulls everything back, so the
        // whole image, scan bits included, equals the one before.
        QVERIFY(InsertChannel(state.RadioImage, 5));
        QVERIFY(ChannelIsEmpty(state.RadioImage, 4));
        QVERIFY(DeleteChannel(state.RadioImage, 5));
        QVERIFY(state.RadioImage == before);
    }

    void copy_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("3 to 7") << 3 << 7;
        QTest::newRow("9 to 1") << 9 << 1;
        QTest::newRow("bit clear onto set") << 6 << 5;
        // Channel 14 is empty in filled(12): copying it erases channel 2 and clears its scan bit.
        QTest::newRow("empty onto used") << 14 << 2;
    }
    void copy() {
        QFETCH(int, from);
        QFETCH(int, to);
        GlobalState state = filled(12);
        const QByteArray around = outside(state.RadioImage);
        QVector<Slot> expected = channelSlots(state.RadioImage);
        // The target takes both the record and the scan bit of the source; the source is kept.
        expected[to - 1] = expected[from - 1];
        QVERIFY(CopyChannel(state.RadioImage, from, to));
        QCOMPARE(channelSlots(state.RadioImage), expected);
        QCOMPARE(outside(state.RadioImage), around);
    }

    void copyOntoItselfChangesNothing() {
        GlobalState state = filled(12);
        const ImageBytes before = state.RadioImage;
        // Copying a channel onto itself is refused and changes nothing.
        QVERIFY(!CopyChannel(state.RadioImage, 4, 4));
        QVERIFY(state.RadioImage == before);
    }
};
KORVA_TEST(ChannelMoveTest);

#include "channel_records_test.moc"
