// The safety net's menu items in the main window: Program > Compare With Radio, Setting >
// Verify After Write, File > Open Backup... and what may be saved where after it.
#include <QAction>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_files.h"
#include "core/default_image.h"
#include "platform/platform.h"
#include "safety/backup_store.h"
#include "safety/verify_after_write.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

QStringList itemTexts(MDIFormMain& window, int menu) {
    QStringList texts;
    for (QAction* action : window.menuBar()->actions().at(menu)->menu()->actions())
        texts << action->text();
    return texts;
}

QAction* command(MDIFormMain& window, const char* name) {
    return window.findChild<QAction*>(QLatin1String(name));
}

}  // namespace

class SafetyMenuTest : public QObject {
    Q_OBJECT
private slots:
    void itemsInBothLanguages_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("program");
        QTest::addColumn<QStringList>("setting");
        QTest::newRow("English") << true
                                 << QStringList{"&Read From Radio", "&Write To Radio",
                                                "&Compare With Radio", "&Fleet Programming..."}
                                 << QStringList{"Set &Com", "Set &Language", "&Verify After Write"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"从对讲机读出数据(&R)", "向对讲机写入数据(&W)",
                                                "与对讲机比较(&C)", "批量写频(&F)..."}
                                 << QStringList{"串口设置(&C)", "语言设置(&L)", "写频后校验(&V)"};
    }
    void itemsInBothLanguages() {
        QFETCH(bool, english);
        QFETCH(QStringList, program);
        QFETCH(QStringList, setting);
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")}});
        QVERIFY(fixture.start());
        QCOMPARE(itemTexts(*fixture.window, 3), program);
        QCOMPARE(itemTexts(*fixture.window, 4), setting);
    }

    // The check item shows the stored setting (off by default) and stores every change.
    void verifyAfterWriteIsKeptInTheSettings() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        QAction* verify = command(*fixture.window, "MenuVerify");
        QVERIFY(verify->isCheckable());
        QVERIFY(!verify->isChecked());
        verify->trigger();
        QCOMPARE(fixture.doubles.settings.values.value("VerifyAfterWrite"), QStringLiteral("True"));
        verify->trigger();
        QCOMPARE(fixture.doubles.settings.values.value("VerifyAfterWrite"),
                 QStringLiteral("False"));

        MainWindowFixture again({{QStringLiteral("Language"), QStringLiteral("True")},
                                 {QStringLiteral("VerifyAfterWrite"), QStringLiteral("True")}});
        QVERIFY(again.start());
        QVERIFY(command(*again.window, "MenuVerify")->isChecked());
    }

    // A settings store that refuses the value: the user is told once, the choice stays in
    // force for this run, and the tick shows what the next write does.
    void refusedVerifySettingStaysInForce() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        fixture.doubles.settings.writable = false;
        QAction* verify = command(*fixture.window, "MenuVerify");
        verify->trigger();
        QVERIFY(verify->isChecked());
        QVERIFY(safety::verifyAfterWrite(platform::settings(), globalState()));
        const QStringList texts = fixture.doubles.messages.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts[0].startsWith(QStringLiteral("Verify After Write could not be saved")),
                 qPrintable(texts[0]));
        // The menu shown again keeps the tick of the choice in force.
        emit qobject_cast<QMenu*>(verify->parent())->aboutToShow();
        QVERIFY(verify->isChecked());
        verify->trigger();
        QVERIFY(!verify->isChecked());
        QVERIFY(!safety::verifyAfterWrite(platform::settings(), globalState()));
        QCOMPARE(fixture.doubles.messages.texts().size(), 1);  // told once
    }

    // Open Backup asks for a backup in its own dialog (the backup folder, newest first),
    // asks the cover question and opens the backup as an untitled copy: the title names the
    // backup, the image counts as modified, and Save asks for a name in the folder of the
    // file last opened or saved. Nothing is written into the backup folder.
    void openBackupIsAnUntitledCopy_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("dialogTitle");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("marker");
        QTest::newRow("English") << true << "Open Backup"
                                 << "Do you want to cover current data?\n"
                                    "Unsaved changes will be lost."
                                 << " (backup)*]";
        QTest::newRow("Chinese") << false << "打开备份"
                                 << "覆盖当前数据？\n未保存的修改将丢失。"
                                 << "（备份）*]";
    }
    void openBackupIsAnUntitledCopy() {
        QFETCH(bool, english);
        QFETCH(QString, dialogTitle);
        QFETCH(QString, question);
        QFETCH(QString, marker);
        QTemporaryDir plans;
        QVERIFY(plans.isValid());
        const QString lastPlan = plans.filePath(QStringLiteral("last.rdat"));
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")},
                                   {QStringLiteral("RecentFiles"), lastPlan}});
        QVERIFY(fixture.start());
        ImageBytes image = defaultImage();
        image[0x20] = 0x42;
        const QString path =
            safety::backups().save(safety::BackupKind::Read, image, defaultSoftwareRecord());
        QVERIFY(!path.isEmpty());
        const QString name = QFileInfo(path).fileName();
        const QStringList backupsBefore = safety::backups().list();
        // An edit not yet saved: the question warns of it, and the loaded backup ends it.
        const ImageBytes beforeEdit = globalState().RadioImage;
        globalState().RadioImage[0x30] ^= 0x01;
        fixture.window->imageEdited({QStringLiteral("Test edit"), QStringLiteral("Test edit"),
                                     beforeEdit});
        QVERIFY(fixture.window->windowTitle().contains(QLatin1Char('*')));
        fixture.doubles.files.answers = {{path, QString()}};
        fixture.doubles.messages.answers = {BoxAnswer::Ok};
        command(*fixture.window, "MenuOpenBackup")->trigger();

        QCOMPARE(fixture.doubles.files.requests.size(), 1);
        const FileDialogs::Request& request = fixture.doubles.files.requests[0];
        QCOMPARE(request.title, dialogTitle);
        QVERIFY(!request.save);
        QCOMPARE(request.initialPath, safety::backupFolder());
        QVERIFY(request.newestFirst);
        QCOMPARE(fixture.doubles.messages.texts(), QStringList{question});
        QVERIFY(globalState().RadioImage == image);
        QCOMPARE(globalState().CurrentFilePath, QString());
        QVERIFY2(fixture.window->windowTitle().endsWith(name + marker),
                 qPrintable(fixture.window->windowTitle()));
        QVERIFY(fixture.window->imageModified());
        QVERIFY(!command(*fixture.window, "MenuUndo")->isEnabled());

        // Save is Save As, starting in the folder of the file opened last.
        const QString saved = plans.filePath(QStringLiteral("kept.rdat"));
        fixture.doubles.files.answers = {{saved, QStringLiteral("kept.rdat")}};
        command(*fixture.window, "MenuSave")->trigger();
        QCOMPARE(fixture.doubles.files.calls.size(), 1);
        QCOMPARE(fixture.doubles.files.calls[0].mode, QStringLiteral("Save"));
        QCOMPARE(fixture.doubles.files.calls[0].initialName, plans.filePath(name));
        QCOMPARE(QFileInfo(saved).size(), 1057);
        QCOMPARE(globalState().CurrentFilePath, saved);
        QVERIFY2(fixture.window->windowTitle().endsWith(QLatin1String(":kept.rdat]")),
                 qPrintable(fixture.window->windowTitle()));
        QCOMPARE(safety::backups().list(), backupsBefore);
        const QString recent = fixture.doubles.settings.values.value(QStringLiteral("RecentFiles"));
        QVERIFY2(!recent.contains(safety::backupFolder()), qPrintable(recent));
    }

    // A name chosen in the backup folder is refused; a file of the backup folder opened
    // like any other (Open, a recent file, a drop) is an untitled copy as well.
    void theBackupFolderIsNoPlaceToSave() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        const QString path = safety::backups().save(safety::BackupKind::Write, defaultImage(),
                                                    defaultSoftwareRecord());
        QVERIFY(!path.isEmpty());
        const QByteArray kept = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        fixture.doubles.files.answers = {{path, QFileInfo(path).fileName()}};
        command(*fixture.window, "MenuOpen")->trigger();
        QCOMPARE(globalState().CurrentFilePath, QString());
        QVERIFY(fixture.window->windowTitle().endsWith(QLatin1String(" (backup)*]")));

        globalState().RadioImage[0x40] ^= 0x01;
        fixture.doubles.messages.answers.clear();
        fixture.doubles.messages.shown.clear();
        fixture.doubles.files.answers = {{path, QFileInfo(path).fileName()}};
        command(*fixture.window, "MenuSaveAs")->trigger();
        QCOMPARE(fixture.doubles.messages.texts(),
                 QStringList{QStringLiteral("Cannot save the file %1:\nthe backup folder holds "
                                            "only the automatic backups; choose another folder")
                                 .arg(path)});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), kept);
        QCOMPARE(globalState().CurrentFilePath, QString());
        QVERIFY(fixture.window->imageModified());
    }
};
KORVA_TEST(SafetyMenuTest);

#include "safety_menu_test.moc"
