// The read-back after a write, and the backups the link writes, against a scripted radio.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_files.h"
#include "core/radio_image.h"
#include "safety/backup_store.h"
#include "safety/verify_after_write.h"
#include "support/doubles.h"
#include "support/scripted_radio.h"
#include "support/test_registry.h"

using namespace radiolink;
using Status = VerifyOutcome::Status;

namespace {

// Wraps one value as a single-byte frame, truncated to char, so single command bytes compare
// directly against the frames the port logged.
QByteArray byte(int value) { return QByteArray(1, static_cast<char>(value)); }

// Fills bytes 0 to 1023 with (i * 7 + salt) wrapped to a byte, e.g. i = 40 with salt 5 gives 285,
// stored as 29. It then overwrites the bytes at image::kModelRecord with modelRecord(false, 147).
// Each salt gives a different image, and the same salt always rebuilds the same one, which later
// checks rely on.
void fillImage(ImageBytes& bytes, int salt) {
    for (int i = 0; i < 1024; ++i) bytes[size_t(i)] = uint8_t(i * 7 + salt);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
}

// The frames of the handshake and the 48 write blocks.
QList<QByteArray> expectedWriteFrames(const ImageBytes& bytes) {
    // The session opens with the entry frame, then the identify and ack bytes.
    QList<QByteArray> frames{entryFrame(), byte(kIdentify), byte(kAck)};
    // Steps of 16 up to 0x300 give exactly 48 blocks, so bytes from 0x300 up never go on the wire.
    for (int address = 0; address < 0x300; address += 16)
        frames << dataBlock(address, bytes.data() + address);
    // A single end byte closes the session.
    frames << byte(kEnd);
    return frames;
}

// The read-back is expected to be the same session as a read that stops at kWriteEnd.
QList<QByteArray> expectedReadBackFrames() { return expectedReadSession(kWriteEnd); }

// Yields an empty array when the file cannot be opened, so a missing backup fails the size or
// content comparison instead of throwing.
QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

class VerifyLinkTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function, so each gets fresh doubles; English mode makes the texts
    // match the English literals below.
    void init() {
        doubles = new ScopedDoubles;
        globalState().EnglishMode = true;
    }
    // Pairs with init; doubles is a raw pointer owned by the test object between the two calls.
    void cleanup() { delete doubles; }

    // Off: the wire is the plain write and nothing follows it.
    void withoutVerifyTheWriteIsAlone() {
        LinkBench bench;
        bench.state.EnglishMode = true;
        fillImage(bench.state.RadioImage, 5);
        // No new password is sent, and verify was never switched on for this bench.
        bench.link.startWrite(false, QString());
        bench.run();
        // Exact equality of the whole list proves that no read-back frames follow the end byte.
        QCOMPARE(bench.port.written, expectedWriteFrames(bench.state.RadioImage));
        QCOMPARE(bench.host.finished, QList<bool>{true});
        // With verify off the status is Off, and the outcome text helper produces nothing to show.
        QCOMPARE(int(bench.link.verifyOutcome().status), int(Status::Off));
        QVERIFY(safety::verifyOutcomeText(bench.link.verifyOutcome(), true).isEmpty());
    }

