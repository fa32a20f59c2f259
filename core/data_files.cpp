#include "core/data_files.h"

#include "core/data_file_faults.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

#include "core/careful_files.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "core/workbench.h"
#include "platform/platform.h"

namespace {

// Characters are stored by their Latin-1 code below 0xFF, the code that ends a password;
// any other character is stored as '?'.
constexpr char16_t kFirstUnstorable = software_record::kUnused;
constexpr uint8_t kNoCode = '?';

QString title() { return QString::fromLatin1(kAppTitle); }

void showError(const GlobalState& state, const char* english, const char* chinese,
               const QString& path, const QString& reason) {
    platform::messages().show(title(), pick(state, english, chinese).arg(path, reason),
                              BoxIcon::Error, BoxButtons::Ok);
}

// Band and passwords follow a freshly loaded image. On the application's state this goes
// through the main window, which also refreshes what it shows; a state of its own (tests,
// tools) is derived directly.
void deriveFromImage(GlobalState& state) {
    if (&state == &globalState()) {
        workbench().AnalyseModel();
        workbench().AnalyseSoftwareData();
    } else {
        analyseModel(state);
        analyseSoftwareData(state);
    }
}

// Fills the array from the bytes at offset on; the caller has checked that they are there.
template <typename Bytes>
void copyFrom(const QByteArray& from, int offset, Bytes& to) {
    std::copy_n(reinterpret_cast<const uint8_t*>(from.constData()) + offset, to.size(), to.begin());
}

QString fileNameOf(const FileChoice& choice) {
    return choice.name.isEmpty() ? QFileInfo(choice.path).fileName() : choice.name;
}

// Writes the current file; on failure the path and name in force before the attempt come
// back and the box names the file and the system's reason.
bool writeCurrentFile(GlobalState& state, const QString& previousPath,
                      const QString& previousName) {
    QString reason;
    if (writeDataFile(state.CurrentFilePath, state.RadioImage, state.SoftwareData, reason))
        return true;
    const QString failedPath = state.CurrentFilePath;
    state.CurrentFilePath = previousPath;
    state.CurrentFileName = previousName;
    showError(state, "Cannot save the file %1:\n%2", "无法保存文件 %1：\n%2", failedPath, reason);
    return false;
}

}  // namespace

void passwordToBytes(const QString& text, uint8_t* field, int fieldSize) {
    std::fill(field, field + fieldSize, software_record::kUnused);
    const int count = std::min<int>(int(text.size()), fieldSize);
    for (int i = 0; i < count; ++i) {
        const char16_t c = text.at(i).unicode();
        field[i] = c < kFirstUnstorable ? static_cast<uint8_t>(c) : kNoCode;
    }
}

QString passwordFromBytes(const uint8_t* field, int fieldSize) {
    QString text;
    for (int i = 0; i < fieldSize && field[i] != software_record::kUnused; ++i)
        text.append(QChar(char16_t(field[i])));
    return text;
}

void analyseSoftwareData(GlobalState& state) {
    using namespace software_record;
    const uint8_t* record = state.SoftwareData.data();
    state.ProgramPassword = passwordFromBytes(record + kPassword, kPasswordSize);
    state.NewPassword = passwordFromBytes(record + kNewPassword, kPasswordSize);
    state.NewPasswordPending = record[kPendingFlag] == kPending;
}

void saveSoftwareData(GlobalState& state) {
    using namespace software_record;
    uint8_t* record = state.SoftwareData.data();
    std::fill(record, record + kFilledSize, kUnused);
    passwordToBytes(state.ProgramPassword, record + kPassword, kPasswordSize);
    passwordToBytes(state.NewPassword, record + kNewPassword, kPasswordSize);
    if (state.NewPasswordPending) record[kPendingFlag] = kPending;
}

QByteArray encodeDataFile(const ImageBytes& image, const SoftwareRecord& record) {
    QByteArray bytes(data_file::kSignature, data_file::kSignatureSize);
    bytes.append(reinterpret_cast<const char*>(image.data()), int(image.size()));
    bytes.append(reinterpret_cast<const char*>(record.data()), int(record.size()));
    return bytes;
}

