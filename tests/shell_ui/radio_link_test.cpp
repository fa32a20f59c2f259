// The main window with the radio simulator on a pseudo-terminal: the port dialog finds the
// simulator's port, and a read started with Ctrl+R brings the radio's memory in and
// refreshes the band and the open pages.
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QSerialPort>
#include <QTest>
#include <QTimer>

#include "channels/channel_records.h"
#include "channels/ui/form_channel_information.h"
#include "core/data_files.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "functions/function_setup.h"
#include "shell/form_com_port.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

namespace {

const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");
constexpr int kSimPort = 70;  // a port number without a device of its own

QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// Starts the simulator holding the given memory, for one session; empty when it runs,
// otherwise why not.
QString startSimulatorWith(const ImageBytes& radio, const QTemporaryDir& files,
                           RadioSimProcess& sim) {
    const QString file = files.filePath(QStringLiteral("radio.rdat"));
    QString reason;
    if (!writeDataFile(file, radio, defaultSoftwareRecord(), reason)) return reason;
    if (!sim.start({"--image", file, "--exit-after", "1"})) return sim.error();
    return {};
}

// The settings of an English main window whose COM1 is the simulator's port.
QMap<QString, QString> settingsForSimulator(const RadioSimProcess& sim) {
    return {{QStringLiteral("Language"), QStringLiteral("True")},
            {QStringLiteral("ComPort"), QStringLiteral("1")},
            {QStringLiteral("Ports/COM1"), sim.device()}};
}

// Answers the transfer window that Ctrl+R opens by clicking Read; it is closed after 15 s
// at the latest, so that a transfer that does not end never leaves a test hanging.
void clickReadInTheNextTransferWindow(QString* shown = nullptr) {
    onNextModal([shown](QWidget* process) {
        if (shown) *shown = process->objectName();
        QTimer::singleShot(15000, process, &QWidget::close);
        QTest::mouseClick(process->findChild<QPushButton*>(QStringLiteral("CommandRead")),
                          Qt::LeftButton);
    });
}

}  // namespace

class RadioLinkTest : public QObject {
    Q_OBJECT
private slots:
    void portDialogListsOnlyPortsThatOpen() {
        ScopedDoubles doubles;
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        doubles.settings.values.insert(QStringLiteral("Ports/COM%1").arg(kSimPort), sim.device());
        const QString entry = QStringLiteral("COM%1 (%2)").arg(kSimPort).arg(sim.device());
        {
            FormComPort dialog;
            QVERIFY(entries(dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort")))
                        .contains(entry));
        }
        // Held open by another user of the port, it is not listed.
        QSerialPort holder(sim.device());
        QVERIFY(holder.open(QIODevice::ReadWrite));
        FormComPort dialog;
        QVERIFY(
            !entries(dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort"))).contains(entry));
    }

    void readFromTheMainWindowRefreshesBandAndPages() {
        QTemporaryDir files;
        ImageBytes radio = defaultImage();
        const auto vhf = modelRecord(true, 1);  // VHF 136-174
        std::copy(vhf.begin(), vhf.end(), radio.begin() + image::kModelRecord);
        radio[option::kTimeOutTimer] = 41;  // out of range: the page puts it right
        RadioSimProcess sim(kSimulator);
        const QString failure = startSimulatorWith(radio, files, sim);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        MainWindowFixture fixture(settingsForSimulator(sim));
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        window.findChild<QAction*>(QStringLiteral("MenuOption"))->trigger();
        QVERIFY(globalState().OptionPageOpen);

        QString shown;
        clickReadInTheNextTransferWindow(&shown);
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);  // returns once it closed

        QCOMPARE(shown, QStringLiteral("FormProcess"));
        QVERIFY2(fixture.doubles.messages.shown.isEmpty(),
                 qPrintable(fixture.doubles.messages.texts().join(QLatin1Char('\n'))));
        QCOMPARE(globalState().RadioImage[image::kModelByte], image::kModelVhf);
        QCOMPARE(globalState().RadioImage[option::kTimeOutTimer], uint8_t(12));
        QVERIFY(!globalState().TransferIsRead);
        // What was read is in no file yet: the name stays, marked as modified.
        QTRY_COMPARE_WITH_TIMEOUT(
            window.windowTitle(),
            QStringLiteral("KORVA-77[VHF: 136 - 174 MHz] [FileName:new.rdat*]"), 1000);
        // The first panel says what was done for a few seconds, then shows the new band.
        const QString note = window.findChild<QLabel*>(QStringLiteral("Panel1"))->text();
        QVERIFY2(note.startsWith(QStringLiteral("Read the radio on COM1 (/dev/")), qPrintable(note));
        QCOMPARE(window.statusNote(), note);
        QCOMPARE(bandPanelText(globalState()), QStringLiteral("VHF[136-174 MHz]"));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);  // the pages stay open
        QVERIFY(sim.waitForExit(3000));
    }

    // A read with the channel page closed opens it, in the last page window state, with
    // the channels read; the open key page shows the keys read.
    void readOpensTheClosedChannelPageAndReloadsTheKeys() {
        QTemporaryDir files;
        ImageBytes radio = defaultImage();
        StoreFrequency(radio, ChannelRecordOffset(2) + record::kRxFrequency, 46255000);
        radio[keys::kAssignment] = 0x52;  // PF1 Scan, PF2 Power
        RadioSimProcess sim(kSimulator);
        const QString failure = startSimulatorWith(radio, files, sim);
        QVERIFY2(failure.isEmpty(), qPrintable(failure));

        MainWindowFixture fixture(settingsForSimulator(sim));
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        window.closeAllChildren();
        window.findChild<QAction*>(QStringLiteral("MenuKey"))->trigger();
        QVERIFY(globalState().KeyPageOpen && !globalState().ChannelPageOpen);
        window.mdiArea()->activeSubWindow()->showMaximized();
        QTRY_COMPARE(globalState().PageWindowState, 2);
        auto* pf1 = window.findChild<QComboBox*>(QStringLiteral("ComboKeySet0"));
        auto* pf2 = window.findChild<QComboBox*>(QStringLiteral("ComboKeySet1"));
        QVERIFY(pf1 && pf2);

        clickReadInTheNextTransferWindow();
        QTest::keyClick(&window, Qt::Key_R, Qt::ControlModifier);
        QVERIFY2(fixture.doubles.messages.shown.isEmpty(),
                 qPrintable(fixture.doubles.messages.texts().join(QLatin1Char('\n'))));

        QVERIFY(globalState().ChannelPageOpen);
        auto* page = window.findChild<FormChannelInformation*>();
        QVERIFY(page);
        QCOMPARE(page->cellText(3, FormChannelInformation::kColRx), QStringLiteral("462.55000"));
        auto* frame = qobject_cast<QMdiSubWindow*>(page->parentWidget());
        QVERIFY(frame && frame->isMaximized());
        QCOMPARE(pf1->currentText(), QStringLiteral("Scan"));
        QCOMPARE(pf2->currentText(), QStringLiteral("Power"));
        QVERIFY(sim.waitForExit(3000));
    }
};
KORVA_TEST(RadioLinkTest);

#include "radio_link_test.moc"
