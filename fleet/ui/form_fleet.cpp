/*
 * Runs the dialog that writes one plan into many radios at once, one lane per ticked serial port.
 * The constructor builds the widgets, lists the ports and shows the plan. Start takes a fresh
 * snapshot of the plan and hands it to a new fleet::FleetRun. The run's laneChanged, radioFinished
 * and ended signals then drive the lane labels, the log table, the bell and the button states,
 * while a one-second timer refreshes the counts. The report, CSV log and PDF are built from the
 * run's own settings and entries, so they describe the run that actually happened. paintReport
 * lays that report out page by page for both printing and PDF.
 */
#include "fleet/ui/form_fleet.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QTableWidget>
#include <QVBoxLayout>

#include "core/careful_files.h"
#include "core/data_files.h"
#include "core/value_helpers.h"
#include "core/workbench.h"
#include "fleet/fleet_plan.h"
#include "plans/ui/channel_plans_ui.h"
#include "platform/platform.h"
#include "platform/port_mapping.h"
#include "safety/backup_store.h"

namespace {

// Maps a lane's tone to the background colour of its lane label; any value the switch does not
// list gets the fallback.
QString colourOf(fleet::LaneTone tone) {
    switch (tone) {
        case fleet::LaneTone::Idle:
            return QStringLiteral("#e0e0e0");
        case fleet::LaneTone::Waiting:
            return QStringLiteral("#fff3b0");
        case fleet::LaneTone::Busy:
            return QStringLiteral("#b3d7ff");
        case fleet::LaneTone::Done:
            return QStringLiteral("#b6f0b6");
        case fleet::LaneTone::Refused:
            return QStringLiteral("#ffd59e");
        case fleet::LaneTone::Failed:
            return QStringLiteral("#ffb3b3");
    }
    return QStringLiteral("#ffffff");
}

void showError(const QString& text) {
    platform::messages().show(QString::fromLatin1(kAppTitle), text, BoxIcon::Error, BoxButtons::Ok);
}

// Holds the single fleet window. QPointer clears itself when the window is deleted, and
// WA_DeleteOnClose deletes it on close, so openFleetWindow builds a new one after a close.
QPointer<FormFleet>& theWindow() {
    static QPointer<FormFleet> window;
    return window;
}

}  // namespace

// The order matters: the widgets must exist before listPorts and showPlan fill them. updateButtons
// runs while run_ is still empty, so only Start and the plan and port inputs end up enabled.
FormFleet::FormFleet(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FormFleet"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(pick("Fleet Programming", "批量写频"));
    setProperty(kHelpTopicProperty, QLatin1String(help_topic::kFleet));
    buildUi();
    listPorts();
    showPlan();
    updateButtons();
    clockTimer_.setInterval(1000);
    // While a run is active the timer refreshes the elapsed time and the radios per hour once a
    // second, even when no radio finishes.
    connect(&clockTimer_, &QTimer::timeout, this, &FormFleet::updateCounts);
}

FormFleet::~FormFleet() {
    // The run outlives this destructor's body, because members are destroyed afterwards.
    // Disconnecting first keeps any signal it emits while shutting down from reaching a
    // half-destroyed form.
    if (run_) run_->disconnect(this);
}

