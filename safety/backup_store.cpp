#include "safety/backup_store.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>
#include <cerrno>

#include <sys/stat.h>
#include <unistd.h>

#include "core/careful_files.h"
#include "core/data_files.h"
#include "core/global_state.h"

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

bool BackupStore::ensureFolder(QString* reason) const {
    const QString dir = folder();
    const QByteArray name = QFile::encodeName(dir);
    struct stat facts {};
    if (::stat(name.constData(), &facts) == 0) {
        if (S_ISDIR(facts.st_mode)) return true;  // the owner's folder keeps its mode
        *reason = qt_error_string(ENOTDIR);
        return false;
    }
    const QString parent = QFileInfo(dir).absolutePath();
    if (!QDir().mkpath(parent)) {
        *reason = qt_error_string(errno ? errno : EACCES);
        return false;
    }
    // Private only when this program makes it: another process may have made it meanwhile,
    // and then it is theirs as it is.
    if (::mkdir(name.constData(), 0700) == 0) {
        ::chmod(name.constData(), 0700);  // whatever the umask
        return true;
    }
    if (errno == EEXIST && ::stat(name.constData(), &facts) == 0 && S_ISDIR(facts.st_mode))
        return true;
    *reason = qt_error_string(errno);
    return false;
}

QString BackupStore::save(BackupKind kind, const ImageBytes& image, const SoftwareRecord& record,
                          const QDateTime& when) {
    const QString dir = folder();
    QString reason;
    QString path = dir;
    if (ensureFolder(&reason)) {
        // The name is taken only once the whole backup is on the disk, and only when it is
        // free: parallel programs each keep their own, and a failed backup leaves nothing.
        QString written;
        if (files::writeNewFile(
                dir, [&](int serial) { return backupFileName(kind, when, serial); },
                encodeDataFile(image, record), written, reason)) {
            prune(written);
            return written;
        }
        path = QDir(dir).filePath(backupFileName(kind, when));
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

void BackupStore::prune(const QString& justWritten) const {
    // Only regular files with a backup's name count, looked at without following links: a
    // link named like a backup is neither counted nor removed, nor is what it points to.
    struct Candidate {
        QByteArray path;
        qint64 seconds;
        qint64 nanoseconds;
    };
    const QString dir = folder();
    const QByteArray kept = QFile::encodeName(justWritten);
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    constexpr qint64 kClockSlackSeconds = 120;
    QList<Candidate> candidates;
    const QStringList names = QDir(dir).entryList(QDir::AllEntries | QDir::System |
                                                  QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QString& name : names) {
        if (!backupNamePattern().match(name).hasMatch()) continue;
        const QByteArray path = QFile::encodeName(QDir(dir).filePath(name));
        struct stat facts {};
        if (::lstat(path.constData(), &facts) != 0 || !S_ISREG(facts.st_mode)) continue;
        // A backup from the future means the clock is behind the one that wrote it (a dead
        // clock battery, a journey, daylight saving): then age cannot be told, and new
        // backups must not go for old ones. Nothing is removed until the clock catches up.
        if (facts.st_mtim.tv_sec > now + kClockSlackSeconds) return;
        candidates.append({path, qint64(facts.st_mtim.tv_sec), qint64(facts.st_mtim.tv_nsec)});
    }
    if (candidates.size() <= kBackupsKept) return;
    // Newest first by modification time; equal times by name, the higher serial first.
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        if (a.seconds != b.seconds) return a.seconds > b.seconds;
        if (a.nanoseconds != b.nanoseconds) return a.nanoseconds > b.nanoseconds;
        return a.path > b.path;
    });
    for (int i = kBackupsKept; i < candidates.size(); ++i) {
        if (candidates[i].path == kept) continue;
        ::unlink(candidates[i].path.constData());
    }
}

QString BackupStore::takeWarning(bool english) {
    if (failedPath_.isEmpty() || warned_) return QString();
    warned_ = true;
    return pick(english,
                "The backup %1 could not be written: %2\n"
                "The transfer itself was not affected.",
                "无法写入备份 %1：%2\n传输本身未受影响。")
        .arg(failedPath_, failedReason_);
}

BackupStore& backups() {
    static BackupStore store;
    return store;
}

}  // namespace safety
