// The list of recent files: order, limit, repeated files, and its place in the settings.
#include "editing/recent_files.h"

#include <QDir>
#include <QTest>

#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// Builds /plans/pN.rdat for each N from from through to, both ends included, so paths(1, 8) is a
// full list of eight.
QStringList paths(int from, int to) {
    QStringList list;
    for (int i = from; i <= to; ++i) list << QStringLiteral("/plans/p%1.rdat").arg(i);
    return list;
}

}  // namespace

class RecentFilesTest : public QObject {
    Q_OBJECT
private slots:
    void newestFirstWithoutRepeats_data() {
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("into an empty list") << QStringList() << QStringLiteral("/plans/a.rdat")
                                            << QStringList{QStringLiteral("/plans/a.rdat")};
        QTest::newRow("a new file goes first")
            << paths(1, 2) << QStringLiteral("/plans/p9.rdat")
            << QStringList{QStringLiteral("/plans/p9.rdat")} + paths(1, 2);
        QTest::newRow("a listed file moves up")
            << paths(1, 3) << QStringLiteral("/plans/p3.rdat")
            << QStringList{QStringLiteral("/plans/p3.rdat")} + paths(1, 2);
        // Paths are compared after cleaning, so /plans/x/../p2.rdat matches p2, and the cleaned
        // spelling is what goes to the head.
        QTest::newRow("another spelling of a listed file moves it up")
            << paths(1, 3) << QStringLiteral("/plans/x/../p2.rdat")
            << QStringList{QStringLiteral("/plans/p2.rdat"), QStringLiteral("/plans/p1.rdat"),
                           QStringLiteral("/plans/p3.rdat")};
        // With eight entries already, the new head leaves room for seven of them, so p8 falls off
        // the end.
        QTest::newRow("the ninth pushes the oldest out")
            << paths(1, 8) << QStringLiteral("/plans/p0.rdat")
            << QStringList{QStringLiteral("/plans/p0.rdat")} + paths(1, 7);
        // Rejected paths leave the list exactly as it was; a line break could not be stored, since
        // the settings value separates entries with line breaks.
        QTest::newRow("an empty path is not taken") << paths(1, 2) << QString() << paths(1, 2);
        QTest::newRow("a path with a line break is not taken")
            << paths(1, 2) << QStringLiteral("/plans/a\nb.rdat") << paths(1, 2);
    }
    void newestFirstWithoutRepeats() {
        QFETCH(QStringList, list);
        QFETCH(QString, path);
        QFETCH(QStringList, expected);
        // withFile returns a new list and does not need the settings store, so the table runs
        // without doubles.
        QCOMPARE(recent_files::withFile(list, path), expected);
    }

    void keptInTheSettingsStore() {
        ScopedDoubles doubles;
        MemorySettings& settings = doubles.settings;
        recent_files::remember(settings, QStringLiteral("/plans/a.rdat"));
        recent_files::remember(settings, QStringLiteral("/plans/b.rdat"));
        // The whole list is one string in the store, newest first, entries joined by line breaks.
        QCOMPARE(settings.values.value(QStringLiteral("RecentFiles")),
                 QStringLiteral("/plans/b.rdat\n/plans/a.rdat"));
        QCOMPARE(recent_files::load(settings),
                 (QStringList{QStringLiteral("/plans/b.rdat"), QStringLiteral("/plans/a.rdat")}));

        // Remembering the head again writes nothing.
        const int writes = settings.writes.size();
        // writes logs each store write, so an unchanged count shows that remembering the head
        // again writes nothing.
        recent_files::remember(settings, QStringLiteral("/plans/b.rdat"));
        QCOMPARE(settings.writes.size(), writes);

        // Forgetting removes the path from the stored list, leaving only a.rdat.
        recent_files::forget(settings, QStringLiteral("/plans/b.rdat"));
        QCOMPARE(recent_files::load(settings), QStringList{QStringLiteral("/plans/a.rdat")});
    }

    // A list edited by hand: empty lines, repeats and more than eight entries are dropped.
    void oddStoredListIsCleaned() {
        ScopedDoubles doubles;
        // Stored value: a leading empty line, /a.rdat twice with an empty line between, then p1 to
        // p10.
        doubles.settings.values.insert(
            QStringLiteral("RecentFiles"),
            QStringLiteral("\n/a.rdat\n\n/a.rdat\n") + paths(1, 10).join(QLatin1Char('\n')));
        // After the empty lines and the second /a.rdat are dropped, the first eight entries
        // remain: /a.rdat, then p1 to p7.
        QCOMPARE(recent_files::load(doubles.settings),
                 QStringList{QStringLiteral("/a.rdat")} + paths(1, 7));
    }
};
KORVA_TEST(RecentFilesTest);

#include "recent_files_test.moc"