void FormFleet::buildUi() {
    auto* layout = new QVBoxLayout(this);

    auto* planBox = new QGroupBox(pick("Plan", "方案"), this);
    auto* planGrid = new QGridLayout(planBox);
    OptionImage = new QRadioButton(pick("The image in the main window", "主窗口中的数据"), planBox);
    OptionImage->setObjectName(QStringLiteral("OptionImage"));
    OptionImage->setChecked(true);
    OptionFile = new QRadioButton(pick("A data file:", "数据文件："), planBox);
    OptionFile->setObjectName(QStringLiteral("OptionFile"));
    TextPlanFile = new QLineEdit(planBox);
    TextPlanFile->setObjectName(QStringLiteral("TextPlanFile"));
    TextPlanFile->setReadOnly(true);
    CommandBrowse = new QPushButton(pick("&Browse...", "浏览(&B)..."), planBox);
    CommandBrowse->setObjectName(QStringLiteral("CommandBrowse"));
    LabelPlan = new QLabel(planBox);
    LabelPlan->setObjectName(QStringLiteral("LabelPlan"));
    planGrid->addWidget(OptionImage, 0, 0, 1, 3);
    planGrid->addWidget(OptionFile, 1, 0);
    planGrid->addWidget(TextPlanFile, 1, 1);
    planGrid->addWidget(CommandBrowse, 1, 2);
    planGrid->addWidget(LabelPlan, 2, 0, 1, 3);
    // A single handler covers both radio buttons, since switching to OptionFile also toggles
    // OptionImage off.
    connect(OptionImage, &QRadioButton::toggled, this, [this] { showPlan(); });
    connect(CommandBrowse, &QPushButton::clicked, this, &FormFleet::choosePlanFile);

    auto* portBox = new QGroupBox(pick("Ports (one lane each)", "串口（每个一个通道）"), this);
    auto* portLayout = new QHBoxLayout(portBox);
    ListPorts = new QListWidget(portBox);
    ListPorts->setObjectName(QStringLiteral("ListPorts"));
    ListPorts->setMaximumHeight(90);
    auto* optionLayout = new QVBoxLayout;
    CheckVerify = new QCheckBox(pick("&Verify each radio after writing", "写入后逐台校验(&V)"), portBox);
    CheckVerify->setObjectName(QStringLiteral("CheckVerify"));
    CheckVerify->setChecked(true);
    CheckAutomatic = new QCheckBox(pick("&Detect radios automatically", "自动检测对讲机(&D)"), portBox);
    CheckAutomatic->setObjectName(QStringLiteral("CheckAutomatic"));
    optionLayout->addWidget(CheckVerify);
    optionLayout->addWidget(CheckAutomatic);
    optionLayout->addStretch();
    portLayout->addWidget(ListPorts, 1);
    portLayout->addLayout(optionLayout);

    auto* runButtons = new QHBoxLayout;
    CommandStart = new QPushButton(pick("&Start", "开始(&S)"), this);
    CommandStart->setObjectName(QStringLiteral("CommandStart"));
    CommandNext = new QPushButton(pick("&Next radio", "下一台(&N)"), this);
    CommandNext->setObjectName(QStringLiteral("CommandNext"));
    CommandStop = new QPushButton(pick("S&top", "停止(&T)"), this);
    CommandStop->setObjectName(QStringLiteral("CommandStop"));
    // Auto-default is turned off so that Enter, which is bound to Next radio while lanes run, does
    // not press one of these buttons.
    for (QPushButton* button : {CommandStart, CommandNext, CommandStop}) {
        button->setAutoDefault(false);
        runButtons->addWidget(button);
    }
    runButtons->addStretch();
    connect(CommandStart, &QPushButton::clicked, this, [this] { startRun(); });
    connect(CommandNext, &QPushButton::clicked, this, &FormFleet::nextRadio);
    connect(CommandStop, &QPushButton::clicked, this, &FormFleet::stopRun);

    LaneBox = new QVBoxLayout;
    LabelCounts = new QLabel(this);
    LabelCounts->setObjectName(QStringLiteral("LabelCounts"));
    LabelCounts->setWordWrap(true);

    // The eight columns must match, in order, the eight cells that radioFinished builds for each
    // entry.
    TableLog = new QTableWidget(0, 8, this);
    TableLog->setObjectName(QStringLiteral("TableLog"));
    TableLog->setHorizontalHeaderLabels(
        {pick("Time", "时间"), pick("Port", "串口"), pick("Radio", "对讲机"), pick("Band", "频段"),
         pick("Result", "结果"), pick("Detail", "说明"), pick("Backup", "备份"), pick("Seconds", "秒")});
    TableLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TableLog->setSelectionBehavior(QAbstractItemView::SelectRows);
    TableLog->horizontalHeader()->setStretchLastSection(true);
    TableLog->verticalHeader()->setVisible(false);

    auto* bottom = new QHBoxLayout;
    CommandSaveLog = new QPushButton(pick("Save &Log...", "保存记录(&L)..."), this);
    CommandSaveLog->setObjectName(QStringLiteral("CommandSaveLog"));
    CommandPrint = new QPushButton(pick("&Print Report...", "打印报告(&P)..."), this);
    CommandPrint->setObjectName(QStringLiteral("CommandPrint"));
    CommandExportPdf = new QPushButton(pick("&Export Report PDF...", "导出报告PDF(&E)..."), this);
    CommandExportPdf->setObjectName(QStringLiteral("CommandExportPdf"));
    CommandHelp = new QPushButton(pick("&Help", "帮助(&H)"), this);
    CommandHelp->setObjectName(QStringLiteral("CommandHelp"));
    CommandClose = new QPushButton(pick("&Close", "关闭(&C)"), this);
    CommandClose->setObjectName(QStringLiteral("CommandClose"));
    for (QPushButton* button : {CommandSaveLog, CommandPrint, CommandExportPdf}) {
        button->setAutoDefault(false);
        bottom->addWidget(button);
    }
    bottom->addStretch();
    CommandHelp->setAutoDefault(false);
    bottom->addWidget(CommandHelp);
    CommandClose->setAutoDefault(false);
    bottom->addWidget(CommandClose);
    connect(CommandSaveLog, &QPushButton::clicked, this, &FormFleet::saveLog);
    connect(CommandPrint, &QPushButton::clicked, this, &FormFleet::printReport);
    connect(CommandExportPdf, &QPushButton::clicked, this, &FormFleet::exportReport);
    connect(CommandClose, &QPushButton::clicked, this, &FormFleet::close);
    // The Help button and F1 open the window's topic.
    const auto showHelp = [] { workbench().showHelpTopic(QLatin1String(help_topic::kFleet)); };
    connect(CommandHelp, &QPushButton::clicked, this, showHelp);
    connect(new QShortcut(QKeySequence(Qt::Key_F1), this), &QShortcut::activated, this, showHelp);

    layout->addWidget(planBox);
    layout->addWidget(portBox);
    layout->addLayout(runButtons);
    layout->addLayout(LaneBox);
    layout->addWidget(LabelCounts);
    layout->addWidget(TableLog, 1);
    layout->addLayout(bottom);
    resize(900, 640);

    // Space or Enter (a foot switch that types Enter) starts the first waiting lane.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Space), QKeySequence(Qt::Key_Return),
                                   QKeySequence(Qt::Key_Enter)}) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setEnabled(false);  // only while lanes run: otherwise Space ticks a port
        connect(shortcut, &QShortcut::activated, this, [this] {
            if (running()) nextRadio();
        });
        // updateButtons turns these shortcuts on and off along with the run.
        NextKeys << shortcut;
    }
}

