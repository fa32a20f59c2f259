/*
 * Function-setup page: four lists (time-out timer, warning time, squelch level, voice prompt) and
 * five check boxes that map onto the function-setup bytes of the image. The constructor builds the
 * widgets, fills the lists in the current language, then AnalyseOption reads the image through
 * analyseOption, which also corrects out-of-range bytes in the image, and shows the result. A user
 * change reaches listChosen or checkClicked, which open an undo step named from kListNames or
 * kCheckNames and write through writeOptionList or writeOptionCheck. refreshing_ is set while
 * AnalyseOption sets the controls, so those handlers write nothing then.
 */
#include "functions/ui/form_option.h"

#include <QCheckBox>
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

namespace {

// The page's fixed size: 9225 x 3615 twips at 15 twips per pixel.
constexpr int kWidth = 9225 / 15;
constexpr int kHeight = 3615 / 15;

// Creates a widget owned by parent and gives it the object name, so each control can be found by
// that name.
template <typename T>
T* named(const char* name, QWidget* parent) {
    auto* widget = new T(parent);
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// Names of the settings in the undo steps: "Function setup: Squelch level".
struct SettingName {
    const char* english;
    const char* chinese;
};
// Indexed by int(OptionList), so the order must stay TimeOutTimer, TimeOutWarning, SquelchLevel,
// VoicePrompt as in the enum.
constexpr SettingName kListNames[] = {
    {"Time out timer", "超时定时器"},
    {"TOT warning time", "超时定时器预警"},
    {"Squelch level", "静噪等级"},
    {"Voice prompt", "提示音"},
};
// Indexed by int(OptionCheck): BatterySave, Scramble, Beep, Roger, FreqHopping, the enum's order.
constexpr SettingName kCheckNames[] = {
    {"Battery save", "省电"},    {"Scramble", "扰频激活"}, {"Beep", "哔音使能"},
    {"Roger", "发射结束提示音"}, {"Freq hopping", "跳频"},
};

// The Chinese names are multi-byte UTF-8 and so go through fromUtf8; the English ones are plain
// ASCII and fit QLatin1String. The caller keeps the returned step as a local for the length of its
// write.
ImageEditScope settingStep(const SettingName& name) {
    return ImageEditScope(QStringLiteral("Function setup: %1").arg(QLatin1String(name.english)),
                          QStringLiteral("功能设定：%1").arg(QString::fromUtf8(name.chinese)));
}

}  // namespace

FormOption::FormOption(QWidget* parent)
    : PageWindow(page_id::kOption, &GlobalState::OptionPageOpen, parent) {
    // As on the key page, the lists must be filled before AnalyseOption selects their entries.
    setFixedSize(kWidth, kHeight);
    buildControls();
    languageTexts();
    AnalyseOption();
    pageLoaded();
}

void FormOption::buildControls() {
    LabelTOT = named<QLabel>("LabelTOT", this);
    LabelTOTWarning = named<QLabel>("LabelTOTWarning", this);
    LabelSQ = named<QLabel>("LabelSQ", this);
    LabelVoice = named<QLabel>("LabelVoice", this);
    ComboTOT = named<QComboBox>("ComboTOT", this);
    ComboTOTWarning = named<QComboBox>("ComboTOTWarning", this);
    ComboSQ = named<QComboBox>("ComboSQ", this);
    ComboVoice = named<QComboBox>("ComboVoice", this);
    CheckSave = named<QCheckBox>("CheckSave", this);
    CheckScramble = named<QCheckBox>("CheckScramble", this);
    CheckBeep = named<QCheckBox>("CheckBeep", this);
    CheckRoger = named<QCheckBox>("CheckRoger", this);
    CheckFreqHopping = named<QCheckBox>("CheckFreqHopping", this);
    CommandClose = named<QPushButton>("CommandClose", this);
    CommandHelp = named<QPushButton>("CommandHelp", this);

    // Left column: the four label-and-list rows.
    auto* lists = new QGridLayout;
    lists->setHorizontalSpacing(12);
    lists->setVerticalSpacing(14);
    const std::pair<QLabel*, QComboBox*> rows[] = {{LabelTOT, ComboTOT},
                                                   {LabelTOTWarning, ComboTOTWarning},
                                                   {LabelSQ, ComboSQ},
                                                   {LabelVoice, ComboVoice}};
    int row = 0;
    for (const auto& [label, combo] : rows) {
        label->setBuddy(combo);
        combo->setMinimumWidth(110);
        combo->setMaxVisibleItems(12);
        lists->addWidget(label, row, 0);
        lists->addWidget(combo, row, 1);
        ++row;
    }
    // The stretch goes in row 4, under the last list, so the four rows stay together at the top.
    lists->setRowStretch(row, 1);

    // Right column: the check boxes, with Close and Help under them.
    auto* checks = new QVBoxLayout;
    checks->setSpacing(6);
    for (QCheckBox* check : {CheckSave, CheckScramble, CheckBeep, CheckRoger, CheckFreqHopping})
        checks->addWidget(check);
    checks->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandClose);
    buttons->addWidget(CommandHelp);
    checks->addLayout(buttons);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(20, 16, 16, 12);
    columns->setSpacing(40);
    columns->addLayout(lists);
    // Stretch 1 gives the spare width to the check-box column, leaving the lists at their own
    // width.
    columns->addLayout(checks, 1);

