/*
 * Builds the application's main window. A menu bar and tool bar are built from tables, a tree
 * panel with a draggable splitter sits on the left, an MDI area holds the page windows, and a
 * four-panel status bar runs along the bottom. Page open state lives in GlobalState flags, while
 * frames are found by scanning the MDI area for a PageWindow with a matching id. A 500 ms timer
 * refreshes the date, time, title and band panel, and also serves as a one-off 1 ms trigger to lay
 * out the tree panel again after a resize or show. A language change rebuilds menu texts, tool
 * tips and the tree, and reopens the channel page.
 */
#include "shell/mdi_form_main.h"

#include <QApplication>
#include <QDate>
#include <QDateTime>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

#include "channels/ui/form_channel_edit.h"
#include "channels/ui/form_channel_information.h"
#include "core/data_files.h"
#include "core/radio_image.h"
#include "core/startup.h"
#include "core/ui/form_model_information.h"
#include "core/ui/menu_commands.h"
#include "core/ui/page_window.h"
#include "core/value_helpers.h"
#include "functions/ui/form_key_setting.h"
#include "functions/ui/form_option.h"
#include "link/ui/form_process.h"
#include "plans/ui/channel_plans_ui.h"
#include "platform/platform.h"
#include "platform/port_mapping.h"
#include "safety/ui/form_compare.h"
#include "safety/ui/verify_menu.h"
#include "fleet/ui/form_fleet.h"
#include "shell/form_com_port.h"
#include "shell/form_language.h"
#include "shell/frm_about.h"
#include "shell/help_window.h"
#include "shell/icons.h"
#include "shell/qt_translation.h"

namespace {

using namespace tree_layout;

// The refresh period in milliseconds; requestRelayout shortens it to kRelayoutInterval for one
// tick and Timer1_Timer puts it back.
constexpr int kTimerInterval = 500;
constexpr int kRelayoutInterval = 1;
constexpr int kWindowStateMinimized = 1;
// Compared with GlobalState::PageWindowState: only this value opens new pages maximized; any other
// value opens them in normal size.
constexpr int kWindowStateMaximized = 2;
// The item data role that holds each tree node's fixed key, so a click is matched by key and not
// by the text shown in either language.
constexpr int kKeyRole = Qt::UserRole;

// Rounded to the nearest pixel, while toTwips is exact, so a round trip can shift a value by up to
// half a pixel's worth of twips.
int toPixels(int twips) { return qRound(double(twips) / kTwipsPerPixel); }
int toTwips(int pixels) { return pixels * kTwipsPerPixel; }

// Tool-bar buttons: key, image key, tips. A null key is a separator.
struct ToolText {
    // Also used as the action's object name and data, and as the lookup key into createToolBar's
    // handler table and toolButtons_.
    const char* key;
    const char* image;
    const char* english;
    const char* chinese;
};
// clang-format off
constexpr ToolText kToolButtons[] = {
    {"新建", icons::kNew, "New", "新建"},
    {"打开", icons::kOpen, "Open", "打开"},
    {"保存", icons::kSave, "Save", "保存"},
    {nullptr, nullptr, nullptr, nullptr},
    {"读取", icons::kRead, "Read", "读频"},
    {"串口", icons::kSetCom, "Set Com", "串口设置"},
    {"写频", icons::kWrite, "Write", "写频"},
    {nullptr, nullptr, nullptr, nullptr},
    {"帮助", icons::kHelp, "Help", "帮助"},
};
// clang-format on

struct TreeText {
    // Stored under kKeyRole on the tree item; TreeView1_NodeClick compares it to choose the page.
    const char* key;
    const char* english;
    const char* chinese;
    // The page_id handed to openPage when this node is clicked.
    int page;
};
constexpr TreeText kTreeNodes[] = {
    {kTreeChannelKey, "Channel Information", "信道信息(C)", page_id::kChannelInformation},
    {kTreeOptionKey, "Function Setup", "功能设定(F)", page_id::kOption},
    {kTreeKeyKey, "Key Setting", "键设置(K)", page_id::kKeySetting},
};

// The system's time format without the time zone.
QString timeText(const QTime& time) {
    // The system's long time format; the loop below drops the time-zone letter from it.
    const QString format = QLocale::system().timeFormat(QLocale::LongFormat);
    QString kept;
    bool quoted = false;
    for (const QChar c : format) {
        // Letters between single quotes are literal text, so a 't' there is kept; the quote
        // characters themselves are also kept, so quoted literals survive.
        if (c == QLatin1Char('\'')) quoted = !quoted;
        if (!quoted && c == QLatin1Char('t')) continue;
        kept += c;
    }
    // Dropping an unquoted 't' can leave a trailing space, e.g. "HH:mm:ss t" becomes "HH:mm:ss ",
    // which trimmed removes.
    return QLocale::system().toString(time, kept.trimmed());
}

}  // namespace

QString mainWindowTitle(const GlobalState& state, bool modified, bool backupCopy) {
    return QStringLiteral("%1[%2: %3 - %4%5%6]")
        .arg(QLatin1String(kAppTitle), state.BandName)
        .arg(state.BandLowerMHz)
        .arg(state.WorkingUpperMHz)
        .arg(pick(state, " MHz] [FileName:", " MHz] [文件名:"),
             state.CurrentFileName +
                 (backupCopy ? pick(state, " (backup)", "（备份）") : QString()) +
                 (modified ? QStringLiteral("*") : QString()));
}

// Shown in the first status panel while no note is current, e.g. "UHF[400-470 MHz]"; the upper
// figure is the working limit, not BandUpperMHz.
QString bandPanelText(const GlobalState& state) {
    return QStringLiteral("%1[%2-%3 MHz]")
        .arg(state.BandName)
        .arg(state.BandLowerMHz)
        .arg(state.WorkingUpperMHz);
}

// For port 3 this gives "COM3" in English and "通信端口3" otherwise.
QString portPanelText(const GlobalState& state) {
    return pick(state, "COM", "通信端口") + QString::number(state.ComPortNumber);
}