// The ports of Set Com that have a device: the port in force ticked.
void FormFleet::listPorts() {
    // The port in force is always listed and ticked, even when its device cannot be found; other
    // ports appear only if their device path exists.
    const int current = globalState().ComPortNumber;
    for (int n = kFirstPort; n <= kLastPort; ++n) {
        const QString device = devicePathForPort(n, platform::settings());
        if (n != current && (device.isEmpty() || !QFileInfo::exists(device))) continue;
        auto* item = new QListWidgetItem(portDisplayName(n, device), ListPorts);
        // Stores the port number in the item; startRun reads it back to create that port's lane.
        item->setData(Qt::UserRole, n);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(n == current ? Qt::Checked : Qt::Unchecked);
    }
}

void FormFleet::choosePlanFile() {
    const FileChoice choice = platform::fileDialogs().choose(
        QStringLiteral("OPEN"), pick("Plan for the fleet", "批量写频方案"), TextPlanFile->text(),
        globalState().EnglishMode);
    // On cancel, the path and the option already chosen stay as they were.
    if (choice.cancelled()) return;
    TextPlanFile->setText(choice.path);
    // If OptionFile was already checked, no toggled signal fires, so showPlan is called explicitly
    // to load the new file.
    OptionFile->setChecked(true);
    showPlan();
}

