// korva77-cli without a radio: info on data files, the exit statuses of usage and file
// errors, help and version, the language of its messages, and what it links.
#include <QTest>
#include <memory>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "cli_runner.h"
#include "core/data_files.h"
#include "functions/function_setup.h"
#include "functions/key_assignment.h"
#include "plans/channel_csv.h"
#include "support/test_registry.h"

using namespace clitest;

namespace {

// A plan with a narrow low-power channel with tones, a duplex channel, a receive-only one,
// two keys, a few functions and a pending new password.
QByteArray planFile() {
    // Starts from the default image, so every channel, key and function that the lambda and the
    // lines below leave alone keeps its default bytes; later tests compare against defaultImage()
    // on that basis.
    ImageBytes image = defaultImage();
    // The decimal separator handed to every frequency and tone text conversion, so the plan parses
    // the same way whatever the locale.
    const QString dot = QStringLiteral(".");
    // Fills channel number n (1-based) in place. An empty tx string makes the channel
    // receive-only, and decode and encode are tone texts such as "67.0", "D023N" or "None".
    auto channel = [&](int n, const char* rx, const char* tx, const char* decode,
                       const char* encode, bool high, bool wide, bool scan) {
        // The record helpers take a 0-based index, while WriteScanBit below takes the 1-based
        // channel number n, so both forms are needed.
        const int c = n - 1;
        // New-channel defaults go in first, so that bytes the later setters do not touch are a
        // fresh channel's and not leftovers of the default image.
        ApplyNewChannelDefaults(image, c);
        StoreFrequencyText(image, ChannelRecordOffset(c) + record::kRxFrequency,
                           QString::fromLatin1(rx), dot);
        // With no transmit text the transmit field is erased rather than stored. Channel 16 relies
        // on this, and info then shows its Tx Frequency cell empty.
        if (*tx)
            StoreFrequencyText(image, ChannelRecordOffset(c) + record::kTxFrequency,
                               QString::fromLatin1(tx), dot);
        else
            EraseTransmit(image, c);
        // The record is built after the raw frequency stores, so its setters work on the same
        // image and the frequencies stay intact.
        ChannelRecord record(image, c);
        // Only the tone word of the parse result is used; the texts given here are all ones the
        // info test expects to see again unchanged.
        record.setDecodeTone(
            ToneWordFromText(QString::fromLatin1(decode), NumberReading::Leading, dot).word);
        record.setEncodeTone(
            ToneWordFromText(QString::fromLatin1(encode), NumberReading::Leading, dot).word);
        record.setHighPower(high);
        record.setWideSpacing(wide);
        WriteScanBit(image, n, scan);
    };
    channel(1, "446.00625", "446.00625", "67.0", "D023N", false, false, true);
    channel(2, "462.55000", "467.55000", "None", "None", true, true, false);
    channel(16, "446.10000", "", "D754I", "None", true, false, true);
    // Two key functions are packed into one byte, one per nibble. The info test expects Scan, the
    // low nibble, as PF1 and Alarm, the high nibble, as PF2.
    image[keys::kAssignment] = uint8_t(int(KeyFunction::Alarm) << 4 | int(KeyFunction::Scan));
    // Option index 4 of the time-out timer list is what the info test expects to see shown as "60"
    // seconds.
    writeOptionList(image, OptionList::TimeOutTimer, 4);
    writeOptionList(image, OptionList::VoicePrompt, int(VoicePrompt::English));
    writeOptionCheck(image, OptionCheck::Roger, true);

    // The pending new password lives in the global state; saving it before SoftwareData is read
    // means the record written into the file carries it, which is what info's last line, "New
    // password pending: yes", checks.
    GlobalState state;
    state.SoftwareData = defaultSoftwareRecord();
    state.NewPassword = QStringLiteral("1234");
    state.NewPasswordPending = true;
    saveSoftwareData(state);
    return dataFileBytes(image, state.SoftwareData);
}

// The cells of a table row, cut at the columns where the header's captions begin.
QStringList cells(const QString& header, const QString& row, const QStringList& captions) {
    // Cuts the row at the positions where the captions start in the header, so a cell is read from
    // the column its caption sits over.
    QStringList result;
    for (int i = 0; i < captions.size(); ++i) {
        // indexOf finds the first match, so each caption must not appear earlier in the header;
        // "CH" is safe because the "Channel Spacing" caption uses a different case.
        const int start = header.indexOf(captions[i]);
        // The last caption has no successor, so end is -1 and the cell runs to the end of the row.
        // For example, if "CH" starts at 0 and "Rx Frequency" at 4, the first cell is row.mid(0,
        // 4).trimmed(), e.g. "1".
        const int end = i + 1 < captions.size() ? header.indexOf(captions[i + 1]) : -1;
        // Trimming strips the padding spaces, so a blank column, such as the Tx Frequency of a
        // receive-only channel, yields an empty string rather than spaces.
        result << row.mid(start, end < 0 ? -1 : end - start).trimmed();
    }
    return result;
}

}  // namespace

