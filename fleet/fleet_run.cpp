/*
 * Drives several radio-programming lanes from one thread: each FleetLane owns a serial port, wraps
 * it in a Port that holds outgoing bytes during the radio's pause, and gives its ProgrammingLink a
 * Timer that stretches by that pause. The real port reports to the lane, which drains, forwards to
 * the link or ends the session, depending on its Phase. Per radio the lane seeks, reads, checks
 * the image, writes and verifies, then hands a LogEntry to FleetRun::record. In automatic mode it
 * probes until the radio is taken away and starts again. FleetRun numbers and counts the results,
 * keeps the batch quota by stopping idle lanes, and emits ended() once every lane has ended.
 */
#include "fleet/fleet_run.h"

#include <QDeadlineTimer>

#include "core/data_files.h"
#include "fleet/fleet_plan.h"
#include "platform/platform.h"
#include "safety/backup_store.h"

namespace fleet {

// The lane's view of its port, handed to the link: every call goes to the real port, but
// the port's events come to the lane first, which decides whether the link hears them (a
// Stop, the wait for a radio to be taken away).
//
// The radio's pause after 'E' is kept on the wire rather than by blocking: bytes the link
// writes during the pause are held and go out when it is over, so the other lanes, which
// share the thread, never wait for it.
class FleetLane::Port : public QObject, public SerialPort {
public:
    explicit Port(SerialPort& port) : port_(port) {
        // The pause is the radio's: it may run long by a tick, never short.
        release_.setSingleShot(true);
        release_.setTimerType(Qt::PreciseTimer);
        // release_ is the only thing that calls flush(), so held bytes leave only when it fires.
        QObject::connect(&release_, &QTimer::timeout, this, [this]() { flush(); });
    }
    // The link's listener is stored here, not passed to the real port, whose listener is the lane
    // (set in the constructor); the lane forwards events through link().
    void setListener(SerialPortListener* listener) override { link_ = listener; }
    SerialPortListener* link() const { return link_; }
    void setPortNumber(int number) override { port_.setPortNumber(number); }
    int portNumber() const override { return port_.portNumber(); }
    bool setSettings(const QString& settings) override { return port_.setSettings(settings); }
    void setReceiveThreshold(int bytes) override { port_.setReceiveThreshold(bytes); }
    int receiveThreshold() const override { return port_.receiveThreshold(); }
    bool open() override { return port_.open(); }
    SerialOpenFailure openFailure() const override { return port_.openFailure(); }
    // Held bytes are dropped, so a write queued before close() never reaches a port opened again
    // later.
    void close() override {
        held_.clear();
        port_.close();
    }
    bool isOpen() const override { return port_.isOpen(); }
    QString devicePath() const override { return port_.devicePath(); }
    // Bytes go out at once only when no pause runs and nothing is held; otherwise they queue
    // behind earlier held bytes to keep their order. Example: a 200 ms pause and a write 50 ms
    // later arm release_ for about 150 ms.
    void write(const QByteArray& bytes) override {
        if (quiet_.hasExpired() && held_.isEmpty()) {
            send(bytes);
            return;
        }
        held_ += bytes;
        if (!release_.isActive()) release_.start(int(quiet_.remainingTime()));
    }
    QByteArray readAll() override { return port_.readAll(); }
    void discardInput() override { port_.discardInput(); }

    // Nothing goes to the radio for ms milliseconds.
    void pause(int ms) { quiet_.setRemainingTime(ms); }
    // When bytes last went out to the radio.
    QElapsedTimer lastWrite() const { return lastWrite_; }
    // What is left of the pause, in milliseconds.
    int pauseLeft() const { return quiet_.hasExpired() ? 0 : int(quiet_.remainingTime()); }

private:
    // A timer may fire a little before the deadline; it is then rearmed for what is left plus 1
    // ms, so the pause is never cut short. Held bytes are discarded if the port has closed
    // meanwhile.
    void flush() {
        if (!quiet_.hasExpired()) {
            release_.start(int(quiet_.remainingTime()) + 1);
            return;
        }
        const QByteArray bytes = held_;
        held_.clear();
        if (!bytes.isEmpty() && port_.isOpen()) send(bytes);
    }
    // lastWrite_ is what the lane reads to date a radio's time on the line.
    void send(const QByteArray& bytes) {
        port_.write(bytes);
        lastWrite_.start();
    }