// Fills plan_, planRecord_, planName_ and planFile_ from the chosen source. On failure it sets
// *reason, returns false and leaves all four members as they were. The file is read and decoded on
// every call, so any change on disk is picked up.
bool FormFleet::loadPlan(QString* reason) {
    if (OptionImage->isChecked()) {
        const GlobalState& state = globalState();
        // With the image option, the plan is a copy of the main window's current image and record,
        // not a link to it.
        plan_ = state.RadioImage;
        planRecord_ = state.SoftwareData;
        planName_ = state.CurrentFileName;
        planFile_.clear();
        return true;
    }
    const QString path = TextPlanFile->text();
    if (path.isEmpty()) {
        *reason = pick("Choose the plan's data file first.", "请先选择方案的数据文件。");
        return false;
    }
    QByteArray bytes;
    if (!readDataFile(path, bytes, *reason)) return false;
    ImageBytes image{};
    SoftwareRecord record{};
    // Bytes that read without error but do not decode are still refused with a message of their
    // own.
    if (!decodeDataFile(bytes, image, record)) {
        *reason = pick("This is not a KORVA-77 data file.", "这不是 KORVA-77 数据文件。");
        return false;
    }
    plan_ = image;
    planRecord_ = record;
    planName_ = QFileInfo(path).fileName();
    planFile_ = path;
    return true;
}

void FormFleet::showPlan() {
    QString reason;
    // When the file option has no path yet, the label gets a neutral note instead of loadPlan's
    // instruction to choose a file.
    if (OptionFile->isChecked() && TextPlanFile->text().isEmpty()) {
        LabelPlan->setText(pick("No data file chosen", "未选择数据文件"));
        return;
    }
    if (!loadPlan(&reason)) {
        LabelPlan->setText(reason);
        return;
    }
    LabelPlan->setText(planName_ + QStringLiteral(": ") +
                       fleet::planSummary(plan_, globalState().EnglishMode));
}

