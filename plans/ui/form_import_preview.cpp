/*
 * Shows an ImportPlan in a read-only dialog before anything is written. The dialog has a summary,
 * one grid row per listed plan row (line, target channel, note, name and planned settings), and an
 * Import or Paste button beside Cancel. Accepting only closes the dialog as Accepted; the caller
 * applies the plan. Column widths follow their contents, with the note and name capped, and the
 * window widens to fit the visible columns.
 */
#include "plans/ui/form_import_preview.h"

#include <QBrush>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionViewItem>
#include <QAbstractItemDelegate>
#include <QScrollBar>
#include <QGuiApplication>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/global_state.h"

namespace {

// Counts come from the plan: taken rows out of all rows, skipped lines excluded. For example, "12
// of 14 rows will be written."
QString summaryText(const ImportPlan& plan) {
    const int taken = plan.takenCount();
    const int total = plan.rowCount();
    QString text = pick(QStringLiteral("%1 of %2 rows will be written.").arg(taken).arg(total),
                        QStringLiteral("共 %2 行，将写入 %1 行。").arg(taken).arg(total));
    text += QLatin1Char(' ');
    if (plan.byLocation)
        text += pick("Rows go to the channels named in their Location column.",
                     "各行写入其 Location 列所指的信道。");
    else
        text += pick(QStringLiteral("Rows go in order into channels %1 onwards.").arg(plan.startChannel),
                     QStringLiteral("各行按顺序写入第 %1 信道起的信道。").arg(plan.startChannel));
    // Rows beyond the listed ones are never taken, so the summary only reports how many there are.
    if (plan.unlistedRows > 0)
        text += QLatin1Char('\n') +
                pick(QStringLiteral("%1 more rows cannot be taken and are not listed.")
                         .arg(plan.unlistedRows),
                     QStringLiteral("另有 %1 行无法写入，未列出。").arg(plan.unlistedRows));
    if (taken == 0)
        text += QLatin1Char('\n') + pick("No row can be taken; nothing will be written.",
                                         "没有可写入的行，不会写入任何内容。");
    return text;
}

}  // namespace

// The widest width the grid's item delegate wants for any cell of the column, measured with the
// grid's font; 0 for a grid without rows.
int previewContentsWidth(const QTableWidget* grid, int column) {
    QStyleOptionViewItem option;
    option.initFrom(grid);
    option.font = grid->font();
    int width = 0;
    for (int row = 0; row < grid->rowCount(); ++row)
        width = qMax(width, grid->itemDelegate()
                                ->sizeHint(option, grid->model()->index(row, column))
                                .width());
    return width;
}