    SerialPort& port_;
    SerialPortListener* link_ = nullptr;
    // A zero deadline has already expired, so the first write goes straight out.
    QDeadlineTimer quiet_{0};
    QByteArray held_;
    QTimer release_;
    QElapsedTimer lastWrite_;
};

// The link's reply timer: a reply cannot come before the frame has gone out, so the time of
// a pause still running is added.
class FleetLane::Timer : public radiolink::LinkTimer {
public:
    Timer(Port& port, std::function<void()> onExpiry) : port_(port) {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::PreciseTimer);
        QObject::connect(&timer_, &QTimer::timeout, [onExpiry]() { onExpiry(); });
    }
    // Example: the link asks for 500 ms while 120 ms of pause remain, so the timer runs 620 ms.
    void start(int intervalMs) override { timer_.start(intervalMs + port_.pauseLeft()); }
    void stop() override { timer_.stop(); }

private:
    Port& port_;
    QTimer timer_;
};

namespace {
// How long a lane waits for the probe's answer before deciding the radio was taken away.
constexpr int kProbeIntervalMs = 1000;
}

// The initialisers rely on the header's member order: port_ wraps *serial_, and timer_ needs
// *port_.
FleetLane::FleetLane(FleetRun& run, int portNumber, const QString& name,
                     std::unique_ptr<SerialPort> port)
    : run_(run),
      name_(name),
      serial_(std::move(port)),
      port_(std::make_unique<Port>(*serial_)),
      timer_(std::make_unique<Timer>(*port_, [this]() { linkTimerExpired(); })) {
    state_.EnglishMode = run.settings().english;
    state_.ComPortNumber = portNumber;
    state_.DecimalSeparator = QStringLiteral(".");
    state_.SoftwareData = run.settings().planRecord;
    // The lane hears the real port first; the link is handed port_, so any listener it sets lands
    // in Port::link_.
    serial_->setListener(this);
    link_ = std::make_unique<radiolink::ProgrammingLink>(state_, *port_, *timer_,
                                                         static_cast<radiolink::LinkHost&>(*this));
    // The link's questions come to show(), which answers them without a user.
    link_->setQuestions(this);
    probeTimer_.setSingleShot(true);
    connect(&probeTimer_, &QTimer::timeout, this, [this]() { probeAnswered(); });
    status_ = pick(state_, "Waiting for a radio", "等待对讲机");
    tone_ = LaneTone::Waiting;
}

// The link goes before the port is detached and closed, so it no longer drives a port being shut.
FleetLane::~FleetLane() {
    probeTimer_.stop();
    link_->unload();
    link_.reset();
    serial_->setListener(nullptr);
    serial_->close();
}

void FleetLane::setStatus(const QString& text, LaneTone tone) {
    status_ = text;
    tone_ = tone;
    emit changed();
}

// Automatic mode begins seeking at once; manual mode waits for FleetRun::next().
void FleetLane::begin() {
    if (run_.settings().automatic) {
        startRadio();
    } else {
        phase_ = Phase::Waiting;
        setStatus(pick(state_, "Waiting for a radio", "等待对讲机"), LaneTone::Waiting);
    }
}

// A read begins; while no radio answers, the link's entry frame goes out once a second.
void FleetLane::startRadio() {
    // Checked before each radio, so a lane never starts one once the batch count is reached.
    if (stopRequested_ || run_.quotaReached()) {
        endLane(QString());
        return;
    }
    phase_ = Phase::Seeking;
    heardRadio_ = false;
    openFailed_ = false;
    reason_.clear();
    backupName_.clear();
    // "-" stands for no fingerprint; result() and FleetRun::record() treat it as an unknown radio.
    radioPrint_ = QStringLiteral("-");
    radioBand_.clear();
    progressPercent_ = -1;
    setStatus(pick(state_, "Waiting for a radio", "等待对讲机"), LaneTone::Waiting);
    link_->load();
    link_->startRead();
}

