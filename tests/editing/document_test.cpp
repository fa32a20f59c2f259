// The document: a step keeps the limits and flags in force before and after it, a read
// leaves the image modified, and a backup opens as an untitled copy whose saves start
// outside the backup folder.
#include "editing/document.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include "safety/backup_store.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

void setLimits(GlobalState& state, int upper, bool special) {
    state.BandName = QStringLiteral("UHF");
    state.BandLowerMHz = 400;
    state.BandUpperMHz = 480;
    state.WorkingUpperMHz = upper;
    state.SpecialCodeAllowed = special;
}

}  // namespace

class DocumentTest : public QObject {
    Q_OBJECT
private slots:
    void stepsKeepLimitsAndFlags() {
        GlobalState state;
        setLimits(state, 520, true);
        Document document;
        document.replaced(state, DocumentFile::None, false);  // as after a read
        QVERIFY(document.isModified());
        QVERIFY(!document.history().canUndo());

        // Load Radio Data of a radio without the special code, then an edit.
        const ImageBytes first = state.RadioImage;
        state.RadioImage[0x20] = 0x11;
        state.SpecialCodeAllowed = false;
        document.edited({QStringLiteral("Load Radio Data"), QStringLiteral("载入"), first}, state);
        const ImageBytes second = state.RadioImage;
        state.RadioImage[0x30] = 0x22;
        document.edited({QStringLiteral("Edit"), QStringLiteral("编辑"), second}, state);
        QCOMPARE(document.history().stepCount(), 2);

        state.WorkingUpperMHz = 480;  // a window deriving the limits again must not matter
        QVERIFY(document.undo(state));
        QVERIFY(state.RadioImage == second);
        QCOMPARE(state.WorkingUpperMHz, 520);
        QVERIFY(!state.SpecialCodeAllowed);
        QVERIFY(document.undo(state));
        QVERIFY(state.RadioImage == first);
        QVERIFY(state.SpecialCodeAllowed);
        QCOMPARE(state.WorkingUpperMHz, 520);
        QVERIFY(!document.undo(state));
        QVERIFY(document.isModified());  // what was read is still in no file
        QVERIFY(document.redo(state));
        QVERIFY(!state.SpecialCodeAllowed);

        // A flag alone is a step as well.
        document.replaced(state, DocumentFile::File, true);
        state.SpecialCodeAllowed = true;
        document.edited(
            {QStringLiteral("Load Radio Data"), QStringLiteral("载入"), state.RadioImage}, state);
        QVERIFY(document.history().canUndo());
        QVERIFY(document.undo(state));
        QVERIFY(!state.SpecialCodeAllowed);
        QVERIFY(!document.isModified());
    }

    void backupsOpenAsUntitledCopies() {
        ScopedDoubles doubles;
        QTemporaryDir home;
        QVERIFY(home.isValid());
        const QString backupsFolder = home.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(backupsFolder));
        safety::backups() = safety::BackupStore(backupsFolder);

        GlobalState state;
        Document document;
        QCOMPARE(document.saveFolder(), QString());
        state.CurrentFilePath = home.filePath(QStringLiteral("plan.rdat"));
        state.CurrentFileName = QStringLiteral("plan.rdat");
        document.opened(state, false);
        QCOMPARE(document.file(), DocumentFile::File);
        QVERIFY(!document.isModified());
        QCOMPARE(document.saveFolder(), home.path());

        // A file of the backup folder, however it was opened (spelled with a detour).
        state.CurrentFilePath = backupsFolder + QStringLiteral("/../backups/x-read.rdat");
        state.CurrentFileName = QStringLiteral("x-read.rdat");
        document.opened(state, false);
        QCOMPARE(document.file(), DocumentFile::BackupCopy);
        QCOMPARE(state.CurrentFilePath, QString());
        QCOMPARE(state.CurrentFileName, QStringLiteral("x-read.rdat"));
        QVERIFY(document.isModified());
        QCOMPARE(document.saveFolder(), home.path());  // never the backup folder

        // Saved elsewhere: a file like any other.
        state.CurrentFilePath = home.filePath(QStringLiteral("sub/kept.rdat"));
        document.saved(state);
        QCOMPARE(document.file(), DocumentFile::File);
        QVERIFY(!document.isModified());
        QCOMPARE(document.saveFolder(), home.filePath(QStringLiteral("sub")));

        // With no folder known, a copy's save starts at home.
        Document fresh;
        state.CurrentFilePath = backupsFolder + QStringLiteral("/y-write.rdat");
        fresh.opened(state, true);
        QCOMPARE(fresh.saveFolder(), QDir::homePath());
        safety::backups() = safety::BackupStore();
    }
};
KORVA_TEST(DocumentTest);

#include "document_test.moc"
