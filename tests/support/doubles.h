#pragma once
// Test doubles for the platform seams: they record what the product showed or stored and
// answer from a script, so no person has to press a button.
#include <QList>
#include <QMap>
#include <QStringList>

#include "platform/platform.h"
#include "platform/port_details.h"

struct ShownBox {
    QString title;
    QString text;
    BoxIcon icon;
    BoxButtons buttons;
};

class RecordingMessageBoxes : public MessageBoxes {
public:
    QList<ShownBox> shown;
    // Answers given in order; when the script runs out the default button answers
    // (OK, Retry for Retry+Cancel, Save for Save+Discard+Cancel).
    QList<BoxAnswer> answers;

    BoxAnswer show(const QString& title, const QString& text, BoxIcon icon,
                   BoxButtons buttons) override;
    QStringList texts() const;
    // The first line of each text (the message itself, without the line that explains it).
    QStringList firstLines() const;
};

struct FileDialogCall {
    QString mode;
    QString title;
    QString initialName;
    bool english;
};

class ScriptedFileDialogs : public FileDialogs {
public:
    QList<FileDialogCall> calls;
    QList<FileChoice> answers;  // in order; cancelled once the script runs out

    FileChoice choose(const QString& mode, const QString& title, const QString& initialName,
                      bool english) override;
    // Other kinds of file: recorded here, answered from the same script.
    QList<Request> requests;
    FileChoice chooseFile(const Request& request) override;
};

class MemorySettings : public SettingsStore {
public:
    QMap<QString, QString> values;
    QList<QPair<QString, QString>> writes;
    bool writable = true;

    QString read(const QString& key) override { return values.value(key); }
    bool write(const QString& key, const QString& value) override;
};

class RecordingHelp : public HelpViewer {
public:
    QStringList topics;
    void showTopic(const QString& location) override { topics << location; }
};

// Installs fresh doubles for the lifetime of the object and restores the fallbacks after.
// Also resets the process-wide state to its defaults.
struct ScopedDoubles {
    RecordingMessageBoxes messages;
    ScriptedFileDialogs files;
    MemorySettings settings;
    RecordingHelp help;

    ScopedDoubles();
    ~ScopedDoubles();
    ScopedDoubles(const ScopedDoubles&) = delete;
    ScopedDoubles& operator=(const ScopedDoubles&) = delete;
};

// The file system and process facts of the port diagnosis, as a test lays them out.
class FakeSystemFacts : public SystemFacts {
public:
    QList<SerialDeviceInfo> devices;
    QMap<QString, QMap<QString, QString>> links;  // folder -> name -> real device
    QMap<QString, QString> real;                  // path -> real path (links)
    QStringList files;                            // paths that exist
    QMap<qint64, QString> programs;               // running processes
    QMap<qint64, QStringList> openFiles;

    QList<SerialDeviceInfo> serialDevices() override { return devices; }
    QMap<QString, QString> linksIn(const QString& folder) override { return links.value(folder); }
    QString realPath(const QString& path) override { return real.value(path, path); }
    bool exists(const QString& path) override { return files.contains(path); }
    QList<qint64> processIds() override { return programs.keys(); }
    QStringList openFilesOf(qint64 pid) override { return openFiles.value(pid); }
    QString processName(qint64 pid) override { return programs.value(pid); }
};
