/*
 * Tests the channel CSV export and import over a radio image whose channels the tests number 1 to
 * 16. The export tests fill an erased image through the record view and compare the exported text
 * exactly. The round-trip tests export an image, plan an import into a fresh erased image, apply
 * the plan, and compare settings, record bytes and scan bits. The import tests feed hand-written
 * texts to planImport and check each PlanRow's line, channel, taken or skipped state and its
 * English and Chinese reason. planImport only plans and applyImport writes, so every test plans
 * first and then applies the returned plan to the image it checks.
 */
#include "plans/channel_csv.h"

#include <QTest>

#include "channels/channel_records.h"
#include "core/radio_image.h"
#include "support/test_registry.h"

namespace {

// Decimal point handed to every tone and frequency text call, so the expected texts always use "."
// as in "88.5" and "446.00625".
const QString kPoint = QStringLiteral(".");
// Band for the import tests; the refusals expect "outside the band 400-480 MHz" under this value.
const BandLimits kUhf{400, 480, 480};
// Used where rows reach outside 400-480 MHz, such as 146.52 MHz in the foreign files and the 500
// MHz receive and 400 MHz transmit pair in the round trip.
const BandLimits kWideOpen{50, 520, 520};

// Exact header line of the export; the row texts built with withHeader have 21 fields against it,
// as the refusal "the header only 21" shows.
const QByteArray kHeader =
    "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,DtcsPolarity,"
    "RxDtcsCode,CrossMode,Mode,TStep,Skip,Power,Comment,URCALL,RPT1CALL,RPT2CALL,DVCODE";

// Every channel erased, no scan bits, everything else a pattern that must survive.
ImageBytes erasedImage() {
    // Starts from a default image and then overwrites every byte, so the result does not depend on
    // what the default held.
    ImageBytes image;
    // The fill lets the apply test compare every byte outside the planned records and prove that
    // applyImport touched nothing else.
    image.fill(0xA5);
    // Erased channels export no row, which the header test relies on; every channel index from 0
    // to kChannelCount - 1 is erased.
    for (int c = 0; c < image::kChannelCount; ++c) EraseChannel(image, c);
    // Both scan-add bytes are cleared after the fill, so ScanBitIsSet starts false for every
    // channel and a set bit can only come from the code under test.
    image[image::kScanAddBits] = 0;
    image[image::kScanAddBits + 1] = 0;
    return image;
}

// Reads a typed tone such as "88.5", "D754I" or "None" into the stored tone word; only the word of
// the result is kept, and any other part of the result is dropped.
ToneWord tone(const char* text) {
    return ToneWordFromText(QString::fromUtf8(text), NumberReading::Leading, kPoint).word;
}

// Writes a channel through the record view, the way the pages store one.
void putChannel(ImageBytes& image, int n, qint64 rx, qint64 tx, const char* decode,
                const char* encode) {
    // Channel numbers here are 1-based and record indexes 0-based, so channel 4 is record 3.
    const int c = n - 1;
    // Defaults go in first, so the flag bytes hold new-channel values; toneColumns expects them to
    // export as FM, 12.50 and 5.0W.
    ApplyNewChannelDefaults(image, c);
    StoreFrequency(image, ChannelRecordOffset(c) + record::kRxFrequency, rx);
    // A tx of 0 writes no transmit frequency; the "receive only" row shows that this exports as
    // Duplex "off" with offset 0.
    if (tx > 0)
        StoreFrequency(image, ChannelRecordOffset(c) + record::kTxFrequency, tx);
    // The record view writes into the same image, so the tones set below land in the bytes the
    // export reads.
    ChannelRecord channel(image, c);
    channel.setDecodeTone(tone(decode));
    channel.setEncodeTone(tone(encode));
}

// Copies the record::kSize raw bytes of 1-based channel n, so tests can compare records byte by
// byte.
QByteArray recordBytes(const ImageBytes& image, int n) {
    return QByteArray(reinterpret_cast<const char*>(image.data()) + ChannelRecordOffset(n - 1),
                      record::kSize);
}

// The export's line of one channel, without the header.
QByteArray exportedLine(const ImageBytes& image, int n) {
    const QList<QByteArray> lines = exportChannelsCsv(image, {n}).split('\n');
    return lines.size() > 1 ? lines.at(1) : QByteArray();
}

// Puts the export header and one newline before the given rows.
QByteArray withHeader(const QByteArray& rows) { return kHeader + "\n" + rows; }

// The rows of a plan, skipped lines left out.
QList<PlanRow> channelRows(const ImportPlan& plan) {
    // Keeps taken and refused rows and drops the comment and empty lines the plan lists as
    // skipped.
    QList<PlanRow> rows;
    for (const PlanRow& row : plan.rows)
        if (!row.skipped) rows << row;
    return rows;
}

// The text in UTF-16, with the byte-order mark or without.
QByteArray utf16(const QByteArray& utf8, bool littleEndian, bool mark) {
    // Builds the bytes by hand so the tests control the byte order and whether a mark is present.
    QByteArray bytes;
    // FF FE marks little-endian and FE FF big-endian.
    if (mark) bytes += littleEndian ? "\xFF\xFE" : "\xFE\xFF";
    // Iterates UTF-16 code units; the texts passed here are ASCII, so each character is one unit.
    for (const QChar c : QString::fromUtf8(utf8)) {
        const char low = char(c.unicode() & 0xFF);
        const char high = char(c.unicode() >> 8);
        // For 'L' (0x004C) little-endian writes 4C 00 and big-endian writes 00 4C.
        bytes += littleEndian ? QByteArray{&low, 1} + QByteArray{&high, 1}
                              : QByteArray{&high, 1} + QByteArray{&low, 1};
    }
    return bytes;
}

}  // namespace

class ChannelCsvExportTest : public QObject {
    Q_OBJECT
private slots:
    // An image with every channel erased exports only the header.
    void header() {
        const QByteArray csv = exportChannelsCsv(erasedImage());
        QCOMPARE(csv, kHeader + "\n");  // no rows for empty channels
    }

