#include "safety/backup_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include "core/data_files.h"

namespace safety {

namespace {

const char* kindName(BackupKind kind) {
    switch (kind) {
        case BackupKind::Read:
            return "read";
        case BackupKind::Write:
            return "write";
        case BackupKind::Compare:
            return "compare";
        case BackupKind::Fleet:
            return "fleet";
    }
    return "read";
}

// Names the store writes and prunes; anything else in the folder is left alone.
const QRegularExpression& backupNamePattern() {
    static const QRegularExpression pattern(
        QStringLiteral("^(\\d{8}-\\d{6})-(read|write|compare|fleet)(?:-(\\d+))?\\.rdat$"));
    return pattern;
}

struct Entry {
    QString name;
    QString stamp;
    int serial;
};

QList<Entry> entries(const QString& folder) {
    QList<Entry> found;
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.rdat")}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        const QRegularExpressionMatch match = backupNamePattern().match(name);
        if (!match.hasMatch()) continue;
        const int serial = match.captured(3).isEmpty() ? 1 : match.captured(3).toInt();
        found.append({name, match.captured(1), serial});
    }
    std::sort(found.begin(), found.end(), [](const Entry& a, const Entry& b) {
        if (a.stamp != b.stamp) return a.stamp < b.stamp;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.name < b.name;
    });
    return found;
}

}  // namespace

QString backupFolder() {
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || QDir::isRelativePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir::cleanPath(base + QStringLiteral("/Zorvek/KORVA-77/backups"));
}

QString backupFileName(BackupKind kind, const QDateTime& localTime, int serial) {
    QString name = localTime.toString(QStringLiteral("yyyyMMdd-HHmmss")) + QLatin1Char('-') +
                   QLatin1String(kindName(kind));
    if (serial > 1) name += QStringLiteral("-%1").arg(serial);
    return name + QStringLiteral(".rdat");
}

SoftwareRecord encodeRecord(const SoftwareRecord& base, const QString& programPassword,
                            const QString& newPassword, bool newPasswordPending) {
    GlobalState copy;
    copy.SoftwareData = base;
    copy.ProgramPassword = programPassword;
    copy.NewPassword = newPassword;
    copy.NewPasswordPending = newPasswordPending;
    saveSoftwareData(copy);
    return copy.SoftwareData;
}

SoftwareRecord recordForSaving(const GlobalState& state) {
    return encodeRecord(state.SoftwareData, state.ProgramPassword, state.NewPassword,
                        state.NewPasswordPending);
}

BackupStore::BackupStore(const QString& folder) : folder_(folder) {}

QString BackupStore::folder() const { return folder_.isEmpty() ? backupFolder() : folder_; }

QString BackupStore::save(BackupKind kind, const ImageBytes& image, const SoftwareRecord& record,
                          const QDateTime& when) {
    const QString dir = folder();
    QString reason;
    QString path;
    errno = 0;
    if (!QDir().mkpath(dir)) {
        reason = errno ? qt_error_string(errno) : QStringLiteral("cannot create the folder");
        path = dir;
    } else {
        QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        for (int serial = 1;; ++serial) {
            path = QDir(dir).filePath(backupFileName(kind, when, serial));
            if (!QFileInfo::exists(path)) break;
        }
        if (writeDataFile(path, image, record, reason)) {
            prune();
            return path;
        }
    }
    if (failedPath_.isEmpty()) {
        failedPath_ = path;
        failedReason_ = reason;
    }
    return QString();
}

QStringList BackupStore::list() const {
    QStringList paths;
    const QString dir = folder();
    for (const Entry& entry : entries(dir)) paths << QDir(dir).filePath(entry.name);
    return paths;
}

void BackupStore::prune() const {
    const QStringList paths = list();
    for (int i = 0; i + kBackupsKept < paths.size(); ++i) QFile::remove(paths[i]);
}

QString BackupStore::takeWarning(bool english) {
    if (failedPath_.isEmpty() || warned_) return QString();
    warned_ = true;
    return english ? QStringLiteral(
                         "The backup %1 could not be written: %2\n"
                         "The transfer itself was not affected.")
                         .arg(failedPath_, failedReason_)
                   : QStringLiteral("无法写入备份 %1：%2\n传输本身未受影响。")
                         .arg(failedPath_, failedReason_);
}

BackupStore& backups() {
    static BackupStore store;
    return store;
}

}  // namespace safety
