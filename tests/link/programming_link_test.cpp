// The programming link against a scripted radio: the bytes on the wire, the retries and
// questions, the image after a read, the radio's memory after a write, and the outcome.
#include <QTest>

#include "core/radio_image.h"
#include "core/workbench.h"
#include "support/doubles.h"
#include "support/scripted_radio.h"
#include "support/test_registry.h"

using namespace radiolink;

namespace {

// The first lines of the two questions the link asks. For a check-connection question the link
// adds details after a line break.
const QString kCheckConnection = QStringLiteral("Check connection!Retry or cancel?");
const QString kBandDiffers = QStringLiteral("Frequency band is different,Overwrite?");

// A frame of one byte, as the link sends for single commands such as identify, acknowledge and
// end.
QByteArray byte(int value) { return QByteArray(1, static_cast<char>(value)); }

// Byte i becomes i * 7 + salt, wrapped to 8 bits. Different salts give different images, so a
// block stored in the wrong place shows.
void fillPattern(std::array<uint8_t, 1024>& bytes, int salt) {
    for (int i = 0; i < 1024; ++i)
        bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i * 7 + salt);
}

// A UHF 400-480 image whose every other byte follows a pattern.
void fillImage(GlobalState& state, int salt) {
    // The pattern comes first; a valid UHF model record, code 147, is then written over it.
    fillPattern(state.RadioImage, salt);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), state.RadioImage.begin() + image::kModelRecord);
}

// The frames of a complete read after the handshake, as the link must send them.
QList<QByteArray> expectedReadFrames() { return expectedReadSession(kReadEnd); }

}  // namespace

class ProgrammingLinkTest : public QObject {
    Q_OBJECT
private slots:
    void init() {
        // A fresh set of doubles for each test, so queued answers and shown messages never carry
        // over from one test to the next.
        doubles = new ScopedDoubles;
        globalState().EnglishMode = true;
    }
    void cleanup() { delete doubles; }

    // load() only prepares the port: it sets the number, "9600,N,8,1" and a receive threshold of
    // 0. The port stays closed, the timer stopped and the link Idle until a transfer starts.
    void loadPreparesThePortWithoutOpeningIt() {
        LinkBench bench;
        bench.state.ComPortNumber = 7;
        bench.link.load();
        QCOMPARE(bench.port.number, 7);
        QCOMPARE(bench.port.settings, QStringLiteral("9600,N,8,1"));
        QCOMPARE(bench.port.threshold, 0);
        QVERIFY(!bench.port.opened);
        QVERIFY(!bench.timer.running);
        QCOMPARE(bench.link.state(), LinkState::Idle);
    }

    void wholeImageReadSendsEveryRequestAndFillsTheImage() {
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 3);
        // Special byte '0' makes the identification clear SpecialCodeAllowed, as the check further
        // down expects.
        bench.port.radio.special = '0';
        bench.link.startRead();
        bench.run();

