/*
 * Shows a QFileDialog for both kinds of FileDialogs request, sizes it with sizeFileDialog, and
 * returns an empty FileChoice when the user cancels.
 */
#include "platform/qt/qt_file_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

void sizeFileDialog(QFileDialog& dialog) {
    // The size is at least 820 by 500, but no more than 90% of the available area of the parent's
    // screen, or of the primary screen when there is no parent.
    QSize size = dialog.sizeHint().expandedTo(QSize(820, 500));
    const QWidget* parent = dialog.parentWidget();
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    dialog.resize(size);
}

FileChoice QtFileDialogs::choose(const QString& mode, const QString& title,
                                 const QString& initialName, bool english) {
    const QStringList filters =
        english ? QStringList{QStringLiteral("Radio data file(*.rdat) (*.rdat)"),
                              QStringLiteral("All file(*.*) (*)")}
                : QStringList{QStringLiteral("对讲机数据文件(*.rdat) (*.rdat)"),
                              QStringLiteral("所有文件(*.*) (*)")};
    QFileDialog dialog(QApplication::activeWindow(), title);
    dialog.setNameFilters(filters);
    // Open mode requires an existing file. Save mode accepts a new name and adds .rdat when the
    // name has no extension.
    if (mode.compare(QStringLiteral("OPEN"), Qt::CaseInsensitive) == 0) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(QStringLiteral("rdat"));
    }
    // A folder only sets where the dialog starts; any other non-empty name is preselected.
    if (QFileInfo(initialName).isDir())
        dialog.setDirectory(initialName);
    else if (!initialName.isEmpty())
        dialog.selectFile(initialName);
    sizeFileDialog(dialog);
    // A rejected dialog or an empty selection gives the default FileChoice, whose empty path means
    // cancelled; otherwise the first selected file is returned.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    return {path, QFileInfo(path).fileName()};
}

namespace {
// The "Date Modified" column of the detail view of Qt's file dialog.
constexpr int kModifiedColumn = 3;
}  // namespace

FileChoice QtFileDialogs::chooseFile(const Request& request) {
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setNameFilter(request.filter);
    dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    if (!request.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(request.defaultSuffix);
    // Sorting needs the non-native dialog in detail view. If no tree view of that object name is
    // found, the list keeps its default order.
    if (request.newestFirst) {
        // The dialog of Qt itself, whose detail view sorts by the time of the last change.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setViewMode(QFileDialog::Detail);
        if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
            view->sortByColumn(kModifiedColumn, Qt::DescendingOrder);
    }
    const QFileInfo initial(request.initialPath);
    if (initial.isDir()) {
        dialog.setDirectory(initial.absoluteFilePath());
    } else if (!request.initialPath.isEmpty()) {
        // A file path starts the dialog in its folder, with the file's name preselected.
        dialog.setDirectory(initial.absolutePath());
        dialog.selectFile(initial.fileName());
    }
    sizeFileDialog(dialog);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    const QString path = dialog.selectedFiles().constFirst();
    return {path, QFileInfo(path).fileName()};
}
