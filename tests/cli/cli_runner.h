#pragma once
// korva77-cli as a child process for the tests: every run gets settings and data folders of
// its own (XDG_CONFIG_HOME, XDG_DATA_HOME and HOME in a temporary folder), the C locale and
// no display, and gives back its exit status and what it printed.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include "core/default_image.h"
#include "core/global_state.h"
#include "core/radio_image.h"

namespace clitest {

inline const QString kProgram = QStringLiteral(KORVA_BINARY_DIR "/korva77-cli");
inline const QString kSimulator = QStringLiteral(KORVA_BINARY_DIR "/tools/korva-radio-sim");
inline const QString kPortHolder = QStringLiteral(KORVA_BINARY_DIR "/tests/korva-port-holder");

struct RunResult {
    int status = -1;
    QByteArray out;
    QByteArray err;
    bool crashed = false;
    // Standard error without the trailing newline, for messages.
    QString errText() const { return QString::fromUtf8(err).trimmed(); }
    QString outText() const { return QString::fromUtf8(out); }
};

class CliHome {
public:
    CliHome() {
        QDir(home_.path()).mkpath(QStringLiteral("config/Zorvek"));
        QDir(home_.path()).mkpath(QStringLiteral("data"));
    }
    bool isValid() const { return home_.isValid(); }
    QString path(const QString& name) const { return home_.filePath(name); }
    QString settingsPath() const {
        return home_.filePath(QStringLiteral("config/Zorvek/KORVA-77.conf"));
    }

    // Writes the application's settings file.
    bool writeSettings(const QByteArray& text) const {
        QFile file(settingsPath());
        return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
    }

    QProcessEnvironment environment(const QString& language = QStringLiteral("C.UTF-8")) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home_.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home_.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("HOME"), home_.path());
        env.insert(QStringLiteral("LC_ALL"), language);
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        return env;
    }

    // Starts the program; the caller waits.
    void start(QProcess& process, const QStringList& arguments) const {
        process.setProcessEnvironment(environment());
        process.setWorkingDirectory(home_.path());  // relative names are in the home folder
        process.start(kProgram, arguments);
    }

    RunResult run(const QStringList& arguments, int timeoutMs = 30000) const {
        QProcess process;
        start(process, arguments);
        return finish(process, timeoutMs);
    }

    static RunResult finish(QProcess& process, int timeoutMs = 30000) {
        RunResult result;
        if (!process.waitForFinished(timeoutMs)) {
            process.kill();
            process.waitForFinished(2000);
            result.crashed = true;
        }
        result.crashed = result.crashed || process.exitStatus() != QProcess::NormalExit;
        result.status = process.exitCode();
        result.out = process.readAllStandardOutput();
        result.err = process.readAllStandardError();
        return result;
    }

private:
    QTemporaryDir home_;
};

// A UHF 400-480 image whose every byte follows a pattern of the salt.
inline ImageBytes patternImage(int salt) {
    ImageBytes bytes{};
    for (int i = 0; i < 1024; ++i) bytes[size_t(i)] = uint8_t(i * 13 + salt);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), bytes.begin() + image::kModelRecord);
    return bytes;
}

inline QByteArray imageBytes(const ImageBytes& image) {
    return QByteArray(reinterpret_cast<const char*>(image.data()), int(image.size()));
}

inline QByteArray dataFileBytes(const ImageBytes& image, const SoftwareRecord& record) {
    return QByteArray("KORVA-77Ver1.0.2") + imageBytes(image) +
           QByteArray(reinterpret_cast<const char*>(record.data()), int(record.size()));
}

inline bool writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

inline QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of the trace lines of one direction ('>' to the radio, '<' from it), in order.
inline QByteArray traceBytes(const QByteArray& trace, char direction) {
    QByteArray bytes;
    for (const QByteArray& line : trace.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() < 3 || fields[1].size() != 1 || fields[1][0] != direction) continue;
        for (int i = 2; i < fields.size(); ++i) bytes += QByteArray::fromHex(fields[i]);
    }
    return bytes;
}

}  // namespace clitest
