// The main window's part in editing comfort: Undo and Redo of the image, the modified
// marker and the question before unsaved changes are closed away, files dropped on the
// window or named on the command line, and the recent files.
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QUrl>

#include "channels/ui/form_channel_edit.h"
#include "editing/recent_files.h"
#include "editing/ui/recent_files_menu.h"
#include "platform/platform.h"
#include "shell/mdi_form_main.h"

namespace {

// The first local data file among the dropped things, "" when there is none.
QString droppedDataFile(const QMimeData* mime) {
    if (!mime || !mime->hasUrls()) return QString();
    const auto urls = mime->urls();
    for (const QUrl& url : urls) {
        const QString path = url.toLocalFile();
        if (!path.isEmpty() && path.endsWith(QLatin1String(".rdat"), Qt::CaseInsensitive))
            return path;
    }
    return QString();
}

}  // namespace

// Undo and Redo at the end of the Edit menu, Recent Files just before Exit.
void MDIFormMain::createEditingCommands() {
    MenuEdit->addSeparator();
    MenuUndo = addCommand(MenuEdit, "MenuUndo", &MDIFormMain::MenuUndo_Click);
    MenuUndo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    MenuRedo = addCommand(MenuEdit, "MenuRedo", &MDIFormMain::MenuRedo_Click);
    MenuRedo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});

    // Save dialogs start in the folder of the file opened or saved last.
    const QStringList recent = recent_files::load(platform::settings());
    if (!recent.isEmpty()) document_.rememberFolderOf(recent.constFirst());

    MenuRecentFiles = new RecentFilesMenu(this);
    MenuFile->insertMenu(MenuExit, MenuRecentFiles);
    MenuFile->insertSeparator(MenuExit);
    connect(MenuRecentFiles, &RecentFilesMenu::fileChosen, this,
            [this](const QString& path) { openFile(path, CoverQuestion::Ask); });

    setAcceptDrops(true);
}

void MDIFormMain::applyEditingTexts() {
    if (MenuRecentFiles) MenuRecentFiles->applyTexts();
    refreshEditState();
}

// Menu items, title and status bar after the history changed.
void MDIFormMain::refreshEditState() {
    const GlobalState& state = globalState();
    const EditHistory& history = document_.history();
    if (MenuUndo) {
        const QString undo = history.undoText(state.EnglishMode);
        MenuUndo->setText(undo.isEmpty() ? pick("&Undo", "撤销(&U)")
                                         : pick(QStringLiteral("&Undo %1").arg(undo),
                                                QStringLiteral("撤销%1(&U)").arg(undo)));
        MenuUndo->setEnabled(history.canUndo());
        const QString redo = history.redoText(state.EnglishMode);
        MenuRedo->setText(redo.isEmpty() ? pick("&Redo", "重做(&R)")
                                         : pick(QStringLiteral("&Redo %1").arg(redo),
                                                QStringLiteral("重做%1(&R)").arg(redo)));
        MenuRedo->setEnabled(history.canRedo());
    }
    setWindowTitle(mainWindowTitle(state, document_.isModified(),
                                   document_.file() == DocumentFile::BackupCopy));
    if (panels_[0]) panels_[0]->setText(bandPanelText(state));
}

void MDIFormMain::imageEdited(const ImageEdit& edit) {
    document_.edited(edit, globalState());
    refreshEditState();
}

bool MDIFormMain::imageModified() const { return document_.isModified(); }

// A typed edit is committed first, so that Undo takes back what the user sees.
void MDIFormMain::MenuUndo_Click() {
    FreshData();
    if (document_.undo(globalState())) showDocument();
}

void MDIFormMain::MenuRedo_Click() {
    FreshData();
    if (document_.redo(globalState())) showDocument();
}

// The document put a step in place (image, limits and flags); every open page and the
// channel editor show it at once. The limits are not derived again: a band extension that
// came with a read stays in force.
void MDIFormMain::showDocument() {
    AnalyseChannelInformation();
    AnalyseOption();
    AnalyseKeySetting();
    if (FormChannelEdit* editor = FormChannelEdit::instance()) editor->AnalyseOneChannel();
    refreshEditState();
}

