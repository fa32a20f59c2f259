// The three copy dialogs with real keys and clicks, checked against the image bytes.
#include <QLabel>
#include <QPushButton>
#include <memory>

#include "channel_ui_fixture.h"
#include "channels/ui/form_channel_copy.h"
#include "channels/ui/form_frequency_copy.h"
#include "channels/ui/form_qt_dqt_copy.h"
#include "support/test_registry.h"

using namespace channel_test;

namespace {

// Used as both the receive and transmit value for putChannel in most tests; dialogs that need a
// frequency text are opened with the matching "462.55000".
constexpr qint64 k462_55 = 46255000;

// Shows a dialog as the active window, ready for keys.
template <class Dialog>
bool showActive(Dialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    // QTest key clicks go to the focus widget of the active window, so the helper waits for
    // activation; it returns false on timeout, and callers wrap it in QVERIFY so a test stops
    // rather than typing into a window that gets no keys.
    return QTest::qWaitForWindowActive(&dialog);
}

// findChild searches all descendants, not just direct children, and yields nullptr when no widget
// of type T has that object name.
template <class T>
T* child(QWidget* parent, const char* name) {
    // Object names are given in Latin-1 here, so every name passed in must be plain ASCII, as all
    // the names in this file are.
    return parent->findChild<T*>(QString::fromLatin1(name));
}

void click(QWidget* parent, const char* button) {
    // A real press and release at the button's centre, so the dialog's own clicked handling runs
    // as it would for a user.
    QTest::mouseClick(child<QPushButton>(parent, button), Qt::LeftButton);
}

QByteArray imageBytes(int offset, int count) {
    // Copies count bytes of the global radio image starting at offset; the channel tests read one
    // 16-byte record at 16 * channel, so channel 7 is bytes 112 to 127.
    return QByteArray(reinterpret_cast<const char*>(globalState().RadioImage.data()) + offset,
                      count);
}

}  // namespace

