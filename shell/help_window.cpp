/*
 * A help window shows pages of a help file in a text browser, with back, forward and contents
 * buttons. A presenter takes what the help viewer resolved and shows either that page or a problem
 * message. The presenter creates the window on first use as a child of its owner, lets it delete
 * itself on close, and reuses it while it exists. Each show first refreshes the texts for the
 * language in force, then brings the window to the front.
 */
#include "shell/help_window.h"

#include <QDir>
#include <QHBoxLayout>
#include <QShortcut>
#include <QStyle>
#include <QTextBrowser>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/global_state.h"
#include "core/value_helpers.h"
#include "platform/qt/qt_help_viewer.h"
#include "shell/icons.h"

// Qt::Window makes it a top-level window even with a parent, so it moves on its own but still
// belongs to the owner.
HelpWindow::HelpWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("HelpWindow"));
    setWindowIcon(icons::toolIcon(QLatin1String(icons::kHelp)));
    browser_ = new QTextBrowser(this);
    browser_->setObjectName(QStringLiteral("HelpBrowser"));
    browser_->setOpenExternalLinks(true);

    auto makeButton = [this](const char* name, QStyle::StandardPixmap icon) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setIcon(style()->standardIcon(icon));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setAutoRaise(true);
        return button;
    };
    back_ = makeButton("HelpBack", QStyle::SP_ArrowBack);
    forward_ = makeButton("HelpForward", QStyle::SP_ArrowForward);
    contents_ = makeButton("HelpContents", QStyle::SP_FileDialogContentsView);
    // Escape closes the window, as it closes the program's dialogs.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setObjectName(QStringLiteral("HelpClose"));
    connect(close, &QShortcut::activated, this, &QWidget::close);
    back_->setShortcut(QKeySequence::Back);
    forward_->setShortcut(QKeySequence::Forward);
    // Both start disabled; the browser's backwardAvailable and forwardAvailable signals enable
    // them once there is history to move through.
    back_->setEnabled(false);
    forward_->setEnabled(false);

    auto* bar = new QHBoxLayout;
    bar->addWidget(back_);
    bar->addWidget(forward_);
    bar->addWidget(contents_);
    bar->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(browser_);

    connect(back_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forward_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(contents_, &QToolButton::clicked, this, &HelpWindow::showContents);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QWidget::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QWidget::setEnabled);

    resize(640, 520);
    setLanguageTexts();
}

void HelpWindow::setLanguageTexts() {
    setWindowTitle(pick("KORVA-77 Help", "KORVA-77 帮助"));
    back_->setText(pick("Back", "后退"));
    forward_->setText(pick("Forward", "前进"));
    contents_->setText(pick("Contents", "目录"));
}

void HelpWindow::showPage(const QUrl& page) {
    // The texts are set on every show, so a language change made since the window was created
    // takes effect.
    setLanguageTexts();
    contents_->setEnabled(true);
    browser_->setSource(page);
}

void HelpWindow::showProblem(const QString& text) {
    setLanguageTexts();
    // History is cleared so Back cannot lead out of the problem text, and Contents is disabled
    // because a problem text is not a page of a help file.
    browser_->clearHistory();
    browser_->setPlainText(text);
    contents_->setEnabled(false);
}

// The contents page lies beside every topic page of the same help file.
void HelpWindow::showContents() {
    const QUrl current = browser_->source();
    // Before any page has been shown there is no address to resolve against, so the button does
    // nothing.
    if (current.isEmpty()) return;
    // The relative contents name replaces only the last path part of the current address, so the
    // result stays inside the same help file.
    browser_->setSource(current.resolved(QUrl(QLatin1String(help_topic::kContents))));
}

QString HelpWindowPresenter::problemText(const HelpPage& page) {
    const QString file = QDir::toNativeSeparators(page.file);
    // None falls through to the empty text at the end.
    switch (page.problem) {
        case HelpPage::Problem::None:
            break;
        case HelpPage::Problem::NoHelpFile:
            return pick("The help file %1 cannot be opened.", "无法打开帮助文件 %1。").arg(file);
        case HelpPage::Problem::NoSuchTopic:
            return pick("The topic %1 is not in the help file %2.", "帮助文件 %2 中没有主题 %1。")
                .arg(page.topic, file);
    }
    return QString();
}

void HelpWindowPresenter::operator()(const HelpPage& page) {
    // window_ is a QPointer, so it becomes null once the window has been deleted on close, and the
    // next topic creates a new window.
    if (!window_) {
        window_ = new HelpWindow(owner_);
        window_->setAttribute(Qt::WA_DeleteOnClose);
    }
    if (page.found())
        window_->showPage(page.url);
    else
        window_->showProblem(problemText(page));
    // raise and activateWindow bring forward a window that was already open but hidden behind
    // others.
    window_->show();
    window_->raise();
    window_->activateWindow();
}
