/*
 * Keeps a list of undo steps, each holding captions and before and after snapshots. index_ counts
 * the applied steps and clean_ is the index where the document was last clean. Recording drops any
 * redo tail and any oldest step beyond kLimit, shifting the clean mark or losing it.
 * ImageEditScope instances nest through a file-wide counter, and only the outermost one compares
 * the image with its start and reports a single edit.
 */
#include "editing/edit_history.h"

namespace {
int openScopes = 0;
}  // namespace

void EditHistory::clear() {
    steps_.clear();
    index_ = 0;
    clean_ = 0;
}

void EditHistory::record(const ImageEdit& edit, const ImageBytes& after) {
    record(edit.english, edit.chinese, DocumentSnapshot::ofImage(edit.before),
           DocumentSnapshot::ofImage(after));
}

void EditHistory::record(const QString& english, const QString& chinese,
                         const DocumentSnapshot& before, const DocumentSnapshot& after) {
    // A change that alters nothing adds no step and keeps the redo tail.
    if (before == after) return;
    if (index_ < int(steps_.size())) {
        steps_.erase(steps_.begin() + index_, steps_.end());
        // A clean mark inside the discarded tail can never be reached again.
        if (clean_ > index_) clean_ = kNoClean;
    }
    steps_.push_back({english, chinese, before, after});
    ++index_;
    if (int(steps_.size()) > kLimit) {
        steps_.erase(steps_.begin());
        --index_;
        // With clean_ 3, dropping the first step makes it 2; with clean_ 0 the clean state was the
        // dropped step's before, so it becomes kNoClean.
        if (clean_ != kNoClean) clean_ = clean_ > 0 ? clean_ - 1 : kNoClean;
    }
}

QString EditHistory::undoText(bool english) const {
    if (!canUndo()) return QString();
    const Step& step = steps_[size_t(index_ - 1)];
    return english ? step.english : step.chinese;
}

QString EditHistory::redoText(bool english) const {
    if (!canRedo()) return QString();
    const Step& step = steps_[size_t(index_)];
    return english ? step.english : step.chinese;
}

const DocumentSnapshot& EditHistory::undo() {
    // There is no check here; callers test canUndo first, as Document::undo does.
    --index_;
    return steps_[size_t(index_)].before;
}

const DocumentSnapshot& EditHistory::redo() {
    ++index_;
    return steps_[size_t(index_ - 1)].after;
}

ImageEditScope::ImageEditScope(const QString& english, const QString& chinese)
    : edit_{english, chinese, globalState().RadioImage}, outermost_(openScopes == 0) {
    ++openScopes;
}

ImageEditScope::~ImageEditScope() {
    --openScopes;
    // Inner scopes only decrement the counter, and an outermost scope whose image ends unchanged
    // reports nothing.
    if (outermost_ && globalState().RadioImage != edit_.before) workbench().imageEdited(edit_);
}
