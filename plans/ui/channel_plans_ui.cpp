/*
 * Runs the channel-plan commands of the menus. File import and clipboard paste turn bytes or text
 * into an ImportPlan, show it in the preview dialog and, on acceptance, apply it to the global
 * image as one undoable change. Export and copy write the image's CSV; print and PDF export build
 * the channel sheet and paint it onto one A4 page with 15 mm margins. Each menu command first
 * calls the workbench's FreshData before it reads the image. The last chosen plan path is kept in
 * a function-local static for the rest of the run.
 */
#include "plans/ui/channel_plans_ui.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrinter>

#include "core/careful_files.h"
#include "core/global_state.h"
#include "core/workbench.h"
#include "plans/channel_csv.h"
#include "plans/channel_sheet.h"
#include "plans/ui/form_import_preview.h"
#include "platform/platform.h"

namespace channel_plans {

// Ctrl+C and Ctrl+V: the in-place editors of the pages keep them for their own text.
const MenuCommand kCopyChannelsCommand = {"MenuCopyChannels", "C&opy Channels", "复制信道(&O)",
                                          {}, Qt::WindowShortcut, QKeySequence::Copy};
const MenuCommand kPasteChannelsCommand = {"MenuPasteChannels", "&Paste Channels",
                                           "粘贴信道(&P)", {}, Qt::WindowShortcut,
                                           QKeySequence::Paste};

}  // namespace channel_plans