        // The frames sent must match the reference session exactly, frame by frame.
        QCOMPARE(bench.port.written, expectedReadFrames());
        QCOMPARE(bench.port.radio.readRequests.size(), 64);
        QVERIFY(bench.state.RadioImage == bench.port.radio.memory);  // 0x300..0x3FF too
        QCOMPARE(bench.host.captions, QStringList{QStringLiteral("Read data from radio")});
        // 65 texts: one at 0, before the first block, and one after each of the 64 blocks. 0 shows
        // with no number.
        QCOMPARE(bench.host.progressTexts.size(), 65);
        QCOMPARE(bench.host.progressTexts.first(), QStringLiteral("Complete:%"));
        QCOMPARE(bench.host.progressTexts.last(), QStringLiteral("Complete:100%"));
        QCOMPARE(bench.host.fractions.last(), 1.0);
        // One wait of kEndWaitMs after the end frame. The port is closed again and the closing
        // step clears TransferSucceeded, so the outcome shows in host.finished.
        QCOMPARE(bench.host.waits, QList<int>{kEndWaitMs});
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(!bench.port.opened);
        QVERIFY(!bench.state.SpecialCodeAllowed);
        QVERIFY(!bench.state.TransferSucceeded);  // cleared by the closing step
        QVERIFY(doubles->messages.shown.isEmpty());
        // Reply timeouts while waiting, then the 100 ms closing tick.
        QCOMPARE(bench.timer.starts.last(), kCloseAfterSuccessMs);
        QCOMPARE(bench.timer.starts.first(), kReplyTimeoutMs);
    }

    // The radio gets its next frame before the window is told of the progress: at every
    // progress report the frame for the next block (or the final 'E') is already written.
    void nextFrameGoesOutBeforeTheProgress_data() {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("write") << false;
    }
    void nextFrameGoesOutBeforeTheProgress() {
        QFETCH(bool, read);
        // A host that, at every progress report, records the last frame already written to the
        // port.
        struct FrameAtProgress : RecordingHost {
            ScriptedPort* port = nullptr;
            QList<QByteArray> lastFrames;
            void showProgress(double fraction, const QString& text) override {
                RecordingHost::showProgress(fraction, text);
                lastFrames << port->written.last();
            }
        };
        GlobalState state;
        ScriptedPort port;
        ScriptedTimer timer;
        FrameAtProgress host;
        host.port = &port;
        ProgrammingLink link(state, port, timer, host);
        link.load();
        // startWrite(false, QString()) writes with no new password pending.
        read ? link.startRead() : link.startWrite(false, QString());
        // pump() runs the scripted exchange until it needs a timer tick; a radio that answers
        // everything never needs one.
        port.pump();
        // One report per block plus a final one, so blocks + 1 reports in all: 65 for a read, 49
        // for a write.
        const int blocks = (read ? kReadEnd : kWriteEnd) / kBlockSize;
        QCOMPARE(host.lastFrames.size(), blocks + 1);
        // Report k comes with fraction k / blocks, yet the frame already written is the one for
        // block k. Its second and third bytes are the address, high byte first, and must equal k *
        // 16.
        for (int k = 0; k < blocks; ++k) {
            const QByteArray frame = host.lastFrames[k];
            QCOMPARE(int(uint8_t(frame[0])), int(read ? kReadRequest : kDataBlock));
            QCOMPARE(uint8_t(frame[1]) * 256 + uint8_t(frame[2]), k * kBlockSize);
            QCOMPARE(host.fractions[k], double(k * kBlockSize) / (blocks * kBlockSize));
        }
        // The last report, at 1.0, comes after the single end byte has gone out.
        QCOMPARE(host.lastFrames.last(), byte(kEnd));
        QCOMPARE(host.fractions.last(), 1.0);
    }

    void wholeImageWriteSendsFortyEightBlocks_data() {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("newPassword");
        QTest::addColumn<QByteArray>("passwordBytes");  // bytes 0..5 of the 0x2F0 frame data
        // With pending false the frame carries the image's own password. With pending true the new
        // text is written as bytes, padded with 0xFF up to six or cut at six.
        QTest::newRow("no new password") << false << QStringLiteral("AB") << QByteArray();
        QTest::newRow("two characters")
            << true << QStringLiteral("AB") << QByteArray("AB\xFF\xFF\xFF\xFF", 6);
        QTest::newRow("empty") << true << QString() << QByteArray(6, '\xFF');
        QTest::newRow("longer than six")
            << true << QStringLiteral("12345678") << QByteArray("123456", 6);
    }
    void wholeImageWriteSendsFortyEightBlocks() {
        QFETCH(bool, pending);
        QFETCH(QString, newPassword);
        QFETCH(QByteArray, passwordBytes);
        LinkBench bench;
        fillImage(bench.state, 5);
        // 0xA7 puts a level in the low nibble, so the write must send 0xA0.
        bench.state.RadioImage[option::kVox] = 0xA7;
        fillPattern(bench.port.radio.memory, 11);
        const auto radioBefore = bench.port.radio.memory;
        const auto imageBefore = bench.state.RadioImage;

        bench.link.startWrite(pending, newPassword);
        bench.run();

        QCOMPARE(bench.host.finished, QList<bool>{true});
        QCOMPARE(bench.host.captions, QStringList{QStringLiteral("Write data into radio")});
        QList<int> expected;
        // 48 blocks, from 0x000 to 0x2F0 in steps of 16. Nothing from 0x300 upward is written.
        for (int address = 0; address < 0x300; address += 16) expected << address;
        QCOMPARE(bench.port.radio.writeBlocks, expected);
        // The handshake is the entry frame, identify and acknowledge. With 48 data frames and one
        // end byte that makes 52 frames.
        QCOMPARE(bench.port.written.mid(0, 3),
                 (QList<QByteArray>{entryFrame(), byte(kIdentify), byte(kAck)}));
        QCOMPARE(bench.port.written.last(), byte(kEnd));
        QCOMPARE(bench.port.written.size(), 3 + 48 + 1);

        // The VOX level nibble is cleared in the image and so in the radio.
        QCOMPARE(int(bench.state.RadioImage[option::kVox]), 0xA0);
        auto expectedImage = imageBefore;
        expectedImage[option::kVox] = 0xA0;
        QVERIFY(bench.state.RadioImage == expectedImage);  // the image keeps its password

        // Index 3 + 0x2F0 / 16 = 50 is the block at 0x2F0. It begins with 'W' and address 0x02F0,
        // then 0x10, which equals the block size of 16. Bytes 4-9 hold the password and bytes 10
        // onward the image from 0x2F6.
        const QByteArray passwordFrame = bench.port.written[3 + 0x2F0 / 16];
        QCOMPARE(passwordFrame.left(4), QByteArray("W\x02\xF0\x10", 4));
        const QByteArray imagePassword(
            reinterpret_cast<const char*>(imageBefore.data()) + image::kPassword, 6);
        QCOMPARE(passwordFrame.mid(4, 6), pending ? passwordBytes : imagePassword);
        QCOMPARE(passwordFrame.mid(10),
                 QByteArray(reinterpret_cast<const char*>(imageBefore.data()) + 0x2F6, 10));

        // The radio's memory after the write must hold three things. From 0x300 it is untouched.
        // Everywhere else it equals the image with the VOX level cleared. The exception is the six
        // password bytes when a new password is pending, and the frame check above already covered
        // those.
        for (int i = 0; i < 1024; ++i) {
            const size_t at = static_cast<size_t>(i);
            if (i >= 0x300)
                QCOMPARE(bench.port.radio.memory[at], radioBefore[at]);
            else if (i < image::kPassword || i >= image::kPassword + 6 || !pending)
                QCOMPARE(bench.port.radio.memory[at], expectedImage[at]);
        }
    }

    void writeProgressCountsSevenHundredSixtyEightBytes() {
        LinkBench bench;
        fillImage(bench.state, 1);
        bench.link.startWrite(false, QString());
        bench.run();
        // 48 blocks give 49 reports, and the total is 768 bytes, 0x300. One block is 16 / 768,
        // about 2.08 %, shown as 2 %; six blocks are exactly 12.5 %.
        QCOMPARE(bench.host.fractions.size(), 49);
        QCOMPARE(bench.host.fractions[0], 0.0);
        QCOMPARE(bench.host.fractions[1], 16.0 / 768.0);
        QCOMPARE(bench.host.progressTexts[1], QStringLiteral("Complete:2%"));
        QCOMPARE(bench.host.progressTexts[6], QStringLiteral("Complete:13%"));  // 12.5 rounds up
        QCOMPARE(bench.host.fractions.last(), 1.0);
    }

    void silentRadioRestartsTenTimesThenAsks() {
        LinkBench bench;
        // A silent radio answers nothing, so every attempt ends in a reply timeout.
        bench.port.radio.silent = true;
        doubles->messages.answers = {BoxAnswer::Retry, BoxAnswer::Cancel};
        bench.link.startRead();
        bench.run();

        // 11 attempts, the question; Retry: 11 more attempts, the question; Cancel.
        QCOMPARE(bench.port.radio.entryFrames, 22);
        // Both questions begin with the check-connection line.
        QCOMPARE(doubles->messages.firstLines(), QStringList(2, kCheckConnection));
        // The second line names the port and its device and what to check.
        const QString second = doubles->messages.shown[0].text.section(QLatin1Char('\n'), 1);
        QVERIFY2(second.startsWith(QStringLiteral("COM1 (/dev/ttyUSB0)")), qPrintable(second));
        QCOMPARE(doubles->messages.shown[0].buttons, BoxButtons::RetryCancel);
        QCOMPARE(doubles->messages.shown[0].icon, BoxIcon::Error);
        QCOMPARE(doubles->messages.shown[0].title, QStringLiteral("KORVA-77"));
        QCOMPARE(bench.host.finished, QList<bool>{false});
        QVERIFY(!bench.port.opened);
        // After Cancel the closing tick uses the failure delay. One reply timeout was started for
        // each of the 22 attempts.
        QCOMPARE(bench.timer.starts.last(), kCloseAfterFailureMs);
        QCOMPARE(bench.timer.starts.count(kReplyTimeoutMs), 22);
        QVERIFY(!bench.state.TransferSucceeded);
    }

    void refusedEntryFramesCountAsFailedAttempts_data() {
        QTest::addColumn<int>("naks");
        QTest::addColumn<int>("questions");
        // Each NAK refuses one entry frame, and the next attempt follows without waiting. Ten
        // refusals stay within 11 attempts, so no question is asked. Eleven use them all and ask
        // once; Retry then gets a twelfth attempt, which succeeds. Either way there are naks + 1
        // entry frames.
        QTest::newRow("one") << 1 << 0;
        QTest::newRow("ten") << 10 << 0;
        QTest::newRow("eleven") << 11 << 1;
    }
    void refusedEntryFramesCountAsFailedAttempts() {
        QFETCH(int, naks);
        QFETCH(int, questions);
        LinkBench bench;
        bench.port.radio.naks = naks;
        doubles->messages.answers = {BoxAnswer::Retry};
        bench.link.startRead();
        const int ticks = bench.run();
        QCOMPARE(ticks, 1);  // only the closing tick: no attempt waited for a timeout
        QCOMPARE(doubles->messages.shown.size(), questions);
        QCOMPARE(bench.port.radio.entryFrames, naks + 1);
        QCOMPARE(bench.host.finished, QList<bool>{true});
    }

    void timeoutInTheBlockPhaseAsksAtOnceAndRetryStartsOver_data() {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("write") << false;
    }
    void timeoutInTheBlockPhaseAsksAtOnceAndRetryStartsOver() {
        QFETCH(bool, read);
        LinkBench bench;
        fillImage(bench.state, 2);
        // The radio leaves block frame 5, counted from 0, unanswered, so the exchange stalls after
        // 6 block frames.
        bench.port.radio.dropBlock = 5;
        doubles->messages.answers = {BoxAnswer::Retry};
        read ? bench.link.startRead() : bench.link.startWrite(false, QString());
        bench.port.pump();
        QCOMPARE(bench.port.radio.blockFrames, 6);
        const int before = bench.port.written.size();

        bench.tick();  // the first timeout after the identification
        QCOMPARE(doubles->messages.firstLines(), QStringList{kCheckConnection});
        const QList<QByteArray> after = bench.port.writtenFrom(before);
        // Retry starts again from the entry frame, not from the dropped block, and the first block
        // frame after it carries address 0.
        QCOMPARE(after.mid(0, 3), (QList<QByteArray>{entryFrame(), byte(kIdentify), byte(kAck)}));
        QCOMPARE(after[3].left(3), read ? readRequest(0).left(3) : QByteArray("W\0\0", 3));

        bench.run();
        QCOMPARE(bench.host.finished, QList<bool>{true});
        // Every block is sent again after the restart: the first pass's 6 plus 64 for a read or 48
        // for a write.
        QCOMPARE(bench.port.radio.blockFrames, 6 + (read ? 64 : 48));
        if (read) QVERIFY(bench.state.RadioImage == bench.port.radio.memory);
    }

    void replyLongerThanExpectedKeepsOnlyWhatIsUsed() {
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 4);
        // The extra acknowledgement arrives in the same read as the reply to the entry frame. Only
        // the first is used, so the frames stay identical to a clean read and nothing is asked.
        bench.port.radio.extraAfterEntryAck = byte(kAck);  // two acknowledgements in one read
        bench.link.startRead();
        bench.run();
        QCOMPARE(bench.port.written, expectedReadFrames());
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(doubles->messages.shown.isEmpty());
    }

    // Two blocks that come back with each other's address are stored where they say.
    void dataBlockIsStoredAtTheAddressItCarries() {
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 9);
        fillPattern(bench.state.RadioImage, 200);
        bench.port.radio.wrongAddress.insert(3, 0x040);  // the reply to the request for 0x030
        bench.port.radio.wrongAddress.insert(4, 0x030);  // and the one for 0x040
        bench.link.startRead();
        bench.run();
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(doubles->messages.shown.isEmpty());
        // Each block is stored at the address in its reply, so the two blocks swap places compared
        // with the requests.
        for (int j = 0; j < 16; ++j) {
            QCOMPARE(bench.state.RadioImage[size_t(0x040 + j)],
                     bench.port.radio.memory[size_t(0x030 + j)]);
            QCOMPARE(bench.state.RadioImage[size_t(0x030 + j)],
                     bench.port.radio.memory[size_t(0x040 + j)]);
        }
    }

    // A read that leaves a block without the radio's data is not complete: the
    // check-connection question names the block; Retry reads again, Cancel leaves the image
    // as it was.
    void readWithABlockNeverStoredFails_data() {
        QTest::addColumn<int>("frame");
        QTest::addColumn<int>("carried");
        QTest::addColumn<int>("missing");
        QTest::addColumn<bool>("retry");
        QTest::addColumn<bool>("english");
        // frame is the reply that carries the wrong address, and missing is the block it leaves
        // unstored. In the first row, frame 63 (0x3F0) carried as 0x050 leaves 0x3F0 empty. In the
        // second, 0x000 carried as 0x010 leaves 0x000 empty. In the third, 0x058 covers 0x058 to
        // 0x067 and leaves 0x050 to 0x057 unfilled.
        QTest::newRow("last block elsewhere, cancel") << 63 << 0x050 << 0x3F0 << false << true;
        QTest::newRow("first block twice, retry") << 0 << 0x010 << 0x000 << true << true;
        QTest::newRow("half a block, cancel") << 5 << 0x058 << 0x050 << false << true;
        QTest::newRow("chinese") << 10 << 0x000 << 0x0A0 << false << false;
    }
    void readWithABlockNeverStoredFails() {
        QFETCH(int, frame);
        QFETCH(int, carried);
        QFETCH(int, missing);
        QFETCH(bool, retry);
        QFETCH(bool, english);
        // The language is set both in the global state and in the bench's own state.
        globalState().EnglishMode = english;
        LinkBench bench;
        bench.state.EnglishMode = english;
        fillPattern(bench.port.radio.memory, 9);
        fillPattern(bench.state.RadioImage, 200);
        const auto before = bench.state.RadioImage;
        bench.port.radio.wrongAddress.insert(frame, carried);
        doubles->messages.answers = {retry ? BoxAnswer::Retry : BoxAnswer::Cancel};
        bench.link.startRead();
        bench.run();
        // The missing block is named as 0x followed by three upper-case hex digits, for example
        // 0x3F0.
        const QString address = QString::asprintf("0x%03X", missing);
        QCOMPARE(doubles->messages.texts(),
                 QStringList{english ? kCheckConnection + "\nThe radio never sent the block at " +
                                           address +
                                           ". The radio must be switched on and the cable "
                                           "seated in it and in the computer."
                                     : QStringLiteral("检测连接！重试或取消？\n对讲机未发送地址 ") +
                                           address +
                                           QStringLiteral(" 的数据块。对讲机须已开机，写频线两端须插好。")});
        QCOMPARE(doubles->messages.shown[0].buttons, BoxButtons::RetryCancel);
        QCOMPARE(bench.host.finished, QList<bool>{retry});
        if (retry) {
            // After Retry the second session starts with a second entry frame and reads every
            // block again, this time at the right addresses.
            QCOMPARE(bench.port.radio.entryFrames, 2);
            QVERIFY(bench.state.RadioImage == bench.port.radio.memory);
        } else {
            // After Cancel the partial read leaves the image as it was, the port is closed, and no
            // end byte is sent.
            QVERIFY(bench.state.RadioImage == before);
            QVERIFY(!bench.port.opened);
            QVERIFY(!bench.port.written.contains(QByteArray(1, char(kEnd))));
        }
    }

    void blockReachingPastTheImageIsRefused_data() {
        QTest::addColumn<int>("address");
        // Each address makes a 16-byte block end past 0x3FF. For example, 0x3F1 + 16 = 0x401.
        QTest::newRow("0x3F1") << 0x3F1;
        QTest::newRow("0x3F8") << 0x3F8;
        QTest::newRow("0x400") << 0x400;
        QTest::newRow("0xFFF0") << 0xFFF0;
    }
    void blockReachingPastTheImageIsRefused() {
        QFETCH(int, address);
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 9);
        fillPattern(bench.state.RadioImage, 77);
        const auto before = bench.state.RadioImage;
        bench.port.radio.wrongAddress.insert(0, address);
        doubles->messages.answers = {BoxAnswer::Cancel};
        bench.link.startRead();
        bench.run();
        // Such a block is handled like a failed exchange: the check-connection question is asked,
        // and after Cancel the image is unchanged.
        QCOMPARE(doubles->messages.firstLines(), QStringList{kCheckConnection});
        QVERIFY(bench.state.RadioImage == before);
        QCOMPARE(bench.host.finished, QList<bool>{false});
        QVERIFY(!bench.port.opened);
    }

    void modelCheckAsksOnlyAcrossVhfAndUhf_data() {
        QTest::addColumn<int>("imageModel");
        QTest::addColumn<int>("radioModel");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("written");
        // Going by the row names, 0x33 is UHF and 0x32 VHF, and 0x00 is called another UHF code.
        // Only a write that crosses between VHF and UHF asks, and only Cancel stops it.
        QTest::newRow("UHF into UHF") << 0x33 << 0x33 << int(BoxAnswer::Cancel) << false << true;
        QTest::newRow("UHF into other UHF code")
            << 0x33 << 0x00 << int(BoxAnswer::Cancel) << false << true;
        QTest::newRow("VHF into VHF") << 0x32 << 0x32 << int(BoxAnswer::Cancel) << false << true;
        QTest::newRow("VHF into UHF, OK") << 0x32 << 0x33 << int(BoxAnswer::Ok) << true << true;
        QTest::newRow("VHF into UHF, Cancel")
            << 0x32 << 0x33 << int(BoxAnswer::Cancel) << true << false;
        QTest::newRow("UHF into VHF, Cancel")
            << 0x33 << 0x32 << int(BoxAnswer::Cancel) << true << false;
    }
    void modelCheckAsksOnlyAcrossVhfAndUhf() {
        QFETCH(int, imageModel);
        QFETCH(int, radioModel);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, written);
        LinkBench bench;
        fillImage(bench.state, 6);
        bench.state.RadioImage[image::kModelByte] = static_cast<uint8_t>(imageModel);
        bench.port.radio.model = static_cast<uint8_t>(radioModel);
        const auto radioBefore = bench.port.radio.memory;
        doubles->messages.answers = {static_cast<BoxAnswer>(answer)};
        bench.link.startWrite(false, QString());
        bench.run();

        QCOMPARE(doubles->messages.texts(), asked ? QStringList{kBandDiffers} : QStringList());
        if (asked) {
            QCOMPARE(doubles->messages.shown[0].icon, BoxIcon::Warning);
            QCOMPARE(doubles->messages.shown[0].buttons, BoxButtons::OkCancel);
        }
        QCOMPARE(bench.host.finished, QList<bool>{written});
        QVERIFY(!bench.port.opened);
        if (!written) {
            // A write stopped at the band question sends only the entry frame, identify and end,
            // so no block reaches the radio.
            QCOMPARE(bench.port.written,
                     (QList<QByteArray>{entryFrame(), byte(kIdentify), byte(kEnd)}));
            QVERIFY(bench.port.radio.memory == radioBefore);
            QCOMPARE(bench.timer.starts.last(), kCloseAfterFailureMs);
        }
    }

    void identificationTellsWhetherTheSpecialCodeIsAllowed_data() {
        QTest::addColumn<int>("special");
        QTest::addColumn<bool>("allowed");
        // Only '0' (0x30) clears SpecialCodeAllowed; '1' and 0x00 both set it. The state starts
        // out opposite to the expected result, so each row proves the flag changed.
        QTest::newRow("'0'") << 0x30 << false;
        QTest::newRow("'1'") << 0x31 << true;
        QTest::newRow("0x00") << 0x00 << true;
    }
    void identificationTellsWhetherTheSpecialCodeIsAllowed() {
        QFETCH(int, special);
        QFETCH(bool, allowed);
        LinkBench bench;
        bench.state.SpecialCodeAllowed = !allowed;
        bench.port.radio.special = static_cast<uint8_t>(special);
        bench.link.startRead();
        bench.run();
        QCOMPARE(bench.state.SpecialCodeAllowed, allowed);
    }

    void portThatDoesNotOpenSaysWhyAndCloses() {
        LinkBench bench;
        bench.port.openSucceeds = false;
        // A NotFound failure for /dev/ttyUSB0. The message must begin with the reselect line
        // followed by the device and its error text.
        bench.port.failure = {SerialOpenCause::NotFound,
                              1,
                              QStringLiteral("/dev/ttyUSB0"),
                              QStringLiteral("No such file or directory"),
                              {},
                              {}};
        bench.link.startRead();
        bench.run();
        QCOMPARE(doubles->messages.shown.size(), 1);
        QVERIFY(doubles->messages.shown[0].text.startsWith(
            QStringLiteral("Please reselect COM port!\n/dev/ttyUSB0: No such file or directory")));
        QCOMPARE(doubles->messages.shown[0].icon, BoxIcon::Error);
        QCOMPARE(doubles->messages.shown[0].buttons, BoxButtons::Ok);
        QVERIFY(bench.port.written.isEmpty());
        QVERIFY(bench.host.captions.isEmpty());
        // No transfer began: nothing was written, no caption was shown, and only the failure
        // closing tick was started.
        QCOMPARE(bench.timer.starts, QList<int>{kCloseAfterFailureMs});
        QCOMPARE(bench.host.finished, QList<bool>{false});
    }

    void cancelDuringTransferClosesWithoutEnd() {
        LinkBench bench;
        bench.state.TransferIsRead = true;
        bench.port.radio.dropBlock = 3;
        bench.link.startRead();
        bench.port.pump();
        QVERIFY(bench.port.opened);
        // unload() in the middle of a transfer closes the port and stops the timer. It sends no
        // end byte and never reports finished.
        bench.link.unload();
        QVERIFY(!bench.port.opened);
        QVERIFY(!bench.timer.running);
        QVERIFY(!bench.port.written.contains(byte(kEnd)));
        QVERIFY(!bench.state.TransferSucceeded);
        // TransferIsRead, set before the read, is cleared as well.
        QVERIFY(!bench.state.TransferIsRead);
        QVERIFY(bench.host.finished.isEmpty());
    }

    void cancelInTheClosingPauseLeavesNoSuccessBehind() {
        LinkBench bench;
        bench.state.TransferIsRead = true;
        bench.link.startRead();
        bench.port.pump();  // the whole read, up to the 100 ms closing tick
        // After the whole read the link is in its closing pause, and unloading there must still
        // leave no success flag behind.
        QVERIFY(bench.link.closing());
        bench.link.unload();
        QVERIFY(!bench.state.TransferSucceeded);
        QVERIFY(!bench.state.TransferIsRead);
    }

    // A window closing once the transfer reached its end runs the closing step at once, as
    // the closing tick would have, and only once; before the end there is nothing to
    // complete.
    void closingAtTheEndCompletesTheTransfer_data() {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("write") << false;
    }
    void closingAtTheEndCompletesTheTransfer() {
        QFETCH(bool, read);
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 5);
        const ImageBytes before = bench.state.RadioImage;
        // Before any transfer, and while blocks are still pending, there is nothing to complete,
        // so it returns false.
        QVERIFY(!bench.link.completeBeforeClose());
        // The last block is dropped, so the first pass stalls just before the end.
        bench.port.radio.dropBlock = (read ? kReadEnd : kWriteEnd) / kBlockSize - 1;
        read ? bench.link.startRead() : bench.link.startWrite(false, QString());
        bench.port.pump();  // waiting for the last block's answer
        QVERIFY(!bench.link.completeBeforeClose());
        QVERIFY(bench.host.finished.isEmpty());
        if (read) QVERIFY(bench.state.RadioImage == before);
        bench.tick();  // no answer: the question, answered Retry by default, starts over
        QVERIFY(bench.link.closing());  // the second pass reached the end

        // In the closing pause, completeBeforeClose runs the closing step at once: finished(true),
        // the timer stopped, and closing over.
        QVERIFY(bench.link.completeBeforeClose());
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(!bench.timer.running);
        QVERIFY(!bench.link.closing());
        QVERIFY(!bench.state.TransferSucceeded);
        if (read) QVERIFY(bench.state.RadioImage == bench.port.radio.memory);
        // A second call returns false, and a later timer tick adds no second finished.
        QVERIFY(!bench.link.completeBeforeClose());
        bench.link.timerTick();
        QCOMPARE(bench.host.finished, QList<bool>{true});
    }

    void lateReplyDoesNotStopTheClosingTick() {
        LinkBench bench;
        // A first block at 0x3F8 reaches past the image, so the read fails, and Cancel leads into
        // the closing pause.
        bench.port.radio.wrongAddress.insert(0, 0x3F8);
        doubles->messages.answers = {BoxAnswer::Cancel};
        bench.link.startRead();
        bench.port.pump();
        QVERIFY(bench.link.closing());
        // A stray byte arrives before the closing tick.
        bench.port.opened = true;
        bench.port.threshold = 1;
        bench.port.input = byte(kAck);
        bench.port.pump();
        // The late byte must leave the closing tick running, and the run still ends in failure.
        QVERIFY(bench.timer.running);
        bench.run();
        QCOMPARE(bench.host.finished, QList<bool>{false});
    }

    void repliesWhileAQuestionIsOpenAreDropped() {
        LinkBench bench;
        bench.port.radio.dropBlock = 2;
        bench.link.startRead();
        bench.port.pump();
        const int before = bench.port.written.size();
        // The radio's late block arrives while the check-connection question is open.
        class AnswerLate : public MessageBoxes {
        public:
            LinkBench* bench;
            int shown = 0;
            BoxAnswer show(const QString&, const QString&, BoxIcon, BoxButtons) override {
                ++shown;
                uint8_t bytes[16] = {};
                bench->port.input = dataBlock(0x020, bytes);
                bench->port.pump();
                return BoxAnswer::Cancel;
            }
        } late;
        late.bench = &bench;
        // The double is swapped in only for the tick that raises the question, and the normal
        // doubles are put back afterwards.
        platform::setMessages(&late);
        bench.tick();
        platform::setMessages(&doubles->messages);
        QCOMPARE(late.shown, 1);
        QCOMPARE(bench.port.written.size(), before);  // no ACK behind the question
        bench.run();
        QCOMPARE(bench.host.finished, QList<bool>{false});
    }

    void lostPortAsksOnceAndRetryOpensItAgain() {
        LinkBench bench;
        fillPattern(bench.port.radio.memory, 8);
        bench.port.radio.dropBlock = 10;
        bench.link.startRead();
        bench.port.pump();
        bench.port.close();  // the cable is pulled; the port reports it once
        // Reports a second port failure from inside the open question, then answers Retry.
        class RetryAfterSecondFailure : public MessageBoxes {
        public:
            ProgrammingLink* link;
            QStringList texts;
            BoxAnswer show(const QString&, const QString& text, BoxIcon, BoxButtons) override {
                texts << text;
                link->portFailed(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("again"));
                return BoxAnswer::Retry;
            }
        } boxes;
        boxes.link = &bench.link;
        platform::setMessages(&boxes);
        bench.link.portFailed(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("Input/output error"));
        platform::setMessages(&doubles->messages);
        // The failure raised during the question does not open a second one. The single text names
        // the device and its error.
        QCOMPARE(boxes.texts.size(), 1);
        QVERIFY2(boxes.texts[0].startsWith(kCheckConnection +
                                           QStringLiteral("\n/dev/ttyUSB0: Input/output error")),
                 qPrintable(boxes.texts[0]));
        // Two opens: the one at the start and the reopen after Retry.
        QCOMPARE(bench.port.opens, 2);
        bench.run();
        QCOMPARE(bench.host.finished, QList<bool>{true});
        QVERIFY(bench.state.RadioImage == bench.port.radio.memory);
    }

    void lostPortThatDoesNotReopenSaysWhy() {
        LinkBench bench;
        bench.port.radio.dropBlock = 3;
        bench.link.startRead();
        bench.port.pump();
        bench.port.close();
        // The reopen fails with NotFound, so after Retry the second box is the port-open message.
        bench.port.openSucceeds = false;
        bench.port.failure.cause = SerialOpenCause::NotFound;
        doubles->messages.answers = {BoxAnswer::Retry};
        bench.link.portFailed(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("gone"));
        bench.run();
        QCOMPARE(doubles->messages.shown.size(), 2);  // the question, then why it cannot open
        QVERIFY(doubles->messages.shown[1].text.startsWith(QStringLiteral("Please reselect")));
        QCOMPARE(bench.host.finished, QList<bool>{false});
    }

    void failureOutsideATransferIsQuiet() {
        LinkBench bench;
        // With no transfer running, a port failure shows nothing and starts no timer.
        bench.link.portFailed(QStringLiteral("/dev/ttyUSB0"), QStringLiteral("gone"));
        QVERIFY(doubles->messages.shown.isEmpty());
        QVERIFY(!bench.timer.running);
    }

    void chineseTexts() {
        globalState().EnglishMode = false;
        LinkBench bench;
        bench.port.radio.silent = true;
        doubles->messages.answers = {BoxAnswer::Cancel};
        bench.link.startRead();
        bench.run();
        QCOMPARE(bench.host.captions, QStringList{QStringLiteral("从对讲机读取数据")});
        // The check-connection question and its device hint also appear in Chinese.
        QCOMPARE(doubles->messages.firstLines(), QStringList{QStringLiteral("检测连接！重试或取消？")});
        QVERIFY(doubles->messages.texts()[0].endsWith(QStringLiteral("：对讲机须已开机，写频线两端须插好。")));

        LinkBench write;
        fillImage(write.state, 1);
        // Setting the image's model byte to image::kModelVhf makes this write ask the band
        // question, which here is in Chinese, and Cancel ends it.
        write.state.RadioImage[image::kModelByte] = image::kModelVhf;
        doubles->messages.answers = {BoxAnswer::Cancel};
        write.link.startWrite(false, QString());
        write.run();
        QCOMPARE(write.host.captions, QStringList{QStringLiteral("往对讲机写入数据")});
        QCOMPARE(doubles->messages.texts().last(), QStringLiteral("与机器频段不同,是否覆盖？"));
    }

