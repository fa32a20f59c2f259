// Channel plan files at the edges: Import from a FIFO or /dev/zero is refused at once (no
// hang, no memory eaten), Export on a full disk or onto a FIFO says so and keeps the old
// file, the PDF sheet likewise. Every message names the path and the reason.
#include <string.h>
#include <sys/stat.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/careful_files.h"
#include "core/global_state.h"
#include "plans/ui/channel_plans_ui.h"
#include "support/doubles.h"
#include "support/file_helpers.h"
#include "support/recording_workbench.h"
#include "support/scratch_file_system.h"
#include "support/test_registry.h"

namespace {

QString noSpace() { return QString::fromLocal8Bit(strerror(ENOSPC)); }

enum class Export { Csv, Pdf };

void runExport(Export what) {
    if (what == Export::Csv)
        channel_plans::exportChannels();
    else
        channel_plans::exportPdf();
}

}  // namespace

Q_DECLARE_METATYPE(Export)

class PlanFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        globalState().CurrentFilePath.clear();
        globalState().CurrentFileName = QStringLiteral("new.rdat");
    }
    void cleanup() { files::setWriteFaultForTesting(nullptr); }

    void importRefusesSpecialFiles_data() {
        QTest::addColumn<QString>("which");  // "fifo": made for the test
        QTest::addColumn<QString>("message");
        QTest::newRow("/dev/zero") << "/dev/zero"
                                   << "Cannot open /dev/zero:\nnot a regular file (a character device)";
        QTest::newRow("FIFO") << "fifo" << "Cannot open @:\nnot a regular file (a FIFO)";
    }
    void importRefusesSpecialFiles() {
        QFETCH(QString, which);
        QFETCH(QString, message);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        globalState().EnglishMode = true;
        QTemporaryDir dir;
        QString path = which;
        if (which == QLatin1String("fifo")) {
            path = dir.filePath(QStringLiteral("plan.csv"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        message.replace(QLatin1Char('@'), path);
        const ImageBytes before = globalState().RadioImage;
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.csv")};
        channel_plans::importChannels();
        QCOMPARE(doubles.messages.texts(), QStringList{message});
        QCOMPARE(doubles.messages.shown.first().icon, BoxIcon::Error);
        QVERIFY(globalState().RadioImage == before);
    }

    // Larger than a plan can be: the first line as before, then the limit.
    void importRefusesATooLargeFile() {
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        globalState().EnglishMode = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("big.csv"));
        QVERIFY(put(path, QByteArray(4 * 1024 * 1024 + 1, 'x')));
        doubles.files.answers << FileChoice{path, QStringLiteral("big.csv")};
        channel_plans::importChannels();
        QCOMPARE(doubles.messages.texts(),
                 QStringList{QStringLiteral("%1 is too large for a channel plan.\nlarger than "
                                            "4194304 bytes")
                                 .arg(path)});
    }

    // A full disk, through the writer's seam: the message names the path and the reason, and
    // the old file keeps every byte (today's CSV would otherwise become 0 bytes).
    void exportFailureKeepsTheOldFile_data() {
        QTest::addColumn<Export>("what");
        QTest::newRow("CSV") << Export::Csv;
        QTest::newRow("PDF") << Export::Pdf;
    }
    void exportFailureKeepsTheOldFile() {
        QFETCH(Export, what);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        globalState().EnglishMode = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.out"));
        QVERIFY(put(path, "the old plan"));
        files::setWriteFaultForTesting([](const QString&, qint64) { return false; });
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.out")};
        runExport(what);
        QCOMPARE(doubles.messages.texts(),
                 QStringList{QStringLiteral("Cannot write %1:\n%2").arg(path, noSpace())});
        QCOMPARE(contentOf(path), QByteArray("the old plan"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"plan.out"});

        files::setWriteFaultForTesting(nullptr);
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.out")};
        runExport(what);
        QCOMPARE(doubles.messages.texts().size(), 1);
        QVERIFY(contentOf(path).startsWith(what == Export::Csv ? "Location," : "%PDF"));
    }

    // A real full disk (a small file system of the test's own).
    void exportOntoAFullDisk_data() { exportFailureKeepsTheOldFile_data(); }
    void exportOntoAFullDisk() {
        QFETCH(Export, what);
        ScratchFileSystem fs(64 * 1024);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        globalState().EnglishMode = true;
        const QString path = fs.filePath(QStringLiteral("plan.out"));
        const QByteArray old(2000, 'o');
        QVERIFY(put(path, old));
        QVERIFY(fs.fill());
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.out")};
        runExport(what);
        // The system's reason as the system gives it, or as Qt's translation in force has it.
        const QStringList reasons{noSpace(), QCoreApplication::translate("QIODevice",
                                                                         "No space left on device")};
        QCOMPARE(doubles.messages.texts().size(), 1);
        const QString text = doubles.messages.texts().first();
        QVERIFY2(reasons.contains(text.section(QStringLiteral(":\n"), 1)) &&
                     text.startsWith(QStringLiteral("Cannot write %1:\n").arg(path)),
                 qPrintable(text));
        QCOMPARE(contentOf(path), old);
    }

    // A FIFO under the chosen name is refused and stays a FIFO (writing into it would hang).
    void exportOntoAFifo_data() { exportFailureKeepsTheOldFile_data(); }
    void exportOntoAFifo() {
        QFETCH(Export, what);
        ScopedDoubles doubles;
        RecordingWorkbench bench;
        globalState().EnglishMode = true;
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.out"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        doubles.files.answers << FileChoice{path, QStringLiteral("plan.out")};
        runExport(what);
        QCOMPARE(doubles.messages.texts(),
                 QStringList{QStringLiteral("Cannot write %1:\nnot a regular file (a FIFO)").arg(path)});
        QCOMPARE(kindAt(path), mode_t(S_IFIFO));
    }
};
KORVA_TEST(PlanFilesTest);

#include "plan_files_test.moc"
