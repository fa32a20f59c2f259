// korva77-cli and the files around it: an output that is an input of the same command is
// refused before anything is written, FIFOs and devices are refused at once as inputs and
// as outputs, and a full disk leaves the old file as it was. Each is exit status 3 with the
// path and the reason on standard error.
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QTest>
#include <memory>

#include "cli_runner.h"
#include "support/file_helpers.h"
#include "support/scratch_file_system.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

using namespace clitest;

namespace {

const QByteArray kCsv = "Location,Name,Frequency,Duplex,Offset,Tone,rToneFreq,cToneFreq,DtcsCode,"
                        "DtcsPolarity,Mode,TStep,Skip,Comment\n"
                        "1,,446.006250,,0.000000,,88.5,88.5,023,NN,NFM,12.50,,\n";

}  // namespace

class CliFileSafetyTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        h = std::make_unique<CliHome>();
        QVERIFY(h->isValid());
        QVERIFY(writeFile(h->path("plan.rdat"), dataFileBytes(patternImage(3), defaultSoftwareRecord())));
        QVERIFY(writeFile(h->path("plan.csv"), kCsv));
        QVERIFY(QDir(h->path("")).mkdir(QStringLiteral("sub")));
        QVERIFY(QFile::link(h->path("plan.rdat"), h->path("link.rdat")));
        QCOMPARE(::mkfifo(QFile::encodeName(h->path("fifo")).constData(), 0600), 0);
    }
    void cleanup() { h.reset(); }

    // The same file in and out, however spelled: status 3, one line naming both, and no file
    // of the command touched or made.
    void sameFileInAndOut_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("message");
        QTest::newRow("export -o its input")
            << QStringList{"export", "plan.rdat", "-o", "plan.rdat"}
            << "plan.rdat: -o is the same file as the input plan.rdat; nothing written";
        QTest::newRow("export -o another spelling")
            << QStringList{"export", "plan.rdat", "-o", "sub/../plan.rdat"}
            << "sub/../plan.rdat: -o is the same file as the input plan.rdat; nothing written";
        QTest::newRow("export -o a link to its input")
            << QStringList{"export", "plan.rdat", "--output", "link.rdat"}
            << "link.rdat: -o is the same file as the input plan.rdat; nothing written";
        QTest::newRow("write --trace its input")
            << QStringList{"write", "--port", "/dev/null", "plan.rdat", "--trace", "plan.rdat"}
            << "plan.rdat: --trace is the same file as the input plan.rdat; nothing written";
        QTest::newRow("verify --trace a link to its input")
            << QStringList{"verify", "--port", "/dev/null", "plan.rdat", "--trace", "link.rdat"}
            << "link.rdat: --trace is the same file as the input plan.rdat; nothing written";
        QTest::newRow("import -o its CSV")
            << QStringList{"import", "plan.csv", "-o", "./plan.csv"}
            << "./plan.csv: -o is the same file as the input plan.csv; nothing written";
        QTest::newRow("import -o its base")
            << QStringList{"import", "plan.csv", "--base", "plan.rdat", "-o", "link.rdat"}
            << "link.rdat: -o is the same file as the input plan.rdat; nothing written";
        QTest::newRow("read -o and --trace one new file")
            << QStringList{"read", "--port", "/dev/null", "-o", "new.rdat", "--trace", "sub/../new.rdat"}
            << "sub/../new.rdat: --trace is the same file as -o new.rdat; nothing written";
    }
    void sameFileInAndOut() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, message);
        const QByteArray rdat = readFile(h->path("plan.rdat"));
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: ") + message);
        QCOMPARE(readFile(h->path("plan.rdat")), rdat);
        QCOMPARE(readFile(h->path("plan.csv")), kCsv);
        QVERIFY(!QFile::exists(h->path("new.rdat")));
        QCOMPARE(kindAt(h->path("link.rdat")), mode_t(S_IFLNK));
    }

    // A FIFO or a device as input is "not a regular file" at once (a FIFO without a writer
    // would otherwise hang the program); /dev/zero is not read at all.
    void specialInputs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("info of a FIFO") << QStringList{"info", "fifo"} << "fifo"
                                        << "not a regular file (a FIFO)";
        QTest::newRow("write of a device")
            << QStringList{"write", "--port", "/dev/null", "/dev/zero"} << "/dev/zero"
            << "not a regular file (a character device)";
        QTest::newRow("import from /dev/zero")
            << QStringList{"import", "/dev/zero", "-o", "out.rdat"} << "/dev/zero"
            << "not a regular file (a character device)";
        QTest::newRow("import from a FIFO")
            << QStringList{"import", "fifo", "-o", "out.rdat"} << "fifo"
            << "not a regular file (a FIFO)";
        QTest::newRow("import --base a FIFO")
            << QStringList{"import", "plan.csv", "--base", "fifo", "-o", "out.rdat"} << "fifo"
            << "not a regular file (a FIFO)";
    }
    void specialInputs() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const RunResult result = h->run(arguments, 20000);
        QVERIFY(!result.crashed);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: %1: %2").arg(file, reason));
        QVERIFY(!QFile::exists(h->path("out.rdat")));
    }

    // A FIFO, a device or a folder as output is refused and stays what it was.
    void specialOutputs_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("export -o a FIFO")
            << QStringList{"export", "plan.rdat", "-o", "fifo"} << "fifo"
            << "cannot be written: not a regular file (a FIFO)";
        QTest::newRow("export -o a device")
            << QStringList{"export", "plan.rdat", "-o", "/dev/null"} << "/dev/null"
            << "cannot be written: not a regular file (a character device)";
        QTest::newRow("import -o a FIFO")
            << QStringList{"import", "plan.csv", "-o", "fifo"} << "fifo"
            << "not a regular file (a FIFO)";
        QTest::newRow("read -o a FIFO")
            << QStringList{"read", "--port", "/dev/null", "-o", "fifo"} << "fifo"
            << "not a regular file (a FIFO)";
        QTest::newRow("--trace a FIFO")
            << QStringList{"read", "--port", "/dev/null", "-o", "out.rdat", "--trace", "fifo"}
            << "fifo" << "cannot write the trace: not a regular file (a FIFO)";
    }
    void specialOutputs() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, file);
        QFETCH(QString, reason);
        const RunResult result = h->run(arguments, 20000);
        QVERIFY(!result.crashed);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: %1: %2").arg(file, reason));
        QCOMPARE(kindAt(h->path("fifo")), mode_t(S_IFIFO));
        QCOMPARE(kindAt(QStringLiteral("/dev/null")), mode_t(S_IFCHR));
        QVERIFY(!QFile::exists(h->path("out.rdat")));
    }

    // On a full disk export and import fail with the system's reason, and the file they
    // would have replaced keeps every byte.
    void fullDisk_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("target");
        QTest::newRow("export") << QStringList{"export", "plan.rdat", "-o", "@/old"} << "@/old";
        QTest::newRow("import") << QStringList{"import", "plan.csv", "-o", "@/old"} << "@/old";
    }
    void fullDisk() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, target);
        ScratchFileSystem fs(64 * 1024);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        arguments.replaceInStrings(QStringLiteral("@"), fs.path());
        target.replace(QLatin1Char('@'), fs.path());
        const QByteArray old(1000, 'o');
        QVERIFY(writeFile(target, old));
        QVERIFY(fs.fill());
        const RunResult result = h->run(arguments);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(),
                 QStringLiteral("korva77-cli: %1: cannot be written: %2")
                     .arg(target, QString::fromLocal8Bit(strerror(ENOSPC))));
        QCOMPARE(readFile(target), old);
        QStringList names = QDir(fs.path()).entryList(QDir::Files | QDir::Hidden);
        names.sort();
        QCOMPARE(names, (QStringList{"filler", "old"}));
    }

    // A trace that runs out of space in the middle of a read: the read goes on to its end
    // and keeps its data file, the trace's failure is named once, and the status is 3.
    void traceOnAFullDisk() {
        ScratchFileSystem fs(4096);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        const ImageBytes memory = patternImage(5);
        QVERIFY(writeFile(h->path("radio.rdat"), dataFileBytes(memory, defaultSoftwareRecord())));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", h->path("radio.rdat"), "--exit-after", "1"}),
                 qPrintable(sim.error()));
        const QString trace = fs.filePath(QStringLiteral("trace"));
        const RunResult result = h->run(
            {"read", "--port", sim.device(), "-o", h->path("out.rdat"), "--trace", trace});
        QCOMPARE(result.status, 3);
        const QStringList lines = result.errText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 2);
        QCOMPARE(lines.first(), QStringLiteral("korva77-cli: %1: cannot write the trace: %2")
                                    .arg(trace, QString::fromLocal8Bit(strerror(ENOSPC))));
        QVERIFY(lines.last().startsWith(QStringLiteral("read ")));
        QCOMPARE(readFile(h->path("out.rdat")), dataFileBytes(memory, defaultSoftwareRecord()));
        QVERIFY(readFile(trace).startsWith("# korva77-cli read on "));
    }

    // The reasons in Chinese, where the program gives them.
    void sameFileInChinese() {
        QProcess process;
        process.setProcessEnvironment(h->environment(QStringLiteral("zh_CN.UTF-8")));
        process.setWorkingDirectory(h->path(""));
        process.start(kProgram, {"export", "plan.rdat", "-o", "link.rdat"});
        const RunResult result = CliHome::finish(process);
        QCOMPARE(result.status, 3);
        QCOMPARE(result.errText(), QStringLiteral("korva77-cli: link.rdat: -o 与输入文件 plan.rdat "
                                                  "是同一个文件；未写入任何数据"));
    }

private:
    std::unique_ptr<CliHome> h;
};
KORVA_TEST(CliFileSafetyTest);

#include "cli_file_safety_test.moc"
