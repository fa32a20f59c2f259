/*
 * Turns key presses into the character codes the keystroke filters take, applies the frequency and
 * tone filters to line edits, and shows, measures and closes modeless windows that may sit inside
 * an MDI sub-window. typedKeyCode is the common entry point: both filters call it first and let
 * Enter pass untouched, so callers must handle Enter before filtering. The window helpers look at
 * the parent widget to decide between the QMdiSubWindow frame and the bare window. A window that
 * the workbench has added to its MDI area is therefore shown, measured and closed through its
 * frame.
 */
#include "channels/ui/channel_ui_support.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/global_state.h"
#include "core/value_helpers.h"
#include "core/workbench.h"

namespace channel_ui {

bool isEnterKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

Qt::KeyboardModifiers withoutKeypad(Qt::KeyboardModifiers modifiers) {
    return modifiers & ~Qt::KeyboardModifiers(Qt::KeypadModifier);
}

int typedKeyCode(const QKeyEvent* event) {
    if (isEnterKey(event)) return kEnterCode;
    if (event->key() == Qt::Key_Backspace) return kBackspaceCode;
    // Ctrl, Alt and Meta combinations return 0 before the text is read, so shortcuts reach the
    // field unfiltered.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return 0;
    const QString text = event->text();
    // Only the first character counts. Control characters below 32 and DEL (127) type nothing the
    // filters know: Tab, for example, gives 9 and returns 0.
    if (text.isEmpty() || text.at(0).unicode() < 32 || text.at(0).unicode() == 127) return 0;
    return text.at(0).unicode();
}

bool filterFrequencyKey(QLineEdit* field, QKeyEvent* event) {
    const int code = typedKeyCode(event);
    if (code == 0 || code == kEnterCode) return false;
    // The filter is given the whole current text and the number of characters the selection will
    // replace. It returns kRejected, the typed code, or another code that stands in for it.
    const int result = filterKeystroke(field->text(), field->selectedText().size(), code,
                                       key_kind::kFrequency, globalState().DecimalSeparator);
    if (result == key_code::kRejected) return true;
    // A changed code is inserted here and the original key is swallowed. Returning false for an
    // unchanged code lets QLineEdit insert it the normal way.
    if (result != code) {
        field->insert(QString(QChar(result)));
        return true;
    }
    return false;
}

bool filterToneKey(QLineEdit* field, QKeyEvent* event, ToneRules rules) {
    const int code = typedKeyCode(event);
    if (code == 0 || code == kEnterCode) return false;
    const ToneKey key = FilterToneKey(field->text(), field->hasSelectedText(), QChar(code),
                                      globalState().DecimalSeparator, rules);
    if (key.action == ToneKey::Drop) return true;
    // Only an accepted key that the filter changed, such as a raised letter, is inserted here.
    // Other accepted keys fall through to the field.
    if (key.action == ToneKey::Accept && key.key != QChar(code)) {
        field->insert(QString(key.key));
        return true;
    }
    return false;
}

void makeToneBox(QComboBox* box) {
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setCompleter(nullptr);
}

int windowStateCode(const QWidget* window) {
    // Inside the MDI area the parent QMdiSubWindow carries the minimized or maximized state, not
    // the inner widget.
    const QWidget* frame = qobject_cast<const QMdiSubWindow*>(window->parentWidget());
    const Qt::WindowStates state = (frame ? frame : window)->windowState();
    if (state.testFlag(Qt::WindowMinimized)) return 1;
    if (state.testFlag(Qt::WindowMaximized)) return 2;
    return 0;
}

void showChildWindow(QWidget* window, int state) {
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    // A window that is not yet framed is offered to the workbench. The new parent frame is picked
    // up only if the window was added; otherwise the window is shown on its own.
    if (!frame && workbench().addChildWindow(window))
        frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    QWidget* target = frame ? static_cast<QWidget*>(frame) : window;
    // Both flags are cleared, and then only maximized (2) is set back. State 1 therefore opens
    // normal.
    Qt::WindowStates states = target->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized);
    if (state == 2) states |= Qt::WindowMaximized;
    target->setWindowState(states);
    target->show();
    target->raise();
    // Activation goes through the MDI area, so the area's active sub-window follows.
    if (frame && frame->mdiArea())
        frame->mdiArea()->setActiveSubWindow(frame);
    else
        target->activateWindow();
}

void detachChildren(QObject* window) {
    for (QObject* child : window->findChildren<QObject*>()) {
        // Both the event filter and every signal connection from each descendant to the window are
        // removed.
        child->removeEventFilter(window);
        QObject::disconnect(child, nullptr, window, nullptr);
    }
}

void closeChildWindow(QWidget* window) {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        frame->close();
    else
        window->close();
}

}  // namespace channel_ui
