// The settings dialogs, the about box, the splash window and the model dialog through
// their real widgets, with the seams' doubles and a prober that knows which ports exist.
#include <QComboBox>
#include <QLabel>
#include <QMdiArea>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "core/radio_image.h"
#include "core/ui/form_model_information.h"
#include "platform/serial_port.h"
#include "shell/form_com_port.h"
#include "shell/form_language.h"
#include "shell/form_welcome.h"
#include "shell/frm_about.h"
#include "shell/mdi_form_main.h"
#include "shell/port_prober.h"
#include "shell_fixture.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// Stands in for the port prober. tryOpen records every port number it is asked about in `probed`,
// in call order, and succeeds only for numbers placed in `present`, so a test decides which ports
// the dialog lists and can check which ports it tried.
class FakePorts : public PortProber {
public:
    // Port numbers that open. Leaving the set empty makes every probe fail, which gives the dialog
    // an empty list as in okWithNoPortChangesNothing.
    QSet<int> present;
    // Every probe in call order, repeats included; listsTheOpenablePortsAndSelectsThePortInForce
    // expects 99 of them.
    QList<int> probed;
    bool tryOpen(int portNumber) override {
        probed << portNumber;
        return present.contains(portNumber);
    }
};

// Collects the combo box's item texts in index order so a whole list can be compared with one
// QCOMPARE; an empty box gives an empty list.
QStringList entries(const QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i) texts << list->itemText(i);
    return texts;
}

// Left-clicks the push button with this object name. The name must match a QPushButton in the
// dialog, because the result of findChild is passed on unchecked.
void click(QWidget* dialog, const char* button) {
    QTest::mouseClick(dialog->findChild<QPushButton*>(QLatin1String(button)), Qt::LeftButton);
}

// Reads a label's text by object name and dereferences the lookup directly, so the label must
// exist.
QString labelText(QWidget* dialog, const char* label) {
    return dialog->findChild<QLabel*>(QLatin1String(label))->text();
}

// Copies the record that modelRecord builds for the given model flag and band code into the global
// image at image::kModelRecord. A dialog opened afterwards reads that model and band. For example,
// setModelRecord(false, 51) gives the UHF 440-480MHz record that switchingTheModelResetsTheBand
// starts from.
void setModelRecord(bool vhf, uint8_t code) {
    const auto record = modelRecord(vhf, code);
    std::copy(record.begin(), record.end(), globalState().RadioImage.begin() + image::kModelRecord);
}

}  // namespace

class PortDialogTest : public QObject {
    Q_OBJECT
private slots:
    // inForce is the port number in global state before the dialog loads. selected is the entry
    // shown afterwards, and adopted is ComPortNumber after loading. In the second row port 3 is
    // not among the present ports {1, 4}, so COM1 is shown and 1 replaces 3 in global state.
    void listsTheOpenablePortsAndSelectsThePortInForce_data() {
        QTest::addColumn<int>("inForce");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("adopted");
        QTest::newRow("port in the list") << 4 << "COM4 (/dev/ttyUSB3)" << 4;
        QTest::newRow("port not in the list: the first is adopted")
            << 3 << "COM1 (/dev/ttyUSB0)" << 1;
    }
    void listsTheOpenablePortsAndSelectsThePortInForce() {
        QFETCH(int, inForce);
        QFETCH(QString, selected);
        QFETCH(int, adopted);
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        globalState().ComPortNumber = inForce;
        FakePorts ports;
        ports.present = {1, 4};
        FormComPort dialog(ports);
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort"));

        // The probing happens in the constructor, before show(). Exactly 99 ports are tried,
        // starting at 1 and ending at 99.
        QCOMPARE(ports.probed.size(), 99);
        QCOMPARE(ports.probed.constFirst(), 1);
        QCOMPARE(ports.probed.constLast(), 99);
        // Only ports that opened become entries, as "COM<n> (<device>)". Without a settings
        // mapping, COM1 shows /dev/ttyUSB0 and COM4 shows /dev/ttyUSB3.
        QCOMPARE(entries(list), (QStringList{"COM1 (/dev/ttyUSB0)", "COM4 (/dev/ttyUSB3)"}));
        QCOMPARE(list->currentText(), selected);
        // The port is adopted while loading, before any button is pressed: the second row expects
        // 1 even though the user has done nothing yet.
        QCOMPARE(globalState().ComPortNumber, adopted);

        // Cancel keeps what the load adopted and writes nothing.
        dialog.show();
        // Cancel after loading keeps the adopted number and makes no settings write.
        click(&dialog, "CommandCancel");
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(globalState().ComPortNumber, adopted);
        QVERIFY(doubles.settings.writes.isEmpty());
    }

