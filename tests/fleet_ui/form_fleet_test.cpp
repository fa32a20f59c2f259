// The fleet window offscreen: two lanes against two benches of simulated radios, the keys
// that start the next radio, the question before closing a running batch, and the report's
// PDF in both languages, and its help topic.
#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "channels/channel_records.h"
#include "core/default_image.h"
#include "fleet/fleet_plan.h"
#include "fleet/ui/form_fleet.h"
#include "core/workbench.h"
#include "support/doubles.h"
#include "support/recording_workbench.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

namespace {

// KORVA_BINARY_DIR must expand to a string literal, because the path is joined to it by literal
// concatenation.
const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");

// The main window's image for these tests: the default image with one channel at 462.55000 MHz in
// both directions. That is why LabelPlan reports 1 channel and the channel sheet lists 462.55000.
ImageBytes plan() {
    ImageBytes image = defaultImage();
    ApplyNewChannelDefaults(image, 0);
    StoreFrequency(image, ChannelRecordOffset(0) + record::kRxFrequency, 46255000);
    StoreFrequency(image, ChannelRecordOffset(0) + record::kTxFrequency, 46255000);
    return image;
}

// Runs pdftotext with -layout and "-" as the output, so the text comes back on standard output. It
// waits up to 30 s and returns whatever output was read by then.
QString pdfText(const QString& pdf) {
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QProcess process;
    process.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(30000);
    // Compatibility forms (ligatures, radicals) as the characters they stand for.
    return QString::fromUtf8(process.readAllStandardOutput())
        .normalized(QString::NormalizationForm_KC);
}

}  // namespace

class FormFleetTest : public QObject {
    Q_OBJECT
private:
    // One temporary directory for the whole class, holding the report PDF and the log CSV.
    QTemporaryDir data_;
    ScopedDoubles* doubles_ = nullptr;
    // One simulator per lane, created in init() and deleted in cleanup(), so each test starts with
    // fresh radios.
    RadioSimProcess* sims_[2] = {nullptr, nullptr};

private slots:
    void initTestCase() { QVERIFY(data_.isValid()); }
    void init() {
        doubles_ = new ScopedDoubles;
        // Each test starts in English, with the plan as the main image and port 5 as the port in
        // force.
        globalState().EnglishMode = true;
        globalState().RadioImage = plan();
        globalState().ComPortNumber = 5;
        for (int i = 0; i < 2; ++i) {
            sims_[i] = new RadioSimProcess(kSimulator);
            // Each simulator is a bench of two radios whose numbers start at 1 and at 11, so the
            // two lanes see different radios. If a simulator cannot start, its error is printed.
            QVERIFY2(sims_[i]->start({"--bench", "2", "--bench-first", QString::number(1 + 10 * i),
                                      "--present", "30", "--gap", "1.2"}),
                     qPrintable(sims_[i]->error()));
            // Maps COM5 and COM6 to the simulators' devices through the settings double, so both
            // show up in the window's port list.
            doubles_->settings.values.insert(QStringLiteral("Ports/COM%1").arg(5 + i),
                                             sims_[i]->device());
        }
    }
    void cleanup() {
        // The loop takes each pointer by reference, so the slot is set back to null after it is
        // deleted.
        for (RadioSimProcess*& sim : sims_) {
            delete sim;
            sim = nullptr;
        }
        delete doubles_;
    }