MDIFormMain::MDIFormMain(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("MDIFormMain"));
    // Set first and cleared last in the destructor, so the workbench is registered for the whole
    // life of the window's pages.
    setWorkbench(this);
    // No context menu over the tool bar: hiding it there would leave the View menu's tick
    // wrong.
    setContextMenuPolicy(Qt::NoContextMenu);

    // All widgets must exist before runStartupSequence, because its setLanguageTexts writes into
    // the menus, tool bar, tree and status panels.
    createMenus();
    createEditingCommands();
    createToolBar();
    createTreePanel();
    createStatusBar();

    // Timer1 has two uses: it is the regular clock and title tick, and it is also the short
    // relayout trigger set by requestRelayout.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(kTimerInterval);
    connect(Timer1, &QTimer::timeout, this, &MDIFormMain::Timer1_Timer);

    // The default is 1000×700, shrunk to 95% of the primary screen's available area when that is
    // smaller: a 1280×680 area gives 1000×646.
    QSize size(1000, 700);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.95);
    resize(size);
    runStartupSequence();
    imageReplaced();  // the start-up image is the document, clean and without history
    // Called once directly, so the title and panels are filled before the first 500 ms tick.
    Timer1_Timer();
    Timer1->start();
}

MDIFormMain::~MDIFormMain() {
    // The pages leave the Window menu while this window is still whole.
    Timer1->stop();
    // The list is a copy, so deleting frames one by one does not disturb the loop.
    const auto frames = mdiArea_->subWindowList();
    for (QMdiSubWindow* frame : frames) delete frame;
    setWorkbench(nullptr);
}

// ----------------------------------------------------------------------------------------
// Construction

QAction* MDIFormMain::addCommand(QMenu* menu, const char* name, void (MDIFormMain::*handler)()) {
    // The command carries only its name here; its texts and shortcut stay empty, and the handler
    // is called on this window.
    MenuCommand row;
    row.name = name;
    return addMenuCommand(menu, row, [this, handler] { (this->*handler)(); });
}

