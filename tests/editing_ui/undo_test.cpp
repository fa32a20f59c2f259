// Undo and Redo through the main window: every kind of user edit is one step with its
// description; undoing and redoing it puts the image back and forth, and the pages show
// it at once. Escape in an in-place editor writes nothing.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>

#include "channels/channel_records.h"
#include "channels/ui/form_channel_edit.h"
#include "editing_fixture.h"
#include "functions/function_setup.h"
#include "safety/ui/form_compare.h"
#include "support/test_registry.h"

namespace {

using Col = FormChannelInformation::Column;

// One row of everyEditIsOneStep. Setup runs first and may add steps of its own. Edit must then add
// exactly one step, whose Undo text is "&Undo " followed by the description. shown must return
// different text before and after the edit, so the test sees that the window was refreshed.
struct EditCase {
    const char* name;
    std::function<void(EditingFixture&)> setup;  // may make steps of its own
    std::function<void(EditingFixture&)> edit;   // the step under test
    // The English description, compared with the Undo and Redo texts.
    const char* description;
    std::function<QString(EditingFixture&)> shown;  // what a window shows of the change
    // What is in force with the image besides it (limits, flags): Undo brings back what was
    // in force before the step, Redo what was in force after it. Optional.
    std::function<QString(EditingFixture&)> inForce = nullptr;
    // Checks after Undo and after Redo. Optional.
    std::function<bool(EditingFixture&)> afterUndo = nullptr;
    std::function<bool(EditingFixture&)> afterRedo = nullptr;
};

// The radio of a row that reads one; ends with the row.
std::unique_ptr<SimulatedRadio> rowRadio;

// A UHF 400-480 MHz image with the band extension option on (upper 520 after a read).
ImageBytes extendedImage() {
    ImageBytes image{};
    image.fill(0xFF);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
    image[option::kBandExtension] = 1;
    return image;
}

// The band of the title ("UHF: 400 - 520") and whether the special code is allowed.
QString limitsInForce(EditingFixture& f) {
    // Takes the title from its first '[' up to just before "MHz]". It appends " special" when
    // SpecialCodeAllowed is set, so one string carries both the band limits and the flag for
    // comparison.
    const QString title = f.title();
    const int from = int(title.indexOf(QLatin1Char('[')));
    return title.mid(from, title.indexOf(QLatin1String("MHz]")) - from) +
           (globalState().SpecialCodeAllowed ? QStringLiteral(" special") : QString());
}

template <typename T>
T* child(const EditingFixture& f, const char* name) {
    // Searches all children of the main window by object name and returns null if none matches.
    // Callers use it after the menu command that shows the page holding the control.
    return f.window->findChild<T*>(QLatin1String(name));
}

// setCurrentIndex alone does not emit activated, which Qt emits only for user interaction.
// Emitting it by hand makes the window react as it would to a user's choice.
void choose(QComboBox* box, int index) {
    box->setCurrentIndex(index);
    emit box->activated(index);
}

void withChannel1(EditingFixture& f) {
    f.enterFrequency(1, Col::kColRx, QStringLiteral("410.125"));
}

void readExtendedRadio(EditingFixture& f) {
    // Keeps the simulator in the file-scope rowRadio, so it stays alive through the edit, Undo and
    // Redo; cleanup() resets it after each row. The read must bring the 400 - 520 band into the
    // title.
    rowRadio = std::make_unique<SimulatedRadio>();
    QVERIFY2(rowRadio->start(f, extendedImage()), qPrintable(rowRadio->sim.error()));
    QVERIFY(f.readFromRadio());
    QVERIFY2(f.title().contains(QLatin1String("400 - 520 MHz]")), qPrintable(f.title()));
}

// Channel 1 with the special CDCSS code, made as an edit of its own.
void withSpecialCodeOnChannel1(EditingFixture& f) {
    withChannel1(f);
    // The special code is set while the scope object is alive, which makes it a step of its own
    // before the step under test.
    const ImageEditScope step(QStringLiteral("Special code"), QStringLiteral("Special code"));
    ChannelRecord(globalState().RadioImage, 0).setSpecialCode(true);
}

// Load Radio Data of a radio without the special code, holding channel 2 besides.
void loadRadioWithoutSpecialCode(EditingFixture& f) {
    // Copies the current image, sets channel 2's receive frequency to 455.00000, and hands it to
    // FormCompare, whose loadRadioData is the step under test.
    ImageBytes radio = globalState().RadioImage;
    StoreFrequencyText(radio, ChannelRecordOffset(1), QStringLiteral("455.00000"),
                       QStringLiteral("."));
    FormCompare compare(radio, false, f.window.get());
    compare.loadRadioData();
}

// Opening the channel editor on channel 1 changes nothing in the image.
bool editorChangesNothing(EditingFixture& f) {
    const ImageBytes before = globalState().RadioImage;
    // Escape closes the grid cell's editor first, so only the channel editor could write anything.
    // Any pending editor change is then committed, and the image is compared with the copy. The
    // editor is deleted so that no instance is left for later checks.
    f.clickCell(1, Col::kColRx);
    f.key(Qt::Key_Escape);
    FormChannelEdit::open();
    QTest::qWait(20);
    FormChannelEdit::commitPendingEdits();
    const bool same = globalState().RadioImage == before;
    delete FormChannelEdit::instance();
    return same;
}

// A transmit frequency of 500 MHz is taken as typed (the band extension is in force).
bool transmit500Accepted(EditingFixture& f) {
    // Used after Redo of the band-extension row: a transmit frequency of 500 must show as
    // 500.00000. Escape closes the editor that Enter opened on the next cell.
    f.enterFrequency(1, Col::kColTx, QStringLiteral("500"));
    f.key(Qt::Key_Escape);
    return f.grid()->cellText(1, Col::kColTx) == QLatin1String("500.00000");
}

FormChannelEdit* openEditor(EditingFixture& f) {
    // Channel 1 gets a frequency first, so the editor opens on a used channel. The 20 ms wait
    // processes events before its fields are read.
    withChannel1(f);
    FormChannelEdit* editor = FormChannelEdit::open();
    QTest::qWait(20);
    return editor;
}

QWidget* editorField(const char* name) {
    // Relies on FormChannelEdit::instance() being non-null, that is, on openEditor having run in
    // setup.
    return FormChannelEdit::instance()->findChild<QWidget*>(QLatin1String(name));
}

const std::vector<EditCase>& editCases() {
    // A function-local static built on first call, so the _data function and the test see the same
    // rows by index. Fields come in order: name, setup, edit, description, shown, then the
    // optional inForce, afterUndo and afterRedo.
    static const std::vector<EditCase> cases = {
        {"grid receive frequency", nullptr, withChannel1, "Channel 1 receive frequency",
         [](EditingFixture& f) { return f.grid()->cellText(1, Col::kColRx); }},
        {"grid transmit power", withChannel1,
         [](EditingFixture& f) {
             f.clickCell(1, Col::kColPower);
             auto* box = qobject_cast<QComboBox*>(f.focus());
             // 1 - index turns 0 into 1 and 1 into 0, so the power changes whichever of the two
             // was set. Return commits it.
             box->setCurrentIndex(1 - box->currentIndex());
             f.key(Qt::Key_Return);
         },
         "Channel 1 Tx power",
         [](EditingFixture& f) { return f.grid()->cellText(1, Col::kColPower); }},
        {"insert channel", withChannel1,
         [](EditingFixture& f) {
             f.clickCell(1, Col::kColRx);
             f.key(Qt::Key_Escape);
             f.key(Qt::Key_I, Qt::ControlModifier);
         },
         "Insert channel 1",
         [](EditingFixture& f) {
             // Rows 1 and 2 are read together, since an insert at channel 1 changes both.
             return f.grid()->cellText(1, Col::kColRx) + '|' + f.grid()->cellText(2, Col::kColRx);
         }},
        {"delete channel", withChannel1,
         [](EditingFixture& f) {
             f.clickCell(1, Col::kColRx);
             f.key(Qt::Key_Escape);
             f.key(Qt::Key_D, Qt::ControlModifier);
         },
         "Delete channel 1", [](EditingFixture& f) { return f.grid()->cellText(1, Col::kColRx); }},
        {"channel copy", withChannel1,
         [](EditingFixture& f) {
             f.clickCell(1, Col::kColRx);
             f.key(Qt::Key_Escape);
             // The dialog's handler is queued before the key that opens it, because a modal dialog
             // holds control until it closes. It picks index 2 as the destination and copies, and
             // row 3 is the one whose text is checked.
             onNextModal([](QWidget* dialog) {
                 dialog->findChild<QComboBox*>(QStringLiteral("ComboChannelTo"))
                     ->setCurrentIndex(2);
                 dialog->findChild<QPushButton*>(QStringLiteral("CommandCopy"))->click();
                 dialog->close();
             });
             f.key(Qt::Key_E, Qt::ControlModifier);
         },
         "Channel copy from channel 1",
         [](EditingFixture& f) { return f.grid()->cellText(3, Col::kColRx); }},
        {"frequency copy", withChannel1,
         [](EditingFixture& f) {
             f.clickCell(1, Col::kColRx);
             f.key(Qt::Key_Escape);
             onNextModal([](QWidget* dialog) {
                 dialog->findChild<QLineEdit*>(QStringLiteral("TextTxFreq"))
                     ->setText(QStringLiteral("430.5"));
                 dialog->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
             });
             f.key(Qt::Key_F, Qt::ControlModifier);
         },
         "Frequency copy to channel 1",
         [](EditingFixture& f) { return f.grid()->cellText(1, Col::kColTx); }},
        {"function setup list", [](EditingFixture& f) { f.command("MenuOption")->trigger(); },
         [](EditingFixture& f) {
             auto* box = child<QComboBox>(f, "ComboSQ");
             // Moves three places on, wrapping with % count: with ten entries, for example, index
             // 8 becomes 1.
             choose(box, (box->currentIndex() + 3) % box->count());
         },
         "Function setup: Squelch level",
         [](EditingFixture& f) { return child<QComboBox>(f, "ComboSQ")->currentText(); }},
        {"function setup check", [](EditingFixture& f) { f.command("MenuOption")->trigger(); },
         [](EditingFixture& f) { child<QCheckBox>(f, "CheckBeep")->click(); },
         "Function setup: Beep",
         [](EditingFixture& f) {
             return QString::number(child<QCheckBox>(f, "CheckBeep")->isChecked());
         }},
        {"key setting", [](EditingFixture& f) { f.command("MenuKey")->trigger(); },
         [](EditingFixture& f) {
             auto* box = child<QComboBox>(f, "ComboKeySet0");
             // One place on, wrapping to 0 after the last entry.
             choose(box, (box->currentIndex() + 1) % box->count());
         },
         "Key setting: PF1",
         [](EditingFixture& f) { return child<QComboBox>(f, "ComboKeySet0")->currentText(); }},
        {"editor check box", [](EditingFixture& f) { openEditor(f); },
         [](EditingFixture&) { QTest::mouseClick(editorField("CheckCompand"), Qt::LeftButton); },
         "Channel 1 compand",
         [](EditingFixture&) {
             return QString::number(
                 static_cast<QCheckBox*>(editorField("CheckCompand"))->isChecked());
         }},
        {"editor receive frequency", [](EditingFixture& f) { openEditor(f); },
         [](EditingFixture&) {
             auto* field = static_cast<QLineEdit*>(editorField("TextRxFreq"));
             field->setFocus();
             field->selectAll();
             QTest::keyClicks(field, QStringLiteral("455.5"));
             QTest::keyClick(field, Qt::Key_Return);
         },
         "Channel 1 receive frequency",
         [](EditingFixture&) {
             return static_cast<QLineEdit*>(editorField("TextRxFreq"))->text();
         }},
        {"model change", withChannel1,
         [](EditingFixture& f) {
             // In the Model Information dialog, index 0 is chosen and OK is pressed. shown joins
             // Panel1's text with channel 1's grid text, and limitsInForce checks that the title
             // band and the flag follow Undo and Redo.
             onNextModal([](QWidget* dialog) {
                 dialog->findChild<QComboBox*>(QStringLiteral("ComboModel"))->setCurrentIndex(0);
                 dialog->findChild<QPushButton*>(QStringLiteral("CommandOK"))->click();
             });
             f.command("MenuModelInformation")->trigger();
         },
         "Model change",
         [](EditingFixture& f) {
             return child<QLabel>(f, "Panel1")->text() + '|' + f.grid()->cellText(1, Col::kColRx);
         },
         limitsInForce},
        {"after a read with the band extension", readExtendedRadio, withChannel1,
         "Channel 1 receive frequency",
         [](EditingFixture& f) { return f.grid()->cellText(1, Col::kColRx); }, limitsInForce,
         nullptr, transmit500Accepted},
        {"Load Radio Data without the special code", withSpecialCodeOnChannel1,
         loadRadioWithoutSpecialCode, "Load Radio Data",
         [](EditingFixture& f) { return f.grid()->cellText(2, Col::kColRx); }, limitsInForce,
         editorChangesNothing},
    };
    return cases;
}

}  // namespace

