#pragma once
// The programming link with the radio: program-mode entry, identification, the block phase
// of the whole-image read (64 blocks 0x000..0x3F0) and write (48 blocks 0x000..0x2F0),
// timeouts, silent restarts and the check-connection question, the end of a transfer and
// its closing step.
//
// A plain class driven by events: start (Read or Write clicked), receive events and
// failures of the port, timer ticks. It acts through the serial port, a one-shot timer, the
// message boxes of platform::messages() and the window that shows it (LinkHost). It never
// waits, except the radio's own 200 ms after the final 'E'.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <bitset>
#include <cstdint>

#include "core/global_state.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

class Workbench;

namespace safety {
class BackupStore;
}

namespace radiolink {

// Bytes and limits of the protocol.
constexpr char kPortSettings[] = "9600,N,8,1";
constexpr char kEntryFrame[] = "QLAV462";  // sent as its seven character codes
constexpr int kEntryFrameSize = 7;
constexpr uint8_t kAck = 0x06;
constexpr uint8_t kIdentify = 0x02;
constexpr uint8_t kEnd = 0x45;          // 'E': end of programming, or refusal
constexpr uint8_t kReadRequest = 0x52;  // 'R'
constexpr uint8_t kDataBlock = 0x57;    // 'W', both the radio's data and a write block
constexpr uint8_t kBlockLength = 0x10;
constexpr int kBlockSize = 16;
constexpr int kIdentificationSize = 8;
constexpr int kIdModelByte = 1;    // identification byte with the radio's model code
constexpr int kIdSpecialByte = 3;  // '0' when the radio has no special CDCSS code
constexpr uint8_t kNoSpecialCode = 0x30;
constexpr int kReadRequestSize = 4;
constexpr int kBlockFrameSize = 20;  // 'W', address high, address low, 0x10, 16 bytes
constexpr int kBlockHeaderSize = 4;
constexpr int kReadEnd = 0x400;           // a read covers 0x000..0x3FF
constexpr int kWriteEnd = 0x300;          // a write covers 0x000..0x2FF
constexpr int kNewPasswordBlock = 0x2F0;  // the block carrying the radio's password

constexpr int kReplyTimeoutMs = 1000;
constexpr int kSilentRestarts = 10;
constexpr int kEndWaitMs = 200;
constexpr int kCloseAfterSuccessMs = 100;
constexpr int kCloseAfterFailureMs = 1;
// The read-back after a write gets the patience of a first entry: a radio that restarts when
// programming ends has about 11 s (one reply timeout each attempt) to come back.
constexpr int kVerifyEntryAttempts = kSilentRestarts + 1;

// Position in the exchange.
enum class LinkState {
    Idle = 0,           // nothing sent
    EntrySent = 1,      // program-mode entry string sent
    IdRequested = 2,    // identification requested
    AwaitingAck = 3,    // waiting for the radio's 0x06
    AwaitingBlock = 4,  // read request sent, waiting for the data block
};

// How the read-back after a write ended.
struct VerifyOutcome {
    enum class Status {
        Off,          // no read-back was asked for, or the write did not complete
        Verified,     // the radio holds exactly the bytes written
        Differs,      // it holds something else: regions names where
        NotVerified,  // the read-back could not run: reason says why
    };
    Status status = Status::Off;
    QStringList regions;  // "Channel 3", "Function setup", ... in the language of the state
    QString reason;       // "the radio did not answer", ...
};

// One-shot timer: start() (re)arms it for the interval, stop() disarms it; when it expires
// the owner calls ProgrammingLink::timerTick().
class LinkTimer {
public:
    virtual ~LinkTimer() = default;
    virtual void start(int intervalMs) = 0;
    virtual void stop() = 0;
};

// The window around the link.
class LinkHost {
public:
    virtual ~LinkHost() = default;
    // The caption once a transfer starts ("Read data from radio", ...).
    virtual void setCaption(const QString& caption) = 0;
    // Progress fraction 0..1 and its text ("Complete:50%").
    virtual void showProgress(double fraction, const QString& text) = 0;
    // The closing step: the transfer is over; succeeded tells whether it reached its end.
    // The window shows the outcome, refreshes the pages after a read and unloads.
    virtual void finish(bool succeeded) = 0;
    // The radio's pause after the final 'E'; blocks the caller.
    virtual void blockingWait(int ms) = 0;
};

class ProgrammingLink : public SerialPortListener {
public:
    // state: image, direction and outcome flags, port number; all must outlive the link.
    ProgrammingLink(GlobalState& state, SerialPort& port, LinkTimer& timer, LinkHost& host);
    ~ProgrammingLink() override;
    ProgrammingLink(const ProgrammingLink&) = delete;
    ProgrammingLink& operator=(const ProgrammingLink&) = delete;

