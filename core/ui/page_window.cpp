/*
 * Keeps the once-only bookkeeping of the pages. A file-wide table maps each menu identifier to the
 * page that holds its open flag and Window-menu entry. pageLoaded claims the entry and sets the
 * flag. leave gives both up only if this page is still the holder, so an old page closing cannot
 * clear what a newer page with the same identifier set. Closing releases at once, and the
 * destructor calls leave again. Once the page is shown inside an MDI sub-window, it filters that
 * frame's events to follow activation and window state.
 */
#include "core/ui/page_window.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHash>
#include <QMdiArea>
#include <QMdiSubWindow>

#include "core/value_helpers.h"
#include "core/workbench.h"

namespace {

// The page that holds each identifier's open flag and Window-menu entry.
QHash<int, const PageWindow*>& holders() {
    static QHash<int, const PageWindow*> pages;
    return pages;
}

}  // namespace

PageWindow::PageWindow(int menuId, bool GlobalState::*openFlag, QWidget* parent)
    : QWidget(parent), menuId_(menuId), openFlag_(openFlag) {
    setAttribute(Qt::WA_DeleteOnClose);
    // Any identifier other than the two named ones, including kKeySetting, gets the key-assignment
    // topic.
    const char* topic = menuId == page_id::kChannelInformation ? help_topic::kChannelInformation
                        : menuId == page_id::kOption           ? help_topic::kFunctionSetup
                                                               : help_topic::kKeyAssignment;
    setProperty(kHelpTopicProperty, QLatin1String(topic));
}

PageWindow::~PageWindow() { leave(); }

void PageWindow::pageLoaded() {
    loaded_ = true;
    // insert replaces an earlier holder of the identifier, which turns that page's later leave
    // into a no-op.
    holders().insert(menuId_, this);
    globalState().*openFlag_ = true;
    workbench().windowMenuAppend(menuId_, windowTitle());
}

void PageWindow::leave() {
    // A page that was never loaded, or that has already left or been replaced, does nothing here,
    // so the destructor's call after a close has no effect.
    if (!loaded_ || holders().value(menuId_) != this) return;
    holders().remove(menuId_);
    globalState().*openFlag_ = false;
    workbench().windowMenuRemove(menuId_);
}

void PageWindow::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // A close that was ignored keeps the page open, so its flag and entry stay.
    if (event->isAccepted()) leave();
}

void PageWindow::closePage() {
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->close();
    else
        close();
}

void PageWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // followFrame runs on every show but returns at once for a frame it already follows, so
    // connections are not made twice.
    followFrame();
}

// Watches the sub-window that the main window puts the page in: activation moves the
// Window-menu tick, a state change records PageWindowState. A sub-window gets no
// WindowActivate event when the MDI area activates it, so activation is followed through
// its aboutToActivate signal.
void PageWindow::followFrame() {
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!frame || frame == frame_) return;
    frame_ = frame;
    frame_->installEventFilter(this);
    connect(frame, &QMdiSubWindow::aboutToActivate, this,
            [this]() { workbench().windowMenuCheck(menuId_); });
    // A frame that is already active when first followed got no aboutToActivate through the new
    // connection, so the tick is set here.
    if (QMdiArea* area = frame->mdiArea(); area && area->activeSubWindow() == frame)
        workbench().windowMenuCheck(menuId_);
}

bool PageWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == frame_) {
        switch (event->type()) {
            case QEvent::WindowStateChange:
            case QEvent::Resize: {
                const Qt::WindowStates state = frame_->windowState();
                // Minimized is tested before maximized: 1 minimized, 2 maximized, 0 otherwise.
                globalState().PageWindowState = state.testFlag(Qt::WindowMinimized)   ? 1
                                                : state.testFlag(Qt::WindowMaximized) ? 2
                                                                                      : 0;
                break;
            }
            default:
                break;
        }
    }
    // The event is never consumed; the frame still handles it as usual.
    return QWidget::eventFilter(watched, event);
}