    // A "Ports/COM70" settings value names /dev/pts/7 as the device for port 70, and the entry
    // shows that device. Pressing Down moves from COM1 to COM70, and OK then stores 70 in global
    // state together with exactly one settings write, "ComPort" = "70".
    void okMakesTheChosenPortThePortInForce() {
        ScopedDoubles doubles;
        doubles.settings.values.insert(QStringLiteral("Ports/COM70"), QStringLiteral("/dev/pts/7"));
        globalState().ComPortNumber = 1;
        FakePorts ports;
        ports.present = {1, 70};
        FormComPort dialog(ports);
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort"));
        QCOMPARE(entries(list), (QStringList{"COM1 (/dev/ttyUSB0)", "COM70 (/dev/pts/7)"}));
        dialog.show();
        list->setFocus();
        // Port 1 is in force, so COM1 is selected at first and Down reaches index 1, COM70.
        QTest::keyClick(list, Qt::Key_Down);
        click(&dialog, "CommandOK");
        QCOMPARE(globalState().ComPortNumber, 70);
        QCOMPARE(
            doubles.settings.writes,
            (QList<QPair<QString, QString>>{{QStringLiteral("ComPort"), QStringLiteral("70")}}));
    }

    // A USB adapter says what it is; a port the system knows nothing of shows its device only.
    void listsWhatEachAdapterIs() {
        ScopedDoubles doubles;
        globalState().ComPortNumber = 1;
        // FakeSystemFacts supplies the serial device records and the /dev/serial/by-id links the
        // dialog reads. They are installed only around construction, which shows that the entry
        // texts are built in the constructor and kept once the facts are removed.
        FakeSystemFacts facts;
        SerialDeviceInfo cable;
        cable.device = QStringLiteral("/dev/ttyUSB0");
        cable.manufacturer = QStringLiteral("Silicon Labs");
        cable.description = QStringLiteral("CP2102 USB to UART Bridge Controller");
        cable.serialNumber = QStringLiteral("0001");
        cable.hasIds = true;
        cable.vendorId = 0x10c4;
        cable.productId = 0xea60;
        facts.devices = {cable};
        // The by-id link name points at the adapter's device and appears as the last part of that
        // device's entry.
        facts.links[QStringLiteral("/dev/serial/by-id")] = {
            {QStringLiteral("usb-Silicon_Labs_CP2102_0001-if00-port0"), cable.device}};
        platform::setSystemFacts(&facts);
        FakePorts ports;
        ports.present = {1, 2};
        FormComPort dialog(ports);
        // Removed right after construction so later tests do not see the fake; the checks below
        // rely on the texts already being built.
        platform::setSystemFacts(nullptr);
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort"));
        // An adapter with ids shows its device, the manufacturer with a short product name, the
        // vendor and product ids as lowercase hex "vendor:product", and its by-id link. COM2 has
        // no device record and shows only its device.
        QCOMPARE(entries(list), (QStringList{"COM1 (/dev/ttyUSB0, Silicon Labs CP210x, 10c4:ea60, "
                                             "usb-Silicon_Labs_CP2102_0001-if00-port0)",
                                             "COM2 (/dev/ttyUSB1)"}));
        dialog.show();
        // OK with the first entry still selected keeps port 1.
        click(&dialog, "CommandOK");
        QCOMPARE(globalState().ComPortNumber, 1);
    }