// Loads the plan again so the run uses what the source holds at this moment, not what showPlan
// last displayed. Returns false without changing anything if a run is active, the plan fails to
// load or no port is ticked.
bool FormFleet::startRun() {
    if (running()) return false;
    QString reason;
    if (!loadPlan(&reason)) {
        showError(pick("The plan cannot be used.", "无法使用此方案。") + QLatin1Char('\n') + reason);
        return false;
    }
    QList<int> ports;
    QStringList names;
    // ports and names are filled in list order, so index i refers to the same port in ports,
    // runPorts_, the run's lanes and LaneLabels.
    for (int i = 0; i < ListPorts->count(); ++i) {
        const QListWidgetItem* item = ListPorts->item(i);
        if (item->checkState() != Qt::Checked) continue;
        ports << item->data(Qt::UserRole).toInt();
        names << item->text();
    }
    if (ports.isEmpty()) {
        showError(pick("Tick at least one port.", "请至少勾选一个串口。"));
        return false;
    }
    fleet::FleetRun::Settings settings;
    settings.plan = plan_;
    settings.planRecord = planRecord_;
    settings.verify = CheckVerify->isChecked();
    settings.automatic = CheckAutomatic->isChecked();
    settings.english = globalState().EnglishMode;
    settings.backups = &safety::backups();
    // The old run is disconnected before make_unique replaces and destroys it, so its last signals
    // cannot touch the new run's labels.
    if (run_) run_->disconnect(this);
    run_ = std::make_unique<fleet::FleetRun>(settings);
    runPorts_ = names;
    runPlanName_ = planName_;
    // Labels and log rows from the previous run are discarded; the old entries go away with the
    // old run.
    for (QLabel* label : LaneLabels) delete label;
    LaneLabels.clear();
    TableLog->setRowCount(0);
    for (int i = 0; i < ports.size(); ++i) {
        run_->addLane(ports[i], portName(ports[i]), platform::createSerialPort());
        auto* label = new QLabel(this);
        label->setObjectName(QStringLiteral("LabelLane%1").arg(i + 1));
        QFont font = label->font();
        font.setPointSizeF(font.pointSizeF() * 1.8);
        font.setBold(true);
        label->setFont(font);
        label->setMargin(8);
        label->setWordWrap(true);
        LaneBox->addWidget(label);
        LaneLabels << label;
    }
    // The signals are connected after every lane has been added, so each lane index they carry
    // already has a label.
    connect(run_.get(), &fleet::FleetRun::laneChanged, this, &FormFleet::laneChanged);
    connect(run_.get(), &fleet::FleetRun::radioFinished, this, &FormFleet::radioFinished);
    connect(run_.get(), &fleet::FleetRun::ended, this, &FormFleet::runEnded);
    run_->start();
    // Paints every lane label once right after start, so each one shows its status and colour even
    // before its first change.
    for (int i = 0; i < LaneLabels.size(); ++i) laneChanged(i);
    clockTimer_.start();
    updateCounts();
    updateButtons();
    // Focus goes to Next so that keyboard use starts on the button the operator needs most.
    CommandNext->setFocus();
    return true;
}

void FormFleet::nextRadio() {
    if (run_) run_->next();
}

void FormFleet::stopRun() {
    // Stopping is only requested; the lanes finish on their own and ended arrives later.
    // updateButtons disables Stop once the run reports it is stopping.
    if (run_ && run_->running()) run_->stop();
    updateButtons();
}

void FormFleet::laneChanged(int lane) {
    // The index comes from the run's signal, so it is checked against the labels before it is
    // used.
    if (!run_ || lane < 0 || lane >= LaneLabels.size()) return;
    const fleet::FleetLane& l = *run_->lanes()[size_t(lane)];
    LaneLabels[lane]->setText(runPorts_.value(lane) + QStringLiteral("  —  ") + l.statusText());
    LaneLabels[lane]->setStyleSheet(QStringLiteral("QLabel { background: %1; color: black; }")
                                        .arg(colourOf(l.tone())));
    updateButtons();
}

void FormFleet::radioFinished(const fleet::LogEntry& entry) {
    const int row = TableLog->rowCount();
    TableLog->insertRow(row);
    const QStringList cells = {entry.time.toString(QStringLiteral("HH:mm:ss")),
                               entry.port,
                               entry.radio,
                               entry.band,
                               fleet::resultText(entry.result, globalState().EnglishMode),
                               entry.detail,
                               entry.backup,
                               QString::number(entry.seconds, 'f', 1)};
    // Each finished radio adds one row to the bottom of the table, and the table scrolls so the
    // newest row is visible.
    for (int k = 0; k < cells.size(); ++k) TableLog->setItem(row, k, new QTableWidgetItem(cells[k]));
    TableLog->scrollToBottom();
    // Failed, not verified and refused radios get the triple bell because someone has to deal with
    // them; every other result gets a single beep.
    const bool bad = entry.result == fleet::RadioResult::Failed ||
                     entry.result == fleet::RadioResult::NotVerified ||
                     entry.result == fleet::RadioResult::Refused;
    ring(bad);
    updateCounts();
}

// The desktop bell: once for a done radio, three times for one that needs the person.
void FormFleet::ring(bool failure) {
    QApplication::beep();
    if (!failure) return;
    // The timers use this window as their context, so the pending beeps are dropped if the window
    // is deleted first.
    QTimer::singleShot(250, this, [] { QApplication::beep(); });
    QTimer::singleShot(500, this, [] { QApplication::beep(); });
}

