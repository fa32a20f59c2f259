#pragma once
// The File menu's "Recent Files": the data files last opened or saved, newest first, with
// access keys 1..8 and the full path as tool tip, then "Clear List". A file chosen that no
// longer exists is taken off the list with a message; any other is handed on.
#include <QMenu>

class RecentFilesMenu : public QMenu {
    Q_OBJECT
public:
    explicit RecentFilesMenu(QWidget* parent = nullptr);

    // The menu's caption in the language in force.
    void applyTexts();
    // Fills the entries from the settings store (done each time the menu opens).
    void rebuild();

signals:
    void fileChosen(const QString& path);

private:
    void choose(const QString& path);
};
