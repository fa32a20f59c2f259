#pragma once
#include "platform/file_dialogs.h"

class QFileDialog;

// Opens a file dialog wide enough for its name, size, type and date columns (within the
// screen it opens on).
void sizeFileDialog(QFileDialog& dialog);

// The data-file dialogs as QFileDialog.
class QtFileDialogs : public FileDialogs {
public:
    FileChoice choose(const QString& mode, const QString& title, const QString& initialName,
                      bool english) override;
    FileChoice chooseFile(const Request& request) override;
};
