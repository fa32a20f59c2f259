// Every item of every menu of the main window, separators included, in both languages:
// one row per item, in menu order, so that a new command is one more row.
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include "core/ui/page_window.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

// One menu entry. A row without a name is a separator of the menu named; a row whose name
// is the menu's own is the menu in the menu bar.
struct MenuRow {
    // objectName of the top-level QMenu the row belongs to; rows are grouped under it to build the
    // expected list for that menu.
    const char* menu;
    // objectName of the item's QAction. kSeparator (null) marks a separator, and a value equal to
    // the menu field marks the menu's own entry in the menu bar.
    const char* name;
    // Captions keep the & mnemonic marker because they are compared with QAction::text()
    // unchanged. Separator rows carry empty captions, which entryText never uses.
    const char* english;
    const char* chinese;
    // Defaults to an empty sequence, so rows without a shortcut get no bracketed part. Bar rows
    // pass {} instead, whatever this field holds.
    QKeySequence shortcut = {};
};

// Null rather than an empty string, so the row.name check when the expected lists are built sends
// separators to the item branch. There QLatin1String(nullptr) gives an empty name, which entryText
// turns into "----".
const char* const kSeparator = nullptr;

// clang-format off
const MenuRow kMenuRows[] = {
    {"MenuFile", "MenuFile", "&File", "文件(&F)"},
    {"MenuFile", "MenuNew", "&New", "新建(&N)", QKeySequence(Qt::CTRL | Qt::Key_N)},
    {"MenuFile", "MenuOpen", "&Open", "打开(&O)", QKeySequence(Qt::CTRL | Qt::Key_O)},
    {"MenuFile", "MenuSave", "&Save", "保存(&S)", QKeySequence(Qt::CTRL | Qt::Key_S)},
    {"MenuFile", "MenuSaveAs", "Save &As", "另存为(&A)"},
    {"MenuFile", "MenuOpenBackup", "Open &Backup...", "打开备份(&B)..."},
    {"MenuFile", "MenuCompareFile", "Co&mpare With File...", "与文件比较(&M)..."},
    {"MenuFile", kSeparator, "", ""},
    {"MenuFile", "MenuImportChannels", "&Import Channels...", "导入信道(&I)..."},
    {"MenuFile", "MenuExportChannels", "E&xport Channels...", "导出信道(&X)..."},
    {"MenuFile", "MenuPrint", "&Print...", "打印(&P)..."},
    {"MenuFile", "MenuExportPdf", "Export P&DF...", "导出PDF(&D)..."},
    {"MenuFile", kSeparator, "", ""},
    {"MenuFile", "MenuRecentFiles", "Recent &Files", "最近的文件(&F)"},
    {"MenuFile", kSeparator, "", ""},
    {"MenuFile", "MenuExit", "&Exit", "退出(&E)"},

    {"MenuMachine", "MenuMachine", "&Model", "机型(&M)"},
    {"MenuMachine", "MenuModelInformation", "&Model Information", "机型信息(&M)"},

    {"MenuEdit", "MenuEdit", "&Edit", "编辑(&E)"},
    {"MenuEdit", "MenuChannel", "&Channel Information", "信道信息(&C)"},
    {"MenuEdit", kSeparator, "", ""},
    {"MenuEdit", "MenuOption", "&Function Setup", "功能设定(&F)"},
    {"MenuEdit", "MenuKey", "&Key Setting", "键设置(&K)"},
    {"MenuEdit", kSeparator, "", ""},
    {"MenuEdit", "MenuCopyChannels", "C&opy Channels", "复制信道(&O)", QKeySequence(Qt::CTRL | Qt::Key_C)},
    {"MenuEdit", "MenuPasteChannels", "&Paste Channels", "粘贴信道(&P)", QKeySequence(Qt::CTRL | Qt::Key_V)},
    {"MenuEdit", kSeparator, "", ""},
    // The channel grid's commands; their keys are the grid's own.
    {"MenuEdit", "MenuChannelEdit", "Channel &Edit", "信道编辑(&E)", QKeySequence(Qt::Key_F11)},
    {"MenuEdit", "MenuInsertChannel", "&Insert Channel", "插入信道(&I)", QKeySequence(Qt::SHIFT | Qt::Key_F9)},
    {"MenuEdit", "MenuDeleteChannel", "&Delete Channel", "删除信道(&D)", QKeySequence(Qt::SHIFT | Qt::Key_F10)},
    {"MenuEdit", "MenuChannelCopy", "Channel Cop&y...", "信道复制(&Y)...", QKeySequence(Qt::SHIFT | Qt::Key_F3)},
    {"MenuEdit", "MenuFrequencyCopy", "Fre&quency Copy...", "频率复制(&Q)...", QKeySequence(Qt::SHIFT | Qt::Key_F4)},
    {"MenuEdit", "MenuToneCopy", "C&TCSS/DCS Copy...", "亚音复制(&T)...", QKeySequence(Qt::SHIFT | Qt::Key_F5)},
    {"MenuEdit", kSeparator, "", ""},
    {"MenuEdit", "MenuUndo", "&Undo", "撤销(&U)", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"MenuEdit", "MenuRedo", "&Redo", "重做(&R)", QKeySequence(Qt::CTRL | Qt::Key_Y)},

    {"MenuProgram", "MenuProgram", "&Program", "编程(&P)"},
    {"MenuProgram", "MenuRead", "&Read From Radio", "从对讲机读出数据(&R)",
     QKeySequence(Qt::CTRL | Qt::Key_R)},
    {"MenuProgram", "MenuWrite", "&Write To Radio", "向对讲机写入数据(&W)",
     QKeySequence(Qt::CTRL | Qt::Key_W)},
    {"MenuProgram", "MenuCompare", "&Compare With Radio", "与对讲机比较(&C)"},
    {"MenuProgram", "MenuFleet", "&Fleet Programming...", "批量写频(&F)..."},

    {"MenuSetting", "MenuSetting", "&Setting", "设置(&S)"},
    {"MenuSetting", "MenuCom", "Set &Com", "串口设置(&C)"},
    {"MenuSetting", "MenuLanguage", "Set &Language", "语言设置(&L)"},
    {"MenuSetting", "MenuVerify", "&Verify After Write", "写频后校验(&V)"},

    {"MenuView", "MenuView", "&View", "视图(&V)"},
    {"MenuView", "MenuTree", "Tree &View", "树视图(&V)"},
    {"MenuView", kSeparator, "", ""},
    {"MenuView", "MenuToolBar", "&Toolbar", "工具栏(&T)"},
    {"MenuView", "MenuStatus", "&Statusbar", "状态栏(&S)"},

    {"MenuWindow", "MenuWindow", "&Window", "窗口(&W)"},
    {"MenuWindow", "MenuCeng", "&Cascade", "层叠(&C)"},
    {"MenuWindow", kSeparator, "", ""},
    {"MenuWindow", "MenuCloseAll", "Close All &Windows", "关闭所有窗口(&W)"},
    {"MenuWindow", kSeparator, "", ""},
    // The open pages follow here (identifiers 1000..1002).
    {"MenuWindow", "WindowEntry1000", "Channel Information", "信道信息"},

    {"MenuHelp", "MenuHelp", "&Help", "帮助(&H)"},
    {"MenuHelp", "MenuHelpContents", "Help &Contents", "帮助内容(&C)", QKeySequence(Qt::Key_F1)},
    {"MenuHelp", "MenuAbout", "&About", "关于KORVA-77(&A)"},
};
// clang-format on

