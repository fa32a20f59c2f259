#pragma once
// The one way this program writes and reads files. Every data file, CSV, PDF, trace, log and
// backup goes through it, so that no feature can lose a file on its own:
//
// - A whole file is written into a temporary file beside the target, flushed and checked, and
//   only then put in place: on a full disk (or any other failure) the old file stays
//   byte-identical and the caller gets the path and the system's reason.
// - A target that exists and is not a regular file (a FIFO, a device node, a folder, a socket)
//   is refused and never replaced; a symbolic link to a regular file is written through, so
//   the link stays a link.
// - An output that is the same file as an input of the same operation (same device and inode,
//   however it is spelled) is refused before anything is written.
// - A file is read without blocking (a FIFO with no writer does not hang the program), only
//   when it is a regular file, and never beyond its size limit (so /dev/zero or a file that
//   grows while it is read cannot fill memory).
//
// Reasons are in the language in force (pick()); the system's own reason is kept as it comes.
#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QSaveFile;

namespace files {

// The file system's name of a file: device and inode of what the path leads to (links
// followed). Two paths name the same file when both are valid and equal.
struct FileId {
    quint64 device = 0;
    quint64 inode = 0;
    bool valid = false;
    bool operator==(const FileId& other) const {
        return valid && other.valid && device == other.device && inode == other.inode;
    }
};
FileId fileId(const QString& path);
// Whether two paths name the same file: the same device and inode, or, while neither exists
// yet, the same place once links and "." and ".." are resolved (two outputs of one command).
bool sameFile(const QString& a, const QString& b);

// The path a write of `path` replaces: the file behind a chain of symbolic links (a link to a
// regular file is written through), or path itself when it does not exist. Relative link
// targets are resolved against the link's folder.
QString writeTargetOf(const QString& path);

// Checks a write target before anything is written: refused (false, with the reason) when
// it exists and is not a regular file, or when it is the same file as one of inputs.
bool checkWriteTarget(const QString& path, const QStringList& inputs, QString& reason);

// Writes a whole file at once: into a temporary file beside the target, flushed, checked,
// then renamed over it. On any failure the old file is untouched.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(const QString& path, const QStringList& inputs = {});
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Checks the target and opens the temporary file. False with the reason.
    bool open(QString& reason);
    // Where the content goes, once open (a PDF writer, a text stream, ...).
    QIODevice* device();
    // Flushes, checks every write reached the disk and puts the file in place. False with
    // the reason (and the old file kept) when anything failed.
    bool commit(QString& reason);
    // Gives up: the temporary file goes, the old file stays.
    void cancel();

private:
    QString path_;
    QStringList inputs_;
    std::unique_ptr<QSaveFile> file_;
};

// The whole of bytes into path, as AtomicFileWriter does.
bool writeWholeFile(const QString& path, const QByteArray& bytes, QString& reason,
                    const QStringList& inputs = {});

// Writes bytes as a NEW file in folder, under the first free name of nameFor(1), nameFor(2),
// ...: the content goes into a temporary file there first, reaches the disk, and only then
// takes the name, which happens atomically and never replaces a file (so parallel processes
// never share a name, and a half-written file never stands under a good name). writtenPath
// is the path taken. False with the reason; then nothing is left behind.
bool writeNewFile(const QString& folder, const std::function<QString(int serial)>& nameFor,
                  const QByteArray& bytes, QString& writtenPath, QString& reason);

// A file written as it goes, each piece flushed at once (traces, logs): a crash or a power
// cut loses at most the piece in flight. The same target checks as a whole-file write.
class StreamFileWriter {
public:
    enum class Mode { Replace, Append };
    StreamFileWriter() = default;
    ~StreamFileWriter();
    StreamFileWriter(const StreamFileWriter&) = delete;
    StreamFileWriter& operator=(const StreamFileWriter&) = delete;

    bool open(const QString& path, Mode mode, QString& reason, const QStringList& inputs = {});
    bool isOpen() const { return file_.isOpen(); }
    // True when open() created the file (so a log knows to write its header first).
    bool created() const { return created_; }
    // Writes and flushes. False with the reason when not every byte reached the file.
    bool write(const QByteArray& bytes, QString& reason);
    void close() { file_.close(); }
    // The path as it was given to open() (a link stays named as the link).
    QString path() const { return path_; }

private:
    QFile file_;
    QString path_;
    bool created_ = false;
};

// How a read treats a file longer than its limit.
enum class OverLimit {
    Refuse,    // the file is refused: "larger than N bytes"
    TakeFirst  // the first `limit` bytes are read, the rest is ignored
};

// Reads a regular file, at most `limit` bytes (OverLimit::TakeFirst) or refusing a longer
// one. Opened without blocking; a FIFO, device, folder or socket is refused at once with
// "not a regular file". False with the reason; bytes then untouched.
bool readFileCarefully(const QString& path, qint64 limit, OverLimit overLimit, QByteArray& bytes,
                       QString& reason);

// What made a careful read fail, for a caller whose message tells a file that is too large
// apart from one that cannot be read.
enum class ReadFailure { None, System, NotRegular, OverLimit };
bool readFileCarefully(const QString& path, qint64 limit, OverLimit overLimit, QByteArray& bytes,
                       QString& reason, ReadFailure& failure);

// Test seam: called with the bytes of each write to a file; returning false makes that write
// fail as a full disk would ("No space left on device"). nullptr removes it.
using WriteFault = std::function<bool(const QString& path, qint64 bytes)>;
void setWriteFaultForTesting(WriteFault fault);

}  // namespace files
