// Files reaching the main window from the desktop: named on the command line, dropped on
// the window, picked from the recent files; and the help and version texts, which need
// no display.
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QProcess>
#include <QUrl>

#include "editing/ui/recent_files_menu.h"
#include "editing_fixture.h"
#include "support/test_registry.h"

namespace {

// Offset of one image byte that each test file sets to its own value: 0x12, 0x34, 0x56, or 1 to 9
// for planN.rdat. Reading RadioImage at this offset therefore tells which file, if any, was
// loaded.
constexpr int kMarkedByte = 0x300;

// Reads the recent list back from the settings double, which stores it as one newline-joined
// string. SkipEmptyParts turns an absent or empty value into an empty list rather than a list
// holding one empty path, and the isEmpty checks depend on that.
QStringList recentList(const EditingFixture& f) {
    return f.doubles.settings.values.value(QStringLiteral("RecentFiles"))
        .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Finds the recent-files submenu by object name. The result is null if the window has no such
// child, and callers dereference it without a check.
RecentFilesMenu* recentMenu(const EditingFixture& f) {
    return f.window->findChild<RecentFilesMenu*>(QStringLiteral("MenuRecentFiles"));
}

// Simulates a drag and drop at the window's centre. As in a real drag, the drop is sent only if
// the window accepted the drag-enter. The accepted flag reports that answer, so a test can see
// that URLs with no usable file are refused. Both events borrow the stack QMimeData, which lives
// until the function returns.
void drop(EditingFixture& f, const QList<QUrl>& urls, bool* accepted) {
    QMimeData mime;
    mime.setUrls(urls);
    const QPointF at(f.window->width() / 2.0, f.window->height() / 2.0);
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &enter);
    *accepted = enter.isAccepted();
    // A refused drag gets no drop, so the window's drop handler never runs and nothing can be
    // opened.
    if (!*accepted) return;
    QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(f.window.get(), &event);
}

}  // namespace

