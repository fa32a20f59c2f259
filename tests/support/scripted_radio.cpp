/*
 * Answers each written frame from ScriptedRadio straight into the port's input, and LinkBench
 * alternates pump and tick so the link advances with no real time passing. The counters ends,
 * blockFrames and restartLeft persist across sessions, so faults can span a read followed by a
 * write.
 */
#include "support/scripted_radio.h"

using namespace radiolink;

namespace {
char ch(int value) { return static_cast<char>(value & 0xFF); }
int addressOf(const QByteArray& frame) {
    // Big-endian address from bytes 1 and 2: 0x01 0x20 gives 288.
    return static_cast<uint8_t>(frame[1]) * 256 + static_cast<uint8_t>(frame[2]);
}
}  // namespace

QByteArray entryFrame() { return QByteArray("QLAV462", 7); }

QByteArray readRequest(int address) {
    QByteArray frame;
    frame.append(ch(kReadRequest)).append(ch(address >> 8)).append(ch(address)).append(ch(16));
    return frame;
}

QList<QByteArray> expectedReadSession(int end) {
    const QByteArray ack(1, ch(kAck));
    QList<QByteArray> frames{entryFrame(), QByteArray(1, ch(kIdentify)), ack};
    // Blocks step by 16: end 64 asks for 0, 16, 32 and 48, giving 12 frames in all.
    for (int address = 0; address < end; address += 16) frames << readRequest(address) << ack;
    frames << QByteArray(1, ch(kEnd));
    return frames;
}

QByteArray dataBlock(int address, const uint8_t* bytes) {
    QByteArray frame;
    frame.append(ch(kDataBlock)).append(ch(address >> 8)).append(ch(address)).append(ch(16));
    frame.append(reinterpret_cast<const char*>(bytes), 16);
    return frame;
}

QByteArray ScriptedRadio::answer(const QByteArray& frame) {
    if (frame.size() == 1 && static_cast<uint8_t>(frame[0]) == kEnd) {
        ++ends;
        // Only an 'E' closing a session that wrote arms the restart, so the next restartEntries
        // entry frames go unanswered; the 'E' itself falls through and gets no answer.
        if (wroteSinceEnd) restartLeft = restartEntries;
        wroteSinceEnd = false;
    }
    if (frame == entryFrame() && restartLeft > 0) {
        --restartLeft;
        ++entryFrames;
        return {};
    }
    if (frame.isEmpty() || silent || (silentAfterEnds >= 0 && ends >= silentAfterEnds)) {
        if (frame == entryFrame()) ++entryFrames;
        return {};
    }
    if (frame == entryFrame()) {
        ++entryFrames;
        if (naks > 0) {
            --naks;
            return QByteArray(1, ch(0x15));
        }
        return QByteArray(1, ch(kAck)) + extraAfterEntryAck;
    }
    const uint8_t first = static_cast<uint8_t>(frame[0]);
    if (frame.size() == 1 && first == kIdentify)
        return QByteArray::fromRawData("\x50", 1) +
               ch(otherModelAfterEnds >= 0 && ends >= otherModelAfterEnds ? otherModel : model) +
               ch(0x32) + ch(special) + ch(0x37) + ch(0x93) + ch(0xF8) + ch(0xFF);
    if (frame.size() == 1 && first == kAck) return QByteArray(1, ch(kAck));
    if (frame.size() == kReadRequestSize && first == kReadRequest) {
        // Reads and writes share one frame counter, so dropBlock and wrongAddress count both kinds
        // from the first block frame.
        const int n = blockFrames++;
        const int address = addressOf(frame);
        readRequests << address;
        if (n == dropBlock) {
            dropBlock = -1;
            return {};
        }
        uint8_t bytes[16];
        // Addresses wrap at 1024: a request at 1016 returns bytes 1016 to 1023, then 0 to 7.
        for (int j = 0; j < 16; ++j) bytes[j] = memory[(address + j) % 1024];
        return dataBlock(wrongAddress.value(n, address), bytes);
    }
    if (frame.size() == kBlockFrameSize && first == kDataBlock) {
        const int n = blockFrames++;
        const int address = addressOf(frame);
        writeBlocks << address;
        wroteSinceEnd = true;
        for (int j = 0; j < 16; ++j)
            memory[(address + j) % 1024] =
                static_cast<uint8_t>(frame[kBlockHeaderSize + j]) ^ corrupt.value(address + j, 0);
        if (n == dropBlock) {
            dropBlock = -1;
            return {};
        }
        return QByteArray(1, ch(kAck));
    }
    return {};
}

bool ScriptedPort::open() {
    ++opens;
    opened = openSucceeds;
    return opened;
}

void ScriptedPort::write(const QByteArray& bytes) {
    // Writes while closed are neither recorded nor answered.
    if (!opened) return;
    written << bytes;
    input += radio.answer(bytes);
}

QByteArray ScriptedPort::readAll() {
    const QByteArray all = input;
    input.clear();
    return all;
}

int ScriptedPort::pump() {
    int events = 0;
    // Each receive event must drain input, as readAll does, for the loop to end; a zero threshold
    // or no listener raises nothing.
    while (opened && threshold > 0 && input.size() >= threshold && listener) {
        listener->receiveEvent(kReceiveData);
        ++events;
    }
    return events;
}

int LinkBench::run(int maxTicks) {
    port.pump();
    int ticks = 0;
    while (timer.running && host.finished.isEmpty() && ticks < maxTicks) {
        tick();
        ++ticks;
    }
    return ticks;
}

void LinkBench::tick() {
    // Cleared before timerTick, so the link has to start the timer again to keep run looping.
    timer.running = false;
    link.timerTick();
    port.pump();
}
