/*
 * Checks how a fleet plan meets each radio. overlayPlan takes some address regions from the plan
 * and keeps the rest from the radio, and misfit says whether the plan's receive and transmit
 * frequencies fit the radio's band. The file also covers when a radio already holds the plan, the
 * short fingerprint taken from a radio's 0x300-0x3FF region, and the one-line plan summary.
 * radioImage gives a radio its own byte pattern, so copied bytes can be told from kept ones, and
 * planImage builds a plan from the default image with chosen channels. In the tests, the output of
 * overlayPlan is passed back to alreadyHoldsPlan as the image that would be written.
 */
#include "fleet/fleet_plan.h"

#include <QCryptographicHash>
#include <QTest>

#include "channels/channel_records.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "support/test_registry.h"

namespace {

// A radio: every byte a pattern of its own, a valid model record of the band asked for.
ImageBytes radioImage(bool vhf, uint8_t code, uint8_t seed) {
    ImageBytes image;
    // Byte i becomes i * 7 + seed, wrapped to 8 bits. Different seeds give different radios, and
    // the pattern differs from the plan's default image.
    for (int i = 0; i < image::kSize; ++i) image[i] = static_cast<uint8_t>(i * 7 + seed);
    const auto record = modelRecord(vhf, code);
    // The model record is written over the pattern, so the radio carries the band code misfit and
    // bandText read.
    std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
    // The radio's own band-extension byte is zeroed, so the only extension a test sets is the one
    // on the plan.
    image[option::kBandExtension] = 0;
    return image;
}

// The plan: the default image with channels at the frequencies given (MHz * 100000).
ImageBytes planImage(std::initializer_list<qint64> frequencies, bool vhf = false,
                     uint8_t code = 147) {
    ImageBytes image = defaultImage();
    const auto record = modelRecord(vhf, code);
    std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
    int c = 0;
    for (const qint64 f : frequencies) {
        // Channels are filled from 0 in order, and each one gets the new-channel defaults before
        // its frequencies.
        ApplyNewChannelDefaults(image, c);
        // Receive and transmit are set to the same value. A test that needs them to differ changes
        // one afterwards, as fitCheckLooksAtTransmitAndLaterChannels does for the third channel.
        StoreFrequency(image, ChannelRecordOffset(c) + record::kRxFrequency, f);
        StoreFrequency(image, ChannelRecordOffset(c) + record::kTxFrequency, f);
        ++c;
    }
    image[option::kVox] = 0x35;  // a VOX delay and a VOX level: the level is never written
    for (int i = image::kPassword; i < image::kPassword + image::kPasswordSize; ++i)
        image[i] = static_cast<uint8_t>('1' + i - image::kPassword);
    return image;
}

}  // namespace