private:
    // Created in init() and deleted in cleanup(). Every test's message boxes come from it unless a
    // test swaps them.
    ScopedDoubles* doubles = nullptr;
};
KORVA_TEST(ProgrammingLinkTest);

class LinkTextsTest : public QObject {
    Q_OBJECT
private slots:
    // EnglishMode is global, so it is set back to false after each case.
    void cleanup() { globalState().EnglishMode = false; }

    void progressText_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        // The percentage is fraction * 100 rounded half up, and 0 shows with no number. So 0.004
        // gives 0.4, which rounds to 0 and shows empty; 0.005 gives 0.5, which rounds to 1; 16 /
        // 1024 gives 1.5625, which rounds to 2.
        QTest::newRow("zero") << 0.0 << true << QStringLiteral("Complete:%");
        QTest::newRow("one block of a read")
            << 16.0 / 1024 << true << QStringLiteral("Complete:2%");
        QTest::newRow("half up") << 0.125 << true << QStringLiteral("Complete:13%");
        QTest::newRow("just below a half") << 0.004 << true << QStringLiteral("Complete:%");
        QTest::newRow("half a percent") << 0.005 << true << QStringLiteral("Complete:1%");
        QTest::newRow("full") << 1.0 << true << QStringLiteral("Complete:100%");
        QTest::newRow("chinese") << 0.5 << false << QStringLiteral("完成进度:50%");
        QTest::newRow("chinese zero") << 0.0 << false << QStringLiteral("完成进度:%");
    }
    void progressText() {
        QFETCH(double, fraction);
        QFETCH(bool, english);
        QFETCH(QString, text);
        globalState().EnglishMode = english;
        QCOMPARE(radiolink::progressText(fraction), text);
    }

    // The read-back's progress: the same percentage after "Verify:" / "校验:".
    void verifyProgressText_data() {
        QTest::addColumn<double>("fraction");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << 0.0 << true << QStringLiteral("Verify:%");
        QTest::newRow("half up") << 0.125 << true << QStringLiteral("Verify:13%");
        QTest::newRow("full") << 1.0 << true << QStringLiteral("Verify:100%");
        QTest::newRow("chinese") << 0.5 << false << QStringLiteral("校验:50%");
    }
    void verifyProgressText() {
        QFETCH(double, fraction);
        QFETCH(bool, english);
        QFETCH(QString, text);
        globalState().EnglishMode = english;
        QCOMPARE(radiolink::progressText(fraction, true), text);
    }

    void openFailureMessage_data() {
        QTest::addColumn<int>("cause");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("chinese");
        QTest::newRow("no device")
            << int(SerialOpenCause::NoDevice)
            << "Please reselect COM port!\nCOM70 has no device. Add \"COM70=<device path>\" "
               "under [Ports] in ~/.config/Zorvek/KORVA-77.conf."
            << "请重新选择端口！\nCOM70 没有对应的设备。请在 ~/.config/Zorvek/KORVA-77.conf 的 "
               "[Ports] 中加入 \"COM70=<设备路径>\"。";
        QTest::newRow("not found")
            << int(SerialOpenCause::NotFound)
            << "Please reselect COM port!\n/dev/ttyUSB0: why\nIs the programming cable plugged in?"
            << "请重新选择端口！\n/dev/ttyUSB0: why\n编程线是否已连接？";
        QTest::newRow("no access")
            << int(SerialOpenCause::NoAccess)
            << "Please reselect COM port!\n/dev/ttyUSB0: why\nThe port belongs to the group "
               "\"dialout\". Join it with \"sudo usermod -aG dialout ann\", then log out and "
               "back in."
               "\nThe udev rule 70-korva77.rules is not installed: the korva77 package installs "
               "it, and the usual programming cables then open without joining a group."
            << "请重新选择端口！\n/dev/ttyUSB0: why\n该端口属于用户组 \"dialout\"。请用 \"sudo "
               "usermod -aG dialout ann\" 加入该组，然后注销并重新登录。"
               "\nudev 规则 70-korva77.rules 未安装：安装 korva77 软件包即可安装它，之后常见的"
               "编程线无需加入用户组即可打开。";
        QTest::newRow("group not active")
            << int(SerialOpenCause::GroupNotActive)
            << "Please reselect COM port!\n/dev/ttyUSB0: why\nYou are in the group \"dialout\", "
               "but this session started before you joined it: log out and back in."
               "\nThe udev rule 70-korva77.rules is not installed: the korva77 package installs "
               "it, and the usual programming cables then open without joining a group."
            << "请重新选择端口！\n/dev/ttyUSB0: why\n您已在用户组 \"dialout\" 中，但当前登录会话"
               "开始于加入之前：请注销并重新登录。"
               "\nudev 规则 70-korva77.rules 未安装：安装 korva77 软件包即可安装它，之后常见的"
               "编程线无需加入用户组即可打开。";
        QTest::newRow("in use")
            << int(SerialOpenCause::InUse)
            << "Please reselect COM port!\n/dev/ttyUSB0: why\nThe port is in use by another "
               "program. Close that program first."
            << "请重新选择端口！\n/dev/ttyUSB0: why\n该端口正被其他程序使用，请先关闭该程序。";
        QTest::newRow("other") << int(SerialOpenCause::Other)
                               << "Please reselect COM port!\n/dev/ttyUSB0: why"
                               << "请重新选择端口！\n/dev/ttyUSB0: why";
    }
    void openFailureMessage() {
        QFETCH(int, cause);
        QFETCH(QString, english);
        QFETCH(QString, chinese);
        SerialOpenFailure failure;
        failure.cause = static_cast<SerialOpenCause>(cause);
        // Port 70 is used only for NoDevice, whose message names the port rather than a device.
        // Every other cause carries a device and a reason.
        failure.portNumber = failure.cause == SerialOpenCause::NoDevice ? 70 : 1;
        if (failure.cause != SerialOpenCause::NoDevice) {
            failure.device = QStringLiteral("/dev/ttyUSB0");
            failure.reason = QStringLiteral("why");
        }
        failure.group = QStringLiteral("dialout");
        failure.user = QStringLiteral("ann");
        globalState().EnglishMode = true;
        QCOMPARE(radiolink::portOpenFailureMessage(failure), english);
        globalState().EnglishMode = false;
        QCOMPARE(radiolink::portOpenFailureMessage(failure), chinese);
        QVERIFY(!english.contains(QStringLiteral("chmod")));
        QVERIFY(!english.contains(QStringLiteral("root")));
    }

    void permissionDiagnosis_data() {
        QTest::addColumn<bool>("accessible");
        QTest::addColumn<bool>("userInGroup");
        QTest::addColumn<bool>("processInGroup");
        QTest::addColumn<bool>("groupMayUse");
        QTest::addColumn<int>("cause");
        // The rows give the order of the diagnosis. An accessible device means InUse. Otherwise:
        // not in the group gives NoAccess; in the group as a user but not as this process gives
        // GroupNotActive; in both gives Other; and a device the group may not use gives Other.
        QTest::newRow("accessible: another program has it")
            << true << false << false << true << int(SerialOpenCause::InUse);
        QTest::newRow("accessible through the group")
            << true << true << true << true << int(SerialOpenCause::InUse);
        QTest::newRow("not in the group")
            << false << false << false << true << int(SerialOpenCause::NoAccess);
        QTest::newRow("joined, session older")
            << false << true << false << true << int(SerialOpenCause::GroupNotActive);
        QTest::newRow("in the group, still refused")
            << false << true << true << true << int(SerialOpenCause::Other);
        QTest::newRow("device for its owner only")
            << false << false << false << false << int(SerialOpenCause::Other);
    }
    void permissionDiagnosis() {
        QFETCH(bool, accessible);
        QFETCH(bool, userInGroup);
        QFETCH(bool, processInGroup);
        QFETCH(bool, groupMayUse);
        QFETCH(int, cause);
        DeviceAccessFacts facts;
        facts.groupMayUse = groupMayUse;
        facts.accessible = accessible;
        facts.userInGroup = userInGroup;
        facts.processInGroup = processInGroup;
        QCOMPARE(int(diagnosePermission(facts)), cause);
    }

    void accessFactsOfARealFile() {
        // /dev/null is readable and writable by everyone on a usual system, and it has an owner
        // and a group. A path that does not exist is never accessible.
        const DeviceAccessFacts facts = gatherAccessFacts(QStringLiteral("/dev/null"));
        QVERIFY(facts.accessible);
        QVERIFY(!facts.user.isEmpty());
        QVERIFY(!facts.group.isEmpty());
        QVERIFY(!gatherAccessFacts(QStringLiteral("/nonexistent/tty")).accessible);
    }

    void serialSettings_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<int>("baud");
        QTest::addColumn<QString>("parity");
        QTest::addColumn<int>("dataBits");
        QTest::addColumn<int>("stopTimesTwo");
        // Stop bits are stored times two, so 1.5 becomes a whole number: 1 gives 2, 2 gives 4, 1.5
        // gives 3. Spaces are trimmed and parity is upper-cased. Three parts, parity X, a baud
        // that is not a number, 9 data bits and 3 stop bits are all refused.
        QTest::newRow("radio") << "9600,N,8,1" << true << 9600 << "N" << 8 << 2;
        QTest::newRow("lower case, spaces") << " 4800, e ,7,2" << true << 4800 << "E" << 7 << 4;
        QTest::newRow("one and a half") << "1200,O,5,1.5" << true << 1200 << "O" << 5 << 3;
        QTest::newRow("three parts") << "9600,N,8" << false << 0 << "" << 0 << 0;
        QTest::newRow("bad parity") << "9600,X,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("bad baud") << "fast,N,8,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("nine data bits") << "9600,N,9,1" << false << 0 << "" << 0 << 0;
        QTest::newRow("three stop bits") << "9600,N,8,3" << false << 0 << "" << 0 << 0;
    }
    void serialSettings() {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        const auto parsed = parseSerialSettings(text);
        QCOMPARE(parsed.has_value(), valid);
        // Only valid rows go on to read the parsed fields.
        if (!valid) return;
        QFETCH(int, baud);
        QFETCH(QString, parity);
        QFETCH(int, dataBits);
        QFETCH(int, stopTimesTwo);
        QCOMPARE(parsed->baud, baud);
        QCOMPARE(QString(QLatin1Char(parsed->parity)), parity);
        QCOMPARE(parsed->dataBits, dataBits);
        QCOMPARE(parsed->stopBitsTimesTwo, stopTimesTwo);
    }
};
KORVA_TEST(LinkTextsTest);