    // With no port that opens, the list is empty. OK then leaves the port in force (5) untouched
    // and writes no setting.
    void okWithNoPortChangesNothing() {
        ScopedDoubles doubles;
        globalState().ComPortNumber = 5;
        FakePorts none;
        FormComPort dialog(none);
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("ComboComPort"))->count(), 0);
        dialog.show();
        click(&dialog, "CommandOK");
        QCOMPARE(globalState().ComPortNumber, 5);
        QVERIFY(doubles.settings.writes.isEmpty());
    }

    void textsFollowTheLanguage_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        // The order is window title, port label, OK text, Cancel text. The button texts carry
        // their & mnemonics in both languages.
        QTest::newRow("English") << true << QStringList{"Set COM", "Comm Port", "&OK", "&Cancel"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"串口设置", "串口", "确定(&O)", "取消(&C)"};
    }
    void textsFollowTheLanguage() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        ScopedDoubles doubles;
        // EnglishMode is set before construction because the dialog takes its texts from it when
        // it is built.
        globalState().EnglishMode = english;
        FakePorts none;
        FormComPort dialog(none);
        QCOMPARE((QStringList{dialog.windowTitle(), labelText(&dialog, "LabelComPort"),
                              dialog.findChild<QPushButton*>("CommandOK")->text(),
                              dialog.findChild<QPushButton*>("CommandCancel")->text()}),
                 texts);
    }

    // setPortProber installs the fake before start, so the dialog the main window builds for
    // MenuCom probes ports {2, 9}. The onNextModal handler selects index 1 (COM9) and presses OK.
    // trigger returns once the modal dialog closes, and the Panel2 status label already reads
    // "COM9" without a restart.
    void mainWindowShowsTheNewPortAtOnce() {
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        FakePorts ports;
        ports.present = {2, 9};
        setPortProber(&ports);
        QVERIFY(fixture.start());
        onNextModal([](QWidget* dialog) {
            auto* list = dialog->findChild<QComboBox*>(QStringLiteral("ComboComPort"));
            list->setCurrentIndex(1);
            click(dialog, "CommandOK");
        });
        fixture.window->findChild<QAction*>(QStringLiteral("MenuCom"))->trigger();
        // The prober is removed only after the modal dialog has run, because the dialog probes
        // while it is built.
        setPortProber(nullptr);
        QCOMPARE(globalState().ComPortNumber, 9);
        QCOMPARE(fixture.window->findChild<QLabel*>(QStringLiteral("Panel2"))->text(),
                 QStringLiteral("COM9"));
    }
};
KORVA_TEST(PortDialogTest);

class LanguageDialogTest : public QObject {
    Q_OBJECT
private slots:
    void opensWithTheLanguageInForce_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        // The list holds English then Chinese, labelled in the language in force. The last value
        // is the current item, so English mode selects index 0 and Chinese mode selects index 1.
        QTest::newRow("English") << true
                                 << QStringList{"Set Language", "Language Select", "English",
                                                "Chinese", "English"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"语言设置", "语言选择", "英文", "中文", "中文"};
    }
    void opensWithTheLanguageInForce() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        FormLanguage dialog;
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboLanguage"));
        QCOMPARE((QStringList{dialog.windowTitle(), labelText(&dialog, "LabelLanguage"),
                              list->itemText(0), list->itemText(1), list->currentText()}),
                 texts);

        // OK without a change: nothing changes and nothing is written.
        dialog.show();
        // OK with the choice unchanged leaves EnglishMode as it was, does not set LanguageChanged,
        // and writes no setting.
        click(&dialog, "CommandOK");
        QCOMPARE(globalState().EnglishMode, english);
        QVERIFY(!globalState().LanguageChanged);
        QVERIFY(doubles.settings.writes.isEmpty());
    }

    void okWithTheOtherLanguageRemembersIt_data() {
        QTest::addColumn<bool>("english");
        // The settings value written under "Language": "False" after switching to Chinese, "True"
        // after switching to English.
        QTest::addColumn<QString>("stored");
        QTest::newRow("to Chinese") << true << "False";
        QTest::newRow("to English") << false << "True";
    }
    void okWithTheOtherLanguageRemembersIt() {
        QFETCH(bool, english);
        QFETCH(QString, stored);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        FormLanguage dialog;
        dialog.show();
        auto* list = dialog.findChild<QComboBox*>(QStringLiteral("ComboLanguage"));
        list->setFocus();
        // From English at index 0, Down reaches Chinese; from Chinese at index 1, Up reaches
        // English.
        QTest::keyClick(list, english ? Qt::Key_Down : Qt::Key_Up);
        // Return triggers the default button, so the dialog is accepted without a click.
        QTest::keyClick(list, Qt::Key_Return);  // the default button
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(globalState().EnglishMode, !english);
        QVERIFY(globalState().LanguageChanged);
        QCOMPARE(doubles.settings.writes,
                 (QList<QPair<QString, QString>>{{QStringLiteral("Language"), stored}}));
    }

    // Cancel after picking Chinese leaves EnglishMode, LanguageChanged and the settings untouched.
    void cancelChangesNothing() {
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        FormLanguage dialog;
        dialog.show();
        dialog.findChild<QComboBox*>(QStringLiteral("ComboLanguage"))->setCurrentIndex(1);
        click(&dialog, "CommandCancel");
        QVERIFY(globalState().EnglishMode);
        QVERIFY(!globalState().LanguageChanged);
        QVERIFY(doubles.settings.writes.isEmpty());
    }
};
KORVA_TEST(LanguageDialogTest);

