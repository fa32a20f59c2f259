/*
 * Explains in the user's words why bytes are not a data file of this radio, and reads a data
 * file's image and record for callers that need that reason as text rather than a message box.
 * readDataFileImage reads through readDataFile, asks dataFileFault for the reason, and only then
 * splits the bytes with decodeDataFile.
 */
#include "core/data_file_faults.h"

#include <QFileInfo>

#include "core/data_files.h"

QString dataFileFault(const QByteArray& bytes) {
    const QByteArray signature(data_file::kSignature, data_file::kSignatureCheckedSize);
    // The signature is checked only when enough bytes are there; a file shorter than the checked
    // part is reported by its size instead.
    if (bytes.size() >= data_file::kSignatureCheckedSize && !bytes.startsWith(signature))
        return pick("It is not a data file of this radio (it does not start with \"KORVA-77\").",
                    "它不是本对讲机的数据文件（开头不是 \"KORVA-77\"）。");
    if (bytes.size() < data_file::kDataFileSize)
        return pick("It holds %1 bytes; a data file holds %2.", "文件只有 %1 字节，数据文件应为 %2 字节。")
            .arg(bytes.size())
            .arg(data_file::kDataFileSize);
    return QString();
}

bool readDataFileImage(const QString& path, ImageBytes& image, SoftwareRecord& record,
                       QString& reason) {
    // A folder is caught first, so it gets its own sentence instead of the careful reader's "not a
    // regular file".
    if (QFileInfo(path).isDir()) {
        reason = pick("It is a folder, not a data file.", "它是文件夹，不是数据文件。");
        return false;
    }
    QByteArray bytes;
    QString systemReason;
    // The system's reason is passed on as it comes.
    if (!readDataFile(path, bytes, systemReason)) {
        reason = systemReason;
        return false;
    }
    reason = dataFileFault(bytes);
    if (!reason.isEmpty()) return false;
    // Reached only when dataFileFault found nothing; decoding can still refuse the bytes, and then
    // the general sentence is given.
    if (!decodeDataFile(bytes, image, record)) {
        reason = pick("It is not a data file of this radio.", "它不是本对讲机的数据文件。");
        return false;
    }
    return true;
}
