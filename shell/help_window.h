#pragma once
// The application's help window: one page of a help file at a time, with back, forward
// and contents, or the reason why a topic could not be shown.
#include <QPointer>
#include <QUrl>
#include <QWidget>

struct HelpPage;

class QTextBrowser;
class QToolButton;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget* parent = nullptr);

    // Shows a page (a qrc: address inside a help file) and keeps the history.
    void showPage(const QUrl& page);
    // Shows why no page can be shown (missing help file or topic).
    void showProblem(const QString& text);

    QTextBrowser* browser() const { return browser_; }

private:
    void setLanguageTexts();
    void showContents();

    QTextBrowser* browser_;
    QToolButton* back_;
    QToolButton* forward_;
    QToolButton* contents_;
};

// Shows what the help viewer resolved: one help window for the application, a child of the
// main window once there is one, created on the first topic and reused until it closes.
class HelpWindowPresenter {
public:
    void operator()(const HelpPage& page);

    // The window that owns the help window (it closes with its owner).
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The help window, once a topic has been shown; nullptr before and after it closed.
    HelpWindow* window() const { return window_; }

    // Why a page cannot be shown, in the language in force.
    static QString problemText(const HelpPage& page);

private:
    QPointer<QWidget> owner_;
    QPointer<HelpWindow> window_;
};