class FleetPlanTest : public QObject {
    Q_OBJECT
private slots:
    // Which bytes of the write come from the plan, which stay the radio's own.
    void overlayTakesThePlansRegions_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<bool>("fromPlan");
        // Each row sits on one side of a region edge. Channels 16-271, functions 275-313, scan
        // bits 382-383 and the password 752-757 come from the plan; 272-274, the model record
        // 440-447 and 0x300-0x3FF stay the radio's.
        QTest::newRow("before the channels") << 15 << false;
        QTest::newRow("first channel byte") << 16 << true;
        QTest::newRow("last channel byte") << 271 << true;
        QTest::newRow("between channels and functions") << 272 << false;
        QTest::newRow("byte 274") << 274 << false;
        QTest::newRow("first function byte") << 275 << true;
        QTest::newRow("key byte") << 306 << true;
        QTest::newRow("last function byte") << 313 << true;
        QTest::newRow("after the functions") << 314 << false;
        QTest::newRow("before the scan bits") << 381 << false;
        QTest::newRow("scan bits") << 382 << true;
        QTest::newRow("scan bits 2") << 383 << true;
        QTest::newRow("after the scan bits") << 384 << false;
        QTest::newRow("model record") << 440 << false;
        QTest::newRow("band code") << 445 << false;
        QTest::newRow("last model byte") << 447 << false;
        QTest::newRow("before the password") << 751 << false;
        QTest::newRow("password") << 752 << true;
        QTest::newRow("password end") << 757 << true;
        QTest::newRow("after the password") << 758 << false;
        QTest::newRow("alignment") << 0x300 << false;
        QTest::newRow("alignment end") << 0x3FF << false;
    }
    void overlayTakesThePlansRegions() {
        QFETCH(int, address);
        QFETCH(bool, fromPlan);
        ImageBytes plan;
        // The plan is all 0x11 and the radio all 0x22, so each written byte shows where it came
        // from.
        plan.fill(0x11);
        ImageBytes radio;
        radio.fill(0x22);
        const ImageBytes written = fleet::overlayPlan(plan, radio);
        QCOMPARE(fleet::carriedByPlan(address), fromPlan);
        // The VOX byte is left out of this check because overlayPlan clears its level bits, so the
        // written value need not equal either fill.
        if (address != option::kVox)
            QCOMPARE(written[address], fromPlan ? uint8_t(0x11) : uint8_t(0x22));
    }

    // A radio of another band keeps its band; the VOX level is cleared, its delay kept.
    void overlayKeepsTheRadiosBandAndClearsTheVoxLevel() {
        const ImageBytes plan = planImage({46255000});
        // Band code 33 is 450-530 MHz, as the next lines check. The plan's code 147 must not
        // replace it.
        const ImageBytes radio = radioImage(false, 33, 9);  // 450-530
        const ImageBytes written = fleet::overlayPlan(plan, radio);
        QCOMPARE(written[image::kBandCode], uint8_t(33));
        QCOMPARE(fleet::bandText(written), QStringLiteral("UHF 450-530MHz"));
        // The plan's 0x35 becomes 0x30: the high nibble, the delay, is kept and the low nibble,
        // the level, is cleared.
        QCOMPARE(written[option::kVox], uint8_t(0x30));
        // From 0x300 to the end the radio's own bytes are written back. Bytes 16 to 271 are the
        // plan's channel area.
        QVERIFY(std::equal(radio.begin() + 0x300, radio.end(), written.begin() + 0x300));
        QVERIFY(std::equal(plan.begin() + 16, plan.begin() + 272, written.begin() + 16));
    }

    void fitCheck_data() {
        QTest::addColumn<bool>("radioVhf");
        QTest::addColumn<int>("radioCode");
        QTest::addColumn<qint64>("frequency");
        QTest::addColumn<int>("extension");  // the plan's byte 300
        QTest::addColumn<QString>("reason");
        // Band edges count as inside: 400.00000 and 480.00000 fit code 147, but 480.00001 does
        // not. With the plan's extension byte set to 1, a 400-480 radio reaches 520, while a
        // 440-480 radio (code 51) still stops at 480.
        QTest::newRow("inside") << false << 147 << qint64(46255000) << 0 << QString();
        QTest::newRow("lower edge") << false << 147 << qint64(40000000) << 0 << QString();
        QTest::newRow("upper edge") << false << 147 << qint64(48000000) << 0 << QString();
        QTest::newRow("just above") << false << 147 << qint64(48000001) << 0
                                    << "Channel 1 at 480.00001 MHz is outside this radio's "
                                       "400-480 MHz band";
        QTest::newRow("just below") << false << 33 << qint64(44999999) << 0
                                    << "Channel 1 at 449.99999 MHz is outside this radio's "
                                       "450-530 MHz band";
        QTest::newRow("other band") << false << 33 << qint64(42000000) << 0
                                    << "Channel 1 at 420.00000 MHz is outside this radio's "
                                       "450-530 MHz band";
        QTest::newRow("extension reaches 520") << false << 147 << qint64(52000000) << 1 << QString();
        QTest::newRow("extension stops at 520")
            << false << 147 << qint64(52000001) << 1
            << "Channel 1 at 520.00001 MHz is outside this radio's 400-520 MHz band";
        QTest::newRow("extension only from 400")
            << false << 51 << qint64(49000000) << 1
            << "Channel 1 at 490.00000 MHz is outside this radio's 440-480 MHz band";
        // A VHF radio against the UHF plan is refused by kind, with its own message rather than a
        // frequency message.
        QTest::newRow("other kind") << true << 1 << qint64(46255000) << 0
                                    << "This radio is VHF, the plan is UHF";
        QTest::newRow("unknown band code") << false << 12 << qint64(46255000) << 0
                                           << "This radio's band code 12 is unknown";
    }
    void fitCheck() {
        QFETCH(bool, radioVhf);
        QFETCH(int, radioCode);
        QFETCH(qint64, frequency);
        QFETCH(int, extension);
        QFETCH(QString, reason);
        ImageBytes plan = planImage({frequency});
        plan[option::kBandExtension] = static_cast<uint8_t>(extension);
        ImageBytes radio = radioImage(radioVhf, static_cast<uint8_t>(radioCode), 3);
        // After the model record is copied, the band-code byte is set to 12 directly, so the radio
        // is sure to carry that unknown code.
        if (radioCode == 12) radio[image::kBandCode] = 12;
        // The last argument picks the language: true gives the English text compared here, false
        // the Chinese one checked in the next test.
        const std::optional<QString> why = fleet::misfit(plan, radio, true);
        QCOMPARE(why.value_or(QString()), reason);
    }

    void fitCheckLooksAtTransmitAndLaterChannels() {
        ImageBytes plan = planImage({46255000, 46260000, 46265000});
        // Only the third channel's transmit frequency is out of band. misfit must therefore check
        // transmit as well as receive and look past the first channel; its message counts channels
        // from 1.
        StoreFrequency(plan, ChannelRecordOffset(2) + record::kTxFrequency, 49000000);
        const ImageBytes radio = radioImage(false, 147, 1);
        QCOMPARE(fleet::misfit(plan, radio, true).value_or(QString()),
                 QStringLiteral("Channel 3 at 490.00000 MHz is outside this radio's 400-480 MHz "
                                "band"));
        QCOMPARE(fleet::misfit(plan, radio, false).value_or(QString()),
                 QStringLiteral("信道 3 的 490.00000 MHz 超出此对讲机的 400-480 MHz 频段"));
    }

    void alreadyHoldsThePlan() {
        const ImageBytes plan = planImage({46255000});
        ImageBytes radio = radioImage(false, 147, 5);
        const ImageBytes written = fleet::overlayPlan(plan, radio);
        // The radio's pattern differs from the plan, so it does not hold the plan yet. Once the
        // radio equals the written image, it does.
        QVERIFY(!fleet::alreadyHoldsPlan(radio, written));
        radio = written;
        QVERIFY(fleet::alreadyHoldsPlan(radio, fleet::overlayPlan(plan, radio)));
        // The alignment data never counts.
        radio[0x300] ^= 0xFF;
        QVERIFY(fleet::alreadyHoldsPlan(radio, fleet::overlayPlan(plan, radio)));
        // A VOX level the radio holds is what the write would clear: not yet the plan.
        radio[option::kVox] |= 0x03;
        QVERIFY(!fleet::alreadyHoldsPlan(radio, fleet::overlayPlan(plan, radio)));
        // Masking with 0xF0 clears the level again and keeps the delay, which restores the state
        // before the VOX step.
        radio[option::kVox] &= 0xF0;
        // A byte of its own the write would keep does not matter either.
        radio[0x2FF] ^= 0x01;
        QVERIFY(fleet::alreadyHoldsPlan(radio, fleet::overlayPlan(plan, radio)));
        // One byte of a channel does.
        radio[20] ^= 0x01;
        QVERIFY(!fleet::alreadyHoldsPlan(radio, fleet::overlayPlan(plan, radio)));
    }

    void fingerprints() {
        ImageBytes radio;
        radio.fill(0xFF);
        // An alignment region of all 0xFF gives "-", and so does one of all 0x00.
        QCOMPARE(fleet::fingerprint(radio), QStringLiteral("-"));
        std::fill(radio.begin() + 0x300, radio.end(), 0x00);
        QCOMPARE(fleet::fingerprint(radio), QStringLiteral("-"));
        for (int i = 0x300; i < 0x400; ++i) radio[i] = static_cast<uint8_t>(i);
        const QByteArray region(reinterpret_cast<const char*>(radio.data()) + 0x300, 0x100);
        // Otherwise the fingerprint is the first 8 hex digits of the SHA-256 of the 256 bytes from
        // 0x300.
        const QString expected = QString::fromLatin1(
            QCryptographicHash::hash(region, QCryptographicHash::Sha256).toHex().left(8));
        QCOMPARE(fleet::fingerprint(radio), expected);
        QCOMPARE(expected.size(), 8);
        // Only the alignment counts: the rest of the image may change.
        radio[0x10] ^= 0xFF;
        QCOMPARE(fleet::fingerprint(radio), expected);
        radio[0x3FF] ^= 0x01;
        QVERIFY(fleet::fingerprint(radio) != expected);
    }

    void planSummary() {
        // Two channels give "2 channels in use". An empty frequency list gives 0, and the Chinese
        // text joins its parts with a full-width comma.
        QCOMPARE(fleet::planSummary(planImage({46255000, 46257500}), true),
                 QStringLiteral("UHF 400-480MHz, 2 channels in use"));
        QCOMPARE(fleet::planSummary(planImage({}), false), QStringLiteral("UHF 400-480MHz，使用 0 个信道"));
    }
};

KORVA_TEST(FleetPlanTest);
#include "fleet_plan_test.moc"
