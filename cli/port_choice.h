#pragma once
// Which serial port a radio command uses: --port COM3, --port 3 or --port /dev/ttyUSB0
// (any path, /dev/serial/by-id/... included), or, without --port, the application's own
// settings ("ComPort" and the [Ports] devices). The settings are only ever read.
#include <QMap>
#include <QString>

#include "platform/settings_store.h"

namespace cli {

// The application's settings store, read only: write() stores nothing. A device given on
// the command line is laid over the [Ports] entries of this run, never saved.
class ReadOnlySettings : public SettingsStore {
public:
    QString read(const QString& key) override;
    bool write(const QString&, const QString&) override { return false; }
    void overlay(const QString& key, const QString& value) { overlay_.insert(key, value); }

private:
    QtSettingsStore store_;
    QMap<QString, QString> overlay_;
};

struct PortChoice {
    int number = 0;  // COM<number>, the port number the link opens
    QString label;   // "COM3 (/dev/ttyUSB2)", how messages name the port
};

// Resolves the --port text (empty: the settings). A device path that no port number maps
// to is laid over a number of its own in the settings. False with a reason for a text that
// is neither a port name, a number 1..99 nor a path, or settings that name no port.
bool choosePort(const QString& text, ReadOnlySettings& settings, PortChoice* choice,
                QString* error);

}  // namespace cli
