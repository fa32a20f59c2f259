#pragma once
// SIGINT, SIGTERM and SIGHUP (the terminal or SSH session gone) while a transfer runs: the signal
// handler only notes the signal on a pipe; the event loop then hears of it between two events, so a
// frame already handed to the port is never cut and the transfer can end cleanly.
#include <QObject>
#include <functional>

class QSocketNotifier;

namespace cli {

class InterruptWatch : public QObject {
    Q_OBJECT
public:
    // Catches SIGINT, SIGTERM and SIGHUP until destroyed, then restores what was there before.
    explicit InterruptWatch(std::function<void(int signalNumber)> handler);
    ~InterruptWatch() override;
    InterruptWatch(const InterruptWatch&) = delete;
    InterruptWatch& operator=(const InterruptWatch&) = delete;

    // The first signal caught, 0 while none came.
    int caught() const { return caught_; }

private:
    void readable();

    std::function<void(int)> onSignal_;
    QSocketNotifier* notifier_ = nullptr;
    int caught_ = 0;
};

}  // namespace cli
