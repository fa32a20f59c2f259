// The undo history of the image: steps, the clean state behind the modified marker, the
// limit, and the scope through which windows report their changes.
#include "editing/edit_history.h"

#include <QTest>

#include "support/doubles.h"
#include "support/recording_workbench.h"
#include "support/test_registry.h"

namespace {

ImageBytes imageWith(uint8_t value) {
    ImageBytes image;
    image.fill(value);
    return image;
}

ImageEdit edit(const char* english, uint8_t before) {
    return {QString::fromLatin1(english), QStringLiteral("中") + QString::fromLatin1(english),
            imageWith(before)};
}

// Records the edits it is told of, as the main window does.
class HistoryWorkbench : public RecordingWorkbench {
public:
    EditHistory history;
    QStringList reported;
    void imageEdited(const ImageEdit& e) override {
        reported << e.english;
        history.record(e, globalState().RadioImage);
    }
};

}  // namespace

class EditHistoryTest : public QObject {
    Q_OBJECT
private slots:
    void undoAndRedoWalkTheSteps() {
        EditHistory history;
        QVERIFY(!history.canUndo());
        QVERIFY(!history.canRedo());
        QVERIFY(!history.isModified());
        QCOMPARE(history.undoText(true), QString());

        history.record(edit("first", 0), imageWith(1));
        history.record(edit("second", 1), imageWith(2));
        QVERIFY(history.isModified());
        QCOMPARE(history.undoText(true), QStringLiteral("second"));
        QCOMPARE(history.undoText(false), QStringLiteral("中second"));

        QCOMPARE(history.undo().image, imageWith(1));
        QCOMPARE(history.undoText(true), QStringLiteral("first"));
        QCOMPARE(history.redoText(true), QStringLiteral("second"));
        QCOMPARE(history.undo().image, imageWith(0));
        QVERIFY(!history.canUndo());
        QVERIFY(!history.isModified());  // back where the image was clean
        QCOMPARE(history.redo().image, imageWith(1));
        QCOMPARE(history.redo().image, imageWith(2));
        QVERIFY(!history.canRedo());
    }

    // An edit that left the image as it was is no step.
    void unchangedImageIsNoStep() {
        EditHistory history;
        history.record(edit("nothing", 5), imageWith(5));
        QVERIFY(!history.canUndo());
        QVERIFY(!history.isModified());
    }

    // A new step after undoing drops the steps that could have been redone.
    void newStepDropsRedo() {
        EditHistory history;
        history.record(edit("a", 0), imageWith(1));
        history.record(edit("b", 1), imageWith(2));
        history.undo();
        history.record(edit("c", 1), imageWith(3));
        QVERIFY(!history.canRedo());
        QCOMPARE(history.stepCount(), 2);
        QCOMPARE(history.undo().image, imageWith(1));
        QCOMPARE(history.undo().image, imageWith(0));
    }

    void cleanStateFollowsSaves() {
        EditHistory history;
        history.record(edit("a", 0), imageWith(1));
        history.markClean();  // saved after a
        QVERIFY(!history.isModified());
        history.record(edit("b", 1), imageWith(2));
        QVERIFY(history.isModified());
        history.undo();
        QVERIFY(!history.isModified());
        history.undo();
        QVERIFY(history.isModified());  // before the save is modified too
        history.redo();
        QVERIFY(!history.isModified());

        // Undoing past the save and then editing: the saved image cannot come back.
        history.undo();
        history.record(edit("c", 0), imageWith(3));
        QVERIFY(history.isModified());
        history.undo();
        QVERIFY(history.isModified());

        history.clear();
        QVERIFY(!history.isModified());
        QVERIFY(!history.canUndo());
    }

    void oldestStepsGoAtTheLimit() {
        EditHistory history;
        for (int i = 0; i < EditHistory::kLimit + 5; ++i)
            history.record(edit("step", uint8_t(i % 200)), imageWith(uint8_t(i % 200 + 1)));
        QCOMPARE(history.stepCount(), EditHistory::kLimit);
        int undone = 0;
        while (history.canUndo()) {
            history.undo();
            ++undone;
        }
        QCOMPARE(undone, EditHistory::kLimit);
        // The clean state (the image before the first step) went with the oldest steps.
        QVERIFY(history.isModified());
    }

    // A scope reports once, only when the image changed, and scopes inside it add to its
    // step (a window's corrections while it shows the change).
    void scopeReportsOneStep() {
        ScopedDoubles doubles;
        HistoryWorkbench bench;
        GlobalState& state = globalState();
        state.RadioImage = imageWith(0);
        { const ImageEditScope looking(QStringLiteral("look"), QStringLiteral("看")); }
        QVERIFY(bench.reported.isEmpty());
        {
            const ImageEditScope outer(QStringLiteral("outer"), QStringLiteral("外"));
            state.RadioImage[10] = 1;
            {
                const ImageEditScope inner(QStringLiteral("inner"), QStringLiteral("内"));
                state.RadioImage[11] = 2;
            }
            QVERIFY(bench.reported.isEmpty());
        }
        QCOMPARE(bench.reported, QStringList{QStringLiteral("outer")});
        QCOMPARE(bench.history.undo().image, imageWith(0));
    }
};
KORVA_TEST(EditHistoryTest);

#include "edit_history_test.moc"
