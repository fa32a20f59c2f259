// Images compared by meaning, and the parts of the radio a read-back names.
#include <QTest>

#include "channels/channel_records.h"
#include "core/data_files.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "safety/image_comparison.h"
#include "support/test_registry.h"

namespace {

// Two channels in use (1 and 3 on 462.550 and 462.600 MHz), squelch 3, no key functions,
// no password.
ImageBytes baseImage() {
    // The model record with these arguments is the UHF model that the "band" row names as the
    // current side.
    ImageBytes bytes = defaultImage();
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
    // Indexes 0 and 2 are channels 1 and 3; each is erased, given defaults, and written at its
    // record offset and at offset 4, so a later edit of one field shows as one difference.
    for (const auto& [c, text] : {std::pair<int, const char*>{0, "462.55000"}, {2, "462.60000"}}) {
        EraseChannel(bytes, c);
        ApplyNewChannelDefaults(bytes, c);
        StoreFrequencyText(bytes, ChannelRecordOffset(c), QString::fromLatin1(text), ".");
        StoreFrequencyText(bytes, ChannelRecordOffset(c) + 4, QString::fromLatin1(text), ".");
    }
    // Squelch 3, no key function and an all-0xFF password give the "current 3", "current None" and
    // "current (none)" texts in the expected lines.
    bytes[option::kSquelchLevel] = 3;
    bytes[keys::kAssignment] = 0x00;
    std::fill_n(bytes.begin() + image::kPassword, image::kPasswordSize, 0xFF);
    return bytes;
}

// Each value names one edit that radioWith makes to the base image; the test rows carry it as an
// int and cast it back.
enum Change {
    Nothing,
    ReceiveOfChannel3,
    LowPowerAndScanOffOnChannel1,
    Channel2InUse,
    DecodeToneOnChannel1,
    Squelch,
    InvalidKeyValues,
    KeyPf1,
    Password,
    OtherBand,
    FactoryBytes,
    UnnamedByte,
};

// The radio's side: the base image with one change.
ImageBytes radioWith(Change change) {
    ImageBytes bytes = baseImage();
    switch (change) {
        case Nothing:
            break;
        case ReceiveOfChannel3:
            // Only offset 0 of channel 3 changes, which the comparison reports as its receive
            // frequency.
            StoreFrequencyText(bytes, ChannelRecordOffset(2), QStringLiteral("462.57500"), ".");
            break;
        case LowPowerAndScanOffOnChannel1: {
            ChannelRecord channel(bytes, 0);
            channel.setHighPower(false);
            channel.setScanAdd(false);
            break;
        }
        case Channel2InUse:
            // Channel 2 is unused in the base image, so the current side reads "(empty)".
            ApplyNewChannelDefaults(bytes, 1);
            StoreFrequencyText(bytes, ChannelRecordOffset(1), QStringLiteral("462.62500"), ".");
            break;
        case DecodeToneOnChannel1:
            ChannelRecord(bytes, 0).setDecodeTone(ToneWord{0x2E, 0x03});  // 81.4 Hz
            break;
        case Squelch:
            bytes[option::kSquelchLevel] = 5;
            break;
        case KeyPf1:
            bytes[keys::kAssignment] = 0x01;
            break;
        case InvalidKeyValues:
            bytes[keys::kAssignment] = 0xC9;  // PF1 9, PF2 12: no function has either
            break;
        case Password:
            passwordToBytes(QStringLiteral("1234"), bytes.data() + image::kPassword,
                            image::kPasswordSize);
            break;
        case OtherBand: {
            const auto record = modelRecord(true, 1);
            std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
            break;
        }
        case FactoryBytes:
            // XOR with 0x11 changes each of the ten bytes 0x300 to 0x309, and the comparison
            // reports them as one run rather than ten lines.
            for (int i = 0x300; i < 0x30A; ++i) bytes[size_t(i)] ^= 0x11;
            break;
        case UnnamedByte:
            // Flipping every bit makes the radio value the complement of the base, which
            // otherBytesShowBothSides rebuilds with ~was.
            bytes[0x00A] ^= 0xFF;
            break;
    }
    return bytes;
}

}  // namespace

