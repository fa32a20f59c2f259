// Files that are no data files at all reaching the window: a FIFO (which would hang a
// blocking read), a device such as /dev/zero, a folder. Named on the command line, chosen in
// File Open or dropped on the window, each is refused at once with a message naming the path
// and the reason, and the image stays as it was.
#include <sys/stat.h>

#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

#include "editing_fixture.h"
#include "support/test_registry.h"

namespace {

// The path of the row's file: "fifo" is made in the fixture's folder.
QString prepare(EditingFixture& f, const QString& which) {
    if (which != QLatin1String("fifo")) return which;
    const QString path = f.path(QStringLiteral("radio.rdat"));
    return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0 ? path : QString();
}

void addRows() {
    QTest::addColumn<QString>("which");
    QTest::addColumn<QString>("reason");
    QTest::newRow("FIFO") << "fifo" << "not a regular file (a FIFO)";
    QTest::newRow("/dev/zero") << "/dev/zero" << "not a regular file (a character device)";
    QTest::newRow("folder") << "/tmp" << "not a regular file (a folder)";
}

}  // namespace

class SpecialFilesTest : public QObject {
    Q_OBJECT
private slots:
    void startFile_data() { addRows(); }
    void startFile() {
        QFETCH(QString, which);
        QFETCH(QString, reason);
        EditingFixture f;
        QVERIFY(f.start());
        const ImageBytes before = globalState().RadioImage;
        const QString path = prepare(f, which);
        QVERIFY(!path.isEmpty());
        f.window->openStartFile(path);
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("Cannot open the file %1:\n%2").arg(path, reason)});
        QVERIFY(globalState().RadioImage == before);
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat]")));
    }

    void fileOpen_data() { addRows(); }
    void fileOpen() {
        QFETCH(QString, which);
        QFETCH(QString, reason);
        EditingFixture f;
        QVERIFY(f.start());
        const ImageBytes before = globalState().RadioImage;
        const QString path = prepare(f, which);
        f.doubles.files.answers << FileChoice{path, QFileInfo(path).fileName()};
        f.doubles.messages.answers = {BoxAnswer::Ok};  // cover the current data
        f.command("MenuOpen")->trigger();
        QCOMPARE(f.doubles.messages.texts().size(), 2);
        QCOMPARE(f.doubles.messages.texts().last(),
                 QStringLiteral("Cannot open the file %1:\n%2").arg(path, reason));
        QVERIFY(globalState().RadioImage == before);
    }

    void droppedFifo() {
        EditingFixture f;
        QVERIFY(f.start());
        const ImageBytes before = globalState().RadioImage;
        const QString path = prepare(f, QStringLiteral("fifo"));
        QMimeData mime;
        mime.setUrls({QUrl::fromLocalFile(path)});
        const QPointF at(f.window->width() / 2.0, f.window->height() / 2.0);
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.window.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent event(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        f.doubles.messages.answers = {BoxAnswer::Ok};
        QApplication::sendEvent(f.window.get(), &event);
        QTRY_COMPARE(f.doubles.messages.texts().size(), 2);
        QCOMPARE(f.doubles.messages.texts().last(),
                 QStringLiteral("Cannot open the file %1:\nnot a regular file (a FIFO)").arg(path));
        QVERIFY(globalState().RadioImage == before);
    }

    // The window's language: the first line stays, the reason is in Chinese.
    void chineseReason() {
        EditingFixture f(false);
        QVERIFY(f.start());
        f.window->openStartFile(QStringLiteral("/dev/zero"));
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("无法打开文件 /dev/zero：\n不是普通文件（字符设备）")});
    }
};
KORVA_TEST(SpecialFilesTest);

#include "nonregular_files_test.moc"
