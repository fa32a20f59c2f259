#pragma once
// The comparison of the radio with the working image: one line per difference, "Load Radio
// Data" to take the radio's data as a completed read would, and "Close".
#include <QDialog>

#include "core/global_state.h"

class QListWidget;
class QPushButton;

class FormCompare : public QDialog {
    Q_OBJECT
public:
    // radio: what the radio holds; specialCode: its identification's answer.
    FormCompare(const ImageBytes& radio, bool specialCode, QWidget* parent = nullptr);

    // "Load Radio Data": the radio's data become the image (one undo step), the model, the
    // limits and the pages follow as after a read; the dialog closes.
    void loadRadioData();

private:
    ImageBytes radio_;
    bool specialCode_;
    QListWidget* ListDifferences;
    QPushButton* CommandLoad;
    QPushButton* CommandClose;
};

namespace safety_ui {

// Program > Compare With Radio: commits a typed edit, reads the radio into a scratch image
// through the serial window and shows the differences.
void compareWithRadio(QWidget* parent);

}  // namespace safety_ui

#include <functional>

class QAction;
class QMenu;

namespace safety_ui {

// Appends a command named name (its texts come with the menu's other texts) to a menu.
QAction* addMenuItem(QMenu* menu, const char* name, std::function<void()> handler);
// Appends the "Verify After Write" check item, ticked from the settings store and storing
// every change there.
QAction* addVerifyMenuItem(QMenu* menu, const char* name);

}  // namespace safety_ui
