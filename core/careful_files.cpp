#include "core/careful_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/global_state.h"

namespace files {

namespace {

WriteFault& writeFault() {
    static WriteFault fault;
    return fault;
}

QString systemReason(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// What kind of file a mode describes, for the refusal of a file that is not a regular one.
QString kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return pick("a folder", "文件夹");
    if (S_ISFIFO(mode)) return pick("a FIFO", "FIFO 管道");
    if (S_ISCHR(mode)) return pick("a character device", "字符设备");
    if (S_ISBLK(mode)) return pick("a block device", "块设备");
    if (S_ISSOCK(mode)) return pick("a socket", "套接字");
    return pick("a special file", "特殊文件");
}

QString notRegular(mode_t mode) {
    return pick("not a regular file (%1)", "不是普通文件（%1）").arg(kindOf(mode));
}

QByteArray encoded(const QString& path) { return QFile::encodeName(path); }

// The injected fault of a test, as a full disk would report it.
bool faultRefuses(const QString& path, qint64 size, QString& reason) {
    if (writeFault() && !writeFault()(path, size)) {
        reason = systemReason(ENOSPC);
        return true;
    }
    return false;
}

// The new name of a renamed file survives a power cut only once its folder is on the disk.
void syncFolderOf(const QString& path) {
    const int fd = ::open(encoded(QFileInfo(path).absolutePath()).constData(),
                          O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileId fileId(const QString& path) {
    FileId id;
    struct stat facts {};
    if (path.isEmpty() || ::stat(encoded(path).constData(), &facts) != 0) return id;
    id.device = quint64(facts.st_dev);
    id.inode = quint64(facts.st_ino);
    id.valid = true;
    return id;
}

bool sameFile(const QString& a, const QString& b) {
    const FileId first = fileId(a);
    const FileId second = fileId(b);
    if (first.valid || second.valid) return first == second;
    if (a.isEmpty() || b.isEmpty()) return false;
    return QDir::cleanPath(QFileInfo(writeTargetOf(a)).absoluteFilePath()) ==
           QDir::cleanPath(QFileInfo(writeTargetOf(b)).absoluteFilePath());
}

QString writeTargetOf(const QString& path) {
    QString current = path;
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(current);
        if (!info.isSymLink()) return current;
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) return current;
        current = QDir::isAbsolutePath(target) ? target : info.dir().absoluteFilePath(target);
    }
    return current;
}

bool checkWriteTarget(const QString& path, const QStringList& inputs, QString& reason) {
    struct stat facts {};
    const QString target = writeTargetOf(path);
    if (::stat(encoded(target).constData(), &facts) == 0 && !S_ISREG(facts.st_mode)) {
        reason = notRegular(facts.st_mode);
        return false;
    }
    const FileId output = fileId(target);
    for (const QString& input : inputs) {
        if (output.valid && fileId(input) == output) {
            reason = pick("it is the same file as the input %1",
                          "它与输入文件 %1 是同一个文件")
                         .arg(input);
            return false;
        }
    }
    return true;
}

AtomicFileWriter::AtomicFileWriter(const QString& path, const QStringList& inputs)
    : path_(path), inputs_(inputs) {}

AtomicFileWriter::~AtomicFileWriter() { cancel(); }

bool AtomicFileWriter::open(QString& reason) {
    if (!checkWriteTarget(path_, inputs_, reason)) return false;
    file_ = std::make_unique<QSaveFile>(writeTargetOf(path_));
    if (!file_->open(QIODevice::WriteOnly)) {
        reason = file_->errorString();
        file_.reset();
        return false;
    }
    return true;
}

QIODevice* AtomicFileWriter::device() { return file_.get(); }

bool AtomicFileWriter::commit(QString& reason) {
    if (!file_) {
        reason = systemReason(EBADF);
        return false;
    }
    // Every byte must be on the disk before the old file is replaced: a buffered write that
    // fails on a full disk only shows at the flush, and the save-file class would otherwise
    // put an empty or shortened file in place.
    bool written = file_->error() == QFileDevice::NoError && file_->flush();
    if (!written) reason = file_->errorString();
    if (written && faultRefuses(path_, file_->size(), reason)) written = false;
    if (written && ::fsync(file_->handle()) != 0) {
        reason = systemReason(errno);
        written = false;
    }
    if (!written) {
        cancel();
        return false;
    }
    const QString target = file_->fileName();
    if (!file_->commit()) {
        reason = file_->errorString();
        file_.reset();
        return false;
    }
    file_.reset();
    syncFolderOf(target);
    return true;
}

void AtomicFileWriter::cancel() {
    if (!file_) return;
    file_->cancelWriting();
    file_->commit();  // after cancelWriting this only removes the temporary file
    file_.reset();
}

bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& reason,
                    const QStringList& inputs) {
    AtomicFileWriter writer(path, inputs);
    if (!writer.open(reason)) return false;
    if (writer.device()->write(bytes) != bytes.size()) {
        reason = writer.device()->errorString();
        writer.cancel();
        return false;
    }
    return writer.commit(reason);
}

StreamFileWriter::~StreamFileWriter() { close(); }

bool StreamFileWriter::open(const QString& path, Mode mode, QString& reason,
                            const QStringList& inputs) {
    close();
    created_ = false;
    if (!checkWriteTarget(path, inputs, reason)) return false;
    const QString target = writeTargetOf(path);
    // Opened without blocking and without truncating, so that a FIFO or a device that took
    // the name since the check neither hangs the program nor loses anything: the kind is
    // checked on the open descriptor, and only a regular file is then emptied.
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    if (mode == Mode::Append) flags |= O_APPEND;
    const QByteArray name = encoded(target);
    int fd = ::open(name.constData(), flags | O_EXCL, 0666);
    bool created = fd >= 0;
    if (fd < 0 && errno == EEXIST) fd = ::open(name.constData(), flags, 0666);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    const auto giveUp = [&](const QString& why) {
        reason = why;
        ::close(fd);
        if (created) ::unlink(name.constData());
        return false;
    };
    struct stat facts {};
    if (::fstat(fd, &facts) != 0) return giveUp(systemReason(errno));
    if (!S_ISREG(facts.st_mode)) return giveUp(notRegular(facts.st_mode));
    if ((mode == Mode::Replace && !created && ::ftruncate(fd, 0) != 0) ||
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK) != 0)
        return giveUp(systemReason(errno));
    const QIODevice::OpenMode how = mode == Mode::Append
                                        ? QIODevice::WriteOnly | QIODevice::Append
                                        : QIODevice::WriteOnly;
    if (!file_.open(fd, how | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle))
        return giveUp(file_.errorString());
    path_ = path;
    created_ = created;
    return true;
}

