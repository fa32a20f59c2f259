// The backup store: names, contents, pruning, the folder, and failures that warn once.
#include "safety/backup_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_files.h"
#include "core/default_image.h"
#include "support/test_registry.h"

using safety::BackupKind;
using safety::BackupStore;

namespace {

// Returns an empty array when the file cannot be opened, so a missing backup fails every
// comparison with real contents instead of stopping the test.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The fixed time that the expected names spell as "20261212-130502"; passing it to save keeps the
// names independent of the real clock.
const QDateTime kNoon(QDate(2026, 12, 12), QTime(13, 5, 2));

}  // namespace

class BackupStoreTest : public QObject {
    Q_OBJECT
private slots:
    // The kind goes in as an int because it is cast back with BackupKind(kind); serial 1 adds no
    // suffix, while serial 3 adds "-3" before ".rdat".
    void names_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("serial");
        QTest::addColumn<QString>("name");
        QTest::newRow("read") << int(BackupKind::Read) << 1 << "20261212-130502-read.rdat";
        QTest::newRow("write") << int(BackupKind::Write) << 1 << "20261212-130502-write.rdat";
        QTest::newRow("compare, third")
            << int(BackupKind::Compare) << 3 << "20261212-130502-compare-3.rdat";
    }
    void names() {
        QFETCH(int, kind);
        QFETCH(int, serial);
        QFETCH(QString, name);
        QCOMPARE(safety::backupFileName(BackupKind(kind), kNoon, serial), name);
    }

    void folderFollowsXdgDataHome_data() {
        QTest::addColumn<QByteArray>("xdg");
        QTest::addColumn<QString>("folder");
        // A set, absolute XDG_DATA_HOME is used as the base; an empty or relative one falls back
        // to the home folder's .local/share, as the XDG base directory rules require.
        QTest::newRow("set") << QByteArray("/tmp/korva-xdg")
                             << QStringLiteral("/tmp/korva-xdg/Zorvek/KORVA-77/backups");
        QTest::newRow("empty") << QByteArray()
                               << QDir::homePath() + "/.local/share/Zorvek/KORVA-77/backups";
        QTest::newRow("relative") << QByteArray("relative/data")
                                  << QDir::homePath() + "/.local/share/Zorvek/KORVA-77/backups";
    }
    void folderFollowsXdgDataHome() {
        QFETCH(QByteArray, xdg);
        QFETCH(QString, folder);
        // The variable is saved and put back before the comparison, so a failing row cannot leave
        // a changed environment to later tests.
        const QByteArray saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", xdg);
        const QString found = safety::backupFolder();
        qputenv("XDG_DATA_HOME", saved);
        QCOMPARE(found, folder);
    }

    // What Save would write, under a new name every time, in a private folder.
    void backupIsTheDataFileUnderAFreshName() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("a/b/backups"));
        BackupStore store(folder);
        ImageBytes image = defaultImage();
        image[100] = 0x5A;
        SoftwareRecord record{};
        record.fill(0xFF);
        record[0] = '7';
        // Two saves at the same second: the first takes the plain name and the second gets serial
        // 2 rather than overwriting it.
        const QString first = store.save(BackupKind::Read, image, record, kNoon);
        const QString second = store.save(BackupKind::Read, image, record, kNoon);
        QCOMPARE(QFileInfo(first).fileName(), QStringLiteral("20261212-130502-read.rdat"));
        QCOMPARE(QFileInfo(second).fileName(), QStringLiteral("20261212-130502-read-2.rdat"));
        QCOMPARE(fileBytes(first), encodeDataFile(image, record));
        // The second backup is checked only by length; it holds the same image and record, so it
        // must have the encoded file's fixed size.
        QCOMPARE(fileBytes(second).size(), 1057);
        // The mask keeps Qt's owner, user, group and other flags; expecting only the owner and
        // user bits means group and others get no access.
        QCOMPARE(QFileInfo(folder).permissions() & 0x7777, QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ExeOwner | QFile::ReadUser |
                                                               QFile::WriteUser | QFile::ExeUser);
        QCOMPARE(store.list(), (QStringList{first, second}));
        QVERIFY(store.takeWarning(true).isEmpty());
    }

    // 500 are kept: the 501st removes the oldest by the time in its name, and files of
    // other names stay.
    void pruningKeepsTheNewestFiveHundred() {
        QTemporaryDir folder;
        BackupStore store(folder.path());
        const ImageBytes image = defaultImage();
        const SoftwareRecord record = defaultSoftwareRecord();
        QFile mine(folder.filePath(QStringLiteral("my plan.rdat")));
        QVERIFY(mine.open(QIODevice::WriteOnly));
        mine.close();
        const QDateTime start(QDate(2025, 1, 1), QTime(0, 0, 0));
        // The files are empty and one second apart, so the time in each name alone orders them;
        // "my plan.rdat" does not have a backup's name, so list() counts just these 500.
        for (int i = 0; i < 500; ++i) {
            QFile file(QDir(folder.path())
                           .filePath(safety::backupFileName(BackupKind::Write, start.addSecs(i))));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(store.list().size(), 500);
        const QString newest = store.save(BackupKind::Read, image, record, kNoon);
        const QStringList kept = store.list();
        QCOMPARE(kept.size(), 500);
        // list() runs oldest first, and the new backup from 2026 sorts after every 2025 name.
        QCOMPARE(kept.last(), newest);
        QCOMPARE(QFileInfo(kept.first()).fileName(), QStringLiteral("20250101-000001-write.rdat"));
        QVERIFY(!QFileInfo::exists(
            QDir(folder.path()).filePath(QStringLiteral("20250101-000000-write.rdat"))));
        QVERIFY(mine.exists());
    }

    void unwritableFolderWarnsOnce_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("start");
        QTest::newRow("English") << true << QStringLiteral("The backup ");
        QTest::newRow("Chinese") << false << QStringLiteral("无法写入备份 ");
    }
    // A plain file stands where a parent folder is needed, so creating the folder fails for both
    // saves; the warning is still taken once, and a second take returns nothing.
    void unwritableFolderWarnsOnce() {
        QFETCH(bool, english);
        QFETCH(QString, start);
        QTemporaryDir root;
        const QString blocked = root.filePath(QStringLiteral("file"));
        QFile file(blocked);
        QVERIFY(file.open(QIODevice::WriteOnly));  // a file where the folder should be
        file.close();
        BackupStore store(blocked + QStringLiteral("/backups"));
        QVERIFY(store.save(BackupKind::Write, defaultImage(), defaultSoftwareRecord()).isEmpty());
        QVERIFY(store.save(BackupKind::Read, defaultImage(), defaultSoftwareRecord()).isEmpty());
        QVERIFY(store.failed());
        const QString warning = store.takeWarning(english);
        // The warning begins with the language's prefix followed by the path it tried, whose start
        // is the blocking file's path.
        QVERIFY2(warning.startsWith(start + blocked), qPrintable(warning));
        QVERIFY(store.takeWarning(english).isEmpty());
    }

    // recordForSaving must produce the same bytes that saveSoftwareData later stores in the state,
    // without touching the state itself.
    void recordIsWhatSaveWrites() {
        GlobalState state;
        state.SoftwareData.fill(0xFF);
        state.SoftwareData[16] = 0x42;
        state.ProgramPassword = QStringLiteral("12");
        state.NewPassword = QStringLiteral("9");
        state.NewPasswordPending = true;
        const SoftwareRecord record = safety::recordForSaving(state);
        QCOMPARE(state.SoftwareData[0], uint8_t(0xFF));  // the state is not changed
        saveSoftwareData(state);
        QVERIFY(record == state.SoftwareData);
        // Byte 0 is no longer the 0xFF fill but '1', while byte 16 keeps the value set above.
        QCOMPARE(record[0], uint8_t('1'));
        QCOMPARE(record[16], uint8_t(0x42));
    }
};
KORVA_TEST(BackupStoreTest);

#include "backup_store_test.moc"