    // How the tone columns carry each combination of decode and encode tone.
    void toneColumns_data() {
        // Each row gives the typed decode (receive) and encode (transmit) tone and the seven
        // exported columns from Tone to CrossMode.
        QTest::addColumn<QByteArray>("decode");
        QTest::addColumn<QByteArray>("encode");
        QTest::addColumn<QByteArray>("columns");  // Tone..CrossMode
        // With no tones the Tone column is empty, and the unused columns still carry the fillers
        // 88.5, 88.5, 023, NN, 023 and Tone->Tone.
        QTest::newRow("none") << QByteArray("None") << QByteArray("None")
                              << QByteArray(",88.5,88.5,023,NN,023,Tone->Tone");
        // An encode tone alone is Tone and goes to rToneFreq.
        QTest::newRow("tone") << QByteArray("None") << QByteArray("88.5")
                              << QByteArray("Tone,88.5,88.5,023,NN,023,Tone->Tone");
        // Equal CTCSS tones on both sides are TSQL, and the tone goes to cToneFreq while rToneFreq
        // keeps its 88.5 filler.
        QTest::newRow("tsql") << QByteArray("100.0") << QByteArray("100.0")
                              << QByteArray("TSQL,88.5,100.0,023,NN,023,Tone->Tone");
        // Equal DCS codes are DTCS with the code in DtcsCode.
        QTest::newRow("dtcs") << QByteArray("D023N") << QByteArray("D023N")
                              << QByteArray("DTCS,88.5,88.5,023,NN,023,Tone->Tone");
        // A code that differs only in polarity is still DTCS; the first polarity letter follows
        // the encode (R for D754I) and the second follows the decode.
        QTest::newRow("dtcs tx inverted") << QByteArray("D754N") << QByteArray("D754I")
                                          << QByteArray("DTCS,88.5,88.5,754,RN,023,Tone->Tone");
        // Different CTCSS tones make Cross Tone->Tone, with the encode 67.0 in rToneFreq and the
        // decode 254.1 in cToneFreq.
        QTest::newRow("tone->tone") << QByteArray("254.1") << QByteArray("67.0")
                                    << QByteArray("Cross,67.0,254.1,023,NN,023,Tone->Tone");
        // CrossMode names the transmit kind before the arrow and the receive kind after it. The
        // decode code goes to RxDtcsCode (754), and its inversion shows as R in the second
        // polarity letter.
        QTest::newRow("tone->dtcs") << QByteArray("D754I") << QByteArray("88.5")
                                    << QByteArray("Cross,88.5,88.5,023,NR,754,Tone->DTCS");
        // An encode DCS code goes to DtcsCode (131, inverted so R first), and the decode CTCSS
        // tone goes to cToneFreq (123.0).
        QTest::newRow("dtcs->tone") << QByteArray("123.0") << QByteArray("D131I")
                                    << QByteArray("Cross,88.5,123.0,131,RN,023,DTCS->Tone");
        // With no encode tone the transmit side of CrossMode is empty: "->Tone".
        QTest::newRow("->tone") << QByteArray("71.9") << QByteArray("None")
                                << QByteArray("Cross,88.5,71.9,023,NN,023,->Tone");
        // Decode-only DCS uses RxDtcsCode and leaves DtcsCode at its 023 filler.
        QTest::newRow("->dtcs") << QByteArray("D025N") << QByteArray("None")
                                << QByteArray("Cross,88.5,88.5,023,NN,025,->DTCS");
        // Encode-only DCS uses DtcsCode and leaves the receive side empty: "DTCS->".
        QTest::newRow("dtcs->") << QByteArray("None") << QByteArray("D017I")
                                << QByteArray("Cross,88.5,88.5,017,RN,023,DTCS->");
        // Different DCS codes: encode 023 normal in DtcsCode and decode 025 inverted in
        // RxDtcsCode, so the polarity reads NR.
        QTest::newRow("dtcs->dtcs") << QByteArray("D025I") << QByteArray("D023N")
                                    << QByteArray("Cross,88.5,88.5,023,NR,025,DTCS->DTCS");
    }
    // Puts each tone pair on channel 4 and compares the whole exported line.
    void toneColumns() {
        QFETCH(QByteArray, decode);
        QFETCH(QByteArray, encode);
        QFETCH(QByteArray, columns);
        ImageBytes image = erasedImage();
        // Equal receive and transmit frequencies give an empty Duplex and offset 0.000000, which
        // the expected line below spells out.
        putChannel(image, 4, 46255000, 46255000, decode.constData(), encode.constData());
        QCOMPARE(exportedLine(image, 4),
                 "4,,462.550000,,0.000000," + columns + ",FM,12.50,,5.0W,,,,,");
    }

    // The test body sets the flags that each row's end names, so start and end together describe
    // one channel.
    void frequenciesAndFlags_data() {
        QTest::addColumn<qint64>("rx");
        QTest::addColumn<qint64>("tx");  // 0: receive-only
        QTest::addColumn<QByteArray>("start");   // Frequency,Duplex,Offset
        QTest::addColumn<QByteArray>("end");     // Mode..Comment
        // 44600625 is in 10 Hz units, so it is 446.006250 MHz. Narrow spacing, low power and no
        // scan-add export as NFM, 1.0W and Skip "S", and the carrier busy lock appears as the
        // comment word busy=carrier.
        QTest::newRow("pmr narrow low")
            << qint64(44600625) << qint64(44600625) << QByteArray("446.006250,,0.000000")
            << QByteArray("NFM,12.50,S,1.0W,busy=carrier");
        // Transmit 446.6 MHz above receive 439.0 MHz gives "+" with offset 7.6. The stored
        // scramble type 7 exports as scramble=8, one above the stored type, as the replacing
        // test's stored 3 shown as "Scramble 4" also gives.
        QTest::newRow("plus") << qint64(43900000) << qint64(44660000)
                              << QByteArray("439.000000,+,7.600000")
                              << QByteArray("FM,12.50,,5.0W,scramble=8 compand=on");
        // Transmit below receive gives "-" (146.52 to 145.92 MHz is 0.6). The QT/DQT busy lock and
        // the special code become busy=qt and code=special.
        QTest::newRow("minus") << qint64(14652000) << qint64(14592000)
                               << QByteArray("146.520000,-,0.600000")
                               << QByteArray("FM,12.50,,5.0W,busy=qt code=special");
        // Without a transmit frequency Duplex is "off".
        QTest::newRow("receive only") << qint64(46255000) << qint64(0)
                                      << QByteArray("462.550000,off,0.000000")
                                      << QByteArray("FM,12.50,,5.0W,");
        // A 70 MHz gap still exports as "-" with its offset, 446.0 - 376.0 = 70.000000.
        QTest::newRow("70 MHz apart") << qint64(44600000) << qint64(37600000)
                                      << QByteArray("446.000000,-,70.000000")
                                      << QByteArray("FM,12.50,,5.0W,");
        // Here the export gives "split" and writes the transmit frequency itself into the Offset
        // column.
        QTest::newRow("split") << qint64(44600000) << qint64(14652000)
                               << QByteArray("446.000000,split,146.520000")
                               << QByteArray("FM,12.50,,5.0W,");
    }
    void frequenciesAndFlags() {
        QFETCH(qint64, rx);
        QFETCH(qint64, tx);
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, end);
        ImageBytes image = erasedImage();
        putChannel(image, 16, rx, tx, "None", "None");
        // Record index 15 is channel 16.
        ChannelRecord channel(image, 15);
        // Rows whose end has none of these markers keep the flags from putChannel's defaults.
        if (end.startsWith("NFM")) {
            channel.setWideSpacing(false);
            channel.setHighPower(false);
            channel.setScanAdd(false);
            channel.setBusyLock(BusyLockCarrier);
        }
        if (end.contains("scramble")) {
            channel.setScramble(true);
            channel.setScrambleType(7);
            channel.setCompand(true);
        }
        if (end.contains("special")) {
            channel.setBusyLock(BusyLockQtDqt);
            channel.setSpecialCode(true);
        }
        // The tone columns stay at their fillers because putChannel wrote "None" for both tones.
        QCOMPARE(exportedLine(image, 16),
                 "16,," + start + ",,88.5,88.5,023,NN,023,Tone->Tone," + end + ",,,,");
    }

    // Only channels 2 and 9 hold frequencies; the rest of the image stays erased.
    void choosesChannelsAndQuotes() {
        ImageBytes image = erasedImage();
        putChannel(image, 2, 44600625, 44600625, "None", "None");
        putChannel(image, 9, 44610000, 44610000, "None", "None");
        // The export follows the order of the list: 9 comes before 2, while erased channel 3 and
        // the out-of-range numbers 0 and 17 give no line.
        const QList<QByteArray> lines =
            exportChannelsCsv(image, {9, 3, 2, 0, 17}).split('\n');
        QCOMPARE(lines.size(), 4);  // header, 9, 2, and the empty rest after the last "\n"
        QVERIFY(lines.at(1).startsWith("9,,446.100000,"));
        QVERIFY(lines.at(2).startsWith("2,,446.006250,"));
        QCOMPARE(lines.at(3), QByteArray());
    }
};
KORVA_TEST(ChannelCsvExportTest);