    // Each row gives the addresses to corrupt in the scripted radio, whether a new password is
    // sent, and the status and region names expected.
    void readBackAfterTheWrite_data() {
        QTest::addColumn<QList<int>>("corrupt");
        QTest::addColumn<bool>("newPassword");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("regions");
        QTest::newRow("good radio")
            << QList<int>{} << false << int(Status::Verified) << QStringList{};
        QTest::newRow("new password sent, radio holds it")
            << QList<int>{} << true << int(Status::Verified) << QStringList{};
        QTest::newRow("a bit of channel 3 lost")
            << QList<int>{0x35} << false << int(Status::Differs) << QStringList{"Channel 3"};
        QTest::newRow("squelch and password")
            << QList<int>{308, 0x2F2} << true << int(Status::Differs)
            << QStringList{"Function setup", "Password block"};
    }
    void readBackAfterTheWrite() {
        QFETCH(QList<int>, corrupt);
        QFETCH(bool, newPassword);
        QFETCH(int, status);
        QFETCH(QStringList, regions);
        LinkBench bench;
        bench.state.EnglishMode = true;
        fillImage(bench.state.RadioImage, 9);
        // Marks each listed address with 0x01 in the scripted radio's corrupt map; the rows expect
        // the region holding that address to be reported.
        for (int address : corrupt) bench.port.radio.corrupt.insert(address, 0x01);
        bench.link.setVerifyAfterWrite(true);
        // The password "42" matters only in rows where newPassword is true.
        bench.link.startWrite(newPassword, QStringLiteral("42"));
        bench.run();

        const QList<QByteArray> writeFrames = expectedWriteFrames(bench.state.RadioImage);
        // Only the three handshake frames are compared exactly: with a new password the sent
        // blocks carry bytes not in the image (see the 0x2F0 check at the end).
        QCOMPARE(bench.port.written.mid(0, 3), writeFrames.mid(0, 3));
        // The length must equal one write session plus exactly one read session, so any retried
        // read-back entry would fail here.
        QCOMPARE(bench.port.written.size(), writeFrames.size() + expectedReadBackFrames().size());
        QCOMPARE(bench.port.written.mid(writeFrames.size()), expectedReadBackFrames());
        // 48 read requests cover the same 0x300 bytes the write sent.
        QCOMPARE(bench.port.radio.readRequests.size(), 48);
        QCOMPARE(int(bench.link.verifyOutcome().status), status);
        QCOMPARE(bench.link.verifyOutcome().regions, regions);
        QCOMPARE(bench.host.finished, QList<bool>{true});
        // The verify stage must show its own progress label and end on 100%.
        QVERIFY(bench.host.progressTexts.contains(QStringLiteral("Verify:%")));
        QCOMPARE(bench.host.progressTexts.last(), QStringLiteral("Verify:100%"));
        // Two end waits of kEndWaitMs are expected in a run that holds two sessions.
        QCOMPARE(bench.host.waits, (QList<int>{kEndWaitMs, kEndWaitMs}));
        // The port must be closed once both sessions are over.
        QVERIFY(!bench.port.opened);
        QVERIFY(doubles->messages.shown.isEmpty());  // no question during the read-back
        // The image is not touched by the read-back.
        ImageBytes expected;
        // The expected image is rebuilt from the same salt. The only change the run may make is
        // clearing the low four bits of the option::kVox byte. linkWritesBackups shows the same
        // effect, where 0x35 becomes 0x30.
        fillImage(expected, 9);
        expected[option::kVox] &= 0xF0;
        QVERIFY(bench.state.RadioImage == expected);
        // The written bytes at 0x2F0 hold the two password characters followed by 0xFF.
        if (newPassword) QCOMPARE(bench.link.writtenBytes().mid(0x2F0, 3), QByteArray("42\xFF"));
    }

    // Each row gives a failure kind, the reason text expected and how many entry frames the radio
    // should have seen.
    void readBackThatCannotRun_data() {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<int>("entries");
        // The patience of a first entry: 11 attempts, one reply timeout each.
        QTest::newRow("silent after the write") << 0 << "the radio did not answer" << 1 + 11;
        // Eleven restart entries outlast all 11 attempts, so this ends exactly like the silent
        // radio.
        QTest::newRow("restarting for longer than 11 s")
            << 4 << "the radio did not answer" << 1 + 11;
        // The block is counted after the 48 write blocks, so the sixth read-back block is dropped.
        // The entry itself succeeded, so only 2 entry frames in all.
        QTest::newRow("no data block") << 1 << "the radio did not answer" << 2;
        // The third read-back block answers with address 0x100 instead of its own.
        QTest::newRow("block from elsewhere") << 2 << "the radio answered wrongly" << 2;
        QTest::newRow("another model answers") << 3 << "a radio of another model answered" << 2;
    }
    void readBackThatCannotRun() {
        QFETCH(int, failure);
        QFETCH(QString, reason);
        QFETCH(int, entries);
        LinkBench bench;
        bench.state.EnglishMode = true;
        fillImage(bench.state.RadioImage, 2);
        // Only one of these settings applies per row; the rest of the bench stays default.
        if (failure == 0) bench.port.radio.silentAfterEnds = 1;
        if (failure == 1) bench.port.radio.dropBlock = 48 + 5;
        if (failure == 2) bench.port.radio.wrongAddress.insert(48 + 2, 0x100);
        if (failure == 3) bench.port.radio.otherModelAfterEnds = 1;
        if (failure == 4) bench.port.radio.restartEntries = 11;
        bench.link.setVerifyAfterWrite(true);
        bench.link.startWrite(false, QString());
        bench.run();
        // The entry count shows how long the read-back kept trying before it gave up.
        QCOMPARE(bench.port.radio.entryFrames, entries);
        QCOMPARE(int(bench.link.verifyOutcome().status), int(Status::NotVerified));
        QCOMPARE(bench.link.verifyOutcome().reason, reason);
        QCOMPARE(bench.host.finished, QList<bool>{true});  // the write succeeded
        QVERIFY(doubles->messages.shown.isEmpty());
        QVERIFY(!bench.port.opened);
        // The text begins with a fixed prefix followed by the reason.
        QVERIFY(safety::verifyOutcomeText(bench.link.verifyOutcome(), true)
                    .startsWith(QStringLiteral("Write not verified: ") + reason));
    }