// The pages after a completed read, and the band extension that must survive them.
class RefreshAfterReadTest : public QObject {
    Q_OBJECT
    class RecordingWorkbench : public Workbench {
    public:
        // The state being refreshed. AnalyseModel runs the real analyseModel on it, so the band
        // limits are really computed, while the other pages only record their call.
        GlobalState* state = nullptr;
        QStringList calls;
        void AnalyseModel() override {
            calls << QStringLiteral("AnalyseModel");
            analyseModel(*state);
        }
        void AnalyseSoftwareData() override { calls << QStringLiteral("AnalyseSoftwareData"); }
        void AnalyseChannelInformation() override {
            calls << QStringLiteral("AnalyseChannelInformation");
        }
        void AnalyseOption() override { calls << QStringLiteral("AnalyseOption"); }
        void AnalyseKeySetting() override { calls << QStringLiteral("AnalyseKeySetting"); }
    };

private slots:
    void pagesRefreshedInOrder_data() {
        QTest::addColumn<bool>("optionOpen");
        QTest::addColumn<bool>("keyOpen");
        QTest::addColumn<QStringList>("calls");
        const QString model = QStringLiteral("AnalyseModel");
        const QString channels = QStringLiteral("AnalyseChannelInformation");
        // The model and channel pages are always refreshed, in that order. The option and key
        // pages follow only when OptionPageOpen or KeyPageOpen is set.
        QTest::newRow("channel page only") << false << false << QStringList{model, channels};
        QTest::newRow("all pages") << true << true
                                   << QStringList{model, channels, QStringLiteral("AnalyseOption"),
                                                  QStringLiteral("AnalyseKeySetting")};
        QTest::newRow("key page") << false << true
                                  << QStringList{model, channels,
                                                 QStringLiteral("AnalyseKeySetting")};
    }
    void pagesRefreshedInOrder() {
        QFETCH(bool, optionOpen);
        QFETCH(bool, keyOpen);
        QFETCH(QStringList, calls);
        GlobalState state;
        state.OptionPageOpen = optionOpen;
        state.KeyPageOpen = keyOpen;
        RecordingWorkbench workbench;
        workbench.state = &state;
        radiolink::refreshPagesAfterRead(state, workbench);
        QCOMPARE(workbench.calls, calls);
    }