    // activated and clicked come from the user only, never from filling the controls.
    const std::pair<QComboBox*, OptionList> listRoles[] = {
        {ComboTOT, OptionList::TimeOutTimer},
        {ComboTOTWarning, OptionList::TimeOutWarning},
        {ComboSQ, OptionList::SquelchLevel},
        {ComboVoice, OptionList::VoicePrompt}};
    for (const auto& [combo, list] : listRoles) {
        // list is copied into the lambda by an init-capture, since a structured binding cannot be
        // captured by name before C++20.
        connect(combo, &QComboBox::activated, this,
                [this, list = list](int entry) { listChosen(list, entry); });
    }
    const std::pair<QCheckBox*, OptionCheck> checkRoles[] = {
        {CheckSave, OptionCheck::BatterySave},
        {CheckScramble, OptionCheck::Scramble},
        {CheckBeep, OptionCheck::Beep},
        {CheckRoger, OptionCheck::Roger},
        {CheckFreqHopping, OptionCheck::FreqHopping}};
    for (const auto& [box, check] : checkRoles) {
        // clicked passes the box's new state, so ticked is what gets written.
        connect(box, &QCheckBox::clicked, this,
                [this, check = check](bool ticked) { checkClicked(check, ticked); });
    }
    connect(CommandClose, &QPushButton::clicked, this, &FormOption::closePage);
    connect(CommandHelp, &QPushButton::clicked, this, &FormOption::showHelp);
}

void FormOption::languageTexts() {
    const bool english = globalState().EnglishMode;
    // Clearing first lets this run again without adding a second copy of every entry.
    for (QComboBox* combo : {ComboTOT, ComboTOTWarning, ComboSQ, ComboVoice}) combo->clear();
    ComboSQ->addItems(squelchLevelEntries());
    ComboTOT->addItems(timeOutTimerEntries(english));
    ComboTOTWarning->addItems(timeOutWarningEntries(english));
    ComboVoice->addItems(voicePromptEntries(english));

    setWindowTitle(pick("Function Setup", "功能设定"));
    CommandClose->setText(pick("&Close", "关闭(&C)"));
    CommandHelp->setText(pick("&Help", "帮助(&H)"));
    LabelTOT->setText(pick("Time Out Timer(TOT)[s]", "超时定时器(TOT)[秒]"));
    LabelTOTWarning->setText(pick("TOT Warning Time[s]", "超时定时器预警[秒]"));
    LabelSQ->setText(pick("Squelch Level", "静噪等级"));
    LabelVoice->setText(pick("Voice Prompt", "提示音"));
    CheckSave->setText(pick("Battry Save", "省电"));
    CheckScramble->setText(pick("Scramble Enable", "扰频激活"));
    CheckBeep->setText(pick("Beep Enable", "哔音使能"));
    CheckRoger->setText(pick("Roger", "发射结束提示音"));
    CheckFreqHopping->setText(pick("Freq Hopping", "跳频"));
}

void FormOption::AnalyseOption() {
    refreshing_ = true;
    // Besides giving the entries, the call writes defaults over out-of-range bytes in the image:
    // for example, a time-out timer byte of 50 is above kTimeOutTimerMax (40) and becomes
    // kTimeOutTimerDefault (12, 180 seconds).
    const OptionView view = analyseOption(globalState().RadioImage);
    ComboTOT->setCurrentIndex(view.timeOutTimer);
    ComboTOTWarning->setCurrentIndex(view.timeOutWarning);
    ComboSQ->setCurrentIndex(view.squelchLevel);
    ComboVoice->setCurrentIndex(view.voicePrompt);
    CheckSave->setChecked(view.batterySave);
    CheckScramble->setChecked(view.scramble);
    CheckBeep->setChecked(view.beep);
    CheckRoger->setChecked(view.roger);
    CheckFreqHopping->setChecked(view.freqHopping);
    refreshing_ = false;
}

void FormOption::listChosen(OptionList list, int entry) {
    if (refreshing_) return;
    // int(list) picks the name from kListNames; entry is the row the user activated.
    const ImageEditScope step = settingStep(kListNames[int(list)]);
    writeOptionList(globalState().RadioImage, list, entry);
}

void FormOption::checkClicked(OptionCheck check, bool ticked) {
    if (refreshing_) return;
    const ImageEditScope step = settingStep(kCheckNames[int(check)]);
    writeOptionCheck(globalState().RadioImage, check, ticked);
}

void FormOption::showHelp() { workbench().showHelpTopic(QLatin1String(help_topic::kFunctionSetup)); }

void FormOption::keyPressEvent(QKeyEvent* event) {
    // F1 opens the function-setup help topic and is not passed on; every other key goes to
    // PageWindow.
    if (event->key() == Qt::Key_F1) {
        showHelp();
        return;
    }
    PageWindow::keyPressEvent(event);
}
