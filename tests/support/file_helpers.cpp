/*
 * Reads, writes and classifies files with plain QFile and lstat.
 */
#include "support/file_helpers.h"

#include <sys/stat.h>

#include <QFile>

QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

mode_t kindAt(const QString& path) {
    struct stat facts {};
    // Masking with S_IFMT keeps only the file-type bits; any lstat failure gives 0.
    return ::lstat(QFile::encodeName(path).constData(), &facts) == 0 ? facts.st_mode & S_IFMT : 0;
}
