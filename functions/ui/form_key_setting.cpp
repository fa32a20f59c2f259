/*
 * Page for giving each side key PF1 and PF2 a function. The constructor builds the controls, fills
 * both lists with the function names and then selects each list's entry from image byte 306
 * through keyFunctionEntry. A choice in a list reaches keyChosen, which opens an undo step named
 * after the key and replaces that key's nibble through withKeyFunction, keeping the other key's
 * nibble. While AnalyseKeySetting selects entries, refreshing_ is set and keyChosen writes
 * nothing.
 */
#include "functions/ui/form_key_setting.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/value_helpers.h"
#include "core/workbench.h"
#include "editing/edit_history.h"
#include "functions/key_assignment.h"

namespace {

// The page's fixed size: 6375 x 2895 twips at 15 twips per pixel.
constexpr int kWidth = 6375 / 15;
constexpr int kHeight = 2895 / 15;

// Key captions, the same in both languages.
const char* const kKeyCaptions[] = {"PF1", "PF2"};

}  // namespace

FormKeySetting::FormKeySetting(QWidget* parent)
    : PageWindow(page_id::kKeySetting, &GlobalState::KeyPageOpen, parent) {
    // Order matters: the lists must be filled by languageTexts before AnalyseKeySetting selects
    // entries, since an empty list has no entry to select.
    setFixedSize(kWidth, kHeight);
    buildControls();
    languageTexts();
    AnalyseKeySetting();
    pageLoaded();
}

void FormKeySetting::buildControls() {
    auto* rows = new QGridLayout;
    rows->setHorizontalSpacing(16);
    rows->setVerticalSpacing(20);
    rows->setColumnStretch(2, 1);
    // The index is both the caption index and the key number passed to keyChosen, so row 0 writes
    // PF1's nibble and row 1 PF2's.
    for (int index = 0; index < kVisibleKeys; ++index) {
        LabelKeySet[index] = new QLabel(QString::fromLatin1(kKeyCaptions[index]), this);
        LabelKeySet[index]->setObjectName(QStringLiteral("LabelKeySet%1").arg(index));
        ComboKeySet[index] = new QComboBox(this);
        ComboKeySet[index]->setObjectName(QStringLiteral("ComboKeySet%1").arg(index));
        ComboKeySet[index]->setMinimumWidth(190);
        LabelKeySet[index]->setBuddy(ComboKeySet[index]);
        rows->addWidget(LabelKeySet[index], index, 0);
        rows->addWidget(ComboKeySet[index], index, 1);
        // activated comes from the user only, never from filling the list.
        connect(ComboKeySet[index], &QComboBox::activated, this,
                [this, index](int entry) { keyChosen(index, entry); });
    }

    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandClose);
    buttons->addWidget(CommandHelp);

    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(40, 28, 24, 16);
    page->addLayout(rows);
    page->addStretch(1);
    page->addLayout(buttons);

    connect(CommandClose, &QPushButton::clicked, this, &FormKeySetting::closePage);
    connect(CommandHelp, &QPushButton::clicked, this, &FormKeySetting::showHelp);
}

void FormKeySetting::languageTexts() {
    setWindowTitle(pick("Key Setting", "键设定"));
    const QStringList functions = keyFunctionTexts(globalState().EnglishMode);
    // Each list gets the same names in KeyFunction order, so a list row number equals the nibble
    // value stored for that function.
    for (QComboBox* combo : ComboKeySet) combo->addItems(functions);
    CommandClose->setText(pick("&Close", "关闭(&C)"));
    CommandHelp->setText(pick("&Help", "帮助(&H)"));
}

void FormKeySetting::AnalyseKeySetting() {
    refreshing_ = true;
    // Both lists are set from this one byte; reading it here never writes the image.
    const uint8_t assignment = globalState().RadioImage[keys::kAssignment];
    for (int index = 0; index < kVisibleKeys; ++index)
        ComboKeySet[index]->setCurrentIndex(keyFunctionEntry(assignment, index));
    refreshing_ = false;
}

void FormKeySetting::keyChosen(int index, int entry) {
    if (refreshing_) return;
    // The step is held until the method returns, so the write below happens while it exists; its
    // name reads, for example, "Key setting: PF2".
    const ImageEditScope step(
        QStringLiteral("Key setting: %1").arg(QLatin1String(kKeyCaptions[index])),
        QStringLiteral("键设定：%1").arg(QLatin1String(kKeyCaptions[index])));
    uint8_t& assignment = globalState().RadioImage[keys::kAssignment];
    // Example: byte 0x21 holds Monitor (1) for PF1 and Scan (2) for PF2; choosing Alarm (4) for
    // PF1 gives 0x24.
    assignment = withKeyFunction(assignment, index, entry);
}

void FormKeySetting::showHelp() { workbench().showHelpTopic(QLatin1String(help_topic::kKeyAssignment)); }

void FormKeySetting::keyPressEvent(QKeyEvent* event) {
    // F1 opens the help topic and is not passed on; every other key goes to PageWindow.
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    PageWindow::keyPressEvent(event);
}
