// The application's command line: a file to open, help, version and faulty arguments.
#include "editing/start_arguments.h"

#include <QRegularExpression>
#include <QTest>

#include "support/test_registry.h"

// Lets the enum serve as a QTest data column and be read back with QFETCH.
Q_DECLARE_METATYPE(StartArguments::Action)

class StartArgumentsTest : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        using Action = StartArguments::Action;
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<Action>("action");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("textOnly");
        QTest::newRow("nothing") << QStringList() << Action::Run << QString() << false;
        QTest::newRow("a file") << QStringList{QStringLiteral("plan.rdat")} << Action::Run
                                << QStringLiteral("plan.rdat") << false;
        QTest::newRow("help") << QStringList{QStringLiteral("--help")} << Action::Help << QString()
                              << true;
        QTest::newRow("short help")
            << QStringList{QStringLiteral("-h")} << Action::Help << QString() << true;
        QTest::newRow("version") << QStringList{QStringLiteral("--version")} << Action::Version
                                 << QString() << true;
        // Help is still chosen when an unknown option comes before it.
        QTest::newRow("help wins over a faulty option")
            << QStringList{QStringLiteral("--bogus"), QStringLiteral("--help")} << Action::Help
            << QString() << true;
        QTest::newRow("unknown option")
            << QStringList{QStringLiteral("--bogus")} << Action::Error << QString() << false;
        // Only one file may be named; a second makes the whole command line an error and no file
        // is kept.
        QTest::newRow("two files")
            << QStringList{QStringLiteral("a.rdat"), QStringLiteral("b.rdat")} << Action::Error
            << QString() << false;
        // After --, each argument is a file name, so --help here is the file to open, not a
        // request for help.
        QTest::newRow("a file that looks like an option, after --")
            << QStringList{QStringLiteral("--"), QStringLiteral("--help")} << Action::Run
            << QStringLiteral("--help") << false;
    }
    void parse() {
        QFETCH(QStringList, arguments);
        QFETCH(StartArguments::Action, action);
        QFETCH(QString, file);
        QFETCH(bool, textOnly);
        const StartArguments parsed = parseStartArguments(arguments);
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.file, file);
        // asksForTextOnly is checked on the same arguments: true in the help and version rows,
        // false in the run and error rows.
        QCOMPARE(asksForTextOnly(arguments), textOnly);
        // Any result other than Run, errors included, must carry a message for the user.
        if (action != StartArguments::Action::Run) QVERIFY(!parsed.message.isEmpty());
    }

    void textsNameTheProgram() {
        // The help text must start with the usage line that names the program and its one optional
        // file.
        QVERIFY(parseStartArguments({QStringLiteral("--help")})
                    .message.startsWith(QLatin1String("Usage: korva77 [FILE.rdat]")));
        // -v is accepted as the version option too; its message must be the program name, three
        // dot-separated numbers and one trailing line break.
        const QString version = parseStartArguments({QStringLiteral("-v")}).message;
        // On failure QVERIFY2 prints the text that was actually produced.
        QVERIFY2(QRegularExpression(QStringLiteral("^KORVA-77 \\d+\\.\\d+\\.\\d+\n$"))
                     .match(version)
                     .hasMatch(),
                 qPrintable(version));
    }
};
KORVA_TEST(StartArgumentsTest);

#include "start_arguments_test.moc"
