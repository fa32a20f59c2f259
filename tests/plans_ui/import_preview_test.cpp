// The import and paste preview: every column at its size inside the window in both
// languages, the note right after the channel column in normal text colour.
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
        QTest::newRow("English") << true;
        QTest::newRow("Chinese") << false;
    }
    void columnsFitAndTheNoteReads() {
        QFETCH(bool, english);
        ScopedDoubles doubles;
        globalState().EnglishMode = english;
        const BandLimits limits{400, 480, 520};
        const ImportPlan plan = planImport(
            QStringLiteral("Location,Name,Frequency,Tone,rToneFreq,Mode,Power\n"
                           "1,Base,446.00625,Tone,88.5,NFM,5.0W\n"
                           "2,Far,146.52,,,FM,5.0W\n"),
            defaultImage(), limits, Placement::Auto, 1);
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

        // Every column whole inside the window: no horizontal scrolling, no cut caption.
        int columns = 0;
        for (int c = 0; c < FormImportPreview::kColumnCount; ++c) {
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
