// Commands that can be found without knowing their keys: the channel grid's group in the
// Edit menu acting on the highlighted row, Help > Help Contents, Escape in the help window,
// File > Compare With File..., and what the status bar says after a command.
#include <QFileDialog>
#include <QLabel>
#include <QScreen>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTextBrowser>
#include <QTest>

#include "channels/channel_records.h"
#include "channels/ui/form_channel_edit.h"
#include "channels/ui/form_channel_information.h"
#include "core/data_files.h"
#include "platform/qt/qt_file_dialogs.h"
#include "safety/ui/form_compare.h"
#include "shell/help_window.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Finds a menu action by its object name anywhere under the main window; callers use the result
// without a null check, so each name passed here must match an action the window creates.
QAction* command(MDIFormMain& window, const char* name) {
    return window.findChild<QAction*>(QLatin1String(name));
}

// The Edit menu about to open: its entries enable themselves for the highlighted row.
void openingEditMenu(MDIFormMain& window) {
    // Emitting aboutToShow by hand runs whatever the menu connects to its opening without showing
    // a popup; the checks after each call therefore see enabled states worked out for the row
    // highlighted at that moment.
    emit window.findChild<QMenu*>(QStringLiteral("MenuEdit"))->aboutToShow();
}

// Reads the status bar label as shown, so a test can compare the visible text with the note the
// window keeps.
QString panel1(MDIFormMain& window) {
    return window.findChild<QLabel*>(QStringLiteral("Panel1"))->text();
}

}  // namespace

class FindableCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void editMenuGridCommandsActOnTheHighlightedRow() {
        // Language "True" gives English texts; the data-driven tests below map their english flag
        // to "True" and "False" the same way.
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        ImageBytes& image = globalState().RadioImage;
        // Fills image slots 0 to 2 with defaults and a receive frequency of 44000000 + n * 100000,
        // so n = 3 gives 44300000, which the grid shows as 443.00000.
        for (int n = 1; n <= 3; ++n) {
            ApplyNewChannelDefaults(image, n - 1);
            StoreFrequency(image, ChannelRecordOffset(n - 1) + record::kRxFrequency,
                           44000000 + n * 100000);
        }
        auto* page = window.findChild<FormChannelInformation*>();
        QVERIFY(page);
        // Rebuilds the page's grid from the image just written, so the highlighted row below
        // refers to one of these three channels.
        page->AnalyseChannelInformation();
        // Highlights row 1 at column 4; the Edit commands checked next must take this row as their
        // target.
        page->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridChannel"))->setCurrentCell(1, 4);

        openingEditMenu(window);
        for (const char* name : {"MenuChannelEdit", "MenuInsertChannel", "MenuDeleteChannel",
                                 "MenuChannelCopy", "MenuFrequencyCopy"})
            QVERIFY2(command(window, name)->isEnabled(), name);
        // The channels were given only a receive frequency, so the tone copy command stays
        // disabled.
        QVERIFY(!command(window, "MenuToneCopy")->isEnabled());  // no transmit frequency
        command(window, "MenuDeleteChannel")->trigger();
        // After the delete the grid's row 2 shows the third channel's 443.00000, while image slot
        // 2 is left empty.
        QCOMPARE(page->cellText(2, FormChannelInformation::kColRx), QStringLiteral("443.00000"));
        QVERIFY(ChannelIsEmpty(image, 2));

