/*
 * Builds menu actions from MenuCommand rows and stores both captions on each action as dynamic
 * properties. Because of this, a later change of language can relabel every action from those
 * properties without the rows. addMenuCommand creates and wires the action, setMenuCommandTexts
 * stores the pair and shows one through pick, and applyMenuCommandTexts walks an object tree and
 * picks again from each stored pair.
 */
#include "core/ui/menu_commands.h"

#include <QAction>
#include <QMenu>

#include "core/global_state.h"

namespace {
const char* const kEnglishProperty = "commandEnglish";
const char* const kChineseProperty = "commandChinese";
}  // namespace

void setMenuCommandTexts(QAction* action, const MenuCommand& command) {
    action->setProperty(kEnglishProperty, QString::fromUtf8(command.english));
    action->setProperty(kChineseProperty, QString::fromUtf8(command.chinese));
    action->setText(pick(command.english, command.chinese));
}

QAction* addMenuCommand(QMenu* menu, const MenuCommand& command, std::function<void()> handler) {
    // With a null name, the row's other fields and the handler are ignored.
    if (!command.name) return menu->addSeparator();
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(command.name));
    // A command without captions gets its text from its owner (Undo names its step).
    if (*command.english) setMenuCommandTexts(action, command);
    // A standard key wins over shortcut when both are given.
    if (command.standardKey != QKeySequence::UnknownKey)
        action->setShortcuts(command.standardKey);
    else if (!command.shortcut.isEmpty())
        action->setShortcut(command.shortcut);
    action->setShortcutContext(command.keyContext);
    menu->addAction(action);
    // The menu is the context object, so the connection ends when the menu is destroyed.
    if (handler) QObject::connect(action, &QAction::triggered, menu, [handler] { handler(); });
    return action;
}

void applyMenuCommandTexts(QObject* root) {
    const auto actions = root->findChildren<QAction*>();
    for (QAction* action : actions) {
        const QVariant english = action->property(kEnglishProperty);
        // Actions without the property keep their text: separators, captionless commands and
        // actions made elsewhere.
        if (!english.isValid()) continue;
        action->setText(pick(english.toString(), action->property(kChineseProperty).toString()));
    }
}
