// The byte map pinned with literal numbers, independently of the code's own constants: for
// each image byte a page owns, what the page writes there when the user changes a control
// (or when the page loads and puts an out-of-range value right). Each row names the bytes
// by their address, what they hold before, the user's action, and what they hold after.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include "channels/ui/form_channel_edit.h"
#include "channels/ui/form_channel_information.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Channels 3 (at 48) and 11 (at 176) as a radio holds them: receive and transmit
// 462.55 MHz, no tones, wide spacing, high power.
const QByteArray kChannelRecord = QByteArray::fromHex("00502546005025 46ffffffff0801ffff");

void putRecord(ImageBytes& image, int offset) {
    for (int k = 0; k < 16; ++k) image[offset + k] = uint8_t(kChannelRecord[k]);
}

QByteArray bytesAt(int offset, int count) {
    const ImageBytes& image = globalState().RadioImage;
    return QByteArray(reinterpret_cast<const char*>(image.data()) + offset, count);
}

template <class T>
T* find(QWidget* parent, const QString& name) {
    T* widget = parent->findChild<T*>(name);
    if (!widget) qWarning("no control %s", qPrintable(name));
    return widget;
}

// Acts on a control the way the user does: "click", "Down"/"Up" (keyboard steps through a
// list, repeated as often as written: "Down Down"), or "type:<text>" followed by Enter.
void operate(QWidget* control, const QStringList& steps) {
    for (const QString& step : steps) {
        if (step == QLatin1String("click")) {
            QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier,
                              QPoint(5, control->height() / 2));
        } else if (step == QLatin1String("Down") || step == QLatin1String("Up")) {
            control->setFocus();
            QTest::keyClick(control, step == QLatin1String("Down") ? Qt::Key_Down : Qt::Key_Up);
        } else if (step.startsWith(QLatin1String("type:"))) {
            control->setFocus();
            if (auto* box = qobject_cast<QComboBox*>(control))
                box->lineEdit()->selectAll();
            else if (auto* field = qobject_cast<QLineEdit*>(control))
                field->selectAll();
            QTest::keyClicks(control, step.mid(5));
            QTest::keyClick(control, Qt::Key_Return);
        } else if (step == QLatin1String("Return")) {
            QTest::keyClick(control, Qt::Key_Return);
        }
    }
}

}  // namespace