        // Without the channel page the group has nothing to act on.
        window.closeAllChildren();
        // Closing the children does not refresh the menu by itself; the opening is emitted again
        // so the states are worked out anew.
        openingEditMenu(window);
        QVERIFY(!command(window, "MenuDeleteChannel")->isEnabled());
        QVERIFY(!command(window, "MenuChannelEdit")->isEnabled());
    }

    // Help Contents opens the topic of the window that has the focus, as F1 does.
    void helpContentsOpensTheActivePagesTopic() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        // Focusing the channel grid makes the channel page the active window, whose topic the
        // checks expect to be chinfo.htm.
        window.findChild<QTableWidget*>(QStringLiteral("MSHFlexGridChannel"))->setFocus();
        command(window, "MenuHelpContents")->trigger();
        // Polled rather than checked once, so a topic requested from a queued event is still seen.
        QTRY_VERIFY(!fixture.doubles.help.topics.isEmpty());
        QVERIFY2(fixture.doubles.help.topics.last().endsWith(QStringLiteral("chinfo.htm")),
                 qPrintable(fixture.doubles.help.topics.last()));
    }

    void escapeClosesTheHelpWindow() {
        ScopedDoubles doubles;
        HelpWindow help;
        help.show();
        // Key events go to the active window; waiting until it is active lets the Escape below
        // reach it.
        QApplication::setActiveWindow(&help);
        QVERIFY(QTest::qWaitForWindowActive(&help));
        // The key is sent to the browser inside the window, so the window must close on Escape
        // even while its browser has the focus.
        QTest::keyClick(help.browser(), Qt::Key_Escape);
        QVERIFY(!help.isVisible());
    }

    void statusBarSaysWhatWasSaved_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("note");
        // Each row pairs the language setting with the note expected in that language for the same
        // file name.
        QTest::newRow("English") << true << "Saved plan.rdat";
        QTest::newRow("Chinese") << false << "已保存 plan.rdat";
    }
    void statusBarSaysWhatWasSaved() {
        QFETCH(bool, english);
        QFETCH(QString, note);
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")}});
        QVERIFY(fixture.start());
        const QString path = fixture.folder.filePath(QStringLiteral("plan.rdat"));
        // The queued answer is taken by the Save As command as the chosen path, so no dialog is
        // shown.
        fixture.doubles.files.answers << FileChoice{path, QStringLiteral("plan.rdat")};
        command(*fixture.window, "MenuSaveAs")->trigger();
        QCOMPARE(panel1(*fixture.window), note);
        // The label and the window's stored note must carry the same text.
        QCOMPARE(fixture.window->statusNote(), note);
    }

    // The current image against a chosen file, in the compare window without "Load Radio
    // Data"; a file that is not a data file is refused with its name and reason.
    void compareWithFileShowsTheDifferences() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        // A copy of the current image differing only in slot 4, which shows as Channel 5 with
        // 44000000, that is 440.00000, so the comparison should list exactly one line.
        ImageBytes other = globalState().RadioImage;
        ApplyNewChannelDefaults(other, 4);
        StoreFrequency(other, ChannelRecordOffset(4) + record::kRxFrequency, 44000000);
        const QString path = fixture.folder.filePath(QStringLiteral("other.rdat"));
        QString reason;
        // writeDataFile returns false and fills reason when the file cannot be written.
        QVERIFY(writeDataFile(path, other, globalState().SoftwareData, reason));
        fixture.doubles.files.answers << FileChoice{path, QStringLiteral("other.rdat")};

        QStringList lines;
        bool loadShown = true;
        QString title;
        // Runs on the next modal window: it records the title, every difference line and whether
        // the Load button is visible, then closes the window so the command can return.
        onNextModal([&](QWidget* modal) {
            title = modal->windowTitle();
            auto* list = modal->findChild<QListWidget*>(QStringLiteral("ListDifferences"));
            // The list check keeps the loop empty if the window has no differences list.
            for (int i = 0; list && i < list->count(); ++i) lines << list->item(i)->text();
            loadShown = modal->findChild<QPushButton*>(QStringLiteral("CommandLoad"))->isVisible();
            modal->close();
        });
        command(*fixture.window, "MenuCompareFile")->trigger();
        QCOMPARE(title, QStringLiteral("Compare With File - other.rdat"));
        QCOMPARE(lines.size(), 1);
        // Only the prefix is compared, since the current value of Channel 5 comes from the
        // fixture's image.
        QVERIFY2(lines[0].startsWith(QStringLiteral("Channel 5: Receive: file 440.00000, current ")),
                 qPrintable(lines[0]));
        QVERIFY(!loadShown);

        const QString foreign = fixture.folder.filePath(QStringLiteral("notes.rdat"));
        QFile file(foreign);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Text that is not a data file, under a data file's extension, so the refusal must come
        // from the contents and not the name.
        file.write("just some notes");
        file.close();
        fixture.doubles.files.answers << FileChoice{foreign, QStringLiteral("notes.rdat")};
        command(*fixture.window, "MenuCompareFile")->trigger();
        QCOMPARE(fixture.doubles.messages.shown.size(), 1);
        // The message holds a heading on its first line and the path with its reason on the
        // second; value() returns an empty string for a missing line, so a short message fails the
        // checks instead of going out of range.
        const QStringList box = fixture.doubles.messages.shown[0].text.split(QLatin1Char('\n'));
        QCOMPARE(box.value(0), QStringLiteral("Error file！"));
        QVERIFY2(box.value(1).startsWith(foreign + QStringLiteral(": It is not a data file")),
                 qPrintable(box.value(1)));
    }

    // At the default window size the channel editor opens wholly inside the work area, in
    // both languages, with no scroll bars and its buttons whole.
    void channelEditFitsTheWorkArea_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("English") << true;
        QTest::newRow("Chinese") << false;
    }
    void channelEditFitsTheWorkArea() {
        QFETCH(bool, english);
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        // The default size (the test screen is smaller), with the channel page opened in it.
        window.closeAllChildren();
        // The short wait lets the resize and the MDI area's layout settle before a page is opened
        // in it.
        window.resize(1000, 700);
        QTest::qWait(50);
        window.openPage(1000);
        QTRY_VERIFY(!window.mdiArea()->horizontalScrollBar()->isVisible());
        FormChannelEdit::open();
        QWidget* editor = window.findChild<QWidget*>(QStringLiteral("FormChannelEdit"));
        QVERIFY(editor);
        QTRY_VERIFY(editor->isVisible());
        // The editor sits in an MDI sub-window; the frame's geometry, in the viewport's
        // coordinates, is what must fit the viewport's rectangle.
        auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        QVERIFY(frame);
        const QRect area = window.mdiArea()->viewport()->rect();
        QVERIFY2(area.contains(frame->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4 in %5x%6")
                                .arg(frame->x()).arg(frame->y()).arg(frame->width())
                                .arg(frame->height()).arg(area.width()).arg(area.height())));
        // Scroll bars can appear after layout finishes, so they are polled, and the fit is checked
        // again once they have settled.
        QTRY_VERIFY(!window.mdiArea()->horizontalScrollBar()->isVisible());
        QTRY_VERIFY(!window.mdiArea()->verticalScrollBar()->isVisible());
        QVERIFY(area.contains(frame->geometry()));
        const auto buttons = editor->findChildren<QPushButton*>();
        for (QPushButton* button : buttons) {
            // Hidden buttons are skipped; a visible one narrower than its size hint would show
            // clipped text.
            if (!button->isVisible()) continue;
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
            // The button's rectangle is mapped into frame coordinates so it can be compared with
            // the frame's own rectangle.
            const QRect inFrame(button->mapTo(frame, QPoint(0, 0)), button->size());
            QVERIFY2(frame->rect().contains(inFrame), qPrintable(button->text()));
        }
    }

    // The file dialogs open wide enough for their columns (as far as the screen allows).
    void fileDialogsOpenWide() {
        QFileDialog dialog;
        // Without a native dialog the width read here is the Qt widget's own width.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        const int before = dialog.width();
        sizeFileDialog(dialog);
        const int screen = QGuiApplication::primaryScreen()->availableGeometry().width();
        // With a 1920 pixel wide screen the dialog must reach min(820, 1728) = 820; with an 800
        // pixel screen min(820, 720) = 720. It also may not be narrower than it was before sizing,
        // unless the screen itself is narrower.
        QVERIFY2(dialog.width() >= qMin(820, screen * 9 / 10) && dialog.width() >= qMin(before, screen),
                 qPrintable(QString::number(dialog.width())));
        QVERIFY(dialog.width() <= screen);
    }

    // "The radio holds the same data.": nothing to load.
    void sameDataLeavesNothingToLoad_data() {
        QTest::addColumn<bool>("same");
        QTest::newRow("same") << true;
        QTest::newRow("different") << false;
    }
    void sameDataLeavesNothingToLoad() {
        QFETCH(bool, same);
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        ImageBytes radio = globalState().RadioImage;
        // Flipping a single bit at one offset makes the radio's image differ from the current one
        // in just that byte.
        if (!same) radio[0x300] ^= 0x01;
        FormCompare dialog(radio, true);
        auto* load = dialog.findChild<QPushButton*>(QStringLiteral("CommandLoad"));
        // Load is enabled only when there is a difference to load.
        QCOMPARE(load->isEnabled(), !same);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListDifferences"));
        // The first list line is the same-data message exactly when the images match.
        QCOMPARE(list->item(0)->text() == QStringLiteral("The radio holds the same data."), same);
    }
};
KORVA_TEST(FindableCommandsTest);

#include "findable_commands_test.moc"