// Each private slot is one test function; a slot ending in _data fills the rows that QFETCH reads
// in the slot of the same name, and the function runs once per row.
class CopyDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void textsFollowTheLanguage_data() {
        // Each list holds, in the order the texts lambda builds them: window title, first label,
        // second label, own command button, Cancel or Close button, Help button.
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("channelCopy");
        QTest::addColumn<QStringList>("frequencyCopy");
        QTest::addColumn<QStringList>("toneCopy");
        QTest::newRow("English")
            << true
            << QStringList{"Copy Channel", "Channel", "To Channel", "C&opy", "&Close", "&Help"}
            << QStringList{"Frequency Copy", "Receive", "Transmit", "&OK", "&Cancel", "&Help"}
            << QStringList{"QT/DQT Copy", "Decode", "Encode", "&OK", "&Cancel", "&Help"};
        QTest::newRow("Chinese") << false << QStringList{"信道复制", "信道",     "到信道",
                                                         "复制(&O)", "关闭(&C)", "帮助(&H)"}
                                 << QStringList{"频率复制", "接收频率", "发射频率",
                                                "确定(&O)", "取消(&C)", "帮助(&H)"}
                                 << QStringList{"亚音复制", "接收亚音频", "发射亚音频",
                                                "确定(&O)", "取消(&C)",   "帮助(&H)"};
    }
    void textsFollowTheLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, channelCopy);
        QFETCH(QStringList, frequencyCopy);
        QFETCH(QStringList, toneCopy);
        // The fixture is built before the dialogs so that they take the row's language when
        // constructed.
        Fixture f(english);
        auto texts = [](QDialog& dialog, const char* label1, const char* label2,
                        const char* button1, const char* button2) {
            // Help has the same object name in all three dialogs, so only the other two buttons
            // and the two labels vary per call.
            return QStringList{dialog.windowTitle(),
                               child<QLabel>(&dialog, label1)->text(),
                               child<QLabel>(&dialog, label2)->text(),
                               child<QPushButton>(&dialog, button1)->text(),
                               child<QPushButton>(&dialog, button2)->text(),
                               child<QPushButton>(&dialog, "CommandHelp")->text()};
        };
        // The dialogs are never shown in this test; their texts and Help buttons work on
        // construction alone.
        FormChannelCopy channel(3);
        QCOMPARE(texts(channel, "LabelChannelCopy", "LabelChannelCopyTo", "CommandCopy",
                       "CommandCancel"),
                 channelCopy);
        FormFrequencyCopy frequency(3, QStringLiteral("462.55000"));
        QCOMPARE(texts(frequency, "LabelRxFreq", "LabelTxFreq", "CommandOK", "CommandCancel"),
                 frequencyCopy);
        FormQtDqtCopy tone(3, QStringLiteral("88.5"));
        QCOMPARE(texts(tone, "LabelDecode", "LabelEncode", "CommandOK", "CommandCancel"), toneCopy);

        // Each Help click appends one topic to the workbench, so the comparison below also checks
        // the click order.
        click(&channel, "CommandHelp");
        click(&frequency, "CommandHelp");
        click(&tone, "CommandHelp");
        QCOMPARE(f.workbench.helpTopics,
                 (QStringList{"chcopy.htm", "freqcopy.htm", "qtdqtcopy.htm"}));
    }

    // The three dialogs share one arrangement: the fields above, one row of buttons at the
    // bottom right (the dialog's own command, which is the default, then Cancel or Close,
    // then Help), reached in that order with Tab; Escape closes without writing.
    void buttonsShareOneArrangement_data() {
        // The dialog column is both the class to build and the objectName it must report; the
        // command column is its own default button.
        QTest::addColumn<QString>("dialog");
        QTest::addColumn<QString>("command");
        QTest::newRow("channel copy") << "FormChannelCopy"
                                      << "CommandCopy";
        QTest::newRow("frequency copy") << "FormFrequencyCopy"
                                        << "CommandOK";
        QTest::newRow("QT/DQT copy") << "FormQtDqtCopy"
                                     << "CommandOK";
    }
    void buttonsShareOneArrangement() {
        QFETCH(QString, dialog);
        QFETCH(QString, command);
        Fixture f;
        // Channel 3 is filled so every dialog has something to act on; the image copy taken next
        // lets Escape be shown to write nothing.
        putChannel(3, {k462_55, k462_55});
        const ImageBytes before = globalState().RadioImage;
        std::unique_ptr<QDialog> window;
        if (dialog == "FormChannelCopy")
            window = std::make_unique<FormChannelCopy>(3);
        else if (dialog == "FormFrequencyCopy")
            window = std::make_unique<FormFrequencyCopy>(3, QStringLiteral("462.55000"));
        else
            window = std::make_unique<FormQtDqtCopy>(3, QStringLiteral("None"));
        QVERIFY(showActive(*window));
        // Ties the row to the dialog actually built, so a wrong branch above cannot pass silently.
        QCOMPARE(window->objectName(), dialog);

        auto* own = child<QPushButton>(window.get(), qPrintable(command));
        auto* cancel = child<QPushButton>(window.get(), "CommandCancel");
        auto* help = child<QPushButton>(window.get(), "CommandHelp");
        QVERIFY(own && cancel && help);
        QVERIFY(own->isDefault());
        // Exactly three buttons, so no further command hides in the row or elsewhere.
        QCOMPARE(window->findChildren<QPushButton*>().size(), 3);
        QCOMPARE(own->y(), cancel->y());
        QCOMPARE(cancel->y(), help->y());
        QVERIFY(own->x() < cancel->x() && cancel->x() < help->x());
        // Only line edits whose parent is the dialog are checked, because a line edit inside a
        // combo box reports y() relative to the combo, not the dialog.
        for (QWidget* field : window->findChildren<QLineEdit*>())
            if (field->parentWidget() == window.get()) QVERIFY(field->y() < own->y());
        // Right-hand placement is checked loosely: for a 400-pixel-wide dialog the Help button
        // must reach past x = 300.
        QVERIFY(help->geometry().right() > window->width() * 3 / 4);
        // The focus chain is the Tab order, so these two checks fix the order own command, Cancel,
        // Help.
        QCOMPARE(own->nextInFocusChain(), static_cast<QWidget*>(cancel));
        QCOMPARE(cancel->nextInFocusChain(), static_cast<QWidget*>(help));

        // Escape on a QDialog rejects it, which both hides it and sets the result checked next.
        QTest::keyClick(window.get(), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(window->result(), int(QDialog::Rejected));
        QVERIFY(globalState().RadioImage == before);
    }

    // ---- Channel copy ----

    void channelCopyTakesRecordAndScanBit_data() {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<bool>("sourceScan");
        // The target always gets the opposite scan flag to the source, so a copy that skipped the
        // scan bit would fail the check at 178.
        QTest::newRow("3 to 7, in the scan list") << 3 << 7 << true;
        QTest::newRow("3 to 7, not in it") << 3 << 7 << false;
        QTest::newRow("9 to 1") << 9 << 1 << true;
        QTest::newRow("16 to 8") << 16 << 8 << false;
    }
    void channelCopyTakesRecordAndScanBit() {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(bool, sourceScan);
        Fixture f;
        // The target record differs from the source in every field given, so any field left
        // uncopied shows up in the byte comparison.
        putChannel(from, {k462_55, 46300000, ToneWord{0x75, 0x03}, ToneWord{0x13, 0xA0}, 0xC9, 0x11,
                          sourceScan});
        putChannel(to, {44600625, -1, {}, {}, 0x08, 0x01, !sourceScan});
        // Taken before the dialog opens, so it is the source as written by putChannel.
        const QByteArray source = recordBytes(from);
        FormChannelCopy dialog(from);
        QVERIFY(showActive(dialog));
        QCOMPARE(child<QLineEdit>(&dialog, "TextChannelFrom")->text(), QString::number(from));
        QVERIFY(!child<QLineEdit>(&dialog, "TextChannelFrom")->isEnabled());
        QComboBox* target = child<QComboBox>(&dialog, "ComboChannelTo");
        // The target list opens on the source channel, so moving to the target takes |to - from|
        // presses; for 16 to 8 that is eight Up presses.
        QCOMPARE(target->currentText(), QString::number(from));
        target->setFocus();
        const Qt::Key move = to > from ? Qt::Key_Down : Qt::Key_Up;
        for (int i = 0; i < qAbs(to - from); ++i) QTest::keyClick(target, move);
        QCOMPARE(target->currentText(), QString::number(to));
        click(&dialog, "CommandCopy");

        // The whole 16-byte target record must equal the source, and 179 confirms the source's own
        // scan bit is left as it was.
        QCOMPARE(imageBytes(16 * to, 16), source);
        QCOMPARE(ScanBitIsSet(globalState().RadioImage, to), sourceScan);
        QCOMPARE(ScanBitIsSet(globalState().RadioImage, from), sourceScan);
        // ChannelGridStale is set only when something was written; 192 and the cancel tests expect
        // it still false.
        QVERIFY(globalState().ChannelGridStale);
        QVERIFY(dialog.isVisible());  // stays open for the next target
    }

    // The target list starts on the source channel, so clicking Copy at once copies channel 5 onto
    // itself.
    void channelCopyToItselfChangesNothing() {
        Fixture f;
        putChannel(5, {k462_55, k462_55});
        const ImageBytes before = globalState().RadioImage;
        FormChannelCopy dialog(5);
        QVERIFY(showActive(dialog));
        click(&dialog, "CommandCopy");
        QVERIFY(globalState().RadioImage == before);
        QVERIFY(!globalState().ChannelGridStale);
    }

    void channelCopyToSeveralTargetsThenClose() {
        Fixture f;
        putChannel(2, {k462_55, k462_55});
        FormChannelCopy dialog(2);
        QVERIFY(showActive(dialog));
        QComboBox* target = child<QComboBox>(&dialog, "ComboChannelTo");
        for (int to : {4, 11}) {
            // List index is channel minus one, so index 3 selects channel 4 and index 10 channel
            // 11.
            target->setCurrentIndex(to - 1);
            click(&dialog, "CommandCopy");
        }
        QCOMPARE(recordBytes(4), recordBytes(2));
        QCOMPARE(recordBytes(11), recordBytes(2));
        // CommandCancel is the button captioned Close in this dialog, per the texts test; it
        // rejects, unlike Copy, which leaves the dialog open.
        click(&dialog, "CommandCancel");
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
    }

    // ---- Frequency copy ----

    void frequencyCopyStoresTheTransmitFrequency_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QByteArray>("transmit");
        QTest::addColumn<QString>("message");
        // Out-of-range rows still end Accepted and store bytes, but also show one warning box
        // whose first line is the message column.
        QTest::newRow("empty") << "."
                               << "" << QByteArray::fromHex("ffffffff") << "";
        QTest::newRow("462.55") << "."
                                << "462.55" << QByteArray::fromHex("00502546") << "";
        QTest::newRow("comma") << ","
                               << "462,55" << QByteArray::fromHex("00502546") << "";
        QTest::newRow("500 above 480")
            << "."
            << "500" << QByteArray::fromHex("00000048") << "Frequency is out of range!";
        QTest::newRow("separator alone")
            << "."
            << "." << QByteArray::fromHex("00000040") << "Frequency is out of range!";
    }
    void frequencyCopyStoresTheTransmitFrequency() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QByteArray, transmit);
        QFETCH(QString, message);
        // English texts with the row's decimal separator; the receive text passed in is built with
        // the same separator.
        Fixture f(true, separator);
        putChannel(6, {k462_55, 44600625, {}, ToneWord{0x75, 0x03}});
        const QString receive = separator == "." ? "462.55000" : "462,55000";
        FormFrequencyCopy dialog(6, receive);
        QVERIFY(showActive(dialog));
        QLineEdit* tx = child<QLineEdit>(&dialog, "TextTxFreq");
        QCOMPARE(child<QLineEdit>(&dialog, "TextRxFreq")->text(), receive);
        QVERIFY(!child<QLineEdit>(&dialog, "TextRxFreq")->isEnabled());
        QCOMPARE(tx->text(), receive);
        // The transmit field opens focused and fully selected, so the single Backspace below
        // clears it before the row's text is typed.
        QCOMPARE(tx->selectedText(), receive);
        QCOMPARE(QApplication::focusWidget(), tx);
        QTest::keyClick(tx, Qt::Key_Backspace);
        QTest::keyClicks(tx, typed);
        QTest::keyClick(tx, Qt::Key_Return);  // Enter is OK

        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(recordBytes(6).mid(record::kTxFrequency, 4), transmit);
        // The encode tone and the receive side stay as they were.
        QCOMPARE(recordBytes(6).mid(record::kEncodeTone, 2), QByteArray::fromHex("7503"));
        // The first four bytes of the record must still be the receive value put there by
        // putChannel.
        QCOMPARE(recordBytes(6).left(4), QByteArray::fromHex("00502546"));
        QVERIFY(globalState().ChannelGridStale);
        // firstLines gives the first line of each message box shown; an empty message column means
        // no box at all.
        QCOMPARE(f.doubles.messages.firstLines(),
                 message.isEmpty() ? QStringList() : QStringList{message});
        if (!message.isEmpty()) {
            // Titled with the program file's name, not the application title.
            QCOMPARE(f.doubles.messages.shown[0].title, QStringLiteral("korva77"));
            QCOMPARE(f.doubles.messages.shown[0].icon, BoxIcon::Warning);
            QCOMPARE(f.doubles.messages.shown[0].buttons, BoxButtons::Ok);
        }
    }

    void frequencyCopyCancelWritesNothing() {
        Fixture f;
        putChannel(6, {k462_55, k462_55});
        const ImageBytes before = globalState().RadioImage;
        FormFrequencyCopy dialog(6, QStringLiteral("462.55000"));
        QVERIFY(showActive(dialog));
        // Typed text that is then cancelled must not reach the image or mark the grid stale.
        QTest::keyClicks(child<QLineEdit>(&dialog, "TextTxFreq"), "470");
        click(&dialog, "CommandCancel");
        QVERIFY(globalState().RadioImage == before);
        QVERIFY(!globalState().ChannelGridStale);
    }

    // ---- QT/DQT copy ----

    void toneCopyStoresTheEncodeTone_data() {
        QTest::addColumn<QString>("decode");
        // Rows with "-" press Return on the preselected text, so the encode tone becomes the
        // decode text passed to the dialog.
        QTest::addColumn<QString>("typed");  // after clearing the field; "-" keeps the text
        QTest::addColumn<QByteArray>("word");
        QTest::newRow("D023I") << "D023N"
                               << "D023I" << QByteArray::fromHex("13a0");
        QTest::newRow("88.5") << "None"
                              << "88.5" << QByteArray::fromHex("7503");
        QTest::newRow("None kept") << "None"
                                   << "-" << QByteArray::fromHex("ffff");
        // The "无" row expects the same stored word as the "None" row, though the fixture here is
        // English.
        QTest::newRow("Chinese none kept") << "无"
                                           << "-" << QByteArray::fromHex("ffff");
        QTest::newRow("decode copied") << "D754N"
                                       << "-" << QByteArray::fromHex("ec21");
        QTest::newRow("below 67") << "None"
                                  << "60" << QByteArray::fromHex("9e02");
    }
    void toneCopyStoresTheEncodeTone() {
        QFETCH(QString, decode);
        QFETCH(QString, typed);
        QFETCH(QByteArray, word);
        Fixture f;
        // The channel starts with encode word 1320, which differs from every expected word, so
        // each row proves a write took place.
        putChannel(4, {k462_55, k462_55, {}, ToneWord{0x13, 0x20}});
        FormQtDqtCopy dialog(4, decode);
        QVERIFY(showActive(dialog));
        QCOMPARE(child<QLineEdit>(&dialog, "TextDecode")->text(), decode);
        QComboBox* encode = child<QComboBox>(&dialog, "ComboEncode");
        QCOMPARE(encode->currentText(), decode);
        // The encode text opens fully selected, so one Backspace clears it before typing.
        QCOMPARE(encode->lineEdit()->selectedText(), decode);
        // Pins the size of the encode list, so a change to the tone list shows up here.
        QCOMPARE(encode->count(), 283);
        if (typed != "-") {
            QTest::keyClick(encode, Qt::Key_Backspace);
            QTest::keyClicks(encode, typed);
        }
        // Return acts as OK, the default button, closing the dialog and writing the tone.
        QTest::keyClick(encode, Qt::Key_Return);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(recordBytes(4).mid(record::kEncodeTone, 2), word);
        QVERIFY(globalState().ChannelGridStale);
    }

    // Leaving the field shows the tone as it will be stored.
    void toneCopyNormalisesOnLeaving_data() {
        QTest::addColumn<QString>("separator");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Each row gives the text typed after clearing and the text the box must show once focus
        // leaves it.
        QTest::newRow("60") << "."
                            << "60"
                            << "67.0";
        QTest::newRow("60 comma") << ","
                                  << "60"
                                  << "67,0";
        QTest::newRow("300") << "."
                             << "300"
                             << "254.1";
        QTest::newRow("D89") << "."
                             << "D89"
                             << "D770N";
        QTest::newRow("lower case dropped") << "."
                                            << "d023n"
                                            << "67.0";
        QTest::newRow("comma tenths") << ","
                                      << "69,3"
                                      << "69,3";
    }
    void toneCopyNormalisesOnLeaving() {
        QFETCH(QString, separator);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f(true, separator);
        putChannel(4, {k462_55, k462_55});
        FormQtDqtCopy dialog(4, QStringLiteral("None"));
        QVERIFY(showActive(dialog));
        QComboBox* encode = child<QComboBox>(&dialog, "ComboEncode");
        QTest::keyClick(encode, Qt::Key_Backspace);
        QTest::keyClicks(encode, typed);
        // Tab moves focus out of the combo, which is what triggers the rewrite of its text.
        QTest::keyClick(encode, Qt::Key_Tab);
        QVERIFY(!encode->hasFocus());
        QCOMPARE(encode->currentText(), shown);
        QVERIFY(dialog.isVisible());
        // Leaving the field only changes the shown text; the record keeps the ffff written before,
        // and the dialog stays open.
        QCOMPARE(recordBytes(4).mid(record::kEncodeTone, 2), QByteArray::fromHex("ffff"));
    }

    // With five characters and nothing selected even Backspace is refused; with a
    // selection it deletes.
    void toneCopyBackspaceAtFiveCharacters() {
        Fixture f;
        putChannel(4, {k462_55, k462_55});
        FormQtDqtCopy dialog(4, QStringLiteral("D023N"));
        QVERIFY(showActive(dialog));
        QComboBox* encode = child<QComboBox>(&dialog, "ComboEncode");
        // Moves the cursor to the end and drops the initial selection, so the Backspace and digit
        // below meet five characters with nothing selected.
        encode->lineEdit()->end(false);
        QTest::keyClick(encode, Qt::Key_Backspace);
        QTest::keyClick(encode, Qt::Key_5);
        QCOMPARE(encode->currentText(), QStringLiteral("D023N"));
        // Selects the last two characters, "3N"; Backspace then removes both, leaving "D02".
        encode->lineEdit()->cursorBackward(true, 2);
        QTest::keyClick(encode, Qt::Key_Backspace);
        QCOMPARE(encode->currentText(), QStringLiteral("D02"));
        // With three characters left there is room again, giving "D025I", which OK then stores.
        QTest::keyClicks(encode, "5I");
        QCOMPARE(encode->currentText(), QStringLiteral("D025I"));
        click(&dialog, "CommandOK");
        QCOMPARE(recordBytes(4).mid(record::kEncodeTone, 2), QByteArray::fromHex("15a0"));
    }

    void toneCopyCancelWritesNothing() {
        Fixture f;
        putChannel(4, {k462_55, k462_55, {}, ToneWord{0x13, 0x20}});
        // Cancel must leave the 1320 encode word from putChannel untouched, whatever decode text
        // the dialog was given.
        FormQtDqtCopy dialog(4, QStringLiteral("88.5"));
        QVERIFY(showActive(dialog));
        click(&dialog, "CommandCancel");
        QCOMPARE(recordBytes(4).mid(record::kEncodeTone, 2), QByteArray::fromHex("1320"));
        QVERIFY(!globalState().ChannelGridStale);
    }
};
// Registers the class with the project's test registry; the .moc include below is needed because a
// Q_OBJECT class is declared in this .cpp file.
KORVA_TEST(CopyDialogsTest);

#include "copy_dialogs_test.moc"
