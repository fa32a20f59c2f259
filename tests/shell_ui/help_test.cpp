// The help files built beside the application and the help window that shows them.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <QRegularExpression>
#include <QTest>
#include <QTextBrowser>
#include <QTextCursor>
#include <QToolButton>

#include "core/global_state.h"
#include "platform/qt/qt_help_viewer.h"
#include "shell/help_window.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// Help files are looked for in the build directory the build passes in as KORVA_BINARY_DIR.
const QString kBuild = QStringLiteral(KORVA_BINARY_DIR);

QString helpFile(const char* name) { return kBuild + QLatin1Char('/') + QLatin1String(name); }

}  // namespace

class HelpTest : public QObject {
    Q_OBJECT
private slots:
    // Each of the two help files is paired with each of nine topics, giving 18 rows named by file
    // and topic.
    void everyTopicIsInBothHelpFiles_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("topic");
        for (const char* file : {"KORVA-77_e.chm", "KORVA-77_c.chm"}) {
            for (const char* topic :
                 {"chinfo.htm", "chEdit.htm", "chcopy.htm", "freqcopy.htm", "qtdqtcopy.htm",
                  "optfeatures.htm", "keyassign.htm", "fleet.htm", "index.htm"}) {
                QTest::addRow("%s %s", file, topic) << helpFile(file) << QString::fromLatin1(topic);
            }
        }
    }
    void everyTopicIsInBothHelpFiles() {
        QFETCH(QString, file);
        QFETCH(QString, topic);
        QtHelpViewer viewer;
        // A topic is addressed as the help file's path, then "::/HTML/", then the page name.
        const HelpPage page = viewer.resolve(file + QStringLiteral("::/HTML/") + topic);
        QVERIFY2(page.found(), qPrintable(HelpWindowPresenter::problemText(page)));
        // The page's URL path is opened as a Qt resource by prefixing ':', so its raw HTML can be
        // read.
        QFile html(QLatin1Char(':') + page.url.path());
        QVERIFY(html.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(html.readAll());
        QVERIFY(text.contains(QStringLiteral("<h1>")));
        // Says what the window does and how to use it (the body alone: the look is in the
        // shared style sheet).
        QVERIFY(text.mid(text.indexOf(QStringLiteral("<body>"))).size() > 300);
    }

    void pagesLinkOnlyToPagesOfTheSameFile() {
        for (const char* file : {"KORVA-77_e.chm", "KORVA-77_c.chm"}) {
            QtHelpViewer viewer;
            const HelpPage index =
                viewer.resolve(helpFile(file) + QStringLiteral("::/HTML/index.htm"));
            QVERIFY(index.found());
            // The folder holding the contents page, opened as a resource directory; every page and
            // the style sheet are expected in it.
            const QDir folder(QLatin1Char(':') + QFileInfo(index.url.path()).path());
            const auto pages = folder.entryList({QStringLiteral("*.htm")});
            // Exactly nine pages, matching the nine topics checked for both files above.
            QCOMPARE(pages.size(), 9);
            QVERIFY(QFileInfo::exists(folder.filePath(QStringLiteral("help.css"))));
            // Captures every href value; each must name a page in this folder or help.css, so a
            // link carrying a fragment such as page.htm#part would fail.
            static const QRegularExpression link(QStringLiteral("href=\"([^\"]+)\""));
            for (const QString& name : pages) {
                QFile page(folder.filePath(name));
                QVERIFY(page.open(QIODevice::ReadOnly));
                const QString text = QString::fromUtf8(page.readAll());
                for (auto match = link.globalMatch(text); match.hasNext();) {
                    const QString target = match.next().captured(1);
                    QVERIFY2(pages.contains(target) || target == QLatin1String("help.css"),
                             qPrintable(name + " -> " + target));
                }
                // The contents page lists every other page.
                if (name != QLatin1String("index.htm")) {
                    QFile index(folder.filePath(QStringLiteral("index.htm")));
                    QVERIFY(index.open(QIODevice::ReadOnly));
                    QVERIFY2(QString::fromUtf8(index.readAll())
                                 .contains(QStringLiteral("href=\"%1\"").arg(name)),
                             qPrintable(name));
                }
                // Every page takes its look from the one style sheet beside it.
                QVERIFY2(text.contains(QLatin1String("href=\"help.css\"")), qPrintable(name));
                QVERIFY2(!text.contains(QLatin1String("<style")), qPrintable(name));
            }
        }
    }

    // Three failures: a path to no file, a real file without the topic, and a file whose contents
    // are not a help file; each resolves to an empty URL and a problem kind.
    void missingFileOrTopicIsReported() {
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        QtHelpViewer viewer;
        const HelpPage noFile =
            viewer.resolve(QStringLiteral("/nowhere/KORVA-77_e.chm::/HTML/chinfo.htm"));
        QVERIFY(noFile.url.isEmpty());
        QCOMPARE(noFile.problem, HelpPage::Problem::NoHelpFile);
        QCOMPARE(HelpWindowPresenter::problemText(noFile),
                 QStringLiteral("The help file /nowhere/KORVA-77_e.chm cannot be opened."));
        const HelpPage noTopic =
            viewer.resolve(helpFile("KORVA-77_e.chm") + QStringLiteral("::/HTML/nothing.htm"));
        QVERIFY(noTopic.url.isEmpty());
        QCOMPARE(noTopic.problem, HelpPage::Problem::NoSuchTopic);
        QVERIFY(HelpWindowPresenter::problemText(noTopic).contains(QStringLiteral("nothing.htm")));

        // A file that is no help file at all.
        QTemporaryDir folder;
        QFile junk(folder.filePath(QStringLiteral("KORVA-77_e.chm")));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("not a help file");
        junk.close();
        // Only the contents differ from a real help file here, yet the problem is reported as no
        // help file.
        QCOMPARE(viewer.resolve(junk.fileName() + QStringLiteral("::/HTML/chinfo.htm")).problem,
                 HelpPage::Problem::NoHelpFile);
    }

    // The help file ends at the last "::/": folders whose names hold "::" (or even "::/")
    // still lead to the topic.
    void helpFileInAFolderWithColons_data() {
        QTest::addColumn<QString>("folderName");
        QTest::newRow("double colon") << QStringLiteral("radio::tools");
        QTest::newRow("double colon at the end") << QStringLiteral("radio::");
        // The folder "radio::/HTML" makes the address
        // ".../radio::/HTML/KORVA-77_e.chm::/HTML/chinfo.htm"; splitting at the last "::/" still
        // gives the copied file and "/HTML/chinfo.htm".
        QTest::newRow("double colon before a folder") << QStringLiteral("radio::/HTML");
    }
    void helpFileInAFolderWithColons() {
        QFETCH(QString, folderName);
        QTemporaryDir scratch;
        const QString folder = scratch.filePath(folderName);
        QVERIFY(QDir().mkpath(folder));
        const QString copy = folder + QStringLiteral("/KORVA-77_e.chm");
        QVERIFY(QFile::copy(helpFile("KORVA-77_e.chm"), copy));
        QtHelpViewer viewer;
        const HelpPage page = viewer.resolve(copy + QStringLiteral("::/HTML/chinfo.htm"));
        QVERIFY2(page.found(), qPrintable(HelpWindowPresenter::problemText(page)));
        QCOMPARE(page.file, copy);
        QCOMPARE(page.topic, QStringLiteral("/HTML/chinfo.htm"));
        QVERIFY(QFile::exists(QLatin1Char(':') + page.url.path()));
    }

    // The viewer hands what it resolved to whatever the application gave it to show pages.
    void viewerHandsPagesToItsPresenter() {
        QList<HelpPage> shown;
        // The callback receives every resolved page, whether found or not, so two calls give two
        // pages.
        QtHelpViewer viewer([&shown](const HelpPage& page) { shown << page; });
        viewer.showTopic(helpFile("KORVA-77_e.chm") + QStringLiteral("::/HTML/keyassign.htm"));
        viewer.showTopic(QStringLiteral("/nowhere/KORVA-77_e.chm::/HTML/keyassign.htm"));
        QCOMPARE(shown.size(), 2);
        QVERIFY(shown[0].found());
        QVERIFY(shown[0].url.path().endsWith(QStringLiteral("/HTML/keyassign.htm")));
        QCOMPARE(shown[1].problem, HelpPage::Problem::NoHelpFile);
    }

    // The platform layer offers seams to the rest of the program and depends on none of it.
    void platformKnowsNothingOfTheProgram() {
        // Walks every header and source file under the platform folder and its subfolders.
        QDirIterator files(QStringLiteral(KORVA_SOURCE_DIR "/platform"),
                           {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                           QDirIterator::Subdirectories);
        // Matches only quoted includes at line start with a folder part; angle-bracket includes
        // and plain file names are not checked.
        static const QRegularExpression include(QStringLiteral("^#include \"([^/\"]+)/"),
                                                QRegularExpression::MultilineOption);
        int checked = 0;
        while (files.hasNext()) {
            QFile file(files.next());
            QVERIFY(file.open(QIODevice::ReadOnly));
            const QString text = QString::fromUtf8(file.readAll());
            for (auto match = include.globalMatch(text); match.hasNext();) {
                const QString folder = match.next().captured(1);
                QVERIFY2(folder == QLatin1String("platform"),
                         qPrintable(file.fileName() + " includes from " + folder + "/"));
            }
            ++checked;
        }
        // Fails if the walk found no files, so an empty or moved folder cannot pass unchecked.
        QVERIFY(checked > 0);
    }

    void helpWindowShowsTopicsWithHistory() {
        ScopedDoubles doubles;
        globalState().EnglishMode = true;
        QWidget owner;
        HelpWindowPresenter presenter;
        QtHelpViewer viewer([&presenter](const HelpPage& page) { presenter(page); });
        // The owner is set before any topic is shown, so the window created for the first page
        // becomes its child.
        presenter.setOwner(&owner);
        viewer.showTopic(helpFile("KORVA-77_e.chm") + QStringLiteral("::/HTML/chinfo.htm"));
        HelpWindow* window = presenter.window();
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->parentWidget(), &owner);
        QCOMPARE(window->windowTitle(), QStringLiteral("KORVA-77 Help"));
        QTextBrowser* browser = window->browser();
        QVERIFY(browser->source().path().endsWith(QStringLiteral("/HTML/chinfo.htm")));
        QCOMPARE(browser->documentTitle(), QStringLiteral("Channel Information"));
        // The shared style sheet is applied: the heading has its colour.
        QTextCursor heading(browser->document());
        // A cursor's charFormat reads the character before it, so one step forward gives the
        // format of the heading's first character.
        heading.movePosition(QTextCursor::NextCharacter);
        // The colour must equal the heading colour defined in the shared style sheet.
        QCOMPARE(heading.charFormat().foreground().color(), QColor(0x0d, 0x3b, 0x66));

        // The same window shows the next topic; Back returns to the first.
        viewer.showTopic(helpFile("KORVA-77_e.chm") + QStringLiteral("::/HTML/keyassign.htm"));
        // The presenter keeps one window and reuses it for later topics.
        QCOMPARE(presenter.window(), window);
        QCOMPARE(browser->documentTitle(), QStringLiteral("Key Setting"));
        auto* back = window->findChild<QToolButton*>(QStringLiteral("HelpBack"));
        QVERIFY(back->isEnabled());
        QTest::mouseClick(back, Qt::LeftButton);
        QCOMPARE(browser->documentTitle(), QStringLiteral("Channel Information"));
        // The contents button leads to the index page of the file being shown.
        QTest::mouseClick(window->findChild<QToolButton*>(QStringLiteral("HelpContents")),
                          Qt::LeftButton);
        QVERIFY(browser->source().path().endsWith(QStringLiteral("/HTML/index.htm")));

        // A missing topic is reported in the window.
        viewer.showTopic(helpFile("KORVA-77_e.chm") + QStringLiteral("::/HTML/nothing.htm"));
        // A missing topic is shown as text in the browser rather than ending the window.
        QVERIFY(browser->toPlainText().contains(QStringLiteral("nothing.htm")));
    }

    void chineseHelpFileIsInChinese() {
        ScopedDoubles doubles;
        HelpWindowPresenter presenter;
        QtHelpViewer viewer([&presenter](const HelpPage& page) { presenter(page); });
        // EnglishMode is left unchanged here; the window title is expected in Chinese when a page
        // from the Chinese file is shown.
        viewer.showTopic(helpFile("KORVA-77_c.chm") + QStringLiteral("::/HTML/optfeatures.htm"));
        QCOMPARE(presenter.window()->windowTitle(), QStringLiteral("KORVA-77 帮助"));
        QCOMPARE(presenter.window()->browser()->documentTitle(), QStringLiteral("功能设定"));
        presenter.window()->close();
    }
};
KORVA_TEST(HelpTest);

#include "help_test.moc"