    // Many radios restart when programming ends: the read-back keeps trying the entry as
    // patiently as a first entry, then reads and verifies.
    void readBackWaitsForARadioThatRestarts_data() {
        QTest::addColumn<int>("silentEntries");
        QTest::newRow("3 s") << 3;
        QTest::newRow("8 s") << 8;
        QTest::newRow("10 s") << 10;
    }
    // Every row stays below the 11 attempts, so the entry succeeds late and the full read-back
    // follows.
    void readBackWaitsForARadioThatRestarts() {
        QFETCH(int, silentEntries);
        LinkBench bench;
        bench.state.EnglishMode = true;
        fillImage(bench.state.RadioImage, 6);
        bench.port.radio.restartEntries = silentEntries;
        bench.link.setVerifyAfterWrite(true);
        bench.link.startWrite(false, QString());
        bench.run();
        // One entry for the write, the silent ones, then the one that gets through. With 8 silent
        // entries, for example, that is 10 frames.
        QCOMPARE(bench.port.radio.entryFrames, 1 + silentEntries + 1);
        QCOMPARE(int(bench.link.verifyOutcome().status), int(Status::Verified));
        QCOMPARE(bench.port.radio.readRequests.size(), 48);
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(doubles->messages.shown.isEmpty());
    }

    // Drives the link by hand: one pump is expected to carry the write into the read-back, which
    // the silent radio then stalls.
    void abandonedReadBackIsNotVerified() {
        LinkBench bench;
        bench.state.EnglishMode = true;
        fillImage(bench.state.RadioImage, 2);
        bench.port.radio.silentAfterEnds = 1;
        bench.link.setVerifyAfterWrite(true);
        bench.link.startWrite(false, QString());
        bench.port.pump();
        QVERIFY(bench.link.verifying());
        // Abandoning turns the pending check into NotVerified with the reason "cancelled".
        bench.link.abandonVerify();
        QVERIFY(!bench.link.verifying());
        QCOMPARE(int(bench.link.verifyOutcome().status), int(Status::NotVerified));
        QCOMPARE(bench.link.verifyOutcome().reason, QStringLiteral("cancelled"));
    }

