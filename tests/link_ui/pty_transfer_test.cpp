// Transfers through the real QSerialPort path: the serial window against korva-radio-sim on
// a pseudo-terminal, and the port's open failures with real devices.
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/default_image.h"
#include "core/radio_image.h"
#include "link/ui/form_process.h"
#include "platform/serial/qt_serial_port.h"
#include "support/doubles.h"
#include "support/recording_workbench.h"
#include "support/test_registry.h"
#include "tools/radio_sim_process.h"

namespace {

// Path to the simulator binary built next to the tests; KORVA_BINARY_DIR comes from the build as a
// compile-time macro.
const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");

// A UHF 400-480 image with every byte following a pattern and the band extension on.
ImageBytes patternImage(int salt) {
    // Byte i is i * 13 + salt truncated to eight bits. For example, salt 3 gives 3, 16 and 29 at
    // offsets 0, 1 and 2. Two different salts used here differ at every byte until the model
    // record and the extension byte are planted.
    ImageBytes bytes{};
    for (int i = 0; i < 1024; ++i) bytes[size_t(i)] = uint8_t(i * 13 + salt);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
    bytes[option::kBandExtension] = 1;
    return bytes;
}

// Writes the data-file layout given to the simulator's --image option: a sixteen-character header,
// the 1024 image bytes, then 17 bytes of 0xFF. It returns false if the open fails or the file
// reports an error.
bool writeDataFile(const QString& path, const ImageBytes& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("KORVA-77Ver1.0.2");
    file.write(reinterpret_cast<const char*>(bytes.data()), 1024);
    file.write(QByteArray(17, '\xFF'));
    return file.error() == QFileDevice::NoError;
}

// Unlike the checked lookup in the serial-window tests, a missing name here yields null.
QPushButton* button(QWidget& form, const char* name) {
    return form.findChild<QPushButton*>(QString::fromLatin1(name));
}

}  // namespace

// Each test starts the simulator on a pseudo-terminal and maps a COM number to its device in the
// settings double. FormProcess and QtSerialPort therefore take their real path.
class PtyTransferTest : public QObject {
    Q_OBJECT
private slots:
    // ComPortNumber 1 matches the Ports/COM1 entry each test inserts. folder belongs to the test
    // object, so every test writes its files into the same temporary directory.
    void init() {
        doubles = new ScopedDoubles;
        globalState().EnglishMode = true;
        globalState().ComPortNumber = 1;
        QVERIFY(folder.isValid());
    }
    void cleanup() { delete doubles; }

