// The channel editor driven with real keys and clicks, alone and together with the grid.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>

#include "channel_ui_fixture.h"
#include "support/test_registry.h"

using namespace channel_test;
using Col = FormChannelInformation::Column;

namespace {

constexpr qint64 k462_55 = 46255000;

// Adds the channel editor to the shared page fixture; the constructor arguments (language, decimal
// separator) are handed on unchanged to Fixture.
struct EditorFixture : Fixture {
    using Fixture::Fixture;

    // The editor opens on whatever SelectedChannel holds, so the channel is set before open(). A
    // window that never becomes active only logs a warning, and the key events sent later may then
    // go astray.
    FormChannelEdit* openEditor(int channel) {
        globalState().SelectedChannel = channel;
        editor = FormChannelEdit::open();
        if (!QTest::qWaitForWindowActive(editor)) qWarning("editor did not become active");
        return editor;
    }
    // Looks a control up by its objectName inside the editor; it yields null for an unknown name
    // and needs editor to be set first.
    template <class T>
    T* child(const char* name) const {
        return editor->findChild<T*>(QString::fromLatin1(name));
    }
    // The two frequency fields; receive and transmit are kept apart because the editor enables
    // them separately.
    QLineEdit* rx() const { return child<QLineEdit>("TextRxFreq"); }
    QLineEdit* tx() const { return child<QLineEdit>("TextTxFreq"); }
    QComboBox* combo(const char* name) const { return child<QComboBox>(name); }

    // Puts the focus into a control the way a click does.
    void clickInto(QWidget* control) {
        // Clicks five pixels in from the left at mid-height, so the click lands inside the
        // control's text area the way a person's click would, rather than setting focus directly.
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                          QPoint(5, control->height() / 2));
    }

    // Gives an empty name when nothing has focus, so a comparison fails with a message instead of
    // dereferencing null.
    static QString focusWidgetName() {
        QWidget* focused = QApplication::focusWidget();
        return focused ? focused->objectName() : QString();
    }

    // Null until openEditor runs or a test stores FormChannelEdit::instance() here; child() and
    // the field accessors dereference it.
    FormChannelEdit* editor = nullptr;
};

// A main window stand-in that takes child windows into an MDI area.
struct MdiWorkbench : RecordingWorkbench {
    // Receives the child windows; a test gives it a size and shows it before anything is added.
    QMdiArea area;
    // Counts the request, then wraps the window in a new QMdiSubWindow and shows it. Tests read
    // that frame back as the editor's parentWidget().
    bool addChildWindow(QWidget* window) override {
        ++childWindows;
        area.addSubWindow(window)->show();
        return true;
    }
};

}  // namespace

