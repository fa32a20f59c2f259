#pragma once
// One transfer with the radio without a window: the application's own ProgrammingLink on the
// real serial port (through the tracing port), a QTimer for its replies, and a host that
// prints progress and answers the link's questions the way a script wants them answered:
//   - "Check connection! Retry or cancel?": after the 11 entry attempts of a round, Retry
//     until timeoutRounds rounds have failed; after a lost or wrong reply in the middle of
//     the transfer (or a read that left a block out), Retry restarts it from the handshake
//     up to `restarts` times; a failed port is given up at once;
//   - "Frequency band is different, Overwrite?": Cancel (the link sends 'E') unless the model
//     mismatch was accepted;
//   - a message (the port does not open): noted as the reason.
// SIGINT, SIGTERM and SIGHUP end the transfer between two events: the port closes and no 'E' is
// sent, as when the window's Cancel is pressed.
// Every transfer keeps its automatic backup (the image read, the bytes about to be written,
// the data read for a comparison) as the window's transfers do.
#include <QElapsedTimer>
#include <QEventLoop>
#include <QString>
#include <memory>

#include "cli/port_choice.h"
#include "cli/progress.h"
#include "cli/tracing_port.h"
#include "core/careful_files.h"
#include "core/global_state.h"
#include "link/programming_link.h"
#include "link/qt_link_timer.h"
#include "platform/message_boxes.h"

class QtSerialPort;

namespace cli {

struct LinkSetup {
    PortChoice port;
    ReadOnlySettings* settings = nullptr;
    files::StreamFileWriter* trace = nullptr;  // nullptr: no trace
    const QElapsedTimer* clock = nullptr;
    int timeoutRounds = 1;
    int restarts = 2;
    bool acceptModelMismatch = false;
    ProgressPrinter* progress = nullptr;
};

struct TransferResult {
    int status = 0;  // kSuccess, kRadioFailed, kInputRefused (model refused) or 128 + signal
    QString reason;  // one line when it failed
    bool succeeded() const { return status == 0; }
};

class RadioSession : private radiolink::LinkHost, private MessageBoxes {
public:
    explicit RadioSession(const LinkSetup& setup);
    ~RadioSession() override;
    RadioSession(const RadioSession&) = delete;
    RadioSession& operator=(const RadioSession&) = delete;

    // The whole-image read (64 blocks); image takes the 1024 bytes only when it succeeds.
    // record is the software record kept with the read's backup.
    TransferResult read(ImageBytes& image, const SoftwareRecord& record);
    // The whole-image read for a comparison: nothing but the radio's data (and the
    // comparison's backup).
    TransferResult scratchRead(ImageBytes& image);
    // The whole-image write (48 blocks) of the image with the VOX level nibble cleared;
    // with newPasswordPending the 0x2F0 frame carries newPassword. record is the file's
    // software record (its programming password goes with the write's backup). With
    // verify, the write is read back and compared; verifyOutcome() tells how that went,
    // the result stays the write's own.
    TransferResult write(const ImageBytes& image, const SoftwareRecord& record,
                         bool newPasswordPending, const QString& newPassword, bool verify);
    const radiolink::VerifyOutcome& verifyOutcome() const { return link_->verifyOutcome(); }

private:
    enum class Kind { Read, ScratchRead, Write };
    TransferResult run(Kind kind);
    void interrupted(int signalNumber);
    QString whereItStopped() const;

    // radiolink::LinkHost
    void setCaption(const QString&) override {}
    void showProgress(double fraction, const QString& text) override;
    void finish(bool succeeded) override;
    void blockingWait(int ms) override;
    // MessageBoxes
    BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;

    LinkSetup setup_;
    GlobalState state_;
    std::unique_ptr<QtSerialPort> serial_;
    std::unique_ptr<TracingPort> tracing_;
    radiolink::QtLinkTimer timer_;
    std::unique_ptr<radiolink::ProgrammingLink> link_;
    QEventLoop loop_;

    bool finished_ = false;
    bool succeeded_ = false;
    bool inTimeout_ = false;
    bool verifyShown_ = false;  // the progress shows the read-back pass
    bool newPasswordPending_ = false;
    QString newPassword_;
    int questions_ = 0;     // check-connection questions of the entry
    int restartsDone_ = 0;  // transfers started again after a reply went astray
    bool modelRefused_ = false;
    int signal_ = 0;
    bool signalWhileVerifying_ = false;
    QString reason_;
};

// The reason lines of a message the link shows, joined into one line: its first line (the
// window's advice to choose another port) is left out, and so is the device before the
// system's reason, since the line names the port already.
QString oneLineReason(const QString& message, const QString& device);

}  // namespace cli
