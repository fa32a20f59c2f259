#include "link/ui/form_process.h"

#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

#include "core/global_state.h"
#include "core/workbench.h"
#include "platform/platform.h"
#include "safety/backup_store.h"
#include "safety/verify_after_write.h"

namespace {
// After the transfer: how the read-back went, and a backup that could not be written.
void reportSafetyNet(const radiolink::ProgrammingLink& link) {
    const bool english = globalState().EnglishMode;
    const radiolink::VerifyOutcome& outcome = link.verifyOutcome();
    const QString verify = safety::verifyOutcomeText(outcome, english);
    if (!verify.isEmpty())
        platform::messages().show(QString::fromLatin1(kAppTitle), verify,
                                  outcome.status == radiolink::VerifyOutcome::Status::Verified
                                      ? BoxIcon::Information
                                      : BoxIcon::Warning,
                                  BoxButtons::Ok);
    const QString backup = safety::backups().takeWarning(english);
    if (!backup.isEmpty())
        platform::messages().show(QString::fromLatin1(kAppTitle), backup, BoxIcon::Warning,
                                  BoxButtons::Ok);
}
}  // namespace

namespace {
// The final text of a write: "Write Data OK" only when no read-back ran or it found the data
// written; otherwise what the read-back found.
QString writeOutcomeText(const radiolink::VerifyOutcome& outcome) {
    using Status = radiolink::VerifyOutcome::Status;
    switch (outcome.status) {
        case Status::Off:
        case Status::Verified:
            break;
        case Status::Differs:
            return pick("Write verify failed", "写频校验失败");
        case Status::NotVerified:
            return pick("Write not verified", "写频未校验");
    }
    return pick("Write Data OK", "写频成功");
}

// The progress bar runs from 0 to 1 in steps of a thousandth.
constexpr int kProgressSteps = 1000;
// Progress is painted at most this often: often enough to run smoothly, seldom enough that
// painting takes no time from the transfer on a busy machine.
constexpr int kProgressPaintIntervalMs = 100;
}  // namespace

FormProcess::FormProcess(QWidget* parent)
    : QDialog(parent),
      MSComm1(platform::createSerialPort()),
      Timer1([this]() { link_.timerTick(); }),
      link_(globalState(), *MSComm1, Timer1, *this),
      reading_(globalState().TransferIsRead) {
    GlobalState& state = globalState();
    setObjectName(QStringLiteral("FormProcess"));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    LabelProcess = new QLabel(this);
    LabelProcess->setObjectName(QStringLiteral("LabelProcess"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, kProgressSteps);
    ProgressBar1->setTextVisible(false);
    TextShow = new QLineEdit(this);
    TextShow->setObjectName(QStringLiteral("TextShow"));
    TextShow->setReadOnly(true);
    TextShow->setAlignment(Qt::AlignCenter);

    LabelPassword = new QLabel(this);
    LabelPassword->setObjectName(QStringLiteral("LabelPassword"));
    TextPassword = new QLineEdit(this);
    TextPassword->setObjectName(QStringLiteral("TextPassword"));
    LabelNewPassword = new QLabel(this);
    LabelNewPassword->setObjectName(QStringLiteral("LabelNewPassword"));
    TextNewPassword = new QLineEdit(this);
    TextNewPassword->setObjectName(QStringLiteral("TextNewPassword"));
    CheckNewPassword = new QCheckBox(this);
    CheckNewPassword->setObjectName(QStringLiteral("CheckNewPassword"));

    CommandRead = new QPushButton(this);
    CommandRead->setObjectName(QStringLiteral("CommandRead"));
    CommandWrite = new QPushButton(this);
    CommandWrite->setObjectName(QStringLiteral("CommandWrite"));
    CommandCancel = new QPushButton(this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    for (QPushButton* button : {CommandRead, CommandWrite, CommandCancel}) {
        button->setAutoDefault(false);
        button->setMinimumWidth(90);
    }

    auto* passwords = new QGridLayout;
    passwords->addWidget(LabelPassword, 0, 0);
    passwords->addWidget(TextPassword, 0, 1);
    passwords->addWidget(LabelNewPassword, 1, 0);
    passwords->addWidget(TextNewPassword, 1, 1);
    passwords->addWidget(CheckNewPassword, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(CommandRead);
    buttons->addWidget(CommandWrite);
    buttons->addSpacing(24);
    buttons->addWidget(CommandCancel);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelProcess);
    layout->addWidget(ProgressBar1);
    layout->addWidget(TextShow);
    layout->addLayout(passwords);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(CommandRead, &QPushButton::clicked, this, &FormProcess::CommandRead_Click);
    connect(CommandWrite, &QPushButton::clicked, this, &FormProcess::CommandWrite_Click);
    connect(CommandCancel, &QPushButton::clicked, this, &FormProcess::reject);
    connect(CheckNewPassword, &QCheckBox::clicked, this, &FormProcess::CheckNewPassword_Click);

    // Window load.
    link_.load();
    link_.setBackups(&safety::backups());
    if (!reading_) link_.setVerifyAfterWrite(safety::verifyAfterWrite(platform::settings(), state));
    ProgressBar1->setValue(0);
    TextPassword->setText(state.ProgramPassword);
    TextShow->setEnabled(false);
    TextNewPassword->setText(state.NewPassword);
    CheckNewPassword->setChecked(state.NewPasswordPending);
    CheckNewPassword_Click();

    setWindowTitle(reading_ ? pick("Read data from radio", "从对讲机读取数据")
                            : pick("Write data from radio", "向对讲机写入数据"));
    CommandRead->setText(pick("Read", "读取"));
    CommandWrite->setText(pick("Write", "写入"));
    CommandCancel->setText(pick("&Cancel", "取消(&C)"));
    LabelProcess->setText(pick("Complete:0%", "完成进度:0%"));
    LabelPassword->setText(pick("Password:", "密码:"));
    LabelNewPassword->setText(pick("New Password:", "新密码:"));

    // The password fields travel with the window but are not shown; the window is only as
    // tall as the progress and one row of buttons.
    for (QWidget* hidden : std::initializer_list<QWidget*>{
             TextNewPassword, LabelNewPassword, CheckNewPassword, TextPassword, LabelPassword})
        hidden->setVisible(false);
    CommandWrite->setVisible(!reading_);
    CommandRead->setVisible(reading_);
    // Enter starts the transfer: the visible action button is the default one.
    CommandWrite->setDefault(!reading_);
    CommandRead->setDefault(reading_);
    // The outcome's box shows once there is an outcome.
    TextShow->setVisible(false);
    ProgressBar1->setMinimumWidth(320);
}

FormProcess::~FormProcess() {
    if (!unloaded_) link_.unload();
}

void FormProcess::CommandRead_Click() {
    TextShow->setVisible(false);
    TextPassword->setEnabled(false);
    CommandRead->setEnabled(false);
    if (scratch_)
        link_.startScratchRead();
    else
        link_.startRead();
}

void FormProcess::CommandWrite_Click() {
    TextShow->setVisible(false);
    TextPassword->setEnabled(false);
    TextNewPassword->setEnabled(false);
    CheckNewPassword->setEnabled(false);
    CommandWrite->setEnabled(false);
    link_.startWrite(CheckNewPassword->isChecked(), TextNewPassword->text());
}

// A ticked box enables the new password on the window background; a cleared one disables
// it on the inactive-border colour.
void FormProcess::CheckNewPassword_Click() {
    const bool ticked = CheckNewPassword->isChecked();
    QPalette palette = TextNewPassword->palette();
    palette.setColor(QPalette::Base, ticked ? QPalette().color(QPalette::Window)
                                            : QPalette().color(QPalette::Inactive, QPalette::Mid));
    TextNewPassword->setPalette(palette);
    TextNewPassword->setEnabled(ticked);
}

void FormProcess::focusActionButton() {
    QPushButton* action = reading_ ? CommandRead : CommandWrite;
    if (action->isVisible() && action->isEnabled()) action->setFocus();
}

void FormProcess::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    focusActionButton();
}

void FormProcess::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) focusActionButton();
}