    // Window load: counters cleared, port prepared (not opened, no receive events).
    void load();
    // Read clicked.
    void startRead();
    // Write clicked: clears the VOX level bits of byte 309, then starts. When
    // newPasswordPending, the block at 0x2F0 carries newPassword instead of the image's
    // programming password (the image itself is not changed).
    void startWrite(bool newPasswordPending, const QString& newPassword);
    // A write followed by a read-back: after the write's final 'E' and the radio's pause
    // the link enters programming mode again (up to kVerifyEntryAttempts tries), reads
    // 0x000..0x2F0 into a buffer of its own and compares it with the bytes sent. The write's
    // outcome is unchanged by it; verifyOutcome() tells the result. Set before startWrite.
    void setVerifyAfterWrite(bool on) { verifyAfterWrite_ = on; }
    // Read clicked for a comparison: the radio's memory goes into scratchImage(); the image,
    // the special-code flag and the pages stay as they are.
    void startScratchRead();
    // Backups of the image read, the bytes about to be written and the data read for a
    // comparison go to this store (none when nullptr). Set before starting.
    void setBackups(safety::BackupStore* store) { backups_ = store; }
    // The link's questions and messages go to boxes instead of platform::messages() (a lane
    // of a fleet run answers its own link's questions). nullptr: platform::messages().
    void setQuestions(MessageBoxes* boxes) { questions_ = boxes; }

    // The read-back is running (the write itself has completed).
    bool verifying() const { return verifying_; }
    const VerifyOutcome& verifyOutcome() const { return verify_; }
    // While the check-connection question is asked: the port's failure that caused it
    // ("/dev/ttyUSB0: the device was removed"), empty when the radio did not answer.
    const QString& portFailure() const { return portFailure_; }
    // The window closes during the read-back: it is reported as not verified.
    void abandonVerify();
    // The bytes the write sent to 0x000..0x2FF (the 0x2F0 block as sent) and what the
    // read-back found there.
    const QByteArray& writtenBytes() const { return written_; }
    const ImageBytes& scratchImage() const { return scratch_; }
    // The identification's special-code answer of the last scratch read.
    bool scratchSpecialCode() const { return scratchSpecial_; }

    // The window's timer expired.
    void timerTick();
    // The window is about to close (Cancel, Escape, the close box). A transfer that has
    // reached its end (the final 'E' sent, the image taken over after a read) is complete:
    // its closing step runs now rather than at the closing tick, so that the pages never
    // show an image other than the one in force. Returns true when it ran.
    bool completeBeforeClose();
    // Window unload: the port closes if it is still open; no 'E' is sent.
    void unload();

    // SerialPortListener
    void receiveEvent(int eventCode) override;
    void portFailed(const QString& device, const QString& reason) override;