void FormFleet::runEnded() {
    clockTimer_.stop();
    updateCounts();
    updateButtons();
    // If a close was requested while lanes ran, the close happens now. running() is false at this
    // point, so closeEvent accepts it.
    if (closeWhenEnded_) close();
}

void FormFleet::updateCounts() {
    // Before the first Start there is nothing to count, so the label is left empty.
    if (!run_) {
        LabelCounts->clear();
        return;
    }
    const fleet::BatchCounts& c = run_->counts();
    // For example, 10 radios in 30 minutes gives radiosPerHour 20, shown with no decimals as "20
    // radios per hour".
    LabelCounts->setText(
        pick("Programmed %1   Already holding the plan %2   Already done %3   Refused %4   "
             "Failed %5   Not verified %6   Elapsed %7   %8 radios per hour",
             "已写入 %1   已有此方案 %2   已完成过 %3   已拒绝 %4   失败 %5   未校验 %6   "
             "用时 %7   每小时 %8 台")
            .arg(c.programmed)
            .arg(c.unchanged)
            .arg(c.alreadyDone)
            .arg(c.refused)
            .arg(c.failed)
            .arg(c.notVerified)
            .arg(fleet::elapsedText(run_->elapsedMs()))
            .arg(run_->radiosPerHour(), 0, 'f', 0));
}

void FormFleet::updateButtons() {
    // running() is false when run_ is empty, so the short-circuit keeps run_->stopping() from
    // being called on an empty pointer.
    const bool busy = running();
    CommandStart->setEnabled(!busy);
    CommandStop->setEnabled(busy && !run_->stopping());
    bool waiting = false;
    if (busy)
        for (const auto& lane : run_->lanes()) waiting = waiting || lane->waitingForNext();
    CommandNext->setEnabled(busy && waiting);
    for (QShortcut* key : NextKeys) key->setEnabled(busy);
    for (QWidget* w : std::initializer_list<QWidget*>{OptionImage, OptionFile, CommandBrowse,
                                                      ListPorts, CheckVerify, CheckAutomatic})
        w->setEnabled(!busy);
    // The log and report buttons stay enabled after the run ends, for as long as that run has
    // entries.
    const bool haveLog = run_ && !run_->entries().isEmpty();
    CommandSaveLog->setEnabled(haveLog);
    CommandPrint->setEnabled(haveLog);
    CommandExportPdf->setEnabled(haveLog);
}

// Uses the run's settings instead of plan_, because plan_ can change after the run (for example
// when another file is chosen). If no run has taken place, only the plan name and the ports are
// filled in.
fleet::FleetReport FormFleet::report() const {
    fleet::ReportInput input;
    input.planName = runPlanName_;
    if (run_) {
        input.plan = run_->settings().plan;
        input.planRecord = run_->settings().planRecord;
        input.started = run_->startedAt();
        input.elapsedMs = run_->elapsedMs();
        input.entries = run_->entries();
        input.counts = run_->counts();
    }
    input.ports = runPorts_;
    return fleet::fleetReport(input, globalState().EnglishMode);
}

bool FormFleet::writeLogCsv(const QString& path, QString* reason) const {
    // The header line is always written, even with no run, and each line is UTF-8 text ending in a
    // newline.
    QByteArray bytes = fleet::csvHeader().toUtf8() + '\n';
    if (run_)
        for (const fleet::LogEntry& entry : run_->entries())
            bytes += fleet::csvLine(entry).toUtf8() + '\n';
    return files::writeWholeFile(path, bytes, *reason);
}

