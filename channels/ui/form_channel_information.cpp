/*
 * Shows the 16 channels of the radio image as a grid, one row per channel, with in-place editors:
 * a text field for the two frequencies and five list boxes for the tones, power, scan add and
 * spacing. An editor is laid over the cell being edited. A click, Enter or a typed key opens the
 * editor on the current cell. Enter, leaving the field, Escape or FreshData commits it into the
 * image under a named undo step and writes the shown text back into the cell. The page shares
 * SelectedChannel, SelectedColumn and the two stale flags with the channel editor and the copy
 * dialogs. A 500 ms timer refills the grid when ChannelGridStale is set and moves the current row
 * to a channel chosen elsewhere; the page sets ChannelEditStale after its own writes. Shortcut
 * keys and a context menu run the grid commands, and each command first commits what is half
 * typed.
 */
#include "channels/ui/form_channel_information.h"

#include <QAbstractButton>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "channels/ui/channel_ui_support.h"
#include "channels/ui/form_channel_copy.h"
#include "channels/ui/form_channel_edit.h"
#include "channels/ui/form_frequency_copy.h"
#include "channels/ui/form_qt_dqt_copy.h"
#include "core/ui/menu_commands.h"
#include "core/value_helpers.h"
#include "core/workbench.h"
#include "editing/edit_history.h"
#include "plans/ui/channel_plans_ui.h"

namespace {

using Col = FormChannelInformation::Column;

// Rows and columns are numbered from 1 throughout the page. Row 0 and column 0 stand for the
// caption row and the channel-number header, and a table index is one less than the page number.
constexpr int kChannels = 16;
// Period of Timer1, which polls the shared stale flags and the shared selection.
constexpr int kRefreshMs = 500;

// Sizes of the page in twips, 15 twips to a pixel at 96 dpi.
constexpr int px(int twips) { return (twips + 7) / 15; }
// Through px the page is at least 641 by 412 pixels: (9610 + 7) / 15 = 641 and (6180 + 7) / 15 =
// 412.
constexpr int kWindowWidth = 9610;
constexpr int kWindowHeight = 6180;
// px(500) = 33 pixels, the least height of the caption row.
constexpr int kHeaderHeight = 500;
constexpr int kRowHeight = 255;  // the rows share the grid's 4590 twips below the captions
// Twips per column, indexed by Column. Entry 0 is the width of the channel-number header. For
// example, 1000 twips gives px = 1007 / 15 = 67 pixels before layoutGrid widens it.
constexpr int kColumnWidth[FormChannelInformation::kColumnCount] = {500,  1000, 1000, 1000, 1000,
                                                                    1000, 1200, 1200, 1000};

// Each on-screen text is kept in both languages, and pick chooses one.
struct Caption {
    const char* english;
    const char* chinese;
};
// Indexed by Column. Entry 0 is drawn on the corner button by CornerPainter; the others become the
// horizontal header labels.
constexpr Caption kCaptions[FormChannelInformation::kColumnCount] = {
    {"CH", "信道"},
    {"Rx Frequency", "接收频率"},
    {"Tx Frequency", "发射频率"},
    {"CTCSS/DCS Decode", "解码"},
    {"CTCSS/DCS Encode", "编码"},
    {"Tx Power", "发射功率"},
    {"Scan Add", "扫描添加"},
    {"Channel Spacing", "宽/窄带"},
    {"More", "更多"},
};

// Text of every More cell; clicking that cell opens the channel editor.
const QString kMoreText = QStringLiteral(">>");

// One undo step of the page: "Channel 3 receive frequency", "Delete channel 5", ...
struct StepText {
    const char* english;
    const char* chinese;
};
// Indexed by the column being committed. CH and More never commit a value, so their entries are
// empty.
constexpr StepText kColumnSteps[FormChannelInformation::kColumnCount] = {
    {"", ""},
    {"Channel %1 receive frequency", "信道%1接收频率"},
    {"Channel %1 transmit frequency", "信道%1发射频率"},
    {"Channel %1 CTCSS/DCS decode", "信道%1解码"},
    {"Channel %1 CTCSS/DCS encode", "信道%1编码"},
    {"Channel %1 Tx power", "信道%1发射功率"},
    {"Channel %1 scan add", "信道%1扫描添加"},
    {"Channel %1 channel spacing", "信道%1宽/窄带"},
    {"", ""},
};
// Fills %1 with the 1-based channel number, so column Rx on row 3 names the step "Channel 3
// receive frequency". The caller keeps the scope alive while it writes.
ImageEditScope channelStep(StepText text, int channel) {
    return ImageEditScope(QString::fromUtf8(text.english).arg(channel),
                          QString::fromUtf8(text.chinese).arg(channel));
}

// Entries of the fixed lists (list index = stored value, scan add: 0 = in the list).
constexpr int kPowerHigh = 1;
// storeReceive gives a new channel these entries: in the scan list, high power, wide spacing.
// commitCombo turns a chosen list index into the record's flag by comparing it with them.
constexpr int kScanAdd = 0;
constexpr int kSpacingWide = 1;

// The grid's commands with the keys that run them (the keys are the page's own: the menus
// only show them). Order as in GridCommand.
// clang-format off
const MenuCommand kGridCommands[] = {
    {"MenuChannelEdit", "Channel &Edit", "信道编辑(&E)", QKeySequence(Qt::Key_F11),
     Qt::WidgetShortcut},
    {"MenuInsertChannel", "&Insert Channel", "插入信道(&I)",
     QKeySequence(Qt::SHIFT | Qt::Key_F9), Qt::WidgetShortcut},
    {"MenuDeleteChannel", "&Delete Channel", "删除信道(&D)",
     QKeySequence(Qt::SHIFT | Qt::Key_F10), Qt::WidgetShortcut},
    {"MenuChannelCopy", "Channel Cop&y...", "信道复制(&Y)...",
     QKeySequence(Qt::SHIFT | Qt::Key_F3), Qt::WidgetShortcut},
    {"MenuFrequencyCopy", "Fre&quency Copy...", "频率复制(&Q)...",
     QKeySequence(Qt::SHIFT | Qt::Key_F4), Qt::WidgetShortcut},
    {"MenuToneCopy", "C&TCSS/DCS Copy...", "亚音复制(&T)...",
     QKeySequence(Qt::SHIFT | Qt::Key_F5), Qt::WidgetShortcut},
};
// clang-format on
constexpr FormChannelInformation::GridCommand kAllGridCommands[] = {
    FormChannelInformation::GridCommand::kChannelEdit,
    FormChannelInformation::GridCommand::kInsertChannel,
    FormChannelInformation::GridCommand::kDeleteChannel,
    FormChannelInformation::GridCommand::kChannelCopy,
    FormChannelInformation::GridCommand::kFrequencyCopy,
    FormChannelInformation::GridCommand::kToneCopy,
};

// Paints the caption of the fixed corner cell (the channel-number column's caption).
class CornerPainter : public QObject {
public:
    // Parented to the corner button, so it is deleted with it.
    CornerPainter(QAbstractButton* corner, const QString& caption)
        : QObject(corner), caption_(caption) {
        corner->installEventFilter(this);
    }

protected:
    // Paint events are consumed after drawing, so the corner's own painting never runs. All other
    // events pass on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) return false;
        auto* corner = static_cast<QAbstractButton*>(watched);
        QStyleOptionHeader option;
        option.initFrom(corner);
        option.rect = corner->rect();
        option.text = caption_;
        option.textAlignment = Qt::AlignCenter;
        option.position = QStyleOptionHeader::OnlyOneSection;
        // The corner does nothing when clicked, but its caption reads like the others.
        option.state = QStyle::State_Enabled | QStyle::State_Raised | QStyle::State_Horizontal;
        // The corner button is disabled (setCornerButtonEnabled(false)), so initFrom leaves a
        // disabled state and colour group. Forcing the enabled state and the active group draws
        // the caption like the other headers.
        option.palette.setCurrentColorGroup(QPalette::Active);
        QPainter painter(corner);
        corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
        return true;
    }

private:
    QString caption_;
};

}  // namespace