    LinkState state() const { return state_; }
    int retryCount() const { return retryCount_; }
    bool promptOpen() const { return promptOpen_; }
    bool awaitingReply() const { return awaitingReply_; }
    bool closing() const { return closing_; }
    bool reading() const { return reading_; }
    int nextAddress() const { return nextHigh_ * 256 + nextLow_; }
    // After a read whose every request was answered but which left a block of the image
    // without data (the radio answered with other addresses): that block's address; -1
    // otherwise. Such a read fails like a wrong reply.
    int missingBlock() const { return missingBlock_; }
    int endAddress() const { return endHigh_ * 256 + endLow_; }

private:
    void start(const QString& caption);
    void restart();
    bool openPort();
    void sendEntryFrame();
    void failedEntryAttempt();
    void handleIdentification(const QByteArray& reply);
    bool modelCheckPasses(const QByteArray& identification);
    void setRange();
    void blockStep();
    bool storeBlock(const QByteArray& reply);
    int firstBlockNeverStored() const;
    void endOfTransfer(int doneBytes);
    void closingStep();
    void wrongReply();
    // detail: what went wrong, shown on the question's second line; portFailure: the port's
    // own failure (device and reason), which portFailure() then tells.
    void askCheckConnection(const QString& detail = QString(),
                            const QString& portFailure = QString());
    void closeSoon();
    void armTimer();
    void showProgress(int doneBytes);
    void write(const QByteArray& bytes);
    void write(uint8_t byte) { write(QByteArray(1, static_cast<char>(byte))); }
    bool requesting() const { return reading_ || verifying_; }
    void beginVerify();
    void endVerify(VerifyOutcome::Status status, const QString& reason = QString());
    void backUpRead();
    void backUpWrite();

    GlobalState& global_;
    QString portFailure_;  // the port's failure the check-connection question names
    SerialPort& port_;
    LinkTimer& timer_;
    LinkHost& host_;

    LinkState state_ = LinkState::Idle;
    int retryCount_ = 0;
    bool promptOpen_ = false;
    bool awaitingReply_ = false;
    bool closing_ = false;
    bool reading_ = true;
    bool newPasswordPending_ = false;
    QString newPassword_;
    int timerIntervalMs_ = kReplyTimeoutMs;
    int nextHigh_ = 0;
    int nextLow_ = 0;
    int endHigh_ = 0;
    int endLow_ = 0;
    ImageBytes received_{};  // the image a read fills, taken over when it completes
    std::bitset<kReadEnd> stored_;  // the bytes of received_ a data block has filled
    int missingBlock_ = -1;

    safety::BackupStore* backups_ = nullptr;
    MessageBoxes* questions_ = nullptr;
    MessageBoxes& questions() const;
    bool scratchRead_ = false;  // a read for a comparison: into scratch_ only
    bool scratchSpecial_ = true;
    ImageBytes scratch_{};
    bool verifyAfterWrite_ = false;
    bool verifying_ = false;
    bool writeBackedUp_ = false;
    int verifyAttempts_ = 0;
    uint8_t writtenModel_ = 0;  // identification byte 1 of the radio written to
    QByteArray written_;        // bytes sent to 0x000..0x2FF
    VerifyOutcome verify_;
};

// "Complete:" / "完成进度:" (for the read-back after a write "Verify:" / "校验:") and the
// fraction as a whole percentage without leading zeros ("Complete:%" at 0, "Complete:100%"
// at 1); halves round up.
QString progressText(double fraction, bool verifying = false);

// The message shown when the port does not open: "Please reselect COM port!" / "请重新选择
// 端口！", then the device and the system's reason, then what to do about it.
QString portOpenFailureMessage(const SerialOpenFailure& failure);

// The programs that hold a port: "brltty (process 812)", several joined with ", ".
QString portHolderText(const QList<PortHolder>& holders);
// What to do about a program known to take programming cables; "" for any other.
QString portHolderAdvice(const QString& program);

// After a successful read: the model from the image, then the band-extension rule (520 MHz
// with byte 300 = 1 on a 400 MHz band), then the channel page, and the function-setup and
// key pages when they are open.
void refreshPagesAfterRead(GlobalState& state, Workbench& workbench);

}  // namespace radiolink
