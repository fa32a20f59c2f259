// The main window through its real widgets: start-up with the remembered settings, the
// title and status texts, the page-opening rule, the Window menu, the keyboard, the view
// toggles, the tree panel's layout and splitter, and the language change.
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "channels/ui/form_channel_information.h"
#include "core/ui/page_window.h"
#include "functions/ui/form_option.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

// Returns the text of the status label named Panel plus the number, so panel 2 reads the label
// Panel2; the lookup result is used directly, so the label must exist.
QString panelText(MDIFormMain& window, int panel) {
    return window.findChild<QLabel*>(QStringLiteral("Panel%1").arg(panel))->text();
}

// Finds a menu or view command by its object name, which is the same in both languages; it returns
// null when no action has that name, and callers trigger the result directly.
QAction* command(MDIFormMain& window, const char* name) {
    return window.findChild<QAction*>(QLatin1String(name));
}

// Tool bar buttons are matched on the key stored in their data, not on their caption or tip, so
// one key finds the same button in English and in Chinese. Separators carry no key, and nullptr
// comes back when no button matches.
QAction* toolButton(MDIFormMain& window, const QString& key) {
    const auto actions = window.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions();
    for (QAction* action : actions)
        if (action->data().toString() == key) return action;
    return nullptr;
}

// Searches only the first top-level item and its direct children, comparing the key kept in
// Qt::UserRole; the root itself can match, as with "KORVA-77", but deeper nodes are never found.
QTreeWidgetItem* treeNode(MDIFormMain& window, const QString& key) {
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    QTreeWidgetItem* root = tree->topLevelItem(0);
    if (root->data(0, Qt::UserRole).toString() == key) return root;
    for (int i = 0; i < root->childCount(); ++i)
        if (root->child(i)->data(0, Qt::UserRole).toString() == key) return root->child(i);
    return nullptr;
}

// Clicks the centre of the node's rectangle on the viewport, so the page opens through the tree's
// own mouse handling rather than through a call; the node must exist and be visible for the
// rectangle to be valid.
void clickNode(MDIFormMain& window, const QString& key) {
    auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
    const QRect cell = tree->visualItemRect(treeNode(window, key));
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, cell.center());
}

QMenu* windowMenu(MDIFormMain& window) {
    return window.findChild<QMenu*>(QStringLiteral("MenuWindow"));
}

// Captions and ticks of the page entries at the end of the Window menu.
QStringList windowEntries(MDIFormMain& window) {
    // Only actions whose data is an id from kChannelInformation to kKeySetting count as page
    // entries; other actions, separators included, fall outside the range and are skipped.
    QStringList entries;
    const auto actions = windowMenu(window)->actions();
    for (QAction* action : actions) {
        const int id = action->data().toInt();
        if (id < page_id::kChannelInformation || id > page_id::kKeySetting) continue;
        // A ticked entry gets " *" appended, so the active channel page reads "Channel Information
        // *" and the others keep their bare caption.
        entries << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    }
    return entries;
}

// Null comes back when no sub-window is active or its widget is not a PageWindow; the tests
// dereference the result, so they call it only while a page is open.
PageWindow* activePage(MDIFormMain& window) {
    QMdiSubWindow* frame = window.mdiArea()->activeSubWindow();
    return frame ? qobject_cast<PageWindow*>(frame->widget()) : nullptr;
}

}  // namespace

