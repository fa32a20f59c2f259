// The modified marker in the title, the question when a modified image is closed, and the
// cover question of New and Open while changes are unsaved.
#include <QFileInfo>

#include "editing_fixture.h"
#include "support/test_registry.h"

namespace {

using Col = FormChannelInformation::Column;

// Each call marks the image modified and adds one undo step; markerFollowsEditsSavesAndUndo counts
// on exactly one step per call when it undoes twice.
void edit(EditingFixture& f, int channel) {
    f.enterFrequency(channel, Col::kColRx, QStringLiteral("410.125"));
    f.key(Qt::Key_Escape);
}

}  // namespace

// Each slot builds its own EditingFixture and answers the message and file doubles before
// triggering, so no state carries from one slot to the next.
class UnsavedChangesTest : public QObject {
    Q_OBJECT
private slots:
    // The marker follows the undo position against the saved position, not a sticky flag: new.rdat
    // clean, edit gives new.rdat*, save as plan.rdat clears it, edit sets it, undo back to the
    // save clears it, a second undo past the save sets it, redo clears it again.
    void markerFollowsEditsSavesAndUndo() {
        EditingFixture f;
        QVERIFY(f.start());
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat]")));
        edit(f, 1);
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat*]")));

        // Queued before the trigger because the untitled image makes Save ask for a name; with
        // nothing queued the dialog counts as cancelled, as the close row "save, dialog cancelled"
        // shows.
        f.doubles.files.answers << FileChoice{f.path(QStringLiteral("plan.rdat")),
                                              QStringLiteral("plan.rdat")};
        f.command("MenuSave")->trigger();
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat]")));
        QVERIFY(QFileInfo::exists(f.path(QStringLiteral("plan.rdat"))));

        edit(f, 2);
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat*]")));
        f.command("MenuUndo")->trigger();  // back to what was saved
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat]")));
        f.command("MenuUndo")->trigger();  // before the save
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat*]")));
        f.command("MenuRedo")->trigger();
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat]")));

        // The clock's refresh of the title keeps the marker.
        edit(f, 3);
        // 600 ms gives the clock time to rewrite the title at least once before the check.
        QTest::qWait(600);
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:plan.rdat*]")));

        // File New clears the history: nothing to undo, nothing modified.
        f.command("MenuNew")->trigger();  // the cover question is answered OK
        // A disabled Undo shows the history is empty, not merely moved back to a saved point.
        QVERIFY(!f.command("MenuUndo")->isEnabled());
        QVERIFY(!f.title().contains(QLatin1Char('*')));
    }

    // Rows give whether the image is edited, the message box answers, whether the Save dialog
    // returns a name, and the expected close result and file write; a Save answer with a cancelled
    // dialog refuses the close as Cancel does.
    void closeQuestion_data() {
        QTest::addColumn<bool>("modified");
        QTest::addColumn<QList<BoxAnswer>>("answers");
        QTest::addColumn<bool>("saveName");  // the Save dialog gives a name
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        QTest::newRow("not modified: no question")
            << false << QList<BoxAnswer>{} << false << true << false;
        QTest::newRow("save") << true << QList<BoxAnswer>{BoxAnswer::Save} << true << true << true;
        QTest::newRow("save, dialog cancelled")
            << true << QList<BoxAnswer>{BoxAnswer::Save} << false << false << false;
        QTest::newRow("discard") << true << QList<BoxAnswer>{BoxAnswer::Discard} << false << true
                                 << false;
        QTest::newRow("cancel") << true << QList<BoxAnswer>{BoxAnswer::Cancel} << false << false
                                << false;
    }
    void closeQuestion() {
        QFETCH(bool, modified);
        QFETCH(QList<BoxAnswer>, answers);
        QFETCH(bool, saveName);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        EditingFixture f;
        QVERIFY(f.start());
        if (modified) edit(f, 1);
        // Boxes shown during start and the edit are counted first, so only boxes raised by the
        // close are checked below.
        const int shownBefore = f.doubles.messages.shown.size();
        f.doubles.messages.answers = answers;
        const QString target = f.path(QStringLiteral("closing.rdat"));
        if (saveName) f.doubles.files.answers << FileChoice{target, QStringLiteral("closing.rdat")};

        // close() returns false when the close is refused, and the window must then stay visible.
        QCOMPARE(f.window->close(), closed);
        QCOMPARE(f.window->isVisible(), !closed);
        QCOMPARE(QFileInfo::exists(target), written);
        const QList<ShownBox> shown = f.doubles.messages.shown.mid(shownBefore);
        if (!modified) {
            QVERIFY(shown.isEmpty());
            return;
        }
        QVERIFY(!shown.isEmpty());
        // The question names the current file, new.rdat, even in the row where Save then writes
        // closing.rdat, since the box comes before the Save dialog.
        QCOMPARE(shown.first().text, QStringLiteral("Save changes to new.rdat before closing?"));
        QCOMPARE(shown.first().buttons, BoxButtons::SaveDiscardCancel);
        // After a refused close the marker remains, so nothing was saved or reset.
        if (!closed) QVERIFY(f.title().contains(QLatin1Char('*')));
    }

    void closeQuestionInChinese() {
        // The false argument gives the Chinese texts, as the expected question shows; the flow is
        // the same as the English cancel row.
        EditingFixture f(false);
        QVERIFY(f.start());
        edit(f, 1);
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        QVERIFY(!f.window->close());
        QCOMPARE(f.doubles.messages.shown.last().text,
                 QStringLiteral("关闭前保存对 new.rdat 的修改？"));
    }

    // File Exit is a close like the close box.
    void exitAsks() {
        EditingFixture f;
        QVERIFY(f.start());
        edit(f, 1);
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        f.command("MenuExit")->trigger();
        QVERIFY(f.window->isVisible());
        QCOMPARE(f.doubles.messages.shown.last().buttons, BoxButtons::SaveDiscardCancel);
    }

    // New asks only while changes are unsaved; Open's cover question gets a second line then.
    void coverQuestionWhileModified() {
        EditingFixture f;
        QVERIFY(f.start());
        // The byte 0x12 at 0x300 is read back after Open to prove the image came from this file.
        QVERIFY(f.writeDataFile(QStringLiteral("other.rdat"), 0x300, 0x12));

        f.command("MenuNew")->trigger();
        // Unmodified, New replaces the image without any box.
        QVERIFY(f.doubles.messages.shown.isEmpty());

        edit(f, 1);
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        f.command("MenuNew")->trigger();
        // texts() holds exactly one entry, so the declined New asked nothing further.
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral(
                     "Do you want to cover current data?\nUnsaved changes will be lost.")});
        QVERIFY(f.title().contains(QLatin1Char('*')));  // declined: nothing changed

        f.doubles.files.answers << FileChoice{f.path(QStringLiteral("other.rdat")),
                                              QStringLiteral("other.rdat")};
        f.command("MenuOpen")->trigger();  // answered OK
        QCOMPARE(
            f.doubles.messages.texts().last(),
            QStringLiteral("Do you want to cover current data?\nUnsaved changes will be lost."));
        QCOMPARE(globalState().RadioImage[0x300], uint8_t(0x12));
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:other.rdat]")));
        // Open clears the undo history as New does.
        QVERIFY(!f.command("MenuUndo")->isEnabled());

        // Not modified: the question has its one line.
        f.doubles.files.answers << FileChoice{f.path(QStringLiteral("other.rdat")),
                                              QStringLiteral("other.rdat")};
        // After Open the image is clean, so the cover question loses its second line.
        f.command("MenuOpen")->trigger();
        QCOMPARE(f.doubles.messages.texts().last(),
                 QStringLiteral("Do you want to cover current data?"));
    }
};
KORVA_TEST(UnsavedChangesTest);

#include "unsaved_changes_test.moc"
