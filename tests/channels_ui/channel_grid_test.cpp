// The channel page driven as a person drives it: clicks on cells, typing, Enter, the
// shortcut keys; checked against the grid's cells and the bytes of the radio image.
#include <QClipboard>
#include <QHeaderView>
#include <QPushButton>

#include "channel_ui_fixture.h"
#include "channels/ui/form_channel_copy.h"
#include "channels/ui/form_frequency_copy.h"
#include "channels/ui/form_qt_dqt_copy.h"
#include "support/test_registry.h"

using namespace channel_test;
using Col = FormChannelInformation::Column;

namespace {
// Frequencies are in 10 Hz steps: this one shows as 462.55000.
constexpr qint64 k462_55 = 46255000;
// Shows as 146.52000, outside the 400 to 480 band the grid corrects typed values to.
constexpr qint64 k146_52 = 14652000;
}  // namespace

// Each slot opens the channel page through the fixture and drives it with clicks and keys,
// checking cell texts, the record bytes and the flags in globalState().
class ChannelGridTest : public QObject {
    Q_OBJECT
private slots:
    // Row 0 of the page holds the nine column captions, column 0 included; the window title is
    // checked separately.
    void captionsFollowTheLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("title");
        QTest::newRow("English") << true << QStringList{"CH",
                                                        "Rx Frequency",
                                                        "Tx Frequency",
                                                        "CTCSS/DCS Decode",
                                                        "CTCSS/DCS Encode",
                                                        "Tx Power",
                                                        "Scan Add",
                                                        "Channel Spacing",
                                                        "More"}
                                 << "Channel Information";
        QTest::newRow("Chinese") << false
                                 << QStringList{"信道",     "接收频率", "发射频率", "解码", "编码",
                                                "发射功率", "扫描添加", "宽/窄带",  "更多"}
                                 << "信道信息";
    }
    void captionsFollowTheLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, captions);
        QFETCH(QString, title);
        Fixture f(english);
        FormChannelInformation* page = f.openPage();
        QStringList shown;
        // Reads row 0 across every page column, so the caption order must match the data row
        // exactly.
        for (int column = 0; column < FormChannelInformation::kColumnCount; ++column)
            shown << page->cellText(0, column);
        QCOMPARE(shown, captions);
        QCOMPARE(page->windowTitle(), title);
        // Column 0 of each channel row shows its number, and the More column shows >>.
        QCOMPARE(page->cellText(16, 0), QStringLiteral("16"));
        QCOMPARE(page->cellText(7, Col::kColMore), QStringLiteral(">>"));
        QVERIFY(globalState().ChannelPageOpen);
        // Opening the page selects channel 1.
        QCOMPARE(globalState().SelectedChannel, 1);
    }

    // The page's sizes, widened where the font needs it: nothing is cut off.
    void gridIsLaidOutWithoutClipping() {
        Fixture f;
        putChannel(1, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        QTableWidget* grid = f.grid();
        // The table itself has 16 rows and 8 columns while the page addresses rows 0 to 16 and
        // columns 0 to 8, so page row and column numbers are one above the table's own.
        QCOMPARE(grid->rowCount(), 16);
        QCOMPARE(grid->columnCount(), 8);
        QVERIFY(grid->horizontalHeader()->height() >= 33);
        // Every cell of channel 1 must be at least as wide as its own text in the grid's font.
        for (int column = 1; column <= 8; ++column) {
            const QRect cell = page->cellRect(1, column);
            QVERIFY2(
                cell.width() >= grid->fontMetrics().horizontalAdvance(page->cellText(1, column)),
                qPrintable(page->cellText(1, column)));
        }
        // Minimum widths for the receive and spacing columns, the widest texts in the row.
        QVERIFY(page->cellRect(1, Col::kColRx).width() >= 67);
        QVERIFY(page->cellRect(1, Col::kColSpacing).width() >= 80);
        // All sixteen channels are visible at once.
        QVERIFY(page->cellRect(16, 1).bottom() < grid->viewport()->height());
    }

    void storedChannelsAreShown() {
        Fixture f;
        // Receive-only channel from another band: shown, with the fixed validity bounds.
        putChannel(2, {k146_52, -1, ToneWord{0x9E, 0x02}, ToneWord{0x13, 0xA0}, 0x00, 0x00, false});
        // An empty channel whose scan bit was left set.
        SetScanBit(globalState().RadioImage, 3);
        FormChannelInformation* page = f.openPage();
        Q_UNUSED(page);
        QCOMPARE(f.rowTexts(2),
                 (QStringList{"146.52000", "", "67.0", "D023I", "Low", "Delete", "12.5K(Narrow)"}));
        QCOMPARE(f.rowTexts(3), QStringList(7, QString()));
        // Loading the page clears the scan bit of an empty channel.
        QVERIFY(!ScanBitIsSet(globalState().RadioImage, 3));
    }

    // Typing a receive frequency into an empty row creates the channel, and Enter walks on.
    void typingIntoAnEmptyRowCreatesTheChannel() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        // A click on the receive cell of an empty row opens the line editor over exactly that cell
        // and gives it focus.
        f.clickCell(4, Col::kColRx);
        QVERIFY(f.text1()->isVisible());
        QCOMPARE(f.text1()->geometry(), page->cellRect(4, Col::kColRx));
        QCOMPARE(f.focus(), f.text1());
        f.type("462.5");
        f.key(Qt::Key_Return);

        // Return commits, hides the line editor and creates the channel with the transmit copied
        // and the default tones, power, scan and spacing.
        QVERIFY(!f.text1()->isVisible());
        QCOMPARE(f.rowTexts(4), (QStringList{"462.50000", "462.50000", "None", "None", "High",
                                             "Add", "25K(Wide)"}));
        const QByteArray bytes = recordBytes(4);
        // The first eight bytes are the receive and transmit frequencies, here equal.
        QCOMPARE(bytes.left(8), QByteArray::fromHex("0000254600002546"));
        // Bytes 12 and 13 hold the 0x08 flags and 0x01 options defaults.
        QCOMPARE(quint8(bytes[12]), quint8(0x08));
        QCOMPARE(quint8(bytes[13]), quint8(0x01));
        QVERIFY(ScanBitIsSet(globalState().RadioImage, 4));
        // The grid marks an open editor stale so it can show the new channel.
        QVERIFY(globalState().ChannelEditStale);
        // After the commit the current cell moves to the transmit column and focus goes back to
        // the grid.
        QCOMPARE(page->currentRow(), 4);
        QCOMPARE(page->currentColumn(), int(Col::kColTx));
        QCOMPARE(f.focus(), f.grid());

        // A second Return opens the current cell, filled with the stored transmit text, and
        // records its column in SelectedColumn.
        f.key(Qt::Key_Return);
        QVERIFY(f.text1()->isVisible());
        QCOMPARE(f.text1()->geometry(), page->cellRect(4, Col::kColTx));
        QCOMPARE(f.text1()->text(), QStringLiteral("462.50000"));
        QCOMPARE(globalState().SelectedColumn, int(Col::kColTx));
    }

    // A channel gets its receive frequency first, and its transmit frequency before its
    // encode tone.
    void clicksAreForcedToTheMissingFrequency_data() {
        // On an empty row every click is sent to the receive cell; on a receive-only channel an
        // Encode click is sent to the transmit cell, while Decode opens as clicked.
        QTest::addColumn<int>("clicked");
        QTest::addColumn<bool>("channelExists");
        QTest::addColumn<int>("opened");
        QTest::newRow("decode of an empty row")
            << int(Col::kColDecode) << false << int(Col::kColRx);
        QTest::newRow("power of an empty row") << int(Col::kColPower) << false << int(Col::kColRx);
        QTest::newRow("encode without transmit")
            << int(Col::kColEncode) << true << int(Col::kColTx);
        QTest::newRow("decode without transmit")
            << int(Col::kColDecode) << true << int(Col::kColDecode);
    }
    void clicksAreForcedToTheMissingFrequency() {
        QFETCH(int, clicked);
        QFETCH(bool, channelExists);
        QFETCH(int, opened);
        Fixture f;
        if (channelExists) putChannel(6, {k462_55, -1});
        FormChannelInformation* page = f.openPage();
        // The click selects the channel and, after redirection, the column that was really opened.
        f.clickCell(6, clicked);
        QCOMPARE(globalState().SelectedChannel, 6);
        QCOMPARE(globalState().SelectedColumn, opened);
        QCOMPARE(page->currentColumn(), opened);
        // Columns up to transmit use the line editor; every other column has its own list box,
        // picked by its offset from the decode column.
        QWidget* editor = opened <= Col::kColTx ? static_cast<QWidget*>(f.text1())
                                                : f.combo1(opened - Col::kColDecode);
        QVERIFY(editor->isVisible());
        // The opened editor sits at the cell's top-left corner and has the cell's width.
        QCOMPARE(editor->geometry().topLeft(), page->cellRect(6, opened).topLeft());
        QCOMPARE(editor->width(), page->cellRect(6, opened).width());
    }

    void emptyingTheReceiveCellErasesTheChannel() {
        Fixture f;
        putChannel(
            7, {k462_55, k462_55, ToneWord{0x75, 0x03}, ToneWord{0x13, 0x20}, 0xC8, 0x11, true});
        f.openPage();
        f.clickCell(7, Col::kColRx);
        // Clicking into the cell selects its whole text, so one Backspace empties it.
        QCOMPARE(f.text1()->selectedText(), QStringLiteral("462.55000"));
        f.key(Qt::Key_Backspace);
        f.key(Qt::Key_Return);
        QCOMPARE(f.rowTexts(7), QStringList(7, QString()));
        QCOMPARE(recordBytes(7), erasedRecord());
        QVERIFY(!ScanBitIsSet(globalState().RadioImage, 7));
    }

    void emptyingTheTransmitCellKeepsTheReceiveSide() {
        Fixture f;
        putChannel(7, {k462_55, k462_55, ToneWord{0x75, 0x03}, ToneWord{0x13, 0x20}});
        f.openPage();
        f.clickCell(7, Col::kColTx);
        f.key(Qt::Key_Backspace);
        f.key(Qt::Key_Return);
        // The transmit side goes, and Encode empties with it; receive, decode, power, scan and
        // spacing stay.
        QCOMPARE(f.rowTexts(7),
                 (QStringList{"462.55000", "", "88.5", "", "High", "Add", "25K(Wide)"}));
        const QByteArray bytes = recordBytes(7);
        // The transmit frequency becomes four 0xFF bytes, the decode word stays and the encode
        // word becomes 0xFFFF.
        QCOMPARE(bytes.mid(4, 4), QByteArray(4, char(0xFF)));
        QCOMPARE(bytes.mid(8, 4), QByteArray::fromHex("7503ffff"));
    }

    // Out-of-band typing is corrected to the nearer band edge, 400 or 480, after a warning. A lone
    // separator reads as zero and so ends at 400.
    void outOfBandEntriesAreCorrectedAfterAWarning_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("message");
        QTest::newRow("receive above") << true << int(Col::kColRx) << "600"
                                       << "480.00000"
                                       << "Frequency is out of range!";
        QTest::newRow("receive below") << true << int(Col::kColRx) << "100"
                                       << "400.00000"
                                       << "Frequency is out of range!";
        QTest::newRow("separator alone") << false << int(Col::kColRx) << "."
                                         << "400.00000"
                                         << "频率超出范围！";
        QTest::newRow("transmit above") << true << int(Col::kColTx) << "481"
                                        << "480.00000"
                                        << "Frequency is out of range!";
    }
    void outOfBandEntriesAreCorrectedAfterAWarning() {
        QFETCH(bool, english);
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, message);
        Fixture f(english);
        putChannel(2, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, column);
        // The clicked cell opens with its text selected, so Backspace clears it before typing.
        f.key(Qt::Key_Backspace);
        f.type(typed);
        f.key(Qt::Key_Return);
        QCOMPARE(f.doubles.messages.shown.size(), 1);
        const ShownBox box = f.doubles.messages.shown.first();
        // The box title does not change with the language; the text's first line does.
        QCOMPARE(box.title, QStringLiteral("KORVA-77"));
        QCOMPARE(box.text.section(QLatin1Char('\n'), 0, 0), message);
        QCOMPARE(box.icon, BoxIcon::Warning);
        QCOMPARE(box.buttons, BoxButtons::Ok);
        QCOMPARE(page->cellText(2, column), shown);
        // The stored value is read back from the image at the field's offset in channel 2's
        // record, so the shown text and the stored frequency must agree.
        const int field = column == Col::kColRx ? record::kRxFrequency : record::kTxFrequency;
        QCOMPARE(FrequencyText(globalState().RadioImage, ChannelRecordOffset(1) + field,
                               globalState().DecimalSeparator),
                 shown);
    }

    // A receive frequency above the working limit gives a transmit frequency at the limit.
    void defaultTransmitStopsAtTheWorkingLimit() {
        Fixture f;
        // BandUpperMHz allows 500 as a receive frequency, yet the transmit copy is held at 480
        // without a warning.
        globalState().BandUpperMHz = 520;  // 400-520 band with the extension off
        f.openPage();
        f.clickCell(1, Col::kColRx);
        f.type("500");
        f.key(Qt::Key_Return);
        QVERIFY(f.doubles.messages.shown.isEmpty());
        QCOMPARE(f.rowTexts(1).mid(0, 2), (QStringList{"500.00000", "480.00000"}));
    }

    // Clicking into a cell and leaving it again never changes the channel, even one that
    // lies outside the band of the image.
    void leavingACellUnchangedWritesNothing() {
        Fixture f;
        // An out-of-band channel whose decode word is not one the list knows, so any write caused
        // by merely opening and leaving cells would show up as a change.
        putChannel(3, {k146_52, k146_52, ToneWord{0xFF, 0x09}, tones::kNone});
        // A byte-for-byte copy of the image, compared at the end.
        const ImageBytes before = globalState().RadioImage;
        f.openPage();
        f.clickCell(3, Col::kColRx);
        f.clickCell(3, Col::kColTx);
        f.clickCell(3, Col::kColDecode);
        f.clickCell(3, Col::kColPower);
        f.clickCell(3, Col::kColRx);
        f.key(Qt::Key_Return);
        // No messages at all: the out-of-band values were never re-committed.
        QVERIFY(f.doubles.messages.texts().isEmpty());
        QVERIFY(globalState().RadioImage == before);
    }

    // Typed decode texts with what the cell shows and the word stored: a short DCS code is filled
    // with zeros on the right, an empty entry reads 0, and values outside the list end up at its
    // ends, 67.0 and 254.1.
    void typedTonesAreNormalisedAndStored_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("DCS filled on the right") << "."
                                                 << "d23"
                                                 << "D230N" << QByteArray::fromHex("9820");
        QTest::newRow("DCS inverted") << "."
                                      << "D023I"
                                      << "D023I" << QByteArray::fromHex("13a0");
        QTest::newRow("CTCSS") << "."
                               << "88.5"
                               << "88.5" << QByteArray::fromHex("7503");
        QTest::newRow("comma keeps tenths") << ","
                                            << "69,3"
                                            << "69,3" << QByteArray::fromHex("b502");
        QTest::newRow("empty reads 0") << "."
                                       << ""
                                       << "67.0" << QByteArray::fromHex("9e02");
        QTest::newRow("above the list") << "."
                                        << "300"
                                        << "254.1" << QByteArray::fromHex("ed09");
    }
    void typedTonesAreNormalisedAndStored() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, word);
        Fixture f(true, separator);
        putChannel(5, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        // A click on the decode cell gives focus to the first list box, whose text is cleared
        // before typing.
        f.clickCell(5, Col::kColDecode);
        QCOMPARE(f.focus(), f.combo1(0));
        f.combo1(0)->lineEdit()->selectAll();
        f.key(Qt::Key_Backspace);
        f.type(typed);
        f.key(Qt::Key_Return);
        QCOMPARE(page->cellText(5, Col::kColDecode), shown);
        QCOMPARE(recordBytes(5).mid(record::kDecodeTone, 2), word);
        // Return in the decode column moves the current cell on to Encode.
        QCOMPARE(page->currentColumn(), int(Col::kColEncode));
    }

    // On a comma system the typed decimals of a frequency are kept.
    void commaSeparatorKeepsTypedDecimals() {
        Fixture f(true, QStringLiteral(","));
        FormChannelInformation* page = f.openPage();
        f.clickCell(1, Col::kColRx);
        // On a comma system the comma is the separator, and the value is stored with all its typed
        // decimals.
        f.type("462,125");
        f.key(Qt::Key_Return);
        QCOMPARE(page->cellText(1, Col::kColRx), QStringLiteral("462,12500"));
        QCOMPARE(recordBytes(1).left(4), QByteArray::fromHex("00252146"));
        // The spacing stays at its 25K(Wide) default whatever the decimals.
        QCOMPARE(page->cellText(1, Col::kColSpacing), QStringLiteral("25K(Wide)"));
    }

    void frequencyFieldTakesDigitsAndOneSeparatorOnly() {
        Fixture f;
        f.openPage();
        f.clickCell(1, Col::kColRx);
        // Letters, a second separator and the minus sign are refused, and only five decimals are
        // kept: 462.55000999 is cut to 462.55000.
        f.type("4a6x2..55-000999");
        QCOMPARE(f.text1()->text(), QStringLiteral("462.55000"));
    }

    // One arrow key moves each list to its other value: Up from High to Low, Down from Add to
    // Delete, Up from wide to narrow spacing.
    void listColumnsWriteTheirBits_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<Qt::Key>("move");
        QTest::addColumn<QString>("shown");
        QTest::newRow("power low") << int(Col::kColPower) << Qt::Key_Up << "Low";
        QTest::newRow("scan delete") << int(Col::kColScan) << Qt::Key_Down << "Delete";
        QTest::newRow("spacing narrow") << int(Col::kColSpacing) << Qt::Key_Up << "12.5K(Narrow)";
    }
    void listColumnsWriteTheirBits() {
        QFETCH(int, column);
        QFETCH(Qt::Key, move);
        QFETCH(QString, shown);
        Fixture f;
        putChannel(2, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, column);
        QComboBox* box = f.combo1(column - Col::kColDecode);
        QCOMPARE(f.focus(), box);
        f.key(move);
        f.key(Qt::Key_Return);
        // Return commits the list and hides it.
        QVERIFY(!box->isVisible());
        QCOMPARE(page->cellText(2, column), shown);
        const ChannelRecord channel(globalState().RadioImage, 1);
        // Only the bit of the clicked column changes; the other two stay at their defaults.
        QCOMPARE(channel.highPower(), column != Col::kColPower);
        QCOMPARE(channel.scanAdd(), column != Col::kColScan);
        QCOMPARE(channel.wideSpacing(), column != Col::kColSpacing);
    }

    // Enter in the spacing column goes on to the next channel; the last channel's goes to
    // the "More" column.
    void enterAfterSpacingMovesOn_data() {
        // Return on a spacing cell moves to the next channel's receive cell; on channel 16 it goes
        // to that row's More column instead.
        QTest::addColumn<int>("channel");
        QTest::addColumn<int>("nextRow");
        QTest::addColumn<int>("nextColumn");
        QTest::newRow("channel 5") << 5 << 6 << int(Col::kColRx);
        QTest::newRow("channel 16") << 16 << 16 << int(Col::kColMore);
    }
    void enterAfterSpacingMovesOn() {
        QFETCH(int, channel);
        QFETCH(int, nextRow);
        QFETCH(int, nextColumn);
        Fixture f;
        putChannel(channel, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        f.clickCell(channel, Col::kColSpacing);
        f.key(Qt::Key_Return);
        QCOMPARE(page->currentRow(), nextRow);
        QCOMPARE(page->currentColumn(), nextColumn);
        f.key(Qt::Key_Return);
        // A second Return opens the current cell: a receive cell gets the line editor, and the
        // More column opens the editor on channel 16.
        if (nextColumn == Col::kColRx) {
            QVERIFY(f.text1()->isVisible());
            QCOMPARE(f.text1()->geometry(), page->cellRect(nextRow, nextColumn));
        } else {
            QVERIFY(FormChannelEdit::instance());
            QCOMPARE(FormChannelEdit::instance()->shownChannel(), 16);
        }
    }

    // A whole channel from the keyboard: receive, transmit, both tones, power, scan and
    // spacing, one Enter after another.
    void aChannelIsBuiltFromTheKeyboardAlone() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        f.grid()->setFocus();
        // With the grid focused, each pair of Returns commits one cell and then opens the next.
        f.key(Qt::Key_Return);  // opens the receive cell of channel 1
        f.type("446.00625");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // transmit
        f.combo1(0);            // (the tone boxes are filled when the page loads)
        // The transmit cell opens with the copied receive frequency in it, so it is selected to be
        // replaced.
        f.text1()->selectAll();
        f.type("446.1");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // decode
        f.combo1(0)->lineEdit()->selectAll();
        f.type("D754N");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // encode
        f.combo1(1)->lineEdit()->selectAll();
        f.type("100");
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // power
        // Up in the power list selects Low; the Return with no arrow on Scan keeps Add.
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // scan add
        f.key(Qt::Key_Return);
        f.key(Qt::Key_Return);  // spacing
        // Up in the spacing list selects narrow.
        f.key(Qt::Key_Up);
        f.key(Qt::Key_Return);
        QCOMPARE(f.rowTexts(1), (QStringList{"446.00625", "446.10000", "D754N", "100.0", "Low",
                                             "Add", "12.5K(Narrow)"}));
        // The first fourteen bytes: both frequencies, both tone words, then flags and options.
        QCOMPARE(recordBytes(1).left(14), QByteArray::fromHex("2506604400006144ec21e8030000"));
        // The last Return moves on to channel 2's receive cell.
        QCOMPARE(page->currentRow(), 2);
        QCOMPARE(page->currentColumn(), int(Col::kColRx));
    }

    void insertAndDeleteMoveChannels() {
        Fixture f;
        // Channel n receives 462 MHz plus n times 0.1 MHz, and channel 2 alone is left out of the
        // scan list.
        for (int n = 1; n <= 3; ++n)
            putChannel(n, {46200000 + n * 10000, -1, {}, {}, 0x08, 0x01, n != 2});
        FormChannelInformation* page = f.openPage();
        // The click leaves the power list open, so the shortcut arrives while that list has focus.
        f.clickCell(2, Col::kColPower);  // the list stays open while the key is pressed
        // Shift+F9 inserts an empty channel at row 2, and channels 2 and 3 move down to 3 and 4
        // together with their scan bits.
        f.key(Qt::Key_F9, Qt::ShiftModifier);
        QCOMPARE(page->cellText(2, Col::kColRx), QString());
        QCOMPARE(page->cellText(3, Col::kColRx), QStringLiteral("462.20000"));
        QCOMPARE(page->cellText(3, Col::kColScan), QStringLiteral("Delete"));
        QCOMPARE(page->cellText(4, Col::kColRx), QStringLiteral("462.30000"));
        QVERIFY(ScanBitIsSet(globalState().RadioImage, 4));
        QVERIFY(!ScanBitIsSet(globalState().RadioImage, 3));
        QVERIFY(globalState().ChannelEditStale);

        // Ctrl+D on the same row deletes the empty channel and moves the others back, leaving row
        // 4 empty.
        f.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(page->cellText(2, Col::kColRx), QStringLiteral("462.20000"));
        QCOMPARE(page->cellText(3, Col::kColRx), QStringLiteral("462.30000"));
        QCOMPARE(page->cellText(4, Col::kColRx), QString());
    }

    void insertAndDeleteAtChannel16_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // With channel 16 in use neither insert shortcut acts, and both delete shortcuts on
        // channel 16 leave the image unchanged.
        QTest::newRow("Shift+F9 with channel 16 in use")
            << Qt::Key_F9 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+I with channel 16 in use")
            << Qt::Key_I << Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Shift+F10 on channel 16")
            << Qt::Key_F10 << Qt::KeyboardModifiers(Qt::ShiftModifier);
        QTest::newRow("Ctrl+D on channel 16")
            << Qt::Key_D << Qt::KeyboardModifiers(Qt::ControlModifier);
    }
    void insertAndDeleteAtChannel16() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        Fixture f;
        putChannel(15, {k462_55, -1});
        putChannel(16, {k146_52, k146_52});
        const ImageBytes before = globalState().RadioImage;
        FormChannelInformation* page = f.openPage();
        f.clickCell(16, Col::kColPower);
        f.key(key, modifiers);
        // The image is compared byte for byte, so even a partial shift would fail here.
        QVERIFY(globalState().RadioImage == before);
        QCOMPARE(page->cellText(16, Col::kColRx), QStringLiteral("146.52000"));
    }

    // The shortcuts act only after a first click, and only on a channel that has what the
    // dialog copies from.
    void shortcutsOpenTheirDialogOnce_data() {
        // Each shortcut with the dialog it should open and how many dialogs appear per press: none
        // for a tone copy from a channel without a transmit side, and none for F3 without Shift.
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<bool>("withTransmit");
        QTest::addColumn<int>("expected");
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Shift+F3") << Qt::Key_F3 << shift << "FormChannelCopy" << true << 1;
        QTest::newRow("Ctrl+E") << Qt::Key_E << ctrl << "FormChannelCopy" << true << 1;
        QTest::newRow("Shift+F4") << Qt::Key_F4 << shift << "FormFrequencyCopy" << true << 1;
        QTest::newRow("Ctrl+F") << Qt::Key_F << ctrl << "FormFrequencyCopy" << true << 1;
        QTest::newRow("Shift+F5") << Qt::Key_F5 << shift << "FormQtDqtCopy" << true << 1;
        QTest::newRow("Ctrl+Q") << Qt::Key_Q << ctrl << "FormQtDqtCopy" << true << 1;
        QTest::newRow("Shift+F5 without transmit") << Qt::Key_F5 << shift << "" << false << 0;
        QTest::newRow("plain F3") << Qt::Key_F3 << Qt::KeyboardModifiers() << "" << true << 0;
    }
    void shortcutsOpenTheirDialogOnce() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, dialog);
        QFETCH(bool, withTransmit);
        QFETCH(int, expected);
        Fixture f;
        putChannel(4, {k462_55, withTransmit ? k462_55 : -1});
        f.openPage();
        QStringList seen;
        // Records each dialog's name and rejects it, so handleModalDialogs can return how many
        // opened.
        auto close = [&](QWidget* modal) {
            seen << modal->objectName();
            static_cast<QDialog*>(modal)->reject();
        };
        // Before the first click the shortcuts do nothing.
        QCOMPARE(handleModalDialogs(close, [&] { f.key(key, modifiers); }), 0);

        // The shortcuts need a first click on a cell before they act.
        f.clickCell(4, Col::kColPower);
        QCOMPARE(handleModalDialogs(close, [&] { f.key(key, modifiers); }), expected);
        // Again with the grid itself holding the focus.
        f.key(Qt::Key_Escape);
        f.grid()->setFocus();
        QCOMPARE(handleModalDialogs(close, [&] { f.key(key, modifiers); }), expected);
        // Each dialog is expected twice, once per round.
        QCOMPARE(seen, QStringList(expected * 2, dialog));
    }

    // A half-typed cell is committed before a shortcut acts, so the dialog sees it.
    void shortcutCommitsTheOpenCellFirst() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        f.clickCell(9, Col::kColRx);
        // The typed 450 is not yet committed when the shortcut is pressed.
        f.type("450");
        QString shownReceive;
        const int opened = handleModalDialogs(
            [&](QWidget* modal) {
                shownReceive = modal->findChild<QLineEdit*>(QStringLiteral("TextRxFreq"))->text();
                static_cast<QDialog*>(modal)->reject();
            },
            [&] { f.key(Qt::Key_F, Qt::ControlModifier); });
        QCOMPARE(opened, 1);
        // The dialog already sees the committed and formatted 450.00000.
        QCOMPARE(shownReceive, QStringLiteral("450.00000"));
        QCOMPARE(page->cellText(9, Col::kColRx), QStringLiteral("450.00000"));
    }

    void copyDialogChangesShowAtOnce() {
        Fixture f;
        putChannel(3, {k462_55, k462_55, ToneWord{0x75, 0x03}});
        FormChannelInformation* page = f.openPage();
        f.clickCell(3, Col::kColPower);
        handleModalDialogs(
            [&](QWidget* modal) {
                auto* target = modal->findChild<QComboBox*>(QStringLiteral("ComboChannelTo"));
                // Index 6 of the target list is channel 7, since the list starts at channel 1.
                target->setCurrentIndex(6);
                QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CommandCopy")),
                                  Qt::LeftButton);
                static_cast<QDialog*>(modal)->reject();
            },
            [&] { f.key(Qt::Key_F3, Qt::ShiftModifier); });
        // The copied row shows straight after the dialog closes, so ChannelGridStale stays false,
        // while the editor is marked stale.
        QCOMPARE(f.rowTexts(7), f.rowTexts(3));
        QCOMPARE(page->cellText(7, Col::kColDecode), QStringLiteral("88.5"));
        QVERIFY(!globalState().ChannelGridStale);
        QVERIFY(globalState().ChannelEditStale);  // an open editor may show channel 7
    }

    void helpAndClose() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        // Opening the page adds its menu entry; closing it later removes the same id.
        QCOMPARE(f.workbench.menu, QStringList{"append 1000 Channel Information"});
        // The Help button and F1 each request the same help topic.
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("CommandHelp")),
                          Qt::LeftButton);
        f.key(Qt::Key_F1);
        QCOMPARE(f.workbench.helpTopics, (QStringList{"chinfo.htm", "chinfo.htm"}));
        f.clickCell(1, Col::kColRx);
        // The typed 450 is left uncommitted when Close is clicked.
        f.type("450");
        QTest::mouseClick(page->findChild<QPushButton*>(QStringLiteral("CommandClose")),
                          Qt::LeftButton);
        // The page is deleted after the close, so the wait polls for the pointer to become null.
        QTRY_VERIFY(f.page.isNull());
        QVERIFY(!globalState().ChannelPageOpen);
        QCOMPARE(f.workbench.menu.last(), QStringLiteral("remove 1000"));
        // The typed cell was committed as the page closed.
        QCOMPARE(ShownFrequencyText(globalState().RadioImage, ChannelRecordOffset(0),
                                    globalState().DecimalSeparator),
                 QStringLiteral("450.00000"));
    }

    void freshDataCommitsTheOpenEditor() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, Col::kColRx);
        f.type("470");
        // The page is hidden, yet FreshData still commits the open cell and hides its editor.
        page->hide();  // as when the page is minimized before a save
        page->FreshData();
        QVERIFY(f.text1()->isHidden());
        // Committing 470 into an empty row creates the channel, copying it to transmit.
        QCOMPARE(page->cellText(2, Col::kColTx), QStringLiteral("470.00000"));
        QCOMPARE(recordBytes(2).left(8), QByteArray::fromHex("0000004700000047"));
    }

    // The arrow keys move about the grid; the refresh timer leaves the current cell alone.
    void arrowKeysMoveTheCurrentCell() {
        Fixture f;
        putChannel(1, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        f.grid()->setFocus();
        // From channel 1's receive cell two Downs and a Right reach channel 3's transmit cell.
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Right);
        QCOMPARE(page->currentRow(), 3);
        QCOMPARE(page->currentColumn(), int(Col::kColTx));
        // Longer than the 500 ms refresh interval, so at least one tick has run without moving the
        // current cell.
        QTest::qWait(700);  // at least one refresh tick
        QCOMPARE(page->currentRow(), 3);
        // Channel 3 is empty, so Return opens its receive cell instead of the transmit one.
        f.key(Qt::Key_Return);  // an empty channel: its receive frequency first
        QVERIFY(f.text1()->isVisible());
        QCOMPARE(f.text1()->geometry(), page->cellRect(3, Col::kColRx));
    }

    // The selection is the highlighted cell, however the user moved it there.
    void selectionFollowsTheCurrentCell_data() {
        QTest::addColumn<QKeySequence>("keys");
        // A row of 0 skips the row check, since a page step depends on how many rows are visible.
        QTest::addColumn<int>("row");  // 0: wherever the key takes it
        QTest::addColumn<int>("column");
        QTest::newRow("Down three times")
            << QKeySequence(Qt::Key_Down, Qt::Key_Down, Qt::Key_Down) << 5 << int(Col::kColPower);
        QTest::newRow("Up") << QKeySequence(Qt::Key_Up) << 1 << int(Col::kColPower);
        QTest::newRow("Right, Left, Right")
            << QKeySequence(Qt::Key_Right, Qt::Key_Left, Qt::Key_Right) << 2 << int(Col::kColScan);
        QTest::newRow("Home") << QKeySequence(Qt::Key_Home) << 2 << int(Col::kColRx);
        QTest::newRow("End") << QKeySequence(Qt::Key_End) << 2 << int(Col::kColMore);
        QTest::newRow("Ctrl+End") << QKeySequence(Qt::CTRL | Qt::Key_End) << 16
                                  << int(Col::kColMore);
        QTest::newRow("Page Down") << QKeySequence(Qt::Key_PageDown) << 0 << int(Col::kColPower);
        QTest::newRow("Page Down, Page Up")
            << QKeySequence(Qt::Key_PageDown, Qt::Key_PageUp) << 0 << int(Col::kColPower);
    }
    void selectionFollowsTheCurrentCell() {
        QFETCH(QKeySequence, keys);
        QFETCH(int, row);
        QFETCH(int, column);
        Fixture f;
        // All sixteen channels are in use, receive-only, channel n at 462 MHz plus n times 0.01
        // MHz.
        for (int n = 1; n <= 16; ++n) putChannel(n, {46200000 + n * 1000, -1});
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, Col::kColPower);
        // Focusing the grid puts the list box from the click away; the wait makes sure the keys
        // reach the grid.
        f.grid()->setFocus();  // the list box is put away, the grid takes the keys
        QTRY_VERIFY(f.grid()->hasFocus());
        // Sends each key of the sequence with its own modifiers.
        for (int k = 0; k < keys.count(); ++k) f.key(keys[k].key(), keys[k].keyboardModifiers());
        if (row) QCOMPARE(page->currentRow(), row);
        QCOMPARE(page->currentColumn(), column);
        // SelectedChannel and SelectedColumn follow the highlighted cell however it was moved, and
        // a refresh tick does not undo this.
        QCOMPARE(globalState().SelectedChannel, page->currentRow());
        QCOMPARE(globalState().SelectedColumn, page->currentColumn());
        QTest::qWait(600);  // a refresh tick moves nothing back
        QCOMPARE(globalState().SelectedChannel, page->currentRow());
    }

    // Every command acts on the highlighted row: channel 2 was clicked, the arrows went on
    // to channel 5.
    void commandsActOnTheHighlightedRow_data() {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("command");
        const auto shift = Qt::KeyboardModifiers(Qt::ShiftModifier);
        const auto ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
        QTest::newRow("Shift+F9") << Qt::Key_F9 << shift << "insert";
        QTest::newRow("Ctrl+I") << Qt::Key_I << ctrl << "insert";
        QTest::newRow("Shift+F10") << Qt::Key_F10 << shift << "delete";
        QTest::newRow("Ctrl+D") << Qt::Key_D << ctrl << "delete";
        QTest::newRow("F11") << Qt::Key_F11 << Qt::KeyboardModifiers() << "editor";
        QTest::newRow("Shift+F3") << Qt::Key_F3 << shift << "FormChannelCopy";
        QTest::newRow("Ctrl+E") << Qt::Key_E << ctrl << "FormChannelCopy";
        QTest::newRow("Shift+F4") << Qt::Key_F4 << shift << "FormFrequencyCopy";
        QTest::newRow("Ctrl+F") << Qt::Key_F << ctrl << "FormFrequencyCopy";
        QTest::newRow("Shift+F5") << Qt::Key_F5 << shift << "FormQtDqtCopy";
        QTest::newRow("Ctrl+Q") << Qt::Key_Q << ctrl << "FormQtDqtCopy";
    }
    void commandsActOnTheHighlightedRow() {
        QFETCH(Qt::Key, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, command);
        Fixture f;
        // Channel n: receive and transmit 462.0n MHz, decode tone 67.0 + a list step each.
        const ToneWord decodes[] = {{0x9E, 0x02}, {0xB5, 0x02}, {0xCF, 0x02}, {0xE8, 0x02},
                                    {0x02, 0x03}, {0x1D, 0x03}, {0x39, 0x03}, {0x56, 0x03}};
        // Channel n receives and transmits 462 MHz plus n times 0.01 MHz: channel 5 at 462.05,
        // channel 6 at 462.06.
        for (int n = 1; n <= 8; ++n)
            putChannel(n, {46200000 + n * 1000, 46200000 + n * 1000, decodes[n - 1]});
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, Col::kColPower);
        f.grid()->setFocus();
        QTRY_VERIFY(f.grid()->hasFocus());
        // Three Downs move from the clicked channel 2 to channel 5 without another click.
        for (int k = 0; k < 3; ++k) f.key(Qt::Key_Down);
        QCOMPARE(page->currentRow(), 5);
        // Snapshots taken before the command, to check what moved where.
        const QByteArray channel2 = recordBytes(2);
        const QByteArray channel5 = recordBytes(5);
        const QByteArray channel6 = recordBytes(6);

        QString dialog;
        QString shownChannel;
        const int opened = handleModalDialogs(
            [&](QWidget* modal) {
                dialog = modal->objectName();
                // The field read from each dialog shows which channel it was opened on.
                const char* field = dialog == "FormChannelCopy"     ? "TextChannelFrom"
                                    : dialog == "FormFrequencyCopy" ? "TextRxFreq"
                                                                    : "TextDecode";
                shownChannel = modal->findChild<QLineEdit*>(QLatin1String(field))->text();
                static_cast<QDialog*>(modal)->reject();
            },
            [&] { f.key(key, modifiers); });

        // Channel 2, the clicked one, is never touched.
        QCOMPARE(recordBytes(2), channel2);
        if (command == "insert") {
            // Insert empties row 5 and moves its old record to 6; delete moves 6 up to 5 and
            // empties the last used row, 8.
            QCOMPARE(recordBytes(5), erasedRecord());
            QCOMPARE(recordBytes(6), channel5);
            QCOMPARE(page->cellText(5, Col::kColRx), QString());
            QCOMPARE(page->cellText(6, Col::kColRx), QStringLiteral("462.05000"));
        } else if (command == "delete") {
            QCOMPARE(recordBytes(5), channel6);
            QCOMPARE(page->cellText(5, Col::kColRx), QStringLiteral("462.06000"));
            QCOMPARE(page->cellText(8, Col::kColRx), QString());
        } else if (command == "editor") {
            QVERIFY(FormChannelEdit::instance());
            QCOMPARE(FormChannelEdit::instance()->shownChannel(), 5);
        } else {
            QCOMPARE(opened, 1);
            QCOMPARE(dialog, command);
            // Each dialog shows channel 5's data: its number, its receive frequency or its decode
            // tone.
            const QString expected = command == "FormChannelCopy"     ? "5"
                                     : command == "FormFrequencyCopy" ? "462.05000"
                                                                      : "77.0";
            QCOMPARE(shownChannel, expected);
        }
    }

    // Pasted text that is not a number is stored by its leading number; the cell shows
    // what was stored, not what was pasted.
    void pastedTextShowsAsStored_data() {
        // Pasted text is stored by its leading number: 462abc as 462, 470.1x5 as 470.1, and 45o as
        // 45, which is then corrected to 400.
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("stored");  // the four bytes of the frequency
        QTest::newRow("receive 462abc") << int(Col::kColRx) << "462abc"
                                        << "462.00000" << QByteArray::fromHex("00002046");
        QTest::newRow("transmit 470.1x5") << int(Col::kColTx) << "470.1x5"
                                          << "470.10000" << QByteArray::fromHex("00000147");
        QTest::newRow("receive 45o") << int(Col::kColRx) << "45o"
                                     << "400.00000" << QByteArray::fromHex("00000040");
    }
    void pastedTextShowsAsStored() {
        QFETCH(int, column);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QFETCH(QByteArray, stored);
        Fixture f;
        putChannel(3, {k462_55, k462_55});
        FormChannelInformation* page = f.openPage();
        f.clickCell(3, column);
        // The paste must go to the focused line editor, so the test waits for focus.
        QTRY_VERIFY(f.text1()->hasFocus());
        QApplication::clipboard()->setText(pasted);
        f.text1()->selectAll();
        f.key(Qt::Key_V, Qt::ControlModifier);
        // A paste is not filtered like typing, so the field holds the raw text until Return.
        QCOMPARE(f.text1()->text(), pasted);
        f.key(Qt::Key_Return);
        QCOMPARE(page->cellText(3, column), shown);
        const int field = column == Col::kColRx ? record::kRxFrequency : record::kTxFrequency;
        QCOMPARE(recordBytes(3).mid(field, 4).toHex(), stored.toHex());
        // A forced refresh must show the same text as the commit did.
        globalState().ChannelGridStale = true;  // a refresh shows the same
        QTRY_VERIFY(!globalState().ChannelGridStale);
        QCOMPARE(page->cellText(3, column), shown);
    }

    void refreshesWhenAnotherWindowChangedTheImage() {
        Fixture f;
        FormChannelInformation* page = f.openPage();
        auto* timer = page->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        // Timer1 ticks every 500 ms while the page is open.
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 500);
        // The channel is written directly into the image; a tick alone does not reload the grid.
        putChannel(8, {k462_55, k462_55});
        QTest::qWait(20);
        QCOMPARE(page->cellText(8, Col::kColRx), QString());  // not yet: nobody said so
        // Only the stale flag makes the next tick reload, and the tick clears it again.
        globalState().ChannelGridStale = true;
        QTRY_COMPARE(page->cellText(8, Col::kColRx), QStringLiteral("462.55000"));
        QVERIFY(!globalState().ChannelGridStale);
    }
};
KORVA_TEST(ChannelGridTest);

#include "channel_grid_test.moc"
