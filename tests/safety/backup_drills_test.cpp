// Backups that are never lost: parallel processes each keep their own, pruning goes by
// modification time and touches nothing but regular backup files, a clock that is behind
// deletes no new backup, a failed backup leaves nothing under a good name, and the folder's
// mode is the program's only when the program made it.
#include <fcntl.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <memory>
#include <vector>

#include "core/careful_files.h"
#include "core/data_files.h"
#include "core/default_image.h"
#include "safety/backup_store.h"
#include "support/file_helpers.h"
#include "support/scratch_file_system.h"
#include "support/test_registry.h"

using safety::BackupKind;
using safety::BackupStore;

namespace {

const QString kWriter = QStringLiteral(KORVA_BINARY_DIR "/tests/korva-backup-writer");
const QDateTime kNoon(QDate(2026, 12, 12), QTime(13, 5, 2));

// Makes a file with the given modification time (seconds since the epoch).
bool makeFile(const QString& path, qint64 mtime, const QByteArray& bytes = "old backup") {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) return false;
    file.close();
    const struct timespec times[2] = {{time_t(mtime), 0}, {time_t(mtime), 0}};
    return ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0) == 0;
}

// The regular files with a backup's name, as the store counts them.
QStringList regularBackups(const QString& folder) {
    QStringList found;
    const QStringList names = QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : names) {
        struct stat facts {};
        const QString path = QDir(folder).filePath(name);
        if (::lstat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISREG(facts.st_mode) &&
            name.endsWith(QLatin1String(".rdat")) && name.size() >= 25)
            found << name;
    }
    found.sort();
    return found;
}

int modeOf(const QString& path) {
    struct stat facts {};
    return ::stat(QFile::encodeName(path).constData(), &facts) == 0 ? int(facts.st_mode & 07777)
                                                                     : -1;
}

bool isLink(const QString& path) {
    struct stat facts {};
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 && S_ISLNK(facts.st_mode);
}

ImageBytes seededImage(int seed) {
    ImageBytes image{};
    for (size_t i = 0; i < image.size(); ++i) image[i] = uint8_t(seed + i * 7);
    return image;
}

// 500 backups a day apart, from the first of January 2025 (names and times alike unless the
// caller moves the times).
QStringList fillWithOldBackups(const QString& folder, qint64 firstMtime, qint64 step) {
    QStringList names;
    const QDateTime start(QDate(2025, 1, 1), QTime(0, 0, 0));
    for (int i = 0; i < safety::kBackupsKept; ++i) {
        const QString name = safety::backupFileName(BackupKind::Write, start.addDays(i));
        if (!makeFile(QDir(folder).filePath(name), firstMtime + i * step)) return {};
        names << name;
    }
    return names;
}

}  // namespace

class BackupDrillsTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { files::setWriteFaultForTesting(nullptr); }

    // 30 programs at once ask for the same name: each gets one of its own and its backup
    // holds its own data.
    void parallelProcessesKeepTheirOwn() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("backups"));
        constexpr int kProcesses = 30;
        std::vector<std::unique_ptr<QProcess>> processes;
        for (int seed = 0; seed < kProcesses; ++seed) {
            processes.push_back(std::make_unique<QProcess>());
            processes.back()->start(kWriter, {folder, QString::number(seed),
                                              QStringLiteral("20261212-130502")});
        }
        QStringList paths;
        for (int seed = 0; seed < kProcesses; ++seed) {
            QProcess& process = *processes[size_t(seed)];
            QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
            QCOMPARE(process.exitCode(), 0);
            const QString path = QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
            QVERIFY2(!paths.contains(path), qPrintable(path));
            paths << path;
            QCOMPARE(contentOf(path), encodeDataFile(seededImage(seed), defaultSoftwareRecord()));
        }
        QStringList expected{QStringLiteral("20261212-130502-read.rdat")};
        for (int serial = 2; serial <= kProcesses; ++serial)
            expected << QStringLiteral("20261212-130502-read-%1.rdat").arg(serial);
        expected.sort();
        // Nothing else in the folder: no temporary file stays behind.
        QStringList all = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                                 QDir::NoDotAndDotDot);
        all.sort();
        QCOMPARE(all, expected);
        QCOMPARE(modeOf(folder), 0700);
    }

    // The oldest by modification time go, whatever their names say: here the names run the
    // other way round, and a name from the future goes first when its file is the oldest.
    void pruningGoesByModificationTime() {
        QTemporaryDir folder;
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        // The later the name, the older the file.
        const QStringList names = fillWithOldBackups(folder.path(), now - 1000, -1);
        QCOMPARE(names.size(), 500);
        const QString future = QStringLiteral("20991231-235959-read.rdat");
        QVERIFY(makeFile(folder.filePath(future), now - 5000));
        BackupStore store(folder.path());
        const QString newest = store.save(BackupKind::Read, defaultImage(), defaultSoftwareRecord(), kNoon);
        QVERIFY(!newest.isEmpty());
        QVERIFY(!QFileInfo::exists(folder.filePath(future)));
        QVERIFY(!QFileInfo::exists(folder.filePath(names.last())));  // the oldest file
        QVERIFY(QFileInfo::exists(folder.filePath(names.first())));
        QVERIFY(QFileInfo::exists(newest));
        QCOMPARE(regularBackups(folder.path()).size(), 500);
    }

    // A clock behind the newest backups (a dead clock battery): every file seems to come
    // from the future. New backups are kept, none is removed for them.
    void clockBehindDeletesNoNewBackup() {
        QTemporaryDir folder;
        const qint64 yearAhead = QDateTime::currentSecsSinceEpoch() + 365LL * 24 * 3600;
        QCOMPARE(fillWithOldBackups(folder.path(), yearAhead, 60).size(), 500);
        BackupStore store(folder.path());
        const QDateTime stopped(QDate(2000, 1, 1), QTime(0, 0, 0));
        QStringList written;
        for (int i = 0; i < 3; ++i) {
            written << store.save(BackupKind::Read, seededImage(i), defaultSoftwareRecord(),
                                  stopped.addSecs(i));
            QVERIFY(!written.last().isEmpty());
        }
        for (const QString& path : written) QVERIFY2(QFileInfo::exists(path), qPrintable(path));
        QCOMPARE(regularBackups(folder.path()).size(), 503);
    }

    // The backup just written stays even when 500 others are newer than it.
    void justWrittenIsNeverRemoved() {
        QTemporaryDir folder;
        const qint64 soon = QDateTime::currentSecsSinceEpoch() + 30;
        QCOMPARE(fillWithOldBackups(folder.path(), soon, 0).size(), 500);
        BackupStore store(folder.path());
        const QString path = store.save(BackupKind::Compare, defaultImage(), defaultSoftwareRecord(), kNoon);
        QVERIFY(QFileInfo::exists(path));
    }

    // Only regular files with a backup's name are counted and removed; a link named like a
    // backup is neither removed nor followed, a folder or another name stays.
    void onlyRegularBackupsArePruned() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkpath(folder));
        const qint64 now = QDateTime::currentSecsSinceEpoch();
        QCOMPARE(fillWithOldBackups(folder, now - 100000, 60).size(), 500);
        const QString precious = root.filePath(QStringLiteral("precious.rdat"));
        QVERIFY(makeFile(precious, now - 900000, "precious"));
        const QString link = QDir(folder).filePath(QStringLiteral("20000101-000000-read.rdat"));
        QVERIFY(QFile::link(precious, link));
        const QString folderNamed = QDir(folder).filePath(QStringLiteral("20000101-000001-read.rdat"));
        QVERIFY(QDir().mkdir(folderNamed));
        const QString other = QDir(folder).filePath(QStringLiteral("20000101-000002-read.rdat.bak"));
        QVERIFY(makeFile(other, now - 900000));
        const QString mine = QDir(folder).filePath(QStringLiteral("my plan.rdat"));
        QVERIFY(makeFile(mine, now - 900000));

        BackupStore store(folder);
        for (int i = 0; i < 3; ++i)
            QVERIFY(!store.save(BackupKind::Read, seededImage(i), defaultSoftwareRecord(),
                                kNoon.addSecs(i))
                         .isEmpty());
        QVERIFY(isLink(link));
        QCOMPARE(contentOf(precious), QByteArray("precious"));
        QVERIFY(QFileInfo(folderNamed).isDir());
        QVERIFY(QFileInfo::exists(other));
        QVERIFY(QFileInfo::exists(mine));
        // The three oldest regular backups made room for the three new ones.
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("20250101-000000-write.rdat"))));
        QVERIFY(!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("20250103-000000-write.rdat"))));
        QVERIFY(QFileInfo::exists(QDir(folder).filePath(QStringLiteral("20250104-000000-write.rdat"))));
    }

    // A backup that fails leaves nothing under a backup's name, nor a temporary file, and
    // the warning names the path and the system's reason.
    void failedBackupLeavesNothing() {
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("backups"));
        files::setWriteFaultForTesting([](const QString&, qint64) { return false; });
        BackupStore store(folder);
        QVERIFY(store.save(BackupKind::Write, defaultImage(), defaultSoftwareRecord(), kNoon).isEmpty());
        QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                       QDir::NoDotAndDotDot)
                    .isEmpty());
        const QString warning = store.takeWarning(true);
        QVERIFY2(warning.contains(QDir(folder).filePath(QStringLiteral("20261212-130502-write.rdat"))),
                 qPrintable(warning));
        QVERIFY2(warning.contains(QString::fromLocal8Bit(strerror(ENOSPC))), qPrintable(warning));
    }

    void backupOnAFullDisk() {
        ScratchFileSystem fs(64 * 1024);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        const QString folder = fs.filePath(QStringLiteral("backups"));
        QVERIFY(QDir().mkdir(folder));
        QVERIFY(fs.fill());
        BackupStore store(folder);
        QVERIFY(store.save(BackupKind::Read, defaultImage(), defaultSoftwareRecord(), kNoon).isEmpty());
        QVERIFY(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
        QVERIFY(store.takeWarning(true).contains(QString::fromLocal8Bit(strerror(ENOSPC))));
    }

    // The folder is made private (0700, whatever the umask) only when the program makes it;
    // a folder that exists, or a link to one, keeps its owner's mode.
    void folderModeIsTheOwners_data() {
        QTest::addColumn<QString>("setup");
        QTest::addColumn<int>("mode");
        QTest::newRow("made by the program") << "none" << 0700;
        QTest::newRow("existing folder") << "folder" << 0755;
        QTest::newRow("link to a folder") << "link" << 0750;
    }
    void folderModeIsTheOwners() {
        QFETCH(QString, setup);
        QFETCH(int, mode);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("data/backups"));
        const QString real = root.filePath(QStringLiteral("elsewhere"));
        if (setup == QLatin1String("folder")) {
            QVERIFY(QDir().mkpath(folder));
            QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(mode)), 0);
        } else if (setup == QLatin1String("link")) {
            QVERIFY(QDir().mkpath(real));
            QCOMPARE(::chmod(QFile::encodeName(real).constData(), mode_t(mode)), 0);
            QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("data"))));
            QVERIFY(QFile::link(real, folder));
        }
        const mode_t mask = ::umask(0);
        BackupStore store(folder);
        const QString path = store.save(BackupKind::Read, defaultImage(), defaultSoftwareRecord(), kNoon);
        ::umask(mask);
        QVERIFY(!path.isEmpty());
        QCOMPARE(modeOf(folder), mode);
        if (setup == QLatin1String("link")) {
            QVERIFY(isLink(folder));
            QVERIFY(QFileInfo::exists(QDir(real).filePath(QFileInfo(path).fileName())));
        }
    }
};
KORVA_TEST(BackupDrillsTest);

#include "backup_drills_test.moc"