class UndoTest : public QObject {
    Q_OBJECT
private slots:
    // Runs after each row. It removes any channel editor left open and ends the row's simulated
    // radio, so the next row starts without either.
    void cleanup() {
        delete FormChannelEdit::instance();
        rowRadio.reset();
    }

    void everyEditIsOneStep_data() {
        // One data row per EditCase, carrying only its index and named after the case.
        QTest::addColumn<int>("index");
        for (size_t i = 0; i < editCases().size(); ++i)
            QTest::newRow(editCases()[i].name) << int(i);
    }
    void everyEditIsOneStep() {
        QFETCH(int, index);
        const EditCase& c = editCases()[size_t(index)];
        EditingFixture f;
        QVERIFY(f.start());
        QAction* undo = f.command("MenuUndo");
        QAction* redo = f.command("MenuRedo");
        QVERIFY(!undo->isEnabled());
        QVERIFY(!redo->isEnabled());
        if (c.setup) c.setup(f);
        // A failed QVERIFY inside a setup helper only returns from that helper, so the test has to
        // stop here itself.
        if (QTest::currentTestFailed()) return;

        const ImageBytes before = globalState().RadioImage;
        const QString shownBefore = c.shown(f);
        const QString inForceBefore = c.inForce ? c.inForce(f) : QString();
        const int steps = f.window->editHistory().stepCount();
        c.edit(f);
        // Polls until the history has grown by exactly one step, neither zero nor two.
        QTRY_COMPARE(f.window->editHistory().stepCount(), steps + 1);
        const ImageBytes after = globalState().RadioImage;
        const QString shownAfter = c.shown(f);
        const QString inForceAfter = c.inForce ? c.inForce(f) : QString();
        // Both the image and what the window shows must change, or the Undo and Redo checks below
        // would prove nothing.
        QVERIFY(after != before);
        QVERIFY(shownAfter != shownBefore);
        QCOMPARE(undo->text(), QStringLiteral("&Undo ") + QLatin1String(c.description));
        QVERIFY(undo->isEnabled());
        QVERIFY(f.title().contains(QLatin1String("new.rdat*]")));

        undo->trigger();
        // Undo must restore the whole image, what the window shows and what was in force before
        // the step, and must label Redo with the same description.
        QVERIFY(globalState().RadioImage == before);
        QCOMPARE(c.shown(f), shownBefore);
        if (c.inForce) QCOMPARE(c.inForce(f), inForceBefore);
        if (c.afterUndo) QVERIFY(c.afterUndo(f));
        QCOMPARE(redo->text(), QStringLiteral("&Redo ") + QLatin1String(c.description));
        QVERIFY(redo->isEnabled());

        redo->trigger();
        QVERIFY(globalState().RadioImage == after);
        QCOMPARE(c.shown(f), shownAfter);
        if (c.inForce) QCOMPARE(c.inForce(f), inForceAfter);
        // After Redo this step is the last one again, so Redo is disabled.
        QVERIFY(!redo->isEnabled());
        if (c.afterRedo) QVERIFY(c.afterRedo(f));
    }

