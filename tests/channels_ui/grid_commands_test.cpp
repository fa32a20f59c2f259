// The channel grid's commands without their keys: the context menu (right click and the
// Menu key) with every entry and its key shown, enabled where the key would act, acting on
// the highlighted row; and typing straight into a cell that has an in-place editor.
#include <QContextMenuEvent>
#include <QMenu>

#include "channel_ui_fixture.h"
#include "support/test_registry.h"

using namespace channel_test;
using Col = FormChannelInformation::Column;

namespace {

// Opens the context menu as the mouse or the Menu key would and returns it.
QMenu* openContextMenu(Fixture& f, QContextMenuEvent::Reason reason, int row = 0, int column = 0) {
    QWidget* target = reason == QContextMenuEvent::Mouse ? f.grid()->viewport() : f.grid();
    const QPoint at = reason == QContextMenuEvent::Mouse ? f.page->cellRect(row, column).center()
                                                         : QPoint(0, 0);
    QContextMenuEvent event(reason, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    return f.page->findChild<QMenu*>(QStringLiteral("GridContextMenu"));
}

// "name: caption [key] (off)" for each entry, "----" for a separator.
QStringList entries(const QMenu* menu) {
    QStringList shown;
    const auto actions = menu->actions();
    for (const QAction* action : actions) {
        if (action->isSeparator()) {
            shown << QStringLiteral("----");
            continue;
        }
        QString text = action->objectName() + QStringLiteral(": ") + action->text();
        if (!action->shortcut().isEmpty())
            text += QStringLiteral(" [%1]").arg(action->shortcut().toString());
        if (!action->isEnabled()) text += QStringLiteral(" (off)");
        shown << text;
    }
    return shown;
}

QAction* entry(QMenu* menu, const char* name) {
    return menu->findChild<QAction*>(QLatin1String(name));
}

}  // namespace

class GridCommandsTest : public QObject {
    Q_OBJECT
private slots:
    // On an empty channel the copy dialogs would do nothing: they are off.
    void contextMenuEntriesInBothLanguages_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<int>("row");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("English, a channel in use")
            << true << 2
            << QStringList{"MenuChannelEdit: Channel &Edit [F11]",
                           "MenuInsertChannel: &Insert Channel [Shift+F9]",
                           "MenuDeleteChannel: &Delete Channel [Shift+F10]",
                           "MenuChannelCopy: Channel Cop&y... [Shift+F3]",
                           "MenuFrequencyCopy: Fre&quency Copy... [Shift+F4]",
                           "MenuToneCopy: C&TCSS/DCS Copy... [Shift+F5]",
                           "----",
                           "MenuCopyChannels: C&opy Channels [Ctrl+C]",
                           "MenuPasteChannels: &Paste Channels [Ctrl+V]"};
        QTest::newRow("Chinese, an empty channel")
            << false << 5
            << QStringList{"MenuChannelEdit: 信道编辑(&E) [F11]",
                           "MenuInsertChannel: 插入信道(&I) [Shift+F9]",
                           "MenuDeleteChannel: 删除信道(&D) [Shift+F10]",
                           "MenuChannelCopy: 信道复制(&Y)... [Shift+F3] (off)",
                           "MenuFrequencyCopy: 频率复制(&Q)... [Shift+F4] (off)",
                           "MenuToneCopy: 亚音复制(&T)... [Shift+F5] (off)",
                           "----",
                           "MenuCopyChannels: 复制信道(&O) [Ctrl+C]",
                           "MenuPasteChannels: 粘贴信道(&P) [Ctrl+V]"};
    }
    void contextMenuEntriesInBothLanguages() {
        QFETCH(bool, english);
        QFETCH(int, row);
        QFETCH(QStringList, expected);
        Fixture f(english);
        putChannel(2, {46255000, 46255000});
        f.openPage();
        QMenu* menu = openContextMenu(f, QContextMenuEvent::Mouse, row, Col::kColPower);
        QVERIFY(menu);
        QVERIFY(menu->isVisible());
        QCOMPARE(entries(menu), expected);
        // The keys are the grid's own: the menu only shows them.
        QCOMPARE(entry(menu, "MenuDeleteChannel")->shortcutContext(), Qt::WidgetShortcut);
        menu->close();
    }

