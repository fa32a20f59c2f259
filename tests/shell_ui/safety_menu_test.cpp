// The safety net's menu items in the main window: Program > Compare With Radio, Setting >
// Verify After Write, File > Open Backup...
#include <QAction>
#include <QMenu>
#include <QMenuBar>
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

    // Open Backup starts the ordinary File Open in the backup folder: the cover question,
    // then the file's data, path and name.
    void openBackupGoesThroughFileOpen() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        ImageBytes image = defaultImage();
        image[0x20] = 0x42;
        const QString path =
            safety::backups().save(safety::BackupKind::Read, image, defaultSoftwareRecord());
        QVERIFY(!path.isEmpty());
        // An edit not yet saved: the question warns of it, and the loaded backup ends it.
        const ImageBytes beforeEdit = globalState().RadioImage;
        globalState().RadioImage[0x30] ^= 0x01;
        fixture.window->imageEdited({QStringLiteral("Test edit"), QStringLiteral("Test edit"),
                                     beforeEdit});
        QVERIFY(fixture.window->windowTitle().contains(QLatin1Char('*')));
        fixture.doubles.files.answers = {{path, QString()}};
        fixture.doubles.messages.answers = {BoxAnswer::Ok};
        command(*fixture.window, "MenuOpenBackup")->trigger();
        QCOMPARE(fixture.doubles.files.calls.size(), 1);
        QCOMPARE(fixture.doubles.files.calls[0].mode, QStringLiteral("OPEN"));
        QCOMPARE(fixture.doubles.files.calls[0].initialName, safety::backupFolder());
        QCOMPARE(fixture.doubles.messages.texts(),
                 QStringList{QStringLiteral("Do you want to cover current data?\n"
                                            "Unsaved changes will be lost.")});
        QVERIFY(globalState().RadioImage == image);
        QCOMPARE(globalState().CurrentFilePath, path);
        QVERIFY(!fixture.window->windowTitle().contains(QLatin1Char('*')));
        QVERIFY(!command(*fixture.window, "MenuUndo")->isEnabled());
    }
};
KORVA_TEST(SafetyMenuTest);

#include "safety_menu_test.moc"