class ByteMapTest : public QObject {
    Q_OBJECT
private slots:
    void pagesWriteTheirBytes_data() {
        QTest::addColumn<int>("address");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QString>("action");  // "<window> <control> <steps>"
        QTest::addColumn<QByteArray>("after");
        auto row = [](const char* name, int address, const char* before, const char* action,
                      const char* after) {
            QTest::newRow(name) << address << QByteArray::fromHex(before)
                                << QString::fromLatin1(action) << QByteArray::fromHex(after);
        };
        // Function setup, byte 303: one bit or bit pair per control, the others kept.
        row("303 bit 0 battery save on", 303, "00", "option CheckSave click", "01");
        row("303 bit 0 battery save off", 303, "ff", "option CheckSave click", "fe");
        row("303 bit 1 beep", 303, "00", "option CheckBeep click", "02");
        row("303 bits 2-3 voice Chinese", 303, "00", "option ComboVoice Down", "0c");
        row("303 bits 2-3 voice English", 303, "fc", "option ComboVoice Down Down", "f8");
        row("303 bits 2-3 voice off", 303, "0c", "option ComboVoice Up", "00");
        row("303 bit 5 scramble", 303, "00", "option CheckScramble click", "20");
        row("303 bit 6 Roger", 303, "81", "option CheckRoger click", "c1");
        row("303 bit 7 hopping", 303, "7f", "option CheckFreqHopping click", "ff");
        row("304 time-out timer", 304, "00", "option ComboTOT Down", "01");
        row("304 out of range on load", 304, "29", "option - -", "0c");
        row("305 time-out warning", 305, "00", "option ComboTOTWarning Down", "01");
        row("305 out of range on load", 305, "0b", "option - -", "00");
        row("308 squelch", 308, "03", "option ComboSQ Down", "04");
        row("308 out of range on load", 308, "0a", "option - -", "03");
        row("309 VOX level and delay on load", 309, "7a", "option - -", "35");
        row("309 in range kept", 309, "12", "option - -", "12");
        row("310 alert method kept", 310, "3f", "option - -", "3f");
        row("311 infrared bank on load", 311, "ab", "option - -", "00");
        row("311 in range kept", 311, "42", "option - -", "42");
        row("312 infrared hundreds on load", 312, "0a", "option - -", "01");
        row("313 infrared tens and units on load", 313, "aa", "option - -", "11");
        row("313 in range kept", 313, "45", "option - -", "45");
        // Key setting, byte 306: PF1 in the low nibble, PF2 in the high nibble.
        row("306 low nibble PF1", 306, "00", "keys ComboKeySet0 Down", "01");
        row("306 high nibble PF2", 306, "03", "keys ComboKeySet1 Down Down", "23");
        // Scan-add bits: channel n is bit (n-1) mod 8 of byte 382 + (n-1) div 8.
        row("382 bit 2 channel 3 from the grid", 382, "04", "grid3 6 Down Return", "00");
        row("383 bit 2 channel 11 from the editor", 383, "00", "editor11 CheckScanAdd click", "04");
        // Channel 3's record at 48..63.
        row("48-51 receive frequency", 48, "00502546", "grid3 1 type:462.5", "00002546");
        row("52-55 transmit frequency", 52, "00502546", "editor3 TextTxFreq type:470", "00000047");
        row("56-57 decode tone", 56, "ffff", "editor3 ComboDecode type:88.5", "7503");
        row("58-59 encode tone", 58, "ffff", "editor3 ComboEncode type:D023I", "13a0");
        row("60 bits 0-2 scramble type", 60, "08", "editor3 ComboScrambleType Down Down", "0a");
        row("60 bit 3 spacing", 60, "08", "editor3 ComboSpace Up", "00");
        row("60 bits 4-5 busy lock carrier", 60, "08", "editor3 ComboBusyLock Down", "18");
        row("60 bits 4-5 busy lock QT/DQT", 60, "08", "editor3 ComboBusyLock Down Down", "28");
        row("60 bit 6 compand", 60, "08", "editor3 CheckCompand click", "48");
        row("60 bit 7 scramble", 60, "08", "editor3 CheckScramble click", "88");
        row("61 bit 0 power", 61, "01", "editor3 ComboTxPower Up", "00");
        // The model record 440..447: model byte 441, band code 445, fixed byte 446.
        row("441 and 445 after a band change", 440, "5033323037 93f8ff", "model 4 -",
            "5033323037 21f8ff");
        row("446 put right by the model dialog", 440, "5033323037 9300ff", "model 7 -",
            "5033323037 93f8ff");
    }
    void pagesWriteTheirBytes() {
        QFETCH(int, address);
        QFETCH(QByteArray, before);
        QFETCH(QString, action);
        QFETCH(QByteArray, after);
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        window.closeAllChildren();
        ImageBytes& image = globalState().RadioImage;
        putRecord(image, 48);
        putRecord(image, 176);
        image[382] = 0x04;  // channel 3 in the scan list, the empty channels never
        image[383] = 0x04;  // channel 11
        for (int k = 303; k <= 313; ++k) image[k] = 0x00;  // function bytes all in range
        for (int k = 0; k < before.size(); ++k) image[address + k] = uint8_t(before[k]);
        const ImageBytes start = image;

        const QStringList words = action.split(QLatin1Char(' '));
        const QString where = words.at(0);
        const QString control = words.at(1);
        const QStringList steps = words.mid(2);
        if (where == QLatin1String("option") || where == QLatin1String("keys")) {
            window.findChild<QAction*>(where == QLatin1String("option") ? "MenuOption" : "MenuKey")
                ->trigger();
            QWidget* page = window.mdiArea()->activeSubWindow()->widget();
            if (control != QLatin1String("-")) operate(find<QWidget>(page, control), steps);
        } else if (where.startsWith(QLatin1String("grid"))) {
            window.findChild<QAction*>("MenuChannel")->trigger();
            auto* page = window.findChild<FormChannelInformation*>();
            const int row = where.mid(4).toInt();
            const int column = control.toInt();
            auto* grid = find<QTableWidget>(page, QStringLiteral("MSHFlexGridChannel"));
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                              page->cellRect(row, column).center());
            operate(QApplication::focusWidget(), steps);
        } else if (where.startsWith(QLatin1String("editor"))) {
            globalState().SelectedChannel = where.mid(6).toInt();
            FormChannelEdit* editor = FormChannelEdit::open();
            QVERIFY(editor);
            QTRY_VERIFY(editor->isVisible());
            operate(find<QWidget>(editor, control), steps);
        } else if (where == QLatin1String("model")) {
            fixture.doubles.messages.answers << BoxAnswer::Ok;
            const int band = control.toInt();
            onNextModal([band](QWidget* dialog) {
                dialog->findChild<QComboBox*>(QStringLiteral("ComboArea"))->setCurrentIndex(band);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                                  Qt::LeftButton);
            });
            window.findChild<QAction*>("MenuModelInformation")->trigger();
            QVERIFY(!fixture.doubles.messages.shown.isEmpty());  // asked before rebuilding
        }

        QCOMPARE(bytesAt(address, after.size()).toHex(' '), after.toHex(' '));
        // Nothing else changed, apart from what a model change rebuilds.
        if (where != QLatin1String("model")) {
            for (int k = 0; k < int(image.size()); ++k) {
                if (k >= address && k < address + after.size()) continue;
                if (image[k] != start[k])
                    QFAIL(qPrintable(QStringLiteral("byte %1 changed as well").arg(k)));
            }
        }
    }
};
KORVA_TEST(ByteMapTest);

#include "byte_map_test.moc"