    // A receive frequency without a transmit one: CTCSS/DCS Copy would do nothing.
    void toneCopyNeedsATransmitFrequency() {
        Fixture f;
        putChannel(3, {46255000, -1});
        f.openPage();
        QMenu* menu = openContextMenu(f, QContextMenuEvent::Mouse, 3, Col::kColRx);
        QVERIFY(entry(menu, "MenuFrequencyCopy")->isEnabled());
        QVERIFY(!entry(menu, "MenuToneCopy")->isEnabled());
        menu->close();
    }

    // Right click picks the row under the pointer; Delete Channel acts on it.
    void rightClickActsOnTheRowUnderThePointer() {
        Fixture f;
        for (int n = 1; n <= 3; ++n) putChannel(n, {46200000 + n * 10000});
        FormChannelInformation* page = f.openPage();
        QMenu* menu = openContextMenu(f, QContextMenuEvent::Mouse, 2, Col::kColScan);
        QCOMPARE(globalState().SelectedChannel, 2);
        entry(menu, "MenuDeleteChannel")->trigger();
        QCOMPARE(page->cellText(1, Col::kColRx), QStringLiteral("462.10000"));
        QCOMPARE(page->cellText(2, Col::kColRx), QStringLiteral("462.30000"));
        QCOMPARE(page->cellText(3, Col::kColRx), QString());
    }

    // The Menu key opens the menu at the highlighted cell; Insert Channel acts there.
    void menuKeyActsOnTheHighlightedRow() {
        Fixture f;
        for (int n = 1; n <= 3; ++n) putChannel(n, {46200000 + n * 10000});
        FormChannelInformation* page = f.openPage();
        f.clickCell(2, Col::kColPower);
        f.key(Qt::Key_Escape);
        QMenu* menu = openContextMenu(f, QContextMenuEvent::Keyboard);
        QVERIFY(menu);
        QVERIFY(menu->geometry().contains(
            f.grid()->viewport()->mapToGlobal(page->cellRect(2, Col::kColPower).center())));
        entry(menu, "MenuInsertChannel")->trigger();
        QCOMPARE(page->cellText(2, Col::kColRx), QString());
        QCOMPARE(page->cellText(3, Col::kColRx), QStringLiteral("462.20000"));
    }

    // A printable key on a cell with an in-place editor opens it with the key typed.
    void typingOpensTheCellsEditor_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a digit in the receive frequency")
            << int(Col::kColRx) << "462.5" << "462.50000";
        QTest::newRow("a letter in the decode tone") << int(Col::kColDecode) << "D023N" << "D023N";
    }
    void typingOpensTheCellsEditor() {
        QFETCH(int, column);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Fixture f;
        putChannel(1, {44000000, 44000000});
        FormChannelInformation* page = f.openPage();
        f.clickCell(1, column);
        f.key(Qt::Key_Escape);  // the editor closes; the cell stays highlighted
        QCOMPARE(f.focus(), f.grid());
        f.type(typed.left(1));
        QWidget* editor = column == Col::kColRx ? static_cast<QWidget*>(f.text1())
                                                : static_cast<QWidget*>(f.combo1(0));
        QVERIFY(editor->isVisible());
        const QString first = column == Col::kColRx ? f.text1()->text() : f.combo1(0)->currentText();
        QCOMPARE(first, typed.left(1));
        f.type(typed.mid(1));
        f.key(Qt::Key_Return);
        QCOMPARE(page->cellText(1, column), shown);
    }

    // Keys with Ctrl are commands, not text: Ctrl+D still deletes.
    void commandKeysAreNotTyped() {
        Fixture f;
        putChannel(1, {44000000});
        putChannel(2, {44100000});
        FormChannelInformation* page = f.openPage();
        f.clickCell(1, Col::kColRx);
        f.key(Qt::Key_Escape);
        f.key(Qt::Key_D, Qt::ControlModifier);
        QVERIFY(!f.text1()->isVisible());
        QCOMPARE(page->cellText(1, Col::kColRx), QStringLiteral("441.00000"));
    }
};
KORVA_TEST(GridCommandsTest);

#include "grid_commands_test.moc"
