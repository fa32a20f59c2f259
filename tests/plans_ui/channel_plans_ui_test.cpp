/*
 * Drives the main window's channel import, export, copy, paste and PDF channel sheet through its
 * menus, keyboard and mouse, and also calls the import functions directly. Test doubles answer
 * file dialogs from a queue, record each dialog request and each message box, and supply settings
 * such as the language. Window builds a temporary application folder holding a start-up file,
 * points the global AppFolder at it and opens MDIFormMain. answerPreview must be registered before
 * the action that opens a preview, because it handles only the next modal. The tests share
 * globalState(), so each one sets the fields it depends on.
 */
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

#include "channels/channel_records.h"
#include "channels/ui/form_channel_information.h"
#include "core/radio_image.h"
#include "plans/channel_csv.h"
#include "plans/ui/channel_plans_ui.h"
#include "plans/ui/form_import_preview.h"
#include "shell/mdi_form_main.h"
#include "support/doubles.h"
#include "support/next_modal.h"
#include "support/recording_workbench.h"
#include "support/test_registry.h"

namespace {

// The preset in the source tree: the copy beside the built program and the export after an import
// must both equal it byte for byte.
const QString kPreset = QStringLiteral(KORVA_SOURCE_DIR "/presets/pmr446.csv");

// Answers the next preview with its OK or Cancel button, keeping what it showed.
struct PreviewSeen {
    bool shown = false;
    int rows = 0;
    // Holds every column of the preview's first row, FormImportPreview::kColumnCount cells, so
    // tests can slice it with mid().
    QStringList firstRow;
    QString title;
    bool okEnabled = false;
};
// Call this before triggering the action, since onNextModal acts only on the next modal. A modal
// that is not a FormImportPreview is closed and nothing is recorded for it.
void answerPreview(PreviewSeen* seen, bool accept) {
    onNextModal([seen, accept](QWidget* modal) {
        auto* preview = qobject_cast<FormImportPreview*>(modal);
        if (preview) {
            seen->shown = true;
            seen->rows = preview->rowCount();
            for (int c = 0; c < FormImportPreview::kColumnCount; ++c)
                seen->firstRow << preview->cellText(0, c);
            seen->title = preview->windowTitle();
            auto* ok = preview->findChild<QPushButton*>(QStringLiteral("CommandOk"));
            seen->okEnabled = ok->isEnabled();
            // With accept set but OK disabled, this falls through to close(), so the preview is
            // answered as a cancel.
            if (accept && ok->isEnabled()) {
                ok->click();
                return;
            }
        }
        // Closing without OK is the Cancel path; undoStepAndCancel checks that it leaves the image
        // unchanged.
        modal->close();
    });
}

bool writeStartupFile(const QString& folder) {
    // The file is all 0xFF bytes except the model record, which is copied in at
    // image::kModelRecord.
    QByteArray bytes(1041, char(0xFF));
    const auto record = modelRecord(false, 147);  // UHF 400-480
    for (int i = 0; i < image::kModelRecordSize; ++i) bytes[image::kModelRecord + i] = char(record[i]);
    QFile file(folder + QStringLiteral("/Init.dat"));
    // Fails on an open error or a short write; start() then returns false.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The doubles, a temporary application folder with a UHF start-up file, and a main window.
struct Window {
    // Members are destroyed in reverse order, so the main window goes first while the folder and
    // the doubles it may still use are alive.
    ScopedDoubles doubles;
    QTemporaryDir folder;
    std::unique_ptr<MDIFormMain> main;

    // AppFolder is set before the window is built; the import test expects the file dialog to open
    // in AppFolder's presets folder. Returns false if the folder, the start-up file or window
    // activation fails, and callers QVERIFY the result.
    bool start() {
        if (!folder.isValid() || !writeStartupFile(folder.path())) return false;
        globalState().AppFolder = folder.path();
        main = std::make_unique<MDIFormMain>();
        main->show();
        main->activateWindow();
        // Later key clicks and shortcuts are sent to this window, so the test waits for it to
        // become active.
        return QTest::qWaitForWindowActive(main.get());
    }
    QAction* action(const char* name) const {
        // Finds the action by object name; returns null if there is none.
        return main->findChild<QAction*>(QLatin1String(name));
    }
    FormChannelInformation* page() const { return main->findChild<FormChannelInformation*>(); }
    QTableWidget* grid() const {
        return page()->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridChannel"));
    }
};

// A workbench that also keeps the undo steps it was told of.
class EditRecordingWorkbench : public RecordingWorkbench {
public:
    QList<ImageEdit> edits;
    // Records the call name too, so a test can check where the undo step falls among the other
    // workbench calls.
    void imageEdited(const ImageEdit& edit) override {
        calls << QStringLiteral("imageEdited");
        edits << edit;
    }
};

void putChannel(ImageBytes& image, int n, qint64 rx, qint64 tx, const char* decode,
                const char* encode, bool wide, bool high) {
    const int c = n - 1;
    ApplyNewChannelDefaults(image, c);
    StoreFrequency(image, ChannelRecordOffset(c) + record::kRxFrequency, rx);
    StoreFrequency(image, ChannelRecordOffset(c) + record::kTxFrequency, tx);
    ChannelRecord channel(image, c);
    const QString point = QStringLiteral(".");
    // Tone texts are read with "." as the decimal point; only the tone word of the result is used.
    channel.setDecodeTone(ToneWordFromText(QLatin1String(decode), NumberReading::Leading, point).word);
    channel.setEncodeTone(ToneWordFromText(QLatin1String(encode), NumberReading::Leading, point).word);
    channel.setWideSpacing(wide);
    channel.setHighPower(high);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // Returns an empty array if the file cannot be opened.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class ChannelImportUiTest : public QObject {
    Q_OBJECT
private slots:
    void presetIsBesideTheBuiltProgram() {
        // The preset must also be copied next to the built program, with identical content.
        QVERIFY(QFile::exists(QStringLiteral(KORVA_BINARY_DIR "/presets/pmr446.csv")));
        QCOMPARE(fileBytes(QStringLiteral(KORVA_BINARY_DIR "/presets/pmr446.csv")),
                 fileBytes(kPreset));
    }

    // File > Import Channels: starts in the presets folder, previews, writes on yes, refreshes
    // the grid; the export of the result is the preset itself.
    void importPresetThroughTheMenu() {
        Window w;
        QVERIFY(w.start());
        // Queue the dialog answer before triggering; the double hands it to the next file request.
        w.doubles.files.answers << FileChoice{kPreset, QStringLiteral("pmr446.csv")};
        PreviewSeen seen;
        answerPreview(&seen, true);
        w.action("MenuImportChannels")->trigger();
        QVERIFY(seen.shown);
        QCOMPARE(w.doubles.files.requests.size(), 1);
        // The first import starts in the presets folder under AppFolder, opening rather than
        // saving and filtered to CSV.
        QCOMPARE(w.doubles.files.requests.first().initialPath, w.folder.path() + "/presets");
        QCOMPARE(w.doubles.files.requests.first().filter, QStringLiteral("CSV (*.csv)"));
        QVERIFY(!w.doubles.files.requests.first().save);
        QCOMPARE(seen.rows, 16);
        QCOMPARE(seen.firstRow.value(FormImportPreview::kColChannel), QStringLiteral("1"));
        // Eight columns from kColRx: receive, transmit, decode, encode, power, a further column,
        // spacing, and an empty last cell.
        QCOMPARE(seen.firstRow.mid(FormImportPreview::kColRx, 8),
                 (QStringList{"446.00625", "446.00625", "无", "无", "低", "添加",
                              "12.5K(窄带)", ""}));
        // Page rows are indexed by channel number: row 16 shows the preset's last channel,
        // 446.19375 MHz.
        QCOMPARE(w.page()->cellText(16, FormChannelInformation::kColRx), QStringLiteral("446.19375"));
        QCOMPARE(w.page()->cellText(1, FormChannelInformation::kColPower), QStringLiteral("低"));

        const QString exported = w.folder.path() + QStringLiteral("/out.csv");
        w.doubles.files.answers << FileChoice{exported, QStringLiteral("out.csv")};
        w.action("MenuExportChannels")->trigger();
        QVERIFY(w.doubles.files.requests.last().save);
        // The export dialog suggests new.csv, not the import path.
        QCOMPARE(w.doubles.files.requests.last().initialPath, QStringLiteral("new.csv"));
        // Export after import gives back the preset's exact bytes.
        QCOMPARE(fileBytes(exported), fileBytes(kPreset));

        // The next import starts at the file chosen before.
        w.action("MenuImportChannels")->trigger();
        // The earlier file choice becomes the next import's start path.
        QCOMPARE(w.doubles.files.requests.last().initialPath, kPreset);
    }

    // One undo step per import, after the pending edit was committed; Cancel writes nothing.
    void undoStepAndCancel() {
        // No main window here: importChannels is called directly, and the recording workbench
        // receives its calls.
        ScopedDoubles doubles;
        EditRecordingWorkbench bench;
        globalState().AppFolder = QStringLiteral(KORVA_SOURCE_DIR);
        globalState().RadioImage = ImageBytes{};
        // A blank image of 0xFF bytes, with the band and working limit both ending at 480 MHz.
        globalState().RadioImage.fill(0xFF);
        globalState().BandLowerMHz = 400;
        globalState().BandUpperMHz = 480;
        globalState().WorkingUpperMHz = 480;
        const ImageBytes before = globalState().RadioImage;

        doubles.files.answers << FileChoice{kPreset, QStringLiteral("pmr446.csv")};
        PreviewSeen cancelled;
        answerPreview(&cancelled, false);
        channel_plans::importChannels();
        QVERIFY(cancelled.shown);
        // The cancelled preview leaves the image byte-equal and records no undo step.
        QVERIFY(globalState().RadioImage == before);
        QVERIFY(bench.edits.isEmpty());

        doubles.files.answers << FileChoice{kPreset, QStringLiteral("pmr446.csv")};
        PreviewSeen taken;
        answerPreview(&taken, true);
        channel_plans::importChannels();
        QCOMPARE(bench.edits.size(), 1);
        QCOMPARE(bench.edits.first().english, QStringLiteral("Import Channels"));
        QCOMPARE(bench.edits.first().chinese, QStringLiteral("导入信道"));
        // The undo step holds the image as it was before the import.
        QVERIFY(bench.edits.first().before == before);
        QCOMPARE(bench.calls.first(), QStringLiteral("FreshData"));
        // The undo step is recorded before the grid is analysed again.
        QVERIFY(bench.calls.indexOf("imageEdited") < bench.calls.indexOf("AnalyseChannelInformation"));
        // 44619375 steps is 446.19375 MHz, the preset's sixteenth channel.
        QCOMPARE(readChannelSettings(globalState().RadioImage, 16)->receiveSteps, qint64(44619375));
    }

    void unreadableFiles_data() {
        // An empty content means the test writes no file, so the path does not exist.
        QTest::addColumn<QByteArray>("content");  // empty: the file does not exist
        QTest::addColumn<QString>("message");
        QTest::newRow("missing") << QByteArray() << "Cannot open";
        QTest::newRow("no header") << QByteArray("446.1\n") << "no header line with a Frequency column";
    }
    void unreadableFiles() {
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        // English mode, so the message text can be matched against English fragments.
        globalState().EnglishMode = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.csv"));
        if (!content.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        const ImageBytes before = globalState().RadioImage;
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.csv")};
        channel_plans::importChannels();
        // Each case shows exactly one error box and leaves the image unchanged.
        QCOMPARE(doubles.messages.shown.size(), 1);
        QVERIFY2(doubles.messages.shown.first().text.contains(message),
                 qPrintable(doubles.messages.shown.first().text));
        QCOMPARE(doubles.messages.shown.first().icon, BoxIcon::Error);
        QVERIFY(globalState().RadioImage == before);
    }

    // The preview lists skipped lines with why, and the settings a replaced channel keeps.
    void previewShowsSkippedLinesAndKeptSettings() {
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        globalState().DecimalSeparator = QStringLiteral(".");
        ImageBytes image{};
        image.fill(0xFF);
        // Channel 2 is occupied; record index 1 is that channel, given busy lock and compand so
        // the preview can list what it keeps.
        putChannel(image, 2, 44000000, 44000000, "None", "None", true, false);
        ChannelRecord(image, 1).setBusyLock(BusyLockCarrier);
        ChannelRecord(image, 1).setCompand(true);
        // Four lines: a comment, the header, a data row for channel 2 and an empty row. The header
        // is not listed, so the preview has three rows, numbered by source line.
        const ImportPlan plan = planImport(QByteArray("# from the club\nLocation,Frequency\n2,446.1\n,\n"),
                                           image, BandLimits{400, 480, 480}, Placement::Auto, 1);
        FormImportPreview preview(plan, FormImportPreview::Kind::Import);
        QCOMPARE(preview.rowCount(), 3);
        QCOMPARE(preview.cellText(0, FormImportPreview::kColLine), QStringLiteral("1"));
        QCOMPARE(preview.cellText(0, FormImportPreview::kColChannel), QStringLiteral("-"));
        QCOMPARE(preview.cellText(0, FormImportPreview::kColNote), QStringLiteral("Comment line"));
        QCOMPARE(preview.cellText(1, FormImportPreview::kColChannel), QStringLiteral("2"));
        // kColRx + 4 is the power column, in the order the import test's slice shows.
        QCOMPARE(preview.cellText(1, FormImportPreview::kColRx + 4), QStringLiteral("Low"));
        QCOMPARE(preview.cellText(1, FormImportPreview::kColMore),
                 QStringLiteral("Busy lock-out: Carrier, Compand"));
        QCOMPARE(preview.cellText(2, FormImportPreview::kColNote), QStringLiteral("Empty row"));
        auto* summary = preview.findChild<QLabel*>(QStringLiteral("LabelSummary"));
        // Only the data row counts; the comment line and the empty row are listed but not counted.
        QVERIFY2(summary->text().startsWith(QStringLiteral("1 of 1 rows will be written.")),
                 qPrintable(summary->text()));
    }

    // A large text's preview lists the rows that can be placed and counts the rest.
    void previewOfALargeTextIsBounded() {
        // 50000 data rows into a blank image: 16 are placed and the rest cannot be taken.
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        QByteArray text = "Frequency\n";
        for (int k = 0; k < 50000; ++k) text += "446.1\n";
        ImageBytes image{};
        image.fill(0xFF);
        const ImportPlan plan =
            planImport(text, image, BandLimits{400, 480, 480}, Placement::KeepGaps, 1);
        FormImportPreview preview(plan, FormImportPreview::Kind::Paste);
        // The 16 placed rows, plus kMostListedRows rows that cannot be taken; the summary only
        // counts the others.
        QCOMPARE(preview.rowCount(), 16 + ImportPlan::kMostListedRows);
        const QString summary = preview.findChild<QLabel*>(QStringLiteral("LabelSummary"))->text();
        QVERIFY2(summary.contains(QStringLiteral("16 of 50000 rows will be written.")), qPrintable(summary));
        // The counts add up: 50000 rows less the 16 written and the kMostListedRows listed leaves
        // 49784 unlisted.
        QVERIFY2(summary.contains(QStringLiteral("49784 more rows cannot be taken and are not listed.")),
                 qPrintable(summary));
    }

    // The new items sit between Save As and Exit, and access keys clash with none in
    // their menus, in both languages.
    void menusInBothLanguages() {
        // A fresh window for each language; the settings double's "Language" value "True" selects
        // English.
        for (const bool english : {false, true}) {
            Window w;
            w.doubles.settings.values.insert(QStringLiteral("Language"),
                                             english ? QStringLiteral("True") : QStringLiteral("False"));
            QVERIFY(w.start());
            for (const char* menuName : {"MenuFile", "MenuEdit"}) {
                auto* menu = w.main->findChild<QMenu*>(QLatin1String(menuName));
                QStringList keys;
                for (QAction* action : menu->actions()) {
                    if (action->isSeparator()) continue;
                    const QString text = action->text();
                    // The access key is the character after the first '&'. Chinese texts carry it
                    // in brackets, as in "(&P)". It is upper-cased so that a case difference
                    // cannot hide a clash.
                    const int amp = int(text.indexOf(QLatin1Char('&')));
                    QVERIFY2(amp >= 0, qPrintable(text));
                    const QString key = text.mid(amp + 1, 1).toUpper();
                    QVERIFY2(!keys.contains(key), qPrintable(text));
                    keys << key;
                }
            }
            if (english)
                QCOMPARE(w.action("MenuImportChannels")->text(), QStringLiteral("&Import Channels..."));
            else
                QCOMPARE(w.action("MenuPasteChannels")->text(), QStringLiteral("粘贴信道(&P)"));
        }
        // A window with no language setting, used to check the File menu's order.
        Window w;
        QVERIFY(w.start());
        const QStringList expected{"MenuImportChannels", "MenuExportChannels", "MenuPrint",
                                   "MenuExportPdf"};
        QStringList names;
        for (QAction* action : w.main->findChild<QMenu*>(QStringLiteral("MenuFile"))->actions())
            if (!action->isSeparator()) names << action->objectName();
        const int at = int(names.indexOf(QStringLiteral("MenuImportChannels")));
        QVERIFY(at > names.indexOf(QStringLiteral("MenuSaveAs")));
        // The four new items follow one another, after Save As and before Exit.
        QCOMPARE(names.mid(at, 4), expected);
        QVERIFY(names.indexOf(QStringLiteral("MenuExit")) > at + 3);
        // Copy and paste use the platform's standard key sequences.
        QCOMPARE(w.action("MenuCopyChannels")->shortcut(), QKeySequence(QKeySequence::Copy));
        QCOMPARE(w.action("MenuPasteChannels")->shortcut(), QKeySequence(QKeySequence::Paste));
    }
};
KORVA_TEST(ChannelImportUiTest);

class ChannelClipboardUiTest : public QObject {
    Q_OBJECT
private slots:
    // Rows 3-5 copied in one window, pasted from channel 10 on in another.
    void copyRowsAndPasteInAnotherWindow() {
        // Declared outside the block so the copied text outlives the first window, which is
        // destroyed before the second opens.
        QByteArray copied;
        QList<ChannelSettings> originals;
        {
            Window w;
            QVERIFY(w.start());
            ImageBytes& image = globalState().RadioImage;
            putChannel(image, 3, 44600625, 44600625, "67.0", "67.0", false, false);
            putChannel(image, 4, 43900000, 43140000, "D023N", "D023I", true, true);
            putChannel(image, 5, 46255000, 46755000, "None", "88.5", true, false);
            putChannel(image, 6, 46000000, 46000000, "None", "None", true, true);
            w.page()->AnalyseChannelInformation();
            for (int n = 3; n <= 5; ++n) originals << *readChannelSettings(image, n);

            // Click on row number 3, Shift+click on row number 5.
            QHeaderView* rows = w.grid()->verticalHeader();
            // Header sections are 0-based, so section 2 is channel 3; the +5 pixels land inside
            // the section.
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                              QPoint(rows->width() / 2, rows->sectionViewportPosition(2) + 5));
            QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                              QPoint(rows->width() / 2, rows->sectionViewportPosition(4) + 5));
            QCOMPARE(w.page()->selectedChannels(), (QList<int>{3, 4, 5}));
            // Shift+Up/Down extend and shrink it from the keyboard.
            w.grid()->setFocus();
            // Shift+Up shrinks 3-5 to 3-4, and Shift+Down below grows it back to 3-5 before
            // Ctrl+C.
            QTest::keyClick(w.grid(), Qt::Key_Up, Qt::ShiftModifier);
            QCOMPARE(w.page()->selectedChannels(), (QList<int>{3, 4}));
            QTest::keyClick(w.grid(), Qt::Key_Down, Qt::ShiftModifier);
            w.grid()->setFocus();
            QTest::keyClick(w.grid(), Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text().toUtf8();
        }
        // A header line plus three channel rows, each ending in a newline.
        QCOMPARE(copied.count('\n'), 4);
        QVERIFY(copied.startsWith("Location,Name,Frequency,"));

        Window second;
        QVERIFY(second.start());
        // The clipboard still holds the copy after the first window is gone.
        QVERIFY(QGuiApplication::clipboard()->text().toUtf8() == copied);
        second.grid()->setFocus();
        QHeaderView* rows = second.grid()->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rows->width() / 2, rows->sectionViewportPosition(9) + 5));
        QCOMPARE(second.page()->selectedChannels(), QList<int>{10});
        // Ctrl+V is a window shortcut, so the second window must be active for it.
        QApplication::setActiveWindow(second.main.get());
        PreviewSeen seen;
        answerPreview(&seen, true);
        QTest::keyClick(second.grid(), Qt::Key_V, Qt::ControlModifier);
        QVERIFY(seen.shown);
        // No language setting here, so the title is the Chinese paste text, without the access
        // key.
        QCOMPARE(seen.title, QStringLiteral("粘贴信道"));
        for (int k = 0; k < 3; ++k)
            QCOMPARE(*readChannelSettings(globalState().RadioImage, 10 + k), originals.at(k));
        // Record index 12 is channel 13: three rows pasted from channel 10 fill only 10 to 12.
        QVERIFY(ChannelIsEmpty(globalState().RadioImage, 12));  // channel 13
        // Channel 11 now shows channel 4's decode tone.
        QCOMPARE(second.page()->cellText(11, FormChannelInformation::kColDecode), QStringLiteral("D023N"));
    }