// Each slot builds its own fixture and fills channels with putChannel before the editor opens, and
// then checks controls, record bytes and the flags in globalState().
class ChannelEditTest : public QObject {
    Q_OBJECT
private slots:
    // The texts run in the order the test collects them: window title, the nine labels, the three
    // check boxes, then the Help and Close buttons.
    void captionsFollowTheLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << true
                                 << QStringList{"Channel Edit",
                                                "Channel",
                                                "Rx Frequency",
                                                "Tx Frequency",
                                                "CTCSS/DCS Decode",
                                                "CTCSS/DCS Encode",
                                                "Tx Power",
                                                "Channel Spacing",
                                                "Busy Channel Lock-out",
                                                "Scramble Type",
                                                "Scan Add",
                                                "Scramble On",
                                                "Compand",
                                                "&Help",
                                                "&Close"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"信道信息", "信道",          "接收频率",
                                                "发射频率", "CTCSS/DCS解码", "CTCSS/DCS编码",
                                                "发射功率", "宽/窄带",       "繁忙锁定",
                                                "扰频组别", "扫描添加",      "扰频开启",
                                                "压扩",     "帮助(&H)",      "关闭(&C)"};
    }
    // Besides the captions this checks the fixed list contents and that opening the editor sets
    // ChannelEditOpen and registers exactly one child window with the workbench.
    void captionsFollowTheLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        EditorFixture f(english);
        // Both frequencies are given so that every control is enabled and filled; an empty channel
        // would leave the lists with no items.
        putChannel(1, {k462_55, k462_55});
        f.openEditor(1);
        QStringList shown{f.editor->windowTitle()};
        for (const char* name :
             {"LabelChannel", "LabelRxFreq", "LabelTxFreq", "LabelDecode", "LabelEncode",
              "LabelTxPower", "LabelSpace", "LabelBusyLock", "LabelScrambleType"})
            shown << f.child<QLabel>(name)->text();
        for (const char* name : {"CheckScanAdd", "CheckScramble", "CheckCompand"})
            shown << f.child<QCheckBox>(name)->text();
        for (const char* name : {"CommandHelp", "CommandClose"})
            shown << f.child<QPushButton>(name)->text();
        QCOMPARE(shown, texts);
        QCOMPARE(f.combo("ComboBusyLock")->itemText(0), english ? "None" : "关");
        QCOMPARE(f.combo("ComboScrambleType")->count(), 8);
        QCOMPARE(f.combo("ComboChannel")->count(), 16);
        QVERIFY(globalState().ChannelEditOpen);
        // The editor asks the workbench for one child window when it opens.
        QCOMPARE(f.workbench.childWindows, 1);
    }

    // An empty channel offers only its receive frequency; typing one creates the channel.
    void emptyChannelIsCreatedFromItsReceiveField() {
        EditorFixture f;
        // The page is open only so the grid's later refresh of row 3 can be watched.
        FormChannelInformation* page = f.openPage();
        f.openEditor(3);
        // An empty channel enables only the receive field; the transmit field, every list and Scan
        // Add stay disabled until the channel exists.
        QVERIFY(f.rx()->isEnabled());
        QVERIFY(!f.tx()->isEnabled());
        for (const char* name : {"ComboDecode", "ComboEncode", "ComboTxPower", "ComboSpace",
                                 "ComboBusyLock", "ComboScrambleType"}) {
            QVERIFY2(!f.combo(name)->isEnabled(), name);
            // The lists of an empty channel hold no items at all, not just a blank choice.
            QCOMPARE(f.combo(name)->count(), 0);
        }
        QVERIFY(!f.child<QCheckBox>("CheckScanAdd")->isEnabled());

        // Focus comes from a real click so the field's focus-out on Tab is what commits the text.
        f.clickInto(f.rx());
        QTest::keyClicks(f.rx(), "462.5");
        QTest::keyClick(f.rx(), Qt::Key_Tab);  // leaving the field commits it

        // The whole record after creation: the transmit frequency is copied from the receive one,
        // both tone words are all 0xFF (the None value of the tone tests), and the flags and
        // options bytes take their 0x08 and 0x01 defaults.
        QCOMPARE(recordBytes(3), QByteArray::fromHex("0000254600002546ffffffff0801ffff"));
        // A newly created channel is also added to the scan list.
        QVERIFY(ScanBitIsSet(globalState().RadioImage, 3));
        // The committed text is shown back in the stored form with five decimals, and the transmit
        // field shows the copied value.
        QCOMPARE(f.rx()->text(), QStringLiteral("462.50000"));
        QCOMPARE(f.tx()->text(), QStringLiteral("462.50000"));
        QCOMPARE(f.combo("ComboDecode")->currentText(), QStringLiteral("None"));
        QCOMPARE(f.combo("ComboEncode")->currentText(), QStringLiteral("None"));
        QCOMPARE(f.combo("ComboTxPower")->currentText(), QStringLiteral("High"));
        QCOMPARE(f.combo("ComboSpace")->currentText(), QStringLiteral("25K(Wide)"));
        QCOMPARE(f.combo("ComboBusyLock")->currentText(), QStringLiteral("None"));
        QCOMPARE(f.combo("ComboScrambleType")->currentText(), QStringLiteral("1"));
        QVERIFY(f.child<QCheckBox>("CheckScanAdd")->isChecked());
        // The editor only marks the grid stale; the grid redraws on its own timer, hence the
        // polling compare below.
        QVERIFY(globalState().ChannelGridStale);
        // The grid follows on its next tick.
        QTRY_COMPARE(f.rowTexts(3), (QStringList{"462.50000", "462.50000", "None", "None", "High",
                                                 "Add", "25K(Wide)"}));
        // The page pointer is kept only so the grid stays open for the row check.
        Q_UNUSED(page);
    }

    // A transmit value of -1 leaves the channel receive-only: the transmit field is enabled but
    // empty, and Encode stays disabled until a transmit frequency exists.
    void receiveOnlyChannelGetsItsTransmitSide() {
        EditorFixture f;
        // The decode word is one the editor shows as 88.5; the encode word given here is not
        // expected to survive, as the byte check below shows.
        putChannel(2, {k462_55, -1, ToneWord{0x75, 0x03}, ToneWord{0x13, 0x20}});
        f.openEditor(2);
        QVERIFY(f.tx()->isEnabled());
        QCOMPARE(f.tx()->text(), QString());
        QVERIFY(!f.combo("ComboEncode")->isEnabled());
        QCOMPARE(f.combo("ComboDecode")->currentText(), QStringLiteral("88.5"));

        f.clickInto(f.tx());
        QTest::keyClicks(f.tx(), "463");
        // Return commits the field without moving focus, unlike Tab in the previous test.
        QTest::keyClick(f.tx(), Qt::Key_Return);
        QCOMPARE(f.tx()->text(), QStringLiteral("463.00000"));
        // Storing a transmit frequency enables Encode, which starts at None.
        QVERIFY(f.combo("ComboEncode")->isEnabled());
        QCOMPARE(f.combo("ComboEncode")->currentText(), QStringLiteral("None"));
        // Bytes 4 to 11: the new transmit frequency, the untouched decode word, then the encode
        // word reset to 0xFFFF.
        QCOMPARE(recordBytes(2).mid(4, 8), QByteArray::fromHex("000030467503ffff"));
        QCOMPARE(f.focusWidgetName(), QStringLiteral("TextTxFreq"));
    }

    // The editor's band here is 400 to 480 MHz: 600 is corrected to the upper edge and 399.9 to
    // the lower one. The language column checks the translated warning as well.
    void outOfBandEntriesAreCorrected_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("receive above") << true << "TextRxFreq"
                                       << "600"
                                       << "480.00000";
        QTest::newRow("transmit below") << false << "TextTxFreq"
                                        << "399.9"
                                        << "400.00000";
    }
    void outOfBandEntriesAreCorrected() {
        QFETCH(bool, english);
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        EditorFixture f(english);
        putChannel(1, {k462_55, k462_55});
        f.openEditor(1);
        // The field under test is looked up by the name in the data row.
        auto* edit = f.editor->findChild<QLineEdit*>(field);
        f.clickInto(edit);
        // Select all and Backspace clear the field, so the typed value replaces the old one rather
        // than being appended to it.
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, typed);
        QTest::keyClick(edit, Qt::Key_Return);
        // Exactly one warning is shown per commit; a second would mean the corrected value was
        // rejected again.
        QCOMPARE(f.doubles.messages.shown.size(), 1);
        // Only the first line of the message is compared, so any further lines do not affect the
        // result.
        QCOMPARE(f.doubles.messages.shown[0].text.section(QLatin1Char('\n'), 0, 0),
                 english ? QStringLiteral("Frequency is out of range!")
                         : QStringLiteral("频率超出范围！"));
        QCOMPARE(f.doubles.messages.shown[0].icon, BoxIcon::Warning);
        // After the warning the field shows the band edge that was stored instead of the typed
        // text.
        QCOMPARE(edit->text(), shown);
    }

    void busyLockElevenShowsNoneAndCarrierWritesOne() {
        EditorFixture f;
        // The fields run receive, transmit, decode, encode, flags, options and scan bit, as the
        // other tests' use of them bears out. Flags 0x38 has both bits of 0x30 set, a busy-lock
        // value that the list shows as its first entry, None.
        putChannel(4, {k462_55, k462_55, {}, {}, 0x38, 0x01, true});
        f.openEditor(4);
        QComboBox* busy = f.combo("ComboBusyLock");
        // Both bits set still selects index 0 rather than some out-of-range item.
        QCOMPARE(busy->currentIndex(), 0);
        QCOMPARE(busy->currentText(), QStringLiteral("None"));
        busy->setFocus();
        // One Down from None selects Carrier, which leaves only 0x10 of the two bits: 0x38 becomes
        // 0x18.
        QTest::keyClick(busy, Qt::Key_Down);
        QCOMPARE(busy->currentText(), QStringLiteral("Carrier"));
        QCOMPARE(quint8(recordBytes(4)[record::kFlags]), quint8(0x18));
        // Busy lock has no grid column, so the editor does not mark the grid stale for it.
        QVERIFY(!globalState().ChannelGridStale);  // the grid does not show it
    }

    // The options byte expected after opening: 0x11 stays when the radio allows the special code,
    // and otherwise 0x10 is cleared, leaving 0x01.
    void specialCodeBitFollowsTheRadio_data() {
        QTest::addColumn<bool>("allowed");
        QTest::addColumn<int>("options");
        QTest::newRow("radio with the special code") << true << 0x11;
        QTest::newRow("radio without it") << false << 0x01;
    }
    void specialCodeBitFollowsTheRadio() {
        QFETCH(bool, allowed);
        QFETCH(int, options);
        EditorFixture f;
        // Set before the editor opens, since the options byte is adjusted when the channel is
        // shown.
        globalState().SpecialCodeAllowed = allowed;
        // Channels 6 and 7 start with the same bytes, so any difference afterwards comes from
        // channel 6 being the one shown.
        putChannel(6, {k462_55, k462_55, {}, {}, 0x08, 0x11, true});
        putChannel(7, {k462_55, k462_55, {}, {}, 0x08, 0x11, true});
        f.openEditor(6);
        QCOMPARE(int(quint8(recordBytes(6)[record::kOptions])), options);
        // Only the channel shown is touched.
        QCOMPARE(int(quint8(recordBytes(7)[record::kOptions])), 0x11);
    }

    // Typed tone texts with the display and two-byte word they end in: a second decimal is
    // dropped, unreadable text falls back to 67.0, a comma system keeps its comma, and a DCS code
    // is upper-cased, cut to three digits and given N.
    void tonesAreShownAndStored_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("tenths dropped") << "."
                                        << "67.04"
                                        << "67.0" << QByteArray::fromHex("9e02");
        QTest::newRow("unreadable") << "."
                                    << "100N"
                                    << "67.0" << QByteArray::fromHex("9e02");
        QTest::newRow("comma") << ","
                               << "69,3"
                               << "69,3" << QByteArray::fromHex("b502");
        QTest::newRow("DCS") << "."
                             << "d0234"
                             << "D023N" << QByteArray::fromHex("1320");
    }
    void tonesAreShownAndStored() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QByteArray, word);
        // The second fixture argument sets the decimal separator used to read and show tones.
        EditorFixture f(true, separator);
        // This decode word is not one the list knows, so the box shows None at index 0.
        putChannel(5, {k462_55, k462_55, ToneWord{0xFF, 0x0A}});
        f.openEditor(5);
        QComboBox* decode = f.combo("ComboDecode");
        QCOMPARE(decode->currentText(), QStringLiteral("None"));  // (0xFF, 0x0A) shows none
        QCOMPARE(decode->currentIndex(), 0);
        // Keys go to the combo box itself so its line edit receives them through the normal event
        // path.
        decode->setFocus();
        decode->lineEdit()->selectAll();
        QTest::keyClick(decode, Qt::Key_Backspace);
        QTest::keyClicks(decode, typed);
        QTest::keyClick(decode, Qt::Key_Return);
        QCOMPARE(decode->currentText(), shown);
        // After a commit the whole text is left selected, so the next typing replaces it.
        QCOMPARE(decode->lineEdit()->selectedText(), shown);
        // The decode tone is the two-byte word at record::kDecodeTone.
        QCOMPARE(recordBytes(5).mid(record::kDecodeTone, 2), word);
        // A decode change shows in the grid, so the grid is marked stale.
        QVERIFY(globalState().ChannelGridStale);
    }

    // Rows pick list positions: 0 is None, and 51 and 167 are the normal and inverted forms of the
    // same DCS code, which store different words.
    void choosingAToneFromTheListStoresIt_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("D017I") << 167 << QByteArray::fromHex("0fa0");
        QTest::newRow("D017N") << 51 << QByteArray::fromHex("0f20");
        QTest::newRow("None") << 0 << QByteArray::fromHex("ffff");
    }
    void choosingAToneFromTheListStoresIt() {
        QFETCH(int, index);
        QFETCH(QByteArray, word);
        EditorFixture f;
        // The channel has a transmit side and an encode tone, so Encode is enabled and its list
        // can be opened.
        putChannel(5, {k462_55, k462_55, {}, ToneWord{0x75, 0x03}});
        f.openEditor(5);
        QComboBox* encode = f.combo("ComboEncode");
        // Opening the popup and scrolling the item into view is needed before its visualRect is
        // valid for a click.
        encode->showPopup();
        QAbstractItemView* list = encode->view();
        const QModelIndex item = list->model()->index(index, 0);
        list->scrollTo(item);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualRect(item).center());
        // The popup closes only after the click is handled, so the wait comes before the byte
        // check.
        QTRY_VERIFY(!list->window()->isVisible());
        QCOMPARE(recordBytes(5).mid(record::kEncodeTone, 2), word);
    }

    // Expected flags and options after one change from the 0x08/0x01 defaults: scramble sets 0x80,
    // compand 0x40, narrow spacing clears 0x08, scramble type 2 sets 0x01, and low power clears
    // 0x01 of the options. gridRefresh is false for compand, which the grid does not show.
    void checkBoxesAndListsWriteTheirBits_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("flags");
        QTest::addColumn<int>("options");
        QTest::addColumn<bool>("scan");
        QTest::addColumn<bool>("gridRefresh");
        QTest::newRow("scramble on") << "CheckScramble" << 0x88 << 0x01 << true << true;
        QTest::newRow("compand on") << "CheckCompand" << 0x48 << 0x01 << true << false;
        QTest::newRow("scan add off") << "CheckScanAdd" << 0x08 << 0x01 << false << true;
        QTest::newRow("power low") << "ComboTxPower" << 0x08 << 0x00 << true << true;
        QTest::newRow("spacing narrow") << "ComboSpace" << 0x00 << 0x01 << true << true;
        QTest::newRow("scramble type 2") << "ComboScrambleType" << 0x09 << 0x01 << true << true;
    }
    void checkBoxesAndListsWriteTheirBits() {
        QFETCH(QString, control);
        QFETCH(int, flags);
        QFETCH(int, options);
        QFETCH(bool, scan);
        QFETCH(bool, gridRefresh);
        EditorFixture f;
        putChannel(8, {k462_55, k462_55});
        f.openEditor(8);
        auto* widget = f.editor->findChild<QWidget*>(control);
        // Check boxes are clicked six pixels in from the left at mid-height, where the indicator
        // is; lists are stepped with one arrow key.
        if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            QTest::mouseClick(check, Qt::LeftButton, Qt::NoModifier,
                              QPoint(6, check->height() / 2));
        } else {
            auto* box = static_cast<QComboBox*>(widget);
            box->setFocus();
            // One step away from the current entry: Down from the first item, otherwise Up, so
            // each list moves to its other value.
            QTest::keyClick(box, box->currentIndex() == 0 ? Qt::Key_Down : Qt::Key_Up);
        }
        QCOMPARE(int(quint8(recordBytes(8)[record::kFlags])), flags);
        QCOMPARE(int(quint8(recordBytes(8)[record::kOptions])), options);
        QCOMPARE(ScanBitIsSet(globalState().RadioImage, 8), scan);
        QCOMPARE(globalState().ChannelGridStale, gridRefresh);
    }

    // The editor always shows the channel it writes: a click in the grid moves it at once.
    void editorFollowsTheGridSelection() {
        EditorFixture f;
        putChannel(1, {k462_55, k462_55});
        putChannel(3, {44600625, 44600625});
        FormChannelInformation* page = f.openPage();
        // A click in the More column opens the editor, so the test takes the instance instead of
        // using openEditor.
        f.clickCell(1, Col::kColMore);
        f.editor = FormChannelEdit::instance();
        QVERIFY(f.editor);
        QCOMPARE(f.editor->shownChannel(), 1);

        // The page must be the active window for the grid click to arrive there.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        // Clicking another row moves the editor at once, without waiting for a timer tick.
        f.clickCell(3, Col::kColPower);
        QCOMPARE(f.editor->shownChannel(), 3);
        // 44600625 is in 10 Hz steps and shows as 446.00625.
        QCOMPARE(f.rx()->text(), QStringLiteral("446.00625"));

        // A change in the editor lands on channel 3 and shows in the grid on its next tick.
        QApplication::setActiveWindow(f.editor);
        QVERIFY(QTest::qWaitForWindowActive(f.editor));
        f.combo("ComboTxPower")->setFocus();
        // One Up from High selects Low.
        QTest::keyClick(f.combo("ComboTxPower"), Qt::Key_Up);
        // ChannelRecord counts from zero, so index 2 is channel 3 and index 0 is channel 1, which
        // keeps its high power.
        QVERIFY(!ChannelRecord(globalState().RadioImage, 2).highPower());
        QVERIFY(ChannelRecord(globalState().RadioImage, 0).highPower());
        // The grid shows the change only after its next refresh, so this compare polls.
        QTRY_COMPARE(page->cellText(3, Col::kColPower), QStringLiteral("Low"));

        // And a change in the grid shows in the editor on its next tick.
        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        // Down then Return in the Scan column selects Delete, which clears the channel's scan bit.
        f.clickCell(3, Col::kColScan);
        f.key(Qt::Key_Down);
        f.key(Qt::Key_Return);
        QVERIFY(!ScanBitIsSet(globalState().RadioImage, 3));
        // The editor picks the grid's change up on its timer; afterwards ChannelEditStale is back
        // to false.
        QTRY_VERIFY(!f.child<QCheckBox>("CheckScanAdd")->isChecked());
        QVERIFY(!globalState().ChannelEditStale);
    }

    // The editor's channel choice is the grid's selection: the next shortcut acts on it.
    void channelChoiceMovesTheGridSelection() {
        EditorFixture f;
        // Channel n receives 462 MHz plus n times 0.1 MHz and has no transmit side, so channel 5
        // shows 462.50000 and channel 6 462.60000.
        for (int n = 1; n <= 6; ++n) putChannel(n, {46200000 + n * 10000, -1});
        FormChannelInformation* page = f.openPage();
        // The grid click makes channel 1 the selection before the editor opens on it.
        f.clickCell(1, Col::kColPower);
        f.openEditor(1);
        QComboBox* channel = f.combo("ComboChannel");
        channel->setFocus();
        // Four Downs in the channel list go from channel 1 to 5, and the editor writes that choice
        // straight into SelectedChannel.
        for (int i = 0; i < 4; ++i) QTest::keyClick(channel, Qt::Key_Down);
        QCOMPARE(globalState().SelectedChannel, 5);
        QCOMPARE(f.rx()->text(), QStringLiteral("462.50000"));

        QApplication::setActiveWindow(page);
        QVERIFY(QTest::qWaitForWindowActive(page));
        // The grid moves its highlighted row to the editor's choice on its next tick.
        QTRY_COMPARE(page->currentRow(), 5);
        // Ctrl+D deletes channel 5, so channel 6's 462.6 moves up into row 5 while row 4 keeps
        // 462.4.
        f.key(Qt::Key_D, Qt::ControlModifier);
        QCOMPARE(page->cellText(5, Col::kColRx), QStringLiteral("462.60000"));
        QCOMPARE(page->cellText(4, Col::kColRx), QStringLiteral("462.40000"));
        // The editor refreshes to the new content of its channel on its own timer.
        QTRY_COMPARE(f.rx()->text(), QStringLiteral("462.60000"));
    }

    // Text typed into a frequency field is committed to the channel on screen before the
    // editor shows anything else.
    void typedTextIsCommittedBeforeARefresh() {
        EditorFixture f;
        putChannel(2, {k462_55, k462_55});
        putChannel(9, {44600625, 44600625});
        f.openEditor(2);
        // The typed 470 is not committed yet: no Return, Tab or focus change happens.
        f.clickInto(f.tx());
        f.tx()->selectAll();
        QTest::keyClicks(f.tx(), "470");
        // followSelectedChannel must first commit the pending text to the channel still on screen,
        // then switch to the new one.
        globalState().SelectedChannel = 9;  // as a grid click would
        FormChannelEdit::followSelectedChannel();
        QCOMPARE(f.editor->shownChannel(), 9);
        QCOMPARE(f.tx()->text(), QStringLiteral("446.00625"));
        // ChannelRecordOffset counts from zero: offset 1 is channel 2, which received the typed
        // 470, and offset 8 is channel 9, which keeps its own value.
        QCOMPARE(ShownFrequencyText(globalState().RadioImage,
                                    ChannelRecordOffset(1) + record::kTxFrequency, "."),
                 QStringLiteral("470.00000"));
        QCOMPARE(ShownFrequencyText(globalState().RadioImage,
                                    ChannelRecordOffset(8) + record::kTxFrequency, "."),
                 QStringLiteral("446.00625"));
    }

    // A refresh of the same channel keeps what is being typed and does not commit it
    // half-way (a lone "4" would be out of the band).
    void refreshKeepsWhatIsBeingTyped() {
        EditorFixture f;
        putChannel(2, {k462_55, k462_55});
        f.openEditor(2);
        f.clickInto(f.tx());
        f.tx()->selectAll();
        QTest::keyClicks(f.tx(), "4");
        // Record index 1 is channel 2, the one on screen; the change is made behind the editor's
        // back.
        ChannelRecord(globalState().RadioImage, 1).setHighPower(false);  // the grid did this
        // Setting the stale flag asks the editor to refresh; the editor clears it once it has done
        // so.
        globalState().ChannelEditStale = true;
        QTRY_VERIFY(!globalState().ChannelEditStale);
        // The refresh takes the new power but leaves the field being typed in as it is.
        QCOMPARE(f.combo("ComboTxPower")->currentText(), QStringLiteral("Low"));
        QCOMPARE(f.tx()->text(), QStringLiteral("4"));
        // No warning is shown: the lone 4 was not committed.
        QVERIFY(f.doubles.messages.shown.isEmpty());
        // Completing the entry to 470 and pressing Return commits it inside the band, so still no
        // warning appears.
        QTest::keyClicks(f.tx(), "70");
        QTest::keyClick(f.tx(), Qt::Key_Return);
        QCOMPARE(f.tx()->text(), QStringLiteral("470.00000"));
        QVERIFY(f.doubles.messages.shown.isEmpty());
    }

    // After a read from the radio the grid is reloaded, and the open editor with it.
    void editorFollowsAWholeImageReload() {
        EditorFixture f;
        FormChannelInformation* page = f.openPage();
        // The editor opens on channel 4 while that channel is still empty.
        f.openEditor(4);
        // The channel is written directly into the image, as a read from the radio would, without
        // telling either window.
        putChannel(4, {k462_55, k462_55});
        // AnalyseChannelInformation reloads the grid from the image; the editor then follows on
        // its own timer.
        page->AnalyseChannelInformation();
        QCOMPARE(page->cellText(4, Col::kColRx), QStringLiteral("462.55000"));
        QTRY_COMPARE(f.rx()->text(), QStringLiteral("462.55000"));
    }

    void emptyingTheReceiveFieldErasesTheChannel() {
        EditorFixture f;
        // The channel carries a decode tone, so erasing must clear more than the frequencies.
        putChannel(10, {k462_55, k462_55, ToneWord{0x75, 0x03}});
        f.openEditor(10);
        f.clickInto(f.rx());
        f.rx()->selectAll();
        QTest::keyClick(f.rx(), Qt::Key_Backspace);
        // An empty receive field committed with Return erases the whole record, as erasedRecord()
        // gives it.
        QTest::keyClick(f.rx(), Qt::Key_Return);
        QCOMPARE(recordBytes(10), erasedRecord());
        // Erasing also takes the channel out of the scan list and disables the transmit field
        // again, while focus stays in the receive field.
        QVERIFY(!ScanBitIsSet(globalState().RadioImage, 10));
        QVERIFY(!f.tx()->isEnabled());
        QCOMPARE(f.focusWidgetName(), QStringLiteral("TextRxFreq"));
    }

    // Inside the main window the editor is an MDI child: it opens in the page window state
    // (a minimized state opens normal), shows the selected channel when brought to the
    // front, and closes together with its frame.
    void editorLivesInTheMainWindow() {
        EditorFixture f;
        // The MDI workbench replaces the fixture's one until the end of the test, where the
        // fixture's own is set back.
        MdiWorkbench mdi;
        setWorkbench(&mdi);
        // The area is given a size and made active first, so the child frames have room and can
        // become active.
        mdi.area.resize(900, 700);
        mdi.area.show();
        QVERIFY(QTest::qWaitForWindowActive(&mdi.area));
        putChannel(5, {k462_55, k462_55});
        // The page is created here rather than through the fixture so that it lives in the same
        // MDI area as the editor.
        auto* page = new FormChannelInformation;
        QMdiSubWindow* pageFrame = mdi.area.addSubWindow(page);
        pageFrame->show();

        // State 2 makes the editor open maximized.
        globalState().PageWindowState = 2;
        FormChannelEdit* editor = FormChannelEdit::open();
        // The editor's parent is the subwindow that addChildWindow created for it.
        auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        QVERIFY(frame);
        QCOMPARE(mdi.childWindows, 1);
        QVERIFY(frame->isMaximized());
        QCOMPARE(mdi.area.activeSubWindow(), frame);

        // Restoring the frame to normal writes 0 back into PageWindowState.
        frame->showNormal();
        QCOMPARE(globalState().PageWindowState, 0);
        mdi.area.setActiveSubWindow(pageFrame);
        // Only activating the editor's frame again makes it read the selection.
        globalState().SelectedChannel = 5;  // changed without telling the editor
        mdi.area.setActiveSubWindow(frame);
        QCOMPARE(editor->shownChannel(), 5);

        // Close removes the editor and its frame; instance() is cleared after the event loop has
        // run, hence the polling check.
        QTest::mouseClick(editor->findChild<QPushButton*>(QStringLiteral("CommandClose")),
                          Qt::LeftButton);
        QTRY_VERIFY(!FormChannelEdit::instance());
        QCOMPARE(mdi.area.subWindowList(), QList<QMdiSubWindow*>{pageFrame});

        // State 1 is the minimized state, and the editor still opens neither minimized nor
        // maximized.
        globalState().PageWindowState = 1;
        editor = FormChannelEdit::open();
        frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        QVERIFY(frame && !frame->isMinimized() && !frame->isMaximized());
        // Deletes the second editor and the page's frame before the fixture's workbench is set
        // back.
        delete editor;
        delete pageFrame;
        setWorkbench(&f.workbench);
    }

    void helpAndClose() {
        EditorFixture f;
        f.openEditor(1);
        QTest::mouseClick(f.child<QPushButton>("CommandHelp"), Qt::LeftButton);
        // The workbench records the help topic asked for instead of showing help.
        QCOMPARE(f.workbench.helpTopics, QStringList{"chEdit.htm"});
        QTest::mouseClick(f.child<QPushButton>("CommandClose"), Qt::LeftButton);
        // ChannelEditOpen clears on the click itself, while instance() becomes null only once the
        // editor is gone.
        QVERIFY(!globalState().ChannelEditOpen);
        QTRY_VERIFY(!FormChannelEdit::instance());
        // Opening again makes a fresh editor.
        f.openEditor(2);
        QCOMPARE(f.editor->shownChannel(), 2);
        QVERIFY(globalState().ChannelEditOpen);
    }
};
KORVA_TEST(ChannelEditTest);

#include "channel_edit_test.moc"
