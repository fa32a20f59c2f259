/*
 * Tests start-up. The Language and ComPort setting strings are parsed, the decimal separator is
 * taken from a locale, and runStartup runs against a temporary application folder. ScopedDoubles
 * stands in for settings and message boxes, recording values read, writes made and boxes shown.
 * runStartup returns true when the start-up file loads and false when it falls back to the
 * built-in default image. Either way it resets page flags, file names and band state. Every
 * runStartup slot uses the shared globalState() and points AppFolder at its own QTemporaryDir.
 */
#include "core/startup.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/data_files.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "support/doubles.h"
#include "support/test_registry.h"

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    void language_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("english");
        // Only the exact text "True" selects English; another case, a trailing blank, "False" or
        // an empty setting all give false.
        QTest::newRow("True") << "True" << true;
        QTest::newRow("true") << "true" << false;
        QTest::newRow("TRUE") << "TRUE" << false;
        QTest::newRow("False") << "False" << false;
        QTest::newRow("missing") << "" << false;
        QTest::newRow("with a blank") << "True " << false;
    }
    void language() {
        QFETCH(QString, text);
        QFETCH(bool, english);
        QCOMPARE(englishModeFromSetting(text), english);
    }

    void port_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("port");
        // An empty setting gives port 1, and leading blanks are skipped. Digits are read up to the
        // first other character, and a fraction rounds half to even (2.5 to 2, 3.5 to 4, 2.6 to
        // 3). No leading number, a value too large or non-ASCII digits give 0.
        QTest::newRow("12") << "12" << 12;
        QTest::newRow("missing") << "" << 1;
        QTest::newRow("COM") << "COM" << 0;
        QTest::newRow("COM3") << "COM3" << 0;
        QTest::newRow("number then letters") << "7abc" << 7;
        QTest::newRow("leading blanks") << "  4" << 4;
        QTest::newRow("2.5 rounds to even") << "2.5" << 2;
        QTest::newRow("3.5 rounds to even") << "3.5" << 4;
        QTest::newRow("2.6") << "2.6" << 3;
        QTest::newRow("point alone") << "." << 0;
        QTest::newRow("300") << "300" << 300;
        QTest::newRow("beyond any port") << "99999999999" << 0;
        QTest::newRow("Arabic-Indic digits") << "١٢" << 0;
    }
    void port() {
        QFETCH(QString, text);
        QFETCH(int, port);
        QCOMPARE(portNumberFromSetting(text), port);
    }

    void decimalSeparator_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("separator");
        // The separator follows the locale: C, US English and Chinese give a point, German and
        // French a comma.
        QTest::newRow("C") << QLocale::c() << ".";
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << ".";
        QTest::newRow("Chinese") << QLocale(QLocale::Chinese, QLocale::China) << ".";
        QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << ",";
        QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << ",";
    }
    void decimalSeparator() {
        QFETCH(QLocale, locale);
        QFETCH(QString, separator);
        QCOMPARE(detectDecimalSeparator(locale), separator);
    }

    // A full start with settings and a valid start-up file: no message, the flags reset,
    // the image, band and passwords in place.
    void startsWithStartupFile() {
        ScopedDoubles doubles;
        doubles.settings.values["Language"] = "True";
        doubles.settings.values["ComPort"] = "12";
        QTemporaryDir dir;
        ImageBytes image = defaultImage();
        // Replacing the model record with VHF code 4 makes the loaded image differ from the
        // default, so the later band checks prove the file was used; that row is 150-174 MHz.
        const auto vhf = modelRecord(true, 4);
        std::copy(vhf.begin(), vhf.end(), image.begin() + image::kModelRecord);
        SoftwareRecord record = defaultSoftwareRecord();
        // The first two bytes of the software record come back as the program password "AB".
        record[0] = 'A';
        record[1] = 'B';
        QFile file(dir.filePath("Init.dat"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The encoded data file is written only from kImageOffset to its end, the form runStartup
        // reads as Init.dat.
        file.write(encodeDataFile(image, record).mid(data_file::kImageOffset));
        file.close();

        GlobalState& state = globalState();
        state.AppFolder = dir.path();
        // Each flag is set to the opposite of its expected value after start-up, so every
        // assertion below proves runStartup reset it.
        state.ChannelPageOpen = state.OptionPageOpen = state.KeyPageOpen = true;
        state.ChannelEditOpen = state.TransferIsRead = state.LanguageChanged = true;
        state.ChannelGridStale = state.ChannelEditStale = state.ModelChanged = true;
        state.SpecialCodeAllowed = false;
        state.PageWindowState = 2;
        state.CurrentFilePath = QStringLiteral("/somewhere/old.rdat");
        state.CurrentFileName = QStringLiteral("old.rdat");
        state.InitFileName = QStringLiteral("/Other.dat");

        // The German locale is what makes the separator a comma below.
        QVERIFY(runStartup(state, QLocale(QLocale::German, QLocale::Germany)));

        QVERIFY(doubles.messages.shown.isEmpty());
        // A successful start only reads settings; nothing is written back.
        QVERIFY(doubles.settings.writes.isEmpty());
        QCOMPARE(state.DecimalSeparator, QStringLiteral(","));
        QVERIFY(state.EnglishMode);
        QCOMPARE(state.ComPortNumber, 12);
        QVERIFY(!state.ChannelPageOpen && !state.OptionPageOpen && !state.KeyPageOpen);
        QVERIFY(!state.ChannelEditOpen && !state.TransferIsRead && !state.LanguageChanged);
        QVERIFY(!state.ChannelGridStale && !state.ChannelEditStale && !state.ModelChanged);
        QVERIFY(state.SpecialCodeAllowed);
        QCOMPARE(state.PageWindowState, 0);
        QCOMPARE(state.CurrentFilePath, QString());
        QCOMPARE(state.CurrentFileName, QStringLiteral("new.rdat"));
        QCOMPARE(state.InitFileName, QStringLiteral("/Init.dat"));
        QVERIFY(state.RadioImage == image);
        QCOMPARE(state.BandName, QStringLiteral("VHF"));
        QCOMPARE(state.BandLowerMHz, 150);
        QCOMPARE(state.BandUpperMHz, 174);
        // The working limit equals the VHF upper limit of 174, since this band does not extend.
        QCOMPARE(state.WorkingUpperMHz, 174);
        QCOMPARE(state.ProgramPassword, QStringLiteral("AB"));
        QCOMPARE(state.NewPassword, QString());
        QVERIFY(!state.NewPasswordPending);
    }

    // Without settings and with Init.dat missing or short: Chinese, COM1, the built-in
    // default image (UHF 400-480 MHz) and one error box naming the file.
    void startsWithBuiltInDefault_data() {
        // Sizes 1040 and 0 both give a file too short to load; -1 writes no file.
        QTest::addColumn<int>("size");  // -1: no file
        QTest::newRow("missing") << -1;
        QTest::newRow("short") << 1040;
        QTest::newRow("empty") << 0;
    }
    void startsWithBuiltInDefault() {
        QFETCH(int, size);
        ScopedDoubles doubles;
        QTemporaryDir dir;
        const QString path = dir.filePath("Init.dat");
        if (size >= 0) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(QByteArray(size, '\x00'));
        }
        GlobalState& state = globalState();
        state.AppFolder = dir.path();

        // runStartup returns false when it falls back to the built-in default.
        QVERIFY(!runStartup(state, QLocale::c()));

        QCOMPARE(state.DecimalSeparator, QStringLiteral("."));
        QVERIFY(!state.EnglishMode);
        QCOMPARE(state.ComPortNumber, 1);
        QVERIFY(state.RadioImage == defaultImage());
        QVERIFY(state.SoftwareData == defaultSoftwareRecord());
        QCOMPARE(state.BandName, QStringLiteral("UHF"));
        QCOMPARE(state.BandLowerMHz, 400);
        QCOMPARE(state.BandUpperMHz, 480);
        QCOMPARE(doubles.messages.shown.size(), 1);
        QCOMPARE(doubles.messages.shown[0].icon, BoxIcon::Error);
        // The error box's text contains the full path of the file that failed.
        QVERIFY(doubles.messages.shown[0].text.contains(path));
        // The start-up file is never created or written.
        QCOMPARE(QFile::exists(path), size >= 0);
        if (size >= 0) QCOMPARE(QFileInfo(path).size(), qint64(size));
    }

    // The main window translates Qt's own texts once the language is known: that happens
    // before the start-up file's error box, in the language the settings name.
    void languageIsKnownBeforeTheFirstMessage_data() {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<bool>("english");
        QTest::newRow("English") << QStringLiteral("True") << true;
        QTest::newRow("Chinese") << QStringLiteral("False") << false;
    }
    void languageIsKnownBeforeTheFirstMessage() {
        QFETCH(QString, setting);
        QFETCH(bool, english);
        ScopedDoubles doubles;
        doubles.settings.values["Language"] = setting;
        QTemporaryDir dir;  // no Init.dat: one error box
        GlobalState& state = globalState();
        state.AppFolder = dir.path();
        // The callback records each language it is told and how many boxes had been shown at that
        // moment.
        QList<bool> told;
        int boxesWhenTold = -1;
        QVERIFY(!runStartup(state, QLocale::c(), [&](bool englishMode) {
            told << englishMode;
            boxesWhenTold = int(doubles.messages.shown.size());
        }));
        // The callback runs exactly once with the settings' language, before any box. The box text
        // begins with the English phrase only in English mode.
        QCOMPARE(told, QList<bool>{english});
        QCOMPARE(boxesWhenTold, 0);
        QCOMPARE(doubles.messages.shown.size(), 1);
        QCOMPARE(doubles.messages.shown[0].text.startsWith(QStringLiteral("The start-up file")),
                 english);
    }
};
KORVA_TEST(StartupTest);

#include "startup_test.moc"