// Idle phases end at once. In Reading or Writing only the flag is set; receiveEvent or
// linkTimerExpired ends the session once the frame in flight is answered or times out.
void FleetLane::stop() {
    stopRequested_ = true;
    switch (phase_) {
        case Phase::Waiting:
        case Phase::Seeking:
        case Phase::AwaitingRemoval:
            endLane(QString());
            break;
        case Phase::Reading:
        case Phase::Writing:
            // The frame in flight is answered (or times out) first; see receiveEvent.
            setStatus(status_ + pick(state_, " - stopping", " - 正在停止"), tone_);
            break;
        case Phase::Stopping:
        case Phase::Ended:
            break;
    }
}

void FleetLane::receiveEvent(int eventCode) {
    // After a radio, any byte that arrives means it is still attached; probeAnswered acts on
    // answered_.
    if (phase_ == Phase::AwaitingRemoval) {
        if (eventCode == kReceiveData && !serial_->readAll().isEmpty()) answered_ = true;
        return;
    }
    if (phase_ == Phase::Ended || phase_ == Phase::Stopping) {
        serial_->readAll();
        return;
    }
    // The link waits for a reply or a prompt and is not already closing: the frame in flight has
    // just been answered.
    const bool linkBusy = !link_->closing() && (link_->awaitingReply() || link_->promptOpen());
    if (stopRequested_ && linkBusy && (phase_ == Phase::Reading || phase_ == Phase::Writing)) {
        serial_->readAll();
        endSession();
        return;
    }
    if (SerialPortListener* link = port_->link()) link->receiveEvent(eventCode);
    // Once the link has moved past Idle and EntrySent, a radio has answered, and only then does
    // the lane count as busy for the quota.
    if (phase_ == Phase::Seeking && link_->state() != radiolink::LinkState::Idle &&
        link_->state() != radiolink::LinkState::EntrySent) {
        // The radio answered the entry frame: from here on it is a radio of the batch.
        heardRadio_ = true;
        phase_ = Phase::Reading;
        // The radio's time on the line counts from the entry frame it answered.
        radioClock_ = port_->lastWrite();
        // No write was recorded, so the clock starts now.
        if (!radioClock_.isValid()) radioClock_.start();
        setStatus(pick(state_, "Reading 0%", "读取 0%"), LaneTone::Busy);
        // One more busy lane may reach the count, and then idle lanes are stopped.
        run_.checkQuota();
    }
}

void FleetLane::portFailed(const QString& device, const QString& reason) {
    // While waiting for removal, a failing port is taken as the radio gone, and seeking starts
    // again.
    if (phase_ == Phase::AwaitingRemoval) {
        // The port went away with the radio (a cable with the radio's own adapter).
        probeTimer_.stop();
        startRadio();
        return;
    }
    if (phase_ == Phase::Ended || phase_ == Phase::Stopping) return;
    if (SerialPortListener* link = port_->link()) link->portFailed(device, reason);
}

void FleetLane::linkTimerExpired() {
    // With Stop pending, a timeout ends the session instead of letting the link go on.
    if (stopRequested_ && (phase_ == Phase::Reading || phase_ == Phase::Writing) &&
        !link_->closing()) {
        endSession();
        return;
    }
    link_->timerTick();
}

// Stop with a radio on the lane: the frame in flight has had its answer (or its time); the
// session ends with 'E' and the port closes.
void FleetLane::endSession() {
    // The phase and verify state are taken before unload() resets the link. wroteSome holds once a
    // block may have reached the radio: the write is verifying, has passed address 0, or awaits an
    // ack.
    const Phase was = phase_;
    const bool verifying = link_->verifying();
    const bool wroteSome = was == Phase::Writing && (verifying || link_->nextAddress() > 0 ||
                                                     link_->state() == radiolink::LinkState::AwaitingAck);
    phase_ = Phase::Stopping;
    // 'E' goes on the real port, past any pause Port still holds.
    if (serial_->isOpen()) serial_->write(QByteArray(1, static_cast<char>(radiolink::kEnd)));
    link_->abandonVerify();
    link_->unload();
    if (was == Phase::Writing) {
        phase_ = Phase::Writing;
        // Each outcome is logged with its own text; a stop during a read logs nothing and just
        // ends the lane.
        if (verifying)
            result(RadioResult::NotVerified,
                   pick(state_, "stopped during the read-back; the write completed",
                      "校验回读时停止；写入已完成"));
        else if (wroteSome)
            result(RadioResult::Failed, pick(state_, "stopped during the write; restore it from the backup",
                                           "写入时停止；请用备份恢复"));
        else
            result(RadioResult::Failed, pick(state_, "stopped before the write; nothing written",
                                           "写入前停止；未写入任何数据"));
        return;
    }
    endLane(QString());
}

