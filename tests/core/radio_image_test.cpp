/*
 * Tests band identification. analyseModel turns the image's model byte and band code into
 * GlobalState's band name and limits. bandTexts and bandAtPosition give the model dialog's list,
 * and modelBytesFromLimits maps limits back to the two bytes. Each table-driven slot pairs a _data
 * function that adds columns and rows with a slot that QFETCHes them. applyWorkingLimitAfterRead
 * is called after analyseModel, which resets the working limit to the nominal upper limit.
 */
#include "core/radio_image.h"

#include <QTest>

#include "support/test_registry.h"

namespace {

// Builds a fresh GlobalState with only the model byte and band code set; every other field keeps
// GlobalState's default.
GlobalState stateWithModel(uint8_t model, uint8_t code) {
    GlobalState state;
    state.RadioImage[441] = model;  // the model byte
    state.RadioImage[445] = code;   // the band code
    return state;
}

}  // namespace

class RadioImageTest : public QObject {
    Q_OBJECT
private slots:
    // The band table as literal rows: model byte, band code, name, limits, the model
    // dialog's list text and position.
    void identifiesBand_data() {
        // Position is the index of the row in the list bandTexts gives for that model: four VHF
        // entries (0-3) and eight UHF entries (0-7).
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("position");
        QTest::newRow("VHF 1") << 50 << 1 << "VHF" << 136 << 174 << "136-174MHz" << 0;
        QTest::newRow("VHF 2") << 50 << 2 << "VHF" << 134 << 176 << "134-176MHz" << 1;
        QTest::newRow("VHF 3") << 50 << 3 << "VHF" << 136 << 150 << "136-150MHz" << 2;
        QTest::newRow("VHF 4") << 50 << 4 << "VHF" << 150 << 174 << "150-174MHz" << 3;
        QTest::newRow("UHF 83") << 51 << 83 << "UHF" << 350 << 370 << "350-370MHz" << 0;
        QTest::newRow("UHF 99") << 51 << 99 << "UHF" << 370 << 390 << "370-390MHz" << 1;
        QTest::newRow("UHF 67") << 51 << 67 << "UHF" << 400 << 430 << "400-430MHz" << 2;
        QTest::newRow("UHF 51") << 51 << 51 << "UHF" << 440 << 480 << "440-480MHz" << 3;
        QTest::newRow("UHF 33") << 51 << 33 << "UHF" << 450 << 530 << "450-530MHz" << 4;
        QTest::newRow("UHF 115") << 51 << 115 << "UHF" << 400 << 520 << "400-520MHz" << 5;
        QTest::newRow("UHF 131") << 51 << 131 << "UHF" << 490 << 512 << "490-512MHz" << 6;
        QTest::newRow("UHF 147") << 51 << 147 << "UHF" << 400 << 480 << "400-480MHz" << 7;
        // Every model byte but 50 reads as UHF.
        QTest::newRow("model byte 0, code 147")
            << 0x00 << 147 << "UHF" << 400 << 480 << "400-480MHz" << 7;
        // With model byte 0xFF, code 83 still lands on UHF position 0, so the code alone picks the
        // row within the UHF rows.
        QTest::newRow("model byte 0xFF, code 83")
            << 0xFF << 83 << "UHF" << 350 << 370 << "350-370MHz" << 0;
    }
    void identifiesBand() {
        QFETCH(int, model);
        QFETCH(int, code);
        QFETCH(QString, text);
        QFETCH(int, position);
        GlobalState state = stateWithModel(uint8_t(model), uint8_t(code));
        state.RadioImage[300] = 1;  // identification ignores the extension option
        analyseModel(state);
        QFETCH(QString, name);
        QCOMPARE(state.BandName, name);
        QFETCH(int, lower);
        QCOMPARE(state.BandLowerMHz, lower);
        QFETCH(int, upper);
        QCOMPARE(state.BandUpperMHz, upper);
        // Identification alone sets the working upper limit to the nominal one, even with offset
        // 300 set to 1.
        QCOMPARE(state.WorkingUpperMHz, state.BandUpperMHz);

        // Only model byte 50 selects the VHF list, so the rows with bytes 0 and 0xFF are checked
        // against the UHF list.
        const bool vhf = model == 50;
        QCOMPARE(bandTexts(vhf).value(position), text);
        const std::optional<Band> listed = bandAtPosition(vhf, position);
        QVERIFY(listed);
        QCOMPARE(int(listed->code), code);
        // The limits give the bytes back (UHF as model byte 51).
        const ModelBytes bytes = modelBytesFromLimits(lower, upper);
        // Rows read from bytes 0 or 0xFF still give back 51, so the round trip normalises the
        // model byte.
        QCOMPARE(int(bytes.model), vhf ? 50 : 51);
        QCOMPARE(int(bytes.code), code);
    }