// Order matters. The lists must be filled (applyTexts) before layoutGrid measures the boxes and
// captions, and the grid must be laid out before it is filled.
FormChannelInformation::FormChannelInformation(QWidget* parent)
    : PageWindow(page_id::kChannelInformation, &GlobalState::ChannelPageOpen, parent) {
    GlobalState& state = globalState();
    buildControls();
    applyTexts();
    // followedChannel_ starts equal to SelectedChannel, so the first timer tick does not move the
    // current row.
    state.SelectedChannel = 1;
    followedChannel_ = 1;
    EnterPressed = false;
    ReopenOnEnter = false;
    layoutGrid();
    refillGrid();
    // The first current cell is the grid's own choice, not the user's: the shortcuts wait
    // for the user to pick a cell.
    followingSelection_ = true;
    // setCurrentCell fires currentCellMoved. With the flag up, currentCellMoved sets
    // SelectedChannel but leaves SelectedColumn untouched, and runGridCommand and
    // gridCommandEnabled refuse to act while SelectedColumn is below 1.
    setCurrentCell(1, Col::kColRx);
    followingSelection_ = false;

    Timer1.setParent(this);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    connect(&Timer1, &QTimer::timeout, this, &FormChannelInformation::Timer1Timer);
    Timer1.start(kRefreshMs);
    pageLoaded();
}

FormChannelInformation::~FormChannelInformation() { channel_ui::detachChildren(this); }