// The menus of the main window as one table, in menu order: a row whose name is its menu's
// is the menu in the menu bar, a row without a name a separator. The pages' own commands
// (the channel grid's group in the Edit menu), Undo and Redo, Recent Files, Verify After
// Write and the open pages of the Window menu join them below and elsewhere.
void MDIFormMain::createMenus() {
    // menu names the menu the row belongs to; handler is null for menu headers and separators.
    struct Row {
        const char* menu;
        MenuCommand command;
        void (MDIFormMain::*handler)();
    };
    // clang-format off
    const Row rows[] = {
        {"MenuFile", {"MenuFile", "&File", "文件(&F)"}, nullptr},
        {"MenuFile", {"MenuNew", "&New", "新建(&N)", QKeySequence(Qt::CTRL | Qt::Key_N)}, &MDIFormMain::MenuNew_Click},
        {"MenuFile", {"MenuOpen", "&Open", "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O)}, &MDIFormMain::MenuOpen_Click},
        {"MenuFile", {"MenuSave", "&Save", "保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)}, &MDIFormMain::MenuSave_Click},
        {"MenuFile", {"MenuSaveAs", "Save &As", "另存为(&A)"}, &MDIFormMain::MenuSaveAs_Click},
        {"MenuFile", {"MenuOpenBackup", "Open &Backup...", "打开备份(&B)..."}, &MDIFormMain::MenuOpenBackup_Click},
        {"MenuFile", {"MenuCompareFile", "Co&mpare With File...", "与文件比较(&M)..."}, &MDIFormMain::MenuCompareFile_Click},
        {"MenuFile", {}, nullptr},
        {"MenuFile", {"MenuImportChannels", "&Import Channels...", "导入信道(&I)..."}, &MDIFormMain::MenuImportChannels_Click},
        {"MenuFile", {"MenuExportChannels", "E&xport Channels...", "导出信道(&X)..."}, &MDIFormMain::MenuExportChannels_Click},
        {"MenuFile", {"MenuPrint", "&Print...", "打印(&P)..."}, &MDIFormMain::MenuPrint_Click},
        {"MenuFile", {"MenuExportPdf", "Export P&DF...", "导出PDF(&D)..."}, &MDIFormMain::MenuExportPdf_Click},
        {"MenuFile", {}, nullptr},
        {"MenuFile", {"MenuExit", "&Exit", "退出(&E)"}, &MDIFormMain::MenuExit_Click},

        {"MenuMachine", {"MenuMachine", "&Model", "机型(&M)"}, nullptr},
        {"MenuMachine", {"MenuModelInformation", "&Model Information", "机型信息(&M)"}, &MDIFormMain::MenuModelInformation_Click},

        {"MenuEdit", {"MenuEdit", "&Edit", "编辑(&E)"}, nullptr},
        {"MenuEdit", {"MenuChannel", "&Channel Information", "信道信息(&C)"}, &MDIFormMain::MenuChannel_Click},
        {"MenuEdit", {}, nullptr},
        {"MenuEdit", {"MenuOption", "&Function Setup", "功能设定(&F)"}, &MDIFormMain::MenuOption_Click},
        {"MenuEdit", {"MenuKey", "&Key Setting", "键设置(&K)"}, &MDIFormMain::MenuKey_Click},
        {"MenuEdit", {}, nullptr},
        {"MenuEdit", channel_plans::kCopyChannelsCommand, &MDIFormMain::MenuCopyChannels_Click},
        {"MenuEdit", channel_plans::kPasteChannelsCommand, &MDIFormMain::MenuPasteChannels_Click},

        {"MenuProgram", {"MenuProgram", "&Program", "编程(&P)"}, nullptr},
        {"MenuProgram", {"MenuRead", "&Read From Radio", "从对讲机读出数据(&R)", QKeySequence(Qt::CTRL | Qt::Key_R)}, &MDIFormMain::MenuRead_Click},
        {"MenuProgram", {"MenuWrite", "&Write To Radio", "向对讲机写入数据(&W)", QKeySequence(Qt::CTRL | Qt::Key_W)}, &MDIFormMain::MenuWrite_Click},
        {"MenuProgram", {"MenuCompare", "&Compare With Radio", "与对讲机比较(&C)"}, &MDIFormMain::MenuCompare_Click},
        {"MenuProgram", {"MenuFleet", "&Fleet Programming...", "批量写频(&F)..."}, &MDIFormMain::MenuFleet_Click},

        {"MenuSetting", {"MenuSetting", "&Setting", "设置(&S)"}, nullptr},
        {"MenuSetting", {"MenuCom", "Set &Com", "串口设置(&C)"}, &MDIFormMain::MenuCom_Click},
        {"MenuSetting", {"MenuLanguage", "Set &Language", "语言设置(&L)"}, &MDIFormMain::MenuLanguage_Click},

        {"MenuView", {"MenuView", "&View", "视图(&V)"}, nullptr},
        {"MenuView", {"MenuTree", "Tree &View", "树视图(&V)"}, &MDIFormMain::MenuTree_Click},
        {"MenuView", {}, nullptr},
        {"MenuView", {"MenuToolBar", "&Toolbar", "工具栏(&T)"}, &MDIFormMain::MenuToolBar_Click},
        {"MenuView", {"MenuStatus", "&Statusbar", "状态栏(&S)"}, &MDIFormMain::MenuStatus_Click},

        {"MenuWindow", {"MenuWindow", "&Window", "窗口(&W)"}, nullptr},
        {"MenuWindow", {"MenuCeng", "&Cascade", "层叠(&C)"}, &MDIFormMain::MenuCeng_Click},
        {"MenuWindow", {}, nullptr},
        {"MenuWindow", {"MenuCloseAll", "Close All &Windows", "关闭所有窗口(&W)"}, &MDIFormMain::MenuCloseAll_Click},
        {"MenuWindow", {}, nullptr},

        {"MenuHelp", {"MenuHelp", "&Help", "帮助(&H)"}, nullptr},
        // F1 is the windows' own key (each knows its topic): the menu only shows it.
        {"MenuHelp", {"MenuHelpContents", "Help &Contents", "帮助内容(&C)", QKeySequence(Qt::Key_F1), Qt::WidgetShortcut}, &MDIFormMain::MenuHelpContents_Click},
        {"MenuHelp", {"MenuAbout", "&About", "关于KORVA-77(&A)"}, &MDIFormMain::MenuAbout_Click},
    };
    // clang-format on

    QHash<QString, QMenu*> menus;
    // Order matters: a menu's header row must come before its commands, because menus.value
    // returns null for a menu not yet created.
    for (const Row& row : rows) {
        const QString menuName = QLatin1String(row.menu);
        // A row is a header when its command name equals its menu name. {"MenuFile", {"MenuFile",
        // ...}} creates the File menu, while {"MenuFile", {}} has a null name and falls through to
        // be added as a separator.
        if (row.command.name && menuName == QLatin1String(row.command.name)) {
            auto* menu = new QMenu(this);
            menu->setObjectName(menuName);
            // The menu's action takes the same object name, so findChild<QAction*> by that name
            // also finds the menu entry.
            menu->menuAction()->setObjectName(menuName);
            setMenuCommandTexts(menu->menuAction(), row.command);
            menuBar()->addMenu(menu);
            menus.insert(menuName, menu);
            continue;
        }
        const auto handler = row.handler;
        // A null handler becomes an empty std::function, as for separators.
        addMenuCommand(menus.value(menuName), row.command,
                       handler ? std::function<void()>([this, handler] { (this->*handler)(); })
                               : std::function<void()>());
    }
    // Actions are found by object name anywhere below this window, so each name in the table needs
    // to be unique here.
    const auto action = [this](const char* name) {
        return findChild<QAction*>(QLatin1String(name));
    };
    MenuFile = menus.value(QStringLiteral("MenuFile"));
    MenuMachine = menus.value(QStringLiteral("MenuMachine"));
    MenuEdit = menus.value(QStringLiteral("MenuEdit"));
    MenuProgram = menus.value(QStringLiteral("MenuProgram"));
    MenuSetting = menus.value(QStringLiteral("MenuSetting"));
    MenuView = menus.value(QStringLiteral("MenuView"));
    MenuWindow = menus.value(QStringLiteral("MenuWindow"));
    MenuHelp = menus.value(QStringLiteral("MenuHelp"));
    MenuNew = action("MenuNew");
    MenuOpen = action("MenuOpen");
    MenuSave = action("MenuSave");
    MenuSaveAs = action("MenuSaveAs");
    MenuExit = action("MenuExit");
    MenuModelInformation = action("MenuModelInformation");
    MenuChannel = action("MenuChannel");
    MenuOption = action("MenuOption");
    MenuKey = action("MenuKey");
    MenuRead = action("MenuRead");
    MenuWrite = action("MenuWrite");
    MenuCom = action("MenuCom");
    MenuLanguage = action("MenuLanguage");
    MenuTree = action("MenuTree");
    MenuToolBar = action("MenuToolBar");
    MenuStatus = action("MenuStatus");
    MenuCeng = action("MenuCeng");
    MenuCloseAll = action("MenuCloseAll");
    MenuAbout = action("MenuAbout");

    // The channel grid's commands, after Paste Channels: they act on the page's highlighted
    // row and are disabled while the page is closed.
    MenuEdit->addSeparator();
    // The page is looked up through channelPage on every use rather than captured, because the
    // page can close and reopen.
    FormChannelInformation::addGridCommands(MenuEdit, [this] { return channelPage(); });

    // addVerifyMenuItem returns the new action, whose texts are then set in the same way as any
    // other menu command.
    setMenuCommandTexts(safety_ui::addVerifyMenuItem(MenuSetting, "MenuVerify"),
                        {"MenuVerify", "&Verify After Write", "写频后校验(&V)"});

    // All three panes start visible, so their toggles start ticked; unticking one hides its pane
    // through the handlers below.
    for (QAction* toggle : {MenuTree, MenuToolBar, MenuStatus}) {
        toggle->setCheckable(true);
        toggle->setChecked(true);
    }
}

// Null while the channel page is closed.
FormChannelInformation* MDIFormMain::channelPage() const {
    return qobject_cast<FormChannelInformation*>(findPage(page_id::kChannelInformation));
}

// The rows selected in the channel grid (the selected channel without the page).
QList<int> MDIFormMain::selectedChannels() const {
    // Without the page, the fallback list holds exactly one entry: the channel selected in
    // GlobalState.
    if (FormChannelInformation* page = channelPage()) return page->selectedChannels();
    return {globalState().SelectedChannel};
}

void MDIFormMain::MenuCopyChannels_Click() { channel_plans::copyChannels(selectedChannels()); }
void MDIFormMain::MenuPasteChannels_Click() {
    // Pasting starts at the first selected row.
    channel_plans::pasteChannels(selectedChannels().constFirst());
}
void MDIFormMain::MenuImportChannels_Click() { channel_plans::importChannels(); }
void MDIFormMain::MenuExportChannels_Click() { channel_plans::exportChannels(); }
void MDIFormMain::MenuPrint_Click() { channel_plans::printSheet(); }
void MDIFormMain::MenuExportPdf_Click() { channel_plans::exportPdf(); }
void MDIFormMain::MenuCompare_Click() { safety_ui::compareWithRadio(this); }
void MDIFormMain::MenuCompareFile_Click() { safety_ui::compareWithFile(this); }
void MDIFormMain::MenuFleet_Click() { fleet_ui::openFleetWindow(this); }

// Help > Help Contents: the topic of the window that had the focus, once the menu is gone.
void MDIFormMain::MenuHelpContents_Click() {
    // A zero-delay single shot runs after the menu's event handling ends; ToolbarHelp_Click then
    // works from whatever widget holds the focus.
    QTimer::singleShot(0, this, &MDIFormMain::ToolbarHelp_Click);
}

void MDIFormMain::createToolBar() {
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setFloatable(false);
    Toolbar1->setIconSize(QSize(24, 24));
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // Maps each tool-button key to its command; the help button sends F1 instead of opening the
    // contents page directly.
    const QHash<QString, void (MDIFormMain::*)()> commands = {
        {QStringLiteral("新建"), &MDIFormMain::MenuNew_Click},
        {QStringLiteral("打开"), &MDIFormMain::MenuOpen_Click},
        {QStringLiteral("保存"), &MDIFormMain::MenuSave_Click},
        {QStringLiteral("读取"), &MDIFormMain::MenuRead_Click},
        {QStringLiteral("串口"), &MDIFormMain::MenuCom_Click},
        {QStringLiteral("写频"), &MDIFormMain::MenuWrite_Click},
        {QStringLiteral("帮助"), &MDIFormMain::ToolbarHelp_Click},
    };
    for (const ToolText& button : kToolButtons) {
        if (!button.key) {
            Toolbar1->addSeparator();
            continue;
        }
        const QString key = QString::fromUtf8(button.key);
        const QString image = QLatin1String(button.image);
        // Icons are cached by image name in imlToolbarIcons, so each one is loaded once.
        if (!imlToolbarIcons.contains(image)) imlToolbarIcons.insert(image, icons::toolIcon(image));
        QAction* action = Toolbar1->addAction(imlToolbarIcons.value(image), QString());
        // The fixed key serves as object name and data, so the button is identified the same way
        // in either language.
        action->setObjectName(key);
        action->setData(key);
        connect(action, &QAction::triggered, this, commands.value(key));
        // toolButtons_ lets setLanguageTexts find each action again to set its tool tip.
        toolButtons_.insert(key, action);
    }
}

// Inside the panel, the frame, tree, label and separator are placed by hand in twips by
// layoutTreePanel; only the panel and the MDI area share a row layout.
void MDIFormMain::createTreePanel() {
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("ClientArea"));
    auto* row = new QHBoxLayout(central);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    PictureTree = new QWidget(central);
    PictureTree->setObjectName(QStringLiteral("PictureTree"));
    FrameTree = new QFrame(PictureTree);
    FrameTree->setObjectName(QStringLiteral("FrameTree"));
    FrameTree->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Label1 = new QLabel(FrameTree);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setAlignment(Qt::AlignCenter);
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    Label1->setFont(titleFont);
    TreeView1 = new QTreeWidget(FrameTree);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setColumnCount(1);
    // A narrow indent keeps "Channel Information" whole at the panel's start width; the
    // root opens and closes by double click or the keyboard.
    TreeView1->setRootIsDecorated(false);
    TreeView1->setIndentation(16);
    PictureSeparator = new QWidget(PictureTree);
    PictureSeparator->setObjectName(QStringLiteral("PictureSeparator"));
    // A plain widget acts as the splitter: eventFilter turns its mouse presses and moves into
    // calls to layoutTreePanel.
    PictureSeparator->setCursor(Qt::SplitHCursor);
    PictureSeparator->setAutoFillBackground(true);
    QPalette separatorColours = PictureSeparator->palette();
    separatorColours.setColor(QPalette::Window, separatorColours.color(QPalette::Mid));
    PictureSeparator->setPalette(separatorColours);
    PictureSeparator->installEventFilter(this);

    mdiArea_ = new QMdiArea(central);
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    mdiArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    mdiArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);

    row->addWidget(PictureTree);
    // Stretch 1 gives all spare width to the MDI area; the panel's width is fixed by
    // layoutTreePanel.
    row->addWidget(mdiArea_, 1);
    setCentralWidget(central);

    connect(TreeView1, &QTreeWidget::itemClicked, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    connect(TreeView1, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* node) { TreeView1_NodeClick(node); });
    // Activating a frame ticks its page's Window-menu entry; frame is null when no window is
    // active, e.g. after the last one closes.
    connect(mdiArea_, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* frame) {
        if (!frame) return;
        if (auto* page = qobject_cast<PageWindow*>(frame->widget()))
            windowMenuCheck(page->menuId());
    });
}

void MDIFormMain::createStatusBar() {
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Panel 0 shows the band or a status note and is the only one that stretches; panel 1 shows
    // the port, 2 the date and 3 the time.
    for (int i = 0; i < 4; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("Panel%1").arg(i + 1));
        panels_[i]->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        // 1440 twips make one inch, converted to pixels as each panel's minimum width.
        panels_[i]->setMinimumWidth(toPixels(1440));
        panels_[i]->setContentsMargins(4, 0, 4, 0);
        bar->addPermanentWidget(panels_[i], i == 0 ? 1 : 0);
    }
}