void FleetLane::showProgress(double fraction, const QString&) {
    if (phase_ != Phase::Reading && phase_ != Phase::Writing) return;
    // Rounded to the nearest percent: 0.404 gives 40, and 0.996 gives 100.
    const int percent = static_cast<int>(fraction * 100.0 + 0.5);
    QString text;
    if (phase_ == Phase::Reading)
        text = pick(state_, "Reading %1%", "读取 %1%");
    else if (link_->verifying())
        text = pick(state_, "Verifying %1%", "校验 %1%");
    else
        text = pick(state_, "Writing %1%", "写入 %1%");
    text = text.arg(percent);
    // Only a change of text emits changed(), so a block that moves no whole percent repaints
    // nothing.
    if (text != status_) setStatus(text, LaneTone::Busy);
}

void FleetLane::finish(bool succeeded) {
    // The link's closing tick: carry on from the event loop, outside the link's own call.
    const Phase phase = phase_;
    // Queued, so afterRead or afterWrite, which unload and reload the link, run after the link's
    // own call has returned. The phase is the one when the link finished; Seeking also goes to
    // afterRead.
    QMetaObject::invokeMethod(
        this,
        [this, phase, succeeded]() {
            if (phase == Phase::Seeking || phase == Phase::Reading)
                afterRead(succeeded);
            else if (phase == Phase::Writing)
                afterWrite(succeeded);
        },
        Qt::QueuedConnection);
}

// The radio's pause after 'E': kept by the port, which holds what the link writes next until
// it is over (see Port). Nothing blocks, so no lane waits for another.
void FleetLane::blockingWait(int ms) { port_->pause(ms); }

BoxAnswer FleetLane::show(const QString&, const QString& text, BoxIcon, BoxButtons buttons) {
    switch (buttons) {
        case BoxButtons::Ok: {
            // Any Ok box counts as the port failing to open: its lines become one reason ("a\nb"
            // gives "a - b"), and afterRead ends the lane with it.
            QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
            reason_ = lines.join(QStringLiteral(" - "));
            openFailed_ = true;
            return BoxAnswer::Ok;
        }
        case BoxButtons::RetryCancel: {
            // No radio yet: in automatic mode the lane goes on asking once a second.
            if (!heardRadio_ && run_.settings().automatic && !stopRequested_ &&
                !run_.quotaReached())
                return BoxAnswer::Retry;
            // Text after the first line break is the port's failure detail; without one, where()
            // tells how far the radio got.
            const int detail = text.indexOf(QLatin1Char('\n'));
            reason_ = detail >= 0 ? pick(state_, "the port failed: %1", "端口故障：%1").arg(text.mid(detail + 1))
                                  : where();
            return BoxAnswer::Cancel;
        }
        case BoxButtons::OkCancel:
            // Every OkCancel box is declined, with the other-band radio as its reason.
            reason_ = pick(state_, "a radio of the other kind (VHF/UHF) answered", "应答的是另一类（VHF/UHF）对讲机");
            return BoxAnswer::Cancel;
        case BoxButtons::SaveDiscardCancel:
            break;
    }
    return BoxAnswer::Cancel;
}

// Reports the block before nextAddress, the last one asked for, as three hex digits.
QString FleetLane::where() const {
    using radiolink::LinkState;
    if (!heardRadio_) return pick(state_, "no radio answered", "没有对讲机应答");
    const int next = link_->nextAddress();
    if (link_->state() == LinkState::IdRequested || next == 0)
        return pick(state_, "the radio stopped answering after its identification", "识别之后对讲机停止应答");
    return pick(state_, "the radio stopped answering at block %1", "块 %1 处对讲机停止应答")
        .arg(QString::asprintf("0x%03X", next - radiolink::kBlockSize));
}