    // Windows of other folders (an import, a paste) change the image and report the change
    // themselves: one step, and Undo refreshes the pages they refreshed.
    void reportedEditIsOneStep() {
        EditingFixture f;
        QVERIFY(f.start());
        f.command("MenuOption")->trigger();
        auto* squelch = child<QComboBox>(f, "ComboSQ");
        const QString shown = squelch->currentText();
        GlobalState& state = globalState();
        const ImageBytes before = state.RadioImage;

        // This report's before-image equals the current one, so it must add no step. The fields
        // are the English and the Chinese descriptions and the image before the change.
        workbench().imageEdited({QStringLiteral("Import 1 channels"), QStringLiteral("导入"),
                                 before});  // nothing changed: no step
        QVERIFY(!f.command("MenuUndo")->isEnabled());

        // Moves the squelch byte four places on, modulo 10, so it always changes. AnalyseOption is
        // called before the report, and the squelch list then shows a new value.
        state.RadioImage[option::kSquelchLevel] = uint8_t((before[option::kSquelchLevel] + 4) % 10);
        f.window->AnalyseOption();
        workbench().imageEdited(
            {QStringLiteral("Import 1 channels"), QStringLiteral("导入"), before});
        const QString changed = squelch->currentText();
        QVERIFY(changed != shown);
        QCOMPARE(f.command("MenuUndo")->text(), QStringLiteral("&Undo Import 1 channels"));
        QVERIFY(f.title().contains(QLatin1Char('*')));
        // Undo must put the image back and also refresh the function page, although the test
        // called AnalyseOption itself only for the forward change.
        f.command("MenuUndo")->trigger();
        QCOMPARE(squelch->currentText(), shown);
        QVERIFY(state.RadioImage == before);
        f.command("MenuRedo")->trigger();
        QCOMPARE(squelch->currentText(), changed);
    }