// ----------------------------------------------------------------------------------------
// Start-up

void MDIFormMain::runStartupSequence() {
    // Qt's own texts follow the language before the first message box can appear.
    runStartup(globalState(), QLocale::system(), [](bool english) { applyQtTranslation(english); });

    // Runs after runStartup, so the texts follow the state it has set up.
    setLanguageTexts();

    splitterDragging_ = false;
    // Gives the tree panel its start width; kSplitterStart is the splitter's x position in twips.
    layoutTreePanel(kSplitterStart);
    if (TreeView1->topLevelItemCount() > 0) TreeView1->topLevelItem(0)->setExpanded(true);

    // The channel page opens at start-up.
    openPage(page_id::kChannelInformation);
}

// The main window's texts in the language in force: title label, menus, help file, tool-bar
// tips, the tree (rebuilt with the same keys) and the port panel.
void MDIFormMain::setLanguageTexts() {
    GlobalState& state = globalState();
    Label1->setText(QLatin1String(kAppTitle));

    applyMenuCommandTexts(this);

    // The help file depends on the language, so its path is recomputed on every language change.
    state.HelpFilePath = helpFilePath(state.AppFolder, state.EnglishMode);

    for (const ToolText& button : kToolButtons) {
        if (!button.key) continue;
        if (QAction* action = toolButtons_.value(QString::fromUtf8(button.key)))
            action->setToolTip(pick(button.english, button.chinese));
    }

    // clear deletes the old items, so no pointer to a tree node survives a language change.
    TreeView1->clear();
    auto* root = new QTreeWidgetItem(TreeView1, {QLatin1String(kAppTitle)});
    root->setData(0, kKeyRole, QLatin1String(kTreeRootKey));
    for (const TreeText& node : kTreeNodes) {
        auto* child = new QTreeWidgetItem(root, {pick(node.english, node.chinese)});
        child->setData(0, kKeyRole, QLatin1String(node.key));
    }
    root->setExpanded(true);

    // Of the status panels, only the port panel's text depends on the language; the others are
    // refreshed by the timer.
    panels_[1]->setText(portPanelText(state));
    applyEditingTexts();
}