// Failures are sorted in order: the port did not open (the lane ends), Stop with no radio (the
// lane ends), no radio in manual mode (back to Waiting), a radio that failed mid-read (logged
// Failed).
void FleetLane::afterRead(bool succeeded) {
    link_->unload();
    if (phase_ == Phase::Ended) return;
    if (!succeeded) {
        if (openFailed_) {
            endLane(reason_);
            return;
        }
        if (stopRequested_ && !heardRadio_) {
            endLane(QString());
            return;
        }
        if (!heardRadio_) {
            // Manual mode: nobody answered the Next radio.
            phase_ = Phase::Waiting;
            setStatus(pick(state_, "Failed: no radio answered", "失败：没有对讲机应答"), LaneTone::Failed);
            // Manual mode waits for the next next() unless the quota ends the lane.
            if (run_.quotaReached()) endLane(QString());
            return;
        }
        result(RadioResult::Failed, pick(state_, "reading: %1", "读取：%1").arg(reason_));
        return;
    }
    if (stopRequested_) {  // read, but Stop came: nothing is written
        endLane(QString());
        return;
    }
    // The link left the image it read in state_.
    radioImage_ = state_.RadioImage;
    radioPrint_ = fingerprint(radioImage_);
    radioBand_ = bandText(radioImage_);
    if (run_.settings().backups) {
        const QString path = run_.settings().backups->save(safety::BackupKind::Fleet, radioImage_,
                                                           run_.settings().planRecord);
        // Only the file name of the backup goes into the log entry.
        backupName_ = path.section(QLatin1Char('/'), -1);
    }
    const bool english = run_.settings().english;
    // Without a fingerprint, a radio cannot be matched against the batch and is never AlreadyDone.
    if (radioPrint_ != QLatin1String("-")) {
        if (const int number = run_.doneNumber(radioPrint_)) {
            result(RadioResult::AlreadyDone, pick(state_, "radio #%1", "第 %1 台").arg(number));
            return;
        }
    }
    if (const std::optional<QString> why = misfit(run_.settings().plan, radioImage_, english)) {
        result(RadioResult::Refused, *why);
        return;
    }
    // The radio keeps its own data where the plan sets none; when the result equals what it holds,
    // nothing is written.
    const ImageBytes writeImage = overlayPlan(run_.settings().plan, radioImage_);
    if (alreadyHoldsPlan(radioImage_, writeImage)) {
        result(RadioResult::Unchanged, pick(state_, "already holds the plan", "已有此方案"));
        return;
    }
    phase_ = Phase::Writing;
    progressPercent_ = -1;
    // The link writes whatever state_ holds, so both the image and the record are set before
    // startWrite.
    state_.RadioImage = writeImage;
    state_.SoftwareData = run_.settings().planRecord;
    setStatus(pick(state_, "Writing 0%", "写入 0%"), LaneTone::Busy);
    link_->setVerifyAfterWrite(run_.settings().verify);
    link_->load();
    link_->startWrite(false, QString());
}

void FleetLane::afterWrite(bool succeeded) {
    const radiolink::VerifyOutcome outcome = link_->verifyOutcome();
    link_->unload();
    if (phase_ == Phase::Ended) return;
    // A failed write may leave the radio half written, which is why the backup is named.
    if (!succeeded) {
        result(RadioResult::Failed, pick(state_, "writing: %1; restore it from the backup",
                                       "写入：%1；请用备份恢复")
                                        .arg(reason_));
        return;
    }
    using Status = radiolink::VerifyOutcome::Status;
    // Off and Verified both count as Programmed; Differs lists the regions joined by "; ";
    // NotVerified gives the link's reason.
    switch (outcome.status) {
        case Status::Off:
        case Status::Verified:
            result(RadioResult::Programmed, QString());
            break;
        case Status::Differs:
            result(RadioResult::NotVerified, pick(state_, "the radio holds other data in: %1",
                                                "对讲机中以下部分的数据不同：%1")
                                                 .arg(outcome.regions.join(QStringLiteral("; "))));
            break;
        case Status::NotVerified:
            result(RadioResult::NotVerified,
                   pick(state_, "written, but not verified: %1", "已写入，但未校验：%1").arg(outcome.reason));
            break;
    }
}

