// A read from the radio (the simulator on a pseudo-terminal) is no edit: it ends the
// history, and the image it brings is not modified.
#include <QPushButton>

#include "core/default_image.h"
#include "editing_fixture.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

class ReadTest : public QObject {
    Q_OBJECT
private slots:
    void readClearsTheHistory() {
        QTemporaryDir files;
        const QString radioFile = files.filePath(QStringLiteral("radio.rdat"));
        QString reason;
        QVERIFY2(writeDataFile(radioFile, defaultImage(), defaultSoftwareRecord(), reason),
                 qPrintable(reason));
        RadioSimProcess sim(QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim"));
        QVERIFY2(sim.start({"--image", radioFile, "--exit-after", "1"}), qPrintable(sim.error()));

        EditingFixture f;
        f.doubles.settings.values.insert(QStringLiteral("ComPort"), QStringLiteral("1"));
        f.doubles.settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        QVERIFY(f.start());
        f.enterFrequency(1, FormChannelInformation::kColRx, QStringLiteral("410.125"));
        QVERIFY(f.command("MenuUndo")->isEnabled());
        QVERIFY(f.title().contains(QLatin1Char('*')));

        onNextModal([](QWidget* process) {
            QTimer::singleShot(15000, process, &QWidget::close);
            process->findChild<QPushButton*>(QStringLiteral("CommandRead"))->click();
        });
        f.command("MenuRead")->trigger();  // returns once the transfer window closed

        QVERIFY2(f.doubles.messages.shown.isEmpty(),
                 qPrintable(f.doubles.messages.texts().join(QLatin1Char('\n'))));
        QVERIFY(globalState().RadioImage == defaultImage());
        QVERIFY(!f.command("MenuUndo")->isEnabled());
        QVERIFY(!f.title().contains(QLatin1Char('*')));
        QVERIFY(sim.waitForExit(3000));
    }
};
KORVA_TEST(ReadTest);

#include "read_test.moc"
