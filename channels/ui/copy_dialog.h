#pragma once
// What the three copy dialogs share: a modal dialog with its fields above and a row of
// three buttons at the bottom right, the dialog's own command (OK or Copy, the default
// button), Cancel or Close, and Help with the dialog's help topic.
#include <QDialog>
#include <initializer_list>
#include <utility>

class QGridLayout;
class QLabel;
class QLayout;
class QPushButton;

// Texts and names of one copy dialog, English and Chinese.
struct CopyDialogTexts {
    const char* name;  // object name of the dialog
    const char* captionEnglish;
    const char* captionChinese;
    const char* commandName;  // object name of the dialog's own command button
    const char* commandEnglish;
    const char* commandChinese;
    const char* cancelEnglish;
    const char* cancelChinese;
    const char* helpTopic;
};

class CopyDialog : public QDialog {
    Q_OBJECT
protected:
    CopyDialog(const CopyDialogTexts& texts, QWidget* parent);

    // Puts the fields above the buttons, at a fixed size; called once the fields exist.
    void layOut(QLayout* fields);
    // Fields as rows of a caption and its control.
    static QGridLayout* captionedRows(std::initializer_list<std::pair<QLabel*, QWidget*>> rows);

    // The dialog's own command (OK, Copy); its click is connected by the dialog.
    QPushButton* commandButton() const { return command_; }

private:
    QPushButton* command_ = nullptr;
    QPushButton* CommandCancel = nullptr;
    QPushButton* CommandHelp = nullptr;
};