class AboutAndSplashTest : public QObject {
    Q_OBJECT
private slots:
    void aboutBoxTexts_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        // The order is window title, title label, version label, description label and OK text.
        QTest::newRow("English") << true
                                 << QStringList{"About KORVA-77", "KORVA-77", "Version 1.0.2",
                                                "KORVA-77program software is used for KORVA-77",
                                                "OK"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"关于 KORVA-77", "KORVA-77", "版本 1.0.2",
                                                "KORVA-77编程软件用于 KORVA-77机型", "确定"};
    }
    void aboutBoxTexts() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        frmAbout about;
        QCOMPARE((QStringList{about.windowTitle(), labelText(&about, "lblTitle"),
                              labelText(&about, "lblVersion"), labelText(&about, "lblDescription"),
                              about.findChild<QPushButton*>("cmdOK")->text()}),
                 texts);
        // The disclaimer is only checked for being non-empty and the icon for having a pixmap, the
        // same in both languages.
        QVERIFY(!labelText(&about, "lblDisclaimer").isEmpty());
        QVERIFY(!about.findChild<QLabel*>(QStringLiteral("picIcon"))->pixmap().isNull());
        about.show();
        click(&about, "cmdOK");
        QVERIFY(!about.isVisible());
    }

    // The splash is created with new and watched through a QPointer because it deletes itself
    // after closing. Timer1 is already running at 2000 ms once constructed. The test restarts it
    // at 10 ms so the single loadMainWindow signal comes without the two-second wait, and the
    // QPointer turning null shows the window was deleted.
    void splashLoadsTheMainWindowAfterTwoSeconds() {
        auto* splash = new FormWelcome;
        QPointer<FormWelcome> alive = splash;
        QCOMPARE(splash->windowTitle(), QStringLiteral("DVE"));
        auto* timer = splash->findChild<QTimer*>(QStringLiteral("Timer1"));
        QCOMPARE(timer->interval(), 2000);
        QVERIFY(timer->isActive());
        QSignalSpy load(splash, &FormWelcome::loadMainWindow);
        splash->show();
        timer->start(10);
        QTRY_COMPARE(load.count(), 1);
        QTRY_VERIFY(alive.isNull());  // closed and gone
    }
};
KORVA_TEST(AboutAndSplashTest);

class ModelDialogTest : public QObject {
    Q_OBJECT
private slots:
    void showsTheModelAndBandOfTheImage_data() {
        QTest::addColumn<int>("modelByte");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("model");
        QTest::addColumn<QString>("band");
        QTest::addColumn<int>("bandCount");
        // The model byte and band code are written at image::kModelByte and image::kBandCode. 0x32
        // shows VHF with 4 bands; 0x33, or any other byte such as 0x00, shows UHF with 8. A code
        // the table does not know falls back: VHF code 51 shows 136-174MHz.
        QTest::newRow("VHF code 4") << 0x32 << 4 << "VHF"
                                    << "150-174MHz" << 4;
        QTest::newRow("VHF unknown code") << 0x32 << 51 << "VHF"
                                          << "136-174MHz" << 4;
        QTest::newRow("UHF code 0") << 0x33 << 0 << "UHF"
                                    << "400-520MHz" << 8;
        QTest::newRow("UHF code 33") << 0x33 << 33 << "UHF"
                                     << "450-530MHz" << 8;
        QTest::newRow("any other model byte is UHF") << 0x00 << 147 << "UHF"
                                                     << "400-480MHz" << 8;
    }
    void showsTheModelAndBandOfTheImage() {
        QFETCH(int, modelByte);
        QFETCH(int, code);
        QFETCH(QString, model);
        QFETCH(QString, band);
        QFETCH(int, bandCount);
        ScopedDoubles doubles;
        globalState().RadioImage[image::kModelByte] = uint8_t(modelByte);
        globalState().RadioImage[image::kBandCode] = uint8_t(code);
        FormModelInformation dialog;
        auto* models = dialog.findChild<QComboBox*>(QStringLiteral("ComboModel"));
        auto* bands = dialog.findChild<QComboBox*>(QStringLiteral("ComboArea"));
        // The model list is VHF then UHF whatever the image holds.
        QCOMPARE(entries(models), (QStringList{"VHF", "UHF"}));
        QCOMPARE(models->currentText(), model);
        QCOMPARE(bands->count(), bandCount);
        QCOMPARE(bands->currentText(), band);
    }