namespace channel_plans {

namespace {

// The plan file chosen last in this run; the next import starts there.
QString& lastPlanPath() {
    // Starts empty in each run, so the first import of a run opens in the presets folder.
    static QString path;
    return path;
}

// An error box titled with the program name, its text picked for the current language.
void showError(const QString& english, const QString& chinese) {
    platform::messages().show(QString::fromLatin1(kAppTitle), pick(english, chinese),
                              BoxIcon::Error, BoxButtons::Ok);
}

// The current file's name with another extension: "new.rdat" -> "new.csv".
QString besideCurrentFile(const QString& suffix) {
    const GlobalState& state = globalState();
    // Without a saved path only the file name is taken, and the result is then a bare name with no
    // folder.
    const QFileInfo current(state.CurrentFilePath.isEmpty() ? state.CurrentFileName
                                                            : state.CurrentFilePath);
    // completeBaseName drops only the last suffix: "plan.v2.rdat" becomes "plan.v2.csv".
    const QString name = current.completeBaseName() + QLatin1Char('.') + suffix;
    return state.CurrentFilePath.isEmpty() ? name : current.dir().filePath(name);
}

// Shows the plan; on yes writes it as one undoable change and refreshes the pages.
void previewAndApply(const ImportPlan& plan, FormImportPreview::Kind kind) {
    // A text that cannot be read at all shows its error, and the preview never opens.
    if (!plan.ok()) {
        showError(plan.errorEnglish, plan.errorChinese);
        return;
    }
    FormImportPreview preview(plan, kind, QApplication::activeWindow());
    // Cancel, or a plan with no taken rows, ends here with the image untouched.
    if (preview.exec() != QDialog::Accepted || plan.takenCount() == 0) return;
    GlobalState& state = globalState();
    // The image as it was becomes the undo state of the change.
    const ImageBytes before = state.RadioImage;
    applyImport(plan, state.RadioImage);
    // When the taken rows set every channel to what it already holds, no byte changes: no undo
    // step is recorded, the pages are not refreshed and no status is shown.
    if (state.RadioImage == before) return;
    if (kind == FormImportPreview::Kind::Import)
        workbench().imageEdited({QStringLiteral("Import Channels"), QStringLiteral("导入信道"), before});
    else
        workbench().imageEdited({QStringLiteral("Paste Channels"), QStringLiteral("粘贴信道"), before});
    workbench().AnalyseChannelInformation();
    state.ChannelEditStale = true;
    // The status counts every taken row, including rows that left their channel as it was.
    const int taken = plan.takenCount();
    workbench().showStatus(kind == FormImportPreview::Kind::Import
                               ? pick("Imported %1 channels", "已导入 %1 个信道").arg(taken)
                               : pick("Pasted %1 channels", "已粘贴 %1 个信道").arg(taken));
}

}  // namespace

QString presetsFolder() { return globalState().AppFolder + QStringLiteral("/presets"); }

void importChannels() {
    workbench().FreshData();
    GlobalState& state = globalState();
    FileDialogs::Request request;
    request.title = pick("Import Channels", "导入信道");
    request.filter = QStringLiteral("CSV (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    // Later imports in this run open at the last chosen file rather than the presets folder.
    request.initialPath = lastPlanPath().isEmpty() ? presetsFolder() : lastPlanPath();
    const FileChoice choice = platform::fileDialogs().chooseFile(request);
    if (choice.cancelled()) return;
    // The path is remembered before reading, so a file that fails to read is still where the next
    // dialog opens.
    lastPlanPath() = choice.path;

    // Read without blocking, regular files only, and never past the limit: a FIFO or a
    // device is refused at once and /dev/zero cannot fill memory.
    QByteArray bytes;
    QString reason;
    files::ReadFailure failure = files::ReadFailure::None;
    if (!files::readFileCarefully(choice.path, kLargestPlanBytes, files::OverLimit::Refuse, bytes,
                                  reason, failure)) {
        // An over-limit file gets its own message; any other failure reads as "cannot open". Both
        // messages carry the reader's reason.
        if (failure == files::ReadFailure::OverLimit)
            showError(QStringLiteral("%1 is too large for a channel plan.\n%2")
                          .arg(choice.path, reason),
                      QStringLiteral("%1 太大，不是信道表。\n%2").arg(choice.path, reason));
        else
            showError(QStringLiteral("Cannot open %1:\n%2").arg(choice.path, reason),
                      QStringLiteral("无法打开 %1：\n%2").arg(choice.path, reason));
        return;
    }
    // Auto placement sends rows by Location when every Location lies in 1..16 once each, and
    // otherwise in file order from the selected channel.
    previewAndApply(planImport(bytes, state.RadioImage, bandLimitsOf(state), Placement::Auto,
                               state.SelectedChannel),
                    FormImportPreview::Kind::Import);
}

namespace {

// The save dialog of an export: a file of the given kind, proposed beside the current data
// file with the same name.
FileChoice chooseExportFile(const QString& title, const QString& filter, const QString& suffix) {
    // Shared by the CSV and PDF exports. The proposal sits beside the current data file, with its
    // base name and the new suffix.
    FileDialogs::Request request;
    request.save = true;
    request.title = title;
    request.filter = filter;
    request.defaultSuffix = suffix;
    request.initialPath = besideCurrentFile(suffix);
    return platform::fileDialogs().chooseFile(request);
}

}  // namespace

void exportChannels() {
    workbench().FreshData();
    const FileChoice choice = chooseExportFile(pick("Export Channels", "导出信道"),
                                               QStringLiteral("CSV (*.csv)"), QStringLiteral("csv"));
    if (choice.cancelled()) return;

    QString reason;
    // With no channel list, all 16 channels are exported, empty ones left out; the write failure's
    // reason is shown with the path.
    if (!files::writeWholeFile(choice.path, exportChannelsCsv(globalState().RadioImage), reason)) {
        showError(QStringLiteral("Cannot write %1:\n%2").arg(choice.path, reason),
                  QStringLiteral("无法写入 %1：\n%2").arg(choice.path, reason));
        return;
    }
    workbench().showStatus(pick("Exported the channels to %1", "信道已导出到 %1")
                               .arg(QFileInfo(choice.path).fileName()));
}

void copyChannels(const QList<int>& channels) {
    workbench().FreshData();
    // The CSV comes as UTF-8 bytes and is turned back into text for the clipboard; the channels
    // keep the order the caller gave.
    QGuiApplication::clipboard()->setText(
        QString::fromUtf8(exportChannelsCsv(globalState().RadioImage, channels)));
}

void pasteChannels(int startChannel) {
    workbench().FreshData();
    GlobalState& state = globalState();
    const QString text = QGuiApplication::clipboard()->text();
    // The limit is checked against the text's UTF-16 units, before any parsing starts.
    if (text.size() > kLargestPlanBytes) {
        showError(QStringLiteral("The clipboard text is too large for channel rows."),
                  QStringLiteral("剪贴板中的文本太大，不是信道行。"));
        return;
    }
    // KeepGaps keeps the distances between the rows' Locations, counted from startChannel. Rows
    // without such Locations go in order from startChannel.
    previewAndApply(planImport(text, state.RadioImage, bandLimitsOf(state), Placement::KeepGaps,
                               startChannel),
                    FormImportPreview::Kind::Paste);
}

// ---- The sheet on paper -------------------------------------------------------------------

void paintChannelSheet(QPainter& painter, const ChannelSheet& sheet) {
    // Draws from the top down, y in the painter's window units (set to the printable area by
    // fitPainterToPage): title, facts, channel table, then the two caption-and-value sections.
    // Everything goes on one page; nothing here starts a new page.
    const QRect page = painter.viewport();
    const int width = page.width();
    int y = 0;

    QFont titleFont = painter.font();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    QFont textFont = painter.font();
    textFont.setPointSizeF(9);
    QFont smallFont = painter.font();
    smallFont.setPointSizeF(7.5);
    QFont headFont = smallFont;
    headFont.setBold(true);

    painter.setFont(titleFont);
    int line = QFontMetrics(titleFont, painter.device()).height();
    painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, sheet.title);
    // Half a title line of space follows the title.
    y += line * 3 / 2;

    painter.setFont(textFont);
    line = QFontMetrics(textFont, painter.device()).height();
    for (const auto& fact : sheet.facts) {
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter,
                         fact.first + QStringLiteral(": ") + fact.second);
        y += line;
    }
    y += line;