void FormProcess::setCaption(const QString& caption) { setWindowTitle(caption); }

void FormProcess::showProgress(double fraction, const QString& text) {
    queuedProgressStep_ = static_cast<int>(std::lround(fraction * kProgressSteps));
    queuedProgressText_ = text;
    if (progressQueued_) return;
    progressQueued_ = true;
    QTimer::singleShot(kProgressPaintIntervalMs, this, &FormProcess::paintProgress);
}

void FormProcess::paintProgress() {
    if (!progressQueued_) return;
    progressQueued_ = false;
    LabelProcess->setText(queuedProgressText_);
    // The bar would repaint itself at once; with updates off it is only marked, and turning
    // them on again schedules it with the label for the next paint of the window.
    ProgressBar1->setUpdatesEnabled(false);
    ProgressBar1->setValue(queuedProgressStep_);
    ProgressBar1->setUpdatesEnabled(true);
}

// The closing step: controls enabled again, the outcome shown, the pages refreshed after a
// read, then the window unloads.
void FormProcess::finish(bool succeeded) {
    paintProgress();  // the last progress is shown even when the window closes at once
    for (QWidget* control : std::initializer_list<QWidget*>{
             TextPassword, TextNewPassword, CheckNewPassword, CommandWrite, CommandRead})
        control->setEnabled(true);
    if (reading_) {
        CommandRead->setFocus();
        if (succeeded) {
            TextShow->setText(pick("Read Data OK", "读频成功"));
            TextShow->setVisible(true);
            if (!scratch_) radiolink::refreshPagesAfterRead(globalState(), workbench());
        }
    } else {
        CommandWrite->setFocus();
        if (succeeded) {
            TextShow->setText(writeOutcomeText(link_.verifyOutcome()));
            TextShow->setVisible(true);
        }
    }
    done(succeeded ? QDialog::Accepted : QDialog::Rejected);
}

void FormProcess::blockingWait(int ms) { QThread::msleep(static_cast<unsigned long>(ms)); }

void FormProcess::done(int result) {
    // A transfer already at its end completes; its closing step closes the window.
    if (!unloaded_ && link_.completeBeforeClose()) return;
    if (!unloaded_) {
        unloaded_ = true;
        // Closed during the read-back: the write itself has completed.
        if (link_.verifying()) {
            link_.abandonVerify();
            result = QDialog::Accepted;
        }
        reportSafetyNet(link_);
        GlobalState& state = globalState();
        state.ProgramPassword = TextPassword->text();
        state.NewPassword = TextNewPassword->text();
        state.NewPasswordPending = CheckNewPassword->isChecked();
        link_.unload();  // direction reset, port closed without an 'E'
    }
    QDialog::done(result);
}
