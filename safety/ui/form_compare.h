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
    // The image against a data file: the file's name in the title, no "Load Radio Data".
    FormCompare(const ImageBytes& other, const QString& fileName, QWidget* parent = nullptr);

    // "Load Radio Data": the radio's data become the image (one undo step), the model, the
    // limits and the pages follow as after a read; the dialog closes.
    void loadRadioData();

private:
    void build(const QString& title, const QString& fileName);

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

// File > Compare With File...: the current image against a data file the user picks, in
// the compare window without "Load Radio Data".
void compareWithFile(QWidget* parent);
}  // namespace safety_ui
