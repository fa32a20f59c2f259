/*
 * Keeps the document's bookkeeping in step with the global state. Each file operation or edit
 * takes a snapshot of what the state holds, sets which file the image belongs to, and adjusts the
 * undo history. Backup-folder paths are compared by canonical folder. Files from there open as
 * untitled copies that count as modified and never become the remembered save folder.
 * chooseAndLoadBackup commits pending edits, asks for a file, asks the cover question itself, and
 * then loads with the question skipped.
 */
#include "editing/document.h"

#include <QDir>
#include <QFileInfo>

#include "core/data_files.h"
#include "platform/platform.h"
#include "safety/backup_store.h"

namespace {

// A folder compared by what it is, not by how it is spelled.
QString canonicalFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a folder that does not exist; the cleaned absolute path is
    // compared then, so "a/../b" and "b" still match.
    return canonical.isEmpty() ? QDir::cleanPath(QDir(folder).absolutePath()) : canonical;
}

}  // namespace

QString backupFolderInForce() { return safety::backups().folder(); }

bool inBackupFolder(const QString& path) {
    if (path.isEmpty()) return false;
    return canonicalFolder(QFileInfo(path).absolutePath()) ==
           canonicalFolder(backupFolderInForce());
}

void Document::replaced(const GlobalState& state, DocumentFile file, bool clean) {
    current_ = DocumentSnapshot::of(state);
    file_ = file;
    if (clean)
        history_.clear();
    else
        history_.clearUnsaved();
}

void Document::opened(GlobalState& state, bool asCopy) {
    // A path inside the backup folder takes this branch even when asCopy is false.
    if (asCopy || inBackupFolder(state.CurrentFilePath)) {
        // Only the backup store writes into the backup folder: the copy has no path yet.
        state.CurrentFilePath.clear();
        replaced(state, DocumentFile::BackupCopy, false);
        return;
    }
    rememberFolderOf(state.CurrentFilePath);
    replaced(state, DocumentFile::File, true);
}

void Document::saved(const GlobalState& state) {
    rememberFolderOf(state.CurrentFilePath);
    file_ = DocumentFile::File;
    current_ = DocumentSnapshot::of(state);
    history_.markClean();
}

void Document::edited(const ImageEdit& edit, const GlobalState& state) {
    const DocumentSnapshot after = DocumentSnapshot::of(state);
    // The before-snapshot pairs the limits and flags last noted with the edit's old image, because
    // the state now holds only the values after the change.
    history_.record(edit.english, edit.chinese, current_.withImage(edit.before), after);
    current_ = after;
}

bool Document::undo(GlobalState& state) {
    if (!history_.canUndo()) return false;
    // current_ follows the history, so the next edit's before-snapshot is the restored one.
    current_ = history_.undo();
    current_.applyTo(state);
    return true;
}

bool Document::redo(GlobalState& state) {
    if (!history_.canRedo()) return false;
    current_ = history_.redo();
    current_.applyTo(state);
    return true;
}

QString Document::saveFolder() const {
    if (!lastFolder_.isEmpty()) return lastFolder_;
    // With no remembered folder, a backup copy starts in the home folder; any other document gets
    // an empty string.
    return file_ == DocumentFile::BackupCopy ? QDir::homePath() : QString();
}

void Document::rememberFolderOf(const QString& path) {
    // Empty paths and backup-folder paths leave the previous folder in place.
    if (path.isEmpty() || inBackupFolder(path)) return;
    lastFolder_ = QFileInfo(path).absolutePath();
}

bool chooseAndLoadBackup(GlobalState& state) {
    workbench().FreshData();  // a typed edit counts as a change the question warns of
    FileDialogs::Request request;
    request.title = pick(state, "Open Backup", "打开备份");
    request.filter =
        pick(state, "Radio data file(*.rdat) (*.rdat)", "对讲机数据文件(*.rdat) (*.rdat)");
    request.initialPath = backupFolderInForce();
    request.newestFirst = true;
    const FileChoice choice = platform::fileDialogs().chooseFile(request);
    if (choice.cancelled()) return false;
    // The cover question comes only after a file is chosen, so cancelling the dialog never asks
    // it; Skip is passed because it has already been asked here.
    if (!askToCoverCurrentData(state)) return false;
    return openDataFile(state, choice.path, CoverQuestion::Skip);
}
