// Options shared by several commands.
#include "cli/command.h"
#include "core/global_state.h"

namespace cli::option {

// Accepts COM3, 3 or a device path. choosePort resolves the text, and an empty value falls back to
// the settings.
QCommandLineOption port() {
    return QCommandLineOption(QStringLiteral("port"),
                              pick("the serial port: COM3, 3 or a device path; default: the "
                                   "application's settings",
                                   "串口：COM3、3 或设备路径；默认按应用程序的设置"),
                              QStringLiteral("PORT"));
}

// The caller picks the value name shown in help. Because a value name is set, findCommand skips
// the argument after -o or --output.
QCommandLineOption output(const char* valueName) {
    return QCommandLineOption({QStringLiteral("o"), QStringLiteral("output")},
                              pick("the file to write", "要写入的文件"),
                              QString::fromLatin1(valueName));
}

// A plain flag with no value, so the argument after it is not consumed.
QCommandLineOption acceptModelMismatch() {
    return QCommandLineOption(QStringLiteral("accept-model-mismatch"),
                              pick("write a VHF file into a UHF radio or the other way round",
                                   "允许把 VHF 文件写入 UHF 对讲机（或反之）"));
}

// A plain flag; the address range is the one named in its help text.
QCommandLineOption verify() {
    return QCommandLineOption(QStringLiteral("verify"),
                              pick("read 0x000..0x2F0 back after the write and compare",
                                   "写入后回读 0x000..0x2F0 并比较"));
}

}  // namespace cli::option