    // The keys of the Edit menu reach Undo and Redo from the grid.
    void shortcutsFromTheGrid() {
        EditingFixture f;
        QVERIFY(f.start());
        f.enterFrequency(1, Col::kColRx, QStringLiteral("410.125"));
        f.key(Qt::Key_Escape);  // Enter opened the next cell's editor
        QCOMPARE(f.grid()->cellText(1, Col::kColRx), QStringLiteral("410.12500"));
        // Ctrl+Z undoes and Ctrl+Y redoes. Ctrl+Shift+Z also redoes, so after one more undo the
        // frequency is back.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.grid()->cellText(1, Col::kColRx), QString());
        f.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.grid()->cellText(1, Col::kColRx), QStringLiteral("410.12500"));
        f.key(Qt::Key_Z, Qt::ControlModifier);
        f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.grid()->cellText(1, Col::kColRx), QStringLiteral("410.12500"));

        // While a cell is being typed in, Ctrl+Z undoes the typing, not the image.
        const ImageBytes image = globalState().RadioImage;
        f.clickCell(2, Col::kColRx);
        auto* cell = qobject_cast<QLineEdit*>(f.focus());
        QVERIFY(cell);
        f.type(QStringLiteral("43"));
        QCOMPARE(cell->text(), QStringLiteral("43"));
        // Ctrl+Z inside the line edit undoes the typing only. The image is unchanged, and Redo
        // stays disabled, which shows that no image step was undone.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QVERIFY(cell->text() != QStringLiteral("43"));
        QVERIFY(globalState().RadioImage == image);
        QVERIFY(!f.command("MenuRedo")->isEnabled());
    }

    void chineseDescriptions() {
        EditingFixture f(false);
        QVERIFY(f.start());
        // With no step, the Undo text is the bare label; a step puts its description between the
        // label and the accelerator.
        QCOMPARE(f.command("MenuUndo")->text(), QStringLiteral("撤销(&U)"));
        f.enterFrequency(2, Col::kColRx, QStringLiteral("410.125"));
        QCOMPARE(f.command("MenuUndo")->text(), QStringLiteral("撤销信道2接收频率(&U)"));
        QVERIFY2(f.title().endsWith(QStringLiteral("[文件名:new.rdat*]")), qPrintable(f.title()));
        f.command("MenuUndo")->trigger();
        QCOMPARE(f.command("MenuRedo")->text(), QStringLiteral("重做信道2接收频率(&R)"));
        QVERIFY2(f.title().endsWith(QStringLiteral("[文件名:new.rdat]")), qPrintable(f.title()));
    }

    // Undo and Redo sit at the end of the Edit menu after a separator; Recent Files comes
    // just before Exit.
    void menuPlaces() {
        EditingFixture f;
        QVERIFY(f.start());
        const auto edit = f.window->findChild<QMenu*>(QStringLiteral("MenuEdit"))->actions();
        QCOMPARE(edit.size() >= 3, true);
        // The last three Edit actions must be a separator, Undo and Redo. In the File menu, Recent
        // Files sits two places before Exit, and the action between them is not checked.
        QVERIFY(edit[edit.size() - 3]->isSeparator());
        QCOMPARE(edit[edit.size() - 2], f.command("MenuUndo"));
        QCOMPARE(edit.last(), f.command("MenuRedo"));
        const auto file = f.window->findChild<QMenu*>(QStringLiteral("MenuFile"))->actions();
        const int exit = int(file.indexOf(f.command("MenuExit")));
        QCOMPARE(file.at(exit - 2)->objectName(), QStringLiteral("MenuRecentFiles"));
        QCOMPARE(file.at(exit - 2)->text(), QStringLiteral("Recent &Files"));
    }

    // Escape puts the cell's text back, closes its editor and writes nothing.
    void escapeInTheGrid_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::newRow("frequency") << int(Col::kColRx) << QStringLiteral("420.5");
        QTest::newRow("tone") << int(Col::kColDecode) << QStringLiteral("D023N");
    }
    void escapeInTheGrid() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        EditingFixture f;
        QVERIFY(f.start());
        withChannel1(f);
        const ImageBytes before = globalState().RadioImage;
        const QString shown = f.grid()->cellText(1, column);
        const int steps = f.window->editHistory().stepCount();
        f.clickCell(1, column);
        QWidget* editor = f.focus();
        f.type(typed);
        f.key(Qt::Key_Escape);
        // The editor captured before typing must be hidden after Escape, and the cell must show
        // its earlier text.
        QVERIFY(!editor->isVisible());
        QCOMPARE(f.grid()->cellText(1, column), shown);
        // Leaving the cell afterwards writes nothing either.
        f.clickCell(2, Col::kColMore - 1);
        QVERIFY(globalState().RadioImage == before);
        QCOMPARE(f.window->editHistory().stepCount(), steps);
    }

    void escapeInTheChannelEditor() {
        EditingFixture f;
        QVERIFY(f.start());
        openEditor(f);
        const ImageBytes before = globalState().RadioImage;
        auto* field = static_cast<QLineEdit*>(editorField("TextRxFreq"));
        const QString shown = field->text();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("4"));
        QVERIFY(field->text() != shown);
        QTest::keyClick(field, Qt::Key_Escape);
        QCOMPARE(field->text(), shown);
        // Clearing focus and calling commitPendingEdits give the editor both chances to write.
        // After Escape, neither may change the image.
        field->clearFocus();
        FormChannelEdit::commitPendingEdits();
        QVERIFY(globalState().RadioImage == before);
    }
};
KORVA_TEST(UndoTest);

#include "undo_test.moc"
