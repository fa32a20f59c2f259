#pragma once
// Automatic backups of everything that crosses the cable: the image as read, the bytes about
// to be written, the radio's data read for a comparison. Each backup is an ordinary data
// file (exactly what Save would write) in $XDG_DATA_HOME/Zorvek/KORVA-77/backups/, named
// YYYYMMDD-HHMMSS-<kind>.rdat in local time ("-2", "-3", ... before the extension when the
// name is taken). The newest 500 by modification time are kept.
//
// A backup never stops or delays a transfer: a failure is remembered and handed out once
// per run as a warning that names the path and the system's reason.
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "core/global_state.h"

namespace safety {

// Fleet: a radio's own data, read before a fleet run lays the plan over it.
enum class BackupKind { Read, Write, Compare, Fleet };

constexpr int kBackupsKept = 500;

// $XDG_DATA_HOME/Zorvek/KORVA-77/backups, with ~/.local/share when XDG_DATA_HOME is unset,
// empty or not an absolute path.
QString backupFolder();

// "20261212-130502-read.rdat"; serial 2 and above adds "-2", "-3", ...
QString backupFileName(BackupKind kind, const QDateTime& localTime, int serial = 1);

// The software record as Save writes it: the passwords of the state encoded, the last byte
// kept. The state itself is not changed.
SoftwareRecord recordForSaving(const GlobalState& state);
// The same from the parts: base's last byte kept, the three password values encoded.
SoftwareRecord encodeRecord(const SoftwareRecord& base, const QString& programPassword,
                            const QString& newPassword, bool newPasswordPending);

class BackupStore {
public:
    // An empty folder means backupFolder(), looked up at every backup.
    explicit BackupStore(const QString& folder = QString());

    // Writes the backup under a name no other backup has (taken only once the whole backup
    // is on the disk; see ensureFolder() for the folder), then removes the oldest backups
    // beyond kBackupsKept by modification time, never the one just written. Returns the path written, or "" when it could not be written; the
    // first failure of the run is kept for warning().
    QString save(BackupKind kind, const ImageBytes& image, const SoftwareRecord& record,
                 const QDateTime& when = QDateTime::currentDateTime());

    // The folder in force.
    QString folder() const;
    // Makes the folder when it is missing, then private to its owner (mode 0700); a folder
    // that exists, or a link to one, is left as its owner made it. False with the reason.
    bool ensureFolder(QString* reason) const;
    // The backups in the folder, oldest first (by the time in their names).
    QStringList list() const;

    // The warning about a backup that could not be written, in the language asked for, once
    // per store: "" when every backup was written or the warning was already handed out.
    QString takeWarning(bool english);
    bool failed() const { return !failedPath_.isEmpty(); }

private:
    // Removes the oldest backups beyond kBackupsKept, never justWritten.
    void prune(const QString& justWritten) const;

    QString folder_;
    QString failedPath_;
    QString failedReason_;
    bool warned_ = false;
};

// The store of the running application (the windows and the command-line program).
BackupStore& backups();

}  // namespace safety
