#pragma once
// The preview of a channel import or paste: the rows of the plan with the channel each goes
// to and the values as the channel grid will show them, or why it cannot be taken, and the
// lines skipped with why; rows beyond those the plan lists are counted in the summary. Nothing
// is written by this dialog; its Import (or Paste) button only answers yes.
#include <QDialog>

#include "plans/channel_csv.h"

class QLabel;
class QPushButton;
class QTableWidget;

// The widest cell of a column of the preview, as its items draw.
int previewContentsWidth(const QTableWidget* grid, int column);

class FormImportPreview : public QDialog {
    Q_OBJECT
public:
    enum class Kind { Import, Paste };
    FormImportPreview(const ImportPlan& plan, Kind kind, QWidget* parent = nullptr);

    // Texts of the table's cells (tests and screen readers read the same).
    QString cellText(int row, int column) const;
    int rowCount() const;
    // The Name column is shown (the text names at least one row).
    bool showsNames() const;

    enum Column {
        kColLine,
        kColChannel,
        kColNote,  // why a row is refused, or what it does to its channel
        kColName,  // the name the text gives the row; hidden when the text names no row
        kColRx,    // then the grid's columns up to spacing
        kColSpacing = kColRx + 6,
        kColMore,
        kColumnCount
    };

private:
    QLabel* LabelSummary = nullptr;
    QTableWidget* GridRows = nullptr;
    QPushButton* CommandOk = nullptr;
    QPushButton* CommandCancel = nullptr;
};
