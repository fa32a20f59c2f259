// The channel windows inside the running main window: the editor is an MDI child like the
// pages, the main window's shortcuts reach past it, and an edit still being typed never
// lands in an image that File New, File Open or a model change puts in place.
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>

#include "channels/channel_records.h"
#include "channels/ui/form_channel_edit.h"
#include "channels/ui/form_channel_information.h"
#include "core/data_files.h"
#include "core/default_image.h"
#include "core/ui/page_window.h"
#include "core/workbench.h"
#include "shell/mdi_form_main.h"
#include "shell_fixture.h"
#include "support/test_registry.h"

namespace {

FormChannelInformation* channelPage(MDIFormMain& window) {
    return window.findChild<FormChannelInformation*>();
}

// Clicks the receive cell of channel 1 and types a frequency without committing it.
void typeIntoFirstChannel(MDIFormMain& window, const QString& text) {
    FormChannelInformation* page = channelPage(window);
    auto* grid = page->findChild<QTableWidget*>(QStringLiteral("MSHFlexGridChannel"));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier,
                      page->cellRect(1, 1).center());
    auto* text1 = page->findChild<QLineEdit*>(QStringLiteral("Text1"));
    QTRY_VERIFY(text1->isVisible() && text1->hasFocus());
    QTest::keyClicks(text1, text);
}

}  // namespace

class ChannelWindowsTest : public QObject {
    Q_OBJECT
private slots:
    void editorIsAChildOfTheMainWindow() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        auto* button =
            channelPage(window)->findChild<QPushButton*>(QStringLiteral("CommandChannelEdit"));
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
        FormChannelEdit* editor = nullptr;
        QTRY_VERIFY((editor = window.findChild<FormChannelEdit*>()) != nullptr);
        auto* frame = qobject_cast<QMdiSubWindow*>(editor->parentWidget());
        QVERIFY(frame);
        QVERIFY(window.mdiArea()->subWindowList().contains(frame));
        QTRY_COMPARE(window.mdiArea()->activeSubWindow(), frame);

        // Ctrl+W from a field of the editor writes to the radio and closes nothing.
        auto* rx = editor->findChild<QLineEdit*>(QStringLiteral("TextRxFreq"));
        rx->setFocus();
        QTRY_VERIFY(rx->hasFocus());
        QString shown;
        closeNextModal(&shown);
        QTest::keyClick(rx, Qt::Key_W, Qt::ControlModifier);
        QTRY_COMPARE(shown, QStringLiteral("FormProcess"));
        QVERIFY(window.findChild<FormChannelEdit*>() == editor);

