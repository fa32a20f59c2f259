#include "cli/tracing_port.h"

#include "cli/report.h"
#include "core/global_state.h"

namespace cli {

TracingPort::TracingPort(SerialPort& port, files::StreamFileWriter* trace,
                         const QElapsedTimer& clock)
    : port_(port), trace_(trace), clock_(clock) {
    port_.setListener(this);
}

bool TracingPort::open() {
    const bool opened = port_.open();
    if (opened) {
        comment(QStringLiteral("open %1").arg(port_.devicePath()));
    } else {
        const SerialOpenFailure failure = port_.openFailure();
        comment(QStringLiteral("open failed %1 %2").arg(failure.device, failure.reason));
    }
    return opened;
}

void TracingPort::close() {
    if (port_.isOpen()) comment(QStringLiteral("close"));
    port_.close();
}

void TracingPort::write(const QByteArray& bytes) {
    if (!port_.isOpen() || bytes.isEmpty()) return;
    line('>', bytes);
    sent_ += bytes.size();
    port_.write(bytes);
}

QByteArray TracingPort::readAll() {
    const QByteArray bytes = port_.readAll();
    if (!bytes.isEmpty()) {
        line('<', bytes);
        received_ += bytes.size();
    }
    return bytes;
}

// Bytes still waiting are read into the trace before the port drops them, so that the
// trace holds every byte the radio sent.
void TracingPort::discardInput() {
    if (trace_ && port_.isOpen()) {
        const QByteArray junk = port_.readAll();
        if (!junk.isEmpty()) {
            line('<', junk);
            received_ += junk.size();
            comment(QStringLiteral("dropped %1 bytes").arg(junk.size()));
        }
    }
    port_.discardInput();
}

void TracingPort::receiveEvent(int eventCode) {
    if (listener_) listener_->receiveEvent(eventCode);
}

void TracingPort::portFailed(const QString& device, const QString& reason) {
    comment(QStringLiteral("failed %1: %2").arg(device, reason));
    if (listener_) listener_->portFailed(device, reason);
}

void TracingPort::comment(const QString& text) {
    if (!trace_) return;
    put(QStringLiteral("# %1 %2\n").arg(traceTimestamp(clock_.elapsed()), text).toUtf8());
}

void TracingPort::line(char direction, const QByteArray& bytes) {
    if (!trace_) return;
    QByteArray text = traceTimestamp(clock_.elapsed()).toLatin1();
    text += ' ';
    text += direction;
    text += ' ';
    text += bytes.toHex(' ').toUpper();
    text += '\n';
    put(text);
}

// Each line is on the disk before the transfer goes on. A trace that cannot be written is
// named once on standard error; the transfer itself goes on, the radio must not be left
// half-programmed for the sake of its trace.
void TracingPort::put(const QByteArray& text) {
    if (traceFailed_) return;
    QString reason;
    if (trace_->write(text, reason)) return;
    traceFailed_ = true;
    noteLateFileError();
    fail(kFileError, trace_->path(),
         pick("cannot write the trace: %1", "无法写入跟踪文件：%1").arg(reason));
}

QString traceTimestamp(qint64 ms) {
    return QStringLiteral("%1.%2").arg(ms / 1000).arg(ms % 1000, 3, 10, QLatin1Char('0'));
}

}  // namespace cli