// ----------------------------------------------------------------------------------------
// Tree panel layout and splitter

void MDIFormMain::layoutTreePanel(int x) {
    // x is the splitter's position in twips from the panel's left edge; the panel itself is
    // kPanelExtra twips wider than that.
    splitterTwips_ = x;
    const int panelWidth = x + kPanelExtra;
    const int panelHeight = toTwips(PictureTree->height());
    PictureTree->setFixedWidth(toPixels(panelWidth));

    QRect splitter = PictureSeparator->geometry();
    splitter.setRect(toPixels(x), 0, toPixels(kSplitterWidth), splitter.height());
    // The splitter runs from the top to kSplitterShorter above the panel's bottom; a panel shorter
    // than that keeps the splitter's old height.
    if (panelHeight >= kSplitterShorter)
        splitter.setHeight(toPixels(panelHeight - kSplitterShorter));
    PictureSeparator->setGeometry(splitter);

    int frameWidth = toTwips(FrameTree->width());
    int frameHeight = toTwips(FrameTree->height());
    // Each size shrinks only when the panel is big enough to give up the margin; otherwise the old
    // size is kept, so no size goes negative.
    if (panelWidth >= kFrameNarrower) frameWidth = panelWidth - kFrameNarrower;
    if (panelHeight >= kFrameShorter) frameHeight = panelHeight - kFrameShorter;
    FrameTree->setGeometry(0, toPixels(kFrameTop), toPixels(frameWidth), toPixels(frameHeight));

    QRect tree = TreeView1->geometry();
    tree.moveTo(0, toPixels(kTreeTop));
    if (frameWidth >= kTreeNarrower) tree.setWidth(toPixels(frameWidth - kTreeNarrower));
    // The tree ends inside the frame, so its lower edge and scroll bar stay visible.
    if (frameHeight >= kTreeTop + kTreeBottomMargin)
        tree.setHeight(toPixels(frameHeight - kTreeTop - kTreeBottomMargin));
    TreeView1->setGeometry(tree);
    // The bold title label sits above the tree: as wide as the tree and kTreeTop high.
    Label1->setGeometry(0, 0, tree.width(), toPixels(kTreeTop));
}

void MDIFormMain::requestRelayout() {
    // A zero height means the panel has not been laid out yet, e.g. during construction; the
    // relayout then waits for a later resize or show.
    if (PictureTree->height() == 0) return;
    relayoutPending_ = true;
    // Restarts Timer1 at 1 ms so the layout runs after the event loop finishes the resize;
    // Timer1_Timer then restores the 500 ms interval.
    Timer1->start(kRelayoutInterval);
}

void MDIFormMain::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    requestRelayout();
}

void MDIFormMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    requestRelayout();
}