        // F1 in the editor opens the editor's own help topic.
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        rx->setFocus();
        QTRY_VERIFY(rx->hasFocus());
        QTest::keyClick(rx, Qt::Key_F1);
        QTRY_VERIFY(!fixture.doubles.help.topics.isEmpty());
        QVERIFY2(fixture.doubles.help.topics.last().endsWith(QStringLiteral("/HTML/chEdit.htm")),
                 qPrintable(fixture.doubles.help.topics.last()));
    }

    void typedEditStaysWithTheReplacedImage_data() {
        QTest::addColumn<QString>("command");
        QTest::newRow("File New") << "MenuNew";
        QTest::newRow("File Open") << "MenuOpen";
    }
    void typedEditStaysWithTheReplacedImage() {
        QFETCH(QString, command);
        MainWindowFixture fixture;
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;

        // A data file holding the factory image: every channel empty.
        const QString path = fixture.folder.filePath(QStringLiteral("empty.rdat"));
        QString reason;
        QVERIFY2(writeDataFile(path, defaultImage(), defaultSoftwareRecord(), reason),
                 qPrintable(reason));
        fixture.doubles.files.answers << FileChoice{path, QStringLiteral("empty.rdat")};

        typeIntoFirstChannel(window, QStringLiteral("462.5"));
        window.findChild<QAction*>(command)->trigger();

        QTRY_VERIFY(channelPage(window) != nullptr);
        QVERIFY(ChannelIsEmpty(globalState().RadioImage, 0));
        if (command == QLatin1String("MenuOpen"))
            QVERIFY(globalState().RadioImage == defaultImage());
    }

    // The channel editor left open with the channel page closed, a receive frequency typed
    // into it and the field not left: every command that saves, sends or replaces the
    // image commits it first, into the image it was typed for.
    void editorEditWithThePageClosed_data() {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("kept");  // the image afterwards holds the typed channel
        QTest::newRow("File Save") << "MenuSave" << true;
        QTest::newRow("File Save As") << "MenuSaveAs" << true;
        QTest::newRow("Write") << "MenuWrite" << true;
        QTest::newRow("File New") << "MenuNew" << false;
        QTest::newRow("File Open") << "MenuOpen" << false;
        QTest::newRow("model change") << "MenuModelInformation" << false;
        QTest::newRow("language change") << "MenuLanguage" << true;
    }
    void editorEditWithThePageClosed() {
        QFETCH(QString, command);
        QFETCH(bool, kept);
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        GlobalState& state = globalState();

        // The file to open holds the factory image; the file to save is a new one.
        const QString opened = fixture.folder.filePath(QStringLiteral("empty.rdat"));
        QString reason;
        QVERIFY2(writeDataFile(opened, defaultImage(), defaultSoftwareRecord(), reason),
                 qPrintable(reason));
        const QString saved = fixture.folder.filePath(QStringLiteral("saved.rdat"));
        fixture.doubles.files.answers
            << FileChoice{command == "MenuOpen" ? opened : saved, QStringLiteral("x.rdat")};

        QTest::mouseClick(
            channelPage(window)->findChild<QPushButton*>(QStringLiteral("CommandChannelEdit")),
            Qt::LeftButton);
        FormChannelEdit* editor = nullptr;
        QTRY_VERIFY((editor = window.findChild<FormChannelEdit*>()) != nullptr);
        QTest::mouseClick(
            channelPage(window)->findChild<QPushButton*>(QStringLiteral("CommandClose")),
            Qt::LeftButton);
        QVERIFY(!state.ChannelPageOpen);
        QTRY_VERIFY(channelPage(window) == nullptr);
        QCOMPARE(editor->shownChannel(), 1);
        auto* rx = editor->findChild<QLineEdit*>(QStringLiteral("TextRxFreq"));
        window.mdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(editor->parentWidget()));
        rx->setFocus();
        QTRY_VERIFY(rx->hasFocus());
        QTest::keyClicks(rx, QStringLiteral("462.5"));
        QVERIFY(ChannelIsEmpty(state.RadioImage, 0));

        bool sentTyped = false;
        if (command == "MenuWrite") {
            onNextModal([&sentTyped](QWidget* process) {
                sentTyped = !ChannelIsEmpty(globalState().RadioImage, 0);
                process->close();
            });
        } else if (command == "MenuModelInformation") {
            fixture.doubles.messages.answers << BoxAnswer::Ok;
            onNextModal([](QWidget* dialog) {
                dialog->findChild<QComboBox*>(QStringLiteral("ComboArea"))->setCurrentIndex(4);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                                  Qt::LeftButton);
            });
        } else if (command == "MenuLanguage") {
            onNextModal([](QWidget* dialog) {
                auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ComboLanguage"));
                list->setCurrentIndex(list->currentIndex() == 0 ? 1 : 0);
                QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("CommandOK")),
                                  Qt::LeftButton);
            });
        }
        window.findChild<QAction*>(command)->trigger();
        QTRY_VERIFY(channelPage(window) != nullptr || command == "MenuSave" ||
                    command == "MenuSaveAs" || command == "MenuWrite");

        QCOMPARE(!ChannelIsEmpty(state.RadioImage, 0), kept);
        if (kept)
            QCOMPARE(ShownFrequencyText(state.RadioImage, 16, QStringLiteral(".")),
                     QStringLiteral("462.50000"));
        if (command == "MenuOpen") QVERIFY(state.RadioImage == defaultImage());
        if (command == "MenuWrite") QVERIFY(sentTyped);
        if (command == "MenuSave" || command == "MenuSaveAs") {
            QByteArray bytes;
            QVERIFY2(readDataFile(saved, bytes, reason), qPrintable(reason));
            ImageBytes image;
            SoftwareRecord record;
            QVERIFY(decodeDataFile(bytes, image, record));
            QCOMPARE(ShownFrequencyText(image, 16, QStringLiteral(".")),
                     QStringLiteral("462.50000"));
        }
    }

    // A page closed and opened again before Qt has deleted the closed one: the new page
    // keeps its open flag and its Window-menu entry when the old one finally goes.
    void pageReopenedBeforeTheClosedOneIsDeleted_data() {
        QTest::addColumn<QString>("menu");
        QTest::addColumn<int>("id");
        QTest::newRow("channel page") << "MenuChannel" << 1000;
        QTest::newRow("function setup") << "MenuOption" << 1001;
        QTest::newRow("key setting") << "MenuKey" << 1002;
    }
    void pageReopenedBeforeTheClosedOneIsDeleted() {
        QFETCH(QString, menu);
        QFETCH(int, id);
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        bool GlobalState::*flag = id == 1000   ? &GlobalState::ChannelPageOpen
                                  : id == 1001 ? &GlobalState::OptionPageOpen
                                               : &GlobalState::KeyPageOpen;
        auto entry = [&window, id] {
            return window.findChild<QAction*>(QStringLiteral("WindowEntry%1").arg(id));
        };
        auto pages = [&window, id] {
            int count = 0;
            for (PageWindow* page : window.findChildren<PageWindow*>())
                if (page->menuId() == id) ++count;
            return count;
        };
        window.findChild<QAction*>(menu)->trigger();
        QPointer<PageWindow> first;
        for (PageWindow* page : window.findChildren<PageWindow*>())
            if (page->menuId() == id) first = page;
        QVERIFY(first);

        // Close clears the flag and the entry at once.
        QTest::mouseClick(first->findChild<QPushButton*>(QStringLiteral("CommandClose")),
                          Qt::LeftButton);
        QVERIFY(!(globalState().*flag));
        QVERIFY(!entry());
        QVERIFY(first);  // not deleted yet

        window.findChild<QAction*>(menu)->trigger();
        QVERIFY(globalState().*flag);
        QVERIFY(entry());
        QTRY_VERIFY(!first);  // the old page goes now
        QVERIFY(globalState().*flag);
        QVERIFY(entry());
        QCOMPARE(pages(), 1);
        // The flag still tells the truth: opening again brings the page forward.
        window.findChild<QAction*>(menu)->trigger();
        QCOMPARE(pages(), 1);
    }
};
KORVA_TEST(ChannelWindowsTest);

#include "channel_windows_test.moc"