    // A code outside the model's rows changes only the band name; the limits stay, or stay
    // 0 when none was ever set.
    void unknownCodeKeepsLimits_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("limitsSet");
        // When limitsSet is false, the limits stay at GlobalState's defaults, which this test
        // expects to be 0.
        QTest::newRow("VHF with a UHF code") << 50 << 51 << "VHF" << true;
        QTest::newRow("UHF with a VHF code") << 51 << 1 << "UHF" << true;
        QTest::newRow("UHF code 0") << 51 << 0 << "UHF" << true;
        QTest::newRow("VHF code 0xFF, nothing set before") << 50 << 0xFF << "VHF" << false;
    }
    void unknownCodeKeepsLimits() {
        QFETCH(bool, limitsSet);
        QFETCH(int, model);
        QFETCH(int, code);
        GlobalState state = stateWithModel(uint8_t(model), uint8_t(code));
        // Setting a name first shows that analyseModel overwrites it from the model byte even when
        // the code matches no row.
        state.BandName = QStringLiteral("previous");
        if (limitsSet) {
            state.BandLowerMHz = 400;
            state.BandUpperMHz = 480;
            // A working limit of 520, different from the upper 480, shows that an unknown code
            // leaves it alone; a known code resets it, as the check at the end of
            // workingLimitAfterRead shows.
            state.WorkingUpperMHz = 520;
        }
        analyseModel(state);
        QFETCH(QString, name);
        QCOMPARE(state.BandName, name);
        QCOMPARE(state.BandLowerMHz, limitsSet ? 400 : 0);
        QCOMPARE(state.BandUpperMHz, limitsSet ? 480 : 0);
        QCOMPARE(state.WorkingUpperMHz, limitsSet ? 520 : 0);
    }

    void workingLimitAfterRead_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("extension");
        QTest::addColumn<int>("working");
        // The working limit rises to 520 only when the extension byte is exactly 1 and the band
        // allows it. 400-480 and 400-430 rise, while 440-480 and VHF 136-174 keep their upper
        // limit, and byte value 2 counts as off.
        QTest::newRow("400-480 extension on") << 51 << 147 << 1 << 520;
        QTest::newRow("400-480 extension off") << 51 << 147 << 0 << 480;
        QTest::newRow("400-480 extension byte 2") << 51 << 147 << 2 << 480;
        QTest::newRow("400-430 extension on") << 51 << 67 << 1 << 520;
        QTest::newRow("440-480 extension on") << 51 << 51 << 1 << 480;
        QTest::newRow("VHF 136-174 extension on") << 50 << 1 << 1 << 174;
    }
    void workingLimitAfterRead() {
        QFETCH(int, model);
        QFETCH(int, code);
        GlobalState state = stateWithModel(uint8_t(model), uint8_t(code));
        QFETCH(int, extension);
        state.RadioImage[option::kBandExtension] = uint8_t(extension);
        analyseModel(state);
        applyWorkingLimitAfterRead(state);
        QFETCH(int, working);
        QCOMPARE(state.WorkingUpperMHz, working);
        // A later identification (File Open of the same data) shows the nominal limit.
        analyseModel(state);
        QCOMPARE(state.WorkingUpperMHz, state.BandUpperMHz);
    }

    // Rebuilding bytes 441/445 from the limits gives back every band of the table.
    void modelBytesRoundTrip() {
        int count = 0;
        // bandTable returns the first row and writes the row count through the pointer, so the
        // loop covers every row.
        const Band* bands = bandTable(&count);
        for (int i = 0; i < count; ++i) {
            const ModelBytes bytes = modelBytesFromLimits(bands[i].lowerMHz, bands[i].upperMHz);
            // kModelVhf and kModelUhf are the 50 and 51 seen as int in identifiesBand.
            QCOMPARE(bytes.model, bands[i].vhf ? image::kModelVhf : image::kModelUhf);
            QCOMPARE(int(bytes.code), int(bands[i].code));
        }
    }

    void modelBytesFromOtherLimits_data() {
        QTest::addColumn<int>("lower");
        QTest::addColumn<int>("upper");
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("code");
        // Limits missing from the table still map to bytes. 140-174 gives UHF code 131, 100-150
        // gives VHF code 3 whatever the lower limit, 450-520 and 0-0 both give UHF 131, and
        // 410-480 gives UHF 51.
        QTest::newRow("upper 174, lower 140") << 140 << 174 << 51 << 131;
        QTest::newRow("upper 150, any lower") << 100 << 150 << 50 << 3;
        QTest::newRow("upper 520, lower 450") << 450 << 520 << 51 << 131;
        QTest::newRow("upper 480, lower 410") << 410 << 480 << 51 << 51;
        QTest::newRow("no limits") << 0 << 0 << 51 << 131;
    }
    void modelBytesFromOtherLimits() {
        QFETCH(int, lower);
        QFETCH(int, upper);
        const ModelBytes bytes = modelBytesFromLimits(lower, upper);
        QFETCH(int, model);
        QCOMPARE(int(bytes.model), model);
        QFETCH(int, code);
        QCOMPARE(int(bytes.code), code);
    }

    void modelRecordAndListPositions() {
        const auto record = modelRecord(false, 147);
        // The record for UHF code 147 is compared byte for byte with these eight values;
        // std::array's == compares element-wise.
        const std::array<uint8_t, 8> expected{0x50, 0x33, 0x32, 0x30, 0x37, 0x93, 0xF8, 0xFF};
        QVERIFY(record == expected);
        // Byte 1 of the record is the model byte, here the VHF one for code 4.
        QCOMPARE(modelRecord(true, 4)[1], image::kModelVhf);
        QCOMPARE(bandTexts(true).size(), 4);
        QCOMPARE(bandTexts(false).value(7), QStringLiteral("400-480MHz"));
        QCOMPARE(int(bandAtPosition(false, 5)->code), 115);
        // The VHF list has four entries, so position 4 yields an empty optional.
        QVERIFY(!bandAtPosition(true, 4));
    }
};
KORVA_TEST(RadioImageTest);

#include "radio_image_test.moc"
