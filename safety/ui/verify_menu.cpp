#include "safety/ui/verify_menu.h"

#include <QAction>
#include <QMenu>
#include <QSignalBlocker>

#include "core/global_state.h"
#include "platform/platform.h"
#include "safety/verify_after_write.h"

namespace safety_ui {

QAction* addVerifyMenuItem(QMenu* menu, const char* name) {
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(name));
    action->setCheckable(true);
    action->setChecked(safety::verifyAfterWrite(platform::settings(), globalState()));
    menu->addAction(action);
    // A store that refuses the choice is named once; the choice stays in force for this run,
    // so the tick always shows what the next write does.
    QObject::connect(action, &QAction::toggled, menu, [action](bool on) {
        GlobalState& state = globalState();
        if (!safety::setVerifyAfterWrite(platform::settings(), state, on)) {
            const QString text = safety::verifySettingRefusedText(state, on);
            if (!text.isEmpty())
                platform::messages().show(QString::fromLatin1(kAppTitle), text, BoxIcon::Warning,
                                          BoxButtons::Ok);
        }
        const QSignalBlocker quiet(action);
        action->setChecked(safety::verifyAfterWrite(platform::settings(), state));
    });
    // The store may change behind the menu (another window, a test): show it as it is.
    QObject::connect(menu, &QMenu::aboutToShow, action, [action] {
        const QSignalBlocker quiet(action);
        action->setChecked(safety::verifyAfterWrite(platform::settings(), globalState()));
    });
    return action;
}

}  // namespace safety_ui