bool StreamFileWriter::write(const QByteArray& bytes, QString& reason) {
    if (!file_.isOpen()) {
        reason = systemReason(EBADF);
        return false;
    }
    if (faultRefuses(path_, bytes.size(), reason)) return false;
    errno = 0;
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        reason = errno ? systemReason(errno) : file_.errorString();
        return false;
    }
    // On the disk, not only in the system's cache: a power cut keeps what was written.
    if (::fdatasync(file_.handle()) != 0 && errno != EINVAL) {
        reason = systemReason(errno);
        return false;
    }
    return true;
}

bool readFileCarefully(const QString& path, qint64 limit, OverLimit overLimit, QByteArray& bytes,
                       QString& reason) {
    ReadFailure failure = ReadFailure::None;
    return readFileCarefully(path, limit, overLimit, bytes, reason, failure);
}

bool readFileCarefully(const QString& path, qint64 limit, OverLimit overLimit, QByteArray& bytes,
                       QString& reason, ReadFailure& failure) {
    failure = ReadFailure::System;
    limit = std::max<qint64>(limit, 0);
    const QByteArray name = encoded(path);
    // The kind is looked at before the file is opened: opening a device can have effects of
    // its own (a serial port raises its control lines, a tape rewinds).
    struct stat facts {};
    if (::stat(name.constData(), &facts) != 0) {
        reason = systemReason(errno);
        return false;
    }
    if (!S_ISREG(facts.st_mode)) {
        reason = notRegular(facts.st_mode);
        failure = ReadFailure::NotRegular;
        return false;
    }
    // Non-blocking, so that a FIFO that took the name since does not hang the program; the
    // kind is checked again on the open descriptor (no window between the check and the read).
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    if (::fstat(fd, &facts) != 0) {
        reason = systemReason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(facts.st_mode)) {
        reason = notRegular(facts.st_mode);
        failure = ReadFailure::NotRegular;
        ::close(fd);
        return false;
    }
    const auto tooLarge = [&] {
        reason = pick("larger than %1 bytes", "大于 %1 字节").arg(limit);
        failure = ReadFailure::OverLimit;
        ::close(fd);
        return false;
    };
    if (overLimit == OverLimit::Refuse && facts.st_size > limit) return tooLarge();
    // One byte past the limit tells a file that is too long, whatever its size said; memory
    // grows with what is really read, never beyond the limit.
    const qint64 wanted = overLimit == OverLimit::Refuse ? limit + 1 : limit;
    QByteArray read;
    read.resize(qsizetype(std::min<qint64>(wanted, std::max<qint64>(facts.st_size, 0) + 1)));
    qint64 total = 0;
    for (;;) {
        if (total == read.size()) {
            if (total >= wanted) break;
            read.resize(qsizetype(std::min<qint64>(wanted, read.size() * 2 + 4096)));
        }
        const ssize_t got = ::read(fd, read.data() + total, size_t(read.size() - total));
        if (got < 0) {
            if (errno == EINTR) continue;
            reason = systemReason(errno);
            ::close(fd);
            return false;
        }
        if (got == 0) break;
        total += got;
    }
    if (overLimit == OverLimit::Refuse && total > limit) return tooLarge();
    ::close(fd);
    read.resize(qsizetype(total));
    bytes = read;
    failure = ReadFailure::None;
    return true;
}