bool decodeDataFile(const QByteArray& bytes, ImageBytes& image, SoftwareRecord& record) {
    if (bytes.size() < data_file::kDataFileSize) return false;
    if (std::memcmp(bytes.constData(), data_file::kSignature, data_file::kSignatureCheckedSize))
        return false;
    copyFrom(bytes, data_file::kImageOffset, image);
    copyFrom(bytes, data_file::kRecordOffset, record);
    return true;
}

bool readDataFile(const QString& path, QByteArray& bytes, QString& reason) {
    // A data file is read as far as its 1057 bytes; anything after them is not looked at.
    return files::readFileCarefully(path, data_file::kDataFileSize, files::OverLimit::TakeFirst,
                                    bytes, reason);
}

bool writeDataFile(const QString& path, const ImageBytes& image, const SoftwareRecord& record,
                   QString& reason) {
    return files::writeWholeFile(path, encodeDataFile(image, record), reason);
}

bool readStartupFile(const QString& path, ImageBytes& image, SoftwareRecord& record,
                     QString& reason, bool english) {
    QByteArray bytes;
    if (!files::readFileCarefully(path, data_file::kInitFileSize, files::OverLimit::TakeFirst,
                                  bytes, reason))
        return false;
    if (bytes.size() < data_file::kInitFileSize) {
        reason = english ? QStringLiteral("it holds %1 bytes instead of %2")
                         : QStringLiteral("文件只有 %1 字节，应为 %2 字节");
        reason = reason.arg(bytes.size()).arg(data_file::kInitFileSize);
        return false;
    }
    copyFrom(bytes, 0, image);
    copyFrom(bytes, int(image.size()), record);
    return true;
}

bool loadStartupFile(GlobalState& state, StartupParts parts) {
    const QString path = state.initFilePath();
    ImageBytes image;
    SoftwareRecord record;
    QString reason;
    const bool fromFile = readStartupFile(path, image, record, reason, state.EnglishMode);
    if (!fromFile) {
        image = defaultImage();
        record = defaultSoftwareRecord();
        if (!state.InitFileFaultReported) {
            state.InitFileFaultReported = true;
            showError(state,
                      "The start-up file %1 cannot be used (%2).\n"
                      "The built-in default data are used instead.",
                      "启动文件 %1 无法使用（%2）。\n改用内置的默认数据。", path, reason);
        }
    }
    state.RadioImage = image;
    if (parts == StartupParts::ImageAndRecord) state.SoftwareData = record;
    return fromFile;
}

namespace {

// The cover question of File New and Open; while the image holds unsaved changes it says
// that they will be lost. True when the user agreed.
bool coverAgreed(const GlobalState& state) {
    QString text = pick(state, "Do you want to cover current data?", "覆盖当前数据？");
    if (workbench().imageModified())
        text += QLatin1Char('\n') +
                pick(state, "Unsaved changes will be lost.", "未保存的修改将丢失。");
    return platform::messages().show(title(), text, BoxIcon::Warning, BoxButtons::OkCancel) ==
           BoxAnswer::Ok;
}

bool loadDataFile(GlobalState& state, const QString& path, const QString& name) {
    QByteArray bytes;
    QString reason;
    if (!readDataFile(path, bytes, reason)) {
        showError(state, "Cannot open the file %1:\n%2", "无法打开文件 %1：\n%2", path, reason);
        return false;
    }
    ImageBytes image;
    SoftwareRecord record;
    if (!decodeDataFile(bytes, image, record)) {
        // The second line names the file and why it is refused.
        platform::messages().show(pick(state, "Error", "错误"),
                                  pick(state, "Error file！", "错误的文件！") + QLatin1Char('\n') +
                                      QStringLiteral("%1: %2").arg(name, dataFileFault(bytes)),
                                  BoxIcon::Error, BoxButtons::Ok);
        return false;
    }

    workbench().FreshData();  // as in File New: no typed edit may reach the loaded image
    state.RadioImage = image;
    state.SoftwareData = record;
    state.CurrentFilePath = path;
    state.CurrentFileName = name;
    deriveFromImage(state);
    workbench().reopenChannelPage();
    return true;
}

// The initial name of a save dialog: the name in the start folder when there is one.
QString saveDialogStart(const QString& name, const SaveFolders& folders) {
    if (folders.start.isEmpty()) return name;
    return QDir(folders.start).filePath(name);
}

// A name chosen in the refused folder (the backups, which only the backup store writes) is
// refused with a message naming the file.
bool refusedFolder(const GlobalState& state, const QString& path, const SaveFolders& folders) {
    if (folders.refused.isEmpty()) return false;
    const auto canonical = [](const QString& folder) {
        const QString found = QFileInfo(folder).canonicalFilePath();
        return found.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : found;
    };
    if (canonical(QFileInfo(path).absolutePath()) != canonical(folders.refused)) return false;
    showError(state, "Cannot save the file %1:\n%2", "无法保存文件 %1：\n%2", path,
              pick(state,
                   "the backup folder holds only the automatic backups; "
                   "choose another folder",
                   "备份文件夹只存放自动备份，请选择其他文件夹"));
    return true;
}

}  // namespace

