#include "safety/ui/form_compare.h"

#include <QAction>
#include <QHBoxLayout>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/data_files.h"
#include "core/workbench.h"
#include "link/ui/form_process.h"
#include "platform/platform.h"
#include "safety/backup_store.h"
#include "safety/image_comparison.h"
#include "safety/verify_after_write.h"

FormCompare::FormCompare(const ImageBytes& radio, bool specialCode, QWidget* parent)
    : QDialog(parent), radio_(radio), specialCode_(specialCode) {
    const GlobalState& state = globalState();
    setObjectName(QStringLiteral("FormCompare"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(pick("Compare With Radio", "与对讲机比较"));

    ListDifferences = new QListWidget(this);
    ListDifferences->setObjectName(QStringLiteral("ListDifferences"));
    ListDifferences->setWordWrap(true);
    ListDifferences->setMinimumSize(560, 280);
    const QStringList lines =
        safety::compareImages(radio_, state.RadioImage, state.EnglishMode, state.DecimalSeparator);
    ListDifferences->addItems(lines.isEmpty() ? QStringList{safety::sameDataText(state.EnglishMode)}
                                              : lines);
    ListDifferences->setCurrentRow(0);

    CommandLoad = new QPushButton(pick("&Load Radio Data", "载入对讲机数据(&L)"), this);
    CommandLoad->setObjectName(QStringLiteral("CommandLoad"));
    CommandClose = new QPushButton(pick("&Close", "关闭(&C)"), this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandClose->setDefault(true);
    connect(CommandLoad, &QPushButton::clicked, this, &FormCompare::loadRadioData);
    connect(CommandClose, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandLoad);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(ListDifferences);
    layout->addLayout(buttons);
    ListDifferences->setFocus();
}

void FormCompare::loadRadioData() {
    GlobalState& state = globalState();
    const ImageBytes before = state.RadioImage;
    state.RadioImage = radio_;
    state.SpecialCodeAllowed = specialCode_;
    radiolink::refreshPagesAfterRead(state, workbench());
    workbench().imageEdited(
        {QStringLiteral("Load Radio Data"), QStringLiteral("载入对讲机数据"), before});
    accept();
}

namespace safety_ui {

void compareWithRadio(QWidget* parent) {
    workbench().FreshData();
    ImageBytes radio{};
    bool special = true;
    {
        globalState().TransferIsRead = true;
        FormProcess process(parent);
        process.readIntoScratch();
        if (process.exec() != QDialog::Accepted) return;
        radio = process.link().scratchImage();
        special = process.link().scratchSpecialCode();
    }
    FormCompare dialog(radio, special, parent);
    dialog.exec();
}

}  // namespace safety_ui

namespace safety_ui {

QAction* addMenuItem(QMenu* menu, const char* name, std::function<void()> handler) {
    auto* action = new QAction(menu);
    action->setObjectName(QLatin1String(name));
    menu->addAction(action);
    QObject::connect(action, &QAction::triggered, menu, [handler] { handler(); });
    return action;
}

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