class ChannelCsvRoundTripTest : public QObject {
    Q_OBJECT
private slots:
    // Image -> CSV -> another image keeps every field of every channel.
    void everyField() {
        // Fills all 16 channels with varied settings, then checks that export, import and a second
        // export agree.
        ImageBytes image = erasedImage();
        struct Tones {
            const char* decode;
            const char* encode;
        };
        // The same twelve decode/encode pairs as the toneColumns rows, so every CrossMode case is
        // carried.
        const Tones combos[] = {{"None", "None"},   {"None", "88.5"},   {"100.0", "100.0"},
                                {"D023N", "D023N"}, {"D754N", "D754I"}, {"254.1", "67.0"},
                                {"D754I", "88.5"},  {"123.0", "D131I"}, {"71.9", "None"},
                                {"D025N", "None"},  {"None", "D017I"},  {"D025I", "D023N"}};
        // Six pairs in 10 Hz units: equal, plus, minus, receive-only, split, and 500/400 MHz,
        // which needs kWideOpen.
        const qint64 receive[] = {44600625, 43900000, 14652000, 46255000, 44600000, 50000000};
        const qint64 transmit[] = {44600625, 44660000, 14592000, 0, 14652000, 40000000};
        // The moduli differ, so the fields vary on their own. Channel 6 has k = 5, giving the
        // sixth pair, narrow spacing (6 % 2 = 0), low power, scan-add (6 % 5 = 1), busy lock 0,
        // scramble on with type 6, no compand and no special code.
        for (int n = 1; n <= 16; ++n) {
            const int k = n - 1;
            putChannel(image, n, receive[k % 6], transmit[k % 6], combos[k % 12].decode,
                       combos[k % 12].encode);
            ChannelRecord channel(image, k);
            channel.setWideSpacing(n % 2);
            channel.setHighPower(n % 3);
            channel.setScanAdd(n % 5);
            channel.setBusyLock(n % 3);
            channel.setCompand(n % 4 == 1);
            channel.setScramble(n % 4 == 2);
            channel.setScrambleType(n % 4 == 2 ? n % 8 : 0);
            channel.setSpecialCode(n % 7 == 3);
        }
        const QByteArray csv = exportChannelsCsv(image);
        ImageBytes copy = erasedImage();
        // All 16 Locations are distinct and lie in 1..16, so Auto places each row by its Location,
        // which the next checks confirm.
        const ImportPlan plan = planImport(csv, copy, kWideOpen, Placement::Auto, 1);
        QVERIFY(plan.ok());
        QVERIFY(plan.byLocation);
        QCOMPARE(plan.takenCount(), 16);
        applyImport(plan, copy);
        for (int n = 1; n <= 16; ++n) {
            // Settings read back from the copy must equal those of the source, channel by channel.
            QCOMPARE(readChannelSettings(copy, n).value(), readChannelSettings(image, n).value());
            // The record bytes themselves, bytes 14 and 15 aside (not carried).
            QCOMPARE(recordBytes(copy, n).left(14), recordBytes(image, n).left(14));
            // The scan bit travels through the Skip column.
            QCOMPARE(ScanBitIsSet(copy, n), ScanBitIsSet(image, n));
        }
        // A second export of the copy gives the same text, so nothing drifts over a round trip.
        QCOMPARE(exportChannelsCsv(copy), csv);
    }

    // Every tone the pages take when typed (CTCSS 20.0..254.1 Hz, DCS codes 000..777 normal
    // and inverted) comes back from its export, as decode, encode, both and crossed.
    void everyToneAndCode_data() {
        // One row per family: every typed CTCSS tone, every normal DCS code and every inverted
        // one.
        QTest::addColumn<QStringList>("tones");
        QStringList ctcss;
        // Steps one tenth of a hertz at a time from the lowest typed tone to the highest,
        // formatting each as the pages show it.
        for (int tenths = tones::kCtcssLowestTyped; tenths <= tones::kCtcssHighest; ++tenths)
            ctcss << CtcssText(tenths, kPoint);
        QStringList normal;
        QStringList inverted;
        // 512 is 8 cubed, so the codes run 000 to 777 in octal; code 10 prints as "012".
        for (int code = 0; code < 512; ++code) {
            const QString digits = QString::number(code, 8).rightJustified(3, QLatin1Char('0'));
            normal << QStringLiteral("D") + digits + QStringLiteral("N");
            inverted << QStringLiteral("D") + digits + QStringLiteral("I");
        }
        QTest::newRow("ctcss") << ctcss;
        QTest::newRow("dcs normal") << normal;
        QTest::newRow("dcs inverted") << inverted;
    }
    void everyToneAndCode() {
        QFETCH(QStringList, tones);
        // Checks that the list is in the pages' own spelling before using it as the expected text.
        QCOMPARE(ToneTextFromWord(tone(tones.first().toUtf8().constData()), true, kPoint),
                 tones.first());  // the pages keep the tone as typed
        for (int k = 0; k < tones.size(); ++k) {
            const QByteArray one = tones.at(k).toUtf8();
            // A second tone from the same list for the crossed channel; with k = 0 it is entry 3.
            const QByteArray other = tones.at((k * 7 + 3) % tones.size()).toUtf8();
            // Channels 1 to 4 get the tone as decode only, as encode only, on both sides, and
            // crossed with the other tone.
            const char* const pairs[][2] = {{one.constData(), "None"},
                                            {"None", one.constData()},
                                            {one.constData(), one.constData()},
                                            {one.constData(), other.constData()}};
            ImageBytes image = erasedImage();
            for (int p = 0; p < 4; ++p)
                putChannel(image, p + 1, 44600000, 44600000, pairs[p][0], pairs[p][1]);
            const QByteArray csv = exportChannelsCsv(image);
            ImageBytes copy = erasedImage();
            // 446 MHz lies inside kUhf, so only a tone can make a row refused.
            const ImportPlan plan = planImport(csv, copy, kUhf, Placement::Auto, 1);
            // On failure the message names the tone and the reasons given for the first and the
            // crossed row.
            QVERIFY2(plan.takenCount() == 4,
                     qPrintable(tones.at(k) + QLatin1Char(' ') +
                                plan.rows.value(0).reasonEnglish + plan.rows.value(3).reasonEnglish));
            applyImport(plan, copy);
            for (int n = 1; n <= 4; ++n)
                QVERIFY2(recordBytes(copy, n).left(12) == recordBytes(image, n).left(12),
                         qPrintable(tones.at(k) + QStringLiteral(" channel %1").arg(n)));
        }
    }
};
KORVA_TEST(ChannelCsvRoundTripTest);

