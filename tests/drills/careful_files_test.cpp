// The one writer and reader of files under the drills: a full disk (a small tmpfs, or the
// writer's fault seam), targets that are not regular files, links, the same file in and out,
// and inputs that would hang or fill memory. Whatever fails, the old file stays as it was.
#include <string.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "core/careful_files.h"
#include "core/global_state.h"
#include "support/file_helpers.h"
#include "support/scratch_file_system.h"
#include "support/test_registry.h"

namespace {

QString reasonOf(int error) { return QString::fromLocal8Bit(strerror(error)); }

// The files of a folder, hidden ones included: a temporary file left behind shows here.
QStringList filesIn(const QString& folder) {
    QStringList names =
        QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    names.sort();
    return names;
}

// Runs the work on a thread of its own and waits at most a minute: a read that blocks fails
// the test instead of hanging it (the thread is then left behind).
bool finishes(std::function<void()> work) {
    auto done = std::make_shared<std::atomic<bool>>(false);
    std::thread([work, done] {
        work();
        *done = true;
    }).detach();
    for (int waited = 0; waited < 60000 && !*done; waited += 10)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return *done;
}

// A Unix socket bound at the path; the descriptor stays open for the test.
int bindSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) return -1;
    ::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) return -1;
    return fd;
}

enum class Writer { Whole, Device, Stream };

// Writes bytes to path the given way; false with the reason.
bool writeWith(Writer writer, const QString& path, const QByteArray& bytes, QString& reason,
               const QStringList& inputs = {}) {
    switch (writer) {
        case Writer::Whole:
            return files::writeWholeFile(path, bytes, reason, inputs);
        case Writer::Device: {
            files::AtomicFileWriter file(path, inputs);
            if (!file.open(reason)) return false;
            // In small pieces, as a PDF writer or a text stream writes.
            for (int at = 0; at < bytes.size(); at += 100) file.device()->write(bytes.mid(at, 100));
            return file.commit(reason);
        }
        case Writer::Stream: {
            files::StreamFileWriter file;
            if (!file.open(path, files::StreamFileWriter::Mode::Replace, reason, inputs))
                return false;
            return file.write(bytes, reason);
        }
    }
    return false;
}

void addWriterRows() {
    QTest::addColumn<Writer>("writer");
    QTest::newRow("whole file") << Writer::Whole;
    QTest::newRow("whole file through its device") << Writer::Device;
    QTest::newRow("stream") << Writer::Stream;
}

}  // namespace

Q_DECLARE_METATYPE(Writer)

class CarefulFilesTest : public QObject {
    Q_OBJECT
private slots:
    void init() { globalState().EnglishMode = true; }
    void cleanup() { files::setWriteFaultForTesting(nullptr); }

    // A real full disk: the whole-file writers keep the old file byte for byte and leave no
    // temporary file; the stream says so at the write. Each names the system's reason.
    void fullDisk_data() { addWriterRows(); }
    void fullDisk() {
        QFETCH(Writer, writer);
        ScratchFileSystem fs(64 * 1024);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        const QString path = fs.filePath(QStringLiteral("plan.csv"));
        const QByteArray old(3000, 'o');
        QVERIFY(put(path, old));
        QVERIFY(fs.fill());

        QString reason;
        QVERIFY(!writeWith(writer, path, QByteArray(200 * 1024, 'n'), reason));
        QCOMPARE(reason, reasonOf(ENOSPC));
        if (writer != Writer::Stream) QCOMPARE(contentOf(path), old);
        QCOMPARE(filesIn(fs.path()), (QStringList{"filler", "plan.csv"}));
    }

    // The writer's seam fails a write as a full disk would, for every kind of writer.
    void injectedFault_data() { addWriterRows(); }
    void injectedFault() {
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plan.rdat"));
        const QByteArray old("the old content");
        QVERIFY(put(path, old));
        QStringList seen;
        files::setWriteFaultForTesting([&seen](const QString& target, qint64) {
            seen << target;
            return false;
        });
        QString reason;
        QVERIFY(!writeWith(writer, path, QByteArray("new"), reason));
        QCOMPARE(reason, reasonOf(ENOSPC));
        QCOMPARE(seen, QStringList{path});
        if (writer != Writer::Stream) QCOMPARE(contentOf(path), old);
        QCOMPARE(filesIn(dir.path()), QStringList{"plan.rdat"});

        files::setWriteFaultForTesting(nullptr);
        QVERIFY2(writeWith(writer, path, QByteArray("new"), reason), qPrintable(reason));
        QCOMPARE(contentOf(path), QByteArray("new"));
    }