class FilesTest : public QObject {
    Q_OBJECT
private slots:
    // Four rows: a valid data file, the same bytes with the first eight replaced, the valid file
    // cut to 1000 bytes, and no file at all. Each of the last three must give exactly one message
    // and leave the image, the title and the recent list as they were.
    void startFile_data() {
        QTest::addColumn<QByteArray>("contents");  // empty: no such file
        QTest::addColumn<bool>("loaded");
        QTest::addColumn<QString>("message");
        QByteArray good;
        {
            // The valid file is an image filled with 0xFF, with a model record copied in at
            // image::kModelRecord and the marked byte set, plus a software record of 0xFF.
            // encodeDataFile packs the two together.
            ImageBytes image{};
            image.fill(0xFF);
            const auto record = modelRecord(false, 147);
            std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
            image[kMarkedByte] = 0x12;
            SoftwareRecord software{};
            software.fill(0xFF);
            good = encodeDataFile(image, software);
        }
        QByteArray foreign = good;
        // Only the first eight bytes change, so this file has the good file's size and every later
        // byte; the two differ only at the start.
        foreign.replace(0, 8, "OTHER-01");
        QTest::newRow("good") << good << true << QString();
        QTest::newRow("foreign") << foreign << false << QStringLiteral("Error file！");
        QTest::newRow("short") << good.left(1000) << false << QStringLiteral("Error file！");
        // Empty contents mean the file is never written, so the path names a file that does not
        // exist.
        QTest::newRow("missing") << QByteArray() << false
                                 << QStringLiteral("Cannot open the file %1:");
    }
    // Opens the file as if it were named on the command line. A loaded file must show no message,
    // put its name in the title without the modified marker, and become the only recent entry.
    void startFile() {
        QFETCH(QByteArray, contents);
        QFETCH(bool, loaded);
        QFETCH(QString, message);
        EditingFixture f;
        QVERIFY(f.start());
        // Copy taken before opening, so the failure rows can check that the image is unchanged
        // byte for byte.
        const ImageBytes startImage = globalState().RadioImage;
        const QString path = f.path(QStringLiteral("start.rdat"));
        if (!contents.isEmpty()) QVERIFY(f.writeFile(QStringLiteral("start.rdat"), contents));

        f.window->openStartFile(path);
        if (loaded) {
            QVERIFY(f.doubles.messages.shown.isEmpty());  // no cover question
            QCOMPARE(globalState().RadioImage[kMarkedByte], uint8_t(0x12));
            QVERIFY(f.title().endsWith(QLatin1String("[FileName:start.rdat]")));
            QCOMPARE(recentList(f), QStringList{path});
        } else {
            QCOMPARE(f.doubles.messages.shown.size(), 1);
            // Only the start of the text is compared, with %1 filled by the path, so any reason
            // after the colon may vary. The full text is printed if the check fails.
            QVERIFY2(f.doubles.messages.shown.first().text.startsWith(message.arg(path)),
                     qPrintable(f.doubles.messages.shown.first().text));
            QVERIFY(globalState().RadioImage == startImage);
            QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat]")));
            QVERIFY(recentList(f).isEmpty());
        }
        // Whether the open succeeds or fails, it must leave no undoable step.
        QVERIFY(!f.command("MenuUndo")->isEnabled());
    }

    void dropOpensWithTheCoverQuestion() {
        EditingFixture f;
        QVERIFY(f.start());
        QVERIFY(f.writeDataFile(QStringLiteral("dropped.rdat"), kMarkedByte, 0x34));
        QVERIFY(f.writeFile(QStringLiteral("notes.txt"), "text"));

        // Starts as true, so the check below proves that the helper wrote false rather than
        // leaving the first value.
        bool accepted = true;
        drop(f, {QUrl::fromLocalFile(f.path(QStringLiteral("notes.txt")))}, &accepted);
        QVERIFY(!accepted);

        // A drop holding one non-data file and one data file is accepted. The marked byte then
        // reads 0x34, which shows that the .rdat entry was the one opened.
        drop(f,
             {QUrl::fromLocalFile(f.path(QStringLiteral("notes.txt"))),
              QUrl::fromLocalFile(f.path(QStringLiteral("dropped.rdat")))},
             &accepted);
        QVERIFY(accepted);
        // Polls, so the load may finish after the drop event has returned.
        QTRY_COMPARE(globalState().RadioImage[kMarkedByte], uint8_t(0x34));
        // Nothing has been edited since start, yet the drop still asks the cover question. Its
        // text has no second line about unsaved changes.
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("Do you want to cover current data?")});
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:dropped.rdat]")));

        // Declined: nothing changes.
        QVERIFY(f.writeDataFile(QStringLiteral("second.rdat"), kMarkedByte, 0x56));
        // The double answers the next message box with Cancel, which declines the cover question
        // for second.rdat.
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        drop(f, {QUrl::fromLocalFile(f.path(QStringLiteral("second.rdat")))}, &accepted);
        // Waits for the second message, then pauses briefly so that a load which should not happen
        // would have time to show before the byte is checked.
        QTRY_COMPARE(f.doubles.messages.shown.size(), 2);
        QTest::qWait(20);
        QCOMPARE(globalState().RadioImage[kMarkedByte], uint8_t(0x34));
    }

    // A value still being typed in a cell is committed before a recent file or a dropped
    // file is opened: the cover question warns of it, and Cancel keeps it in the image.
    void typedCellIsCommittedBeforeOpening_data() {
        QTest::addColumn<bool>("dropped");
        QTest::newRow("recent file") << false;
        QTest::newRow("drop") << true;
    }
    void typedCellIsCommittedBeforeOpening() {
        QFETCH(bool, dropped);
        EditingFixture f;
        QVERIFY(f.start());
        QVERIFY(f.writeDataFile(QStringLiteral("other.rdat"), kMarkedByte, 0x34));
        const QString other = f.path(QStringLiteral("other.rdat"));
        // Seeds the settings double directly, so the first recent entry is other.rdat without that
        // file having been opened.
        f.doubles.settings.values.insert(QStringLiteral("RecentFiles"), other);
        // Nothing has been edited yet, so a modified image afterwards can only come from
        // committing the typed text.
        QVERIFY(!f.window->imageModified());

        f.clickCell(1, FormChannelInformation::kColRx);
        // The typed text is left in the cell's editor. Opening must commit it first, which is why
        // the expected question carries the unsaved-changes line.
        f.type(QStringLiteral("433.125"));  // not committed with Enter
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        if (dropped) {
            bool accepted = false;
            drop(f, {QUrl::fromLocalFile(other)}, &accepted);
            QVERIFY(accepted);
            // The drop path waits for the question. The recent action is checked straight after it
            // is triggered.
            QTRY_COMPARE(f.doubles.messages.shown.size(), 1);
        } else {
            RecentFilesMenu* menu = recentMenu(f);
            menu->rebuild();
            menu->findChild<QAction*>(QStringLiteral("MenuRecentFile1"))->trigger();
        }

        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("Do you want to cover current data?\n"
                                            "Unsaved changes will be lost.")});
        // The typed 433.125 was committed and formatted to five decimals, and Cancel kept it. The
        // image is modified, the title carries *, and the commit is an undoable step.
        QCOMPARE(f.grid()->cellText(1, FormChannelInformation::kColRx),
                 QStringLiteral("433.12500"));
        QVERIFY(f.window->imageModified());
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat*]")));
        QVERIFY(f.command("MenuUndo")->isEnabled());
    }

    void recentFilesOrderAndLimit() {
        EditingFixture f;
        QVERIFY(f.start());
        QStringList expected;
        // Opens plan1 to plan9 in turn through File Open, each answered by a queued dialog choice.
        // prepend builds the newest-first order, and mid(0, 8) keeps the eight newest, so plan1
        // must have dropped off the list.
        for (int i = 1; i <= 9; ++i) {
            const QString name = QStringLiteral("plan%1.rdat").arg(i);
            QVERIFY(f.writeDataFile(name, kMarkedByte, uint8_t(i)));
            f.doubles.files.answers << FileChoice{f.path(name), name};
            f.command("MenuOpen")->trigger();
            expected.prepend(f.path(name));
        }
        expected = expected.mid(0, 8);
        QCOMPARE(recentList(f), expected);

        // Saving under a new name puts that file first.
        const QString saved = f.path(QStringLiteral("saved.rdat"));
        // Save As puts saved.rdat at the front. The size stays at 8, so the oldest entry, plan2,
        // is pushed out and plan3 becomes the eighth.
        f.doubles.files.answers << FileChoice{saved, QStringLiteral("saved.rdat")};
        f.command("MenuSaveAs")->trigger();
        QCOMPARE(recentList(f).first(), saved);
        QCOMPARE(recentList(f).size(), 8);

        RecentFilesMenu* menu = recentMenu(f);
        // rebuild fills the menu from the current list. Each entry shows its number and file name
        // and has the full path as its tooltip, and Clear List is the last action.
        menu->rebuild();
        const auto entries = menu->actions();
        QCOMPARE(entries.first()->text(), QStringLiteral("&1 saved.rdat"));
        QCOMPARE(entries.first()->toolTip(), saved);
        QCOMPARE(entries.at(7)->text(), QStringLiteral("&8 plan3.rdat"));
        QCOMPARE(entries.last()->objectName(), QStringLiteral("MenuRecentClear"));
        QCOMPARE(entries.last()->text(), QStringLiteral("&Clear List"));

        // Choosing an entry opens that file, with the cover question.
        const int shown = f.doubles.messages.shown.size();
        // The sixth entry is plan5.rdat, counting saved, plan9, plan8, plan7, plan6, plan5.
        // Opening it sets the marked byte to 5, asks one cover question and moves plan5 to the
        // front of the list.
        menu->findChild<QAction*>(QStringLiteral("MenuRecentFile6"))->trigger();
        QCOMPARE(globalState().RadioImage[kMarkedByte], uint8_t(5));
        QCOMPARE(f.doubles.messages.shown.size(), shown + 1);
        QCOMPARE(recentList(f).first(), f.path(QStringLiteral("plan5.rdat")));

        menu->rebuild();
        // Clear empties the stored list. After another rebuild the Clear action is still there but
        // disabled.
        menu->findChild<QAction*>(QStringLiteral("MenuRecentClear"))->trigger();
        QVERIFY(recentList(f).isEmpty());
        menu->rebuild();
        QVERIFY(!menu->findChild<QAction*>(QStringLiteral("MenuRecentClear"))->isEnabled());
    }

    void vanishedRecentFileIsRemoved() {
        // Runs with the Chinese texts, as the menu title and the message check.
        EditingFixture f(false);
        QVERIFY(f.start());
        const QString gone = f.path(QStringLiteral("gone.rdat"));
        const QString kept = f.path(QStringLiteral("kept.rdat"));
        // Neither file is written. Only the first entry is chosen, so only gone.rdat is reported
        // and removed, and kept.rdat stays.
        f.doubles.settings.values.insert(QStringLiteral("RecentFiles"), gone + '\n' + kept);
        const ImageBytes image = globalState().RadioImage;

        RecentFilesMenu* menu = recentMenu(f);
        menu->rebuild();
        QCOMPARE(menu->title(), QStringLiteral("最近的文件(&F)"));
        menu->findChild<QAction*>(QStringLiteral("MenuRecentFile1"))->trigger();
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("文件 %1 已不存在，已从列表中删除。").arg(gone)});
        QCOMPARE(recentList(f), QStringList{kept});
        QVERIFY(globalState().RadioImage == image);
    }

    // --help and --version print and end without any display.
    void textsWithoutDisplay_data() {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("start");
        QTest::newRow("help") << QStringLiteral("--help") << QStringLiteral("Usage: korva77");
        QTest::newRow("version") << QStringLiteral("--version") << QStringLiteral("KORVA-77 ");
    }
    void textsWithoutDisplay() {
        QFETCH(QString, argument);
        QFETCH(QString, start);
        // The program runs as a separate process with no DISPLAY or WAYLAND_DISPLAY and with the
        // xcb platform forced, so opening a window could not connect. It must still exit normally
        // with code 0 and print the expected start of the text on stdout. On failure the child's
        // stderr is printed.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("DISPLAY"));
        environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        QProcess app;
        app.setProcessEnvironment(environment);
        app.start(QStringLiteral(KORVA_BINARY_DIR "/korva77"), {argument});
        // Waits up to 10 seconds for the child to end.
        QVERIFY(app.waitForFinished(10000));
        QCOMPARE(app.exitStatus(), QProcess::NormalExit);
        QCOMPARE(app.exitCode(), 0);
        QVERIFY2(QString::fromLocal8Bit(app.readAllStandardOutput()).startsWith(start),
                 qPrintable(QString::fromLocal8Bit(app.readAllStandardError())));
    }
};
KORVA_TEST(FilesTest);

#include "files_test.moc"