class ChannelCsvImportTest : public QObject {
    Q_OBJECT
private slots:
    // Texts as the other programmer writes them, and older and reordered ones.
    void foreignFiles_data() {
        QTest::addColumn<QByteArray>("text");
        // rowTexts order: receive, transmit, decode, encode, power, scan and spacing texts.
        QTest::addColumn<QStringList>("expected");  // the grid texts of channel 1
        QTest::addColumn<bool>("wide");
        // Expected channel for the PMR rows: both sides at 446.00625, no tones, High, Add, narrow.
        const QStringList pmr{"446.00625", "446.00625", "None", "None", "High", "Add",
                              "12.5K(Narrow)"};
        // An offset with an empty Duplex leaves transmit equal to receive, a 5.00 step is
        // accepted, and 50W reads as High.
        QTest::newRow("placeholders, offset with empty duplex, 5.00 step, 50W")
            << withHeader("1,PMR1,446.006250,,0.600000,,88.5,88.5,023,NN,023,Tone->Tone,NFM,"
                          "5.00,,50W,,,,,\n")
            << pmr << false;
        // A header without RxDtcsCode, CrossMode or Power still reads. DTCS with RN gives encode
        // D754I and decode D754N, "-" 7.6 gives 431.4 MHz, Skip "S" shows as Delete, and a missing
        // Power column gives High.
        QTest::newRow("older columns")
            << QByteArray("Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,"
                          "DtcsCode,DtcsPolarity,Mode,TStep,Skip,Comment,URCALL,RPT1CALL,"
                          "RPT2CALL\n"
                          "1,RPT,439.000000,-,7.600000,DTCS,88.5,88.5,754,RN,FM,5.00,S,,,,\n")
            << QStringList{"439.00000", "431.40000", "D754N", "D754I", "High", "Delete",
                           "25K(Wide)"}
            << true;
        // A UTF-8 mark, CRLF line ends, a comment line and a trailing blank line all read;
        // channelRows drops the skipped lines. TSQL with cToneFreq 67.0 sets both tones, and 1.0W
        // reads as Low.
        QTest::newRow("bom and crlf")
            << "\xEF\xBB\xBF" + kHeader + "\r\n# comment line\r\n"
                   "1,,446.006250,,0.000000,TSQL,88.5,67.0,023,NN,023,Tone->Tone,NFM,12.50,,"
                   "1.0W,,,,,\r\n\r\n"
            << QStringList{"446.00625", "446.00625", "67.0", "67.0", "Low", "Add",
                           "12.5K(Narrow)"}
            << false;
        // Columns are found by header name in any order. The quoted comment keeps its comma inside
        // one field, and busy=qt is read among other words. Cross Tone->Tone takes the encode from
        // rToneFreq (100.0) and the decode from cToneFreq (123.0).
        QTest::newRow("reordered, quoted, few columns")
            << QByteArray("Mode,Comment,Frequency,Location,Tone,cToneFreq,rToneFreq,CrossMode\n"
                          "FM,\"hill top, north busy=qt\",146.520000,1,Cross,123.0,100.0,"
                          "Tone->Tone\n")
            << QStringList{"146.52000", "146.52000", "123.0", "100.0", "High", "Add",
                           "25K(Wide)"}
            << true;
        // Tabs separate fields. "split" takes the Offset column as the transmit frequency.
        // Location 5 is ignored because the test places rows sequentially from 1.
        QTest::newRow("tab separated")
            << QByteArray("Location\tFrequency\tDuplex\tOffset\tPower\n"
                          "5\t145.500000\tsplit\t433.000000\tLow\n")
            << QStringList{"145.50000", "433.00000", "None", "None", "Low", "Add", "25K(Wide)"}
            << true;
        // Radios that choose the mode by band: this one has FM only.
        QTest::newRow("mode Auto")
            << withHeader("1,,446.006250,,0,,,,,,,,Auto,,,,,,,,\n")
            << QStringList{"446.00625", "446.00625", "None", "None", "High", "Add", "25K(Wide)"}
            << true;
        // Spreadsheets in decimal-comma locales separate fields with semicolons.
        QTest::newRow("semicolons and decimal commas")
            << QByteArray("Location;Frequency;Duplex;Offset;Tone;rToneFreq;Power\n"
                          "1;446,00625;+;0,6;Tone;88,5;4,5W\n")
            << QStringList{"446.00625", "446.60625", "None", "88.5", "High", "Add", "25K(Wide)"}
            << true;
        // Decimal commas and points mix in one tab text: 446,1 minus 5.0 gives 441.1 MHz, and 1,0W
        // reads as Low.
        QTest::newRow("tabs and decimal commas")
            << QByteArray("Frequency\tDuplex\tOffset\tPower\n446,1\t-\t5.0\t1,0W\n")
            << QStringList{"446.10000", "441.10000", "None", "None", "Low", "Add", "25K(Wide)"}
            << true;
        // A short text used for all three UTF-16 rows, so the encoding is the only thing that
        // differs.
        const QByteArray plain = "Location,Frequency,Tone,cToneFreq\n1,446.1,TSQL,67.0\n";
        const QStringList tsql{"446.10000", "446.10000", "67.0", "67.0", "High", "Add",
                               "25K(Wide)"};
        QTest::newRow("utf-16le with mark") << utf16(plain, true, true) << tsql << true;
        QTest::newRow("utf-16be with mark") << utf16(plain, false, true) << tsql << true;
        // The newlines are replaced before encoding, so the CR LF pairs are themselves in UTF-16.
        QTest::newRow("utf-16 with mark, crlf") << utf16(QByteArray(plain).replace("\n", "\r\n"),
                                                          true, true)
                                                 << tsql << true;
    }

    // Lines end with "\n", "\r\n" or "\r" alone, and read alike (line numbers included).
    void lineEnds_data() {
        // The same text is read with each kind of line end.
        QTest::addColumn<QByteArray>("end");
        QTest::newRow("lf") << QByteArray("\n");
        QTest::newRow("crlf") << QByteArray("\r\n");
        QTest::newRow("cr") << QByteArray("\r");
    }
    void lineEnds() {
        QFETCH(QByteArray, end);
        const QByteArray text = "Location,Frequency,Comment" + end + "# a comment" + end +
                                "3,446.1,\"two" + end + "lines\"" + end + "5,446.2," + end;
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY2(plan.ok(), qPrintable(plan.errorEnglish));
        QCOMPARE(plan.rows.size(), 3);
        QVERIFY(plan.rows.at(0).skipped);
        QCOMPARE(plan.rows.at(0).line, 2);
        QCOMPARE(plan.rows.at(1).line, 3);
        // Locations 3 and 5 are both in 1..16 and distinct, so Auto places by Location.
        QCOMPARE(plan.rows.at(1).channel, 3);
        QCOMPARE(plan.rows.at(2).line, 5);
        QCOMPARE(plan.rows.at(2).channel, 5);
        QCOMPARE(plan.takenCount(), 2);
    }

