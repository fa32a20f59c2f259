/*
 * Builds the parts every copy dialog shares: its object name, its caption, its own command button,
 * Cancel or Close, and Help, with each text chosen by pick between English and Chinese. The
 * constructor only creates and wires the buttons. A subclass makes its fields, connects
 * commandButton's click, and then calls layOut once to place the fields over a right-aligned
 * button row.
 */
#include "channels/ui/copy_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/global_state.h"
#include "core/workbench.h"

CopyDialog::CopyDialog(const CopyDialogTexts& texts, QWidget* parent) : QDialog(parent) {
    setObjectName(QLatin1String(texts.name));
    setWindowTitle(pick(texts.captionEnglish, texts.captionChinese));

    command_ = new QPushButton(pick(texts.commandEnglish, texts.commandChinese), this);
    command_->setObjectName(QLatin1String(texts.commandName));
    CommandCancel = new QPushButton(pick(texts.cancelEnglish, texts.cancelChinese), this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    CommandHelp = new QPushButton(pick("&Help", "帮助(&H)"), this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    // As the default button, the command is what Enter in a field presses.
    command_->setDefault(true);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);
    // The topic is converted to a QString and captured by value, so the lambda does not depend on
    // the texts struct after construction.
    const QString topic = QLatin1String(texts.helpTopic);
    connect(CommandHelp, &QPushButton::clicked, this,
            [topic] { workbench().showHelpTopic(topic); });
}

void CopyDialog::layOut(QLayout* fields) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(command_);
    buttons->addWidget(CommandCancel);
    buttons->addWidget(CommandHelp);
    auto* layout = new QVBoxLayout(this);
    // SetFixedSize holds the dialog at its layout's size hint, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

// Each pair becomes one grid row, with the caption in column 0 and the control in column 1, in the
// order given.
QGridLayout* CopyDialog::captionedRows(std::initializer_list<std::pair<QLabel*, QWidget*>> rows) {
    auto* grid = new QGridLayout;
    int row = 0;
    for (const auto& [caption, control] : rows) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(control, row, 1);
        ++row;
    }
    return grid;
}
