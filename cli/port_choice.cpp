#include "cli/port_choice.h"

#include <QRegularExpression>

#include "core/global_state.h"
#include "core/startup.h"
#include "platform/port_mapping.h"

namespace cli {

QString ReadOnlySettings::read(const QString& key) {
    const auto found = overlay_.constFind(key);
    if (found != overlay_.constEnd()) return *found;
    return store_.read(key);
}

namespace {

// A number 1..99, alone or after "COM" (any case).
int portNumberOfText(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^(?:COM)?([0-9]{1,2})$"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch()) return 0;
    const int number = match.captured(1).toInt();
    return number >= kFirstPort && number <= kLastPort ? number : 0;
}

}  // namespace

bool choosePort(const QString& text, ReadOnlySettings& settings, PortChoice* choice,
                QString* error) {
    int number = 0;
    if (text.isEmpty()) {
        const QString remembered = settings.read(QString::fromLatin1(kComPortKey));
        number = portNumberFromSetting(remembered);
        if (number < kFirstPort || number > kLastPort) {
            *error = pick("the settings name no serial port (ComPort=%1); give one with --port",
                          "设置中没有有效的串口（ComPort=%1）；请用 --port 指定")
                         .arg(remembered);
            return false;
        }
    } else if (text.contains(QLatin1Char('/'))) {
        // A device path: the port number that already maps to it, else one of its own.
        for (int n = kFirstPort; n <= kLastPort && number == 0; ++n)
            if (devicePathForPort(n, settings) == text) number = n;
        if (number == 0) {
            // The highest number without a device of its own, so that several paths (the
            // lanes of a fleet run) each get one.
            for (int n = kLastPort; n >= kFirstPort && number == 0; --n)
                if (devicePathForPort(n, settings).isEmpty()) number = n;
            if (number == 0) number = kLastPort;
            settings.overlay(QStringLiteral("Ports/COM%1").arg(number), text);
        }
        choice->number = number;
        choice->label = text;
        return true;
    } else {
        number = portNumberOfText(text);
        if (number == 0) {
            *error = pick("--port %1: not a port (COM1..COM99, 1..99 or a device path)",
                          "--port %1：不是串口（COM1..COM99、1..99 或设备路径）")
                         .arg(text);
            return false;
        }
    }
    choice->number = number;
    choice->label = portDisplayName(number, devicePathForPort(number, settings));
    return true;
}

}  // namespace cli
