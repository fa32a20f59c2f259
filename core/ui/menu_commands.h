#pragma once
// One way to put a command into a menu: a row with its object name, its caption in both
// languages and the key shown beside it, and the handler it runs. The main window's menus,
// the channel grid's context menu and the folders that add commands all use it; a change of
// language re-reads every caption from the rows.
#include <QKeySequence>
#include <functional>

class QAction;
class QMenu;
class QObject;

struct MenuCommand {
    const char* name = nullptr;  // object name; a row without one is a separator
    const char* english = "";
    const char* chinese = "";
    QKeySequence shortcut = {};
    // Where the key works. A key that a window handles itself (the channel grid's keys)
    // is only shown: Qt::WidgetShortcut keeps it to the open menu.
    Qt::ShortcutContext keyContext = Qt::WindowShortcut;
    // A key of the platform (Copy, Paste) in place of shortcut, with all its bindings.
    QKeySequence::StandardKey standardKey = QKeySequence::UnknownKey;
};

// Appends the command to the menu (a separator for a row without a name). The action
// belongs to the menu; handler may be empty (the caller connects it itself).
QAction* addMenuCommand(QMenu* menu, const MenuCommand& command,
                        std::function<void()> handler = {});

// Gives an action (a command or a menu's own entry in the menu bar) the captions of a row.
void setMenuCommandTexts(QAction* action, const MenuCommand& command);

// Gives every command action under root its caption in the language in force.
void applyMenuCommandTexts(QObject* root);