// Each private slot is one Qt test, and a slot ending in _data feeds rows to the slot of the same
// name. Each test builds its own MainWindowFixture and starts it before touching the window, then
// reads both the widgets and the shared globalState().
class MainWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The rows show how stored settings are read: only the exact text "True" selects English, so
    // "true" and a missing Language key both give Chinese. The port "12" gives 12 and COM12, an
    // empty port gives 1, and the letters "COM" give 0 and COM0.
    void startsWithRememberedSettings_data() {
        QTest::addColumn<QVariant>("language");
        QTest::addColumn<QVariant>("port");
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("portNumber");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("portPanel");
        const QString english = QStringLiteral("KORVA-77[UHF: 400 - 480 MHz] [FileName:new.rdat]");
        const QString chinese = QStringLiteral("KORVA-77[UHF: 400 - 480 MHz] [文件名:new.rdat]");
        QTest::newRow("English, port 12")
            << QVariant("True") << QVariant("12") << true << 12 << english << "COM12";
        QTest::newRow("lower-case true is Chinese")
            << QVariant("true") << QVariant("") << false << 1 << chinese << "通信端口1";
        QTest::newRow("nothing stored")
            << QVariant() << QVariant() << false << 1 << chinese << "通信端口1";
        QTest::newRow("port text of letters")
            << QVariant("True") << QVariant("COM") << true << 0 << english << "COM0";
    }
    void startsWithRememberedSettings() {
        QFETCH(QVariant, language);
        QFETCH(QVariant, port);
        QFETCH(bool, english);
        QFETCH(int, portNumber);
        QFETCH(QString, title);
        QFETCH(QString, portPanel);
        QMap<QString, QString> settings;
        // An invalid QVariant leaves the key out of the settings entirely, which is a different
        // case from storing an empty string.
        if (language.isValid()) settings.insert(QStringLiteral("Language"), language.toString());
        if (port.isValid()) settings.insert(QStringLiteral("ComPort"), port.toString());
        MainWindowFixture fixture(settings);
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        // The language and port read at start-up land in the global state that the title and
        // status panels are built from.
        QCOMPARE(globalState().EnglishMode, english);
        QCOMPARE(globalState().ComPortNumber, portNumber);
        QCOMPARE(window.windowTitle(), title);
        QCOMPARE(panelText(window, 1), QStringLiteral("UHF[400-480 MHz]"));
        QCOMPARE(panelText(window, 2), portPanel);
        QVERIFY(!panelText(window, 3).isEmpty());
        QVERIFY(!panelText(window, 4).isEmpty());
        // Start-up only reads the settings; it must not write any of them back.
        QVERIFY(fixture.doubles.settings.writes.isEmpty());

        // The channel page is open, normal-sized and listed in the Window menu.
        QVERIFY(globalState().ChannelPageOpen);
        // Exactly one page is open after start-up, and it is the channel page.
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QMdiSubWindow* frame = window.mdiArea()->subWindowList().constFirst();
        QVERIFY(qobject_cast<FormChannelInformation*>(frame->widget()));
        QVERIFY(!frame->isMinimized() && !frame->isMaximized());
        QCOMPARE(windowEntries(window).size(), 1);
        // Label1 shows the model name alone, without the band shown in the title.
        QCOMPARE(window.findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("KORVA-77"));
        QVERIFY(treeNode(window, QStringLiteral("KORVA-77"))->isExpanded());
        // The help path is the fixture folder plus the model name, with _e for English or _c for
        // Chinese, for example folder + "/KORVA-77_e.chm".
        QCOMPARE(globalState().HelpFilePath,
                 fixture.folder.path() + (english ? QStringLiteral("/KORVA-77_e.chm")
                                                  : QStringLiteral("/KORVA-77_c.chm")));
    }

    // Each row holds the expected captions for one language. Empty strings stand where separators
    // sit in the File menu and the tool bar, because a separator has no text.
    void menusFollowTheTableInBothLanguages_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("menus");
        QTest::addColumn<QStringList>("fileItems");
        QTest::addColumn<QStringList>("tips");
        QTest::addColumn<QStringList>("tree");
        QTest::newRow("English") << true << QStringList{"&File",    "&Model", "&Edit",   "&Program",
                                                        "&Setting", "&View",  "&Window", "&Help"}
                                 << QStringList{"&New", "&Open", "&Save", "Save &As",
                                                "Open &Backup...", "Co&mpare With File...", "", "&Import Channels...",
                                                "E&xport Channels...", "&Print...", "Export P&DF...",
                                                "", "Recent &Files", "", "&Exit"}
                                 << QStringList{"New",     "Open",  "Save", "",    "Read",
                                                "Set Com", "Write", "",     "Help"}
                                 << QStringList{"KORVA-77", "Channel Information", "Function Setup",
                                                "Key Setting"};
        QTest::newRow("Chinese")
            << false << QStringList{"文件(&F)", "机型(&M)", "编辑(&E)", "编程(&P)",
                                    "设置(&S)", "视图(&V)", "窗口(&W)", "帮助(&H)"}
            << QStringList{"新建(&N)", "打开(&O)", "保存(&S)", "另存为(&A)", "打开备份(&B)...", "与文件比较(&M)...", "",
                           "导入信道(&I)...", "导出信道(&X)...", "打印(&P)...", "导出PDF(&D)...", "",
                           "最近的文件(&F)", "", "退出(&E)"}
            << QStringList{"新建", "打开", "保存", "", "读频", "串口设置", "写频", "", "帮助"}
            << QStringList{"KORVA-77", "信道信息(C)", "功能设定(F)", "键设置(K)"};
    }
    void menusFollowTheTableInBothLanguages() {
        QFETCH(bool, english);
        QFETCH(QStringList, menus);
        QFETCH(QStringList, fileItems);
        QFETCH(QStringList, tips);
        QFETCH(QStringList, tree);
        // Chinese is chosen here by storing "False" rather than leaving the key out.
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        QStringList shownMenus;
        const auto top = window.menuBar()->actions();
        for (QAction* action : top) shownMenus << action->text();
        QCOMPARE(shownMenus, menus);
        // The Window menu must be the menu at index 6 of the menu bar, the same object that
        // windowMenu finds by name.
        QCOMPARE(top.at(6)->menu(), windowMenu(window));  // the Window menu is at position 6

        QStringList shownItems;
        const auto items = top.at(0)->menu()->actions();
        for (QAction* action : items) shownItems << action->text();
        QCOMPARE(shownItems, fileItems);

        QStringList shownTips;
        const auto buttons = window.findChild<QToolBar*>(QStringLiteral("Toolbar1"))->actions();
        for (QAction* action : buttons)
            shownTips << (action->isSeparator() ? QString() : action->toolTip());
        QCOMPARE(shownTips, tips);
        QStringList keys;
        for (QAction* action : buttons) keys << action->data().toString();
        // The data keys are one list for both rows, which is what lets toolButton find a button
        // whatever the language.
        QCOMPARE(keys,
                 (QStringList{"新建", "打开", "保存", "", "读取", "串口", "写频", "", "帮助"}));
        // Each button that is not a separator must carry an icon.
        for (QAction* action : buttons) QVERIFY(action->isSeparator() || !action->icon().isNull());

        // The root is looked up by the model key and the children by their own keys, so only the
        // shown texts change with the language.
        QStringList shownTree{treeNode(window, "KORVA-77")->text(0)};
        for (const char* key : {"TreeChannelInforamtion", "TreeOption", "TreeKey"})
            shownTree << treeNode(window, QLatin1String(key))->text(0);
        QCOMPARE(shownTree, tree);

        // The shortcuts are checked by object name and are the same in both languages.
        const QList<QPair<const char*, QKeySequence>> shortcuts = {
            {"MenuNew", QKeySequence(Qt::CTRL | Qt::Key_N)},
            {"MenuOpen", QKeySequence(Qt::CTRL | Qt::Key_O)},
            {"MenuSave", QKeySequence(Qt::CTRL | Qt::Key_S)},
            {"MenuRead", QKeySequence(Qt::CTRL | Qt::Key_R)},
            {"MenuWrite", QKeySequence(Qt::CTRL | Qt::Key_W)},
        };
        // Each entry is unpacked into its action name and the key sequence that action must carry.
        for (const auto& [name, keySequence] : shortcuts)
            QCOMPARE(command(window, name)->shortcut(), keySequence);
    }

    // The title and band panel are refreshed from the global state on a timer tick, so the first
    // change is awaited for up to 1000 ms rather than read at once.
    void titleAndBandPanelFollowTheStateWithinATick() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        globalState().CurrentFileName = QStringLiteral("abc.rdat");
        QTRY_COMPARE_WITH_TIMEOUT(
            fixture.window->windowTitle(),
            QStringLiteral("KORVA-77[UHF: 400 - 480 MHz] [FileName:abc.rdat]"), 1000);
        // Once the title has changed, the band panel is compared directly, so both are expected to
        // be refreshed in the same update.
        QCOMPARE(panelText(*fixture.window, 1), QStringLiteral("UHF[400-480 MHz]"));

        // Switching the language alone changes the file-name label in the title; raising
        // WorkingUpperMHz to 520 changes both the title "400 - 520 MHz" and the panel "400-520
        // MHz", which has no spaces.
        globalState().EnglishMode = false;
        globalState().WorkingUpperMHz = 520;
        QTRY_COMPARE_WITH_TIMEOUT(fixture.window->windowTitle(),
                                  QStringLiteral("KORVA-77[UHF: 400 - 520 MHz] [文件名:abc.rdat]"),
                                  1000);
        QCOMPARE(panelText(*fixture.window, 1), QStringLiteral("UHF[400-520 MHz]"));
    }

    void openingAnOpenPageBringsItToTheFront() {
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        // A click on the option node opens the function page and makes it the active one.
        clickNode(window, QStringLiteral("TreeOption"));
        QVERIFY(globalState().OptionPageOpen);
        QCOMPARE(activePage(window)->menuId(), page_id::kOption);

        // The channel page again, from the tree and from the menu: no second one.
        clickNode(window, QStringLiteral("TreeChannelInforamtion"));
        QCOMPARE(activePage(window)->menuId(), page_id::kChannelInformation);
        // Asking for the option page and then the channel page from the menu leaves the count at
        // two, and the last request decides which page is in front.
        command(window, "MenuOption")->trigger();
        command(window, "MenuChannel")->trigger();
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        QCOMPARE(activePage(window)->menuId(), page_id::kChannelInformation);
    }

    void pagesOpenInTheLastStateButNeverMinimized() {
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        // With PageWindowState set to 1, the newly opened key page must still not come up
        // minimized.
        globalState().PageWindowState = 1;
        command(window, "MenuKey")->trigger();
        QMdiSubWindow* keyFrame = window.mdiArea()->activeSubWindow();
        QCOMPARE(activePage(window)->menuId(), page_id::kKeySetting);
        QVERIFY(!keyFrame->isMinimized());

        // With PageWindowState set to 2, the next page opens maximized.
        globalState().PageWindowState = 2;
        command(window, "MenuOption")->trigger();
        QVERIFY(window.mdiArea()->activeSubWindow()->isMaximized());

        // A minimized page is shown again when it is opened.
        window.mdiArea()->activeSubWindow()->showMinimized();
        QCOMPARE(globalState().PageWindowState, 1);
        command(window, "MenuOption")->trigger();
        QVERIFY(!window.mdiArea()->activeSubWindow()->isMinimized());
    }

    void windowMenuListsTheOpenPagesWithTheActiveOneTicked() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        // Only the channel page is open at this point, so the menu has one entry and it is ticked.
        QCOMPARE(windowEntries(window), QStringList{"Channel Information *"});

        command(window, "MenuOption")->trigger();
        command(window, "MenuKey")->trigger();
        // The entries follow the order in which the pages were opened, and the tick sits on the
        // page opened last.
        QCOMPARE(windowEntries(window),
                 (QStringList{"Channel Information", "Function Setup", "Key Setting *"}));

        // Choosing an entry brings that page forward and moves the tick.
        window.findChild<QAction*>(QStringLiteral("WindowEntry1000"))->trigger();
        QCOMPARE(activePage(window)->menuId(), page_id::kChannelInformation);
        QCOMPARE(windowEntries(window),
                 (QStringList{"Channel Information *", "Function Setup", "Key Setting"}));

        // A closed page leaves the menu.
        window.mdiArea()->setActiveSubWindow(window.mdiArea()->subWindowList().at(1));
        window.mdiArea()->closeActiveSubWindow();
        // The open flag is polled, so the check still holds if the close is finished from the
        // event loop.
        QTRY_VERIFY(!globalState().OptionPageOpen);
        QCOMPARE(windowEntries(window).size(), 2);
        QVERIFY(!window.findChild<QAction*>(QStringLiteral("WindowEntry1001")));

        // Close All empties the area and the page list in the menu, and it clears the open flags
        // of every page.
        command(window, "MenuCloseAll")->trigger();
        QVERIFY(window.mdiArea()->subWindowList().isEmpty());
        QVERIFY(windowEntries(window).isEmpty());
        QVERIFY(!globalState().ChannelPageOpen && !globalState().KeyPageOpen);
    }

    // Each row gives the key pressed, whether it must start a read, and whether the focus is in a
    // list on the function page or in a text field on the channel page.
    void shortcutsReachTheMainWindowFromAPage_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("onFunctionPage");
        QTest::newRow("Ctrl+R in a text field") << int(Qt::Key_R) << true << false;
        QTest::newRow("Ctrl+W in a text field") << int(Qt::Key_W) << false << false;
        QTest::newRow("Ctrl+R in a list") << int(Qt::Key_R) << true << true;
        QTest::newRow("Ctrl+W in a list") << int(Qt::Key_W) << false << true;
    }
    void shortcutsReachTheMainWindowFromAPage() {
        QFETCH(int, key);
        QFETCH(bool, read);
        QFETCH(bool, onFunctionPage);
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        if (onFunctionPage) command(window, "MenuOption")->trigger();
        PageWindow* page = activePage(window);
        // On the function page the first combo box found is used; otherwise a new line edit is
        // added to the channel page to hold the focus.
        QWidget* field = onFunctionPage ? static_cast<QWidget*>(page->findChild<QComboBox*>())
                                        : new QLineEdit(page);
        QVERIFY(field);
        field->show();
        field->setFocus();
        // Focus may only arrive once the window is active, so it is polled.
        QTRY_VERIFY(field->hasFocus());
        const int pages = window.mdiArea()->subWindowList().size();
        // The direction starts opposite to the expected one, so a right value can only come from
        // the shortcut.
        globalState().TransferIsRead = !read;

        bool shownAs = !read;
        QString shown;
        // The callback receives the next modal widget, records its name and the transfer direction
        // while it is open, then closes it so the test can go on.
        onNextModal([&](QWidget* modal) {
            shown = modal->objectName();
            shownAs = globalState().TransferIsRead;
            modal->close();
        });
        QTest::keyClick(field, Qt::Key(key), Qt::ControlModifier);
        // The dialog may open after keyClick returns, so its name is polled.
        QTRY_COMPARE(shown, QStringLiteral("FormProcess"));
        QCOMPARE(shownAs, read);
        // The page is still there: Ctrl+W does not close a child window.
        QCOMPARE(window.mdiArea()->subWindowList().size(), pages);

        // Ctrl+F4 closes nothing either.
        field->setFocus();
        // The key is sent to the field after it takes the focus back, after the dialog was closed.
        QTest::keyClick(field, Qt::Key_F4, Qt::ControlModifier);
        QCOMPARE(window.mdiArea()->subWindowList().size(), pages);
    }

    void f1OpensTheTopicOfTheActivePage() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        // Each topic is recorded as the help file path followed by "::/HTML/" and the page file.
        const QString helpFile = fixture.folder.path() + QStringLiteral("/KORVA-77_e.chm");
        auto* field = new QLineEdit(activePage(window));
        field->show();
        field->setFocus();
        QTRY_VERIFY(field->hasFocus());

        // F1 pressed in a child of the channel page records exactly one topic, the one for that
        // page.
        QTest::keyClick(field, Qt::Key_F1);
        QCOMPARE(fixture.doubles.help.topics,
                 QStringList{helpFile + QStringLiteral("::/HTML/chinfo.htm")});

        command(window, "MenuKey")->trigger();
        // The help button on the tool bar opens the topic of the key page, which is now the active
        // one.
        toolButton(window, QStringLiteral("帮助"))->trigger();
        QCOMPARE(fixture.doubles.help.topics.last(),
                 helpFile + QStringLiteral("::/HTML/keyassign.htm"));

        command(window, "MenuOption")->trigger();
        // F1 sent to the main window itself also follows the active page.
        QTest::keyClick(&window, Qt::Key_F1);
        QCOMPARE(fixture.doubles.help.topics.last(),
                 helpFile + QStringLiteral("::/HTML/optfeatures.htm"));

        // With no page open, the contents of the help file.
        command(window, "MenuCloseAll")->trigger();
        toolButton(window, QStringLiteral("帮助"))->trigger();
        QCOMPARE(fixture.doubles.help.topics.last(),
                 helpFile + QStringLiteral("::/HTML/index.htm"));
    }

    // Each row pairs a View menu command with the object name of the widget it shows and hides.
    void viewTogglesShowAndHideTheirBars_data() {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("bar");
        QTest::newRow("tree") << "MenuTree"
                              << "PictureTree";
        QTest::newRow("tool bar") << "MenuToolBar"
                                  << "Toolbar1";
        QTest::newRow("status bar") << "MenuStatus"
                                    << "StatusBar1";
    }
    void viewTogglesShowAndHideTheirBars() {
        QFETCH(QString, item);
        QFETCH(QString, bar);
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        QAction* toggle = command(*fixture.window, qPrintable(item));
        // The tool bar and status bar are found as plain widgets by name, just like the tree
        // panel.
        QWidget* widget = fixture.window->findChild<QWidget*>(bar);
        // Each toggle starts checked with its widget shown, and two triggers must return both to
        // that state.
        QVERIFY(toggle->isChecked());
        QVERIFY(widget->isVisible());
        toggle->trigger();
        QVERIFY(!toggle->isChecked());
        QVERIFY(!widget->isVisible());
        toggle->trigger();
        QVERIFY(toggle->isChecked());
        QVERIFY(widget->isVisible());
    }

    void treePanelFollowsTheLayoutConstants() {
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        auto* panel = window.findChild<QWidget*>(QStringLiteral("PictureTree"));
        auto* splitter = window.findChild<QWidget*>(QStringLiteral("PictureSeparator"));
        auto* frame = window.findChild<QFrame*>(QStringLiteral("FrameTree"));
        auto* tree = window.findChild<QTreeWidget*>(QStringLiteral("TreeView1"));
        // Layout constants are in twips at 15 per pixel and rounded, so 2600 twips gives 173.33,
        // which is 173 px.
        auto px = [](int twips) { return qRound(twips / 15.0); };

        // The splitter is 500 twips and the frame 520 twips shorter than the panel; a 400 px panel
        // is 6000 twips, giving a splitter of 367 px and a frame of 365 px.
        auto laidOut = [&] {
            const int panelTwips = panel->height() * 15;
            return splitter->height() == px(panelTwips - 500) &&
                   frame->height() == px(panelTwips - 520);
        };
        // The layout is applied on a timer tick, so it is polled rather than checked at once.
        QTRY_VERIFY(laidOut());
        // splitterPosition is in twips: 2500 puts the splitter at x = 167 px with a width of 3 px,
        // and the panel is 100 twips wider at 2600.
        QCOMPARE(window.splitterPosition(), 2500);
        QCOMPARE(panel->width(), px(2600));
        QCOMPARE(splitter->geometry(), QRect(px(2500), 0, px(50), splitter->height()));
        QCOMPARE(frame->geometry().topLeft(), QPoint(0, px(10)));
        QCOMPARE(frame->width(), px(2500));
        QCOMPARE(tree->geometry().topLeft(), QPoint(0, px(600)));
        QCOMPARE(tree->width(), px(2380));
        // The tree's bottom edge must stay inside the frame's height.
        QVERIFY(tree->geometry().bottom() < frame->height());  // whole inside the frame

        // A resize is followed on the next timer tick.
        window.resize(window.width() + 40, window.height() - 60);
        QTRY_VERIFY(laidOut());
    }

    void splitterDragIsClamped() {
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        auto* splitter = window.findChild<QWidget*>(QStringLiteral("PictureSeparator"));
        auto* panel = window.findChild<QWidget*>(QStringLiteral("PictureTree"));

        // Mouse points are in splitter coordinates, so a move to 60 - splitter->x() brings the
        // splitter to x = 60 in its parent.
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 10));
        QTest::mouseMove(splitter, QPoint(60 - splitter->x(), 10));
        // 60 px is 900 twips, and the panel follows at 900 + 100 = 1000 twips, which rounds to 67
        // px.
        QCOMPARE(window.splitterPosition(), 60 * 15);
        QCOMPARE(panel->width(), qRound((60 * 15 + 100) / 15.0));

        // Dragging far to the left stops at 120 twips, and a move to exactly 8 px keeps that same
        // lower bound.
        QTest::mouseMove(splitter, QPoint(-splitter->x() - 300, 10));
        QCOMPARE(window.splitterPosition(), 120);
        QTest::mouseMove(splitter, QPoint(-splitter->x() + 8, 10));  // 8 px = 120 twips
        QCOMPARE(window.splitterPosition(), 120);

        // Dragging past the right edge stops at half the window width in twips, so an 800 px
        // window gives 800 * 15 / 2 = 6000.
        QTest::mouseMove(splitter, QPoint(window.width() * 2, 10));
        QCOMPARE(window.splitterPosition(), qRound(window.width() * 15 / 2.0));
        QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(1, 10));

        // Without a button held, moving does nothing.
        const int kept = window.splitterPosition();
        QTest::mouseMove(splitter, QPoint(-splitter->x() + 100, 10));
        QCOMPARE(window.splitterPosition(), kept);
    }

    void languageChangeReopensTheChannelPageInTheNewLanguage() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("False")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        // The Qt platform theme strings follow the language as well, so "Cancel" is translated at
        // start-up.
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("取消"));
        clickNode(window, QStringLiteral("TreeOption"));
        QVERIFY(globalState().OptionPageOpen);

        // The dialog moves the language list up one entry and confirms with OK.
        onNextModal([](QWidget* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ComboLanguage"));
            list->setFocus();
            QTest::keyClick(list, Qt::Key_Up);  // "英文"
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                              Qt::LeftButton);
        });
        command(window, "MenuLanguage")->trigger();

        // After the change English is on, LanguageChanged is cleared again, the function page is
        // closed, and only the channel page is reopened, now with an English title.
        QVERIFY(globalState().EnglishMode);
        QVERIFY(!globalState().LanguageChanged);
        QVERIFY(!globalState().OptionPageOpen);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
        QCOMPARE(activePage(window)->windowTitle(), QStringLiteral("Channel Information"));
        QCOMPARE(windowEntries(window), QStringList{"Channel Information *"});
        QCOMPARE(window.menuBar()->actions().constFirst()->text(), QStringLiteral("&File"));
        // The button is still found under the same key, and only its tip changes.
        QCOMPARE(toolButton(window, QStringLiteral("读取"))->toolTip(), QStringLiteral("Read"));
        QCOMPARE(treeNode(window, QStringLiteral("TreeOption"))->text(0),
                 QStringLiteral("Function Setup"));
        // No port was stored, so the panel shows the default port 1 in the new language.
        QCOMPARE(panelText(window, 2), QStringLiteral("COM1"));
        // The new language is stored as "True", the same text that selects English at start-up.
        QCOMPARE(fixture.doubles.settings.values.value(QStringLiteral("Language")),
                 QStringLiteral("True"));
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));

        // The tree keys are unchanged, so the nodes still open their pages.
        clickNode(window, QStringLiteral("TreeKey"));
        QCOMPARE(activePage(window)->menuId(), page_id::kKeySetting);
    }

    void choosingTheLanguageInForceChangesNothing() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        command(window, "MenuOption")->trigger();

        // OK is clicked without touching the list, so the language chosen is the one already in
        // force.
        onNextModal([](QWidget* dialog) {
            QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                              Qt::LeftButton);
        });
        command(window, "MenuLanguage")->trigger();
        // The function page stays open, both pages remain, and no setting is written.
        QVERIFY(globalState().OptionPageOpen);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        QVERIFY(fixture.doubles.settings.writes.isEmpty());
    }

    void missingStartupFileIsReportedAndTheBuiltInImageUsed() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        // Without Init.dat exactly one error message is shown, and it names the full path of the
        // missing file.
        QVERIFY(fixture.startWithoutStartupFile());
        QCOMPARE(fixture.doubles.messages.shown.size(), 1);
        QCOMPARE(fixture.doubles.messages.shown.constFirst().icon, BoxIcon::Error);
        QVERIFY(fixture.doubles.messages.shown.constFirst().text.contains(
            fixture.folder.filePath(QStringLiteral("Init.dat"))));
        // The built-in image gives the same title as a normal start.
        QCOMPARE(fixture.window->windowTitle(),
                 QStringLiteral("KORVA-77[UHF: 400 - 480 MHz] [FileName:new.rdat]"));
        QVERIFY(globalState().ChannelPageOpen);

        // File New uses the built-in image again without a second message.
        fixture.window->findChild<QAction*>(QStringLiteral("MenuNew"))->trigger();
        QCOMPARE(fixture.doubles.messages.shown.size(), 1);
    }

    void fileCommandsReachTheDataFiles() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        GlobalState& state = globalState();
        const QString saved = fixture.folder.filePath(QStringLiteral("abc.rdat"));

        // Ctrl+S on a new image asks for a name, offering new.rdat, and writes the file.
        state.RadioImage[16] = 0x12;
        // The file-dialog double is given its answer in advance: the full path and the name
        // chosen.
        fixture.doubles.files.answers << FileChoice{saved, QStringLiteral("abc.rdat")};
        QTest::keyClick(&window, Qt::Key_S, Qt::ControlModifier);
        // One dialog is opened, offering new.rdat, and the written file must be exactly 1057
        // bytes.
        QCOMPARE(fixture.doubles.files.calls.size(), 1);
        QCOMPARE(fixture.doubles.files.calls.constFirst().initialName, QStringLiteral("new.rdat"));
        QCOMPARE(QFileInfo(saved).size(), 1057);
        // The title takes the new file name on the next timer tick.
        QTRY_COMPARE_WITH_TIMEOUT(
            window.windowTitle(),
            QStringLiteral("KORVA-77[UHF: 400 - 480 MHz] [FileName:abc.rdat]"), 1000);

        // The tool bar's New starts again from Init.dat and reopens only the channel page.
        command(window, "MenuOption")->trigger();
        toolButton(window, QStringLiteral("新建"))->trigger();
        // New reloads Init.dat, so byte 16 is back to 0xFF, and the function page is closed.
        QCOMPARE(state.RadioImage[16], uint8_t(0xFF));
        QVERIFY(!state.OptionPageOpen);
        QCOMPARE(window.mdiArea()->subWindowList().size(), 1);

        // Ctrl+O loads the saved file back after the question.
        fixture.doubles.files.answers << FileChoice{saved, QStringLiteral("abc.rdat")};
        QTest::keyClick(&window, Qt::Key_O, Qt::ControlModifier);
        // Opening a file first asks whether to cover the current data, and the marked byte shows
        // the saved image was loaded.
        QCOMPARE(fixture.doubles.messages.texts(),
                 QStringList{"Do you want to cover current data?"});
        QCOMPARE(state.RadioImage[16], uint8_t(0x12));

        // Save As from the menu asks for a new name.
        command(window, "MenuSaveAs")->trigger();
        // Save As opens a third dialog in Save mode even though the file already has a name.
        QCOMPARE(fixture.doubles.files.calls.size(), 3);
        QCOMPARE(fixture.doubles.files.calls.last().mode, QStringLiteral("Save"));
    }

    void toolBarTransfersSetTheDirection_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("read");
        // Each row gives the key of a tool bar button and the direction it must set.
        QTest::newRow("Read") << "读取" << true;
        QTest::newRow("Write") << "写频" << false;
    }
    void toolBarTransfersSetTheDirection() {
        QFETCH(QString, key);
        QFETCH(bool, read);
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        globalState().TransferIsRead = !read;
        bool shownAs = !read;
        QString shown;
        onNextModal([&](QWidget* modal) {
            shown = modal->objectName();
            shownAs = globalState().TransferIsRead;
            modal->close();
        });
        toolButton(*fixture.window, key)->trigger();
        // The result is compared right after the trigger, so the dialog must have been shown
        // before trigger returns.
        QCOMPARE(shown, QStringLiteral("FormProcess"));
        QCOMPARE(shownAs, read);
    }

    void exitClosesTheWindowWithoutAsking() {
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        command(*fixture.window, "MenuOption")->trigger();
        // Exit with an extra page open must hide the window and show no message at all.
        command(*fixture.window, "MenuExit")->trigger();
        QVERIFY(!fixture.window->isVisible());
        QVERIFY(fixture.doubles.messages.shown.isEmpty());
    }
};
KORVA_TEST(MainWindowTest);

#include "main_window_test.moc"
