// Enter on the keypad acts as Return wherever Return acts: walking the grid and reopening
// the next cell, the in-place text field and list boxes, the channel editor's boxes and
// the three copy dialogs. Every case runs once with each key.
#include <QPushButton>

#include "channel_ui_fixture.h"
#include "channels/ui/form_channel_copy.h"
#include "channels/ui/form_frequency_copy.h"
#include "channels/ui/form_qt_dqt_copy.h"
#include "support/test_registry.h"

using namespace channel_test;
using Col = FormChannelInformation::Column;

namespace {

constexpr qint64 k462_55 = 46255000;

}  // namespace

struct EnterKey {
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
};
Q_DECLARE_METATYPE(EnterKey)

namespace {

void addEnterRows() {
    QTest::addColumn<EnterKey>("enter");
    QTest::newRow("Return") << EnterKey{Qt::Key_Return, Qt::NoModifier};
    QTest::newRow("keypad Enter") << EnterKey{Qt::Key_Enter, Qt::KeypadModifier};
}

template <class Dialog>
bool showActive(Dialog& dialog) {
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    return QTest::qWaitForWindowActive(&dialog);
}

}  // namespace

class KeypadEnterTest : public QObject {
    Q_OBJECT
private slots:
    // A whole channel from the keyboard: every Enter commits a cell, moves on and opens
    // the next one, through the text field, the tone boxes and the fixed lists.
    void gridWalk_data() { addEnterRows(); }
    void gridWalk() {
        QFETCH(EnterKey, enter);
        Fixture f;
        FormChannelInformation* page = f.openPage();
        f.grid()->setFocus();
        QTRY_VERIFY(f.grid()->hasFocus());
        auto press = [&] { f.key(enter.key, enter.modifiers); };
        press();  // opens the receive cell of channel 1
        QVERIFY(f.text1()->isVisible());
        f.type("446.00625");
        press();
        press();  // transmit
        f.text1()->selectAll();
        f.type("446.1");
        press();
        press();  // decode
        f.combo1(0)->lineEdit()->selectAll();
        f.type("D754N");
        press();
        press();  // encode
        f.combo1(1)->lineEdit()->selectAll();
        f.type("100");
        press();
        press();  // power
        f.key(Qt::Key_Up);
        press();
        press();  // scan add
        press();
        press();  // spacing
        f.key(Qt::Key_Up);
        press();
        QCOMPARE(f.rowTexts(1), (QStringList{"446.00625", "446.10000", "D754N", "100.0", "Low",
                                             "Add", "12.5K(Narrow)"}));
        QCOMPARE(recordBytes(1).left(14), QByteArray::fromHex("2506604400006144ec21e8030000"));
        QCOMPARE(page->currentRow(), 2);
        QCOMPARE(page->currentColumn(), int(Col::kColRx));
        press();  // and the walk goes on in the next channel
        QVERIFY(f.text1()->isVisible());
        QCOMPARE(f.text1()->geometry(), page->cellRect(2, Col::kColRx));
    }

    void editorBoxes_data() { addEnterRows(); }
    void editorBoxes() {
        QFETCH(EnterKey, enter);
        Fixture f;
        putChannel(2, {k462_55, -1});
        globalState().SelectedChannel = 2;
        FormChannelEdit* editor = FormChannelEdit::open();
        QVERIFY(QTest::qWaitForWindowActive(editor));
        auto* tx = editor->findChild<QLineEdit*>(QStringLiteral("TextTxFreq"));
        tx->setFocus();
        QTest::keyClicks(tx, "463");
        QTest::keyClick(tx, enter.key, enter.modifiers);
        QCOMPARE(tx->text(), QStringLiteral("463.00000"));
        QCOMPARE(recordBytes(2).mid(record::kTxFrequency, 4), QByteArray::fromHex("00003046"));

        auto* decode = editor->findChild<QComboBox*>(QStringLiteral("ComboDecode"));
        decode->setFocus();
        decode->lineEdit()->selectAll();
        QTest::keyClicks(decode, "88.5");
        QTest::keyClick(decode, enter.key, enter.modifiers);
        QCOMPARE(recordBytes(2).mid(record::kDecodeTone, 2), QByteArray::fromHex("7503"));
        QCOMPARE(decode->lineEdit()->selectedText(), QStringLiteral("88.5"));
    }

    void frequencyCopy_data() { addEnterRows(); }
    void frequencyCopy() {
        QFETCH(EnterKey, enter);
        Fixture f;
        putChannel(6, {k462_55, k462_55});
        FormFrequencyCopy dialog(6, QStringLiteral("462.55000"));
        QVERIFY(showActive(dialog));
        auto* tx = dialog.findChild<QLineEdit*>(QStringLiteral("TextTxFreq"));
        QTest::keyClicks(tx, "470");
        QTest::keyClick(tx, enter.key, enter.modifiers);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(recordBytes(6).mid(record::kTxFrequency, 4), QByteArray::fromHex("00000047"));
    }

    void toneCopy_data() { addEnterRows(); }
    void toneCopy() {
        QFETCH(EnterKey, enter);
        Fixture f;
        putChannel(4, {k462_55, k462_55});
        FormQtDqtCopy dialog(4, QStringLiteral("None"));
        QVERIFY(showActive(dialog));
        auto* encode = dialog.findChild<QComboBox*>(QStringLiteral("ComboEncode"));
        QTest::keyClick(encode, Qt::Key_Backspace);
        QTest::keyClicks(encode, "88.5");
        QTest::keyClick(encode, enter.key, enter.modifiers);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(recordBytes(4).mid(record::kEncodeTone, 2), QByteArray::fromHex("7503"));
    }

    // In the channel copy dialog Enter on the target list copies, as the default button.
    void channelCopy_data() { addEnterRows(); }
    void channelCopy() {
        QFETCH(EnterKey, enter);
        Fixture f;
        putChannel(3, {k462_55, k462_55});
        FormChannelCopy dialog(3);
        QVERIFY(showActive(dialog));
        auto* target = dialog.findChild<QComboBox*>(QStringLiteral("ComboChannelTo"));
        QTRY_VERIFY(target->hasFocus());
        QTest::keyClick(target, Qt::Key_Down);
        QTest::keyClick(target, enter.key, enter.modifiers);
        QCOMPARE(recordBytes(4), recordBytes(3));
        QVERIFY(dialog.isVisible());
    }
};
KORVA_TEST(KeypadEnterTest);

#include "keypad_enter_test.moc"