void FormFleet::saveLog() {
    FileDialogs::Request request;
    request.save = true;
    request.title = pick("Save Log", "保存记录");
    request.filter = QStringLiteral("CSV (*.csv)");
    request.defaultSuffix = QStringLiteral("csv");
    const FileChoice choice = platform::fileDialogs().chooseFile(request);
    if (choice.cancelled()) return;
    QString reason;
    if (!writeLogCsv(choice.path, &reason))
        showError(pick("Cannot write %1:", "无法写入 %1：").arg(choice.path) + QLatin1Char('\n') +
                  reason);
}

bool FormFleet::writeReportPdf(const QString& path, QString* reason) const {
    // Writes through an atomic writer: the target file is replaced only by commit, and cancel
    // leaves it untouched.
    files::AtomicFileWriter file(path);
    if (!file.open(*reason)) return false;
    const fleet::FleetReport content = report();
    {
        QPdfWriter writer(file.device());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        writer.setTitle(content.title);
        writer.setCreator(QString::fromLatin1(kAppTitle));
        QPainter painter;
        if (!painter.begin(&writer)) {
            *reason = pick("The PDF could not be started.", "无法生成 PDF。");
            file.cancel();
            return false;
        }
        fleet_ui::paintReport(painter, writer, content);
        painter.end();
    }
    return file.commit(*reason);
}

void FormFleet::exportReport() {
    FileDialogs::Request request;
    request.save = true;
    request.title = pick("Export Report PDF", "导出报告PDF");
    request.filter = QStringLiteral("PDF (*.pdf)");
    request.defaultSuffix = QStringLiteral("pdf");
    const FileChoice choice = platform::fileDialogs().chooseFile(request);
    if (choice.cancelled()) return;
    QString reason;
    if (!writeReportPdf(choice.path, &reason))
        showError(pick("Cannot write %1:", "无法写入 %1：").arg(choice.path) + QLatin1Char('\n') +
                  reason);
}

void FormFleet::printReport() {
    // Uses the same A4 page and 15 mm margins as the PDF export, so the printout and the file
    // share one layout.
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
    const fleet::FleetReport content = report();
    printer.setDocName(content.title);
    QPrintDialog dialog(&printer, this);
    dialog.setWindowTitle(pick("Print", "打印"));
    // If the dialog is cancelled, nothing is painted.
    if (dialog.exec() != QDialog::Accepted) return;
    QPainter painter;
    if (!painter.begin(&printer)) {
        showError(pick("The printer could not be started.", "无法启动打印机。"));
        return;
    }
    fleet_ui::paintReport(painter, printer, content);
    painter.end();
}

// Closing while lanes run asks first; then the lanes stop between frames and the window
// closes once they have.
void FormFleet::closeEvent(QCloseEvent* event) {
    // Without an active run, the window closes at once and, because of WA_DeleteOnClose, is
    // deleted.
    if (!running()) {
        event->accept();
        return;
    }
    event->ignore();
    // Once the user has agreed to stop, further close attempts are ignored quietly until runEnded
    // closes the window.
    if (closeWhenEnded_) return;
    const BoxAnswer answer = platform::messages().show(
        QString::fromLatin1(kAppTitle),
        pick("Radios are being programmed. Stop every lane and close?",
             "正在写频。停止所有通道并关闭？"),
        BoxIcon::Question, BoxButtons::OkCancel);
    if (answer != BoxAnswer::Ok) return;
    closeWhenEnded_ = true;
    stopRun();
}

// Escape normally calls reject, which only hides a dialog. Routing it through close makes Escape
// go through the same running check and confirmation as the close button.
void FormFleet::reject() { close(); }