    void texts_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("English") << true
                                 << QStringList{"Model Information", "Model Type", "Frequency",
                                                "&Open", "&Close"};
        QTest::newRow("Chinese") << false
                                 << QStringList{"机型信息", "机型类型", "频率", "确定(&O)",
                                                "取消(&C)"};
    }
    void texts() {
        QFETCH(bool, english);
        QFETCH(QStringList, texts);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        FormModelInformation dialog;
        QCOMPARE((QStringList{dialog.windowTitle(), labelText(&dialog, "LabelModel"),
                              labelText(&dialog, "LabelArea"),
                              dialog.findChild<QPushButton*>("CommandOK")->text(),
                              dialog.findChild<QPushButton*>("CommandCancel")->text()}),
                 texts);
    }

    // Starts from the UHF 440-480MHz record. Up to VHF refills the band list with bandTexts(true)
    // and selects index 0. Choosing index 2 there and returning to UHF does not carry that choice
    // over: the UHF list comes back showing 350-370MHz, not the 440-480MHz the image held.
    void switchingTheModelResetsTheBand() {
        ScopedDoubles doubles;
        setModelRecord(false, 51);  // UHF 440-480
        FormModelInformation dialog;
        dialog.show();
        auto* models = dialog.findChild<QComboBox*>(QStringLiteral("ComboModel"));
        auto* bands = dialog.findChild<QComboBox*>(QStringLiteral("ComboArea"));
        QCOMPARE(bands->currentText(), QStringLiteral("440-480MHz"));
        models->setFocus();
        QTest::keyClick(models, Qt::Key_Up);
        QCOMPARE(entries(bands), bandTexts(true));
        QCOMPARE(bands->currentIndex(), 0);
        bands->setCurrentIndex(2);
        QTest::keyClick(models, Qt::Key_Down);
        QCOMPARE(entries(bands), bandTexts(false));
        QCOMPARE(bands->currentText(), QStringLiteral("350-370MHz"));
    }

    // OK on the record the image already holds (UHF, code 147, lower limit 400) shows no message,
    // leaves ModelChanged unset, and still accepts the dialog.
    void okOnTheImagesOwnRecordChangesNothing() {
        ScopedDoubles doubles;
        setModelRecord(false, 147);
        globalState().BandLowerMHz = 400;
        FormModelInformation dialog;
        dialog.show();
        click(&dialog, "CommandOK");
        QVERIFY(doubles.messages.shown.isEmpty());
        QVERIFY(!globalState().ModelChanged);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    void aDifferentRecordAsksBeforeItChanges_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void aDifferentRecordAsksBeforeItChanges() {
        QFETCH(bool, confirm);
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        setModelRecord(false, 147);
        globalState().RadioImage[446] = 0x00;  // same model and band, but not a valid record
        // Derives the model and band fields of global state again from the altered image, so the
        // dialog starts from values that match it. Code 147 gives the 400-480 limits checked at
        // the end.
        analyseModel(globalState());
        globalState().InitFileName = QStringLiteral("/Other.dat");
        // The queued answer decides the one message box; Ok takes the confirmed path and Cancel
        // the declined path.
        doubles.messages.answers << (confirm ? BoxAnswer::Ok : BoxAnswer::Cancel);
        const ImageBytes before = globalState().RadioImage;
        FormModelInformation dialog;
        dialog.show();
        click(&dialog, "CommandOK");

        // Exactly one error box with OK and Cancel, worded in English because EnglishMode is set.
        // Confirming sets ModelChanged and switches InitFileName to "/Init.dat"; declining keeps
        // "/Other.dat".
        QCOMPARE(doubles.messages.shown.size(), 1);
        const ShownBox& box = doubles.messages.shown.constFirst();
        QCOMPARE(box.title, QStringLiteral("KORVA-77"));
        QCOMPARE(box.text, QStringLiteral("Frequency data will be cleared"));
        QCOMPARE(box.icon, BoxIcon::Error);
        QCOMPARE(box.buttons, BoxButtons::OkCancel);
        QCOMPARE(globalState().ModelChanged, confirm);
        QCOMPARE(globalState().InitFileName,
                 confirm ? QStringLiteral("/Init.dat") : QStringLiteral("/Other.dat"));
        QVERIFY(globalState().RadioImage == before);  // the main window rebuilds, not the dialog
        // The dialog does not change the band limits either way; they stay at the 400-480 derived
        // before it opened.
        QCOMPARE(globalState().BandLowerMHz, 400);
        QCOMPARE(globalState().BandUpperMHz, 480);
    }

    void mainWindowRebuildsTheImageForTheNewBand_data() {
        QTest::addColumn<bool>("confirm");
        QTest::newRow("confirmed") << true;
        QTest::newRow("declined") << false;
    }
    void mainWindowRebuildsTheImageForTheNewBand() {
        QFETCH(bool, confirm);
        MainWindowFixture fixture({{QStringLiteral("Language"), QStringLiteral("True")}});
        QVERIFY(fixture.start());
        MDIFormMain& window = *fixture.window;
        GlobalState& state = globalState();
        // Marker in a channel byte: after confirming it reads 0xFF from the start-up file, and
        // after declining it still reads 0x12.
        state.RadioImage[16] = 0x12;  // a channel byte that the rebuild clears
        state.ProgramPassword = QStringLiteral("AB");
        state.CurrentFileName = QStringLiteral("abc.rdat");
        // The option page is opened so the test can see that the rebuild closes it and that
        // declining keeps it.
        window.findChild<QAction*>(QStringLiteral("MenuOption"))->trigger();
        fixture.doubles.messages.answers << (confirm ? BoxAnswer::Ok : BoxAnswer::Cancel);

        onNextModal([](QWidget* dialog) {
            // Band index 4 of the UHF list is the 450-530MHz band, which the checks below expect
            // as band code 33.
            dialog->findChild<QComboBox*>(QStringLiteral("ComboArea"))->setCurrentIndex(4);
            click(dialog, "CommandOK");
        });
        window.findChild<QAction*>(QStringLiteral("MenuModelInformation"))->trigger();

        QCOMPARE(fixture.doubles.messages.texts(), QStringList{"Frequency data will be cleared"});
        // ModelChanged is clear in both cases: after a confirmed change the main window clears the
        // flag once it has rebuilt, and a declined change never sets it.
        QVERIFY(!state.ModelChanged);
        if (confirm) {
            QCOMPARE(state.BandName, QStringLiteral("UHF"));
            QCOMPARE(state.BandLowerMHz, 450);
            QCOMPARE(state.BandUpperMHz, 530);
            QCOMPARE(state.WorkingUpperMHz, 530);
            // 51 is 0x33, the UHF model byte from showsTheModelAndBandOfTheImage.
            QCOMPARE(state.RadioImage[image::kModelByte], uint8_t(51));
            QCOMPARE(state.RadioImage[image::kBandCode], uint8_t(33));
            QCOMPARE(state.RadioImage[16], uint8_t(0xFF));  // from the start-up file
            QVERIFY(!state.OptionPageOpen);
            // The closed option page is gone, so one sub-window remains.
            QCOMPARE(window.mdiArea()->subWindowList().size(), 1);
            // The title shows the band as "[UHF: lower - upper MHz]" and the file name with a
            // trailing * for an unsaved change. It is polled for up to 1000 ms because it may
            // update after the trigger returns.
            QTRY_COMPARE_WITH_TIMEOUT(
                window.windowTitle(),
                QStringLiteral("KORVA-77[UHF: 450 - 530 MHz] [FileName:abc.rdat*]"), 1000);
        } else {
            QCOMPARE(state.BandLowerMHz, 400);
            QCOMPARE(state.BandUpperMHz, 480);
            QCOMPARE(state.RadioImage[image::kBandCode], uint8_t(147));
            QCOMPARE(state.RadioImage[16], uint8_t(0x12));
            QVERIFY(state.OptionPageOpen);
        }
        // The program password and current file name survive both paths; the rebuild replaces only
        // image and band data.
        QCOMPARE(state.ProgramPassword, QStringLiteral("AB"));
        QCOMPARE(state.CurrentFileName, QStringLiteral("abc.rdat"));
    }
};
KORVA_TEST(ModelDialogTest);

#include "dialogs_test.moc"
