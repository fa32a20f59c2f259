#pragma once
// A fleet run: one plan written into radio after radio on one or more lanes at once. Each
// lane is a port with a link of its own; all lanes run in one thread, driven by the event
// loop (the link is event-driven). Per radio a lane reads the whole image (kept as the
// radio's "-fleet.rdat" backup), tells the radio by its fingerprint, checks the plan fits,
// skips a radio that already holds the plan, writes the plan laid over the radio's own
// image, verifies it by reading back, and hands the run one log entry.
//
// Next radio: a lane in manual mode waits for next(); in automatic mode it polls its port
// with the entry frame about once a second and starts on its own, and after a radio it
// waits until the port stops answering (the radio was taken away) before the next.
//
// Stop lets each lane finish the frame in flight and end the session with 'E'; a radio
// stopped during its write is logged as failed with its backup named.
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>
#include <functional>
#include <memory>
#include <vector>

#include "core/global_state.h"
#include "fleet/fleet_log.h"
#include "link/programming_link.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"

namespace safety {
class BackupStore;
}

namespace fleet {

class FleetRun;

// How a lane's state shows: its colour in the window.
enum class LaneTone { Idle, Waiting, Busy, Done, Refused, Failed };

class FleetLane : public QObject,
                  private radiolink::LinkHost,
                  private MessageBoxes,
                  private SerialPortListener {
    Q_OBJECT
public:
    // portNumber: the port the lane's link opens (COM<n>); name: how the log names it.
    FleetLane(FleetRun& run, int portNumber, const QString& name,
              std::unique_ptr<SerialPort> port);
    ~FleetLane() override;

    const QString& name() const { return name_; }
    // The lane's state in words ("Waiting for a radio", "Reading 40%", ...) and colour.
    QString statusText() const { return status_; }
    LaneTone tone() const { return tone_; }
    // Waiting for next() (manual mode, between radios).
    bool waitingForNext() const { return phase_ == Phase::Waiting; }
    // A radio is on the lane (read, checked, written or verified).
    bool busy() const { return phase_ == Phase::Reading || phase_ == Phase::Writing; }
    // Idle between radios: waiting for next(), for a radio or for the last one to go.
    bool idle() const {
        return phase_ == Phase::Waiting || phase_ == Phase::Seeking ||
               phase_ == Phase::AwaitingRemoval;
    }
    // The lane has ended (stopped, or its port cannot be used).
    bool ended() const { return phase_ == Phase::Ended; }
    // Why the lane ended on its own ("" after Stop).
    QString endReason() const { return endReason_; }

signals:
    void changed();

private:
    friend class FleetRun;
    enum class Phase { Waiting, Seeking, Reading, Writing, AwaitingRemoval, Stopping, Ended };
    class Port;
    class Timer;

    void begin();
    void startRadio();
    void stop();
    void afterRead(bool succeeded);
    void afterWrite(bool succeeded);
    void result(RadioResult result, const QString& detail);
    void betweenRadios();
    void probe();
    void probeAnswered();
    void endLane(const QString& reason);
    void endSession();
    void setStatus(const QString& text, LaneTone tone);
    void linkTimerExpired();
    QString where() const;

    // radiolink::LinkHost
    void setCaption(const QString&) override {}
    void showProgress(double fraction, const QString& text) override;
    void finish(bool succeeded) override;
    void blockingWait(int ms) override;
    // MessageBoxes: the link's questions
    BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;
    // SerialPortListener: the port's events, before the link hears of them
    void receiveEvent(int eventCode) override;
    void portFailed(const QString& device, const QString& reason) override;

    FleetRun& run_;
    QString name_;
    std::unique_ptr<SerialPort> serial_;
    std::unique_ptr<Port> port_;
    GlobalState state_;
    std::unique_ptr<Timer> timer_;
    std::unique_ptr<radiolink::ProgrammingLink> link_;
    QTimer probeTimer_;
    QElapsedTimer radioClock_;

    Phase phase_ = Phase::Waiting;
    bool stopRequested_ = false;
    bool answered_ = false;     // a byte came back since the last probe
    bool heardRadio_ = false;   // the radio answered this attempt (not merely waiting)
    bool openFailed_ = false;   // the port did not open: the lane cannot work
    QString status_;
    LaneTone tone_ = LaneTone::Idle;
    QString reason_;            // why the transfer in progress failed
    QString endReason_;
    ImageBytes radioImage_{};
    QString radioPrint_;
    QString radioBand_;
    QString backupName_;
    int progressPercent_ = -1;
};

class FleetRun : public QObject {
    Q_OBJECT
public:
    struct Settings {
        ImageBytes plan{};
        SoftwareRecord planRecord{};
        bool verify = true;
        bool automatic = true;
        bool english = true;
        safety::BackupStore* backups = nullptr;  // nullptr: no backups (tests only)
        LogFile* log = nullptr;                  // nullptr: no log file
        int count = 0;                           // stop after this many final results; 0: no
    };
    explicit FleetRun(const Settings& settings, QObject* parent = nullptr);
    ~FleetRun() override;

    // Adds a lane before start(). The run owns it.
    FleetLane* addLane(int portNumber, const QString& name, std::unique_ptr<SerialPort> port);
    void start();
    // Manual mode: starts the first waiting lane (or the one named). False when none waits.
    bool next(const QString& laneName = QString());
    // Every lane finishes its frame in flight and ends; ended() follows once all have.
    void stop();
    bool running() const { return started_ && !allEnded(); }
    bool stopping() const { return stopping_; }

    const std::vector<std::unique_ptr<FleetLane>>& lanes() const { return lanes_; }
    const QList<LogEntry>& entries() const { return entries_; }
    const BatchCounts& counts() const { return counts_; }
    const Settings& settings() const { return settings_; }
    qint64 elapsedMs() const { return clock_.isValid() ? clock_.elapsed() : 0; }
    QDateTime startedAt() const { return startedAt_; }
    // Radios per hour over the elapsed time (0 before the first result).
    double radiosPerHour() const;
    // A log line that could not be written (the run goes on; the entry stays in entries()).
    QString logFailure() const { return logFailure_; }

signals:
    void radioFinished(const fleet::LogEntry& entry);
    void laneChanged(int lane);
    void ended();

private:
    friend class FleetLane;
    // The radio's number when this fingerprint was programmed in this batch, else 0.
    int doneNumber(const QString& print) const { return done_.value(print, 0); }
    void record(FleetLane& lane, LogEntry entry);
    void laneEnded();
    bool allEnded() const;
    // With a count: no lane starts a radio beyond it; idle lanes end once it is reached.
    bool quotaReached() const;
    void checkQuota();

    Settings settings_;
    std::vector<std::unique_ptr<FleetLane>> lanes_;
    QList<LogEntry> entries_;
    BatchCounts counts_;
    QHash<QString, int> done_;
    QElapsedTimer clock_;
    QDateTime startedAt_;
    bool started_ = false;
    bool stopping_ = false;
    bool endedSent_ = false;
    int numbers_ = 0;
    QString logFailure_;
};

}  // namespace fleet