// Tests of korva77-cli that need no radio. Every slot runs against a fresh CliHome made in init
// and dropped in cleanup, so files and settings written by one test never reach the next.
class CliFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A new home for each test; the tests write their files into it and run the program with
        // it as context.
        h = std::make_unique<CliHome>();
        QVERIFY(h->isValid());
    }
    void cleanup() { h.reset(); }

    // Runs info on planFile() and checks the header lines, the channel table cell by cell, the
    // function and key sections, and the pending password line.
    void infoShowsWhatThePagesShow() {
        QVERIFY(writeFile(h->path("plan.rdat"), planFile()));
        const RunResult result = h->run({"info", h->path("plan.rdat")});
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        const QStringList lines = result.outText().split(QLatin1Char('\n'));
        // The file is given as an absolute path, yet the first line shows only its name,
        // plan.rdat.
        QCOMPARE(lines.value(0), QStringLiteral("File: plan.rdat"));
        QCOMPARE(lines.value(1), QStringLiteral("Model: UHF 400-480MHz"));

        // The table title must be found and must not be the first line; table > 0 covers both
        // cases, since indexOf gives -1 when it is missing.
        const int table = lines.indexOf(QStringLiteral("Channel Information"));
        QVERIFY(table > 0);
        const QStringList captions{
            "CH",       "Rx Frequency", "Tx Frequency",   "CTCSS/DCS Decode", "CTCSS/DCS Encode",
            "Tx Power", "Scan Add",     "Channel Spacing"};
        const QString header = lines.value(table + 1);
        // simplified() collapses the padding between columns, so this checks the captions, their
        // order and that no other column exists, without fixing the widths.
        QCOMPARE(header.simplified(), captions.join(QLatin1Char(' ')));
        QCOMPARE(cells(header, lines.value(table + 2), captions),
                 (QStringList{"1", "446.00625", "446.00625", "67.0", "D023N", "Low", "Add",
                              "12.5K(Narrow)"}));
        QCOMPARE(cells(header, lines.value(table + 3), captions),
                 (QStringList{"2", "462.55000", "467.55000", "None", "None", "High", "Delete",
                              "25K(Wide)"}));
        // Rows follow the header one per channel: channel n sits at table + 1 + n, so channel 3 is
        // table + 4 and channel 16 is table + 17, and all 16 channels are listed.
        QCOMPARE(lines.value(table + 4), QStringLiteral("3"));  // empty channels: the number
        QCOMPARE(
            cells(header, lines.value(table + 17), captions),
            (QStringList{"16", "446.10000", "", "D754I", "None", "High", "Add", "12.5K(Narrow)"}));

        const QString text = result.outText();
        // Option 4 of the time-out timer is expected as 60 seconds, and Function Setup must start
        // right after a blank line.
        QVERIFY(text.contains(QStringLiteral("\nFunction Setup\n  Time Out Timer(TOT)[s]:  60\n")));
        QVERIFY(text.contains(QStringLiteral("  Voice Prompt:            English\n")));
        QVERIFY(text.contains(QStringLiteral("  Roger:                   on\n")));
        QVERIFY(text.contains(QStringLiteral("  Freq Hopping:            off\n")));
        QVERIFY(text.contains(QStringLiteral("\nKey Setting\n  PF1: Scan\n  PF2: Alarm\n")));
        // endsWith pins the pending password line as the very last output, after the key section.
        QVERIFY(text.endsWith(QStringLiteral("\nNew password pending: yes\n")));
        // A successful info writes nothing at all to standard error.
        QCOMPARE(result.err, QByteArray());
    }

    void infoOfAnUnknownBand() {
        // Data file offsets are the image offset plus 16, since the image starts 16 bytes into the
        // file.
        QByteArray bytes = dataFileBytes(defaultImage(), defaultSoftwareRecord());
        // The model says VHF while the band code belongs to UHF; info must still exit 0 and report
        // the mismatch instead of refusing the file.
        bytes[16 + image::kModelByte] = char(image::kModelVhf);
        bytes[16 + image::kBandCode] = char(0x93);  // a UHF code on a VHF radio
        QVERIFY(writeFile(h->path("odd.rdat"), bytes));
        const RunResult result = h->run({"info", h->path("odd.rdat")});
        QCOMPARE(result.status, 0);
        QCOMPARE(result.outText().split(QLatin1Char('\n')).value(1),
                 QStringLiteral("Model: VHF, band code 0x93 (not a band of the model)"));
    }

    // export: the channel plan as CSV on standard output or into a file.
    void exportPlan_data() {
        // Each row gives the extra arguments after "export plan.rdat": none and "-o -" must both
        // write the CSV to standard output, "-o plan.csv" writes a file.
        QTest::addColumn<QStringList>("output");
        QTest::newRow("standard output") << QStringList{};
        QTest::newRow("dash") << QStringList{"-o", "-"};
        QTest::newRow("file") << QStringList{"-o", "plan.csv"};
    }
    void exportPlan() {
        QFETCH(QStringList, output);
        QVERIFY(writeFile(h->path("plan.rdat"), planFile()));
        const RunResult result = h->run(QStringList{"export", "plan.rdat"} + output);
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        // Only the file case has the CSV on disk; the other two rows take it from the captured
        // standard output.
        const QByteArray csv = output.contains(QStringLiteral("plan.csv"))
                                   ? readFile(h->path("plan.csv"))
                                   : result.out;
        const QList<QByteArray> lines = csv.split('\n');
        QCOMPARE(lines.size(), 5);  // header, three channels, the final newline
        // The header must be exactly the library's csvHeader() joined by commas, so import can
        // read what export writes.
        QCOMPARE(lines[0], csvHeader().join(QLatin1Char(',')).toUtf8());
        // Channel 1 transmits on its receive frequency, hence the empty Duplex and 0.000000
        // Offset; its CTCSS decode with a DCS encode is expected as Tone "Cross".
        QVERIFY2(lines[1].startsWith("1,,446.006250,,0.000000,Cross,"), lines[1].constData());
        // lines[3] is channel 16 because the empty channels 3 to 15 get no row; being
        // receive-only, its Duplex is "off".
        QVERIFY2(lines[3].startsWith("16,,446.100000,off,"), lines[3].constData());
        // Standard error is only checked when the CSV goes to standard output; writing a file may
        // print a note.
        if (!output.contains(QStringLiteral("plan.csv"))) QCOMPARE(result.err, QByteArray());
    }

    // import and export carry every channel there and back.
    void importWhatExportWrote() {
        // Round trip: export planFile() to CSV, import it without --base, then compare the channel
        // bytes with the original.
        QVERIFY(writeFile(h->path("plan.rdat"), planFile()));
        QCOMPARE(h->run({"export", "plan.rdat", "-o", "plan.csv"}).status, 0);
        const RunResult result = h->run({"import", "plan.csv", "-o", "again.rdat"});
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        // The import note lists the channels that were filled, in order, and the output file's
        // name.
        QCOMPARE(result.errText(),
                 QStringLiteral("imported 3 rows into channels 1,2,16 of again.rdat"));
        const QByteArray again = readFile(h->path("again.rdat"));
        const QByteArray plan = planFile();
        // All 16 channel records are compared byte for byte, the empty ones too, so import must
        // leave unfilled channels exactly as the default image has them.
        for (int c = 0; c < 16; ++c) {
            const int offset = 16 + ChannelRecordOffset(c);
            QCOMPARE(again.mid(offset, 16), plan.mid(offset, 16));
        }
        // The scan-add flags take one bit per channel, 16 bits in 2 bytes, and must survive the
        // CSV round trip as well.
        QCOMPARE(again.mid(16 + image::kScanAddBits, 2), plan.mid(16 + image::kScanAddBits, 2));
        // Everything else is the default image's, with the default record.
        QCOMPARE(again.mid(16 + image::kFunctionFirst, 40),
                 imageBytes(defaultImage()).mid(image::kFunctionFirst, 40));
    }

    // Placement by Location, in file order from --start, over a base file whose other bytes
    // and record stay; refused rows are listed and, without --partial, nothing is written.
    void importPlacesRows_data() {
        // Each row gives a CSV, extra options, the expected exit status, the channels written and
        // the "korva77-cli: " error lines expected on standard error.
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QStringList>("options");
        QTest::addColumn<int>("status");
        QTest::addColumn<QList<int>>("channels");  // channels that receive 446.1 + n * 0.0125
        QTest::addColumn<QStringList>("errors");
        // Without --start, rows go to their Location: 446.1125 to channel 5 and 446.1250 to
        // channel 9.
        const QByteArray rows = "Location,Frequency\n5,446.1125\n9,446.1250\n";
        QTest::newRow("by Location")
            << rows << QStringList{} << 0 << QList<int>{5, 9} << QStringList{};
        // --start 15 ignores Location and fills channels in file order from 15, so the two rows
        // land on 15 and 16.
        QTest::newRow("from --start")
            << rows << QStringList{"--start", "15"} << 0 << QList<int>{15, 16} << QStringList{};
        const QByteArray refused = "Location,Frequency\n1,446.1125\n2,146.0\n3,abc\n";
        const QStringList reasons{
            "korva77-cli: plan.csv: line 3 (Location 2) not taken: Receive frequency "
            "146.000000 MHz is outside the band 400-480 MHz",
            "korva77-cli: plan.csv: line 4 (Location 3) not taken: Frequency \"abc\" is not a "
            "number"};
        // Without --partial any refused row blocks the whole write: status 5 (input refused), no
        // channels and a final summary line.
        QTest::newRow("refused rows")
            << refused << QStringList{} << 5 << QList<int>{}
            << reasons + QStringList{
                             "korva77-cli: plan.csv: 2 rows not taken; nothing "
                             "written (--partial writes the others)"};
        // With --partial the good row reaches channel 1 and the status is 0; the reasons are still
        // listed, but the "nothing written" summary is not.
        QTest::newRow("refused rows, --partial")
            << refused << QStringList{"--partial"} << 0 << QList<int>{1} << reasons;
        // With no Location column the message has no "(Location n)". --start 16 leaves room for
        // one row only, so the second one is refused.
        QTest::newRow("beyond channel 16")
            << QByteArray("Frequency\n446.1125\n446.125\n") << QStringList{"--start", "16"} << 5
            << QList<int>{}
            << QStringList{
                   "korva77-cli: plan.csv: line 3 not taken: No channel left after channel 16",
                   "korva77-cli: plan.csv: 1 row not taken; nothing written (--partial "
                   "writes the others)"};
    }
    void importPlacesRows() {
        QFETCH(QByteArray, csv);
        QFETCH(QStringList, options);
        QFETCH(int, status);
        QFETCH(QList<int>, channels);
        QFETCH(QStringList, errors);
        // The base is the full plan, so channels 1, 2 and 16, the functions and the record give
        // the base something to keep.
        const QByteArray base = planFile();
        QVERIFY(writeFile(h->path("base.rdat"), base));
        QVERIFY(writeFile(h->path("plan.csv"), csv));
        const RunResult result = h->run(
            QStringList{"import", "plan.csv", "--base", "base.rdat", "-o", "out.rdat"} + options);
        QCOMPARE(result.status, status);
        const QStringList lines = result.errText().split(QLatin1Char('\n'));
        // filter keeps only prefixed lines, so the plain "imported ..." note does not count
        // against the expected errors.
        QCOMPARE(lines.filter(QStringLiteral("korva77-cli: ")), errors);
        const QByteArray out = readFile(h->path("out.rdat"));
        if (channels.isEmpty()) {
            // A missing output file is expected to read back as empty, which here stands for
            // nothing having been written.
            QCOMPARE(out, QByteArray());  // nothing written
            return;
        }
        // The 1024 image bytes that follow the 16-byte header are copied out so the library can
        // render a channel's frequency.
        ImageBytes image{};
        std::copy(out.begin() + 16, out.begin() + 16 + 1024, image.begin());
        for (int n = 1; n <= 16; ++n) {
            const int index = channels.indexOf(n);
            // Placed channels are checked through the frequency as shown. For example, in "from
            // --start" channel 16 has index 1: 446.1125 + 1 * 0.0125 = 446.125, formatted
            // "446.12500".
            const QString shown = ShownFrequencyText(image, ChannelRecordOffset(n - 1), ".");
            if (index >= 0)
                QCOMPARE(shown, QString::number(446.1125 + index * 0.0125, 'f', 5));
            else
                QCOMPARE(out.mid(16 + ChannelRecordOffset(n - 1), 16),
                         base.mid(16 + ChannelRecordOffset(n - 1), 16));
        }
        // The function area comes from the base and not from the default image.
        QCOMPARE(out.mid(16 + image::kFunctionFirst, 40), base.mid(16 + image::kFunctionFirst, 40));
        // The last 17 bytes of a data file hold the software record, which import must take from
        // the base unchanged.
        QCOMPARE(out.right(17), base.right(17));  // the base's record
    }

    // Lines that are not rows are noted with why; text from the file reaches the terminal with
    // its control characters escaped.
    void importListsSkippedLinesAndEscapesText() {
        // File lines: 1 comment, 2 header, 3 a row with empty Power, 4 blank, 5 a row whose Power
        // holds an ESC sequence and a BEL.
        QVERIFY(writeFile(h->path("plan.csv"), "# club plan\nLocation,Frequency,Power\n"
                                               "1,446.1125,\n\n2,446.2,\x1b[31mred\x07\n"));
        const RunResult result =
            h->run({"import", "plan.csv", "-o", "out.rdat", "--partial"});
        // No raw ESC or BEL byte may reach standard error, so a crafted CSV cannot drive the
        // terminal.
        QVERIFY2(!result.err.contains('\x1b') && !result.err.contains('\x07'), result.err.constData());
        // Skip notes have no "korva77-cli: " prefix while refusals do, and the control bytes show
        // as the literal text \x1b and \x07.
        QCOMPARE(result.errText().split(QLatin1Char('\n')),
                 (QStringList{"plan.csv: line 1 skipped: Comment line",
                              "plan.csv: line 4 skipped: Empty row",
                              "korva77-cli: plan.csv: line 5 (Location 2) not taken: Power "
                              "\"\\x1b[31mred\\x07\" is not understood",
                              "imported 1 row into channel 1 of out.rdat"}));
        QCOMPARE(result.status, 0);
    }

    void importErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        // Usage errors exit 2 and point to the command's own help; file errors exit 3.
        QTest::newRow("no -o") << QStringList{"import", "plan.csv"} << 2
                               << QStringLiteral(
                                      "korva77-cli: import needs the file to write: -o "
                                      "OUT.rdat (see \"korva77-cli import --help\")");
        QTest::newRow("--start 17")
            << QStringList{"import", "plan.csv", "-o", "o.rdat", "--start", "17"} << 2
            << QStringLiteral(
                   "korva77-cli: --start wants a channel 1..16 "
                   "(see \"korva77-cli import --help\")");
        QTest::newRow("missing CSV") << QStringList{"import", "none.csv", "-o", "o.rdat"} << 3
                                     << QStringLiteral("korva77-cli: none.csv: no such file");
        QTest::newRow("missing base")
            << QStringList{"import", "plan.csv", "--base", "none.rdat", "-o", "o.rdat"} << 3
            << QStringLiteral("korva77-cli: none.rdat: no such file");
        // Only the prefix is fixed for notes.csv, since the test compares with startsWith and does
        // not pin the reason text.
        QTest::newRow("not a plan") << QStringList{"import", "notes.csv", "-o", "o.rdat"} << 3
                                    << QStringLiteral("korva77-cli: notes.csv: ");
        QTest::newRow("UTF-16 without a byte-order mark")
            << QStringList{"import", "utf16.csv", "-o", "o.rdat"} << 3
            << QStringLiteral("korva77-cli: utf16.csv: The text is UTF-16 without a byte-order "
                              "mark. Save it as UTF-8, or as UTF-16 with a byte-order mark.");
        QTest::newRow("export of a foreign file") << QStringList{"export", "notes.csv"} << 3
                                                  << QStringLiteral(
                                                         "korva77-cli: notes.csv: not a "
                                                         "KORVA-77 data file (no "
                                                         "\"KORVA-77\" signature)");
        // The reason after "cannot be written: " comes from the system and is left open.
        QTest::newRow("export into a missing folder")
            << QStringList{"export", "plan.rdat", "-o", "no/such/plan.csv"} << 3
            << QStringLiteral("korva77-cli: no/such/plan.csv: cannot be written: ");
    }
    void importErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, message);
        // Every input the rows refer to is written before each run; plan.csv is a valid one-row
        // plan, so only the arguments decide the outcome.
        QVERIFY(writeFile(h->path("plan.csv"), "Location,Frequency\n1,446.1\n"));
        QVERIFY(writeFile(h->path("notes.csv"), "shopping list\nmilk\n"));
        // "Frequency\n" as UTF-16 little-endian without a byte-order mark, 20 bytes; the explicit
        // length keeps the embedded zero bytes, which would otherwise end the literal.
        QVERIFY(writeFile(h->path("utf16.csv"), QByteArray("F\0r\0e\0q\0u\0e\0n\0c\0y\0\n\0", 20)));
        QVERIFY(writeFile(h->path("plan.rdat"), planFile()));
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, status);
        QVERIFY2(result.errText().startsWith(message), qPrintable(result.errText()));
        // No newline at all: every one of these errors is exactly one line.
        QCOMPARE(result.errText().count(QLatin1Char('\n')), 0);
        // Neither usage nor file errors may leave o.rdat behind.
        QVERIFY(!QFile::exists(h->path("o.rdat")));
    }

    // import -o - writes the data file to standard output, as export writes its CSV; the
    // note names standard output and no file called "-" appears.
    void importToStandardOutput() {
        QVERIFY(writeFile(h->path("plan.rdat"), planFile()));
        QCOMPARE(h->run({"export", "plan.rdat", "-o", "plan.csv"}).status, 0);
        // A file import gives the bytes that standard output must match.
        QCOMPARE(h->run({"import", "plan.csv", "-o", "file.rdat"}).status, 0);
        const RunResult result = h->run({"import", "plan.csv", "-o", "-"});
        QVERIFY2(result.status == 0, qPrintable(result.errText()));
        // "-o -" writes the same data file bytes to standard output that a named file would get.
        QCOMPARE(result.out, readFile(h->path("file.rdat")));
        QCOMPARE(result.errText(),
                 QStringLiteral("imported 3 rows into channels 1,2,16 of standard output"));
        // The dash must not be treated as a file name.
        QVERIFY(!QFile::exists(h->path("-")));
    }

    // The help, the man page and the README give the same exit statuses.
    void exitStatusesAgree() {
        const RunResult help = h->run({"--help"});
        // Simplified so that line wrapping and column alignment in the help do not affect the
        // matching.
        const QString text = help.outText().simplified();
        for (const char* line :
             {"0 success", "1 the radio did not answer or the link or port failed", "2 usage error",
              "3 file error", "4 the radio holds other data than expected", "5 input refused",
              "128 + N stopped by signal N"})
            QVERIFY2(text.contains(QLatin1String(line)), line);
        // The man page and README are read from the source tree, so the test checks them as they
        // are shipped with the sources.
        const QString man =
            QString::fromUtf8(readFile(QStringLiteral(KORVA_SOURCE_DIR "/cli/korva77-cli.1")));
        const QString readme =
            QString::fromUtf8(readFile(QStringLiteral(KORVA_SOURCE_DIR "/README.md")));
        // Only statuses 0 to 5 are looked for in the man page and README; the 128 + N rule is
        // checked in the help alone.
        for (int status = 0; status <= 5; ++status) {
            QVERIFY2(man.contains(QStringLiteral(".B %1\n").arg(status)),
                     qPrintable(QString::number(status)));
            // A README table row starts on a new line with "| n | ".
            QVERIFY2(readme.contains(QStringLiteral("\n| %1 | ").arg(status)),
                     qPrintable(QString::number(status)));
        }
    }

    // Every file problem: status 3 and one line naming the file and the reason.
    void fileErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        // "@" stands for the test's folder and is replaced in the arguments, the file and the
        // reason before the run, since the home path is only known then.
        QTest::newRow("missing") << QStringList{"info", "@/missing.rdat"}
                                 << QStringLiteral("@/missing.rdat")
                                 << QStringLiteral("no such file");
        QTest::newRow("foreign") << QStringList{"info", "@/foreign.rdat"}
                                 << QStringLiteral("@/foreign.rdat")
                                 << QStringLiteral(
                                        "not a KORVA-77 data file (no \"KORVA-77\" signature)");
        // A full data file is 16 header bytes, 1024 image bytes and a 17-byte record, 1057 bytes
        // in all; cutting the last byte must be reported as such.
        QTest::newRow("short") << QStringList{"info", "@/short.rdat"}
                               << QStringLiteral("@/short.rdat")
                               << QStringLiteral("short data file: 1056 of 1057 bytes");
        // "@" alone is the folder itself, given where a data file is expected.
        QTest::newRow("folder") << QStringList{"info", "@"} << QStringLiteral("@")
                                << QStringLiteral("is a folder, not a data file");
        QTest::newRow("write of a missing file")
            << QStringList{"write", "--port", "/dev/null", "@/missing.rdat"}
            << QStringLiteral("@/missing.rdat") << QStringLiteral("no such file");
        QTest::newRow("write of a foreign file")
            << QStringList{"write", "--port", "/dev/null", "@/foreign.rdat"}
            << QStringLiteral("@/foreign.rdat")
            << QStringLiteral("not a KORVA-77 data file (no \"KORVA-77\" signature)");
        // The reason names the folder that is missing rather than the file.
        QTest::newRow("read into a missing folder")
            << QStringList{"read", "--port", "/dev/null", "-o", "@/no/such/folder/out.rdat"}
            << QStringLiteral("@/no/such/folder/out.rdat")
            << QStringLiteral("the folder @/no/such/folder does not exist");
        // The trace's reason is the system's text for the missing folder.
        QTest::newRow("trace into a missing folder")
            << QStringList{"read",       "--port",  "/dev/null", "-o",
                           "@/out.rdat", "--trace", "@/no/trace"}
            << QStringLiteral("@/no/trace")
            << QStringLiteral("cannot write the trace: No such file or directory");
    }
    void fileErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const QString folder = h->path(QStringLiteral("files"));
        QVERIFY(QDir().mkpath(folder));
        // 8 bytes of "RADIO-99" plus 1049 zeros make 1057 bytes, the full length, so only the
        // signature can fail.
        QVERIFY(writeFile(folder + "/foreign.rdat", "RADIO-99" + QByteArray(1049, '\0')));
        // A valid data file one byte short, so only the length can fail.
        QVERIFY(writeFile(folder + "/short.rdat",
                          dataFileBytes(defaultImage(), defaultSoftwareRecord()).left(1056)));
        arguments.replaceInStrings(QStringLiteral("@"), folder);
        file.replace(QLatin1Char('@'), folder);
        reason.replace(QLatin1Char('@'), folder);
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: %1: %2").arg(file, reason));
        // A refused read must not leave its output behind.
        QVERIFY(!QFile::exists(folder + "/out.rdat"));
    }

    // A wrong command line: status 2 and one line saying what is wrong, before any port or
    // file is touched.
    void usageErrors_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        // With no arguments only the last line is checked, since others may precede it; see below.
        QTest::newRow("no command") << QStringList{} << QStringLiteral("no command given");
        QTest::newRow("unknown command")
            << QStringList{"flash"} << QStringLiteral("unknown command \"flash\"");
        QTest::newRow("unknown option")
            << QStringList{"read", "--speed", "9"} << QStringLiteral("Unknown option 'speed'.");
        // Options are checked per command: --new-password belongs to write, so read rejects it as
        // unknown.
        QTest::newRow("option of another command")
            << QStringList{"read", "-o", "x.rdat", "--new-password", "1"}
            << QStringLiteral("Unknown option 'new-password'.");
        QTest::newRow("read without -o")
            << QStringList{"read"} << QStringLiteral("read needs the file to write: -o FILE.rdat");
        QTest::newRow("write without a file")
            << QStringList{"write"}
            << QStringLiteral(
                   "write needs [--port PORT] FILE.rdat [--verify] "
                   "[--new-password TEXT] "
                   "[--accept-model-mismatch]");
        QTest::newRow("two files") << QStringList{"info", "a.rdat", "b.rdat"}
                                   << QStringLiteral("info: unexpected argument \"b.rdat\"");
        // Only COM1 to COM99, 1 to 99 or a device path count as ports; COM100 is beyond the range
        // and "ttyUSB0" is not a path.
        QTest::newRow("port out of range")
            << QStringList{"read", "-o", "x.rdat", "--port", "COM100"}
            << QStringLiteral("--port COM100: not a port (COM1..COM99, 1..99 or a device path)");
        QTest::newRow("port that is no port")
            << QStringList{"read", "-o", "x.rdat", "--port", "ttyUSB0"}
            << QStringLiteral("--port ttyUSB0: not a port (COM1..COM99, 1..99 or a device path)");
        QTest::newRow("timeout rounds 0")
            << QStringList{"read", "-o", "x.rdat", "--timeout-rounds", "0"}
            << QStringLiteral("--timeout-rounds wants a number 1..1000");
        QTest::newRow("restarts -1")
            << QStringList{"read", "-o", "x.rdat", "--restarts", "-1"}
            << QStringLiteral("--restarts wants a number 0..100");
        QTest::newRow("missing option value")
            << QStringList{"read", "-o"} << QStringLiteral("Missing value after '-o'.");
        // Six characters is the limit, so seven are refused; 密码 is refused for its character and
        // not for its length.
        QTest::newRow("password too long")
            << QStringList{"write", "x.rdat", "--new-password", "1234567"}
            << QStringLiteral("--new-password: at most 6 characters");
        QTest::newRow("password the radio cannot hold")
            << QStringList{"write", "x.rdat", "--new-password", "密码"}
            << QStringLiteral("--new-password: the character \"密\" cannot be stored in the radio");
        // The only row that depends on the settings: read without --port falls back to
        // ComPort=none and is refused as a usage error.
        QTest::newRow("settings without a port")
            << QStringList{"read", "-o", "x.rdat"}
            << QStringLiteral(
                   "the settings name no serial port (ComPort=none); give one with "
                   "--port");
    }
    void usageErrors() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        // Settings whose port is no port: only a command that needs one notices.
        QVERIFY(h->writeSettings("ComPort=none\n"));
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, 2);
        const QStringList lines = result.errText().split(QLatin1Char('\n'));
        // Each usage message ends with a pointer to korva77-cli help, so the test matches up to
        // "(see \"korva77-cli".
        QVERIFY2(lines.last().startsWith(QStringLiteral("korva77-cli: ") + message +
                                         " (see \"korva77-cli"),
                 qPrintable(lines.last()));
        // Every row with arguments must give exactly one line.
        if (!arguments.isEmpty()) QCOMPARE(lines.size(), 1);
        // Nothing goes to standard output on a usage error.
        QCOMPARE(result.out, QByteArray());
        // The check runs before any file is written, so x.rdat must not exist.
        QVERIFY(!QFile::exists(h->path("x.rdat")));
    }

    void helpAndVersion_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("start");
        QTest::newRow("--help") << QStringList{"--help"}
                                << QStringLiteral("Usage: korva77-cli [OPTIONS] COMMAND");
        QTest::newRow("command --help")
            << QStringList{"write", "--help"}
            << QStringLiteral("Usage: korva77-cli write [--port PORT] FILE.rdat");
        // -h before a command word prints that command's help, not the general one.
        QTest::newRow("--help before the command")
            << QStringList{"-h", "ports"} << QStringLiteral("Usage: korva77-cli ports");
        // The version is the whole output, newline included.
        QTest::newRow("--version")
            << QStringList{"--version"} << QStringLiteral("korva77-cli 1.0.2\n");
    }
    void helpAndVersion() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, start);
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, 0);
        QVERIFY2(result.outText().startsWith(start), qPrintable(result.outText()));
        // Help and version write nothing to standard error.
        QCOMPARE(result.err, QByteArray());
    }

    // Messages follow the language of the locale.
    void chineseMessages() {
        QProcess process;
        // The locale alone chooses the message language; the reason is in Chinese, while the
        // prefix and the path stay as they are.
        process.setProcessEnvironment(h->environment(QStringLiteral("zh_CN.UTF-8")));
        // An absolute path is used because this QProcess is not given the home as its working
        // directory.
        process.start(kProgram, {"info", h->path("missing.rdat")});
        const RunResult result = CliHome::finish(process);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(),
                 QStringLiteral("korva77-cli: %1: 文件不存在").arg(h->path("missing.rdat")));
    }

    // The bash completion offers commands, each command's options, ports and files.
    void bashCompletion_data() {
        // Each row is a typed command line and the words the completion should offer, in any
        // order.
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("offered");
        QTest::newRow("commands") << QStringLiteral("korva77-cli ")
                                  << QStringList{"ports", "read",   "write", "verify",
                                                 "info",  "export", "import", "fleet", "diff"};
        QTest::newRow("a command begun")
            << QStringLiteral("korva77-cli ver") << QStringList{"verify"};
        QTest::newRow("options of write")
            << QStringLiteral("korva77-cli --quiet write --")
            << QStringList{"--port",     "--verify", "--new-password", "--accept-model-mismatch",
                           "--trace",    "--quiet",  "--progress",     "--timeout-rounds",
                           "--restarts", "--help",   "--version"};
        // The prefix COM9 matches COM9 itself and COM90 to COM99, 11 ports, and no other port name
        // up to COM99 starts with it.
        QTest::newRow("ports") << QStringLiteral("korva77-cli read --port COM9")
                               << QStringList{"COM9",  "COM90", "COM91", "COM92", "COM93", "COM94",
                                              "COM95", "COM96", "COM97", "COM98", "COM99"};
        // --trace takes "t" as its value, so "info" is the command; only folders and .rdat files
        // are offered, not plan.csv or notes.txt.
        QTest::newRow("data files")
            << QStringLiteral("korva77-cli --trace t info ") << QStringList{"folder", "plan.rdat"};
        QTest::newRow("CSV files")
            << QStringLiteral("korva77-cli import ") << QStringList{"folder", "plan.csv"};
        QTest::newRow("CSV output of export") << QStringLiteral("korva77-cli export plan.rdat -o ")
                                              << QStringList{"folder", "plan.csv"};
    }
    void bashCompletion() {
        QFETCH(QString, line);
        QFETCH(QStringList, offered);
        // A work folder with one subfolder and three files, so file completion has both fitting
        // and unfitting names to choose from.
        const QString work = h->path(QStringLiteral("work"));
        QVERIFY(QDir().mkpath(work + QStringLiteral("/folder")));
        for (const char* name : {"plan.rdat", "plan.csv", "notes.txt"})
            QVERIFY(writeFile(work + QLatin1Char('/') + QLatin1String(name), "x"));
        // Sources the completion, splits the line into COMP_WORDS, adds an empty word when the
        // line ends in a space so a new word is completed, points COMP_CWORD at the last word, and
        // prints COMPREPLY sorted.
        const QString script =
            QStringLiteral("source '" KORVA_SOURCE_DIR
                           "/cli/korva77-cli.bash-completion'\n"
                           "COMP_LINE=\"$1\"; read -ra COMP_WORDS <<<\"$COMP_LINE\"\n"
                           "[[ $COMP_LINE == *' ' ]] && COMP_WORDS+=('')\n"
                           "COMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n"
                           "_korva77_cli\n"
                           "printf '%s\\n' \"${COMPREPLY[@]}\" | sort\n");
        QProcess bash;
        bash.setWorkingDirectory(work);
        // After -c, "bash" becomes $0 and the typed line becomes $1, which the script reads.
        bash.start(QStringLiteral("bash"),
                   {QStringLiteral("-c"), script, QStringLiteral("bash"), line});
        QVERIFY(bash.waitForFinished(10000));
        QCOMPARE(bash.exitCode(), 0);
        // Both lists are sorted, so the order in which the completion offers words does not
        // matter.
        QStringList expected = offered;
        expected.sort();
        QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput())
                     .split(QLatin1Char('\n'), Qt::SkipEmptyParts),
                 expected);
    }

    // No windows: the program links neither QtGui nor QtWidgets.
    void linksNoWindows() {
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {kProgram});
        // Without ldd the link check cannot run and is skipped rather than failed.
        if (!ldd.waitForStarted(3000)) QSKIP("ldd is not available");
        QVERIFY(ldd.waitForFinished(10000));
        const QByteArray libraries = ldd.readAllStandardOutput();
        // Checking the libraries it must link shows that ldd actually listed the program's
        // dependencies before their absence is trusted.
        QVERIFY(libraries.contains("libQt6Core"));
        QVERIFY(libraries.contains("libQt6SerialPort"));
        QVERIFY2(!libraries.contains("libQt6Gui") && !libraries.contains("libQt6Widgets"),
                 libraries.constData());
    }

    // diff: the differences by meaning, one a line; 0 same, 4 different, 3 a file error.
    void diffComparesTwoFilesByMeaning() {
        const QByteArray plan = planFile();
        QByteArray other = plan;
        // Channel 2's receive frequency 462.55000 becomes 462.57500 (BCD, low byte first).
        const int rx = data_file::kImageOffset + ChannelRecordOffset(1) + record::kRxFrequency;
        other[rx + 1] = char(0x75);
        QVERIFY(writeFile(h->path("a.rdat"), plan));
        QVERIFY(writeFile(h->path("b.rdat"), other));

        // A file compared with itself has no differences: status 0 and no output.
        const RunResult same = h->run({"diff", h->path("a.rdat"), h->path("a.rdat")});
        QCOMPARE(same.status, 0);
        QCOMPARE(same.outText(), QString());

        // The single changed byte gives one line, with the channel, the field and both values
        // labelled A and B, and status 4.
        const RunResult differ = h->run({"diff", h->path("a.rdat"), h->path("b.rdat")});
        QCOMPARE(differ.status, 4);
        QCOMPARE(differ.outText(),
                 QStringLiteral("Channel 2: Receive: A 462.55000, B 462.57500\n"));

        // Cut to 100 bytes, the second file is a file error, status 3, with a message starting
        // with its path.
        QVERIFY(writeFile(h->path("short.rdat"), plan.left(100)));
        const RunResult broken = h->run({"diff", h->path("a.rdat"), h->path("short.rdat")});
        QCOMPARE(broken.status, 3);
        QVERIFY2(broken.errText().startsWith(QStringLiteral("korva77-cli: ") + h->path("short.rdat")),
                 qPrintable(broken.errText()));
        // diff with one file is a usage error.
        QCOMPARE(h->run({"diff", h->path("a.rdat")}).status, 2);
    }

private:
    std::unique_ptr<CliHome> h;  // settings, data and files of one test
};
KORVA_TEST(CliFilesTest);

#include "cli_files_test.moc"