void FormChannelInformation::buildControls() {
    setObjectName(QStringLiteral("FormChannelInformation"));

    // One row and one column fewer than kRowCount and kColumnCount, because the headers stand for
    // row 0 and column 0.
    MSHFlexGridChannel = new QTableWidget(kRowCount - 1, kColumnCount - 1, this);
    MSHFlexGridChannel->setObjectName(QStringLiteral("MSHFlexGridChannel"));
    // Qt's own editing is off; the page's overlay widgets do all the editing.
    MSHFlexGridChannel->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Whole rows can be selected for copying (row numbers, Shift+click, Shift+Up/Down).
    MSHFlexGridChannel->setSelectionMode(QAbstractItemView::ExtendedSelection);
    MSHFlexGridChannel->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSHFlexGridChannel->setTabKeyNavigation(false);
    // The corner does nothing when clicked; CornerPainter only gives it a caption.
    MSHFlexGridChannel->setCornerButtonEnabled(false);
    MSHFlexGridChannel->setWordWrap(false);
    MSHFlexGridChannel->horizontalHeader()->setSectionsClickable(false);
    MSHFlexGridChannel->verticalHeader()->setSectionsClickable(true);
    // Captions wrap onto a second line inside their column.
    MSHFlexGridChannel->horizontalHeader()->setDefaultAlignment(
        Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    MSHFlexGridChannel->verticalHeader()->setDefaultAlignment(Qt::AlignCenter);
    MSHFlexGridChannel->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    MSHFlexGridChannel->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every cell gets an item up front. cellText, setCellText and cellRect call item() with no
    // null check.
    for (int row = 1; row < kRowCount; ++row) {
        for (int column = 1; column < kColumnCount; ++column) {
            auto* item = new QTableWidgetItem;
            // The flags leave out ItemIsEditable, so a cell can be selected but never edited
            // through the table itself.
            item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
            MSHFlexGridChannel->setItem(row - 1, column - 1, item);
        }
    }
    // The table reports 0-based indices; the +1 moves them into the page's numbering.
    connect(MSHFlexGridChannel, &QTableWidget::cellClicked, this,
            [this](int tableRow, int tableColumn) { gridClick(tableRow + 1, tableColumn + 1); });
    connect(
        MSHFlexGridChannel, &QTableWidget::currentCellChanged, this,
        [this](int tableRow, int tableColumn) { currentCellMoved(tableRow + 1, tableColumn + 1); });
    // The in-place editors sit on the viewport and follow their cell when it scrolls.
    connect(MSHFlexGridChannel->horizontalScrollBar(), &QScrollBar::valueChanged, this,
            &FormChannelInformation::placeOpenEditor);
    connect(MSHFlexGridChannel->verticalScrollBar(), &QScrollBar::valueChanged, this,
            &FormChannelInformation::placeOpenEditor);

    QWidget* viewport = MSHFlexGridChannel->viewport();
    // Children of the viewport, so visualItemRect (in viewport coordinates) places them directly
    // over a cell.
    Text1 = new QLineEdit(viewport);
    Text1->setObjectName(QStringLiteral("Text1"));
    // Nine characters, the length of the "888.88888" sample that layoutGrid sizes the frequency
    // columns for.
    Text1->setMaxLength(9);
    Text1->hide();
    // Combo1[k] edits column kColDecode + k: decode, encode, power, scan add, spacing. Only the
    // two tone boxes get makeToneBox.
    for (int k = 0; k < 5; ++k) {
        auto* box = new QComboBox(viewport);
        box->setObjectName(QStringLiteral("Combo1_%1").arg(k));
        if (k < 2) channel_ui::makeToneBox(box);
        // Sixteen rows of a list show at once before the drop-down scrolls.
        box->setMaxVisibleItems(16);
        box->hide();
        Combo1[k] = box;
    }

    CommandChannelEdit = new QPushButton(this);
    CommandChannelEdit->setObjectName(QStringLiteral("CommandChannelEdit"));
    CommandHelp = new QPushButton(this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    CommandClose = new QPushButton(this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    for (QPushButton* button : {CommandChannelEdit, CommandHelp, CommandClose})
        button->setAutoDefault(false);
    connect(CommandChannelEdit, &QPushButton::clicked, this,
            &FormChannelInformation::openChannelEditor);
    connect(CommandHelp, &QPushButton::clicked, this,
            [] { workbench().showHelpTopic(help_topic::kChannelInformation); });
    connect(CommandClose, &QPushButton::clicked, this, [this] {
        globalState().ChannelPageOpen = false;
        closePage();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(CommandChannelEdit);
    buttons->addStretch(1);
    buttons->addWidget(CommandHelp);
    buttons->addWidget(CommandClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(MSHFlexGridChannel, 1);
    layout->addLayout(buttons);

    // The window sees every key before its controls do.
    MSHFlexGridChannel->setContextMenuPolicy(Qt::DefaultContextMenu);
    // Context-menu events arrive at the viewport, not the table, so both are filtered; eventFilter
    // accepts either.
    MSHFlexGridChannel->viewport()->installEventFilter(this);
    // Filtering the editors gives the page their FocusOut (commit), Enter and Escape, as well as
    // the shortcut keys.
    for (QWidget* control : std::initializer_list<QWidget*>{
             MSHFlexGridChannel, Text1, Combo1[0], Combo1[1], Combo1[2], Combo1[3], Combo1[4],
             CommandChannelEdit, CommandHelp, CommandClose})
        control->installEventFilter(this);
}

void FormChannelInformation::applyTexts() {
    const GlobalState& state = globalState();
    setWindowTitle(pick("Channel Information", "信道信息"));
    CommandChannelEdit->setText(pick("Channel Edit", "信道编辑"));
    CommandHelp->setText(pick("&Help", "帮助(&H)"));
    CommandClose->setText(pick("&Close", "关闭(&C)"));

    QStringList captions;
    // Starts at 1: column 0's caption goes on the corner button, not on a header section.
    for (int column = 1; column < kColumnCount; ++column)
        captions << pick(kCaptions[column].english, kCaptions[column].chinese);
    MSHFlexGridChannel->setHorizontalHeaderLabels(captions);
    QStringList numbers;
    for (int channel = 1; channel <= kChannels; ++channel) numbers << QString::number(channel);
    MSHFlexGridChannel->setVerticalHeaderLabels(numbers);
    // The table's corner button is its direct QAbstractButton child; no painter is made if none is
    // found.
    if (auto* corner =
            MSHFlexGridChannel->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
        new CornerPainter(corner, pick(kCaptions[0].english, kCaptions[0].chinese));

    // The tone texts depend on the language and on the decimal separator, and both tone boxes
    // share one list.
    const QStringList toneList = ToneList(state.EnglishMode, state.DecimalSeparator);
    Combo1[0]->addItems(toneList);
    Combo1[1]->addItems(toneList);
    Combo1[2]->addItems(powerList(state.EnglishMode));
    Combo1[3]->addItems(scanAddList(state.EnglishMode));
    Combo1[4]->addItems(spacingList(state.EnglishMode, state.DecimalSeparator));
}

// Column widths and row heights of the grid: the sizes of the page, widened where the
// font in use needs more room so that no text and no in-place editor is clipped.
void FormChannelInformation::layoutGrid() {
    QTableWidget* grid = MSHFlexGridChannel;
    const QFontMetrics metrics = grid->fontMetrics();
    // Extra room per cell: the width of "M" plus 6 pixels.
    const int padding = metrics.horizontalAdvance(QLatin1Char('M')) + 6;

    // Lowers the header's minimum so the computed row height below is used as is.
    grid->verticalHeader()->setMinimumSectionSize(1);
    // Example: px(255) = 17. With a font height of 13 and a list box needing 22, the height is
    // max(13, 22) + 4 = 26, so rows are 26 pixels.
    const int rowHeight =
        qMax(px(kRowHeight), qMax(metrics.height(), Combo1[4]->minimumSizeHint().height()) + 4);
    grid->verticalHeader()->setDefaultSectionSize(rowHeight);

    // Three digits, the separator and five digits: the widest frequency, nine characters.
    const QString sampleFrequency =
        QStringLiteral("888") + globalState().DecimalSeparator + QStringLiteral("88888");
    int widths[kColumnCount];
    for (int column = 0; column < kColumnCount; ++column) widths[column] = px(kColumnWidth[column]);
    // Column 0 must fit "16", the widest channel number.
    widths[0] = qMax(widths[0], metrics.horizontalAdvance(QStringLiteral("16")) + padding);
    // Room for the in-place text field's frame and margins around the nine characters.
    const int frequencyWidth = metrics.horizontalAdvance(sampleFrequency) + padding + 8;
    widths[Col::kColRx] = qMax(widths[Col::kColRx], frequencyWidth);
    widths[Col::kColTx] = qMax(widths[Col::kColTx], frequencyWidth);
    // The lists are already filled, so each box's sizeHint covers its widest entry.
    for (int k = 0; k < 5; ++k) {
        const int column = Col::kColDecode + k;
        widths[column] = qMax(widths[column], Combo1[k]->sizeHint().width());
    }
    widths[Col::kColMore] =
        qMax(widths[Col::kColMore], metrics.horizontalAdvance(kMoreText) + padding);

    // Captions wrap at word boundaries; a column is widened only for a single word that
    // does not fit, and the caption row is made tall enough for the longest caption.
    const QFontMetrics headerMetrics = grid->horizontalHeader()->fontMetrics();
    int captionLines = 1;
    for (int column = 1; column < kColumnCount; ++column) {
        const QString caption = cellText(0, column);
        // Each word of a caption gets its width plus 10 pixels, so a word such as "Frequency" that
        // is wider than 67 pixels widens its column.
        for (const QString& word : caption.split(QLatin1Char(' ')))
            widths[column] = qMax(widths[column], headerMetrics.horizontalAdvance(word) + 10);
        // Lines are the wrapped height rounded up to whole line spacings. For example, a 30-pixel
        // height with 15-pixel spacing gives (30 + 14) / 15 = 2 lines.
        const QRect bounds = headerMetrics.boundingRect(
            QRect(0, 0, widths[column] - 10, 1000), Qt::AlignCenter | Qt::TextWordWrap, caption);
        captionLines = qMax(captionLines, (bounds.height() + headerMetrics.lineSpacing() - 1) /
                                              headerMetrics.lineSpacing());
    }
    // The corner caption sits above the vertical header, so it can widen column 0.
    const QString corner = cellText(0, 0);
    widths[0] = qMax(widths[0], headerMetrics.horizontalAdvance(corner) + 10);

    // Example: two caption lines of 15 pixels give 2 × 15 + 8 = 38, more than the 33-pixel least.
    const int headerHeight =
        qMax(px(kHeaderHeight), captionLines * headerMetrics.lineSpacing() + 8);
    grid->horizontalHeader()->setFixedHeight(headerHeight);
    // The row-number header is column 0, so it takes column 0's width.
    grid->verticalHeader()->setFixedWidth(widths[0]);
    int total = widths[0];
    for (int column = 1; column < kColumnCount; ++column) {
        grid->horizontalHeader()->resizeSection(column - 1, widths[column]);
        total += widths[column];
    }

    const int frame = 2 * grid->frameWidth();
    // Large enough for every column and all 16 rows plus the frame. Scroll bars appear only when
    // the grid is squeezed below this.
    grid->setMinimumSize(total + frame, headerHeight + kChannels * rowHeight + frame);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    // The window gets at least its page size, 641 by 412, or more if the measured layout needs it.
    const QSize wanted = sizeHint();
    resize(qMax(px(kWindowWidth), wanted.width()), qMax(px(kWindowHeight), wanted.height()));
}

// Out-of-range cells read as empty. Row 0 gives captions (the corner from kCaptions, since it has
// no header item), and column 0 gives the channel number.
QString FormChannelInformation::cellText(int row, int column) const {
    if (row < 0 || row >= kRowCount || column < 0 || column >= kColumnCount) return QString();
    if (row == 0) {
        if (column == 0) return pick(kCaptions[0].english, kCaptions[0].chinese);
        return MSHFlexGridChannel->horizontalHeaderItem(column - 1)->text();
    }
    if (column == 0) return QString::number(row);
    return MSHFlexGridChannel->item(row - 1, column - 1)->text();
}

// Only data cells are writable; captions and channel numbers are ignored.
void FormChannelInformation::setCellText(int row, int column, const QString& text) {
    if (row < 1 || row >= kRowCount || column < 1 || column >= kColumnCount) return;
    MSHFlexGridChannel->item(row - 1, column - 1)->setText(text);
}

// Out of range gives an invalid QRect, which showContextMenu checks for.
QRect FormChannelInformation::cellRect(int row, int column) const {
    if (row < 1 || row >= kRowCount || column < 1 || column >= kColumnCount) return QRect();
    return MSHFlexGridChannel->visualItemRect(MSHFlexGridChannel->item(row - 1, column - 1));
}

// Distinct channels of the selected cells, in ascending order. For example, cells in rows 5, 3 and
// 5 give [3, 5]. With nothing selected it gives SelectedChannel, so the list is never empty.
QList<int> FormChannelInformation::selectedChannels() const {
    QList<int> channels;
    const QModelIndexList selected = MSHFlexGridChannel->selectionModel()->selectedIndexes();
    for (const QModelIndex& index : selected)
        if (!channels.contains(index.row() + 1)) channels << index.row() + 1;
    if (channels.isEmpty()) channels << globalState().SelectedChannel;
    std::sort(channels.begin(), channels.end());
    return channels;
}

// Gives 0 when the table has no current cell (its -1 plus one).
int FormChannelInformation::currentRow() const { return MSHFlexGridChannel->currentRow() + 1; }

int FormChannelInformation::currentColumn() const {
    return MSHFlexGridChannel->currentColumn() + 1;
}

// Fires currentCellChanged, and so currentCellMoved, when the cell actually changes.
void FormChannelInformation::setCurrentCell(int row, int column) {
    MSHFlexGridChannel->setCurrentCell(row - 1, column - 1);
}

// ---- Refresh ------------------------------------------------------------------------------

void FormChannelInformation::AnalyseChannelInformation() {
    refillGrid();
    // The image changed as a whole (a read from the radio): the open editor shows it too.
    globalState().ChannelEditStale = true;
}

// ChannelRowTexts lists the cells from Rx to Spacing in column order. value() gives an empty
// string past its end, so an empty list blanks the whole row. The More cell always shows ">>".
void FormChannelInformation::refillGrid() {
    GlobalState& state = globalState();
    for (int row = 1; row <= kChannels; ++row) {
        const QStringList texts =
            ChannelRowTexts(state.RadioImage, row - 1, state.EnglishMode, state.DecimalSeparator);
        for (int column = Col::kColRx; column <= Col::kColSpacing; ++column)
            setCellText(row, column, texts.value(column - Col::kColRx));
        setCellText(row, Col::kColMore, kMoreText);
        // An empty channel is never in the scan list.
        if (texts.isEmpty()) ClearScanBit(state.RadioImage, row);
    }
}

void FormChannelInformation::Timer1Timer() {
    GlobalState& state = globalState();
    // Set by code outside the grid, such as the copy dialogs; the flag is cleared only after the
    // refill.
    if (state.ChannelGridStale) {
        refillGrid();
        state.ChannelGridStale = false;
    }
    // The current row follows a channel chosen in the channel editor, so that what the
    // grid highlights is what its shortcuts act on. Only a change of the selection moves
    // it: the arrow keys stay free to move about the grid.
    if (state.SelectedChannel == followedChannel_) return;
    // Updated even when the move below is skipped: a selection change made while editing is
    // dropped, not kept for a later tick.
    followedChannel_ = state.SelectedChannel;
    // Moving the current cell under an open in-place editor would highlight a row other than the
    // one being typed into.
    const bool editing =
        !Text1->isHidden() ||
        std::any_of(Combo1.begin(), Combo1.end(), [](QComboBox* box) { return !box->isHidden(); });
    if (!editing && state.SelectedChannel >= 1 && state.SelectedChannel <= kChannels &&
        currentRow() != state.SelectedChannel) {
        followingSelection_ = true;
        // Keeps the current column (at least column 1) and, through followingSelection_, leaves
        // SelectedColumn unchanged.
        setCurrentCell(state.SelectedChannel, qMax(1, currentColumn()));
        followingSelection_ = false;
    }
}

// The selection is the grid's current cell, however it got there (a click, the arrow,
// Home/End and page keys, Enter moving on): every command acts on the highlighted row.
void FormChannelInformation::currentCellMoved(int row, int column) {
    // Rejects 0, which arrives when the table clears its current cell (-1 + 1).
    if (row < 1 || row > kChannels || column < 1 || column >= kColumnCount) return;
    GlobalState& state = globalState();
    state.SelectedChannel = row;
    // Records the page's own change, so Timer1Timer does not take it for a choice made elsewhere.
    followedChannel_ = row;
    if (!followingSelection_) state.SelectedColumn = column;
    FormChannelEdit::followSelectedChannel();
}

// ---- Click and in-place editors -------------------------------------------------------

void FormChannelInformation::gridClick(int row, int column) {
    if (row < 1 || row >= kRowCount || column < 1 || column >= kColumnCount) return;
    // Commits any editor still open (and the channel editor's typing) before editRow_, editColumn_
    // and editOriginal_ are overwritten for the new cell.
    FreshData();
    GlobalState& state = globalState();
    state.SelectedChannel = row;
    // A channel gets its receive frequency before anything else, and its transmit
    // frequency before its encode tone.
    if (cellText(row, Col::kColRx).isEmpty() && column != Col::kColMore)
        column = Col::kColRx;
    else if (cellText(row, Col::kColTx).isEmpty() && column == Col::kColEncode)
        column = Col::kColTx;
    // Example of the redirect above: clicking Decode on an empty row opens Rx, and clicking Encode
    // on a row with a receive frequency but no transmit opens Tx. More still opens the channel
    // editor on an empty row.
    state.SelectedColumn = column;
    setCurrentCell(row, column);
    FormChannelEdit::followSelectedChannel();

    editRow_ = row;
    editColumn_ = column;
    // A commit compares against this text; when they match, nothing is written.
    editOriginal_ = cellText(row, column);
    if (column == Col::kColRx || column == Col::kColTx) {
        placeEditor(Text1, row, column);
        Text1->setText(editOriginal_);
        Text1->setProperty("helpContextId", column == Col::kColRx ? 11 : 12);
        Text1->show();
        Text1->raise();
        Text1->setFocus(Qt::MouseFocusReason);
        // All is selected so that typing replaces the old frequency.
        Text1->selectAll();
    } else if (column <= Col::kColSpacing) {
        QComboBox* box = Combo1[column - Col::kColDecode];
        placeEditor(box, row, column);
        // In an editable tone box, the list entry is selected when the text matches one, and the
        // edit text is set either way. The field is marked unmodified.
        if (box->isEditable()) {
            const int index = box->findText(editOriginal_);
            if (index >= 0) box->setCurrentIndex(index);
            box->setEditText(editOriginal_);
            box->lineEdit()->setModified(false);
        } else {
            // A fixed list with no matching entry (an empty cell) starts at entry 0, because
            // findText gives -1.
            box->setCurrentIndex(qMax(0, box->findText(editOriginal_)));
        }
        box->show();
        box->raise();
        box->setFocus(Qt::MouseFocusReason);
    } else {
        openChannelEditor();
    }
}

// An in-place editor covers its cell exactly (the rows are tall enough for a list box).
void FormChannelInformation::placeEditor(QWidget* editor, int row, int column) {
    editor->setGeometry(cellRect(row, column));
}

// The overlays do not scroll with the viewport's content, so a scroll moves them back over
// editRow_ and editColumn_.
void FormChannelInformation::placeOpenEditor() {
    if (!Text1->isHidden()) placeEditor(Text1, editRow_, editColumn_);
    for (QComboBox* box : Combo1)
        if (!box->isHidden()) placeEditor(box, editRow_, editColumn_);
}

// An in-place editor counts as open while it is not put away, even when the page itself
// is not on screen (a minimized page still commits what was typed in it).
void FormChannelInformation::FreshData() {
    // What is typed in the channel editor is committed as well, so that a save or a
    // transfer never misses it.
    FormChannelEdit::commitPendingEdits();
    // gridClick commits before it opens an editor, so at most one box is open and the first one
    // found is the one to commit.
    for (int k = 0; k < 5; ++k) {
        if (!Combo1[k]->isHidden()) {
            commitCombo(k);
            return;
        }
    }
    if (!Text1->isHidden()) commitText1();
}

void FormChannelInformation::commitText1() {
    // FocusOut calls back into this method while a commit runs, for example when focus is handed
    // to the grid below. The flag turns that call into a no-op.
    if (Text1->isHidden() || committing_) return;
    const int row = editRow_;
    const int column = editColumn_;
    committing_ = true;
    QString text = Text1->text();
    // A cell left as it was writes nothing: looking at a channel never changes it.
    if (text != editOriginal_) {
        // The scope lasts to the end of the block, so the stores and stale flag below form one
        // undo step, such as "Channel 3 receive frequency".
        const ImageEditScope step = channelStep(kColumnSteps[column], row);
        if (column == Col::kColRx)
            storeReceive(row, text);
        else
            storeTransmit(row, text);
        // Reads back what the store wrote into the cell: the normalised frequency, or empty when
        // the channel was erased.
        text = cellText(row, column);
        globalState().ChannelEditStale = true;
    }
    setCellText(row, column, text);
    // Focus goes to the grid before Text1 is hidden, so a hidden field never keeps the focus. The
    // FocusOut this causes is absorbed by committing_.
    if (Text1->hasFocus()) MSHFlexGridChannel->setFocus();
    Text1->hide();
    committing_ = false;
    // Acts only after Enter. The next column is Rx → Tx or Tx → Decode.
    finishCommit(row, column + 1);
}

void FormChannelInformation::storeReceive(int row, const QString& text) {
    GlobalState& state = globalState();
    // A row whose decode cell is empty counts as a channel that is being created.
    const bool isNew = cellText(row, Col::kColDecode).isEmpty();
    const FrequencyCommit commit = CommitReceiveFrequency(
        state, row - 1, text, NumberReading::Leading, isNew, cellText(row, Col::kColTx).isEmpty());
    // The channel was cleared in the image, so its whole row is blanked and no defaults are filled
    // in.
    if (commit.channelErased) {
        for (int column = Col::kColRx; column <= Col::kColSpacing; ++column)
            setCellText(row, column, QString());
        return;
    }
    // A new channel shows no tones, in the scan list, high power and wide spacing, matching the
    // entries named at the top of the file.
    if (isNew) {
        const QString none = ToneNoneText(state.EnglishMode);
        setCellText(row, Col::kColDecode, none);
        setCellText(row, Col::kColEncode, none);
        setCellText(row, Col::kColScan, scanAddList(state.EnglishMode).value(kScanAdd));
        setCellText(row, Col::kColPower, powerList(state.EnglishMode).value(kPowerHigh));
        setCellText(row, Col::kColSpacing,
                    spacingList(state.EnglishMode, state.DecimalSeparator).value(kSpacingWide));
    }
    setCellText(row, Col::kColRx, commit.receiveText);
    // Only when the commit also set a transmit frequency does the Tx cell change.
    if (commit.transmitSet) setCellText(row, Col::kColTx, commit.transmitText);
}

void FormChannelInformation::storeTransmit(int row, const QString& text) {
    GlobalState& state = globalState();
    const bool encodeEmpty = cellText(row, Col::kColEncode).isEmpty();
    const QString shown =
        CommitTransmitFrequency(state, row - 1, text, NumberReading::Leading, encodeEmpty);
    setCellText(row, Col::kColTx, shown);
    // The encode cell follows Tx: it is blanked when Tx is cleared, and it shows no tone when Tx
    // is first given.
    if (shown.isEmpty())
        setCellText(row, Col::kColEncode, QString());
    else if (encodeEmpty)
        setCellText(row, Col::kColEncode, ToneNoneText(state.EnglishMode));
}

void FormChannelInformation::commitCombo(int k) {
    QComboBox* box = Combo1[k];
    if (box->isHidden() || committing_) return;
    GlobalState& state = globalState();
    const int row = editRow_;
    const int column = editColumn_;
    // ChannelRecord numbers channels from 0; row 3 is record 2.
    const int c = row - 1;
    committing_ = true;
    const ImageEditScope step = channelStep(kColumnSteps[column], row);
    QString text;
    if (box->isEditable()) {
        text = box->currentText();
        if (text != editOriginal_) {
            // The typed tone is parsed and shown back in its normalised form, so the cell and the
            // box hold the same text as the record.
            const ToneEntry entry =
                ToneWordFromText(text, NumberReading::Leading, state.DecimalSeparator);
            text = entry.text;
            box->setEditText(text);
            ChannelRecord channel(state.RadioImage, c);
            if (column == Col::kColDecode)
                channel.setDecodeTone(entry.word);
            else
                channel.setEncodeTone(entry.word);
        }
    } else {
        const int index = box->currentIndex();
        // Reached when Escape restored a text that is not in the list (an empty cell gives
        // findText = -1).
        if (index < 0) {
            // Nothing chosen: the box is only put away.
            if (box->hasFocus()) MSHFlexGridChannel->setFocus();
            box->hide();
            committing_ = false;
            return;
        }
        text = box->itemText(index);
        if (text != editOriginal_) {
            ChannelRecord channel(state.RadioImage, c);
            if (column == Col::kColPower)
                channel.setHighPower(index == kPowerHigh);
            else if (column == Col::kColScan)
                channel.setScanAdd(index == kScanAdd);
            else
                channel.setWideSpacing(index == kSpacingWide);
        }
    }
    // Set whether or not a value changed.
    state.ChannelEditStale = true;
    setCellText(row, column, text);
    if (box->hasFocus()) MSHFlexGridChannel->setFocus();
    box->hide();
    committing_ = false;
    // Enter after the spacing column goes on to the next channel's receive frequency.
    if (column == Col::kColSpacing && row < kChannels)
        finishCommit(row + 1, Col::kColRx);
    else
        finishCommit(row, column + 1);
}

void FormChannelInformation::finishCommit(int nextRow, int nextColumn) {
    // Commits that come from a FocusOut or from FreshData leave the current cell where it is.
    if (!EnterPressed) return;
    EnterPressed = false;
    // Clamped to the last column, More. For example, Enter on Spacing of channel 16 lands on More
    // of channel 16.
    setCurrentCell(nextRow, qMin(nextColumn, kColumnCount - 1));
    MSHFlexGridChannel->setFocus();
    ReopenOnEnter = true;
}

// ---- Keys ------------------------------------------------------------------------------

bool FormChannelInformation::eventFilter(QObject* watched, QEvent* event) {
    // Shortcut keys are checked first, so one pressed inside an open editor still runs its
    // command, which commits the editor through FreshData.
    switch (event->type()) {
        case QEvent::KeyPress: {
            auto* key = static_cast<QKeyEvent*>(event);
            if (handleShortcut(key)) return true;
            if (handleEditorKey(watched, key)) return true;
            break;
        }
        case QEvent::ContextMenu:
            if (watched == MSHFlexGridChannel || watched == MSHFlexGridChannel->viewport()) {
                showContextMenu(static_cast<QContextMenuEvent*>(event));
                return true;
            }
            break;
        case QEvent::FocusOut: {
            // Opening a list's drop-down is not leaving the box.
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::PopupFocusReason) break;
            if (watched == Text1) {
                commitText1();
            } else {
                // Commits only the box that lost focus.
                for (int k = 0; k < 5; ++k)
                    if (watched == Combo1[k]) commitCombo(k);
            }
            break;
        }
        default:
            break;
    }
    return PageWindow::eventFilter(watched, event);
}

void FormChannelInformation::keyPressEvent(QKeyEvent* event) {
    // Keys that reach the page directly rather than through a filtered control still get the
    // shortcut keys.
    if (handleShortcut(event)) return;
    PageWindow::keyPressEvent(event);
}

bool FormChannelInformation::handleEditorKey(QObject* watched, QKeyEvent* event) {
    // Escape puts back what the cell held and closes its editor without writing.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (watched == Text1) {
            // The commit then sees the original text, writes nothing and only hides the editor.
            Text1->setText(editOriginal_);
            commitText1();
            return true;
        }
        for (int k = 0; k < 5; ++k) {
            QComboBox* box = Combo1[k];
            if (watched != box) continue;
            if (box->isEditable())
                box->setEditText(editOriginal_);
            else
                box->setCurrentIndex(box->findText(editOriginal_));
            commitCombo(k);
            return true;
        }
    }
    if (watched == Text1) {
        if (channel_ui::isEnterKey(event)) {
            EnterPressed = true;
            commitText1();
            return true;
        }
        // The frequency filter decides which keys Text1 receives.
        return channel_ui::filterFrequencyKey(Text1, event);
    }
    for (int k = 0; k < 5; ++k) {
        if (watched != Combo1[k]) continue;
        if (channel_ui::isEnterKey(event)) {
            EnterPressed = true;
            commitCombo(k);
            return true;
        }
        if (Combo1[k]->isEditable())
            return channel_ui::filterToneKey(Combo1[k]->lineEdit(), event, ToneRules::Standard);
        return false;
    }
    if (watched == MSHFlexGridChannel && channel_ui::isEnterKey(event) &&
        channel_ui::withoutKeypad(event->modifiers()) == Qt::NoModifier) {
        // Enter opens the current cell's editor, so a channel can be built from the keyboard.
        ReopenOnEnter = false;
        // gridClick may redirect the column, for example to Rx on an empty channel.
        if (currentRow() >= 1 && currentColumn() >= 1) gridClick(currentRow(), currentColumn());
        return true;
    }
    if (watched == MSHFlexGridChannel) return typeIntoCell(event);
    return false;
}

// A printable key on a cell with an in-place editor opens the editor with the key typed
// into it, as in a spreadsheet.
bool FormChannelInformation::typeIntoCell(QKeyEvent* event) {
    // Shift is ignored so shifted characters count, and the keypad flag is dropped.
    const Qt::KeyboardModifiers modifiers =
        channel_ui::withoutKeypad(event->modifiers()) & ~Qt::ShiftModifier;
    const QString text = event->text();
    // Keys with Ctrl, Alt or Meta, non-printing keys and space are left to the grid.
    if (modifiers != Qt::NoModifier || text.isEmpty() || !text.at(0).isPrint() ||
        text.at(0).isSpace())
        return false;
    const int row = currentRow();
    const int column = currentColumn();
    if (row < 1 || row > kChannels || column < Col::kColRx || column > Col::kColSpacing)
        return false;
    // gridClick may open a different column than the current one, and on More it would open the
    // channel editor, which the range check above excludes.
    gridClick(row, column);
    QWidget* editor = nullptr;
    if (!Text1->isHidden()) {
        editor = Text1;
        // The field is emptied so the typed key replaces the old text instead of the selection.
        Text1->clear();
    } else {
        for (QComboBox* box : Combo1) {
            if (box->isHidden()) continue;
            editor = box;
            if (box->isEditable()) box->lineEdit()->clear();
        }
    }
    if (!editor) return true;
    // Sent to the editor, whose event filter is this page, so the key passes through
    // handleEditorKey. A digit in Text1, for example, goes through filterFrequencyKey.
    QKeyEvent typed(QEvent::KeyPress, event->key(), event->modifiers(), text);
    QCoreApplication::sendEvent(editor, &typed);
    return true;
}

bool FormChannelInformation::handleShortcut(QKeyEvent* event) {
    // Only these four modifiers count, so a keypad key still matches.
    const Qt::KeyboardModifiers modifiers =
        event->modifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    // Each is true only for that modifier alone; Ctrl+E, for example, runs Channel Copy just as
    // Shift+F3 does.
    const bool shift = modifiers == Qt::ShiftModifier;
    const bool ctrl = modifiers == Qt::ControlModifier;
    const int key = event->key();

    if (key == Qt::Key_F1 && modifiers == Qt::NoModifier) {
        workbench().showHelpTopic(help_topic::kChannelInformation);
        return true;
    }

    using Command = GridCommand;
    Command command;
    if ((shift && key == Qt::Key_F3) || (ctrl && key == Qt::Key_E))
        command = Command::kChannelCopy;
    else if ((shift && key == Qt::Key_F4) || (ctrl && key == Qt::Key_F))
        command = Command::kFrequencyCopy;
    else if ((shift && key == Qt::Key_F5) || (ctrl && key == Qt::Key_Q))
        command = Command::kToneCopy;
    else if ((shift && key == Qt::Key_F9) || (ctrl && key == Qt::Key_I))
        command = Command::kInsertChannel;
    else if ((shift && key == Qt::Key_F10) || (ctrl && key == Qt::Key_D))
        command = Command::kDeleteChannel;
    else if (key == Qt::Key_F11 && !shift && !ctrl)
        command = Command::kChannelEdit;
    else
        return false;
    runGridCommand(command);
    return true;
}

// Indexes the table by the enum's value, so kGridCommands must list the commands in GridCommand
// order.
const MenuCommand& FormChannelInformation::gridCommandRow(GridCommand command) {
    return kGridCommands[int(command)];
}

bool FormChannelInformation::gridCommandEnabled(GridCommand command) const {
    const GlobalState& state = globalState();
    const int channel = state.SelectedChannel;
    // Every command stays disabled until a cell has been picked, which sets SelectedColumn.
    if (channel < 1 || channel > kChannels || state.SelectedColumn < 1) return false;
    switch (command) {
        case GridCommand::kChannelCopy:
        case GridCommand::kFrequencyCopy:
            // Channel and frequency copies need a receive frequency, and the tone copy needs a
            // transmit frequency, on the selected channel.
            return !cellText(channel, Col::kColRx).isEmpty();
        case GridCommand::kToneCopy:
            return !cellText(channel, Col::kColTx).isEmpty();
        case GridCommand::kInsertChannel:
            // Record kChannels - 1 is the 16th channel; Insert needs it empty.
            return ChannelIsEmpty(state.RadioImage, kChannels - 1);
        default:
            return true;
    }
}

// Checks only the range, not gridCommandEnabled. The copy openers test their own precondition
// again.
void FormChannelInformation::runGridCommand(GridCommand command) {
    const GlobalState& state = globalState();
    if (state.SelectedChannel < 1 || state.SelectedChannel > kChannels || state.SelectedColumn < 1)
        return;
    // A half-typed cell is committed first, so the command sees (and moves) what the
    // user typed rather than leaving it to land on another channel afterwards.
    FreshData();
    switch (command) {
        case GridCommand::kChannelEdit:
            openChannelEditor();
            break;
        case GridCommand::kInsertChannel:
            insertChannel();
            break;
        case GridCommand::kDeleteChannel:
            deleteChannel();
            break;
        case GridCommand::kChannelCopy:
            openChannelCopy();
            break;
        case GridCommand::kFrequencyCopy:
            openFrequencyCopy();
            break;
        case GridCommand::kToneCopy:
            openToneCopy();
            break;
    }
}

// page is asked for the target each time, so a menu built elsewhere acts on whatever page is
// current, or on none.
void FormChannelInformation::addGridCommands(QMenu* menu,
                                             std::function<FormChannelInformation*()> page) {
    for (const GridCommand command : kAllGridCommands) {
        QAction* action = addMenuCommand(menu, gridCommandRow(command), [page, command] {
            if (FormChannelInformation* target = page()) target->runGridCommand(command);
        });
        // The enabled state is recomputed every time the menu opens.
        QObject::connect(menu, &QMenu::aboutToShow, action, [action, page, command] {
            FormChannelInformation* target = page();
            action->setEnabled(target && target->gridCommandEnabled(command));
        });
    }
}

QMenu* FormChannelInformation::createContextMenu(QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setObjectName(QStringLiteral("GridContextMenu"));
    // The menu's actions can outlive the page; data() then gives null and each action does
    // nothing.
    const QPointer<FormChannelInformation> self(this);
    addGridCommands(menu, [self] { return self.data(); });
    menu->addSeparator();
    addMenuCommand(menu, channel_plans::kCopyChannelsCommand, [self] {
        if (self) channel_plans::copyChannels(self->selectedChannels());
    })->setShortcutContext(Qt::WidgetShortcut);
    addMenuCommand(menu, channel_plans::kPasteChannelsCommand, [self] {
        // Pastes at the lowest selected channel; selectedChannels always gives at least one.
        if (self) channel_plans::pasteChannels(self->selectedChannels().constFirst());
    })->setShortcutContext(Qt::WidgetShortcut);
    return menu;
}

// Right click picks the cell under the pointer (keeping a selection it lies in); the Menu
// key opens the menu at the highlighted cell.
void FormChannelInformation::showContextMenu(QContextMenuEvent* event) {
    QWidget* viewport = MSHFlexGridChannel->viewport();
    QPoint at = event->globalPos();
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex index = MSHFlexGridChannel->indexAt(viewport->mapFromGlobal(at));
        if (index.isValid()) {
            // Commits an open editor before the current cell moves away from it.
            FreshData();
            // A right click inside the selection moves only the current index, keeping the rows
            // selected for Copy.
            if (MSHFlexGridChannel->selectionModel()->isSelected(index))
                MSHFlexGridChannel->selectionModel()->setCurrentIndex(
                    index, QItemSelectionModel::NoUpdate);
            else
                setCurrentCell(index.row() + 1, index.column() + 1);
        }
    } else {
        // An invalid rect (no current cell) leaves the menu at the event's position.
        const QRect cell = cellRect(currentRow(), currentColumn());
        if (cell.isValid()) at = viewport->mapToGlobal(cell.center());
    }
    // Only one context menu is kept. A new one is built each time so its commands target this page
    // afresh.
    delete contextMenu_;
    contextMenu_ = createContextMenu(this);
    contextMenu_->popup(at);
}

// ---- Commands ---------------------------------------------------------------------------

void FormChannelInformation::openChannelEditor() { FormChannelEdit::open(); }

// The scope spans exec, so everything the dialog writes becomes one undo step named after the
// source channel.
void FormChannelInformation::openChannelCopy() {
    const int channel = globalState().SelectedChannel;
    if (cellText(channel, Col::kColRx).isEmpty()) return;
    const ImageEditScope step(QStringLiteral("Channel copy from channel %1").arg(channel),
                              QStringLiteral("信道复制（信道%1）").arg(channel));
    FormChannelCopy dialog(channel, this);
    dialog.exec();
    afterCopyDialog();
}

void FormChannelInformation::openFrequencyCopy() {
    const int channel = globalState().SelectedChannel;
    if (cellText(channel, Col::kColRx).isEmpty()) return;
    const ImageEditScope step(QStringLiteral("Frequency copy to channel %1").arg(channel),
                              QStringLiteral("频率复制（信道%1）").arg(channel));
    // The dialog gets the channel's receive frequency as shown in the grid.
    FormFrequencyCopy dialog(channel, cellText(channel, Col::kColRx), this);
    dialog.exec();
    afterCopyDialog();
}

void FormChannelInformation::openToneCopy() {
    const int channel = globalState().SelectedChannel;
    if (cellText(channel, Col::kColTx).isEmpty()) return;
    const ImageEditScope step(QStringLiteral("CTCSS/DCS copy to channel %1").arg(channel),
                              QStringLiteral("QT/DQT复制（信道%1）").arg(channel));
    // Checked on the transmit frequency, but the dialog gets the decode tone text.
    FormQtDqtCopy dialog(channel, cellText(channel, Col::kColDecode), this);
    dialog.exec();
    afterCopyDialog();
}

// A copy dialog that wrote shows in the grid at once, and in the open channel editor,
// which may show the channel that was written.
void FormChannelInformation::afterCopyDialog() {
    // Only a dialog that set ChannelGridStale leads to any refresh.
    GlobalState& state = globalState();
    if (!state.ChannelGridStale) return;
    state.ChannelEditStale = true;
    // Refills at once instead of waiting up to 500 ms for the next tick.
    Timer1Timer();
}

void FormChannelInformation::insertChannel() {
    GlobalState& state = globalState();
    const ImageEditScope step(QStringLiteral("Insert channel %1").arg(state.SelectedChannel),
                              QStringLiteral("插入信道%1").arg(state.SelectedChannel));
    // When InsertChannel refuses, the grid and the editor are left as they are.
    if (!InsertChannel(state.RadioImage, state.SelectedChannel)) return;
    refillGrid();
    state.ChannelEditStale = true;
}

void FormChannelInformation::deleteChannel() {
    GlobalState& state = globalState();
    const ImageEditScope step(QStringLiteral("Delete channel %1").arg(state.SelectedChannel),
                              QStringLiteral("删除信道%1").arg(state.SelectedChannel));
    DeleteChannel(state.RadioImage, state.SelectedChannel);
    refillGrid();
    state.ChannelEditStale = true;
}

void FormChannelInformation::closeEvent(QCloseEvent* event) {
    // Commits any open editor and the channel editor's typing before the page closes.
    FreshData();
    PageWindow::closeEvent(event);
}