// New and the start-up put an image in place that is no edit: the history starts again.
void MDIFormMain::imageReplaced() {
    const GlobalState& state = globalState();
    document_.replaced(
        state, state.CurrentFilePath.isEmpty() ? DocumentFile::None : DocumentFile::File, true);
    refreshEditState();
}

// A file was loaded into the image; a backup (asCopy, or a file of the backup folder)
// becomes an untitled copy, which the recent files do not list as a place to save to.
void MDIFormMain::fileOpened(bool asCopy) {
    document_.opened(globalState(), asCopy);
    if (document_.file() == DocumentFile::File)
        recent_files::remember(platform::settings(), globalState().CurrentFilePath);
    refreshEditState();
}

void MDIFormMain::MenuOpenBackup_Click() {
    if (chooseAndLoadBackup(globalState())) fileOpened(true);
}

// A read replaces the image: while it holds unsaved changes, the cover question of File
// Open comes first.
bool MDIFormMain::readMayCover() {
    return !document_.isModified() || askToCoverCurrentData(globalState());
}

// After a read the image is in no file: it keeps the file's name but counts as modified,
// and the history starts again. A read that failed leaves everything as it was (the
// radio's identification may have changed the flags). A write may have identified a radio
// of another kind: the document takes note of the flags in force.
void MDIFormMain::transferEnded(bool read, bool succeeded) {
    GlobalState& state = globalState();
    if (!read) {
        document_.adopt(state);
    } else if (succeeded) {
        document_.replaced(
            state, state.CurrentFilePath.isEmpty() ? DocumentFile::None : DocumentFile::File,
            false);
    } else if (DocumentSnapshot::of(state) != document_.current()) {
        document_.restore(state);
        showDocument();
        return;
    }
    refreshEditState();
}

void MDIFormMain::imageSaved() {
    document_.saved(globalState());
    recent_files::remember(platform::settings(), globalState().CurrentFilePath);
    refreshEditState();
}

bool MDIFormMain::saveFile(bool askName) {
    GlobalState& state = globalState();
    const SaveFolders folders{document_.saveFolder(), backupFolderInForce()};
    const bool saved = askName ? fileSaveAs(state, folders) : fileSave(state, folders);
    if (saved)
        imageSaved();
    else
        refreshEditState();  // the commit of a typed edit may have made a step
    return saved;
}

void MDIFormMain::openFile(const QString& path, CoverQuestion question) {
    if (openDataFile(globalState(), path, question)) fileOpened();
}

void MDIFormMain::openStartFile(const QString& path) {
    openFile(QFileInfo(path).absoluteFilePath(), CoverQuestion::Skip);
}

// Closing with unsaved changes asks first; Save that does not write keeps the window open.
void MDIFormMain::closeEvent(QCloseEvent* event) {
    FreshData();
    refreshEditState();
    if (document_.isModified()) {
        const BoxAnswer answer = platform::messages().show(
            QString::fromLatin1(kAppTitle),
            pick("Save changes to %1 before closing?", "关闭前保存对 %1 的修改？")
                .arg(globalState().CurrentFileName),
            BoxIcon::Question, BoxButtons::SaveDiscardCancel);
        const bool closing =
            answer == BoxAnswer::Discard || (answer == BoxAnswer::Save && saveFile(false));
        if (!closing) {
            event->ignore();
            return;
        }
    }
    QMainWindow::closeEvent(event);
}

void MDIFormMain::dragEnterEvent(QDragEnterEvent* event) {
    if (!droppedDataFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

void MDIFormMain::dragMoveEvent(QDragMoveEvent* event) {
    if (!droppedDataFile(event->mimeData()).isEmpty()) event->acceptProposedAction();
}

// The file opens once the drop is over, so that the question does not hold up the
// program the file came from.
void MDIFormMain::dropEvent(QDropEvent* event) {
    const QString path = droppedDataFile(event->mimeData());
    if (path.isEmpty()) return;
    event->acceptProposedAction();
    QTimer::singleShot(0, this, [this, path] { openFile(path, CoverQuestion::Ask); });
}