    // A quote that is never closed refuses its own row (its first line) and no other.
    void unclosedQuote_data() {
        // Each case gives the expected first line of each row and the channel it takes.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QList<int>>("lines");     // lines of the rows
        QTest::addColumn<QList<int>>("channels");  // 0: not taken
        QTest::newRow("runs to the end")
            << QByteArray("Location,Frequency,Comment\n1,446.1,\"open\n2,446.2,ok\n3,446.3,\n")
            << QList<int>{2, 3, 4} << QList<int>{0, 2, 3};
        QTest::newRow("closed by a quote inside a later field")
            << QByteArray("Location,Frequency,Comment\n1,446.1,\"open\n2,446.2,ok\n"
                          "3,446.3,say \"hi\"\n")
            << QList<int>{2, 3, 4} << QList<int>{0, 2, 3};
        QTest::newRow("a closed quote over two lines stays one field")
            << QByteArray("Location,Frequency,Comment\n1,446.1,\"two\nlines\"\n2,446.2,ok\n")
            << QList<int>{2, 4} << QList<int>{1, 2};
    }
    void unclosedQuote() {
        QFETCH(QByteArray, text);
        QFETCH(QList<int>, lines);
        QFETCH(QList<int>, channels);
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY2(plan.ok(), qPrintable(plan.errorEnglish));
        QList<int> gotLines;
        QList<int> gotChannels;
        for (const PlanRow& row : plan.rows) {
            gotLines << row.line;
            gotChannels << (row.taken ? row.channel : 0);
            // Every refused row in these cases is the one with the open quote; its Location field
            // still reads as "1".
            if (!row.taken) {
                QCOMPARE(row.location, QStringLiteral("1"));
                QCOMPARE(row.reasonEnglish, QStringLiteral("A quote opened in this row is never closed"));
                QCOMPARE(row.reasonChinese, QStringLiteral("该行中的引号没有闭合"));
            }
        }
        QCOMPARE(gotLines, lines);
        QCOMPARE(gotChannels, channels);
    }

    // A decimal comma in a text separated by commas makes one field too many: the row is
    // refused instead of read as another frequency.
    void decimalCommaInCommaText() {
        // Row 7's decimal comma splits the frequency into a third field; the refusal does not stop
        // row 8.
        const ImportPlan plan = planImport(QByteArray("Location,Frequency\n7,446,00625\n8,446.1\n"),
                                           erasedImage(), kUhf, Placement::Auto, 1);
        QCOMPARE(plan.rows.size(), 2);
        QVERIFY(!plan.rows.at(0).taken);
        QCOMPARE(plan.rows.at(0).reasonEnglish, QStringLiteral("The row has 3 fields, the header only 2"));
        QCOMPARE(plan.rows.at(0).reasonChinese, QStringLiteral("该行有 3 个字段，而标题行只有 2 个"));
        QVERIFY(plan.rows.at(1).taken);
    }

    // Every line that is not a row is listed with why; only a "#" in the first column makes a
    // comment.
    void skippedLinesListed() {
        const QByteArray text = "# exported on Monday\nLocation,Frequency\n\n1,446.1\n,\n"
                                " # not a comment,446.2\n#2,446.3\n";
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY2(plan.ok(), qPrintable(plan.errorEnglish));
        QStringList seen;
        for (const PlanRow& row : plan.rows)
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(row.line)
                        .arg(row.skipped ? "skipped" : row.taken ? "taken" : "refused")
                        .arg(row.reasonEnglish, row.reasonChinese);
        QCOMPARE(seen, (QStringList{"1 skipped Comment line 注释行", "3 skipped Empty row 空行",
                                    "4 taken  ", "5 skipped Empty row 空行", "6 taken  ",
                                    "7 skipped Comment line 注释行"}));
        QCOMPARE(plan.rowCount(), 2);
        QVERIFY(!plan.byLocation);  // " # not a comment" is no channel number
    }

