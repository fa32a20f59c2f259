/*
 * Runs one transfer by driving the application's ProgrammingLink from a local event loop. The
 * constructor wraps the serial port in a TracingPort and builds the link over it, with this object
 * as the link's host. read, scratchRead and write load the transfer's data into state_ and call
 * run(). run() starts the link and spins loop_ until finish() or interrupted() quits it. While the
 * transfer runs, the link calls back into showProgress, finish and show. The answers show() gives,
 * and the reason it records in reason_, decide whether the link retries and what the returned
 * TransferResult says.
 */
#include "cli/radio_session.h"

#include <QThread>

#include "cli/interrupts.h"
#include "cli/report.h"
#include "core/data_files.h"
#include "core/radio_image.h"
#include "platform/platform.h"
#include "platform/serial/qt_serial_port.h"
#include "safety/backup_store.h"

namespace cli {

// Members are built in declaration order, so serial_ exists before tracing_ wraps it, and both
// exist before link_ is made over them in the body.
RadioSession::RadioSession(const LinkSetup& setup)
    : setup_(setup),
      serial_(std::make_unique<QtSerialPort>(*setup.settings)),
      tracing_(std::make_unique<TracingPort>(*serial_, setup.trace, *setup.clock)),
      timer_([this]() {
          // The flag is true only while a timer tick runs, so a question asked from inside the
          // tick is reported by whereItStopped as "no reply" rather than "wrong reply".
          inTimeout_ = true;
          link_->timerTick();
          inTimeout_ = false;
      }) {
    state_.EnglishMode = globalState().EnglishMode;
    state_.DecimalSeparator = QStringLiteral(".");
    state_.ComPortNumber = setup.port.number;
    // The private base is converted here, inside the class, because outside code cannot reach
    // LinkHost.
    radiolink::LinkHost& host = *this;
    link_ = std::make_unique<radiolink::ProgrammingLink>(state_, *tracing_, timer_, host);
    link_->setBackups(&safety::backups());
}

// The link is released before the tracing port it writes through, and both go before the serial
// port they depend on.
RadioSession::~RadioSession() {
    link_.reset();
    tracing_.reset();
}

TransferResult RadioSession::read(ImageBytes& image, const SoftwareRecord& record) {
    state_.TransferIsRead = true;
    state_.SoftwareData = record;
    analyseSoftwareData(state_);
    // If the read fails, image stays exactly as the caller passed it.
    const TransferResult result = run(Kind::Read);
    if (result.succeeded()) image = state_.RadioImage;
    return result;
}

TransferResult RadioSession::scratchRead(ImageBytes& image) {
    state_.TransferIsRead = true;
    const TransferResult result = run(Kind::ScratchRead);
    // The scratch image comes from the link, not state_.RadioImage, so a comparison read leaves
    // the session's image untouched.
    if (result.succeeded()) image = link_->scratchImage();
    return result;
}

TransferResult RadioSession::write(const ImageBytes& image, const SoftwareRecord& record,
                                   bool newPasswordPending, const QString& newPassword,
                                   bool verify) {
    state_.TransferIsRead = false;
    state_.RadioImage = image;
    state_.SoftwareData = record;
    analyseSoftwareData(state_);
    // These are stored because run() passes them to startWrite().
    newPasswordPending_ = newPasswordPending;
    newPassword_ = newPassword;
    link_->setVerifyAfterWrite(verify);
    return run(Kind::Write);
}

// Every per-transfer field is reset, so the retry counters, signal and reason of an earlier
// transfer on the same session do not carry over.
TransferResult RadioSession::run(Kind kind) {
    finished_ = false;
    succeeded_ = false;
    verifyShown_ = false;
    signalWhileVerifying_ = false;
    questions_ = 0;
    restartsDone_ = 0;
    modelRefused_ = false;
    signal_ = 0;
    reason_.clear();
    // The watch lasts only while run() executes; a signal in that time calls interrupted().
    InterruptWatch watch([this](int number) { interrupted(number); });
    // Message boxes the link raises come to show() until this is cleared after the transfer.
    platform::setMessages(this);
    link_->load();
    if (setup_.progress) {
        if (kind == Kind::Write)
            setup_.progress->begin(pick("write", "写入"), radiolink::kWriteEnd);
        else
            setup_.progress->begin(pick("read", "读取"), radiolink::kReadEnd);
    }
    switch (kind) {
        case Kind::Read:
            link_->startRead();
            break;
        case Kind::ScratchRead:
            link_->startScratchRead();
            break;
        case Kind::Write:
            link_->startWrite(newPasswordPending_, newPassword_);
            break;
    }
    // The start call may already have called finish(), for example when the port does not open.
    // Entering the loop then would wait forever, since nothing would quit it.
    if (!finished_) loop_.exec();
    if (setup_.progress) setup_.progress->end();
    link_->unload();
    platform::setMessages(nullptr);
    // fail() is used only to print this line, and its returned status is ignored. Newlines are
    // replaced so the warning stays on one line.
    const QString backupWarning = safety::backups().takeWarning(globalState().EnglishMode);
    if (!backupWarning.isEmpty())
        fail(kSuccess, pick("warning", "警告"),
             QString(backupWarning).replace(QLatin1Char('\n'), QLatin1Char(' ')));

    TransferResult result;
    // A signal outranks any other outcome: for example, signal 15 gives status 143.
    if (signal_ != 0) {
        result.status = kSignalStatusBase + signal_;
        result.reason = signalWhileVerifying_
                            ? pick(
                                  "interrupted by signal %1 during the read-back; the write "
                                  "completed but is not verified",
                                  "校验回读时被信号 %1 中断；写入已完成，但未校验")
                                  .arg(signal_)
                            : pick(
                                  "interrupted by signal %1; the transfer stopped between two "
                                  "frames and the port is closed",
                                  "被信号 %1 中断；传输在两帧之间停止，端口已关闭")
                                  .arg(signal_);
    } else if (!succeeded_) {
        // A refused model mismatch is reported as kInputRefused; every other failure is reported
        // as kRadioFailed.
        result.status = modelRefused_ ? kInputRefused : kRadioFailed;
        result.reason =
            reason_.isEmpty() ? pick("the transfer did not complete", "传输未完成") : reason_;
    }
    return result;
}

// A signal between two events: unless the transfer has already reached its end (only the
// closing tick is left), the link unloads as on Cancel: the port closes, no 'E' goes out.
void RadioSession::interrupted(int signalNumber) {
    if (finished_ || link_->closing()) return;
    signal_ = signalNumber;
    tracing_->comment(QStringLiteral("interrupted by signal %1").arg(signalNumber));
    // This is read before abandonVerify(), so the result can still say whether the write was
    // complete.
    signalWhileVerifying_ = link_->verifying();
    link_->abandonVerify();
    link_->unload();
    // Once signal_ is set, a later finish() cannot report success, because finish() also checks
    // signal_ == 0.
    finished_ = true;
    loop_.quit();
}

void RadioSession::showProgress(double fraction, const QString&) {
    if (!setup_.progress) return;
    // The first progress report of the read-back ends the write bar and starts a separate verify
    // bar, only once per transfer.
    if (link_->verifying() && !verifyShown_) {
        verifyShown_ = true;
        setup_.progress->end();
        setup_.progress->begin(pick("verify", "校验"), radiolink::kWriteEnd);
    }
    setup_.progress->update(fraction);
}

void RadioSession::finish(bool succeeded) {
    finished_ = true;
    succeeded_ = succeeded && signal_ == 0;
    loop_.quit();
}

// This sleeps the whole thread, so no timer or port event is handled during the wait.
void RadioSession::blockingWait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

QString RadioSession::whereItStopped() const {
    using radiolink::LinkState;
    const LinkState state = link_->state();
    if (state == LinkState::Idle || state == LinkState::EntrySent) {
        // Each question ends one round of kSilentRestarts + 1 entry attempts. For example, the
        // second question reports 2 × (kSilentRestarts + 1) attempts.
        const int attempts = (radiolink::kSilentRestarts + 1) * questions_;
        // Any byte received means the radio answered but rejected the entry; no bytes at all means
        // it was silent.
        if (tracing_->bytesReceived() > 0)
            return pick("the radio refuses the program-mode entry (%1 attempts)",
                        "对讲机拒绝编程模式进入命令（尝试 %1 次）")
                .arg(attempts);
        return pick("the radio does not answer the program-mode entry (%1 attempts)",
                    "对讲机不响应编程模式进入命令（尝试 %1 次）")
            .arg(attempts);
    }
    if (state == LinkState::IdRequested)
        return pick("the radio sent no identification", "对讲机没有发送识别信息");
    const int next = link_->nextAddress();
    // A next address of 0 means no block has been taken yet, so the failure came right after the
    // identification.
    if (next == 0)
        return inTimeout_ ? pick("no reply from the radio after its identification",
                                 "识别之后对讲机无应答")
                          : pick("wrong reply from the radio after its identification",
                                 "识别之后对讲机应答错误");
    // The reported block is the one before the next address, so it is the block whose reply
    // failed, printed as three hex digits.
    const QString block = QString::asprintf("0x%03X", next - radiolink::kBlockSize);
    return inTimeout_
               ? pick("no reply from the radio at block %1", "块 %1 处对讲机无应答").arg(block)
               : pick("wrong reply from the radio at block %1", "块 %1 处对讲机应答错误")
                     .arg(block);
}

// The answer is chosen by the button set, because that is the only part of the message box that
// identifies which question the link is asking.
BoxAnswer RadioSession::show(const QString&, const QString& text, BoxIcon, BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok:
            reason_ = oneLineReason(text, serial_->openFailure().device);
            return BoxAnswer::Ok;
        case BoxButtons::RetryCancel: {
            using radiolink::LinkState;
            const LinkState state = link_->state();
            const bool entry = state == LinkState::Idle || state == LinkState::EntrySent ||
                               state == LinkState::IdRequested;
            bool retry = false;
            // A missing block is checked first and shares the restart budget with mid-transfer
            // failures. With restarts = 2, the counter reads 0 and 1 on the two retries, and the
            // third failure cancels.
            if (link_->missingBlock() >= 0) {
                reason_ =
                    pick("the radio never sent the block at %1", "对讲机未发送地址 %1 的数据块")
                        .arg(QString::asprintf("0x%03X", link_->missingBlock()));
                retry = restartsDone_++ < setup_.restarts;
            } else if (!link_->portFailure().isEmpty()) {
                // A failed port is named by the link while it asks; it is given up.
                reason_ = pick("the port failed: %1", "端口故障：%1").arg(link_->portFailure());
            } else if (entry) {
                ++questions_;
                reason_ = whereItStopped();
                // This counts rounds, not attempts. With the default timeoutRounds of 1, the first
                // question raises questions_ to 1, 1 < 1 is false, and the transfer is cancelled
                // at once.
                retry = questions_ < setup_.timeoutRounds;
            } else {
                // A reply lost or wrong in the middle: the transfer starts again from the
                // handshake, as Retry does in the window.
                reason_ = whereItStopped();
                retry = restartsDone_++ < setup_.restarts;
            }
            if (retry) {
                tracing_->comment(QStringLiteral("retry: %1").arg(reason_));
                return BoxAnswer::Retry;
            }
            return BoxAnswer::Cancel;
        }
        case BoxButtons::OkCancel: {
            // The question is raised only when the file's model byte differs from the radio, so a
            // VHF image means the radio is UHF and the reverse.
            const bool imageVhf = state_.RadioImage[image::kModelByte] == image::kModelVhf;
            if (setup_.acceptModelMismatch) {
                if (setup_.progress) setup_.progress->end();  // the note gets a line of its own
                note(pick("the radio is %1, the file %2: writing anyway (--accept-model-mismatch)",
                          "对讲机为 %1，文件为 %2：仍然写入（--accept-model-mismatch）")
                         .arg(imageVhf ? QStringLiteral("UHF") : QStringLiteral("VHF"),
                              imageVhf ? QStringLiteral("VHF") : QStringLiteral("UHF")));
                return BoxAnswer::Ok;
            }
            reason_ = pick(
                          "the radio is %1 but the file is %2: refused, nothing written "
                          "(--accept-model-mismatch writes anyway)",
                          "对讲机为 %1 而文件为 %2：已拒绝，未写入任何数据"
                          "（--accept-model-mismatch 可强制写入）")
                          .arg(imageVhf ? QStringLiteral("UHF") : QStringLiteral("VHF"),
                               imageVhf ? QStringLiteral("VHF") : QStringLiteral("UHF"));
            modelRefused_ = true;
            return BoxAnswer::Cancel;
        }
        case BoxButtons::SaveDiscardCancel:
            // Cancel is the safe answer to any question not handled above.
            break;  // a question of the windows about unsaved changes; never asked here
    }
    return BoxAnswer::Cancel;
}

QString oneLineReason(const QString& message, const QString& device) {
    QStringList lines = message.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A one-line message is kept whole; only a longer message loses its first line.
    if (lines.size() > 1) lines.removeFirst();
    // The message names the device; the line names the port already.
    const QString prefix = device + QStringLiteral(": ");
    // For example, with device "/dev/ttyUSB0", the lines "Choose another port" and "/dev/ttyUSB0:
    // Permission denied" become "Permission denied".
    if (!device.isEmpty() && !lines.isEmpty() && lines.first().startsWith(prefix))
        lines.first().remove(0, prefix.size());
    return lines.join(QStringLiteral(" - "));
}

}  // namespace cli