namespace fleet_ui {

// Draws the report down the page from the top of the area returned by fitPainterToPage. A cursor y
// tracks the position, and a new page starts whenever the next block would pass the bottom. The
// layout is the title, the facts, the counts, the radios table and then the channel sheet.
void paintReport(QPainter& painter, QPagedPaintDevice& device, const fleet::FleetReport& report) {
    const QSize area = channel_plans::fitPainterToPage(painter, device);
    const int width = area.width();
    const int height = area.height();
    QFont titleFont = painter.font();
    titleFont.setPointSizeF(14);
    titleFont.setBold(true);
    QFont textFont = painter.font();
    textFont.setPointSizeF(9);
    QFont smallFont = painter.font();
    smallFont.setPointSizeF(7);
    QFont headFont = smallFont;
    headFont.setBold(true);
    int y = 0;
    const auto newPageIfNeeded = [&](int needed) {
        // A block exactly as tall as the remaining space still fits; only overflow starts a new
        // page.
        if (y + needed <= height) return;
        device.newPage();
        y = 0;
    };
    const auto title = [&](const QString& text) {
        painter.setFont(titleFont);
        const int line = QFontMetrics(titleFont, painter.device()).height();
        // Asks for room for two lines, so a title is never left alone at the foot of a page with
        // nothing after it. The cursor then moves down one and a half lines.
        newPageIfNeeded(line * 2);
        painter.drawText(QRect(0, y, width, line), Qt::AlignLeft | Qt::AlignVCenter, text);
        y += line * 3 / 2;
    };
    const auto pairs = [&](const QList<QPair<QString, QString>>& items) {
        painter.setFont(textFont);
        const int line = QFontMetrics(textFont, painter.device()).height();
        for (const auto& item : items) {
            newPageIfNeeded(line);
            // Each label takes the left third of the width and each value the right two thirds,
            // with a blank line after the group.
            painter.drawText(QRect(0, y, width / 3, line), Qt::AlignLeft | Qt::AlignVCenter,
                             item.first);
            painter.drawText(QRect(width / 3, y, width * 2 / 3, line),
                             Qt::AlignLeft | Qt::AlignVCenter, item.second);
            y += line;
        }
        y += line;
    };
    title(report.title);
    pairs(report.facts);
    title(report.countsTitle);
    pairs(report.counts);
    title(report.radiosTitle);

    // The column widths are percentages of the page width and add up to 100.
    const int weights[] = {4, 9, 12, 10, 14, 12, 31, 8};
    QList<int> xs{0};
    // For a width of 1000 the column edges come out as 0, 40, 130, 250, 350, 490, 610, 920 and
    // 1000. Integer division can leave the last edge a little short of the width.
    for (const int w : weights) xs << xs.last() + width * w / 100;
    const int pad = width / 200;
    // The height of one row is the small font's line height plus padding above and below. With a
    // width of 1000 the padding is 5.
    const int cell = QFontMetrics(smallFont, painter.device()).height() + 2 * pad;
    const auto row = [&](const QStringList& cells, const QFont& font) {
        newPageIfNeeded(cell);
        painter.setFont(font);
        // Cells past the eighth column are not drawn, and text too long for its box is cut off
        // with an ellipsis.
        for (int k = 0; k < cells.size() && k + 1 < xs.size(); ++k) {
            const QRect box(xs[k], y, xs[k + 1] - xs[k], cell);
            painter.drawRect(box);
            painter.drawText(box.adjusted(pad, 0, -pad, 0), Qt::AlignLeft | Qt::AlignVCenter,
                             painter.fontMetrics().elidedText(cells[k], Qt::ElideRight,
                                                              box.width() - 2 * pad));
        }
        y += cell;
    };
    // The bold header row is drawn once; it is not repeated when the table continues on a new
    // page.
    row(report.columns, headFont);
    for (const QStringList& cells : report.rows) row(cells, smallFont);

    // The plan's channel sheet on a page of its own.
    device.newPage();
    channel_plans::paintChannelSheet(painter, report.sheet);
}

FormFleet* openFleetWindow(QWidget* parent) {
    QPointer<FormFleet>& window = theWindow();
    // Creates the window only if none exists; otherwise the existing window, and any run inside
    // it, is brought to the front.
    if (!window) window = new FormFleet(parent);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

}  // namespace fleet_ui