    void utf16WithoutMark() {
        // Little-endian UTF-16 without a mark is refused as a whole, so the plan holds no rows.
        const ImportPlan plan = planImport(utf16("Location,Frequency\n1,446.1\n", true, false),
                                           erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY(!plan.ok());
        QVERIFY(plan.rows.isEmpty());
        QCOMPARE(plan.errorEnglish, QStringLiteral("The text is UTF-16 without a byte-order mark.\n"
                                                   "Save it as UTF-8, or as UTF-16 with a byte-order mark."));
        QVERIFY(plan.errorChinese.startsWith(QStringLiteral("文本是没有字节顺序标记的 UTF-16。")));
    }

    // A row over an existing channel keeps what the text does not name; what it names wins.
    void replacingKeepsWhatTheTextLeavesOut_data() {
        // Each row gives the text, the expected "more" preview text and whether power ends up
        // high.
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("more");
        QTest::addColumn<bool>("high");
        // Only Frequency is named, so the old busy lock, scramble (stored 3, shown as Scramble 4),
        // compand, special code and low power all stay.
        QTest::newRow("nothing named")
            << QByteArray("Location,Frequency\n3,446.1\n")
            << "Busy lock-out: Carrier, Scramble 4, Compand, Special code" << false;
        // A named Power of 5.0W gives high power; the other old settings stay.
        QTest::newRow("power named")
            << QByteArray("Location,Frequency,Power\n3,446.1,5.0W\n")
            << "Busy lock-out: Carrier, Scramble 4, Compand, Special code" << true;
        // An empty Power cell under a named Power column still gives high. The comment words
        // switch each remaining option off, so the preview text is empty.
        QTest::newRow("everything named")
            << QByteArray("Location,Frequency,Power,Comment\n3,446.1,,"
                          "busy=none scramble=off compand=off code=normal\n")
            << "" << true;
        // Naming scramble=2 and busy=qt replaces only those two. Compand and special code stay,
        // and with Power unnamed the old low power stays.
        QTest::newRow("scramble type named")
            << QByteArray("Location,Frequency,Comment\n3,446.1,scramble=2 busy=qt\n")
            << "Busy lock-out: QT/DQT, Scramble 2, Compand, Special code" << false;
    }
    void replacingKeepsWhatTheTextLeavesOut() {
        QFETCH(QByteArray, text);
        QFETCH(QString, more);
        QFETCH(bool, high);
        ImageBytes image = erasedImage();
        // Channel 3 exists before the import, so the row replaces it.
        putChannel(image, 3, 44000000, 44000000, "D023N", "D023N");
        // Record index 2 is channel 3; its options are set to non-default values to see which
        // survive.
        ChannelRecord old(image, 2);
        old.setBusyLock(BusyLockCarrier);
        old.setScramble(true);
        old.setScrambleType(3);
        old.setCompand(true);
        old.setSpecialCode(true);
        old.setHighPower(false);
        const ImportPlan plan = planImport(text, image, kUhf, Placement::Auto, 1);
        QCOMPARE(plan.takenCount(), 1);
        const PlanRow& row = plan.rows.first();
        QVERIFY(row.replaces);
        QCOMPARE(moreText(row.settings, true), more);  // what the preview shows
        QCOMPARE(row.settings.highPower, high);
        applyImport(plan, image);
        // Applying writes exactly the settings the preview showed.
        QCOMPARE(readChannelSettings(image, 3).value(), row.settings);
        // A new channel gets the defaults instead.
        const ImportPlan fresh = planImport(text, erasedImage(), kUhf, Placement::Auto, 1);
        QCOMPARE(moreText(fresh.rows.first().settings, true),
                 more.contains(QLatin1String("QT/DQT")) ? QStringLiteral("Busy lock-out: QT/DQT, Scramble 2")
                                                        : QString());
    }

    // A paste keeps the gaps between the Locations it carries, from the start channel on.
    void pasteKeepsGaps_data() {
        // Each case gives the Locations of the rows, the start channel, whether the gaps are kept
        // and the channel each row takes.
        QTest::addColumn<QByteArray>("locations");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("keepsGaps");
        QTest::addColumn<QList<int>>("channels");  // per row, 0 = not taken
        // The lowest Location goes to the start channel and the others keep their distance from
        // it: 1, 2, 4, 5 become 10, 11, 13, 14.
        QTest::newRow("copied 1-5 without 3, pasted at 10")
            << QByteArray("1 2 4 5") << 10 << true << QList<int>{10, 11, 13, 14};
        // Location 6 would land on 17, past the last channel, so that row takes none.
        QTest::newRow("past 16") << QByteArray("1 4 6") << 12 << true << QList<int>{12, 15, 0};
        // The order in the text does not matter: Location 7 is the lowest and goes to 1, so 9 goes
        // to 3.
        QTest::newRow("unordered") << QByteArray("9 7") << 1 << true << QList<int>{3, 1};
        // One Location that is not a number drops the gaps, and the rows fill 10, 11 and 12 in
        // order.
        QTest::newRow("no usable Locations, in order")
            << QByteArray("2 x 5") << 10 << false << QList<int>{10, 11, 12};
    }
    void pasteKeepsGaps() {
        QFETCH(QByteArray, locations);
        QFETCH(int, start);
        QFETCH(bool, keepsGaps);
        QFETCH(QList<int>, channels);
        QByteArray text = "Location,Frequency\n";
        for (const QByteArray& location : locations.split(' ')) text += location + ",446.1\n";
        // Every row has the same valid frequency, so placement alone decides the channels.
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::KeepGaps, start);
        QCOMPARE(plan.keepsGaps, keepsGaps);
        // KeepGaps never places by Location, even when every Location lies in 1..16.
        QVERIFY(!plan.byLocation);
        QList<int> got;
        for (const PlanRow& row : plan.rows) got << (row.taken ? row.channel : 0);
        QCOMPARE(got, channels);
    }
    void pasteOfCopiedChannels() {
        ImageBytes image = erasedImage();
        // Receive-only channels 12.5 kHz apart: n * 1250 is in 10 Hz units, so channel 4 sits at
        // 446.05000 MHz.
        for (const int n : {1, 2, 4, 5}) putChannel(image, n, 44600000 + n * 1250, 0, "None", "None");
        putChannel(image, 12, 44000000, 44000000, "None", "None");
        // Channel 3 is erased, so the copied text has four rows with a gap at Location 3.
        const QByteArray copied = exportChannelsCsv(image, {1, 2, 3, 4, 5});
        const ImportPlan plan = planImport(QString::fromUtf8(copied), image, kUhf,
                                           Placement::KeepGaps, 10);
        // The gap at 12 is kept, so the existing channel 12 is not a target.
        QCOMPARE(plan.targetChannels(), (QList<int>{10, 11, 13, 14}));
        const QByteArray twelve = recordBytes(image, 12);
        applyImport(plan, image);
        // Channel 12 keeps every byte because no row was placed on it.
        QCOMPARE(recordBytes(image, 12), twelve);
        // Each copy lands 9 channels up and is byte-identical to its source.
        for (const int n : {1, 2, 4, 5})
            QCOMPARE(recordBytes(image, n + 9), recordBytes(image, n));
    }