bool MDIFormMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == PictureSeparator) {
        switch (event->type()) {
            case QEvent::MouseButtonPress:
                // Press and release are consumed so the separator never handles them itself;
                // dragging is on only between them.
                splitterDragging_ = true;
                return true;
            case QEvent::MouseButtonRelease:
                splitterDragging_ = false;
                return true;
            case QEvent::MouseMove: {
                if (!splitterDragging_) break;
                const auto* move = static_cast<QMouseEvent*>(event);
                const QPoint client =
                    PictureSeparator->mapTo(centralWidget(), move->position().toPoint());
                // The mouse position is mapped into the central widget, so x is measured from the
                // panel's left edge.
                int x = toTwips(client.x());
                const double half = toTwips(width()) / 2.0;
                // x is kept between kSplitterMinimum and half the window width. In a
                // 1000-pixel-wide window the splitter stops at 500 pixels, and at or below the
                // minimum it snaps to the minimum.
                if (x <= kSplitterMinimum)
                    x = kSplitterMinimum;
                else if (x > half)
                    x = qRound(half);
                layoutTreePanel(x);
                return true;
            }
            default:
                break;
        }
    }
    // Other events, and moves made without a press, go on to the base class.
    return QMainWindow::eventFilter(watched, event);
}

// ----------------------------------------------------------------------------------------
// Timer: clock, title, band panel, and the re-layout after a resize.

void MDIFormMain::Timer1_Timer() {
    const GlobalState& state = globalState();
    // Date and time follow the system locale, with the time shown without its time zone.
    panels_[2]->setText(QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat));
    panels_[3]->setText(timeText(QTime::currentTime()));
    // The title is rebuilt on every tick, so a change to the modified state or the file name shows
    // within half a second.
    setWindowTitle(mainWindowTitle(state, document_.isModified(),
                                   document_.file() == DocumentFile::BackupCopy));
    // statusNote() returns text only until its deadline, so the band text comes back by itself
    // once the note expires.
    panels_[0]->setText(statusNote().isEmpty() ? bandPanelText(state) : statusNote_);
    // A pending relayout runs on the short tick; the interval goes back to 500 ms first.
    if (relayoutPending_) {
        Timer1->setInterval(kTimerInterval);
        layoutTreePanel(splitterTwips_);
        relayoutPending_ = false;
    }
}

// ----------------------------------------------------------------------------------------
// Pages

PageWindow* MDIFormMain::findPage(int id) const {
    // frameOf returns only frames whose widget is a PageWindow, so the static_cast holds.
    QMdiSubWindow* frame = frameOf(id);
    return frame ? static_cast<PageWindow*>(frame->widget()) : nullptr;
}

QMdiSubWindow* MDIFormMain::frameOf(int id) const {
    const auto frames = mdiArea_->subWindowList();
    for (QMdiSubWindow* frame : frames) {
        // Frames holding other windows, such as the channel editor, fail the qobject_cast and are
        // skipped.
        auto* page = qobject_cast<PageWindow*>(frame->widget());
        if (page && page->menuId() == id) return frame;
    }
    return nullptr;
}

void MDIFormMain::openPage(int id) {
    GlobalState& state = globalState();
    // The open flag comes from GlobalState; any id other than the first two reads KeyPageOpen.
    const bool open = id == page_id::kChannelInformation ? state.ChannelPageOpen
                      : id == page_id::kOption           ? state.OptionPageOpen
                                                         : state.KeyPageOpen;
    // A flag that is set but has no matching frame falls through, and the page is created anew.
    if (open) {
        if (QMdiSubWindow* frame = frameOf(id)) {
            if (frame->isMinimized()) frame->showNormal();
            mdiArea_->setActiveSubWindow(frame);
            frame->raise();
            return;
        }
    }

    PageWindow* page = nullptr;
    switch (id) {
        case page_id::kChannelInformation:
            page = new FormChannelInformation;
            break;
        case page_id::kOption:
            page = new FormOption;
            break;
        case page_id::kKeySetting:
            page = new FormKeySetting;
            break;
        // An unknown id opens nothing.
        default:
            return;
    }
    QMdiSubWindow* frame = addFrame(page);
    // New pages open maximized when PageWindowState is kWindowStateMaximized, and in normal size
    // otherwise.
    if (state.PageWindowState == kWindowStateMaximized)
        frame->showMaximized();
    else
        frame->showNormal();
    mdiArea_->setActiveSubWindow(frame);
}

QMdiSubWindow* MDIFormMain::addFrame(QWidget* child) {
    // The child's size is read before adding, since addSubWindow may change it.
    const QSize size = child->size();
    QMdiSubWindow* frame = mdiArea_->addSubWindow(child);
    // Ctrl+W is Write To Radio and Ctrl+F4 closes nothing: the child windows keep their
    // system menu without key bindings of its own.
    if (QMenu* system = frame->systemMenu()) {
        const auto actions = system->actions();
        for (QAction* action : actions) action->setShortcuts({});
    }
    // The frame takes the size the child gave itself when it loaded, plus its own borders.
    frame->resize(
        frame->sizeHint().expandedTo(size + (frame->size() - frame->contentsRect().size())));
    return frame;
}

// Child windows that are not pages (the channel editor) live in the MDI area as well,
// wholly inside it: beside the channel page when there is room, otherwise over it at the
// right-hand edge.
bool MDIFormMain::addChildWindow(QWidget* window) {
    QMdiSubWindow* frame = addFrame(window);
    const QSize area = mdiArea_->viewport()->size();
    // An empty viewport, before the window is shown, leaves the frame where addFrame put it.
    if (area.isEmpty()) return true;
    // The size is kept within the area, but never below the frame's minimum size hint.
    const QSize size = frame->size().boundedTo(area).expandedTo(frame->minimumSizeHint());
    // The default place is the top right corner of the area.
    QPoint at(qMax(0, area.width() - size.width()), 0);
    if (QMdiSubWindow* page = frameOf(page_id::kChannelInformation)) {
        const QRect beside = page->geometry();
        // The window goes beside the page when it fits to the page's right. A page ending at x 499
        // in an 800-wide area takes a 300-wide window at x 500. The top follows the page's top,
        // but is clamped so the window ends inside the area.
        if (beside.right() + 1 + size.width() <= area.width())
            at = QPoint(beside.right() + 1, qBound(0, beside.top(), qMax(0, area.height() - size.height())));
    }
    frame->setGeometry(QRect(at, size));
    // Returns true in every case.
    return true;
}

