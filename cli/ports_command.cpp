// korva77-cli ports: every port number COM1..COM99 with its device and whether it opens
// now, tried the way the port dialog tries them (opened and closed again at once). A USB
// adapter gets a fourth column saying what it is (maker and product, USB ids, /dev/serial
// name); --present lists only the ports whose device exists.
#include "cli/command.h"
#include "cli/port_choice.h"
#include "cli/report.h"
#include "core/global_state.h"
#include "link/programming_link.h"
#include "platform/port_details.h"
#include "platform/port_mapping.h"
#include "platform/serial/qt_serial_port.h"

namespace cli {

namespace {

// A device path or reason as one piece of one line: control characters, line and paragraph
// separators and the backslash are written as escapes (\n, \t, \x1B, \u2028, \\), so a
// [Ports] value with odd characters can neither break the line nor steer the terminal.
QString oneLine(const QString& text) {
    QString line;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            line += QStringLiteral("\\\\");
        else if (u == u'\n')
            line += QStringLiteral("\\n");
        else if (u == u'\r')
            line += QStringLiteral("\\r");
        else if (u == u'\t')
            line += QStringLiteral("\\t");
        else if (u < 0x20 || (u >= 0x7F && u <= 0x9F))
            line += QString::asprintf("\\x%02X", unsigned(u));
        else if (u == 0x2028 || u == 0x2029)
            line += QString::asprintf("\\u%04X", unsigned(u));
        else
            line += c;
    }
    return line;
}

QString statusText(const SerialOpenFailure& failure) {
    switch (failure.cause) {
        case SerialOpenCause::NoDevice:
            return pick("no device", "无设备");
        case SerialOpenCause::NotFound:
            return pick("not present", "不存在");
        case SerialOpenCause::NoAccess:
            return pick("no access: join the group %1", "无权限：请加入用户组 %1")
                .arg(failure.group);
        case SerialOpenCause::GroupNotActive:
            return pick("no access: log in again to use the group %1",
                        "无权限：请重新登录以使用用户组 %1")
                .arg(failure.group);
        case SerialOpenCause::InUse:
            if (!failure.holders.isEmpty() && failure.holdersSeen)
                return pick("in use by %1", "正被 %1 使用")
                    .arg(radiolink::portHolderText(failure.holders));
            return pick("in use", "正被使用");
        case SerialOpenCause::Other:
            break;
    }
    return pick("fails: %1", "无法打开：%1").arg(failure.reason);
}

int run(const Invocation& invocation) {
    const bool presentOnly = invocation.isSet("present");
    SystemFacts& facts = platform::systemFacts();
    const PortDetails details(facts);
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        const QString device = devicePathForPort(n, *invocation.settings);
        if (presentOnly && (device.isEmpty() || !facts.exists(device))) continue;
        QString status;
        if (device.isEmpty()) {
            status = pick("no device", "无设备");
        } else {
            QtSerialPort port(*invocation.settings);
            port.setPortNumber(n);
            if (port.open()) {
                port.close();
                status = pick("opens", "可用");
            } else {
                status = statusText(port.openFailure());
            }
        }
        const QString adapter = details.detailsOf(device);
        out(QStringLiteral("%1\t%2\t%3%4\n")
                .arg(portName(n),
                     device.isEmpty() ? QStringLiteral("-") : oneLine(device), oneLine(status),
                     adapter.isEmpty() ? QString() : QLatin1Char('\t') + oneLine(adapter)));
    }
    return kSuccess;
}

QList<QCommandLineOption> options() {
    return {QCommandLineOption(
        QStringLiteral("present"),
        pick("list only the ports whose device exists", "只列出设备存在的端口"))};
}

}  // namespace

CommandDefinition portsCommand() {
    return {"ports",
            "[--present]",
            "list COM1..COM99 with their devices and whether each opens now",
            "列出 COM1..COM99 及其设备，以及各端口当前能否打开",
            options,
            0,
            0,
            run};
}

}  // namespace cli