    // A spreadsheet selection (tab-separated with a header) pasted through the Edit menu.
    void pasteTabSeparatedText() {
        Window w;
        QVERIFY(w.start());
        w.grid()->setFocus();
        // A click in channel 15's power cell makes 15 the first channel the paste writes.
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.page()->cellRect(15, FormChannelInformation::kColPower).center());
        QGuiApplication::clipboard()->setText(QStringLiteral(
            "Frequency\tDuplex\tOffset\tTone\trToneFreq\tMode\n"
            "430.5\t+\t5\tTone\t100.0\tNFM\n"
            "431.5\t\t\t\t\tFM\n"
            "432.5\t\t\t\t\tFM\n"));
        PreviewSeen seen;
        answerPreview(&seen, true);
        w.action("MenuPasteChannels")->trigger();
        QCOMPARE(seen.rows, 3);
        const ImageBytes& image = globalState().RadioImage;
        // Duplex "+" with offset 5 gives channel 15 a transmit of 430.5 + 5 = 435.5 MHz, which is
        // 43550000 steps.
        QCOMPARE(readChannelSettings(image, 15)->transmitSteps, qint64(43550000));
        QCOMPARE(readChannelSettings(image, 16)->receiveSteps, qint64(43150000));
        QCOMPARE(w.page()->cellText(15, FormChannelInformation::kColEncode), QStringLiteral("100.0"));
        // Mode NFM gives channel 15 narrow spacing.
        QVERIFY(!readChannelSettings(image, 15)->wide);
    }

    // Channels 1-5 copied with 3 empty and pasted at 10 land in 10, 11, 13 and 14; channel 12
    // stays as it was.
    void pasteKeepsTheGaps() {
        Window w;
        QVERIFY(w.start());
        ImageBytes source = globalState().RadioImage;
        // Channels 1 to 5 are cleared in the copy, then 1, 2, 4 and 5 are filled, leaving 3 empty.
        // Channel 1 gets 446.0125 MHz, i.e. 44600000 + 1250.
        for (int n = 1; n <= 5; ++n) EraseChannel(source, n - 1);
        for (const int n : {1, 2, 4, 5})
            putChannel(source, n, 44600000 + n * 1250, 44600000 + n * 1250, "None", "None", true, true);
        ImageBytes& image = globalState().RadioImage;
        putChannel(image, 12, 44000000, 44000000, "67.0", "67.0", false, false);
        // A snapshot of 16 bytes from the start of channel 12's record, compared after the paste.
        const QByteArray twelve(reinterpret_cast<const char*>(image.data()) + ChannelRecordOffset(11), 16);
        w.page()->AnalyseChannelInformation();
        QGuiApplication::clipboard()->setText(
            QString::fromUtf8(exportChannelsCsv(source, {1, 2, 3, 4, 5})));
        w.grid()->setFocus();
        QHeaderView* rows = w.grid()->verticalHeader();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(rows->width() / 2, rows->sectionViewportPosition(9) + 5));
        PreviewSeen seen;
        answerPreview(&seen, true);
        w.action("MenuPasteChannels")->trigger();
        QVERIFY(seen.shown);
        QCOMPARE(seen.rows, 4);
        for (const int n : {1, 2, 4, 5})
            QCOMPARE(*readChannelSettings(image, n + 9), *readChannelSettings(source, n));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image.data()) + ChannelRecordOffset(11), 16),
                 twelve);
    }

    // Ctrl+C in a cell editor copies the editor's text, not channels.
    void cellEditorKeepsItsClipboardKeys() {
        Window w;
        QVERIFY(w.start());
        QTest::mouseClick(w.grid()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          w.page()->cellRect(2, FormChannelInformation::kColRx).center());
        // A click in a receive cell opens the cell editor, Text1, over the grid.
        auto* editor = w.page()->findChild<QLineEdit*>(QStringLiteral("Text1"));
        QVERIFY(editor->isVisible());
        QTest::keyClicks(editor, QStringLiteral("462.5"));
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier);
        // Ctrl+C in the editor puts the editor's text on the clipboard, not CSV channel rows.
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("462.5"));
    }
};
KORVA_TEST(ChannelClipboardUiTest);

