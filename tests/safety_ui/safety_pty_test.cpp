// Backups, the read-back after a write and the comparison with the radio through the real
// serial path: the serial window against korva-radio-sim on a pseudo-terminal.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <memory>

#include "channels/channel_records.h"
#include "core/data_files.h"
#include "core/radio_image.h"
#include "link/ui/form_process.h"
#include "safety/backup_store.h"
#include "safety/ui/form_compare.h"
#include "support/doubles.h"
#include "support/recording_workbench.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

namespace {

// Built at compile time by string-literal concatenation with KORVA_BINARY_DIR.
const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");

// A UHF 400-480 image with every byte following a pattern.
ImageBytes patternImage(int salt) {
    // Fills each byte with (i * 11 + salt) wrapped to a byte, then overwrites the model record
    // with modelRecord(false, 147).
    ImageBytes bytes{};
    for (int i = 0; i < 1024; ++i) bytes[size_t(i)] = uint8_t(i * 11 + salt);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
    return bytes;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Copies every byte of the image, so results compare with data file contents and dumps.
QByteArray raw(const ImageBytes& bytes) {
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// Looks the button up by object name; findChild returns nullptr when none matches.
QPushButton* button(QWidget& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

// The frames the simulator logged ("R 0x000", "W 0x2F0", "entry", "E"), in order.
QStringList frames(const QByteArray& log) {
    // Lines that match none of the four markers are skipped. The "entry" and "E" checks come
    // first. For R and W lines, indexOf + 3 lands on the letter, and 7 characters take, for
    // example, "R 0x000".
    QStringList found;
    for (const QString& line : QString::fromLocal8Bit(log).split(QLatin1Char('\n'))) {
        if (line.contains(QLatin1String("<- entry frame")))
            found << QStringLiteral("entry");
        else if (line.contains(QLatin1String("<- E: end")))
            found << QStringLiteral("E");
        else if (line.contains(QLatin1String("<- R 0x")))
            found << line.mid(line.indexOf("<- R") + 3, 7);
        else if (line.contains(QLatin1String("<- W 0x")))
            found << line.mid(line.indexOf("<- W") + 3, 7);
    }
    return found;
}

// For example, blockFrames('W', 0x30) gives "W 0x000", "W 0x010", "W 0x020". toUpper raises the
// hex digits and the x, and the replace restores "0x", so 0x2F0 reads "W 0x2F0".
QStringList blockFrames(char kind, int end) {
    QStringList list;
    for (int address = 0; address < end; address += 16)
        list << QStringLiteral("%1 0x%2")
                    .arg(QLatin1Char(kind))
                    .arg(address, 3, 16, QLatin1Char('0'))
                    .toUpper()
                    .replace("0X", "0x");
    return list;
}

// Besides the calls recorded by the base class, keeps every ImageEdit so the test can check its
// label and its earlier image.
class EditRecordingWorkbench : public RecordingWorkbench {
public:
    QList<ImageEdit> edits;
    void imageEdited(const ImageEdit& edit) override {
        calls << QStringLiteral("imageEdited");
        edits << edit;
    }
};

}  // namespace

class SafetyPtyTest : public QObject {
    Q_OBJECT
private slots:
    // folder lives as long as the test object. dataHome is replaced for every test, and
    // XDG_DATA_HOME is pointed at it so backups land in it.
    void init() {
        QVERIFY(folder.isValid());
        dataHome.reset(new QTemporaryDir);
        QVERIFY(dataHome->isValid());
        qputenv("XDG_DATA_HOME", dataHome->path().toLocal8Bit());
        safety::backups() = safety::BackupStore();  // a fresh run's store
        doubles = new ScopedDoubles;
        globalState().EnglishMode = true;
        // Port number 1 pairs with the "Ports/COM1" setting each test maps to the simulator's
        // device.
        globalState().ComPortNumber = 1;
    }
    void cleanup() { delete doubles; }

    // A read and a write leave one backup each: what was read, and what was sent.
    void readAndWriteLeaveBackups() {
        const ImageBytes radio = patternImage(3);
        const QString file = folder.filePath(QStringLiteral("radio.rdat"));
        // The simulator is given a data file of the image; reason receives the error text if
        // writing fails.
        QVERIFY(writeDataFile(file, radio, defaultRecord(), reason));
        const QString dump = folder.filePath(QStringLiteral("after.bin"));
        RadioSimProcess sim(kSimulator);
        // The test expects the simulator to end by itself after the two transfers (see waitForExit
        // below).
        QVERIFY2(sim.start({"--image", file, "--dump", dump, "--exit-after", "2"}),
                 qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        ScopedWorkbench bench;
        GlobalState& state = globalState();
        // The password is part of the record recordForSaving builds, so it ends up in the backup.
        state.ProgramPassword = QStringLiteral("31");
        QCOMPARE(transfer(true), int(QDialog::Accepted));
        QVERIFY(state.RadioImage == radio);

        const QStringList afterRead = safety::backups().list();
        QCOMPARE(afterRead.size(), 1);
        QVERIFY(afterRead[0].endsWith(QStringLiteral("-read.rdat")));
        QVERIFY(afterRead[0].startsWith(dataHome->path() + "/Zorvek/KORVA-77/backups/"));
        // The read backup is exactly the data file of the image read with the current state's
        // record.
        QCOMPARE(fileBytes(afterRead[0]), encodeDataFile(radio, safety::recordForSaving(state)));

        state.RadioImage = patternImage(90);
        // 0x27 in the VOX byte lets the test see the low nibble cleared to 0x20 in the write
        // backup.
        state.RadioImage[option::kVox] = 0x27;
        QCOMPARE(transfer(false), int(QDialog::Accepted));
        QVERIFY(doubles->messages.shown.isEmpty());
        QVERIFY(sim.waitForExit(3000));
        const QStringList writes = safety::backups().list().filter(QStringLiteral("-write"));
        QCOMPARE(writes.size(), 1);
        const QByteArray written = fileBytes(writes[0]);
        QCOMPARE(written, encodeDataFile(state.RadioImage, safety::recordForSaving(state)));
        QCOMPARE(uint8_t(written[16 + option::kVox]), uint8_t(0x20));
        // What the radio now holds is what the backup says was sent.
        QCOMPARE(fileBytes(dump).left(0x300), written.mid(16, 0x300));
    }

    // A folder that cannot be made: the transfers succeed, one warning names the path.
    void unwritableFolderWarnsOnceAndTheTransferSucceeds() {
        // A plain file takes the name of the backup folder's first path component, so the folder
        // cannot be made.
        const QString blocker = dataHome->filePath(QStringLiteral("Zorvek"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const ImageBytes radio = patternImage(12);
        const QString image = folder.filePath(QStringLiteral("radio12.rdat"));
        QVERIFY(writeDataFile(image, radio, defaultRecord(), reason));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", image}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        ScopedWorkbench bench;
        QCOMPARE(transfer(true), int(QDialog::Accepted));
        QVERIFY(globalState().RadioImage == radio);
        // The read succeeds and one warning appears, carrying the Warning icon.
        QCOMPARE(doubles->messages.shown.size(), 1);
        const QString warning = doubles->messages.shown[0].text;
        QVERIFY2(warning.startsWith(
                     QStringLiteral("The backup %1/Zorvek/KORVA-77/backups").arg(dataHome->path())),
                 qPrintable(warning));
        QCOMPARE(doubles->messages.shown[0].icon, BoxIcon::Warning);
        QCOMPARE(transfer(false), int(QDialog::Accepted));
        QCOMPARE(doubles->messages.shown.size(), 1);  // once per run
    }

    void verifyAfterWrite_data() {
        // Each row gives the simulator options, whether the verify setting is stored as "True",
        // and the message texts expected after the write.
        QTest::addColumn<QStringList>("radioOptions");
        QTest::addColumn<bool>("verify");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("off: the write alone") << QStringList{} << false << QStringList{};
        QTest::newRow("on: verified") << QStringList{} << true << QStringList{"Write verified"};
        QTest::newRow("on: a bit of channel 3 flipped")
            << QStringList{"--corrupt", "3A"} << true
            << QStringList{
                   "Write verify failed: the radio holds other data than were written "
                   "in:\nChannel 3\nWrite again; if it fails again, try another cable."};
        QTest::newRow("on: the radio restarts for 4 s after the write")
            << QStringList{"--restart-after-write", "4"} << true << QStringList{"Write verified"};
        QTest::newRow("on: silent after the write")
            << QStringList{"--silent-after", "1"} << true
            << QStringList{
                   "Write not verified: the radio did not answer.\nThe data were "
                   "written but could not be read back."};
    }
    void verifyAfterWrite() {
        QFETCH(QStringList, radioOptions);
        QFETCH(bool, verify);
        QFETCH(QStringList, messages);
        const QString dump = folder.filePath(QStringLiteral("verify.bin"));
        RadioSimProcess sim(kSimulator);
        // --verbose makes the simulator log frames on standard error for frames(); the dump shows
        // the memory afterwards.
        QVERIFY2(sim.start(radioOptions + QStringList{"--verbose", "--dump", dump}),
                 qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        if (verify) doubles->settings.values.insert(QStringLiteral("VerifyAfterWrite"), "True");
        ScopedWorkbench bench;
        globalState().RadioImage = patternImage(40);
        QCOMPARE(transfer(false), int(QDialog::Accepted));
        QCOMPARE(doubles->messages.texts(), messages);
        QTest::qWait(300);  // nothing more comes
        QVERIFY(sim.stop());

        // A write session always comes first; the read-back session is expected only when verify
        // is on and the radio answers after the write.
        QStringList expected = QStringList{"entry"} + blockFrames('W', 0x300) + QStringList{"E"};
        if (verify && !radioOptions.contains("--silent-after"))
            expected += QStringList{"entry"} + blockFrames('R', 0x300) + QStringList{"E"};
        QCOMPARE(frames(sim.standardError()), expected);
        const QByteArray after = fileBytes(dump);
        const QByteArray sent = raw(globalState().RadioImage).left(0x300);
        // With --corrupt 3A, byte 0x3A in the simulator's memory differs from what was sent by bit
        // 0x01; otherwise the first 0x300 bytes match.
        if (radioOptions.contains("3A"))
            QCOMPARE(uint8_t(after[0x3A]), uint8_t(sent[0x3A] ^ 0x01));
        else
            QCOMPARE(after.left(0x300), sent);
    }

    // Cancel while the write is read back: the write stands, the check is reported as not
    // done.
    void cancelDuringTheReadBack() {
        // The radio falls silent after the write, so the read-back waits and the label reaches
        // "Verify:%".
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--silent-after", "1"}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        doubles->settings.values.insert(QStringLiteral("VerifyAfterWrite"), "True");
        ScopedWorkbench bench;
        globalState().RadioImage = patternImage(41);
        globalState().TransferIsRead = false;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, "CommandWrite")->click();
        auto* label = form.findChild<QLabel*>(QStringLiteral("LabelProcess"));
        QVERIFY(
            QTest::qWaitFor([&] { return label->text() == QStringLiteral("Verify:%"); }, 10000));
        // Cancel in the read-back still closes the dialog as Accepted, with one not-verified
        // message, and both transfer flags false.
        button(form, "CommandCancel")->click();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(doubles->messages.texts(),
                 QStringList{"Write not verified: cancelled.\nThe data were written but could "
                             "not be read back."});
        QVERIFY(!globalState().TransferSucceeded);
        QVERIFY(!globalState().TransferIsRead);
    }

    // Compare reads into a scratch image and leaves everything alone until "Load Radio Data",
    // which ends like a read and is one undo step.
    void compareThenLoadRadioData() {
        // ChannelRecordOffset(2) is the record the texts call Channel 3. The radio and the current
        // image differ only in its receive frequency.
        ImageBytes radio = patternImage(77);
        StoreFrequencyText(radio, ChannelRecordOffset(2), QStringLiteral("462.60000"), ".");
        const QString file = folder.filePath(QStringLiteral("radio77.rdat"));
        QVERIFY(writeDataFile(file, radio, defaultRecord(), reason));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", file, "--no-special"}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        EditRecordingWorkbench bench;
        GlobalState& state = globalState();
        state.RadioImage = radio;  // but channel 3 receives elsewhere
        StoreFrequencyText(state.RadioImage, ChannelRecordOffset(2), QStringLiteral("462.62500"),
                           ".");
        const ImageBytes before = state.RadioImage;
        // SpecialCodeAllowed set to true lets the test see that it stays while the comparison is
        // shown and is cleared by loading.
        state.SpecialCodeAllowed = true;

        QStringList shown;
        bool imageUntouchedWhileShown = false;
        bool clickedRead = false;
        // compareWithRadio runs its dialogs modally. This timer fires every 20 ms and drives
        // whichever modal window is active. It clicks Read once in FormProcess, then records the
        // list in FormCompare and checks that nothing has changed before it clicks Load.
        QTimer driver;
        connect(&driver, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            if (modal->objectName() == QLatin1String("FormProcess") && !clickedRead) {
                clickedRead = true;
                button(*modal, "CommandRead")->click();
            } else if (modal->objectName() == QLatin1String("FormCompare")) {
                auto* list = modal->findChild<QListWidget*>(QStringLiteral("ListDifferences"));
                for (int i = 0; i < list->count(); ++i) shown << list->item(i)->text();
                imageUntouchedWhileShown = state.RadioImage == before && state.SpecialCodeAllowed &&
                                           !state.TransferSucceeded;
                button(*modal, "CommandLoad")->click();
            }
        });
        driver.start(20);
        safety_ui::compareWithRadio(nullptr);
        driver.stop();

        QVERIFY(clickedRead);
        // Only the one receive frequency differs, so the list has a single line.
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0],
                 QStringLiteral("Channel 3: Receive: radio 462.60000, current 462.62500"));
        QVERIFY(imageUntouchedWhileShown);
        QVERIFY(state.RadioImage == radio);
        QVERIFY(!state.SpecialCodeAllowed);
        // Loading ends like a read: FreshData comes first and the analyses follow. A single
        // imageEdited comes last, with the image from before, so one undo restores it.
        QCOMPARE(bench.calls.first(), QStringLiteral("FreshData"));
        QVERIFY(bench.calls.contains(QStringLiteral("AnalyseModel")));
        QVERIFY(bench.calls.contains(QStringLiteral("AnalyseChannelInformation")));
        QCOMPARE(bench.calls.last(), QStringLiteral("imageEdited"));
        QCOMPARE(bench.edits.size(), 1);
        QCOMPARE(bench.edits[0].english, QStringLiteral("Load Radio Data"));
        QVERIFY(bench.edits[0].before == before);
        // The comparison itself leaves a "-compare" backup that holds the radio's bytes.
        const QStringList compares = safety::backups().list();
        QCOMPARE(compares.size(), 1);
        QVERIFY(compares[0].endsWith(QStringLiteral("-compare.rdat")));
        QCOMPARE(fileBytes(compares[0]).mid(16, 1024), raw(radio));
    }

    void equalImagesSaySo_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("English") << true << "The radio holds the same data.";
        QTest::newRow("Chinese") << false << "对讲机中的数据与当前数据相同。";
    }
    void equalImagesSaySo() {
        QFETCH(bool, english);
        QFETCH(QString, text);
        globalState().EnglishMode = english;
        globalState().RadioImage = patternImage(5);
        // The dialog is given the same image as the current one, so its list has a single line
        // saying so.
        FormCompare dialog(patternImage(5), true);
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("ListDifferences"));
        QCOMPARE(list->count(), 1);
        QCOMPARE(list->item(0)->text(), text);
        QCOMPARE(dialog.windowTitle(),
                 english ? QStringLiteral("Compare With Radio") : QStringLiteral("与对讲机比较"));
        QCOMPARE(button(dialog, "CommandLoad")->text(), english
                                                            ? QStringLiteral("&Load Radio Data")
                                                            : QStringLiteral("载入对讲机数据(&L)"));
    }

private:
    // Runs one transfer through the serial window; returns its result.
    int transfer(bool read) {
        // The window reads TransferIsRead, so it is set before the form is built and shown.
        globalState().TransferIsRead = read;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, read ? "CommandRead" : "CommandWrite")->click();
        // Returns -1 when the dialog has not finished within 30 s; otherwise returns the dialog's
        // result code.
        if (!finished.wait(30000)) return -1;  // a read-back may wait 11 s for the radio
        return finished.first().first().toInt();
    }
    // A record of all 0xFF bytes, used for every data file the tests write.
    static SoftwareRecord defaultRecord() {
        SoftwareRecord record;
        record.fill(0xFF);
        return record;
    }

    // Created in init and deleted in cleanup; null outside a test function.
    ScopedDoubles* doubles = nullptr;
    QTemporaryDir folder;
    // The first directory is replaced in each init before any test uses it.
    std::unique_ptr<QTemporaryDir> dataHome{new QTemporaryDir};
    // Receives the error text when writeDataFile fails.
    QString reason;
};
KORVA_TEST(SafetyPtyTest);

#include "safety_pty_test.moc"