FormImportPreview::FormImportPreview(const ImportPlan& plan, Kind kind, QWidget* parent)
    : QDialog(parent) {
    const GlobalState& state = globalState();
    const bool english = state.EnglishMode;
    setObjectName(QStringLiteral("FormImportPreview"));
    setWindowTitle(kind == Kind::Import ? pick("Import Channels", "导入信道")
                                        : pick("Paste Channels", "粘贴信道"));

    LabelSummary = new QLabel(summaryText(plan), this);
    LabelSummary->setObjectName(QStringLiteral("LabelSummary"));
    LabelSummary->setWordWrap(true);

    // One grid row per listed plan row, including refused rows and skipped lines.
    GridRows = new QTableWidget(int(plan.rows.size()), kColumnCount, this);
    GridRows->setObjectName(QStringLiteral("GridRows"));
    GridRows->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridRows->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridRows->setTabKeyNavigation(false);
    GridRows->verticalHeader()->hide();
    GridRows->setWordWrap(true);
    GridRows->setHorizontalHeaderLabels(
        {pick("Line", "行"), pick("CH", "信道"), pick("Note", "说明"), pick("Name", "名称"),
         pick("Rx Frequency", "接收频率"), pick("Tx Frequency", "发射频率"),
         pick("CTCSS/DCS Decode", "解码"), pick("CTCSS/DCS Encode", "编码"),
         pick("Tx Power", "发射功率"), pick("Scan Add", "扫描添加"),
         pick("Channel Spacing", "宽/窄带"), pick("More", "更多")});
    // Refused rows use the palette's disabled text colour.
    const QBrush refused = palette().brush(QPalette::Disabled, QPalette::Text);
    for (int r = 0; r < plan.rows.size(); ++r) {
        const PlanRow& row = plan.rows.at(r);
        // Untaken rows, skipped lines included, show "-" instead of a channel.
        QStringList cells{QString::number(row.line),
                          row.taken ? QString::number(row.channel) : QStringLiteral("-")};
        // The name as one line: control characters in it are shown, not obeyed.
        const QString name = terminalText(row.name);
        // A taken row fills every column: note, name, the seven grid texts and More. An untaken
        // row has only its reason and name; cells.value leaves the remaining columns empty.
        if (row.taken) {
            cells << (row.replaces ? pick("Replaces the channel", "替换原信道")
                                   : pick("New channel", "新信道"))
                  << name
                  << rowTexts(row.settings, english, state.DecimalSeparator)
                  << moreText(row.settings, english);
        } else {
            cells << row.reason(english) << name;
        }
        for (int column = 0; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem(cells.value(column));
            // A refused row's cells are greyed; why it is refused reads as normal text.
            if (!row.taken && column != kColNote) item->setForeground(refused);
            GridRows->setItem(r, column, item);
        }
    }
    // Every column at the width of its contents, the note and the name wrapped within a
    // readable width; the window is as wide as its columns. A text without names has no
    // Name column.
    // Captions wrap onto a second line, as in the channel grid.
    constexpr int kNoteWidth = 260;
    constexpr int kCaptionPadding = 16;
    QHeaderView* header = GridRows->horizontalHeader();
    header->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    const QFontMetrics captionMetrics(header->font());
    for (int column = 0; column < kColumnCount; ++column) {
        int caption = 0;
        const QStringList words =
            GridRows->horizontalHeaderItem(column)->text().split(QLatin1Char(' '));
        for (const QString& word : words)
            caption = qMax(caption, captionMetrics.horizontalAdvance(word) + kCaptionPadding);
        // A column is as wide as the wider of its contents and its widest caption word plus
        // padding.
        int width = qMax(previewContentsWidth(GridRows, column), caption);
        // Note and name stop at 260 pixels and wrap. Rows are resized only after all widths are
        // set, so the wrapped heights are measured at the final widths.
        if (column == kColNote || column == kColName) width = qMin(width, kNoteWidth);
        GridRows->setColumnWidth(column, width);
    }
    // Without names in the text, the Name column is hidden and left out of the window width below.
    GridRows->setColumnHidden(kColName, !plan.hasNames);
    // The header is tall enough for two caption lines.
    header->setMinimumHeight(2 * captionMetrics.height() + 8);
    GridRows->resizeRowsToContents();
    int columnsWidth = 0;
    for (int column = 0; column < kColumnCount; ++column)
        if (!GridRows->isColumnHidden(column)) columnsWidth += GridRows->columnWidth(column);

    CommandOk = new QPushButton(kind == Kind::Import ? pick("&Import", "导入(&I)")
                                                     : pick("&Paste", "粘贴(&P)"),
                                this);
    CommandOk->setObjectName(QStringLiteral("CommandOk"));
    CommandOk->setDefault(true);
    // With nothing taken, only Cancel can close the dialog through a button.
    CommandOk->setEnabled(plan.takenCount() > 0);
    CommandCancel = new QPushButton(pick("Cancel", "取消"), this);
    CommandCancel->setObjectName(QStringLiteral("CommandCancel"));
    connect(CommandOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(CommandCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(CommandOk);
    buttons->addWidget(CommandCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(LabelSummary);
    layout->addWidget(GridRows, 1);
    layout->addLayout(buttons);
    // Beyond the columns, the window needs the grid's frame on both sides, a vertical scroll bar
    // and the layout's side margins.
    const int frame = 2 * GridRows->frameWidth() +
                      GridRows->verticalScrollBar()->sizeHint().width() +
                      layout->contentsMargins().left() + layout->contentsMargins().right();
    // Never smaller than 960 by 480; wider when the visible columns need it.
    resize(qMax(960, columnsWidth + frame), 480);
    (plan.takenCount() > 0 ? static_cast<QWidget*>(CommandOk) : CommandCancel)->setFocus();
}

// An empty text for a cell that holds no item.
QString FormImportPreview::cellText(int row, int column) const {
    const QTableWidgetItem* item = GridRows->item(row, column);
    return item ? item->text() : QString();
}

int FormImportPreview::rowCount() const { return GridRows->rowCount(); }

// False when the plan had no names and the Name column is hidden.
bool FormImportPreview::showsNames() const { return !GridRows->isColumnHidden(kColName); }