class ChannelSheetUiTest : public QObject {
    Q_OBJECT
private slots:
    // The PDF holds the channel texts, the function setup and the keys, in the language in
    // force.
    void pdfHoldsTheTexts_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("english") << true
                                 << QStringList{"KORVA-77 channel sheet", "UHF 400-480MHz",
                                                "new.rdat", "Frequency", "Spacing", "Decode",
                                                "446.00625", "67.0", "12.5K(Narrow)", "439.00000",
                                                "431.40000", "D754I", "25K(Wide)",
                                                "Busy lock-out: Carrier", "Function Setup",
                                                "Squelch Level", "Key Setting", "PF1", "PF2"};
        QTest::newRow("chinese") << false
                                 << QStringList{"KORVA-77 信道表", "接收频率", "宽/窄带", "446.00625",
                                                "12.5K(窄带)", "D754I", "繁忙锁定：载波", "功能设定",
                                                "静噪等级", "键设定", "PF2"};
    }
    void pdfHoldsTheTexts() {
        QFETCH(bool, english);
        QFETCH(QStringList, expected);
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // pdftotext extracts the text to compare, so the test skips where it is missing.
        if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils, in build.sh's packages) is missing");
        Window w;
        QVERIFY(w.start());
        // The language is set after the window starts and before the export, so the sheet is
        // printed in it.
        globalState().EnglishMode = english;
        ImageBytes& image = globalState().RadioImage;
        putChannel(image, 1, 44600625, 44600625, "67.0", "67.0", false, false);
        putChannel(image, 16, 43900000, 43140000, "D023N", "D754I", true, true);
        // Record index 15 is channel 16, so the sheet shows its busy lock setting.
        ChannelRecord(image, 15).setBusyLock(BusyLockCarrier);
        const QString pdf = w.folder.path() + QStringLiteral("/sheet.pdf");
        w.doubles.files.answers << FileChoice{pdf, QStringLiteral("sheet.pdf")};
        w.action("MenuExportPdf")->trigger();
        QCOMPARE(w.doubles.files.requests.last().filter, QStringLiteral("PDF (*.pdf)"));
        QVERIFY(w.doubles.messages.shown.isEmpty());

        QProcess process;
        // With -layout, pdftotext keeps the page layout; the "-" argument sends the text to
        // standard output.
        process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QVERIFY(process.waitForFinished(30000));
        const QString text = QString::fromUtf8(process.readAllStandardOutput());
        QCOMPARE(process.exitCode(), 0);
        for (const QString& piece : expected)
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" in\n") + text));
        // One page.
        QCOMPARE(text.count(QChar('\f')), 1);
    }

    void pdfWriteFailureIsReported() {
        Window w;
        QVERIFY(w.start());
        // The subfolders do not exist, so the PDF cannot be written there.
        const QString pdf = w.folder.path() + QStringLiteral("/no/such/folder/sheet.pdf");
        w.doubles.files.answers << FileChoice{pdf, QStringLiteral("sheet.pdf")};
        w.action("MenuExportPdf")->trigger();
        QCOMPARE(w.doubles.messages.shown.size(), 1);
        // The one message names the path, and no file is left behind.
        QVERIFY(w.doubles.messages.shown.first().text.contains(pdf));
        QVERIFY(!QFile::exists(pdf));
    }
};
KORVA_TEST(ChannelSheetUiTest);

#include "channel_plans_ui_test.moc"
