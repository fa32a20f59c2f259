// The import and paste preview: every column at its size inside the window in both
// languages, the note right after the channel column in normal text colour, then the names the
// text gives its rows (no Name column when it gives none).
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTest>

#include "core/default_image.h"
#include "plans/channel_csv.h"
#include "plans/ui/form_import_preview.h"
#include "support/doubles.h"
#include "support/test_registry.h"

class ImportPreviewTest : public QObject {
    Q_OBJECT
private slots:
    void columnsFitAndTheNoteReads_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("csv");
        QTest::addColumn<bool>("names");
        const QString named = QStringLiteral(
            "Location,Name,Frequency,Tone,rToneFreq,Mode,Power\n"
            "1,Base Camp Repeater,446.00625,Tone,88.5,NFM,5.0W\n"
            "2,Far,146.52,,,FM,5.0W\n");
        // This program's own export has the Name column, but empty.
        const QString unnamed = QStringLiteral(
            "Location,Name,Frequency,Tone,rToneFreq,Mode,Power\n"
            "1,,446.00625,Tone,88.5,NFM,5.0W\n"
            "2,,146.52,,,FM,5.0W\n");
        const QString noColumn = QStringLiteral(
            "Location,Frequency,Tone,rToneFreq,Mode,Power\n"
            "1,446.00625,Tone,88.5,NFM,5.0W\n"
            "2,146.52,,,FM,5.0W\n");
        QTest::newRow("English, names") << true << named << true;
        QTest::newRow("Chinese, names") << false << named << true;
        QTest::newRow("English, empty Name column") << true << unnamed << false;
        QTest::newRow("Chinese, no Name column") << false << noColumn << false;
    }
    void columnsFitAndTheNoteReads() {
        QFETCH(bool, english);
        QFETCH(QString, csv);
        QFETCH(bool, names);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        const BandLimits limits{400, 480, 520};
        const ImportPlan plan = planImport(csv, defaultImage(), limits, Placement::Auto, 1);
        QCOMPARE(int(plan.rows.size()), 2);
        QVERIFY(plan.rows.at(0).taken);
        QVERIFY(!plan.rows.at(1).taken);

        FormImportPreview preview(plan, FormImportPreview::Kind::Import);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        auto* grid = preview.findChild<QTableWidget*>(QStringLiteral("GridRows"));
        QCOMPARE(grid->horizontalHeaderItem(FormImportPreview::kColNote)->text(),
                 english ? QStringLiteral("Note") : QStringLiteral("说明"));
        QCOMPARE(int(FormImportPreview::kColNote), int(FormImportPreview::kColChannel) + 1);
        QCOMPARE(preview.cellText(1, FormImportPreview::kColNote), plan.rows.at(1).reason(english));

        // The names, right after the note, for the taken and the refused row alike.
        QCOMPARE(plan.hasNames, names);
        QCOMPARE(preview.showsNames(), names);
        QCOMPARE(grid->isColumnHidden(FormImportPreview::kColName), !names);
        QCOMPARE(int(FormImportPreview::kColName), int(FormImportPreview::kColNote) + 1);
        if (names) {
            QCOMPARE(grid->horizontalHeaderItem(FormImportPreview::kColName)->text(),
                     english ? QStringLiteral("Name") : QStringLiteral("名称"));
            QCOMPARE(preview.cellText(0, FormImportPreview::kColName),
                     QStringLiteral("Base Camp Repeater"));
            QCOMPARE(preview.cellText(1, FormImportPreview::kColName), QStringLiteral("Far"));
        }

        // Every column whole inside the window: no horizontal scrolling, no cut caption.
        int columns = 0;
        for (int c = 0; c < FormImportPreview::kColumnCount; ++c) {
            if (grid->isColumnHidden(c)) continue;
            columns += grid->columnWidth(c);
            if (c != FormImportPreview::kColNote)
                QVERIFY2(grid->columnWidth(c) >= previewContentsWidth(grid, c),
                         qPrintable(grid->horizontalHeaderItem(c)->text()));
        }
        QVERIFY2(columns <= grid->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(columns).arg(grid->viewport()->width())));
        QVERIFY(!grid->horizontalScrollBar()->isVisible());

        // The refused row's reason in normal text colour, its other cells greyed.
        const QColor text = grid->palette().color(QPalette::Active, QPalette::Text);
        const QBrush note = grid->item(1, FormImportPreview::kColNote)->foreground();
        QVERIFY(note.style() == Qt::NoBrush || note.color() == text);
        QVERIFY(grid->item(1, FormImportPreview::kColLine)->foreground().style() != Qt::NoBrush);
    }
};
KORVA_TEST(ImportPreviewTest);

#include "import_preview_test.moc"
