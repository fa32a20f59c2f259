#include "link/programming_link.h"

#include <algorithm>
#include <cmath>

#include "core/data_files.h"
#include "core/radio_image.h"
#include "core/workbench.h"
#include "platform/platform.h"
#include "platform/port_mapping.h"
#include "safety/backup_store.h"
#include "safety/image_comparison.h"

namespace radiolink {

namespace {

uint8_t byteAt(const QByteArray& bytes, int index) {
    return index < bytes.size() ? static_cast<uint8_t>(bytes[index]) : 0;
}

}  // namespace

ProgrammingLink::ProgrammingLink(GlobalState& state, SerialPort& port, LinkTimer& timer,
                                 LinkHost& host)
    : global_(state), port_(port), timer_(timer), host_(host) {}

ProgrammingLink::~ProgrammingLink() { port_.setListener(nullptr); }

void ProgrammingLink::load() {
    retryCount_ = 0;
    promptOpen_ = false;
    port_.setListener(this);
    port_.setPortNumber(global_.ComPortNumber);
    port_.setSettings(QString::fromLatin1(kPortSettings));
    port_.setReceiveThreshold(0);
    global_.TransferSucceeded = false;
    closing_ = false;
    state_ = LinkState::Idle;
}

void ProgrammingLink::startRead() {
    reading_ = true;
    scratchRead_ = false;
    start(pick("Read data from radio", "从对讲机读取数据"));
}

void ProgrammingLink::startScratchRead() {
    reading_ = true;
    scratchRead_ = true;
    start(pick("Read data from radio", "从对讲机读取数据"));
}

void ProgrammingLink::startWrite(bool newPasswordPending, const QString& newPassword) {
    reading_ = false;
    verifying_ = false;
    writeBackedUp_ = false;
    verify_ = VerifyOutcome();
    newPasswordPending_ = newPasswordPending;
    newPassword_ = newPassword;
    global_.RadioImage[option::kVox] &= static_cast<uint8_t>(~option::kVoxLevelBits);
    start(pick("Write data into radio", "往对讲机写入数据"));
}

void ProgrammingLink::start(const QString& caption) {
    state_ = LinkState::Idle;
    missingBlock_ = -1;
    awaitingReply_ = true;
    if (!port_.isOpen() && !openPort()) return;
    host_.setCaption(caption);
    timerIntervalMs_ = kReplyTimeoutMs;
    armTimer();
    sendEntryFrame();
}

// The exchange begins again from the handshake; the block phase will begin again at the
// first block. A port lost on the way is opened again.
void ProgrammingLink::restart() {
    if (verifying_ && !port_.isOpen()) {
        endVerify(VerifyOutcome::Status::NotVerified,
                  pick(global_, "the port is closed", "端口已关闭"));
        return;
    }
    state_ = LinkState::Idle;
    missingBlock_ = -1;
    awaitingReply_ = true;
    if (!port_.isOpen() && !openPort()) return;
    timerIntervalMs_ = kReplyTimeoutMs;
    armTimer();
    sendEntryFrame();
}

bool ProgrammingLink::openPort() {
    if (port_.open()) return true;
    questions().show(QString::fromLatin1(kAppTitle), portOpenFailureMessage(port_.openFailure()),
                     BoxIcon::Error, BoxButtons::Ok);
    closeSoon();
    return false;
}

void ProgrammingLink::sendEntryFrame() {
    state_ = LinkState::EntrySent;
    port_.setReceiveThreshold(1);
    port_.discardInput();
    write(QByteArray(kEntryFrame, kEntryFrameSize));
}

void ProgrammingLink::receiveEvent(int eventCode) {
    if (eventCode != kReceiveData) return;
    const QByteArray reply = port_.readAll();
    // Once the transfer is over, or while a question is on screen, late replies are read
    // and dropped: they must neither stop the closing tick nor carry the exchange on
    // behind the question.
    if (closing_ || promptOpen_) return;
    awaitingReply_ = false;
    timer_.stop();

    switch (state_) {
        case LinkState::Idle:
            break;
        case LinkState::EntrySent:
            if (byteAt(reply, 0) == kAck) {
                state_ = LinkState::IdRequested;
                port_.setReceiveThreshold(kIdentificationSize);
                write(kIdentify);
                awaitingReply_ = true;
                armTimer();
            } else {
                failedEntryAttempt();
            }
            break;
        case LinkState::IdRequested:
            handleIdentification(reply);
            break;
        case LinkState::AwaitingAck:
            if (byteAt(reply, 0) == kAck)
                blockStep();
            else
                wrongReply();
            break;
        case LinkState::AwaitingBlock:
            if (byteAt(reply, 0) == kDataBlock && storeBlock(reply)) {
                state_ = LinkState::AwaitingAck;
                port_.setReceiveThreshold(1);
                write(kAck);
                awaitingReply_ = true;
                armTimer();
                retryCount_ = kSilentRestarts;
            } else {
                wrongReply();
            }
            break;
    }
}

void ProgrammingLink::failedEntryAttempt() {
    if (verifying_) {
        // The radio may still be in its pause after the write: a few more tries at the entry,
        // then the read-back is given up. No question: the write itself has succeeded.
        const bool entering = state_ == LinkState::EntrySent || state_ == LinkState::IdRequested;
        if (entering && ++verifyAttempts_ < kVerifyEntryAttempts)
            restart();
        else
            endVerify(VerifyOutcome::Status::NotVerified,
                      pick(global_, "the radio did not answer", "对讲机无应答"));
        return;
    }
    ++retryCount_;
    if (retryCount_ <= kSilentRestarts) {
        restart();
        return;
    }
    retryCount_ = 0;
    askCheckConnection();
}

void ProgrammingLink::wrongReply() {
    if (verifying_) {
        endVerify(VerifyOutcome::Status::NotVerified,
                  pick(global_, "the radio answered wrongly", "对讲机应答错误"));
        return;
    }
    askCheckConnection();
}

// The check-connection question. Retry begins the exchange again with a fresh count of
// silent restarts; Cancel closes the port and then the window.
void ProgrammingLink::askCheckConnection(const QString& detail, const QString& portFailure) {
    timer_.stop();
    promptOpen_ = true;
    portFailure_ = portFailure;
    QString text = pick("Check connection!Retry or cancel?", "检测连接！重试或取消？");
    // The second line names what went wrong (the port's failure, a block never sent) or the
    // port and its device, and what to check.
    const QString what =
        detail.isEmpty() ? portDisplayName(global_.ComPortNumber, port_.devicePath()) : detail;
    const QString advice =
        detail.isEmpty()
            ? pick(global_, ": the radio must be switched on and the cable seated in it and in the computer.",
                   "：对讲机须已开机，写频线两端须插好。")
            : pick(global_, " The radio must be switched on and the cable seated in it and in the computer.",
                   "对讲机须已开机，写频线两端须插好。");
    text += QLatin1Char('\n') + what + advice;
    const BoxAnswer answer = questions().show(QString::fromLatin1(kAppTitle), text,
                                                       BoxIcon::Error, BoxButtons::RetryCancel);
    promptOpen_ = false;
    if (answer == BoxAnswer::Retry) {
        retryCount_ = 0;
        restart();
    } else {
        port_.close();
        closeSoon();
    }
}

void ProgrammingLink::handleIdentification(const QByteArray& reply) {
    if (verifying_ && byteAt(reply, kIdModelByte) != writtenModel_) {
        write(kEnd);
        endVerify(VerifyOutcome::Status::NotVerified,
                  pick(global_, "a radio of another model answered", "应答的是另一型号的对讲机"));
        return;
    }
    if (!reading_ && !verifying_) writtenModel_ = byteAt(reply, kIdModelByte);
    state_ = LinkState::AwaitingAck;
    uint8_t answer = kAck;
    if (!reading_ && !verifying_ && !modelCheckPasses(reply)) {
        answer = kEnd;
        closing_ = true;
    }
    const bool special = byteAt(reply, kIdSpecialByte) != kNoSpecialCode;
    if (scratchRead_ && reading_)
        scratchSpecial_ = special;
    else if (!closing_ && !verifying_)
        global_.SpecialCodeAllowed = special;
    setRange();
    write(answer);
    if (closing_) {
        port_.close();
        timerIntervalMs_ = kCloseAfterFailureMs;
        armTimer();
    } else {
        port_.setReceiveThreshold(1);
        awaitingReply_ = true;
        armTimer();
        retryCount_ = kSilentRestarts;
    }
}

// Before a write: a VHF image into a UHF radio, or the other way round, is written only
// when the user agrees. Different bands of the same kind pass without a question.
bool ProgrammingLink::modelCheckPasses(const QByteArray& identification) {
    const bool radioVhf = byteAt(identification, kIdModelByte) == image::kModelVhf;
    const bool imageVhf = global_.RadioImage[image::kModelByte] == image::kModelVhf;
    if (radioVhf == imageVhf) return true;
    promptOpen_ = true;
    const BoxAnswer answer = questions().show(
        QString::fromLatin1(kAppTitle),
        pick("Frequency band is different,Overwrite?", "与机器频段不同,是否覆盖？"),
        BoxIcon::Warning, BoxButtons::OkCancel);
    promptOpen_ = false;
    return answer == BoxAnswer::Ok;
}

void ProgrammingLink::setRange() {
    nextHigh_ = 0;
    nextLow_ = 0;
    received_ = global_.RadioImage;
    stored_.reset();
    if (!reading_ && !verifying_) written_ = QByteArray(kWriteEnd, '\0');
    const int end = reading_ ? kReadEnd : kWriteEnd;
    endHigh_ = end / 256;
    endLow_ = end % 256;
}

void ProgrammingLink::showProgress(int doneBytes) {
    const double total = reading_ ? kReadEnd : kWriteEnd;
    const double fraction = std::min(1.0, doneBytes / total);
    host_.showProgress(fraction, progressText(fraction, verifying_));
}

// An acknowledgement arrived: request or send the next block, or end the transfer after
// the last one; then show the progress up to that block. The radio gets its next frame
// before the window does any work.
void ProgrammingLink::blockStep() {
    const int done = nextAddress();
    if (nextHigh_ >= endHigh_ && nextLow_ >= endLow_) {
        endOfTransfer(done);
        return;
    }
    QByteArray frame;
    frame.append(static_cast<char>(requesting() ? kReadRequest : kDataBlock));
    frame.append(static_cast<char>(nextHigh_));
    frame.append(static_cast<char>(nextLow_));
    frame.append(static_cast<char>(kBlockLength));
    if (requesting()) {
        state_ = LinkState::AwaitingBlock;
        port_.setReceiveThreshold(kBlockFrameSize);
    } else {
        const int address = nextAddress();
        for (int j = 0; j < kBlockSize; ++j)
            frame.append(static_cast<char>(global_.RadioImage[address + j]));
        if (newPasswordPending_ && address >= kNewPasswordBlock && address < kWriteEnd) {
            uint8_t codes[image::kPasswordSize];
            passwordToBytes(newPassword_, codes, image::kPasswordSize);
            for (int j = 0; j < image::kPasswordSize; ++j)
                frame[kBlockHeaderSize + j] = static_cast<char>(codes[j]);
        }
        written_.replace(address, kBlockSize, frame.mid(kBlockHeaderSize));
        if (!writeBackedUp_) backUpWrite();
    }
    write(frame);
    nextLow_ += kBlockSize;
    if (nextLow_ >= 256) {
        nextHigh_ += 1;
        nextLow_ -= 256;
    }
    awaitingReply_ = true;
    armTimer();
    retryCount_ = kSilentRestarts;
    showProgress(done);
}

// A data block goes at the address it carries into the copy of the image the read fills;
// the image itself takes the copy only when the read completes, so that a failed read
// leaves it as the pages show it. A block that would reach past the end is refused.
bool ProgrammingLink::storeBlock(const QByteArray& reply) {
    if (reply.size() < kBlockFrameSize) return false;
    const int address = byteAt(reply, 1) * 256 + byteAt(reply, 2);
    if (address + kBlockSize > image::kSize) return false;
    // The read-back must see every block it asked for where it asked for it.
    if (verifying_ && address != nextAddress() - kBlockSize) return false;
    for (int j = 0; j < kBlockSize; ++j) {
        received_[address + j] = byteAt(reply, kBlockHeaderSize + j);
        stored_.set(static_cast<size_t>(address + j));
    }
    return true;
}

// The address of the first block of 0x000..0x3F0 a read left without data, -1 when the
// radio filled all of them.
int ProgrammingLink::firstBlockNeverStored() const {
    for (int address = 0; address < kReadEnd; ++address)
        if (!stored_.test(static_cast<size_t>(address))) return address - address % kBlockSize;
    return -1;
}

void ProgrammingLink::endOfTransfer(int doneBytes) {
    // Every request was answered, but a read is complete only when every block holds the
    // radio's data: otherwise the image would keep bytes the radio never sent. It fails
    // like a wrong reply, and Retry starts again.
    if (reading_) {
        missingBlock_ = firstBlockNeverStored();
        if (missingBlock_ >= 0) {
            const QString address = QString::asprintf("0x%03X", missingBlock_);
            askCheckConnection(pick(global_, "The radio never sent the block at %1.",
                                    "对讲机未发送地址 %1 的数据块。")
                                   .arg(address));
            return;
        }
    }
    write(kEnd);
    if (reading_ && !scratchRead_) global_.RadioImage = received_;
    showProgress(doneBytes);
    host_.blockingWait(kEndWaitMs);
    if (reading_) backUpRead();
    if (verifying_ || (!reading_ && verifyAfterWrite_)) {
        if (!verifying_) {
            beginVerify();
            return;
        }
        const QStringList regions =
            safety::differingRegions(reinterpret_cast<const uint8_t*>(written_.constData()),
                                     received_.data(), kWriteEnd, global_.EnglishMode);
        verify_.regions = regions;
        endVerify(regions.isEmpty() ? VerifyOutcome::Status::Verified
                                    : VerifyOutcome::Status::Differs);
        return;
    }
    port_.close();
    closing_ = true;
    global_.TransferSucceeded = true;
    timerIntervalMs_ = kCloseAfterSuccessMs;
    armTimer();
}

// The write has completed; the radio had its pause after the 'E'. The read-back enters
// programming mode again in the same port session.
void ProgrammingLink::beginVerify() {
    global_.TransferSucceeded = true;
    verifying_ = true;
    verifyAttempts_ = 0;
    host_.showProgress(0.0, progressText(0.0, true));
    state_ = LinkState::Idle;
    awaitingReply_ = true;
    timerIntervalMs_ = kReplyTimeoutMs;
    armTimer();
    sendEntryFrame();
}

// The read-back is over, one way or the other; the write's success stands.
void ProgrammingLink::endVerify(VerifyOutcome::Status status, const QString& reason) {
    timer_.stop();
    verifying_ = false;
    verify_.status = status;
    verify_.reason = reason;
    if (status == VerifyOutcome::Status::NotVerified && port_.isOpen() &&
        (state_ == LinkState::AwaitingAck || state_ == LinkState::AwaitingBlock))
        write(kEnd);  // leave the radio out of programming mode
    port_.close();
    awaitingReply_ = false;
    closing_ = true;
    global_.TransferSucceeded = true;
    timerIntervalMs_ = kCloseAfterSuccessMs;
    armTimer();
}

void ProgrammingLink::abandonVerify() {
    if (!verifying_) return;
    timer_.stop();
    verifying_ = false;
    verify_.status = VerifyOutcome::Status::NotVerified;
    verify_.reason = pick(global_, "cancelled", "已取消");
}

void ProgrammingLink::backUpRead() {
    if (scratchRead_) scratch_ = received_;
    if (!backups_) return;
    backups_->save(scratchRead_ ? safety::BackupKind::Compare : safety::BackupKind::Read, received_,
                   safety::recordForSaving(global_));
}

// The image about to be written (the VOX level already cleared) with the record as it goes
// with this write's passwords.
void ProgrammingLink::backUpWrite() {
    writeBackedUp_ = true;
    if (!backups_) return;
    backups_->save(safety::BackupKind::Write, global_.RadioImage,
                   safety::encodeRecord(global_.SoftwareData, global_.ProgramPassword, newPassword_,
                                        newPasswordPending_));
}

void ProgrammingLink::timerTick() {
    timer_.stop();
    if (closing_) {
        closingStep();
    } else if (awaitingReply_ && !promptOpen_) {
        failedEntryAttempt();
    }
}

bool ProgrammingLink::completeBeforeClose() {
    if (!closing_ || !global_.TransferSucceeded) return false;
    timer_.stop();
    closingStep();
    return true;
}

void ProgrammingLink::closingStep() {
    closing_ = false;
    const bool succeeded = global_.TransferSucceeded;
    global_.TransferSucceeded = false;
    host_.finish(succeeded);
}

// The port failed under the transfer (cable pulled, write error); it is closed already.
// A running transfer asks the check-connection question once; Retry opens the port again.
void ProgrammingLink::portFailed(const QString& device, const QString& reason) {
    if (closing_ || promptOpen_) return;
    if (verifying_) {
        endVerify(VerifyOutcome::Status::NotVerified, QStringLiteral("%1: %2").arg(device, reason));
        return;
    }
    if (state_ == LinkState::Idle && !awaitingReply_) return;
    awaitingReply_ = false;
    const QString failure = QStringLiteral("%1: %2").arg(device, reason);
    askCheckConnection(failure + pick(global_, ".", "。"), failure);
}

void ProgrammingLink::unload() {
    timer_.stop();
    closing_ = false;
    port_.close();
    global_.TransferSucceeded = false;
    global_.TransferIsRead = false;
}

void ProgrammingLink::closeSoon() {
    closing_ = true;
    timerIntervalMs_ = kCloseAfterFailureMs;
    armTimer();
}

MessageBoxes& ProgrammingLink::questions() const {
    return questions_ ? *questions_ : platform::messages();
}

void ProgrammingLink::armTimer() { timer_.start(timerIntervalMs_); }

void ProgrammingLink::write(const QByteArray& bytes) { port_.write(bytes); }

QString progressText(double fraction, bool verifying) {
    const int percent = static_cast<int>(std::floor(fraction * 100.0 + 0.5));
    const QString digits = percent == 0 ? QString() : QString::number(percent);
    return (verifying ? pick("Verify:", "校验:") : pick("Complete:", "完成进度:")) + digits +
           QLatin1Char('%');
}

QString portHolderText(const QList<PortHolder>& holders) {
    QStringList parts;
    for (const PortHolder& holder : holders)
        parts << pick(QStringLiteral("%1 (process %2)"), QStringLiteral("%1（进程 %2）"))
                     .arg(holder.program.isEmpty() ? QStringLiteral("?") : holder.program)
                     .arg(holder.pid);
    return parts.join(QStringLiteral(", "));
}

QString portHolderAdvice(const QString& program) {
    if (program == QLatin1String("brltty"))
        return pick(
            "a braille display driver took the cable: remove the package brltty "
            "(sudo apt remove brltty) or, if you use a braille display, stop it while "
            "programming (sudo systemctl stop brltty).",
            "盲文显示器驱动程序占用了编程线：请卸载软件包 brltty（sudo apt remove "
            "brltty），如果您使用盲文显示器，请在编程时将其停止（sudo systemctl stop "
            "brltty）。");
    if (program == QLatin1String("gpsd"))
        return pick(
            "the GPS service took the cable: stop it while programming (sudo systemctl "
            "stop gpsd.socket gpsd) or remove the package gpsd.",
            "GPS 服务占用了编程线：请在编程时将其停止（sudo systemctl stop gpsd.socket "
            "gpsd），或卸载软件包 gpsd。");
    if (program == QLatin1String("ModemManager"))
        return pick(
            "ModemManager is trying the cable as a modem: install this program's "
            "package (its udev rule keeps ModemManager away from programming cables), "
            "wait a minute, or stop it (sudo systemctl stop ModemManager).",
            "ModemManager 正把编程线当作调制解调器检测：请安装本程序的软件包（其 udev "
            "规则让 ModemManager 不再检测编程线），稍等一分钟，或将其停止（sudo "
            "systemctl stop ModemManager）。");
    return QString();
}

namespace {

// Whether the udev rule that opens the usual cables without a group is installed.
QString udevRuleLine(const SerialOpenFailure& failure) {
    if (failure.udevRuleInstalled)
        return pick(
            "The udev rule 70-korva77.rules is installed, but it opens only the usual "
            "cables, and only for the person at the desktop; a cable plugged in before "
            "it was installed must be plugged in again.",
            "udev 规则 70-korva77.rules 已安装，但它只为坐在电脑前的用户打开常见的编程线；"
            "安装之前插入的编程线需要重新插入。");
    return pick(
        "The udev rule 70-korva77.rules is not installed: the korva77 package installs "
        "it, and the usual programming cables then open without joining a group.",
        "udev 规则 70-korva77.rules 未安装：安装 korva77 软件包即可安装它，之后常见的"
        "编程线无需加入用户组即可打开。");
}

// The programs that hold the port, and what to do about the known ones.
QStringList holderLines(const SerialOpenFailure& failure) {
    QStringList lines;
    if (failure.holders.isEmpty()) return lines;
    const QString holders = portHolderText(failure.holders);
    lines << (failure.holdersSeen
                  ? pick(QStringLiteral("It is held by %1."), QStringLiteral("占用它的是 %1。"))
                        .arg(holders)
                  : pick(QStringLiteral("Running, and known to take programming cables: %1."),
                         QStringLiteral("正在运行且常会占用编程线的程序：%1。"))
                        .arg(holders));
    QStringList advised;
    for (const PortHolder& holder : failure.holders) {
        const QString advice = portHolderAdvice(holder.program);
        if (advice.isEmpty() || advised.contains(holder.program)) continue;
        advised << holder.program;
        lines << QStringLiteral("%1: %2").arg(holder.program, advice);
    }
    return lines;
}

}  // namespace

QString portOpenFailureMessage(const SerialOpenFailure& failure) {
    QStringList lines;
    lines << pick("Please reselect COM port!", "请重新选择端口！");
    const QString port = portName(failure.portNumber);
    const QString device = failure.device;
    const QString where =
        failure.reason.isEmpty() ? device : QStringLiteral("%1: %2").arg(device, failure.reason);
    switch (failure.cause) {
        case SerialOpenCause::NoDevice:
            lines << pick(QStringLiteral("%1 has no device. Add \"%1=<device path>\" under "
                                         "[Ports] in ~/.config/Zorvek/KORVA-77.conf.")
                              .arg(port),
                          QStringLiteral("%1 没有对应的设备。请在 ~/.config/Zorvek/KORVA-77.conf "
                                         "的 [Ports] 中加入 \"%1=<设备路径>\"。")
                              .arg(port));
            break;
        case SerialOpenCause::NotFound:
            lines << where;
            lines << pick("Is the programming cable plugged in?", "编程线是否已连接？");
            lines << holderLines(failure);
            break;
        case SerialOpenCause::NoAccess: {
            const QString command =
                QStringLiteral("sudo usermod -aG %1 %2")
                    .arg(failure.group,
                         failure.user.isEmpty() ? QStringLiteral("$USER") : failure.user);
            lines << where;
            lines << pick(QStringLiteral("The port belongs to the group \"%1\". Join it with "
                                         "\"%2\", then log out and back in.")
                              .arg(failure.group, command),
                          QStringLiteral("该端口属于用户组 \"%1\"。请用 \"%2\" 加入该组，"
                                         "然后注销并重新登录。")
                              .arg(failure.group, command));
            lines << udevRuleLine(failure);
            break;
        }
        case SerialOpenCause::GroupNotActive:
            lines << where;
            lines << pick(QStringLiteral("You are in the group \"%1\", but this session "
                                         "started before you joined it: log out and back in.")
                              .arg(failure.group),
                          QStringLiteral("您已在用户组 \"%1\" 中，但当前登录会话开始于加入之前："
                                         "请注销并重新登录。")
                              .arg(failure.group));
            lines << udevRuleLine(failure);
            break;
        case SerialOpenCause::InUse:
            lines << where;
            lines << pick("The port is in use by another program. Close that program first.",
                          "该端口正被其他程序使用，请先关闭该程序。");
            lines << holderLines(failure);
            break;
        case SerialOpenCause::Other:
            lines << where;
            break;
    }
    return lines.join(QLatin1Char('\n'));
}

void refreshPagesAfterRead(GlobalState& state, Workbench& workbench) {
    workbench.AnalyseModel();
    applyWorkingLimitAfterRead(state);
    workbench.AnalyseChannelInformation();
    if (state.OptionPageOpen) workbench.AnalyseOption();
    if (state.KeyPageOpen) workbench.AnalyseKeySetting();
}

}  // namespace radiolink
