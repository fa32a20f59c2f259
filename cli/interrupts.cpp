/*
 * Turns SIGINT, SIGTERM and SIGHUP into calls on the Qt event loop. The handler writes the signal
 * number as one byte into a non-blocking pipe. A notifier on the read end calls readable(), which
 * records the first signal and passes it to the constructor's handler. The pipe and the saved
 * actions are file-level state, so two watches must not be alive at once.
 */
#include "cli/interrupts.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <cerrno>

namespace cli {

namespace {

int signalPipe[2] = {-1, -1};
struct sigaction previousInt {};
struct sigaction previousTerm {};
struct sigaction previousHup {};

// Writes one byte and does nothing else. errno is saved and restored so the interrupted code sees
// its own value. If the pipe is full, the non-blocking write fails instead of blocking.
void onSignal(int number) {
    const int saved = errno;
    const char byte = static_cast<char>(number);
    [[maybe_unused]] const ssize_t written = ::write(signalPipe[1], &byte, 1);
    errno = saved;
}

}  // namespace

InterruptWatch::InterruptWatch(std::function<void(int)> handler) : onSignal_(std::move(handler)) {
    // If the pipe cannot be made, no handler is installed and notifier_ stays null. The destructor
    // then does nothing, and caught() stays 0.
    if (::pipe2(signalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    notifier_ = new QSocketNotifier(signalPipe[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &InterruptWatch::readable);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART makes interrupted system calls resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previousInt);
    sigaction(SIGTERM, &action, &previousTerm);
    sigaction(SIGHUP, &action, &previousHup);
}

InterruptWatch::~InterruptWatch() {
    if (!notifier_) return;
    sigaction(SIGINT, &previousInt, nullptr);
    sigaction(SIGTERM, &previousTerm, nullptr);
    sigaction(SIGHUP, &previousHup, nullptr);
    delete notifier_;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

// Drains every byte waiting in the pipe. Only the first signal is recorded and reported; later
// ones are read and dropped.
void InterruptWatch::readable() {
    char byte = 0;
    while (::read(signalPipe[0], &byte, 1) == 1) {
        if (caught_ == 0) {
            caught_ = static_cast<unsigned char>(byte);
            if (onSignal_) onSignal_(caught_);
        }
    }
}

}  // namespace cli
