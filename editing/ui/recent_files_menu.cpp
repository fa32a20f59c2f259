/*
 * Builds the Recent Files menu from the stored list each time the menu is about to open, so
 * changes made by remember, forget or Clear List show on the next opening. Choosing an entry first
 * checks that the file still exists. A missing file is taken off the stored list with a warning;
 * an existing one is passed on through fileChosen.
 */
#include "editing/ui/recent_files_menu.h"

#include <QDir>
#include <QFileInfo>

#include "core/global_state.h"
#include "editing/recent_files.h"
#include "platform/platform.h"

RecentFilesMenu::RecentFilesMenu(QWidget* parent) : QMenu(parent) {
    setObjectName(QStringLiteral("MenuRecentFiles"));
    menuAction()->setObjectName(QStringLiteral("MenuRecentFiles"));
    setToolTipsVisible(true);
    // Rebuilding on aboutToShow keeps the entries in step with the settings store even when the
    // list changed after the menu was last filled.
    connect(this, &QMenu::aboutToShow, this, &RecentFilesMenu::rebuild);
    applyTexts();
    rebuild();
}

void RecentFilesMenu::applyTexts() { setTitle(pick("Recent &Files", "最近的文件(&F)")); }

void RecentFilesMenu::rebuild() {
    clear();
    const QStringList files = recent_files::load(platform::settings());
    int number = 0;
    for (const QString& path : files) {
        ++number;
        // The access key is the number; an ampersand in the name is shown as it is.
        QString name = QFileInfo(path).fileName();
        name.replace(QLatin1Char('&'), QLatin1String("&&"));
        // The number goes first with its ampersand, so the first entry reads "&1 name" and gets
        // the access key 1.
        QAction* entry = addAction(QStringLiteral("&%1 %2").arg(number).arg(name));
        entry->setObjectName(QStringLiteral("MenuRecentFile%1").arg(number));
        entry->setToolTip(QDir::toNativeSeparators(path));
        // The path is captured by value, so the entry opens the file it showed even if the stored
        // list changes before it is triggered.
        connect(entry, &QAction::triggered, this, [this, path] { choose(path); });
    }
    if (number > 0) addSeparator();
    QAction* clearList = addAction(pick("&Clear List", "清除列表(&C)"));
    clearList->setObjectName(QStringLiteral("MenuRecentClear"));
    // With no entries, Clear List is still shown but disabled.
    clearList->setEnabled(number > 0);
    connect(clearList, &QAction::triggered, this,
            [] { recent_files::store(platform::settings(), {}); });
}

void RecentFilesMenu::choose(const QString& path) {
    if (!QFileInfo(path).isFile()) {
        // The path is taken off the list before the message is shown, so the entry is gone even if
        // the user just closes the box.
        recent_files::forget(platform::settings(), path);
        platform::messages().show(
            QString::fromLatin1(kAppTitle),
            pick("The file %1 no longer exists. It was removed from the list.",
                 "文件 %1 已不存在，已从列表中删除。")
                .arg(QDir::toNativeSeparators(path)),
            BoxIcon::Warning, BoxButtons::Ok);
        return;
    }
    emit fileChosen(path);
}