void FleetLane::result(RadioResult outcome, const QString& detail) {
    LogEntry entry;
    entry.time = QDateTime::currentDateTime();
    entry.port = name_;
    entry.radio = radioPrint_;
    entry.band = radioBand_;
    entry.result = outcome;
    entry.detail = detail;
    entry.backup = backupName_;
    // A lane that never heard a radio has an invalid clock, and the entry then shows 0 seconds.
    entry.seconds = radioClock_.isValid() ? radioClock_.elapsed() / 1000.0 : 0.0;
    // record() will give this entry numbers_ + 1, so the status names the same number the log
    // will.
    const int number = run_.numbers_ + 1;
    const QString who = radioPrint_ == QLatin1String("-")
                            ? pick(state_, "radio %1", "第 %1 台").arg(number)
                            : pick(state_, "radio %1 (%2)", "第 %1 台（%2）").arg(number).arg(radioPrint_);
    switch (outcome) {
        case RadioResult::Programmed:
        case RadioResult::Unchanged:
            status_ = pick(state_, "Done: %1 - unplug it", "完成：%1 - 请取下").arg(who);
            tone_ = LaneTone::Done;
            break;
        case RadioResult::AlreadyDone:
            // The earlier number is looked up again here, since the entry does not carry it.
            status_ = pick(state_, "Done already: %1 is radio #%2 - unplug it", "已完成过：%1 即第 %2 台 - 请取下")
                          .arg(radioPrint_)
                          .arg(run_.doneNumber(radioPrint_));
            tone_ = LaneTone::Done;
            break;
        case RadioResult::Refused:
            status_ = pick(state_, "Refused: %1", "已拒绝：%1").arg(detail);
            tone_ = LaneTone::Refused;
            break;
        case RadioResult::Failed:
        case RadioResult::NotVerified:
            status_ = pick(state_, "Failed: %1", "失败：%1").arg(detail);
            tone_ = LaneTone::Failed;
            break;
    }
    phase_ = Phase::Waiting;  // no longer busy: the count sees the result, not the lane
    run_.record(*this, entry);
    emit changed();
    // Stop or the quota may end the lane here; otherwise it waits for next() or for the radio to
    // be taken away.
    betweenRadios();
}

void FleetLane::betweenRadios() {
    if (stopRequested_ || run_.quotaReached()) {
        endLane(QString());
        return;
    }
    if (!run_.settings().automatic) {
        phase_ = Phase::Waiting;
        emit changed();
        return;
    }
    // Automatic: the radio just done stays until the port stops answering.
    phase_ = Phase::AwaitingRemoval;
    // The link may have closed the port, so it is set up and reopened with the link's settings for
    // probing.
    serial_->setPortNumber(state_.ComPortNumber);
    serial_->setSettings(QString::fromLatin1(radiolink::kPortSettings));
    serial_->setReceiveThreshold(1);
    if (!serial_->isOpen() && !serial_->open()) {
        // A port that cannot be reopened ends the lane, with the open-failure message on one line.
        endLane(radiolink::portOpenFailureMessage(serial_->openFailure())
                    .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                    .join(QStringLiteral(" - ")));
        return;
    }
    probe();
}

void FleetLane::probe() {
    answered_ = false;
    // Stale bytes are dropped, so only a reply to this frame sets answered_.
    serial_->discardInput();
    // Through port_, so a pause still running after 'E' delays the probe as well.
    port_->write(QByteArray(radiolink::kEntryFrame, radiolink::kEntryFrameSize));
    probeTimer_.start(kProbeIntervalMs);
}

void FleetLane::probeAnswered() {
    // The lane may have moved on (port failure, endLane) while the timer ran.
    if (phase_ != Phase::AwaitingRemoval) return;
    // An answer means the radio is still attached: probe again in a second. Silence means it is
    // gone.
    if (answered_ && !stopRequested_) {
        probe();
        return;
    }
    serial_->close();
    if (stopRequested_) {
        endLane(QString());
        return;
    }
    startRadio();
}

void FleetLane::endLane(const QString& reason) {
    // The cleanup runs on every call, but only the first changes the phase and tells the run.
    probeTimer_.stop();
    link_->unload();
    serial_->close();
    if (phase_ == Phase::Ended) return;
    phase_ = Phase::Ended;
    endReason_ = reason;
    if (reason.isEmpty()) {
        // The status becomes "Stopped" only if it showed work or waiting; a Done, Refused or
        // Failed result stays visible.
        if (tone_ == LaneTone::Busy || tone_ == LaneTone::Waiting)
            setStatus(pick(state_, "Stopped", "已停止"), LaneTone::Idle);
        else
            emit changed();
    } else {
        setStatus(pick(state_, "Failed: %1", "失败：%1").arg(reason), LaneTone::Failed);
    }
    run_.laneEnded();
}

