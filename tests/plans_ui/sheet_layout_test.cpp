// The printed channel sheet as rendered into a PDF, read back with pdftotext -bbox: every
// text whole and apart from its neighbours on its line, in both languages.
#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "channels/channel_records.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "plans/ui/channel_plans_ui.h"
#include "support/doubles.h"
#include "support/test_registry.h"

namespace {

// One word as pdftotext -bbox reports it: the corners of its box in page units, and the text
// between the tags exactly as it stands.
struct Word {
    double xMin, yMin, xMax, yMax;
    QString text;
};

// Runs pdftotext -bbox on the file and collects its words in the order they appear. If the tool
// does not finish within 20 seconds or exits with a nonzero code, its error output goes into
// problem and the list comes back empty. The caller reads an empty list as a failure and shows
// problem.
QList<Word> wordsOf(const QString& pdf, QString* problem) {
    QProcess run;
    run.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    if (!run.waitForFinished(20000) || run.exitCode() != 0) {
        *problem = QString::fromUtf8(run.readAllStandardError());
        return {};
    }
    // Built once, since it is static. It needs these four attributes in exactly this order. A word
    // tag written any other way does not match and is skipped, so no error is reported for it.
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<Word> words;
    const QString text = QString::fromUtf8(run.readAllStandardOutput());
    for (auto m = word.globalMatch(text); m.hasNext();) {
        const auto match = m.next();
        words << Word{match.captured(1).toDouble(), match.captured(2).toDouble(),
                      match.captured(3).toDouble(), match.captured(4).toDouble(), match.captured(5)};
    }
    return words;
}

}  // namespace

class SheetLayoutTest : public QObject {
    Q_OBJECT
private slots:
    // Each row pairs a language with the narrow-bandwidth label that the sheet should print once
    // for every narrow channel.
    void noTextIsCut_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("English") << true << "12.5K(Narrow)";
        QTest::newRow("Chinese") << false << "12.5K(窄带)";
    }
    void noTextIsCut() {
        QFETCH(bool, english);
        QFETCH(QString, narrow);
        // The test skips rather than fails when the tool is missing, because without it the PDF
        // cannot be read back at all.
        if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
            QSKIP("pdftotext (poppler-utils) is not installed");
        ScopedDoubles doubles;
        GlobalState& state = globalState();
        state.EnglishMode = english;
        state.RadioImage = defaultImage();
        // Channels 0 to 2 each get the same value for receive and transmit, with narrow spacing.
        // The values step by 1250: 44612500, 44613750 and 44615000. That gives three narrow rows
        // on the sheet.
        for (int c = 0; c < 3; ++c) {
            ApplyNewChannelDefaults(state.RadioImage, c);
            StoreFrequency(state.RadioImage, ChannelRecordOffset(c) + record::kRxFrequency,
                           44612500 + c * 1250);
            StoreFrequency(state.RadioImage, ChannelRecordOffset(c) + record::kTxFrequency,
                           44612500 + c * 1250);
            ChannelRecord(state.RadioImage, c).setWideSpacing(false);
        }
        QTemporaryDir folder;
        const QString pdf = folder.filePath(QStringLiteral("sheet.pdf"));
        QString reason;
        QVERIFY2(channel_plans::writeSheetPdf(pdf, &reason), qPrintable(reason));
        QString problem;
        const QList<Word> words = wordsOf(pdf, &problem);
        QVERIFY2(!words.isEmpty(), qPrintable(problem));

        // Only a word that equals the label exactly is counted. A label split over two boxes, or
        // cut short, counts for nothing, so any total other than 3 means a label is broken.
        int narrowShown = 0;
        for (const Word& w : words) narrowShown += w.text == narrow;
        QCOMPARE(narrowShown, 3);
        // Words on one line never run into each other.
        for (const Word& a : words) {
            for (const Word& b : words) {
                // Two words share a line when their tops differ by at most 1.0. Each pair is
                // checked with a as the left-hand word. Words with equal xMin are checked in both
                // orders.
                if (&a == &b || qAbs(a.yMin - b.yMin) > 1.0 || a.xMin > b.xMin) continue;
                // The left word must end before the right one starts, allowing an overlap of at
                // most 0.5 units.
                QVERIFY2(a.xMax <= b.xMin + 0.5,
                         qPrintable(QStringLiteral("\"%1\" runs into \"%2\"").arg(a.text, b.text)));
            }
        }
    }
};
KORVA_TEST(SheetLayoutTest);

#include "sheet_layout_test.moc"