    void bandExtensionSurvivesTheRefresh_data() {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("option");
        QTest::addColumn<int>("working");
        // With the option byte at 1, codes 147 and 67 get a working upper limit of 520. Code 51
        // (440-480) keeps 480, and so does option 0.
        QTest::newRow("400-480, option on") << 147 << 1 << 520;
        QTest::newRow("400-430, option on") << 67 << 1 << 520;
        QTest::newRow("400-480, option off") << 147 << 0 << 480;
        QTest::newRow("440-480, option on") << 51 << 1 << 480;
    }
    void bandExtensionSurvivesTheRefresh() {
        QFETCH(int, code);
        QFETCH(int, option);
        QFETCH(int, working);
        // Before the read the state shows a VHF band; the read brought a UHF image.
        GlobalState state;
        // Stale VHF limits are set before the refresh, to show that the refresh replaces them.
        state.BandLowerMHz = 136;
        state.BandUpperMHz = 174;
        state.WorkingUpperMHz = 174;
        const auto record = modelRecord(false, static_cast<uint8_t>(code));
        std::copy(record.begin(), record.end(), state.RadioImage.begin() + image::kModelRecord);
        state.RadioImage[option::kBandExtension] = static_cast<uint8_t>(option);
        RecordingWorkbench workbench;
        workbench.state = &state;
        radiolink::refreshPagesAfterRead(state, workbench);
        QCOMPARE(state.WorkingUpperMHz, working);
        // Identification alone (File Open of the same data) shows the nominal limit.
        analyseModel(state);
        QCOMPARE(state.WorkingUpperMHz, state.BandUpperMHz);
    }
};
KORVA_TEST(RefreshAfterReadTest);

#include "programming_link_test.moc"