// An entry as the table and the window both write it: name, caption and shortcut.
QString entryText(const QString& name, const QString& caption, const QKeySequence& shortcut) {
    // Any separator, in the table or in the window, collapses to the same text. Only its position
    // in the menu is checked, not its caption or shortcut.
    if (name.isEmpty()) return QStringLiteral("----");
    // For example, ("MenuNew", "&New", Ctrl+N) gives "MenuNew: &New [Ctrl+N]". toString() uses the
    // portable text form by default, so the result does not depend on the platform.
    QString text = name + QStringLiteral(": ") + caption;
    if (!shortcut.isEmpty()) text += QStringLiteral(" [") + shortcut.toString() + QLatin1Char(']');
    return text;
}

}  // namespace

class MenuTableTest : public QObject {
    Q_OBJECT
private slots:
    // Each row runs everyMenuItemInBothLanguages once, with english true and then false.
    void everyMenuItemInBothLanguages_data() {
        QTest::addColumn<bool>("english");
        QTest::newRow("English") << true;
        QTest::newRow("Chinese") << false;
    }
    void everyMenuItemInBothLanguages() {
        QFETCH(bool, english);
        // The fixture's Language setting picks the captions: "True" for English, "False" for
        // Chinese.
        MainWindowFixture fixture({{QStringLiteral("Language"),
                                    english ? QStringLiteral("True") : QStringLiteral("False")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        // expectedBar keeps the menu-bar order of the table. expected keeps each menu's items in
        // table order, keyed by the menu's objectName.
        QStringList expectedBar;
        QMap<QString, QStringList> expected;
        for (const MenuRow& row : kMenuRows) {
            const QString menu = QLatin1String(row.menu);
            const QString caption = QString::fromUtf8(english ? row.english : row.chinese);
            // A row goes to the bar list only when it has a name and that name equals its menu.
            // For example, {"MenuEdit","MenuEdit",...} goes to the bar, while
            // {"MenuEdit","MenuChannel",...} goes to the MenuEdit items.
            if (row.name && menu == QLatin1String(row.name))
                expectedBar << entryText(menu, caption, {});
            else
                expected[menu] << entryText(QLatin1String(row.name), caption, row.shortcut);
        }

        QStringList shownBar;
        // The window is walked in its own action order, so a reordered or renamed menu changes the
        // joined text and fails the comparison.
        const auto top = window.menuBar()->actions();
        for (QAction* action : top) {
            QMenu* menu = action->menu();
            // Every top-level action must carry a submenu; a plain action in the menu bar fails
            // here.
            QVERIFY(menu);
            shownBar << entryText(menu->objectName(), action->text(), {});
            QStringList shown;
            const auto items = menu->actions();
            for (QAction* item : items)
                shown << entryText(item->isSeparator() ? QString() : item->objectName(),
                                   item->text(), item->shortcut());
            // Each menu is compared as one newline-joined string, so a failure prints the whole
            // list. A menu absent from the table is compared with an empty list, because value()
            // returns a default, and therefore fails.
            QCOMPARE(shown.join(QLatin1Char('\n')), expected.value(menu->objectName()).join(QLatin1Char('\n')));
        }
        // Checked after the item loop, so menus missing from the bar are caught here even when
        // every menu shown matched.
        QCOMPARE(shownBar, expectedBar);
    }
};
KORVA_TEST(MenuTableTest);

#include "menu_table_test.moc"
