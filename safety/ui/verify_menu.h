#pragma once
// The Setting menu's "Verify After Write" check item: ticked from the settings store, every
// change stored there.
class QAction;
class QMenu;

namespace safety_ui {

// Appends the "Verify After Write" check item, ticked from the settings store and storing
// every change there.
QAction* addVerifyMenuItem(QMenu* menu, const char* name);

}  // namespace safety_ui