bool askToCoverCurrentData(const GlobalState& state) { return coverAgreed(state); }

bool fileNew(GlobalState& state) {
    // An edit still typed in a channel window belongs to the image being replaced; commit
    // it now so that closing the pages cannot write it into the new one, and so that it
    // counts as a change not yet saved.
    workbench().FreshData();
    // New asks nothing, unless it would throw away changes not yet saved.
    if (workbench().imageModified() && !coverAgreed(state)) return false;
    loadStartupFile(state);
    deriveFromImage(state);
    workbench().reopenChannelPage();
    return true;
}

bool fileOpen(GlobalState& state, const QString& startFolder) {
    const FileChoice choice =
        platform::fileDialogs().choose(QString::fromLatin1(data_file::kOpenMode),
                                       pick(state, "Open", "打开"), startFolder, state.EnglishMode);
    if (choice.cancelled()) return false;
    if (!coverAgreed(state)) return false;
    return loadDataFile(state, choice.path, fileNameOf(choice));
}

bool openDataFile(GlobalState& state, const QString& path, CoverQuestion question) {
    workbench().FreshData();  // a typed edit counts as a change the question warns of
    if (question == CoverQuestion::Ask && !coverAgreed(state)) return false;
    return loadDataFile(state, path, QFileInfo(path).fileName());
}

bool fileSave(GlobalState& state, const SaveFolders& folders) {
    workbench().FreshData();
    saveSoftwareData(state);

    const QString previousPath = state.CurrentFilePath;
    const QString previousName = state.CurrentFileName;
    if (state.CurrentFilePath.isEmpty()) {
        const FileChoice choice = platform::fileDialogs().choose(
            QString::fromLatin1(data_file::kSaveMode), pick(state, "Save", "保存"),
            saveDialogStart(state.CurrentFileName, folders), state.EnglishMode);
        if (choice.cancelled() || refusedFolder(state, choice.path, folders)) return false;
        state.CurrentFilePath = choice.path;
        state.CurrentFileName = fileNameOf(choice);
    }
    return writeCurrentFile(state, previousPath, previousName);
}

bool fileSaveAs(GlobalState& state, const SaveFolders& folders) {
    workbench().FreshData();
    saveSoftwareData(state);

    const QString previousPath = state.CurrentFilePath;
    const QString previousName = state.CurrentFileName;
    const FileChoice choice = platform::fileDialogs().choose(
        QString::fromLatin1(data_file::kSaveMode), QStringLiteral("另存为"),
        folders.start.isEmpty() ? QString() : saveDialogStart(state.CurrentFileName, folders),
        state.EnglishMode);
    if (choice.cancelled() || refusedFolder(state, choice.path, folders)) return false;
    state.CurrentFilePath = choice.path;
    state.CurrentFileName = fileNameOf(choice);
    return writeCurrentFile(state, previousPath, previousName);
}