class ComparisonTest : public QObject {
    Q_OBJECT
private slots:
    void linesByMeaning_data() {
        QTest::addColumn<int>("change");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("same") << int(Nothing) << true << QStringList();
        QTest::newRow("receive") << int(ReceiveOfChannel3) << true
                                 << QStringList{
                                        "Channel 3: Receive: radio 462.57500, current 462.60000"};
        QTest::newRow("receive, Chinese")
            << int(ReceiveOfChannel3) << false
            << QStringList{"信道 3：接收频率：对讲机 462.57500，当前 462.60000"};
        QTest::newRow("two fields of one channel")
            << int(LowPowerAndScanOffOnChannel1) << true
            << QStringList{
                   "Channel 1: Power: radio Low, current High; "
                   "Scan: radio Off, current On"};
        QTest::newRow("two fields, Chinese")
            << int(LowPowerAndScanOffOnChannel1) << false
            << QStringList{"信道 1：功率：对讲机 低，当前 高；扫描：对讲机 关，当前 开"};
        QTest::newRow("a channel only the radio uses")
            << int(Channel2InUse) << true
            << QStringList{"Channel 2: Receive: radio 462.62500, current (empty)"};
        QTest::newRow("decode tone") << int(DecodeToneOnChannel1) << true
                                     << QStringList{"Channel 1: Decode: radio 81.4, current None"};
        QTest::newRow("squelch") << int(Squelch) << true
                                 << QStringList{
                                        "Function setup: Squelch level: radio 5, current 3"};
        QTest::newRow("squelch, Chinese")
            << int(Squelch) << false << QStringList{"功能设定：静噪等级：对讲机 5，当前 3"};
        QTest::newRow("key") << int(KeyPf1) << true
                             << QStringList{"Key setting: PF1: radio Monitor, current None"};
        QTest::newRow("key, Chinese")
            << int(KeyPf1) << false << QStringList{"键设定：PF1：对讲机 监听，当前 无"};
        QTest::newRow("invalid key values")
            << int(InvalidKeyValues) << true
            << QStringList{"Key setting: PF1: radio 9, current None",
                           "Key setting: PF2: radio 12, current None"};
        QTest::newRow("password") << int(Password) << true
                                  << QStringList{
                                         "Programming password: radio \"1234\", current (none)"};
        QTest::newRow("band") << int(OtherBand) << true
                              << QStringList{
                                     "Model/band: radio VHF 136-174MHz, "
                                     "current UHF 400-480MHz"};
        QTest::newRow("band, Chinese")
            << int(OtherBand) << false
            << QStringList{"机型/频段：对讲机 VHF 136-174MHz，当前 UHF 400-480MHz"};
        QTest::newRow("factory bytes")
            << int(FactoryBytes) << true << QStringList{"Bytes 0x300-0x309: radio "};
        QTest::newRow("an unnamed byte")
            << int(UnnamedByte) << true << QStringList{"Byte 0x00A: radio "};
    }
    // The flag picks English or Chinese text, and the decimal point is given as ".".
    void linesByMeaning() {
        QFETCH(int, change);
        QFETCH(bool, english);
        QFETCH(QStringList, lines);
        const ImageBytes current = baseImage();
        const QStringList found =
            safety::compareImages(radioWith(Change(change)), current, english, ".");
        // The line count must match exactly, but each line is checked only by its start, because
        // byte-run lines go on to show values that the rows leave out.
        QCOMPARE(found.size(), lines.size());
        for (int i = 0; i < lines.size(); ++i)
            QVERIFY2(found[i].startsWith(lines[i]), qPrintable(found[i]));
    }

    // Every differing byte shows up somewhere: the values of a byte run.
    void otherBytesShowBothSides() {
        const QStringList found =
            safety::compareImages(radioWith(UnnamedByte), baseImage(), true, ".");
        const uint8_t was = baseImage()[0x00A];
        // Two uppercase hex digits with a leading zero: 10 gives "0A".
        auto hex = [](uint8_t value) {
            return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
        };
        // This comparison is exact, so the whole line, both values included, must match.
        QCOMPARE(found, QStringList{QStringLiteral("Byte 0x00A: radio %1, current %2")
                                        .arg(hex(uint8_t(~was)), hex(was))});
    }

    void sameDataTexts() {
        QCOMPARE(safety::sameDataText(true), QStringLiteral("The radio holds the same data."));
        QCOMPARE(safety::sameDataText(false), QStringLiteral("对讲机中的数据与当前数据相同。"));
    }

    void regions_data() {
        QTest::addColumn<QList<int>>("addresses");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("regions");
        QTest::newRow("none") << QList<int>{} << true << QStringList{};
        QTest::newRow("channel 3, twice")
            << QList<int>{0x35, 0x3F} << true << QStringList{"Channel 3"};
        QTest::newRow("first and last channel")
            << QList<int>{0x010, 0x10F} << true << QStringList{"Channel 1", "Channel 16"};
        QTest::newRow("functions and keys")
            << QList<int>{275, 306, 313} << true << QStringList{"Function setup", "Key setting"};
        QTest::newRow("scan list") << QList<int>{383} << true << QStringList{"Scan list"};
        QTest::newRow("password block")
            << QList<int>{0x2F0, 0x2FF} << true << QStringList{"Password block"};
        QTest::newRow("other blocks") << QList<int>{0x000, 0x1A3, 0x1BD} << true
                                      << QStringList{"Block 0x000", "Block 0x1A0", "Block 0x1B0"};
        QTest::newRow("Chinese") << QList<int>{0x35, 300, 306, 382, 0x2F1, 0x1A3} << false
                                 << QStringList{"信道 3",   "功能设定",     "键设定",
                                                "扫描列表", "数据块 0x1A0", "密码块"};
    }
    // Each listed address is changed, and the region names come back in address order with
    // duplicates merged, as the Chinese row shows.
    void regions() {
        QFETCH(QList<int>, addresses);
        QFETCH(bool, english);
        QFETCH(QStringList, regions);
        const ImageBytes expected = baseImage();
        ImageBytes actual = expected;
        // XOR with 0x01 flips the lowest bit, so every listed address differs whatever its value.
        for (int address : addresses) actual[size_t(address)] ^= 0x01;
        // Only the first 0x300 bytes are compared. Channel records start at 0x010 and are 16 bytes
        // long, so 0x35 and 0x3F both fall in 0x30–0x3F, channel 3. Other addresses are named by
        // their 16-byte block, so 0x1A3 gives "Block 0x1A0".
        QCOMPARE(safety::differingRegions(expected.data(), actual.data(), 0x300, english), regions);
    }
};
KORVA_TEST(ComparisonTest);

#include "comparison_test.moc"
