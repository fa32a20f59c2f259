#include "core/careful_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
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
    if (!file_->commit()) {
        reason = file_->errorString();
        file_.reset();
        return false;
    }
    file_.reset();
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

StreamFileWriter::~StreamFileWriter() { file_.close(); }

bool StreamFileWriter::open(const QString& path, Mode mode, QString& reason,
                            const QStringList& inputs) {
    if (!checkWriteTarget(path, inputs, reason)) return false;
    const QString target = writeTargetOf(path);
    created_ = !QFileInfo::exists(target);
    file_.setFileName(target);
    const QIODevice::OpenMode how =
        mode == Mode::Append ? QIODevice::WriteOnly | QIODevice::Append
                             : QIODevice::WriteOnly | QIODevice::Truncate;
    if (!file_.open(how | QIODevice::Unbuffered)) {
        reason = file_.errorString();
        return false;
    }
    return true;
}

bool StreamFileWriter::write(const QByteArray& bytes, QString& reason) {
    if (!file_.isOpen()) {
        reason = systemReason(EBADF);
        return false;
    }
    if (faultRefuses(file_.fileName(), bytes.size(), reason)) return false;
    if (file_.write(bytes) != bytes.size() || !file_.flush()) {
        reason = file_.errorString();
        return false;
    }
    return true;
}

bool readFileCarefully(const QString& path, qint64 limit, OverLimit overLimit, QByteArray& bytes,
                       QString& reason) {
    // Non-blocking, so that opening a FIFO without a writer returns at once; the kind of file
    // is then checked on the open descriptor (no window between the check and the read).
    const int fd = ::open(encoded(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        reason = systemReason(errno);
        return false;
    }
    struct stat facts {};
    if (::fstat(fd, &facts) != 0) {
        reason = systemReason(errno);
        ::close(fd);
        return false;
    }
    if (!S_ISREG(facts.st_mode)) {
        reason = notRegular(facts.st_mode);
        ::close(fd);
        return false;
    }
    // One byte past the limit tells a file that is too long, whatever its size said.
    const qint64 wanted = overLimit == OverLimit::Refuse ? limit + 1 : limit;
    QByteArray read;
    read.resize(int(std::min<qint64>(wanted, std::max<qint64>(facts.st_size, 0) + 1)));
    qint64 total = 0;
    for (;;) {
        if (total == read.size()) {
            if (total >= wanted) break;
            read.resize(int(std::min<qint64>(wanted, read.size() * 2 + 4096)));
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
    ::close(fd);
    if (overLimit == OverLimit::Refuse && total > limit) {
        reason = pick("larger than %1 bytes", "大于 %1 字节").arg(limit);
        return false;
    }
    read.resize(int(total));
    bytes = read;
    return true;
}

void setWriteFaultForTesting(WriteFault fault) { writeFault() = std::move(fault); }

}  // namespace files
