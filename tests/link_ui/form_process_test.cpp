// The serial window with a scripted radio behind its port: what it shows, what it leaves
// in the globals, and which pages it refreshes.
#include "link/ui/form_process.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include "core/default_image.h"
#include "core/radio_image.h"
#include "support/doubles.h"
#include "support/recording_workbench.h"
#include "support/scripted_radio.h"
#include "support/test_registry.h"

namespace {

// Looks up a named child of type T anywhere under the form. A missing name stops the whole run
// through qFatal rather than returning null, so callers can use the result directly.
template <typename T>
T* control(QWidget& form, const char* name) {
    T* found = form.findChild<T*>(QString::fromLatin1(name));
    if (!found) qFatal("no control %s", name);
    return found;
}

}  // namespace

// Runs FormProcess against ScriptedPort, a port double handed out by the serial-port factory. Each
// test then reads back three things: the window's controls, the global state, and what the port
// saw written.
class FormProcessTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before every test function. It makes fresh doubles, sets English text by default, and
    // installs a factory that gives each new window a ScriptedPort while keeping a raw pointer to
    // it in port.
    void init() {
        doubles = new ScopedDoubles;
        globalState().EnglishMode = true;
        port = nullptr;
        // port is set only when a window asks the factory for a port, which happens while
        // FormProcess is constructed. That is why every test touches port only after creating the
        // form.
        platform::setSerialPortFactory([this]() {
            auto made = std::make_unique<ScriptedPort>();
            port = made.get();
            return std::unique_ptr<SerialPort>(std::move(made));
        });
    }
    // The factory is cleared before the doubles are deleted, so no later test can be handed a
    // ScriptedPort through this test's lambda and its captured this pointer.
    void cleanup() {
        platform::setSerialPortFactory(nullptr);
        delete doubles;
    }

    // Each row pairs a direction and a language with the exact caption, action text, cancel text
    // and progress label that the fresh window must show. The Chinese cancel text carries its own
    // ampersand mnemonic.
    void loadShowsTheDirectionInTheLanguage_data() {
        QTest::addColumn<bool>("read");
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<QString>("progress");
        QTest::newRow("read, English") << true << true << "Read data from radio"
                                       << "Read"
                                       << "&Cancel"
                                       << "Complete:0%";
        QTest::newRow("write, English") << false << true << "Write data from radio"
                                        << "Write"
                                        << "&Cancel"
                                        << "Complete:0%";
        QTest::newRow("read, Chinese") << true << false << "从对讲机读取数据"
                                       << "读取"
                                       << "取消(&C)"
                                       << "完成进度:0%";
        QTest::newRow("write, Chinese") << false << false << "向对讲机写入数据"
                                        << "写入"
                                        << "取消(&C)"
                                        << "完成进度:0%";
    }
    // Checks the window before any transfer starts: only the matching action button shows,
    // progress is zero, the outcome box is disabled, and the password controls are hidden. The
    // port has already been made but is still closed, set to 9600,N,8,1.
    void loadShowsTheDirectionInTheLanguage() {
        QFETCH(bool, read);
        QFETCH(bool, english);
        QFETCH(QString, caption);
        QFETCH(QString, button);
        QFETCH(QString, cancel);
        QFETCH(QString, progress);
        globalState().EnglishMode = english;
        globalState().TransferIsRead = read;
        FormProcess form;
        form.show();
        QCOMPARE(form.windowTitle(), caption);
        auto* action = control<QPushButton>(form, read ? "CommandRead" : "CommandWrite");
        auto* other = control<QPushButton>(form, read ? "CommandWrite" : "CommandRead");
        QVERIFY(action->isVisible());
        QVERIFY(!other->isVisible());
        QCOMPARE(action->text(), button);
        QCOMPARE(control<QPushButton>(form, "CommandCancel")->text(), cancel);
        QCOMPARE(control<QLabel>(form, "LabelProcess")->text(), progress);
        QCOMPARE(control<QProgressBar>(form, "ProgressBar1")->value(), 0);
        QVERIFY(!control<QLineEdit>(form, "TextShow")->isEnabled());
        // The password controls exist even when the window hides them, so only their visibility is
        // tested here.
        for (const char* hidden : {"TextPassword", "LabelPassword", "TextNewPassword",
                                   "LabelNewPassword", "CheckNewPassword"})
            QVERIFY2(!form.findChild<QWidget*>(QString::fromLatin1(hidden))->isVisible(), hidden);
        // The factory has already run during construction, so the port exists; opening it waits
        // for the action button.
        QVERIFY(port && !port->isOpen());
        QCOMPARE(port->settings, QStringLiteral("9600,N,8,1"));
    }

    // Focus arrives only after the window manager activates the window. The test therefore waits
    // for activation and then polls with QTRY_COMPARE instead of checking once.
    void actionButtonTakesTheFocus() {
        globalState().TransferIsRead = true;
        FormProcess form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        QTRY_COMPARE(QApplication::focusWidget(),
                     static_cast<QWidget*>(control<QPushButton>(form, "CommandRead")));
    }

    // Enter starts the transfer (the visible action button is the default one); the empty
    // outcome box is not shown.
    void enterStartsTheTransfer_data() {
        QTest::addColumn<bool>("read");
        QTest::newRow("read") << true;
        QTest::newRow("write") << false;
    }
    // The key press is sent to the window, not to the button, so a single recorded click proves
    // the visible action button is the default one. The disabled button and the open port show
    // that the transfer began within the key press itself.
    void enterStartsTheTransfer() {
        QFETCH(bool, read);
        globalState().TransferIsRead = read;
        FormProcess form;
        form.show();
        form.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        // Before any transfer the outcome box is not shown at all.
        QVERIFY(!control<QLineEdit>(form, "TextShow")->isVisible());
        auto* action = control<QPushButton>(form, read ? "CommandRead" : "CommandWrite");
        QVERIFY(action->isDefault());
        QSignalSpy clicked(action, &QPushButton::clicked);
        QTest::keyClick(&form, Qt::Key_Return);
        QCOMPARE(clicked.size(), 1);
        QVERIFY(!action->isEnabled());  // the transfer is running
        QVERIFY(port->isOpen());
    }

    // Ticking the box enables the new-password field and unticking disables it again. The window
    // is never shown, so only the enabled state is checked.
    void newPasswordFieldFollowsItsBox() {
        globalState().NewPasswordPending = false;
        FormProcess form;
        auto* box = control<QCheckBox>(form, "CheckNewPassword");
        auto* field = control<QLineEdit>(form, "TextNewPassword");
        QVERIFY(!box->isChecked());
        QVERIFY(!field->isEnabled());
        box->click();
        QVERIFY(field->isEnabled());
        box->click();
        QVERIFY(!field->isEnabled());
    }

    // A full read from the scripted radio: the image arrives byte for byte, the window accepts
    // itself, the open pages are rebuilt, and the transfer flags are cleared.
    void readRefreshesThePagesAndKeepsTheBandExtension() {
        ScopedWorkbench bench;
        GlobalState& state = globalState();
        state.TransferIsRead = true;
        state.OptionPageOpen = true;
        state.BandLowerMHz = 136;  // the band shown before the read
        FormProcess form;
        auto& memory = port->radio.memory;
        // Filling with 0x5A gives a recognisable image. The model record and the band-extension
        // byte are then planted so the band analysis has something to find.
        memory.fill(0x5A);
        const auto record = modelRecord(false, 147);  // UHF 400-480
        std::copy(record.begin(), record.end(), memory.begin() + image::kModelRecord);
        memory[option::kBandExtension] = 1;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        // The click opens the port and starts the read. The scripted radio replies only when
        // pumped, so finished can arrive only after pump.
        control<QPushButton>(form, "CommandRead")->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Read data from radio"));
        port->pump();
        QVERIFY(finished.wait(2000));

        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QVERIFY(!form.isVisible());
        QVERIFY(state.RadioImage == memory);
        QCOMPARE(control<QLineEdit>(form, "TextShow")->text(), QStringLiteral("Read Data OK"));
        QCOMPARE(control<QLabel>(form, "LabelProcess")->text(), QStringLiteral("Complete:100%"));
        QCOMPARE(control<QProgressBar>(form, "ProgressBar1")->value(),
                 control<QProgressBar>(form, "ProgressBar1")->maximum());
        // With OptionPageOpen set, exactly three analyses run in this order, ending with the
        // option page; compare AnalyseKeySetting when the key page is open.
        QCOMPARE(bench.workbench.calls,
                 (QStringList{"AnalyseModel", "AnalyseChannelInformation", "AnalyseOption"}));
        // The upper band edge of 480 comes from the planted UHF record. With the extension byte
        // set to 1, the test expects a working top of 520, which is 40 above the band edge.
        QCOMPARE(state.BandUpperMHz, 480);
        QCOMPARE(state.WorkingUpperMHz, 520);
        // Even after a successful read, TransferIsRead is turned back to write and
        // TransferSucceeded does not stay set once the window has finished.
        QVERIFY(!state.TransferIsRead);
        QVERIFY(!state.TransferSucceeded);
        QVERIFY(!port->isOpen());
        QVERIFY(doubles->messages.shown.isEmpty());
    }

    // A write with a pending new password. The password travels inside a frame sent to the radio,
    // while the globals keep the old password, the new one and the pending flag untouched, and no
    // page is refreshed.
    void writeCarriesTheNewPasswordAndKeepsThePasswords() {
        ScopedWorkbench bench;
        GlobalState& state = globalState();
        state.TransferIsRead = false;
        state.ProgramPassword = QStringLiteral("123");
        state.NewPassword = QStringLiteral("AB");
        state.NewPasswordPending = true;
        const auto record = modelRecord(false, 147);
        // Only the model record is planted into the globals' image, so the image names the same
        // UHF model used elsewhere in these tests.
        std::copy(record.begin(), record.end(), state.RadioImage.begin() + image::kModelRecord);
        FormProcess form;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        control<QPushButton>(form, "CommandWrite")->click();
        QCOMPARE(form.windowTitle(), QStringLiteral("Write data into radio"));
        // While the write runs, the new-password box is locked, so the choice cannot change in the
        // middle of a transfer.
        QVERIFY(!control<QCheckBox>(form, "CheckNewPassword")->isEnabled());
        port->pump();
        QVERIFY(finished.wait(2000));

        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(control<QLineEdit>(form, "TextShow")->text(), QStringLiteral("Write Data OK"));
        // 0x2F0 / 16 = 47, so the block at 0x2F0 is the 47th sixteen-byte block. Its frame sits
        // three entries further along the written list, at index 50.
        const QByteArray frame = port->written[3 + 0x2F0 / 16];
        // The first ten bytes are a four-byte prefix followed by the new password "AB", padded
        // with four 0xFF bytes.
        QCOMPARE(frame.mid(0, 10), QByteArray("W\x02\xF0\x10"
                                              "AB\xFF\xFF\xFF\xFF",
                                              10));
        QVERIFY(bench.workbench.calls.isEmpty());
        QCOMPARE(state.ProgramPassword, QStringLiteral("123"));
        QCOMPARE(state.NewPassword, QStringLiteral("AB"));
        QVERIFY(state.NewPasswordPending);
        QVERIFY(!state.TransferIsRead);
    }

    // The final text of a write tells how the read-back went: "Write Data OK" only when none
    // ran or it found the data written.
    void finalTextTellsTheVerifyOutcome_data() {
        QTest::addColumn<bool>("verify");
        QTest::addColumn<int>("fault");  // 0 none, 1 a corrupted byte, 2 another radio answers
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("text");
        QTest::newRow("no verify") << false << 1 << true << QStringLiteral("Write Data OK");
        QTest::newRow("verified") << true << 0 << true << QStringLiteral("Write Data OK");
        QTest::newRow("differs") << true << 1 << true << QStringLiteral("Write verify failed");
        QTest::newRow("not verified") << true << 2 << true << QStringLiteral("Write not verified");
        QTest::newRow("differs, Chinese") << true << 1 << false << QStringLiteral("写频校验失败");
        QTest::newRow("not verified, Chinese")
            << true << 2 << false << QStringLiteral("写频未校验");
        QTest::newRow("verified, Chinese") << true << 0 << false << QStringLiteral("写频成功");
    }
    void finalTextTellsTheVerifyOutcome() {
        QFETCH(bool, verify);
        QFETCH(int, fault);
        QFETCH(bool, english);
        QFETCH(QString, text);
        ScopedWorkbench bench;
        GlobalState& state = globalState();
        state.EnglishMode = english;
        state.TransferIsRead = false;
        // VerifyAfterWrite is read from the settings double; the "no verify" row relies on leaving
        // it unset.
        if (verify) doubles->settings.values.insert(QStringLiteral("VerifyAfterWrite"), "True");
        const auto record = modelRecord(false, 147);
        std::copy(record.begin(), record.end(), state.RadioImage.begin() + image::kModelRecord);
        FormProcess form;
        // Both faults are set on the radio only after the window exists, because port is created
        // by the window's constructor.
        if (fault == 1) port->radio.corrupt.insert(0x35, 0x01);
        if (fault == 2) port->radio.otherModelAfterEnds = 1;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        control<QPushButton>(form, "CommandWrite")->click();
        port->pump();
        // This wait is longer than the two seconds used elsewhere because a verified write also
        // reads the data back.
        QVERIFY(finished.wait(5000));
        // Every row, including a failed or missing verification, ends Accepted; only the outcome
        // text differs between them.
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
        QCOMPARE(control<QLineEdit>(form, "TextShow")->text(), text);
    }

    // dropBlock 3 stalls the read at the block at 0x30, so the window is still waiting with an
    // open port when Cancel is pressed.
    void cancelDuringTheTransferSendsNoEnd() {
        ScopedWorkbench bench;
        globalState().TransferIsRead = true;
        FormProcess form;
        port->radio.dropBlock = 3;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        control<QPushButton>(form, "CommandRead")->click();
        port->pump();
        QVERIFY(port->isOpen());
        control<QPushButton>(form, "CommandCancel")->click();
        // Cancel finishes the dialog at once as Rejected. The port is closed without the final 'E'
        // and no page is refreshed.
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QVERIFY(!port->isOpen());
        QVERIFY(!port->written.contains(QByteArray(1, 'E')));
        QVERIFY(!globalState().TransferIsRead);
        QVERIFY(!globalState().TransferSucceeded);
        QVERIFY(bench.workbench.calls.isEmpty());
        // A short wait after finishing would catch any timer that emits finished a second time.
        QTest::qWait(20);  // no timer left to fire
        QCOMPARE(finished.size(), 1);
        QVERIFY(doubles->messages.shown.isEmpty());
    }

    // The end of a read: Cancel, Escape or the close box during the radio's pause after the
    // final 'E' or before the closing tick completes the read (image, band, pages and the
    // message agree); the same while the last block is still awaited leaves everything as
    // it was.
    void closingAtTheEndOfARead_data() {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("atTheEnd");
        // Each of the three ways of closing is tried at both moments: after the final 'E' and
        // before the last block.
        for (const char* how : {"Cancel", "Escape", "close box"}) {
            QTest::addRow("%s after the final E", how) << QString::fromLatin1(how) << true;
            QTest::addRow("%s before the last block", how) << QString::fromLatin1(how) << false;
        }
    }
    void closingAtTheEndOfARead() {
        QFETCH(QString, how);
        QFETCH(bool, atTheEnd);
        ScopedWorkbench bench;
        GlobalState& state = globalState();
        state.TransferIsRead = true;
        state.KeyPageOpen = true;
        // The globals start from the default UHF image and are analysed so BandName reads UHF.
        // This gives a known starting state to compare with on the abandoned path.
        state.RadioImage = defaultImage();  // UHF 400-480
        analyseModel(state);
        const ImageBytes before = state.RadioImage;
        FormProcess form;
        auto& memory = port->radio.memory;
        // The radio holds a VHF image, so a completed read shows as the band changing from UHF to
        // VHF.
        memory.fill(0x11);
        const auto record = modelRecord(true, 4);  // VHF 150-174
        std::copy(record.begin(), record.end(), memory.begin() + image::kModelRecord);
        // kSize / 16 - 1 is the index of the last sixteen-byte block. Dropping it leaves the read
        // exactly one block short of the end.
        if (!atTheEnd) port->radio.dropBlock = image::kSize / 16 - 1;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        control<QPushButton>(form, "CommandRead")->click();
        port->pump();  // the whole exchange, up to the closing pause or the missing block
        // The final 'E' is on the wire only when the last block arrived. In both cases the window
        // is still open at this point.
        QCOMPARE(port->written.contains(QByteArray(1, 'E')), atTheEnd);
        QVERIFY(finished.isEmpty());

        if (how == QLatin1String("Cancel"))
            control<QPushButton>(form, "CommandCancel")->click();
        else if (how == QLatin1String("Escape"))
            QTest::keyClick(&form, Qt::Key_Escape);
        else
            form.close();

        QCOMPARE(finished.size(), 1);
        QVERIFY(!form.isVisible());
        // At the end, closing completes the read instead of abandoning it. Because KeyPageOpen is
        // set, AnalyseKeySetting is the third refresh.
        if (atTheEnd) {
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Accepted));
            QVERIFY(state.RadioImage == memory);
            QCOMPARE(state.BandName, QStringLiteral("VHF"));
            QCOMPARE(state.BandUpperMHz, 174);
            QCOMPARE(bench.workbench.calls, (QStringList{"AnalyseModel", "AnalyseChannelInformation",
                                                         "AnalyseKeySetting"}));
            QCOMPARE(control<QLineEdit>(form, "TextShow")->text(), QStringLiteral("Read Data OK"));
        } else {
            QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
            QVERIFY(state.RadioImage == before);
            QCOMPARE(state.BandName, QStringLiteral("UHF"));
            QVERIFY(bench.workbench.calls.isEmpty());
            QVERIFY(control<QLineEdit>(form, "TextShow")->text().isEmpty());
        }
        QVERIFY(!port->isOpen());
        QVERIFY(!state.TransferIsRead);
        QVERIFY(!state.TransferSucceeded);
        // Waiting past kCloseAfterSuccessMs lets the closing tick fire if it were still armed.
        // finished stays at one and no further analysis runs.
        QTest::qWait(radiolink::kCloseAfterSuccessMs + 50);  // the closing tick finds nothing left
        QCOMPARE(finished.size(), 1);
        QCOMPARE(bench.workbench.calls.size(), atTheEnd ? 3 : 0);
        QVERIFY(doubles->messages.shown.isEmpty());
    }

    // Progress reaches the window only from the event loop, after the link has sent its
    // next frame: nothing paints while replies are handled, and a run of reports shows as
    // one update with the latest figures.
    void progressIsPaintedFromTheEventLoop() {
        // Counts Paint events on the widgets it watches. Returning false lets every event through,
        // so painting itself is unaffected.
        struct PaintCounter : QObject {
            int paints = 0;
            bool eventFilter(QObject*, QEvent* event) override {
                if (event->type() == QEvent::Paint) ++paints;
                return false;
            }
        };
        globalState().TransferIsRead = true;
        FormProcess form;
        // dropBlock 32 stalls the read at 32 × 16 = 0x200, so the last report carries 50%.
        port->radio.dropBlock = 32;  // the read waits for the block at 0x200
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCoreApplication::processEvents();
        auto* bar = control<QProgressBar>(form, "ProgressBar1");
        auto* label = control<QLabel>(form, "LabelProcess");
        PaintCounter counter;
        bar->installEventFilter(&counter);
        label->installEventFilter(&counter);
        control<QPushButton>(form, "CommandRead")->click();
        port->pump();  // 32 blocks in, each reported to the window
        // Right after pump the label and the bar are unchanged and unpainted, because the reports
        // made while replies were handled have not yet been applied.
        QCOMPARE(counter.paints, 0);
        QCOMPARE(label->text(), QStringLiteral("Complete:0%"));
        QCOMPARE(bar->value(), 0);
        // Once the event loop runs, the latest figures appear at once: 50% on the label and half
        // the bar's maximum.
        QTRY_COMPARE(label->text(), QStringLiteral("Complete:50%"));
        QCOMPARE(bar->value(), bar->maximum() / 2);
        QTRY_VERIFY(counter.paints > 0);
        // The bar and the label once each, and perhaps once more for the window's own
        // relayout after the click: never once per block.
        QVERIFY2(counter.paints <= 4, qPrintable(QString::number(counter.paints)));
        // Rejecting ends the stalled read before the form goes out of scope.
        form.reject();
    }

    // Closing a window that never started a transfer still sets TransferIsRead to false, so the
    // next window opens for writing. The program password is left alone.
    void closingUnstartedLeavesAWriteForTheNextOpener() {
        GlobalState& state = globalState();
        state.TransferIsRead = true;
        state.ProgramPassword = QStringLiteral("9");
        {
            FormProcess form;
            form.show();
            form.close();
        }
        QVERIFY(!state.TransferIsRead);
        QVERIFY(!state.TransferSucceeded);
        QCOMPARE(state.ProgramPassword, QStringLiteral("9"));
        FormProcess next;
        // next is never shown, so isVisibleTo reports what would be visible once the window is
        // shown.
        QVERIFY(control<QPushButton>(next, "CommandWrite")->isVisibleTo(&next));
    }

    // The port refuses to open with NoDevice on port 70. Clicking Read shows exactly one message
    // naming COM70, and the window finishes Rejected.
    void portThatDoesNotOpenClosesTheWindow() {
        globalState().TransferIsRead = true;
        FormProcess form;
        // These are set after construction because port exists only then; the port is opened on
        // the click, not when the window is built.
        port->openSucceeds = false;
        port->failure.cause = SerialOpenCause::NoDevice;
        port->failure.portNumber = 70;
        QSignalSpy finished(&form, &QDialog::finished);
        form.show();
        control<QPushButton>(form, "CommandRead")->click();
        QVERIFY(finished.wait(1000));
        QCOMPARE(finished.first().first().toInt(), int(QDialog::Rejected));
        QCOMPARE(doubles->messages.shown.size(), 1);
        QVERIFY(doubles->messages.shown[0].text.startsWith(
            QStringLiteral("Please reselect COM port!\nCOM70 has no device.")));
    }

private:
    // Recreated in init and deleted in cleanup, so each test starts with fresh settings and fresh
    // message records.
    ScopedDoubles* doubles = nullptr;
    // Set by the factory lambda and never deleted here.
    ScriptedPort* port = nullptr;
};
KORVA_TEST(FormProcessTest);

#include "form_process_test.moc"