void MDIFormMain::closeAllChildren() {
    // At most 64 frames are closed per call. Each round closes the active frame, or the first one
    // when no frame is active.
    for (int guard = 0; guard < 64; ++guard) {
        QMdiSubWindow* frame = mdiArea_->activeSubWindow();
        if (!frame) {
            const auto frames = mdiArea_->subWindowList();
            if (frames.isEmpty()) return;
            frame = frames.constFirst();
        }
        // A frame whose close is refused stops the whole run and leaves the rest open.
        if (!frame->close()) return;
        // Unloaded at once, so that the open flags and Window-menu entries follow now.
        delete frame;
    }
}

// Closes every child window so none keeps showing the old data, then opens the channel page
// afresh.
void MDIFormMain::reopenChannelPage() {
    closeAllChildren();
    openPage(page_id::kChannelInformation);
}

// ----------------------------------------------------------------------------------------
// Workbench: reloads and the Window menu

void MDIFormMain::AnalyseModel() { analyseModel(globalState()); }

void MDIFormMain::AnalyseSoftwareData() { analyseSoftwareData(globalState()); }

// A closed channel page is opened, so that what was read is seen.
void MDIFormMain::AnalyseChannelInformation() {
    if (auto* page = qobject_cast<FormChannelInformation*>(findPage(page_id::kChannelInformation)))
        page->AnalyseChannelInformation();
    else
        openPage(page_id::kChannelInformation);
}

void MDIFormMain::AnalyseOption() {
    // A closed Function Setup page is left closed, unlike the channel page.
    if (auto* page = qobject_cast<FormOption*>(findPage(page_id::kOption))) page->AnalyseOption();
}

void MDIFormMain::AnalyseKeySetting() {
    if (auto* page = qobject_cast<FormKeySetting*>(findPage(page_id::kKeySetting)))
        page->AnalyseKeySetting();
}

// The grid's open cell and the channel editor's typed fields; the editor may be open
// while the channel page is closed.
void MDIFormMain::FreshData() {
    if (auto* page = qobject_cast<FormChannelInformation*>(findPage(page_id::kChannelInformation)))
        page->FreshData();
    else
        FormChannelEdit::commitPendingEdits();
}

void MDIFormMain::windowMenuAppend(int id, const QString& caption) {
    // Any older entry for the same id is removed first, so one id never has two entries.
    windowMenuRemove(id);
    QAction* entry = MenuWindow->addAction(caption);
    entry->setObjectName(QStringLiteral("WindowEntry%1").arg(id));
    entry->setData(id);
    entry->setCheckable(true);
    // Brings the page's frame forward, restoring it if minimized, then ticks this entry; if the
    // frame has gone, only the tick changes.
    connect(entry, &QAction::triggered, this, [this, id] {
        if (QMdiSubWindow* frame = frameOf(id)) {
            if (frame->isMinimized()) frame->showNormal();
            mdiArea_->setActiveSubWindow(frame);
            frame->raise();
        }
        windowMenuCheck(id);
    });
    windowEntries_.insert(id, entry);
}

void MDIFormMain::windowMenuCheck(int id) {
    // Exactly the entry for id ends up ticked, or none when id has no entry.
    for (auto it = windowEntries_.cbegin(); it != windowEntries_.cend(); ++it)
        it.value()->setChecked(it.key() == id);
}

// take returns null for an unknown id, and deleting null does nothing.
void MDIFormMain::windowMenuRemove(int id) {
    // Gone at once: a page opened again right after may append an entry of its own.
    delete windowEntries_.take(id);
}

void MDIFormMain::showHelpTopic(const QString& topic) { openHelpTopic(globalState(), topic); }

// The note stands in the first panel (where the band is shown) for a few seconds.
void MDIFormMain::showStatus(const QString& text) {
    // Five seconds: a note set at time t stays until t+5000 ms, and the next timer tick after that
    // shows the band again.
    constexpr qint64 kStatusNoteMs = 5000;
    statusNote_ = text;
    statusNoteUntil_ = QDateTime::currentMSecsSinceEpoch() + kStatusNoteMs;
    // Shown at once, without waiting for the next tick.
    panels_[0]->setText(text);
}

QString MDIFormMain::statusNote() const {
    // Comparing against the clock lets the note expire without a timer of its own.
    return QDateTime::currentMSecsSinceEpoch() < statusNoteUntil_ ? statusNote_ : QString();
}

// ----------------------------------------------------------------------------------------
// Help: F1 opens the topic of the window that has the focus.

QString MDIFormMain::activeHelpTopic() const {
    // Walks up from the focus widget to this window and takes the first non-empty help-topic
    // property found.
    for (QWidget* w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
        const QString topic = w->property(kHelpTopicProperty).toString();
        if (!topic.isEmpty()) return topic;
    }
    // Reached when no widget on that path names a topic, including when the focus is outside this
    // window, so the loop stopped at null.
    if (QMdiSubWindow* frame = mdiArea_->activeSubWindow()) {
        if (QWidget* page = frame->widget()) {
            const QString topic = page->property(kHelpTopicProperty).toString();
            if (!topic.isEmpty()) return topic;
        }
    }
    return QLatin1String(help_topic::kContents);  // the main window's own topic
}

