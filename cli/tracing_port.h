#pragma once
// A serial port that passes everything to the real one and, when given a trace file, writes
// every byte on the wire there, one line per write or read, with the milliseconds since the
// program started and the direction:
//     12.345 > 52 00 10 10
//     12.391 < 57 00 10 10 FF FF ...
// ">" goes to the radio, "<" comes from it. Lines starting with "#" say what happened to the
// port (opened, closed, failed, input dropped before an entry frame).
#include <QElapsedTimer>

#include "core/careful_files.h"
#include "platform/serial_port.h"

namespace cli {

class TracingPort : public SerialPort, private SerialPortListener {
public:
    // trace may be nullptr (no trace); clock is the program's clock.
    TracingPort(SerialPort& port, files::StreamFileWriter* trace, const QElapsedTimer& clock);
    ~TracingPort() override { port_.setListener(nullptr); }
    TracingPort(const TracingPort&) = delete;
    TracingPort& operator=(const TracingPort&) = delete;

    qint64 bytesSent() const { return sent_; }
    qint64 bytesReceived() const { return received_; }

    void setListener(SerialPortListener* listener) override { listener_ = listener; }
    void setPortNumber(int portNumber) override { port_.setPortNumber(portNumber); }
    int portNumber() const override { return port_.portNumber(); }
    bool setSettings(const QString& settings) override { return port_.setSettings(settings); }
    void setReceiveThreshold(int bytes) override { port_.setReceiveThreshold(bytes); }
    int receiveThreshold() const override { return port_.receiveThreshold(); }
    bool open() override;
    SerialOpenFailure openFailure() const override { return port_.openFailure(); }
    void close() override;
    bool isOpen() const override { return port_.isOpen(); }
    QString devicePath() const override { return port_.devicePath(); }
    void write(const QByteArray& bytes) override;
    QByteArray readAll() override;
    void discardInput() override;

    // A line of its own in the trace ("# interrupted").
    void comment(const QString& text);

private:
    void receiveEvent(int eventCode) override;
    void portFailed(const QString& device, const QString& reason) override;
    void line(char direction, const QByteArray& bytes);
    void put(const QByteArray& text);

    SerialPort& port_;
    files::StreamFileWriter* trace_;
    bool traceFailed_ = false;
    const QElapsedTimer& clock_;
    SerialPortListener* listener_ = nullptr;
    qint64 sent_ = 0;
    qint64 received_ = 0;
};

// "12.345" for 12345 ms.
QString traceTimestamp(qint64 ms);

}  // namespace cli