    // Each row gives the status, the language and the full text. The Differs rows show the region
    // names, one per line, between the heading and the advice.
    void outcomeTexts_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("verified") << int(Status::Verified) << true << "Write verified";
        QTest::newRow("verified, Chinese") << int(Status::Verified) << false << "写频校验成功";
        QTest::newRow("differs")
            << int(Status::Differs) << true
            << "Write verify failed: the radio holds other data than were written in:\n"
               "Channel 3\nKey setting\nWrite again; if it fails again, try another cable.";
        QTest::newRow("differs, Chinese")
            << int(Status::Differs) << false
            << "写频校验失败：对讲机中以下部分的数据与写入的不同：\nChannel 3\nKey setting\n"
               "请再写一次；若仍失败，请换一根写频线。";
    }
    void outcomeTexts() {
        QFETCH(int, status);
        QFETCH(bool, english);
        QFETCH(QString, text);
        // The outcome is built without a link; the regions are set in every row, but the Verified
        // texts do not show them.
        VerifyOutcome outcome;
        outcome.status = Status(status);
        outcome.regions = QStringList{"Channel 3", "Key setting"};
        QCOMPARE(safety::verifyOutcomeText(outcome, english), text);
    }

    // The setting is stored as the exact words "True" or "False". A missing key reads as off.
    void settingIsStoredAsTrueOrFalse() {
        GlobalState state;
        QVERIFY(!safety::verifyAfterWrite(doubles->settings, state));  // default off
        QVERIFY(safety::setVerifyAfterWrite(doubles->settings, state, true));
        QCOMPARE(doubles->settings.values.value("VerifyAfterWrite"), QStringLiteral("True"));
        QVERIFY(safety::verifyAfterWrite(doubles->settings, state));
        QVERIFY(safety::setVerifyAfterWrite(doubles->settings, state, false));
        QCOMPARE(doubles->settings.values.value("VerifyAfterWrite"), QStringLiteral("False"));
        // Only the exact "True" reads as on; lowercase "true" reads as off.
        doubles->settings.values.insert("VerifyAfterWrite", "true");
        QVERIFY(!safety::verifyAfterWrite(doubles->settings, state));
    }

    // A store that refuses the value: the choice is in force for this run all the same (both
    // ways), and the user is told once.
    void refusedSettingStaysInForceForTheRun() {
        // A GlobalState of its own holds the value that is in force for the run.
        GlobalState state;
        state.EnglishMode = true;
        doubles->settings.values.insert("VerifyAfterWrite", "True");
        doubles->settings.writable = false;
        // The call reports false because the store refused the value, yet the next line shows that
        // off is in force.
        QVERIFY(!safety::setVerifyAfterWrite(doubles->settings, state, false));
        QVERIFY(!safety::verifyAfterWrite(doubles->settings, state));
        // The first refusal in a run yields the text, worded for the value now in force.
        QCOMPARE(safety::verifySettingRefusedText(state, false),
                 QStringLiteral("Verify After Write could not be saved in the settings.\n"
                                "It stays off until the program ends."));
        QVERIFY(!safety::setVerifyAfterWrite(doubles->settings, state, true));
        QVERIFY(safety::verifyAfterWrite(doubles->settings, state));
        // A second refusal on the same state gives no text, even though the value changed.
        QCOMPARE(safety::verifySettingRefusedText(state, true), QString());  // once a run
        // A store that takes the value again is in charge again.
        doubles->settings.writable = true;
        QVERIFY(safety::setVerifyAfterWrite(doubles->settings, state, false));
        QVERIFY(!safety::verifyAfterWrite(doubles->settings, state));
        // A fresh state that never saw a refusal gets the text again, so the once-only mark goes
        // with the GlobalState passed in.
        GlobalState chinese;
        chinese.EnglishMode = false;
        QCOMPARE(safety::verifySettingRefusedText(chinese, true),
                 QStringLiteral("无法在设置中保存“写频后校验”。\n在程序结束前它保持开启。"));
    }

    // One store in a temporary folder is shared by three benches: a read, a write and a failed
    // read.
    void linkWritesBackups() {
        QTemporaryDir folder;
        safety::BackupStore store(folder.path());
        {
            LinkBench bench;
            bench.state.EnglishMode = true;
            bench.state.EnglishMode = true;
            // The read takes its data from the scripted radio's memory, filled with salt 4, and
            // should leave a "-read" backup.
            fillImage(bench.port.radio.memory, 4);
            bench.link.setBackups(&store);
            bench.link.startRead();
            bench.run();
        }
        {
            LinkBench bench;
            bench.state.EnglishMode = true;
            bench.state.EnglishMode = true;
            fillImage(bench.state.RadioImage, 6);
            // 0x35 in the VOX byte lets the test see the low nibble cleared to 0x30 in what is
            // sent.
            bench.state.RadioImage[option::kVox] = 0x35;
            bench.state.SoftwareData.fill(0xFF);
            // "77" is the programming password and "88" the new one; both must appear in the
            // backup record.
            bench.state.ProgramPassword = QStringLiteral("77");
            bench.link.setBackups(&store);
            bench.link.startWrite(true, QStringLiteral("88"));
            bench.run();
            const QStringList files = store.list();
            // One backup for the read and one for the write.
            QCOMPARE(files.size(), 2);
            const QString write = files.filter(QStringLiteral("-write")).value(0);
            const QByteArray bytes = fileBytes(write);
            // 1057 bytes: a 16-byte head, the 1024-byte image from offset 16, then the record from
            // offset 1040.
            QCOMPARE(bytes.size(), 1057);
            QCOMPARE(
                bytes.mid(16, 1024),
                QByteArray(reinterpret_cast<const char*>(bench.state.RadioImage.data()), 1024));
            QCOMPARE(uint8_t(bytes[16 + option::kVox]), uint8_t(0x30));
            QCOMPARE(bytes.mid(1040, 2), QByteArray("77"));  // programming password
            QCOMPARE(bytes.mid(1046, 2), QByteArray("88"));  // new password, pending
            QCOMPARE(uint8_t(bytes[1052]), uint8_t(0x55));
        }
        // The read backup is compared with a fresh salt-4 image, because that is what the radio
        // held.
        const QString read = store.list().filter(QStringLiteral("-read")).value(0);
        ImageBytes radio;
        fillImage(radio, 4);
        QCOMPARE(fileBytes(read).mid(16, 1024),
                 QByteArray(reinterpret_cast<const char*>(radio.data()), 1024));
        {
            LinkBench bench;
            bench.state.EnglishMode = true;
            bench.state.EnglishMode = true;
            // A dropped block fails the read; answering Cancel to the question ends it with
            // finished false.
            bench.port.radio.dropBlock = 10;
            doubles->messages.answers = {BoxAnswer::Cancel};
            bench.link.setBackups(&store);
            bench.link.startRead();
            bench.run();
            QCOMPARE(bench.host.finished, QList<bool>{false});
        }
        // Still two files, so a failed read leaves no backup.
        QCOMPARE(store.list().size(), 2);
    }

private:
    // Created in init and deleted in cleanup; null outside a test function.
    ScopedDoubles* doubles = nullptr;
};
KORVA_TEST(VerifyLinkTest);

#include "verify_link_test.moc"
