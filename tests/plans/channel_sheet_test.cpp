// The printed channel sheet's facts: the band limits in force.
#include "plans/channel_sheet.h"

#include <QTest>

#include "support/test_registry.h"

class ChannelSheetTest : public QObject {
    Q_OBJECT
private slots:
    // After a read of a 400-480 MHz radio with the band extension, 520 MHz is in force and
    // the sheet says so, as the title does.
    void modelLineShowsTheLimitsInForce_data() {
        QTest::addColumn<int>("working");
        QTest::addColumn<QString>("model");
        QTest::newRow("band extension") << 520 << QStringLiteral("KORVA-77 UHF 400-520MHz");
        QTest::newRow("band's own limit") << 480 << QStringLiteral("KORVA-77 UHF 400-480MHz");
    }
    void modelLineShowsTheLimitsInForce() {
        QFETCH(int, working);
        QFETCH(QString, model);
        GlobalState state;
        state.BandName = QStringLiteral("UHF");
        state.BandLowerMHz = 400;
        state.BandUpperMHz = 480;
        state.WorkingUpperMHz = working;
        const ChannelSheet sheet = channelSheet(state, true, QDateTime());
        QCOMPARE(sheet.facts.value(0).second, model);
    }
};
KORVA_TEST(ChannelSheetTest);

#include "channel_sheet_test.moc"
