/*
 * Loads, saves and checks data files for the command-line commands, turning each failure into a
 * bilingual reason string. Loading tests, in order, whether the file exists, whether it is a
 * folder, whether it can be read, its signature, its length and then its decoding, and stops at
 * the first failure. Saving passes the system's reason through, and canCreate checks an output
 * path before any long work begins.
 */
#include "cli/data_file_io.h"

#include <QFileInfo>

#include "core/careful_files.h"
#include "core/data_files.h"

namespace cli {

// Every failure sets *reason and returns false, and file is filled only by a successful decode.
bool loadDataFile(const QString& path, LoadedFile* file, QString* reason) {
    const QFileInfo info(path);
    if (!info.exists()) {
        *reason = pick("no such file", "文件不存在");
        return false;
    }
    if (info.isDir()) {
        *reason = pick("is a folder, not a data file", "是文件夹，不是数据文件");
        return false;
    }
    // Regular files only, opened without blocking: a FIFO or a device is refused at once.
    QByteArray bytes;
    QString systemReason;
    files::ReadFailure failure = files::ReadFailure::None;
    // TakeFirst reads at most kDataFileSize bytes, so a longer file is not refused here; only its
    // first bytes are checked and decoded.
    if (!files::readFileCarefully(path, data_file::kDataFileSize, files::OverLimit::TakeFirst,
                                  bytes, systemReason, failure)) {
        *reason = failure == files::ReadFailure::NotRegular
                      ? systemReason
                      : pick("cannot be read: %1", "无法读取：%1").arg(systemReason);
        return false;
    }
    // The signature is checked before the length, so a short file of another kind is reported as
    // foreign rather than as short.
    if (bytes.size() < data_file::kSignatureCheckedSize ||
        !bytes.startsWith(QByteArray(data_file::kSignature, data_file::kSignatureCheckedSize))) {
        *reason = pick("not a KORVA-77 data file (no \"KORVA-77\" signature)",
                       "不是 KORVA-77 数据文件（没有 \"KORVA-77\" 标记）");
        return false;
    }
    if (bytes.size() < data_file::kDataFileSize) {
        *reason = pick("short data file: %1 of %2 bytes", "数据文件不完整：%1 / %2 字节")
                      .arg(bytes.size())
                      .arg(data_file::kDataFileSize);
        return false;
    }
    // A file with the signature and the full length can still fail to decode.
    if (!decodeDataFile(bytes, file->image, file->record)) {
        *reason = pick("not a KORVA-77 data file", "不是 KORVA-77 数据文件");
        return false;
    }
    return true;
}

bool saveDataFile(const QString& path, const ImageBytes& image, const SoftwareRecord& record,
                  QString* reason) {
    QString systemReason;
    if (writeDataFile(path, image, record, systemReason)) return true;
    *reason = pick("cannot be written: %1", "无法写入：%1").arg(systemReason);
    return false;
}

bool canCreate(const QString& path, QString* reason) {
    const QFileInfo info(path);
    if (info.isDir()) {
        *reason = pick("is a folder", "是文件夹");
        return false;
    }
    // A FIFO, a device or a socket is never replaced by a data file.
    if (!files::checkWriteTarget(path, {}, *reason)) return false;
    // absolutePath resolves a bare file name against the current folder, so "out.rdat" checks the
    // folder the program was started in.
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) {
        *reason = pick("the folder %1 does not exist", "文件夹 %1 不存在").arg(folder.filePath());
        return false;
    }
    // Only the folder's permission is checked here.
    if (!folder.isWritable()) {
        *reason = pick("the folder %1 is not writable", "文件夹 %1 不可写").arg(folder.filePath());
        return false;
    }
    return true;
}

}  // namespace cli