    // A FIFO, a device, a folder or a socket under the name is refused, stays what it was and
    // is never replaced; none of it blocks. A link to one is refused the same way.
    void specialTargets_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << "fifo" << "not a regular file (a FIFO)";
        QTest::newRow("device") << "device" << "not a regular file (a character device)";
        QTest::newRow("link to a device") << "device link" << "not a regular file (a character device)";
        QTest::newRow("folder") << "folder" << "not a regular file (a folder)";
        QTest::newRow("socket") << "socket" << "not a regular file (a socket)";
    }
    void specialTargets() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("target"));
        const QByteArray name = QFile::encodeName(path);
        int socket = -1;
        if (kind == QLatin1String("fifo")) {
            QCOMPARE(::mkfifo(name.constData(), 0600), 0);
        } else if (kind == QLatin1String("device")) {
            if (::mknod(name.constData(), S_IFCHR | 0600, makedev(1, 3)) != 0)
                QSKIP("device nodes can only be made by root");
        } else if (kind == QLatin1String("device link")) {
            QVERIFY(QFile::link(QStringLiteral("/dev/null"), path));
        } else if (kind == QLatin1String("folder")) {
            QVERIFY(QDir().mkdir(path));
        } else {
            socket = bindSocket(path);
            QVERIFY(socket >= 0);
        }
        const mode_t before = kindAt(path);
        for (const Writer writer : {Writer::Whole, Writer::Device, Writer::Stream}) {
            QString why;
            bool written = true;
            QVERIFY(finishes([&] { written = writeWith(writer, path, QByteArray("x"), why); }));
            QVERIFY(!written);
            QCOMPARE(why, reason);
            QCOMPARE(kindAt(path), before);
        }
        QString why;
        QVERIFY(!files::checkWriteTarget(path, {}, why));
        QCOMPARE(why, reason);
        QCOMPARE(filesIn(dir.path()), QStringList{"target"});
        if (socket >= 0) ::close(socket);
    }

    // A link to a regular file is written through: the link stays a link (also a relative
    // one into another folder, and a chain of two), the file behind it gets the content.
    void linkIsWrittenThrough_data() { addWriterRows(); }
    void linkIsWrittenThrough() {
        QFETCH(Writer, writer);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("data")));
        const QString real = dir.filePath(QStringLiteral("data/plan.rdat"));
        const QString link = dir.filePath(QStringLiteral("link.rdat"));
        const QString chain = dir.filePath(QStringLiteral("chain.rdat"));
        QVERIFY(put(real, "old"));
        QCOMPARE(::symlink("data/plan.rdat", QFile::encodeName(link).constData()), 0);
        QCOMPARE(::symlink("link.rdat", QFile::encodeName(chain).constData()), 0);
        QCOMPARE(files::writeTargetOf(chain), real);

        QString reason;
        QVERIFY2(writeWith(writer, chain, "new content", reason), qPrintable(reason));
        QCOMPARE(kindAt(link), mode_t(S_IFLNK));
        QCOMPARE(kindAt(chain), mode_t(S_IFLNK));
        QCOMPARE(contentOf(real), QByteArray("new content"));
        QCOMPARE(filesIn(dir.path()), (QStringList{"chain.rdat", "data", "link.rdat"}));
        QCOMPARE(filesIn(dir.filePath(QStringLiteral("data"))), QStringList{"plan.rdat"});
    }

    // The output is compared with the inputs by device and inode, however it is spelled:
    // refused before anything is written, the input untouched.
    void sameFileRefused_data() {
        QTest::addColumn<QString>("spelling");  // the output's name for the input
        QTest::newRow("the same name") << "plan.rdat";
        QTest::newRow("another spelling") << "sub/../plan.rdat";
        QTest::newRow("a link") << "link.rdat";
        QTest::newRow("a hard link") << "hard.rdat";
    }
    void sameFileRefused() {
        QFETCH(QString, spelling);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("sub")));
        const QString input = dir.filePath(QStringLiteral("plan.rdat"));
        QVERIFY(put(input, "input"));
        QVERIFY(QFile::link(input, dir.filePath(QStringLiteral("link.rdat"))));
        QCOMPARE(::link(QFile::encodeName(input).constData(),
                        QFile::encodeName(dir.filePath(QStringLiteral("hard.rdat"))).constData()),
                 0);
        const QString output = dir.filePath(spelling);
        QVERIFY(files::sameFile(output, input));
        for (const Writer writer : {Writer::Whole, Writer::Device, Writer::Stream}) {
            QString reason;
            QVERIFY(!writeWith(writer, output, "output", reason, {input}));
            QCOMPARE(reason, QStringLiteral("it is the same file as the input %1").arg(input));
            QCOMPARE(contentOf(input), QByteArray("input"));
        }
        // Another file is no clash, and neither is a new one.
        QString reason;
        QVERIFY(files::checkWriteTarget(dir.filePath(QStringLiteral("other.rdat")), {input}, reason));
        QVERIFY(!files::sameFile(dir.filePath(QStringLiteral("other.rdat")), input));
        QVERIFY(files::sameFile(dir.filePath(QStringLiteral("new.csv")),
                                dir.filePath(QStringLiteral("sub/../new.csv"))));
    }

    // Inputs that are no regular files are refused at once with "not a regular file": a FIFO
    // without a writer does not hang, /dev/zero is not read at all.
    void specialInputs_data() {
        QTest::addColumn<QString>("path");  // "fifo": one made for the test
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO without a writer") << "fifo" << "not a regular file (a FIFO)";
        QTest::newRow("/dev/zero") << "/dev/zero" << "not a regular file (a character device)";
        QTest::newRow("/dev/null") << "/dev/null" << "not a regular file (a character device)";
        QTest::newRow("folder") << "/" << "not a regular file (a folder)";
        QTest::newRow("missing") << "/no/such/file" << reasonOf(ENOENT);
    }
    void specialInputs() {
        QFETCH(QString, path);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        if (path == QLatin1String("fifo")) {
            path = dir.filePath(QStringLiteral("fifo"));
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        }
        for (const auto overLimit : {files::OverLimit::Refuse, files::OverLimit::TakeFirst}) {
            QByteArray bytes("untouched");
            QString why;
            bool read = true;
            QVERIFY(finishes([&] {
                read = files::readFileCarefully(path, 1 << 30, overLimit, bytes, why);
            }));
            QVERIFY(!read);
            QCOMPARE(why, reason);
            QCOMPARE(bytes, QByteArray("untouched"));
        }
    }

    // The limit holds while reading, also for a file whose size says nothing (a file of
    // /proc says 0 bytes and holds more): refused one byte past it, or cut at it.
    void limitEnforcedWhileReading_data() {
        QTest::addColumn<QString>("path");
        QTest::newRow("a file of its size") << "";
        QTest::newRow("a file whose size says 0") << "/proc/self/maps";
    }
    void limitEnforcedWhileReading() {
        QFETCH(QString, path);
        QTemporaryDir dir;
        if (path.isEmpty()) {
            path = dir.filePath(QStringLiteral("big"));
            QVERIFY(put(path, QByteArray(5000, 'b')));
        }
        QByteArray bytes;
        QString reason;
        files::ReadFailure failure = files::ReadFailure::None;
        QVERIFY(!files::readFileCarefully(path, 100, files::OverLimit::Refuse, bytes, reason,
                                          failure));
        QCOMPARE(reason, QStringLiteral("larger than 100 bytes"));
        QCOMPARE(failure, files::ReadFailure::OverLimit);
        QVERIFY(bytes.isEmpty());

        QVERIFY(files::readFileCarefully(path, 100, files::OverLimit::TakeFirst, bytes, reason));
        QCOMPARE(bytes.size(), 100);
        QVERIFY(files::readFileCarefully(path, 1 << 20, files::OverLimit::Refuse, bytes, reason));
        QVERIFY(bytes.size() > 100);
        QVERIFY(bytes.size() < (1 << 20));
    }

    // Chinese reasons for the program's own refusals; the system's reason comes as it is.
    void reasonsInChinese() {
        globalState().EnglishMode = false;
        QByteArray bytes;
        QString reason;
        QVERIFY(!files::readFileCarefully(QStringLiteral("/dev/zero"), 10,
                                          files::OverLimit::Refuse, bytes, reason));
        QCOMPARE(reason, QStringLiteral("不是普通文件（字符设备）"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("f"));
        QVERIFY(put(path, "0123456789ab"));
        QVERIFY(!files::readFileCarefully(path, 10, files::OverLimit::Refuse, bytes, reason));
        QCOMPARE(reason, QStringLiteral("大于 10 字节"));
        QVERIFY(!files::checkWriteTarget(path, {path}, reason));
        QCOMPARE(reason, QStringLiteral("它与输入文件 %1 是同一个文件").arg(path));
    }

    // Replace empties a file, Append adds to it; each write is in the file before write()
    // returns; created() tells a new file (a log's header).
    void streamModes() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("trace"));
        QString reason;
        {
            files::StreamFileWriter stream;
            QVERIFY(stream.open(path, files::StreamFileWriter::Mode::Append, reason));
            QVERIFY(stream.created());
            QVERIFY(stream.write("one\n", reason));
            QCOMPARE(contentOf(path), QByteArray("one\n"));
            QVERIFY(stream.write("two\n", reason));
            QCOMPARE(contentOf(path), QByteArray("one\ntwo\n"));
            QCOMPARE(stream.path(), path);
        }
        {
            files::StreamFileWriter stream;
            QVERIFY(stream.open(path, files::StreamFileWriter::Mode::Append, reason));
            QVERIFY(!stream.created());
            QVERIFY(stream.write("three\n", reason));
            QCOMPARE(contentOf(path), QByteArray("one\ntwo\nthree\n"));
        }
        files::StreamFileWriter stream;
        QVERIFY(stream.open(path, files::StreamFileWriter::Mode::Replace, reason));
        QVERIFY(!stream.created());
        QCOMPARE(contentOf(path), QByteArray());
        QVERIFY(stream.write("new\n", reason));
        QCOMPARE(contentOf(path), QByteArray("new\n"));
        stream.close();
        QVERIFY(!stream.write("late\n", reason));
    }

    // A new file under the first free name; the name is only taken once the content is
    // complete, and a failure leaves nothing, not even the temporary file.
    void newFileTakesAFreeName() {
        QTemporaryDir dir;
        const auto nameFor = [](int serial) {
            return serial == 1 ? QStringLiteral("b.rdat") : QStringLiteral("b-%1.rdat").arg(serial);
        };
        QVERIFY(put(dir.filePath(QStringLiteral("b.rdat")), "first"));
        QVERIFY(QFile::link(QStringLiteral("/no/such/target"), dir.filePath(QStringLiteral("b-2.rdat"))));
        QString path;
        QString reason;
        QVERIFY2(files::writeNewFile(dir.path(), nameFor, "third", path, reason), qPrintable(reason));
        QCOMPARE(path, dir.filePath(QStringLiteral("b-3.rdat")));
        QCOMPARE(contentOf(path), QByteArray("third"));
        QCOMPARE(contentOf(dir.filePath(QStringLiteral("b.rdat"))), QByteArray("first"));
        QCOMPARE(kindAt(dir.filePath(QStringLiteral("b-2.rdat"))), mode_t(S_IFLNK));
        QVERIFY(!QFile::exists(QStringLiteral("/no/such/target")));

        files::setWriteFaultForTesting([](const QString&, qint64) { return false; });
        QVERIFY(!files::writeNewFile(dir.path(), nameFor, "fourth", path, reason));
        QCOMPARE(reason, reasonOf(ENOSPC));
        QCOMPARE(filesIn(dir.path()), (QStringList{"b-2.rdat", "b-3.rdat", "b.rdat"}));
    }

    void newFileOnAFullDisk() {
        ScratchFileSystem fs(64 * 1024);
        if (!fs.available()) QSKIP(qPrintable(fs.whyNot()));
        QVERIFY(fs.fill());
        QString path;
        QString reason;
        QVERIFY(!files::writeNewFile(
            fs.path(), [](int serial) { return QStringLiteral("n-%1").arg(serial); },
            QByteArray(100 * 1024, 'x'), path, reason));
        QCOMPARE(reason, reasonOf(ENOSPC));
        QCOMPARE(filesIn(fs.path()), QStringList{"filler"});
    }
};
KORVA_TEST(CarefulFilesTest);

#include "careful_files_test.moc"
