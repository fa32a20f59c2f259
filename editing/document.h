#pragma once
// The document: the radio image and everything that belongs to it, in one owner. It holds
// what is in force with the image (the band limits including the band extension a read
// brought, whether the radio takes the special CDCSS code), the file the image belongs to
// (a file, none yet, or an untitled copy of a backup) and the undo history with its clean
// state. Undo, redo, a read, Load Radio Data, New, Open and Open Backup each replace or
// restore all of it at once.
//
// The windows read the image, limits and flags where they always did, in the global state;
// the document puts them there (DocumentSnapshot::applyTo) and takes note of them after
// every change (edited, replaced).
#include <QString>

#include "core/global_state.h"
#include "core/workbench.h"
#include "editing/document_snapshot.h"
#include "editing/edit_history.h"

enum class DocumentFile {
    None,        // never saved: File New, the start-up image
    File,        // CurrentFilePath is its file
    BackupCopy,  // an untitled copy of a backup: Save asks for a name, never in the backups
};

class Document {
public:
    // What the state holds now starts again without history: New (DocumentFile::None),
    // a file opened (File), a read (the file stays, the image is in it no more).
    // clean: the image is what its file holds (or what New makes); otherwise it counts
    // as modified until saved.
    void replaced(const GlobalState& state, DocumentFile file, bool clean);
    // A file was opened into the state (CurrentFilePath, CurrentFileName): it becomes the
    // document's file, unless it is a backup (asCopy, or a file in the backup folder),
    // which opens as an untitled copy that counts as modified.
    void opened(GlobalState& state, bool asCopy);
    // The state was saved to CurrentFilePath: it is the document's file and clean.
    void saved(const GlobalState& state);
    // The user changed the state: edit.before is the image before the change; the limits
    // and flags in force before it are those the document last took note of.
    void edited(const ImageEdit& edit, const GlobalState& state);

    // Puts the step before (after) back into the state. False when there is none.
    bool undo(GlobalState& state);
    bool redo(GlobalState& state);
    // Puts back what the document holds (after a read that failed).
    void restore(GlobalState& state) const { current_.applyTo(state); }
    // Takes note of limits and flags changed outside any step (a radio identified during a
    // write), so that the next step's "before" is what was really in force.
    void adopt(const GlobalState& state) { current_ = DocumentSnapshot::of(state); }

    const EditHistory& history() const { return history_; }
    const DocumentSnapshot& current() const { return current_; }
    DocumentFile file() const { return file_; }
    bool isModified() const { return history_.isModified(); }

    // Where the Save dialog starts: the folder of the file last opened or saved (never the
    // backup folder); "" when there was none and the document is no backup copy, the
    // home folder for a backup copy then.
    QString saveFolder() const;
    // Takes note of the folder of a file opened or saved before (the recent files at start).
    void rememberFolderOf(const QString& path);

private:
    EditHistory history_;
    DocumentSnapshot current_;
    DocumentFile file_ = DocumentFile::None;
    QString lastFolder_;
};

// True when path names a file in the backup folder of the running application.
bool inBackupFolder(const QString& path);
// The backup folder of the running application, for the checks of the save dialog.
QString backupFolderInForce();

// File > Open Backup: asks for a backup in a dialog titled "Open Backup" that starts in the
// backup folder and lists the newest first, then asks the cover question and loads it like
// File Open. True when a backup was loaded; otherwise nothing has changed.
bool chooseAndLoadBackup(GlobalState& state);