    // A large text plans only what can be shown: every taken row, a bounded number of the
    // others, and a count of the rest.
    void largeTextsStayBounded_data() {
        // One row repeated 100000 times, either valid or refused; rows past the 16 channels are
        // not taken.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<int>("taken");
        QTest::newRow("rows that fit") << QByteArray("446.1") << 16;
        QTest::newRow("rows that do not") << QByteArray("x") << 0;
    }
    void largeTextsStayBounded() {
        QFETCH(QByteArray, row);
        QFETCH(int, taken);
        // Far more rows than can be listed, to test the bound.
        const int count = 100000;
        QByteArray text = "Frequency\n";
        for (int k = 0; k < count; ++k) text += row + '\n';
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::Sequential, 1);
        QVERIFY(plan.ok());
        QCOMPARE(plan.takenCount(), taken);
        // The list holds every taken row plus kMostListedRows of the others.
        QCOMPARE(plan.rows.size(), taken + ImportPlan::kMostListedRows);
        QCOMPARE(plan.rowCount(), count);
        // unlistedRows counts the rows that are read but not listed.
        QCOMPARE(plan.unlistedRows, count - int(plan.rows.size()));
        QCOMPARE(plan.rows.last().line, int(plan.rows.size()) + 1);
    }

    void terminalTextEscapesControls() {
        // ESC, tab, CR, LF, DEL and U+0085 are escaped, while printable text, including CJK
        // characters, passes unchanged.
        QCOMPARE(terminalText(QStringLiteral("a\x1b[31mb\tc\r\nd\x7f\u0085e 中")),
                 QStringLiteral("a\\x1b[31mb\\tc\\r\\nd\\x7f\\x85e 中"));
    }
    void foreignFiles() {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, expected);
        QFETCH(bool, wide);
        // kWideOpen admits the 145 and 146 MHz rows, and Sequential from 1 puts every row on
        // channel 1 whatever its Location.
        const ImportPlan plan = planImport(text, erasedImage(), kWideOpen, Placement::Sequential, 1);
        QVERIFY2(plan.ok(), qPrintable(plan.errorEnglish));
        const QList<PlanRow> rows = channelRows(plan);
        QCOMPARE(rows.size(), 1);
        const PlanRow& row = rows.first();
        QVERIFY2(row.taken, qPrintable(row.reasonEnglish));
        QCOMPARE(row.channel, 1);
        QCOMPARE(rowTexts(row.settings, true, kPoint), expected);
        // Compared apart from the texts, since the spacing also shows as 12.5K or 25K in the grid
        // texts.
        QCOMPARE(row.settings.wide, wide);
    }

    void commentWordsAndMore() {
        // Known comment words are read and the other words ("own words") are left alone without
        // refusing the row.
        const ImportPlan plan = planImport(
            QByteArray("Frequency,Comment\n446.1,busy=carrier scramble=3 compand=on "
                       "code=special own words\n"),
            erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY(plan.rows.value(0).taken);
        QCOMPARE(moreText(plan.rows.first().settings, true),
                 QStringLiteral("Busy lock-out: Carrier, Scramble 3, Compand, Special code"));
        // The second argument of moreText chooses the language: true gives the English text, false
        // the Chinese one.
        QCOMPARE(moreText(plan.rows.first().settings, false),
                 QStringLiteral("繁忙锁定：载波，扰频 3，压扩，特殊码"));
    }

    // Rows that cannot be taken, and why (both languages).
    void refusals_data() {
        // Each row is read under the full export header; the band is kUhf, 400-480 MHz.
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        // 146.52 MHz is below 400.
        QTest::newRow("below band") << QByteArray("1,,146.520000,,0,,,,,,,,FM")
                                    << "Receive frequency 146.520000 MHz is outside the band 400-480 MHz"
                                    << "接收频率 146.520000 MHz 超出频段 400-480 MHz";
        // 479 + 5 gives a transmit of 484 MHz, above 480, although the receive lies inside the
        // band.
        QTest::newRow("transmit above band")
            << QByteArray("1,,479.000000,+,5.000000,,,,,,,,FM")
            << "Transmit frequency 484.000000 MHz is outside the band 400-480 MHz"
            << "发射频率 484.000000 MHz 超出频段 400-480 MHz";
        QTest::newRow("AM") << QByteArray("1,,446.000000,,0,,,,,,,,AM")
                            << "Mode AM is not FM or NFM" << "模式 AM 不是 FM 或 NFM";
        // 19.9 Hz under Tone, in rToneFreq, is one step below the lowest accepted tone.
        QTest::newRow("ctcss low") << QByteArray("1,,446.000000,,0,Tone,19.9,,,,,,FM")
                                   << "CTCSS tone 19.9 is outside 20.0..254.1 Hz in steps of 0.1 Hz"
                                   << "CTCSS 亚音 19.9 不在 20.0..254.1 Hz（步进 0.1 Hz）之内";
        // 254.2 Hz under TSQL, in cToneFreq, is one step above the highest.
        QTest::newRow("ctcss high") << QByteArray("1,,446.000000,,0,TSQL,,254.2,,,,,FM")
                                    << "CTCSS tone 254.2 is outside 20.0..254.1 Hz in steps of 0.1 Hz"
                                    << "CTCSS 亚音 254.2 不在 20.0..254.1 Hz（步进 0.1 Hz）之内";
        // 028 contains the digit 8, so it is none of the octal codes 000..777 built above.
        QTest::newRow("no such dcs") << QByteArray("1,,446.000000,,0,DTCS,,,028,NN,,,FM")
                                     << "The radio has no DCS code 028" << "本机没有 DCS 码 028";
        // The reason repeats the long code as written.
        QTest::newRow("long dcs code") << QByteArray("1,,446.000000,,0,DTCS,,,77777777777777,NN,,,FM")
                                       << "The radio has no DCS code 77777777777777"
                                       << "本机没有 DCS 码 77777777777777";
        // The last digit of 446.006255 is 5 Hz, which is not a whole number of 10 Hz steps.
        QTest::newRow("finer than 10 Hz")
            << QByteArray("1,,446.006255,,0,,,,,,,,FM")
            << "Frequency 446.006255 is finer than 10 Hz steps"
            << "Frequency 446.006255 不是 10 Hz 的整数倍";
        QTest::newRow("broken number") << QByteArray("1,,44x.5,,0,,,,,,,,FM")
                                       << "Frequency \"44x.5\" is not a number"
                                       << "Frequency 的值“44x.5”不是数字";
        QTest::newRow("broken offset") << QByteArray("1,,446.000000,+,abc,,,,,,,,FM")
                                       << "Offset \"abc\" is not a number"
                                       << "Offset 的值“abc”不是数字";
        // The row has a name but an empty Frequency field.
        QTest::newRow("no frequency") << QByteArray("1,name only,,,,,,,,,,,FM")
                                      << "No receive frequency" << "没有接收频率";
        QTest::newRow("duplex") << QByteArray("1,,446.000000,x,0,,,,,,,,FM")
                                << "Duplex \"x\" is not understood" << "Duplex 的值“x”无法识别";
        // The two reverse-squelch Tone values are refused with the same wording.
        QTest::newRow("reverse tone squelch")
            << QByteArray("1,,446.000000,,0,TSQL-R,,,,,,,FM")
            << "Tone TSQL-R: reverse squelch is not available on this radio"
            << "Tone TSQL-R：本机不支持反向静噪";
        QTest::newRow("reverse dcs squelch")
            << QByteArray("1,,446.000000,,0,DTCS-R,,,023,NN,,,FM")
            << "Tone DTCS-R: reverse squelch is not available on this radio"
            << "Tone DTCS-R：本机不支持反向静噪";
        // split with an empty Offset leaves no transmit frequency.
        QTest::newRow("split without offset")
            << QByteArray("1,,446.000000,split,,,,,,,,,FM")
            << "Duplex split has no transmit frequency" << "Duplex 为 split，但没有发射频率";
        // The decimal comma in "446,00625" splits it into two fields, so the row has one field
        // more than the header.
        QTest::newRow("more fields than the header")
            << QByteArray("1,,446,00625,,,,,,,,,FM,,,,,,,,,")
            << "The row has 22 fields, the header only 21" << "该行有 22 个字段，而标题行只有 21 个";
        QTest::newRow("polarity") << QByteArray("1,,446.000000,,0,DTCS,,,023,NX,,,FM")
                                  << "DtcsPolarity \"NX\" is not understood"
                                  << "DtcsPolarity 的值“NX”无法识别";
        QTest::newRow("power") << QByteArray("1,,446.000000,,0,,,,,,,,FM,,,lots")
                               << "Power \"lots\" is not understood" << "Power 的值“lots”无法识别";
        QTest::newRow("comment word")
            << QByteArray("1,,446.000000,,0,,,,,,,,FM,,,,scramble=9")
            << "Comment word \"scramble=9\" is not understood" << "备注中的“scramble=9”无法识别";
    }
    void refusals() {
        QFETCH(QByteArray, row);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        // Kept so the apply below can be shown to change nothing.
        const ImageBytes before = erasedImage();
        const ImportPlan plan = planImport(withHeader(row + "\n"), before, kUhf, Placement::Auto, 1);
        QVERIFY(plan.ok());
        QCOMPARE(plan.rows.size(), 1);
        QVERIFY(!plan.rows.first().taken);
        QCOMPARE(plan.rows.first().reasonEnglish, english);
        QCOMPARE(plan.rows.first().reasonChinese, chinese);
        // A fully refused text writes nothing.
        ImageBytes image = before;
        applyImport(plan, image);
        QVERIFY(image == before);
    }

    void unreadableTexts_data() {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("error");
        // An empty text counts as having no header line.
        QTest::newRow("empty") << QByteArray() << "The text has no header line with a Frequency column.";
        QTest::newRow("no frequency column") << QByteArray("Location,Name\n1,a\n")
                                             << "The text has no header line with a Frequency column.";
        // Blank and comment lines after the header leave no channel rows.
        QTest::newRow("header only") << kHeader + "\n\n# nothing\n" << "The text holds no channels.";
        // Lines of bare numbers have no header naming Frequency.
        QTest::newRow("plain words") << QByteArray("446.00625\n446.1\n")
                                     << "The text has no header line with a Frequency column.";
    }
    void unreadableTexts() {
        QFETCH(QByteArray, text);
        QFETCH(QString, error);
        const ImportPlan plan = planImport(text, erasedImage(), kUhf, Placement::Auto, 1);
        QVERIFY(!plan.ok());
        QCOMPARE(plan.errorEnglish, error);
        QVERIFY(!plan.errorChinese.isEmpty());
        QVERIFY(plan.rows.isEmpty());
    }

    // Where rows go: their Locations when all lie in 1..16, otherwise one after another from
    // the start channel; refused rows take no channel; beyond 16 nothing is taken.
    void placement_data() {
        // Channel 3 is filled before each case, so replaces must be true only on rows placed
        // there.
        QTest::addColumn<QByteArray>("locations");
        QTest::addColumn<int>("placement");
        QTest::addColumn<int>("start");
        QTest::addColumn<bool>("byLocation");
        QTest::addColumn<QList<int>>("channels");  // per row, 0 = not taken
        // All three Locations lie in 1..16 and are distinct, so each row goes to its Location and
        // start is ignored.
        QTest::newRow("by location") << QByteArray("7 3 16") << int(Placement::Auto) << 5 << true
                                     << QList<int>{7, 3, 16};
        // Location 0 is out of range, so every row goes in order from start 5.
        QTest::newRow("location 0") << QByteArray("0 1 2") << int(Placement::Auto) << 5 << false
                                    << QList<int>{5, 6, 7};
        // A repeated Location also drops placement by Location.
        QTest::newRow("location twice") << QByteArray("4 4") << int(Placement::Auto) << 1 << false
                                        << QList<int>{1, 2};
        // Sequential ignores the Locations: from 15 there is room for two rows, and the third
        // takes none.
        QTest::newRow("sequential") << QByteArray("7 3 16") << int(Placement::Sequential) << 15
                                    << false << QList<int>{15, 16, 0};
        // 100 and 101 are out of range. The "bad" row's 1.0 MHz is refused and uses no channel, so
        // 101 gets channel 3.
        QTest::newRow("refused row takes none")
            << QByteArray("100 bad 101") << int(Placement::Auto) << 2 << false
            << QList<int>{2, 0, 3};
    }
    void placement() {
        QFETCH(QByteArray, locations);
        QFETCH(int, placement);
        QFETCH(int, start);
        QFETCH(bool, byLocation);
        QFETCH(QList<int>, channels);
        QByteArray text = "Location,Frequency\n";
        for (const QByteArray& location : locations.split(' '))
            text += location + (location == "bad" ? ",1.0\n" : ",446.1\n");
        ImageBytes image = erasedImage();
        putChannel(image, 3, 44000000, 44000000, "None", "None");
        const ImportPlan plan =
            planImport(text, image, kUhf, Placement(placement), start);
        QCOMPARE(plan.byLocation, byLocation);
        QList<int> got;
        for (const PlanRow& row : plan.rows) got << (row.taken ? row.channel : 0);
        QCOMPARE(got, channels);
        for (const PlanRow& row : plan.rows)
            QCOMPARE(row.replaces, row.taken && row.channel == 3);
        // The row that finds no room past 16 says so.
        if (channels.endsWith(0) && !byLocation && start == 15)
            QCOMPARE(plan.rows.last().reasonEnglish, QStringLiteral("No channel left after channel 16"));
    }

    // Applying writes the planned channels' records and scan bits and nothing else; an
    // existing channel keeps bytes 14, 15, the radio's own bits of byte 13 and its scramble
    // type when the text names none.
    void applyWritesOnlyPlannedChannels() {
        ImageBytes image = erasedImage();
        // Channel 2 exists with D023N on both sides before the import.
        putChannel(image, 2, 44000000, 44000000, "D023N", "D023N");
        ChannelRecord old(image, 1);
        // A scramble type and a byte 14 and 15 pattern that the text cannot name, to see them
        // kept.
        old.setScrambleType(5);
        old.setByte(13, old.byte(13) | 0xE0);
        old.setByte(14, 0x12);
        old.setByte(15, 0x34);
        // Copy taken after channel 2 is set up, so the comparison shows only what applyImport
        // changed.
        const ImageBytes before = image;
        // Row 2 names narrow, low and skip; row 9 names wide, high and no skip.
        const ImportPlan plan = planImport(
            QByteArray("Location,Frequency,Mode,Power,Skip\n2,446.00625,NFM,Low,S\n"
                       "9,446.1,FM,High,\n"),
            image, kUhf, Placement::Auto, 1);
        QCOMPARE(plan.targetChannels(), (QList<int>{2, 9}));
        applyImport(plan, image);
        // Every byte outside records 2 and 9 and the two scan-add bytes must equal the copy taken
        // before applying.
        for (int i = 0; i < image::kSize; ++i) {
            const bool inPlanned = (i >= ChannelRecordOffset(1) && i < ChannelRecordOffset(2)) ||
                                   (i >= ChannelRecordOffset(8) && i < ChannelRecordOffset(9)) ||
                                   i == image::kScanAddBits || i == image::kScanAddBits + 1;
            if (!inPlanned) QCOMPARE(image[i], before[i]);
        }
        const ChannelRecord two(image, 1);
        QCOMPARE(two.scrambleType(), 5);
        QCOMPARE(two.byte(13), uint8_t(0xE0));  // low power, normal code, own bits kept
        QCOMPARE(two.byte(14), uint8_t(0x12));
        QCOMPARE(two.byte(15), uint8_t(0x34));
        // The text names no tone and the old D023N is not kept, unlike the scramble type: the
        // decode becomes None.
        QVERIFY(two.decodeTone() == tones::kNone);
        // Skip "S" clears channel 2's scan bit, and an empty Skip sets channel 9's.
        QVERIFY(!ScanBitIsSet(image, 2));
        QVERIFY(ScanBitIsSet(image, 9));
        const ChannelRecord nine(image, 8);
        // New channel 9 asks for FM and High, and its flag and option bytes equal the new-channel
        // constants.
        QCOMPARE(nine.byte(12), record::kNewChannelFlags);
        QCOMPARE(nine.byte(13), record::kNewChannelOptions);
        // Both channels show their frequency with five decimals, including the 6.25 kHz step of
        // channel 2.
        QCOMPARE(ShownFrequencyText(image, ChannelRecordOffset(8), kPoint), QStringLiteral("446.10000"));
        QCOMPARE(ShownFrequencyText(image, ChannelRecordOffset(1), kPoint), QStringLiteral("446.00625"));
    }
};
KORVA_TEST(ChannelCsvImportTest);

#include "channel_csv_test.moc"