    void readWholeImage() {
        const ImageBytes radio = patternImage(3);
        const QString file = folder.filePath(QStringLiteral("radio.rdat"));
        QVERIFY(writeDataFile(file, radio));
        RadioSimProcess sim(kSimulator);
        // The simulator serves the salt-3 image; its error text becomes the failure message if it
        // does not start.
        QVERIFY2(sim.start({"--image", file, "--nak", "2", "--no-special", "--exit-after", "1"}),
                 qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());

        ScopedWorkbench bench;
        globalState().TransferIsRead = true;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, "CommandRead")->click();
        QVERIFY(finished.wait(10000));

        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QVERIFY(doubles->messages.shown.isEmpty());
        // The whole pattern arrives unchanged. The extension byte set in patternImage leads to the
        // expected working top of 520.
        QVERIFY(globalState().RadioImage == radio);
        QCOMPARE(globalState().WorkingUpperMHz, 520);
        QVERIFY(!globalState().SpecialCodeAllowed);
        QCOMPARE(form.findChild<QLineEdit*>(QStringLiteral("TextShow"))->text(),
                 QStringLiteral("Read Data OK"));
        QVERIFY(sim.waitForExit(3000));  // it saw the final 'E'
    }

    void writeWholeImage() {
        // The radio starts with the salt-7 pattern and the window sends the salt-100 pattern, so
        // changed bytes show where the write reached.
        const ImageBytes before = patternImage(7);
        const QString file = folder.filePath(QStringLiteral("before.rdat"));
        const QString dump = folder.filePath(QStringLiteral("after.bin"));
        QVERIFY(writeDataFile(file, before));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", file, "--dump", dump, "--exit-after", "1"}),
                 qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());

        GlobalState& state = globalState();
        state.RadioImage = patternImage(100);
        // The window's image holds 0x37 at kVox, while the radio is expected to end with 0x30
        // there.
        state.RadioImage[option::kVox] = 0x37;
        state.TransferIsRead = false;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, "CommandWrite")->click();
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QVERIFY(doubles->messages.shown.isEmpty());

        QVERIFY(sim.waitForExit(3000));
        QFile written(dump);
        QVERIFY(written.open(QIODevice::ReadOnly));
        const QByteArray after = written.readAll();
        QCOMPARE(after.size(), 1024);
        // image is built from the globals after the write, so any change the transfer made to them
        // is part of the comparison.
        const QByteArray image(reinterpret_cast<const char*>(state.RadioImage.data()), 1024);
        const QByteArray old(reinterpret_cast<const char*>(before.data()), 1024);
        // Below 0x300 the radio now matches what the window sent.
        QCOMPARE(after.left(0x300), image.left(0x300));
        QCOMPARE(uint8_t(after[option::kVox]), uint8_t(0x30));
        // From 0x300 onward the radio keeps its own salt-7 bytes; the window's salt-100 bytes
        // there are not sent.
        QCOMPARE(after.mid(0x300), old.mid(0x300));  // factory alignment untouched
    }

    // A radio that answers the request for 0x3F0 with another block's address: the read is
    // not complete. The check-connection question names the block; Cancel leaves the image
    // as it was, Retry reads again and completes.
    void readWithABlockNeverSent_data() {
        QTest::addColumn<int>("answer");
        QTest::newRow("cancel") << int(BoxAnswer::Cancel);
        QTest::newRow("retry") << int(BoxAnswer::Retry);
    }
    void readWithABlockNeverSent() {
        QFETCH(int, answer);
        const ImageBytes radio = patternImage(5);
        const QString file = folder.filePath(QStringLiteral("radio.rdat"));
        QVERIFY(writeDataFile(file, radio));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--image", file, "--wrong-address", "64:050"}),
                 qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        // The messages double answers the first question with this row's choice.
        doubles->messages.answers = {static_cast<BoxAnswer>(answer)};

        ScopedWorkbench bench;
        GlobalState& state = globalState();
        state.RadioImage = patternImage(90);
        const ImageBytes before = state.RadioImage;
        state.TransferIsRead = true;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, "CommandRead")->click();
        QVERIFY(finished.wait(10000));
        // Both rows show exactly one question: a Retry that then completes asks nothing more.
        QCOMPARE(doubles->messages.texts(),
                 QStringList{QStringLiteral("Check connection!Retry or cancel?\n"
                                            "The radio never sent the block at 0x3F0. The "
                                            "radio must be switched on and the cable seated in "
                                            "it and in the computer.")});
        if (answer == int(BoxAnswer::Cancel)) {
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
            QVERIFY(state.RadioImage == before);
            QVERIFY(bench.workbench.calls.isEmpty());
        } else {
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
            QVERIFY(state.RadioImage == radio);
        }
    }

    void pulledCableEndsCleanly_data() {
        QTest::addColumn<int>("answer");
        QTest::addColumn<int>("messages");
        QTest::newRow("cancel") << int(BoxAnswer::Cancel) << 1;
        QTest::newRow("retry, the device is gone") << int(BoxAnswer::Retry) << 2;
    }
    // The simulator hangs up partway through the read. Cancel leaves a single message; Retry tries
    // the vanished device again and adds a second message.
    void pulledCableEndsCleanly() {
        QFETCH(int, answer);
        QFETCH(int, messages);
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--hangup-after", "5"}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        doubles->messages.answers = {static_cast<BoxAnswer>(answer)};
        globalState().TransferIsRead = true;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, "CommandRead")->click();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        // The short wait gives any late message time to appear before the messages are counted.
        QTest::qWait(50);  // nothing more follows
        QCOMPARE(doubles->messages.shown.size(), messages);
        // The question names the device and the system's reason ("No such device" once the
        // device file is gone); a retry then says the port cannot be opened.
        const QString question = doubles->messages.shown[0].text;
        QVERIFY2(question.startsWith(
                     QStringLiteral("Check connection!Retry or cancel?\n%1: ").arg(sim.device())),
                 qPrintable(question));
        if (messages == 2) {
            const QString reopen = doubles->messages.shown[1].text;
            QVERIFY2(reopen.startsWith(
                         QStringLiteral("Please reselect COM port!\n%1: ").arg(sim.device())),
                     qPrintable(reopen));
        }
        QVERIFY(sim.waitForExit(3000));
    }

    void radioFaultsEndWithOneQuestion_data() {
        QTest::addColumn<QStringList>("faults");
        QTest::addColumn<bool>("read");
        QTest::addColumn<QString>("question");
        QTest::newRow("block outside the image")
            << QStringList{"--wrong-address", "2:3F8"} << true
            << QStringLiteral("Check connection!Retry or cancel?");
        QTest::newRow("no reply to block 4") << QStringList{"--drop-after", "3"} << true
                                             << QStringLiteral("Check connection!Retry or cancel?");
        QTest::newRow("UHF image into a VHF radio")
            << QStringList{"--vhf"} << false
            << QStringLiteral("Frequency band is different,Overwrite?");
    }
    // Each fault is answered with Cancel, and the window finishes Rejected after exactly one
    // question, whose first line depends on the fault.
    void radioFaultsEndWithOneQuestion() {
        QFETCH(QStringList, faults);
        QFETCH(bool, read);
        QFETCH(QString, question);
        const QString dump = folder.filePath(QStringLiteral("fault.bin"));
        RadioSimProcess sim(kSimulator);
        // --dump is added to every run so the radio's memory can be read after the simulator
        // stops.
        QVERIFY2(sim.start(faults + QStringList{"--dump", dump}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        doubles->messages.answers = {BoxAnswer::Cancel};
        GlobalState& state = globalState();
        state.RadioImage = patternImage(50);
        state.TransferIsRead = read;
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        button(form, read ? "CommandRead" : "CommandWrite")->click();
        QVERIFY(finished.wait(5000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(doubles->messages.firstLines(), QStringList{question});
        QVERIFY(sim.stop());
        if (!read) {  // refused: the radio keeps its memory
            QFile memory(dump);
            QVERIFY(memory.open(QIODevice::ReadOnly));
            const QByteArray after = memory.readAll();
            QCOMPARE(after.size(), 1024);
            // Matching defaultImage shows that none of the salt-50 image reached the radio.
            QCOMPARE(after, QByteArray(reinterpret_cast<const char*>(defaultImage().data()), 1024));
        }
    }

    // The rows cover three cases: COM70 with no device mapped at all, a path that does not exist,
    // and /dev/null, which exists but is not a serial port.
    void portOpenFailuresSayWhy_data() {
        QTest::addColumn<int>("port");
        QTest::addColumn<QString>("device");
        QTest::addColumn<int>("cause");
        QTest::newRow("no device for COM70") << 70 << QString() << int(SerialOpenCause::NoDevice);
        QTest::newRow("missing device")
            << 1 << QStringLiteral("/dev/nonexistent-korva-tty") << int(SerialOpenCause::NotFound);
        QTest::newRow("not a serial port")
            << 1 << QStringLiteral("/dev/null") << int(SerialOpenCause::Other);
    }
    void portOpenFailuresSayWhy() {
        QFETCH(int, port);
        QFETCH(QString, device);
        QFETCH(int, cause);
        // The first row leaves COM70 unmapped, so failure.device is expected to stay empty and the
        // reason is not checked.
        if (!device.isEmpty())
            doubles->settings.values.insert(QStringLiteral("Ports/COM%1").arg(port), device);
        SerialOpenFailure failure;
        QVERIFY(!platform::probeSerialPort(port, &failure));
        QCOMPARE(int(failure.cause), cause);
        QCOMPARE(failure.portNumber, port);
        QCOMPARE(failure.device, device);
        if (!device.isEmpty()) QVERIFY(!failure.reason.isEmpty());
    }

    // A link such as /dev/serial/by-id/... opens the real device, so a second opener of
    // the real name finds it taken.
    void linkedDeviceOpensTheRealOneExclusively() {
        // The simulator is asked to put its link inside the temporary folder, under a name in the
        // usual by-id style.
        const QString link = folder.filePath(QStringLiteral("usb-Korva_Cable-if00-port0"));
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({"--link", link}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM2"), link);
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());

        QtSerialPort first(doubles->settings);
        first.setPortNumber(2);
        QVERIFY(first.open());
        // devicePath reports the simulator's real device, not the link through which it was
        // opened.
        QCOMPARE(first.devicePath(), sim.device());
        SerialOpenFailure failure;
        // COM1 names the same device by its real path, so it reports InUse while first holds it.
        QVERIFY(!platform::probeSerialPort(1, &failure));
        QCOMPARE(int(failure.cause), int(SerialOpenCause::InUse));
        // Probing COM2, the link itself, fails as well.
        QVERIFY(platform::probeSerialPort(2, &failure) == false);
        first.close();
        // Once first closes, the real device can be opened again.
        QVERIFY(platform::probeSerialPort(1, &failure));
    }

    // With a threshold of N, receiveEvent is raised once N bytes are waiting. The listener drains
    // everything each time, so available records how many bytes each event found.
    void receiveEventWaitsForTheThreshold() {
        RadioSimProcess sim(kSimulator);
        QVERIFY2(sim.start({}), qPrintable(sim.error()));
        doubles->settings.values.insert(QStringLiteral("Ports/COM1"), sim.device());
        struct Listener : SerialPortListener {
            QList<int> available;
            SerialPort* port = nullptr;
            void receiveEvent(int code) override {
                // QCOMPARE here returns from receiveEvent on a wrong code, so the failure is
                // recorded without the port being disturbed.
                QCOMPARE(code, kReceiveData);
                available << port->readAll().size();
            }
            void portFailed(const QString&, const QString&) override {}
        } listener;
        QtSerialPort port(doubles->settings);
        listener.port = &port;
        port.setListener(&listener);
        port.setPortNumber(1);
        QVERIFY(port.open());
        port.setReceiveThreshold(1);
        port.write(QByteArray("QLAV462"));
        // The simulator's answer produces one event, and that event finds a single byte.
        QTRY_COMPARE(listener.available, QList<int>{1});
        // With the threshold at 8, the event waits until eight bytes are there, and the listener
        // takes them all at once.
        port.setReceiveThreshold(8);
        port.write(QByteArray(1, '\x02'));
        QTRY_COMPARE(listener.available, (QList<int>{1, 8}));
        // Threshold 0: no event, the bytes wait.
        port.setReceiveThreshold(0);
        port.write(QByteArray(1, '\x06'));
        QTest::qWait(100);
        QCOMPARE(listener.available.size(), 2);
        // Raising the threshold over bytes already there raises the event.
        port.setReceiveThreshold(1);
        QTRY_COMPARE(listener.available, (QList<int>{1, 8, 1}));
    }

private:
    // Recreated in init and deleted in cleanup, so each test starts with fresh settings and fresh
    // message records.
    ScopedDoubles* doubles = nullptr;
    // Created once with the test object and shared by every test that writes image, dump or link
    // files.
    QTemporaryDir folder;
};
KORVA_TEST(PtyTransferTest);

#include "pty_transfer_test.moc"