bool writeNewFile(const QString& folder, const std::function<QString(int serial)>& nameFor,
                  const QByteArray& bytes, QString& writtenPath, QString& reason) {
    // The temporary name has no extension of a kept file, so that no listing takes it. The
    // file is readable by its owner only, as the temporary file is made.
    QByteArray temporary = encoded(QDir(folder).filePath(QStringLiteral(".new-XXXXXX")));
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    const auto giveUp = [&](const QString& why, bool open) {
        reason = why;
        if (open) ::close(fd);
        ::unlink(temporary.constData());
        return false;
    };
    if (faultRefuses(QDir(folder).filePath(nameFor(1)), bytes.size(), reason))
        return giveUp(reason, true);
    for (qsizetype done = 0; done < bytes.size();) {
        const ssize_t put = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (put < 0 && errno == EINTR) continue;
        if (put <= 0) return giveUp(systemReason(put < 0 ? errno : ENOSPC), true);
        done += put;
    }
    if (::fsync(fd) != 0) return giveUp(systemReason(errno), true);
    if (::close(fd) != 0) return giveUp(systemReason(errno), false);

    // A hard link takes the name only when it is free (as an exclusive create does); where
    // the file system has no hard links, a rename that refuses to replace does the same.
    for (int serial = 1; serial <= 100000; ++serial) {
        const QString path = QDir(folder).filePath(nameFor(serial));
        const QByteArray name = encoded(path);
        int taken = ::link(temporary.constData(), name.constData());
        if (taken != 0 && errno != EEXIST)
            taken = ::renameat2(AT_FDCWD, temporary.constData(), AT_FDCWD, name.constData(),
                                RENAME_NOREPLACE);
        if (taken == 0) {
            ::unlink(temporary.constData());  // gone already after a rename
            syncFolderOf(path);
            writtenPath = path;
            return true;
        }
        if (errno != EEXIST) return giveUp(systemReason(errno), false);
    }
    return giveUp(systemReason(EEXIST), false);
}

void setWriteFaultForTesting(WriteFault fault) { writeFault() = std::move(fault); }

}  // namespace files