    // The channel table: the grid's columns and the editor-only settings. Each column is as
    // wide as its widest text (a caption may wrap at its spaces), and the room left over is
    // shared out; a column with no text in any row is left out.
    const int pad = width / 200;
    const QFontMetrics headMetrics(headFont, painter.device());
    const QFontMetrics cellMetrics(smallFont, painter.device());
    QStringList captions = sheet.columns;
    captions << sheet.moreCaption;
    QList<QStringList> table;
    // Each table row is the grid row with its More text appended; value(r) gives "" when more has
    // fewer entries than rows.
    for (int r = 0; r < sheet.rows.size(); ++r) table << (QStringList(sheet.rows[r]) << sheet.more.value(r));
    QList<int> shown;
    QList<int> natural;
    for (int k = 0; k < captions.size(); ++k) {
        int widest = 0;
        bool any = false;
        for (const QStringList& cells : table) {
            widest = qMax(widest, cellMetrics.horizontalAdvance(cells.value(k)));
            any = any || !cells.value(k).isEmpty();
        }
        // A column empty in every row is dropped, except column 0, the channel number. With no
        // editor-only settings anywhere, the More column disappears; with every channel empty,
        // only CH remains.
        if (!any && k > 0) continue;
        // Captions wrap at spaces, so only their widest word sets a lower bound on the width.
        const QStringList words = captions[k].split(QLatin1Char(' '));
        for (const QString& word : words) widest = qMax(widest, headMetrics.horizontalAdvance(word));
        shown << k;
        // Each column gets its widest text, the padding on both sides and one unit for the border
        // line.
        natural << widest + 2 * pad + 1;
    }
    int naturalSum = 0;
    for (const int w : natural) naturalSum += w;
    QList<int> xs{0};
    for (int i = 0; i < natural.size(); ++i) {
        // Leftover room is shared in proportion to the natural widths. Width 1000 with natural
        // widths 100 and 300 gives extras 150 and 450, so xs is 0, 250, 1000. Integer division may
        // leave a few units unused. When the natural widths already fill the width, they are kept
        // as they are.
        const int extra = naturalSum < width ? (width - naturalSum) * natural[i] / naturalSum : 0;
        xs << xs.last() + natural[i] + extra;
    }
    const int cellLine = cellMetrics.height();
    // The header is always three cell lines tall, whether or not any caption wraps.
    const int headHeight = cellLine * 3 + 2 * pad;  // captions wrap onto up to three lines
    const int rowHeight = cellLine + 2 * pad;
    painter.setFont(headFont);
    for (int i = 0; i < shown.size(); ++i) {
        const QRect cell(xs[i], y, xs[i + 1] - xs[i], headHeight);
        painter.drawRect(cell);
        painter.drawText(cell.adjusted(pad, pad, -pad, -pad),
                         Qt::AlignCenter | Qt::TextWordWrap, captions[shown[i]]);
    }
    y += headHeight;
    painter.setFont(smallFont);
    for (const QStringList& cells : table) {
        for (int i = 0; i < shown.size(); ++i) {
            const QRect cell(xs[i], y, xs[i + 1] - xs[i], rowHeight);
            painter.drawRect(cell);
            // Only the CH column is centred; cells are padded left and right only, since their
            // height already includes the padding.
            painter.drawText(cell.adjusted(pad, 0, -pad, 0),
                             (shown[i] == 0 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter),
                             cells.value(shown[i]));
        }
        y += rowHeight;
    }
    y += line;

