/*
 * Simulates a radio on a pseudo-terminal. open() creates the master and slave pair, publishes the
 * slave's path in device_, puts the slave in raw mode and has a socket notifier call readable()
 * whenever the master has bytes. readable() gathers bytes in input_, cuts out each complete frame
 * with frameLength() and answers through reply(). Block reads and writes share a 1024-byte memory,
 * and blockFrames counts them between End frames so that garbage can replace one chosen answer.
 */
#include "pty_radio.h"

#include <errno.h>
#include <fcntl.h>
#include <stdlib.h>
#include <string.h>
#include <termios.h>
#include <unistd.h>

#include <QSocketNotifier>

namespace {

constexpr char kEntry = 'Q';  // "QLAV462"
constexpr int kEntrySize = 7;
constexpr char kIdentify = 0x02;
constexpr char kAck = 0x06;
constexpr char kRead = 'R';
constexpr int kReadSize = 4;
constexpr char kWrite = 'W';
constexpr int kBlockFrameSize = 20;
constexpr char kEnd = 'E';

}  // namespace

PtyRadio::PtyRadio() = default;

// The notifier is deleted before the descriptors close, so it never watches a closed master.
PtyRadio::~PtyRadio() {
    delete notifier_;
    if (slave_ >= 0) ::close(slave_);
    if (master_ >= 0) ::close(master_);
}

bool PtyRadio::open() {
    master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) {
        error_ = QStringLiteral("pseudo-terminal: %1").arg(QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    device_ = QString::fromLocal8Bit(::ptsname(master_));
    // Opening the slave lets raw mode be set on it; this descriptor stays open until the
    // destructor.
    slave_ = ::open(::ptsname(master_), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    if (slave_ < 0 || ::tcgetattr(slave_, &raw) != 0) {
        error_ = QStringLiteral("%1: %2").arg(device_, QString::fromLocal8Bit(strerror(errno)));
        return false;
    }
    ::cfmakeraw(&raw);
    ::tcsetattr(slave_, TCSANOW, &raw);
    notifier_ = new QSocketNotifier(master_, QSocketNotifier::Read);
    connect(notifier_, &QSocketNotifier::activated, this, &PtyRadio::readable);
    return true;
}

// Returns the size of the frame at the front of input_ once all of it has arrived, else 0; a first
// byte not listed is a one-byte frame.
int PtyRadio::frameLength() const {
    if (input_.isEmpty()) return 0;
    int length = 1;
    switch (input_[0]) {
        case kEntry:
            length = kEntrySize;
            break;
        case kRead:
            length = kReadSize;
            break;
        case kWrite:
            length = kBlockFrameSize;
            break;
    }
    return input_.size() >= length ? length : 0;
}

void PtyRadio::readable() {
    char buffer[256];
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    if (got <= 0) return;
    input_.append(buffer, int(got));
    while (const int length = frameLength()) {
        const QByteArray frame = input_.left(length);
        input_.remove(0, length);
        switch (frame[0]) {
            case kEntry:
            case kAck:
                reply(QByteArray(1, kAck));
                break;
            case kIdentify:
                reply(QByteArray("P") + char(model) + QByteArray("207\x93\xF8\xFF", 6));
                break;
            case kRead:
            case kWrite: {
                // The garbageAtBlock-th block frame since the last End gets garbage as its answer,
                // and its own read or write is skipped.
                if (++blockFrames == garbageAtBlock) {
                    reply(garbage);
                    break;
                }
                // Big-endian address from bytes 1 and 2: W 0x03 0xF8 gives 1016, so bytes 1016 to
                // 1023 are stored and the other eight data bytes are dropped.
                const int address = uint8_t(frame[1]) * 256 + uint8_t(frame[2]);
                if (frame[0] == kWrite) {
                    for (int j = 0; j < 16 && address + j < 1024; ++j)
                        memory[size_t(address + j)] = uint8_t(frame[4 + j]);
                    reply(QByteArray(1, kAck));
                    break;
                }
                // The answer repeats the request's four header bytes with the first turned into W,
                // then 16 memory bytes (0 past 1023), giving 20 bytes, the size of a write frame.
                QByteArray block = frame.left(kReadSize);
                block[0] = kWrite;
                for (int j = 0; j < 16; ++j)
                    block.append(char(address + j < 1024 ? memory[size_t(address + j)] : 0));
                reply(block);
                break;
            }
            case kEnd:
                blockFrames = 0;
                break;
            default:  // a byte no radio expects: dropped
                break;
        }
    }
}

void PtyRadio::reply(const QByteArray& bytes) {
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    while (left > 0) {
        const ssize_t written = ::write(master_, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) return;  // the line is gone: the answer is lost, as on a real cable
        data += written;
        left -= size_t(written);
    }
}