// ---- The run ---------------------------------------------------------------------------

FleetRun::FleetRun(const Settings& settings, QObject* parent)
    : QObject(parent), settings_(settings) {}

// Lanes are destroyed first, while the run they refer to still has all its members.
FleetRun::~FleetRun() { lanes_.clear(); }

FleetLane* FleetRun::addLane(int portNumber, const QString& name,
                             std::unique_ptr<SerialPort> port) {
    lanes_.push_back(std::make_unique<FleetLane>(*this, portNumber, name, std::move(port)));
    FleetLane* lane = lanes_.back().get();
    // The index stays valid, since lanes are only appended and never removed.
    const int index = static_cast<int>(lanes_.size()) - 1;
    connect(lane, &FleetLane::changed, this, [this, index]() { emit laneChanged(index); });
    return lane;
}

void FleetRun::start() {
    started_ = true;
    clock_.start();
    startedAt_ = QDateTime::currentDateTime();
    for (auto& lane : lanes_) lane->begin();
    // With no lanes nothing else would report an end, so ended() is queued here.
    if (lanes_.empty()) laneEnded();
}

bool FleetRun::next(const QString& laneName) {
    // Returns false once stopping; an empty name takes the first lane waiting for next().
    if (stopping_) return false;
    for (auto& lane : lanes_) {
        if (!laneName.isEmpty() && lane->name() != laneName) continue;
        if (lane->waitingForNext()) {
            lane->startRadio();
            return true;
        }
    }
    return false;
}

void FleetRun::stop() {
    stopping_ = true;
    for (auto& lane : lanes_) lane->stop();
}

double FleetRun::radiosPerHour() const {
    const qint64 ms = elapsedMs();
    if (entries_.isEmpty() || ms <= 0) return 0.0;
    // Example: 12 results in 1,800,000 ms give 12 × 3,600,000 / 1,800,000 = 24 per hour.
    return counts_.total() * 3600000.0 / static_cast<double>(ms);
}

void FleetRun::record(FleetLane&, LogEntry entry) {
    // Numbers follow the order in which results arrive, across all lanes.
    entry.number = ++numbers_;
    // Only programmed or unchanged radios with a fingerprint are remembered; the same radio seen
    // later is AlreadyDone.
    if ((entry.result == RadioResult::Programmed || entry.result == RadioResult::Unchanged) &&
        entry.radio != QLatin1String("-"))
        done_.insert(entry.radio, entry.number);
    counts_.add(entry.result);
    entries_.append(entry);
    if (settings_.log && settings_.log->isOpen()) {
        QString reason;
        // Only the first log failure is kept; the entry stays in entries_ regardless.
        if (!settings_.log->append(entry, reason) && logFailure_.isEmpty())
            logFailure_ = settings_.log->path() + QStringLiteral(": ") + reason;
    }
    emit radioFinished(entry);
    checkQuota();
}

bool FleetRun::quotaReached() const {
    // Each busy lane counts as a result to come. Example: count 10, 8 finals, 2 busy gives
    // reached, so no lane starts an eleventh radio.
    if (settings_.count <= 0) return false;
    int busy = 0;
    for (const auto& lane : lanes_)
        if (lane->busy()) ++busy;
    return counts_.finals() + busy >= settings_.count;
}

void FleetRun::checkQuota() {
    if (!quotaReached()) return;
    // Only idle lanes are stopped; busy ones finish their radio first.
    for (auto& lane : lanes_)
        if (lane->idle()) lane->stop();
}

bool FleetRun::allEnded() const {
    for (const auto& lane : lanes_)
        if (!lane->ended()) return false;
    return true;
}

void FleetRun::laneEnded() {
    // endedSent_ makes ended() fire once; it is queued so it follows the lane call that ended the
    // last lane.
    if (endedSent_ || !allEnded()) return;
    endedSent_ = true;
    QMetaObject::invokeMethod(this, [this]() { emit ended(); }, Qt::QueuedConnection);
}

}  // namespace fleet
