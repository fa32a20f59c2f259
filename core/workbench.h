#pragma once
// What windows ask of the main window and of each other: the reload operations of the
// pages, the channel page's pending-edit commit, closing and reopening pages, the Window
// menu entries of the pages and the help topics. The main window implements it and
// registers itself; until then (and in tests of the logic) a quiet fallback answers.
#include <QString>

#include "core/global_state.h"

class QWidget;

// One change of the image made by the user, kept for undo: what it was, in both languages
// (shown as "Undo <text>"), and the image as it was before the change. The image in the
// global state is the image after it.
struct ImageEdit {
    QString english;
    QString chinese;
    ImageBytes before;
};

class Workbench {
public:
    virtual ~Workbench() = default;

    // Reloads derived from the image.
    virtual void AnalyseModel() = 0;
    virtual void AnalyseSoftwareData() = 0;
    virtual void AnalyseChannelInformation() {}  // channel page; opened when closed
    virtual void AnalyseOption() {}              // function-setup page, when open
    virtual void AnalyseKeySetting() {}          // key-setting page, when open

    // The user changed the image (an import, a paste, radio data taken over): one undo step.
    virtual void imageEdited(const ImageEdit& /*edit*/) {}
    // True while the image holds changes not in its file: edits since it was last opened or
    // saved, a read, an untitled copy of a backup.
    virtual bool imageModified() const { return false; }

    // Commits an edit still open in the channel grid or the channel editor into the image.
    virtual void FreshData() {}

    // Closes every child window, then opens the channel page in PageWindowState
    // (a minimized state opens it normal).
    virtual void reopenChannelPage() {}

    // Takes a modeless window (the channel editor) as a child of the main window and shows
    // it. Returns false when there is no main window to take it; the caller then shows the
    // window on its own.
    virtual bool addChildWindow(QWidget* /*window*/) { return false; }

    // Window-menu protocol of the pages (identifiers 1000..1002).
    virtual void windowMenuAppend(int /*id*/, const QString& /*caption*/) {}
    virtual void windowMenuCheck(int /*id*/) {}
    virtual void windowMenuRemove(int /*id*/) {}

    // Opens a topic ("chinfo.htm", ...) of the help file of the current language.
    virtual void showHelpTopic(const QString& /*topic*/) {}

    // Says in the status bar, for a few seconds, what a command did ("Saved plan.rdat").
    virtual void showStatus(const QString& /*text*/) {}
};

// A window names its help topic in this dynamic property ("chinfo.htm", ...); F1 inside it,
// or the tool bar's Help while it is active, opens that topic.
inline const char* const kHelpTopicProperty = "helpTopic";

Workbench& workbench();
// The caller keeps ownership; nullptr restores the fallback.
void setWorkbench(Workbench* impl);
