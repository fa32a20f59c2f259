#pragma once
// The undo history of the radio image: each change the user made is one step holding the
// whole image before and after it (1 KB each) with the limits and flags in force with each
// (editing/document_snapshot.h), and a short description in both languages.
// The history also knows whether the image differs from the one last opened, saved or read
// (the clean state), which the main window shows as the modified marker.
#include <QString>
#include <vector>

#include "core/global_state.h"
#include "core/workbench.h"
#include "editing/document_snapshot.h"

class EditHistory {
public:
    // Steps kept at most; the oldest go first.
    static constexpr int kLimit = 500;

    // Forgets every step: the image in place is clean (File New, Open, a read).
    void clear();
    // One change from before to after, described in both languages. A change that left
    // everything as it was is no step. Steps undone before are dropped.
    void record(const QString& english, const QString& chinese, const DocumentSnapshot& before,
                const DocumentSnapshot& after);
    // The same for an image alone: edit.before is the image before it, after the image it
    // left.
    void record(const ImageEdit& edit, const ImageBytes& after);

    bool canUndo() const { return index_ > 0; }
    bool canRedo() const { return index_ < int(steps_.size()); }
    // The description of the step Undo (Redo) would take back (bring again), in the
    // language asked for; "" when there is none.
    QString undoText(bool english) const;
    QString redoText(bool english) const;
    // Takes one step back (forward) and returns what is then in force.
    // Only when canUndo() (canRedo()).
    const DocumentSnapshot& undo();
    const DocumentSnapshot& redo();

    // The image in place was just saved: the current position is the clean state.
    void markClean() { clean_ = index_; }
    // Forgets every step, and the image in place is not clean either: it is in no file
    // (after a read, or a backup opened as an untitled copy).
    void clearUnsaved() {
        clear();
        clean_ = kNoClean;
    }
    // True when steps lie between the current position and the clean state (or the clean
    // state was dropped, by the limit or by a new step after undoing past it).
    bool isModified() const { return clean_ != index_; }

    int stepCount() const { return int(steps_.size()); }

private:
    struct Step {
        QString english;
        QString chinese;
        DocumentSnapshot before;
        DocumentSnapshot after;
    };
    static constexpr int kNoClean = -1;

    std::vector<Step> steps_;
    int index_ = 0;  // steps_[0..index_) are done
    int clean_ = 0;  // position of the clean state, kNoClean when it cannot be reached
};

// One change of the image made by the user, reported to the workbench as one undo step:
// created before the change (it keeps the image as it is), it reports on destruction when
// the image changed in between. Scopes inside a running one add to its step, so that
// corrections a window applies while it shows the changed image belong to that change.
class ImageEditScope {
public:
    ImageEditScope(const QString& english, const QString& chinese);
    ~ImageEditScope();
    ImageEditScope(const ImageEditScope&) = delete;
    ImageEditScope& operator=(const ImageEditScope&) = delete;

private:
    ImageEdit edit_;
    bool outermost_;
};