    void twoLanesProgramOneRadioEach() {
        FormFleet window;
        // The window lives on the stack, so delete-on-close is switched off;
        // closingARunningBatchAsks shows that the window otherwise deletes itself when closed.
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        auto* ports = window.findChild<QListWidget*>(QStringLiteral("ListPorts"));
        // The ports with a device (the machine may have more); the port in force ticked.
        QListWidgetItem* com5 = nullptr;
        QListWidgetItem* com6 = nullptr;
        for (int i = 0; i < ports->count(); ++i) {
            QListWidgetItem* item = ports->item(i);
            if (item->data(Qt::UserRole).toInt() == 5) com5 = item;
            if (item->data(Qt::UserRole).toInt() == 6) com6 = item;
            // Every item other than COM5 must start unticked. An item seen before COM5 is found is
            // checked too, because com5 is still null at that point.
            if (item != com5) QCOMPARE(item->checkState(), Qt::Unchecked);
        }
        QVERIFY(com5 && com6);
        QCOMPARE(com5->checkState(), Qt::Checked);
        QVERIFY(com5->text().contains(sims_[0]->device()));
        // Ticking COM6 adds a second lane to the run.
        com6->setCheckState(Qt::Checked);
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("LabelPlan"))
                    ->text()
                    .contains(QLatin1String("UHF 400-480MHz, 1 channels in use")));
        // A copy of the main image, kept to check afterwards that the run left it unchanged.
        const ImageBytes before = globalState().RadioImage;
        QVERIFY(window.startRun());
        QVERIFY(window.running());
        // Manual mode: each lane waits for its radio; Space starts the first waiting one,
        // Enter (a foot switch) the next.
        auto* lane1 = window.findChild<QLabel*>(QStringLiteral("LabelLane1"));
        auto* lane2 = window.findChild<QLabel*>(QStringLiteral("LabelLane2"));
        QVERIFY(lane1->text().contains(QLatin1String("Waiting for a radio")));
        QVERIFY(lane2->text().contains(QLatin1String("Waiting for a radio")));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Space starts only the first waiting lane; the second lane keeps waiting until Return.
        QTest::keyClick(&window, Qt::Key_Space);
        QTRY_VERIFY(!window.run()->lanes()[0]->waitingForNext());
        QVERIFY(window.run()->lanes()[1]->waitingForNext());
        QTest::keyClick(&window, Qt::Key_Return);
        // Allows up to 60 s for both simulated radios to reach a final result.
        QTRY_VERIFY_WITH_TIMEOUT(window.run()->counts().finals() == 2, 60000);
        // The main window's image is untouched by the run.
        QVERIFY(globalState().RadioImage == before);
        QTRY_VERIFY(lane1->text().contains(QLatin1String("Done: radio")));
        QVERIFY(lane1->text().startsWith(QLatin1String("COM5")));
        QVERIFY(lane2->text().contains(QLatin1String("Done: radio")));
        auto* table = window.findChild<QTableWidget*>(QStringLiteral("TableLog"));
        QCOMPARE(table->rowCount(), 2);
        // Column numbers follow the CSV header: 2 is radio, 4 is result, 6 is backup.
        QCOMPARE(table->item(0, 4)->text(), QStringLiteral("Programmed"));
        // Two backups in the same second: "-fleet.rdat" and "-fleet-2.rdat".
        QVERIFY(table->item(0, 6)->text().contains(QLatin1String("-fleet")));
        QVERIFY(table->item(1, 6)->text().contains(QLatin1String("-fleet")));
        QVERIFY(window.findChild<QLabel*>(QStringLiteral("LabelCounts"))
                    ->text()
                    .contains(QLatin1String("Programmed 2")));
        // The run is stopped and allowed to finish before any report is written.
        window.stopRun();
        QTRY_VERIFY(!window.running());

        // The report: header, counts, every radio, the channel sheet, in both languages.
        const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
        // Without pdftotext the report checks are skipped rather than failed; the lane checks
        // above have already run.
        if (pdftotext.isEmpty()) QSKIP("pdftotext (poppler-utils, in build.sh's packages) is missing");
        const QString pdf = data_.filePath(QStringLiteral("report.pdf"));
        QString reason;
        QVERIFY2(window.writeReportPdf(pdf, &reason), qPrintable(reason));
        QString text = pdfText(pdf);
        // Each piece is searched for in the normalized text. On a miss the whole text is printed
        // with the piece that was missing.
        for (const QString& piece :
             {QStringLiteral("KORVA-77 fleet programming report"), QStringLiteral("Radios per hour"),
              QStringLiteral("Programmed"), table->item(0, 2)->text(), table->item(1, 2)->text(),
              QStringLiteral("COM6"), QStringLiteral("KORVA-77 channel sheet"),
              QStringLiteral("462.55000")})
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" in\n") + text));
        // Switching EnglishMode on the same window changes the language of the next report. It is
        // switched back before the CSV part.
        globalState().EnglishMode = false;
        QVERIFY2(window.writeReportPdf(pdf, &reason), qPrintable(reason));
        text = pdfText(pdf);
        for (const QString& piece : {QStringLiteral("KORVA-77 批量写频报告"), QStringLiteral("已写入"),
                                     QStringLiteral("每小时台数"), QStringLiteral("KORVA-77 信道表")})
            QVERIFY2(text.contains(piece), qPrintable(piece + QStringLiteral(" in\n") + text));
        globalState().EnglishMode = true;

        // The log as CSV.
        const QString csv = data_.filePath(QStringLiteral("log.csv"));
        QVERIFY(window.writeLogCsv(csv, &reason));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header plus one line per radio, each ending in a newline.
        QCOMPARE(file.readAll().count('\n'), 3);
    }

    // Closing while lanes run asks first; Cancel keeps the window, OK stops and closes it.
    void closingARunningBatchAsks() {
        // Made on the heap because an accepted close deletes the window; the QPointer becomes null
        // when that happens.
        auto* window = new FormFleet;
        QPointer<FormFleet> guard(window);
        // The Automatic box is ticked before the run starts, unlike the manual run in
        // twoLanesProgramOneRadioEach.
        window->findChild<QCheckBox*>(QStringLiteral("CheckAutomatic"))->setChecked(true);
        window->show();
        QVERIFY(window->startRun());
        // The answers are used in order: the first close is cancelled, and the second is accepted.
        doubles_->messages.answers << BoxAnswer::Cancel << BoxAnswer::Ok;
        window->close();
        // The first close raises exactly one question, and after Cancel both the window and the
        // run are still there.
        QCOMPARE(doubles_->messages.shown.size(), 1);
        QVERIFY(window->isVisible());
        QVERIFY(window->running());
        window->close();
        // Allows up to 15 s for the run to stop and the window to delete itself.
        QTRY_VERIFY_WITH_TIMEOUT(guard.isNull(), 15000);
    }

    // The window names its help topic (F1 from the main window finds it); its Help button
    // and F1 inside it open that topic.
    void helpFromButtonAndF1() {
        // Records every help topic the window asks for, in order.
        RecordingWorkbench bench;
        FormFleet window;
        window.setAttribute(Qt::WA_DeleteOnClose, false);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(window.property(kHelpTopicProperty).toString(), QStringLiteral("fleet.htm"));
        QTest::mouseClick(window.findChild<QPushButton*>(QStringLiteral("CommandHelp")),
                          Qt::LeftButton);
        // F1 is sent to a child widget, the port list, to show that the key reaches the window's
        // help from inside it.
        window.findChild<QListWidget*>(QStringLiteral("ListPorts"))->setFocus();
        QTest::keyClick(window.findChild<QListWidget*>(QStringLiteral("ListPorts")), Qt::Key_F1);
        QCOMPARE(bench.helpTopics, QStringList({"fleet.htm", "fleet.htm"}));
    }
};

KORVA_TEST(FormFleetTest);
#include "form_fleet_test.moc"
