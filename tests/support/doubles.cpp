/*
 * Implements the platform seams with recorders and scripts, and ScopedDoubles installs one set of
 * them for its lifetime after resetting globalState. Each double records the call before
 * answering, so a test can read the calls even after the script has run out.
 */
#include "support/doubles.h"

#include "core/global_state.h"

BoxAnswer RecordingMessageBoxes::show(const QString& title, const QString& text, BoxIcon icon,
                                      BoxButtons buttons) {
    shown.append({title, text, icon, buttons});
    if (!answers.isEmpty()) return answers.takeFirst();
    switch (buttons) {
        case BoxButtons::RetryCancel: return BoxAnswer::Retry;
        case BoxButtons::SaveDiscardCancel: return BoxAnswer::Save;
        default: return BoxAnswer::Ok;
    }
}

QStringList RecordingMessageBoxes::texts() const {
    QStringList result;
    for (const ShownBox& box : shown) result << box.text;
    return result;
}

QStringList RecordingMessageBoxes::firstLines() const {
    QStringList result;
    // section keeps the text before the first newline, or the whole text when there is none:
    // "Saved\nDetails" gives "Saved".
    for (const ShownBox& box : shown) result << box.text.section(QLatin1Char('\n'), 0, 0);
    return result;
}

FileChoice ScriptedFileDialogs::choose(const QString& mode, const QString& title,
                                       const QString& initialName, bool english) {
    calls.append({mode, title, initialName, english});
    // An empty script answers with a default-constructed FileChoice; choose and chooseFile take
    // from the same answers list, in call order.
    if (answers.isEmpty()) return {};
    return answers.takeFirst();
}

FileChoice ScriptedFileDialogs::chooseFile(const Request& request) {
    requests.append(request);
    if (answers.isEmpty()) return {};
    return answers.takeFirst();
}

bool MemorySettings::write(const QString& key, const QString& value) {
    // Recorded before the writable check, so refused writes still appear in writes while values
    // stays unchanged.
    writes.append({key, value});
    if (!writable) return false;
    values.insert(key, value);
    return true;
}

ScopedDoubles::ScopedDoubles() {
    globalState() = GlobalState();
    platform::setMessages(&messages);
    platform::setFileDialogs(&files);
    platform::setSettings(&settings);
    platform::setHelp(&help);
}

ScopedDoubles::~ScopedDoubles() {
    platform::setMessages(nullptr);
    platform::setFileDialogs(nullptr);
    platform::setSettings(nullptr);
    platform::setHelp(nullptr);
}