    // Function setup and keys: caption and value in two columns.
    const auto section = [&](const QString& title, const QList<QPair<QString, QString>>& items) {
        painter.setFont(titleFont);
        const int titleLine = QFontMetrics(titleFont, painter.device()).height();
        painter.drawText(QRect(0, y, width, titleLine), Qt::AlignLeft | Qt::AlignVCenter, title);
        y += titleLine;
        painter.setFont(textFont);
        // The values stand next to their labels, after the widest label.
        const QFontMetrics metrics(textFont, painter.device());
        int labels = 0;
        for (const auto& item : items) labels = qMax(labels, metrics.horizontalAdvance(item.first));
        // Values start two "M" widths after the widest label, but never further in than half the
        // page width.
        const int valueX = qMin(labels + metrics.horizontalAdvance(QStringLiteral("MM")), width / 2);
        for (const auto& item : items) {
            painter.drawText(QRect(0, y, valueX, line), Qt::AlignLeft | Qt::AlignVCenter,
                             item.first);
            painter.drawText(QRect(valueX, y, width - valueX, line),
                             Qt::AlignLeft | Qt::AlignVCenter, item.second);
            y += line;
        }
        y += line / 2;
    };
    section(sheet.functionsTitle, sheet.functions);
    section(sheet.keysTitle, sheet.keys);
}

namespace {

// The sheet of the current image, in the program's current language, dated now.
ChannelSheet currentSheet() {
    const GlobalState& state = globalState();
    return channelSheet(state, state.EnglishMode, QDateTime::currentDateTime());
}

void paintOn(QPagedPaintDevice& device, QPainter& painter) {
    // The painter must be fitted first, or the sheet's coordinates would not match the page's
    // printable area.
    fitPainterToPage(painter, device);
    paintChannelSheet(painter, currentSheet());
}

}  // namespace

QSize fitPainterToPage(QPainter& painter, QPagedPaintDevice& device) {
    // paintRectPixels is the page less its margins, in device pixels at the device's DPI. Viewport
    // and window are set equal, so one painter unit is one device pixel.
    const QRect area = device.pageLayout().paintRectPixels(device.logicalDpiX());
    painter.setViewport(0, 0, area.width(), area.height());
    painter.setWindow(0, 0, area.width(), area.height());
    return area.size();
}

bool writeSheetPdf(const QString& path, QString* reason) {
    // The PDF goes through an atomic writer: the file counts as written only when commit succeeds,
    // and a failed start cancels it.
    files::AtomicFileWriter file(path);
    if (!file.open(*reason)) return false;
    {
        QPdfWriter writer(file.device());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(currentSheet().title);
        writer.setCreator(QString::fromLatin1(kAppTitle));
        QPainter painter;
        // The writer's failure is reported through reason, which callers must supply.
        if (!painter.begin(&writer)) {
            *reason = pick("The PDF could not be started.", "无法生成 PDF。");
            file.cancel();
            return false;
        }
        paintOn(writer, painter);
        painter.end();
    }
    return file.commit(*reason);
}

void printSheet() {
    workbench().FreshData();
    // The printer uses the same A4 size and margins as the PDF, so both give the same layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    printer.setDocName(currentSheet().title);
    QPrintDialog dialog(&printer, QApplication::activeWindow());
    dialog.setWindowTitle(pick("Print", "打印"));
    // Cancelling the print dialog prints nothing and shows no message.
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        showError(QStringLiteral("The printer could not be started."),
                  QStringLiteral("无法启动打印机。"));
        return;
    }
    paintOn(printer, painter);
    painter.end();
}

void exportPdf() {
    workbench().FreshData();
    const FileChoice choice = chooseExportFile(pick("Export PDF", "导出PDF"),
                                               QStringLiteral("PDF (*.pdf)"), QStringLiteral("pdf"));
    if (choice.cancelled()) return;
    QString reason;
    if (!writeSheetPdf(choice.path, &reason)) {
        showError(QStringLiteral("Cannot write %1:\n%2").arg(choice.path, reason),
                  QStringLiteral("无法写入 %1：\n%2").arg(choice.path, reason));
        return;
    }
    workbench().showStatus(pick("Exported the channel sheet to %1", "信道表已导出到 %1")
                               .arg(QFileInfo(choice.path).fileName()));
}

}  // namespace channel_plans