void MDIFormMain::keyPressEvent(QKeyEvent* event) {
    // Only plain F1 is taken; Shift+F1 and other combinations go to the base class.
    if (event->key() == Qt::Key_F1 && event->modifiers() == Qt::NoModifier) {
        showHelpTopic(activeHelpTopic());
        event->accept();
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// Sends F1 to the window that has the focus, as if the key had been pressed there.
void MDIFormMain::ToolbarHelp_Click() {
    QWidget* target = QApplication::focusWidget();
    // When the focus is in another top-level window or nowhere, the key goes to this window, whose
    // keyPressEvent picks the topic.
    if (!target || target->window() != this) target = this;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers at once; a widget that does not accept F1 lets it travel up through its
    // parents toward this window's keyPressEvent.
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

// ----------------------------------------------------------------------------------------
// Commands

void MDIFormMain::MenuNew_Click() {
    // imageReplaced runs only when fileNew reports that a new image took over.
    if (fileNew(globalState())) imageReplaced();
}
void MDIFormMain::MenuOpen_Click() {
    // fileOpened runs only when fileOpen reports success.
    if (fileOpen(globalState())) fileOpened();
}
void MDIFormMain::MenuSave_Click() {
    // CurrentFileName is read after the save, so the note names the file actually written.
    if (saveFile(false)) showStatus(pick("Saved %1", "已保存 %1").arg(globalState().CurrentFileName));
}
void MDIFormMain::MenuSaveAs_Click() {
    if (saveFile(true)) showStatus(pick("Saved %1", "已保存 %1").arg(globalState().CurrentFileName));
}
void MDIFormMain::MenuExit_Click() { close(); }

// After a model change the image starts again from the start-up file, with the model and
// band bytes of the new band; the passwords of the software record stay.
void MDIFormMain::MenuModelInformation_Click() {
    {
        // The dialog lives in its own block, so it is destroyed before the model change is acted
        // on.
        FormModelInformation dialog(this);
        dialog.exec();
    }
    GlobalState& state = globalState();
    // Nothing is rebuilt unless ModelChanged is set.
    if (!state.ModelChanged) return;
    FreshData();  // a typed edit belongs to the image being discarded, not the rebuilt one
    // The scope lasts until the function returns, so the reload, the model bytes and the page
    // reopening all fall inside one step with this bilingual name.
    const ImageEditScope step(QStringLiteral("Model change"), QStringLiteral("更改机型"));
    loadStartupFile(state, StartupParts::ImageOnly);
    // The model and band codes come from the band limits, using BandUpperMHz and not the working
    // upper limit shown in the title.
    const ModelBytes bytes = modelBytesFromLimits(state.BandLowerMHz, state.BandUpperMHz);
    state.RadioImage[image::kModelByte] = bytes.model;
    state.RadioImage[image::kBandCode] = bytes.code;
    reopenChannelPage();
    // The flag is cleared only after the rebuild.
    state.ModelChanged = false;
}

void MDIFormMain::MenuChannel_Click() { openPage(page_id::kChannelInformation); }
void MDIFormMain::MenuOption_Click() { openPage(page_id::kOption); }
void MDIFormMain::MenuKey_Click() { openPage(page_id::kKeySetting); }

void MDIFormMain::transfer(bool read) {
    // Typed edits are committed first, so a write sends them and readMayCover sees them.
    FreshData();
    // readMayCover can stop a read; a write has no such question here.
    if (read && !readMayCover()) return;
    // The direction reaches FormProcess through the shared state, not through its constructor.
    globalState().TransferIsRead = read;
    bool succeeded = false;
    {
        FormProcess process(this);
        // Only Accepted counts as success; any other result leaves succeeded false.
        succeeded = process.exec() == QDialog::Accepted;
    }
    // transferEnded runs after failures too; only a success adds the status note naming the port.
    transferEnded(read, succeeded);
    if (!succeeded) return;
    const GlobalState& state = globalState();
    const QString port = portDisplayName(
        state.ComPortNumber, devicePathForPort(state.ComPortNumber, platform::settings()));
    showStatus(read ? pick("Read the radio on %1", "已从 %1 上的对讲机读出数据").arg(port)
                    : pick("Wrote the radio on %1", "已向 %1 上的对讲机写入数据").arg(port));
}

void MDIFormMain::MenuRead_Click() { transfer(true); }
void MDIFormMain::MenuWrite_Click() { transfer(false); }

void MDIFormMain::MenuCom_Click() {
    {
        FormComPort dialog(this);
        dialog.exec();
    }
    // The port panel is refreshed after OK and after Cancel alike, because listing the ports may
    // already have changed the port in force.
    panels_[1]->setText(portPanelText(globalState()));
}

void MDIFormMain::MenuLanguage_Click() {
    {
        FormLanguage dialog(this);
        dialog.exec();
    }
    GlobalState& state = globalState();
    // Nothing is rebuilt when the language stayed the same.
    if (!state.LanguageChanged) return;
    FreshData();
    // All child windows close so they are built again in the new language; only the channel page
    // is reopened.
    closeAllChildren();
    // The help window shows the other language's file; it opens again on the next F1.
    if (auto* help = findChild<HelpWindow*>()) help->close();
    // Qt's own texts switch before setLanguageTexts, so the page opened below uses the new
    // language from the start.
    applyQtTranslation(state.EnglishMode);
    setLanguageTexts();
    openPage(page_id::kChannelInformation);
    state.LanguageChanged = false;
}

// The tick, already flipped by the click, decides whether the pane is shown.
void MDIFormMain::MenuTree_Click() { PictureTree->setVisible(MenuTree->isChecked()); }

void MDIFormMain::MenuToolBar_Click() { Toolbar1->setVisible(MenuToolBar->isChecked()); }

void MDIFormMain::MenuStatus_Click() { statusBar()->setVisible(MenuStatus->isChecked()); }

void MDIFormMain::MenuCeng_Click() { mdiArea_->cascadeSubWindows(); }

void MDIFormMain::MenuCloseAll_Click() { closeAllChildren(); }

void MDIFormMain::MenuAbout_Click() {
    frmAbout about(this);
    about.exec();
}

void MDIFormMain::TreeView1_NodeClick(QTreeWidgetItem* node) {
    if (!node) return;
    // The root opens nothing; it only folds and unfolds.
    const QString key = node->data(0, kKeyRole).toString();
    // Matching is by the stored key, so it works in either language; a key that matches no node
    // opens nothing.
    for (const TreeText& text : kTreeNodes)
        if (key == QLatin1String(text.key)) openPage(text.page);
}
