// A read from the radio (the simulator on a pseudo-terminal) is no edit: it ends the
// history, and the image it brings belongs to no file until it is saved. While the image
// holds unsaved changes, the read first asks whether to cover them.
#include <QFileInfo>

#include "channels/channel_records.h"
#include "core/default_image.h"
#include "editing_fixture.h"
#include "support/test_registry.h"

namespace {

// The start-up image with channel 3 receiving on 455.5 MHz: what the radio holds.
ImageBytes radioImage() {
    ImageBytes image{};
    image.fill(0xFF);
    const auto record = modelRecord(false, 147);
    std::copy(record.begin(), record.end(), image.begin() + image::kModelRecord);
    StoreFrequencyText(image, ChannelRecordOffset(2), QStringLiteral("455.50000"),
                       QStringLiteral("."));
    return image;
}

// The receive frequency of channel 3 in an image.
QByteArray channel3(const uint8_t* image) {
    return QByteArray(reinterpret_cast<const char*>(image + ChannelRecordOffset(2)), 4);
}

}  // namespace

class ReadTest : public QObject {
    Q_OBJECT
private slots:
    void readClearsTheHistory() {
        EditingFixture f;
        SimulatedRadio radio;
        QVERIFY2(radio.start(f, defaultImage(), {"--exit-after", "1"}),
                 qPrintable(radio.sim.error()));
        QVERIFY(f.start());
        f.enterFrequency(1, FormChannelInformation::kColRx, QStringLiteral("410.125"));
        QVERIFY(f.command("MenuUndo")->isEnabled());
        QVERIFY(f.title().contains(QLatin1Char('*')));

        QVERIFY(f.readFromRadio());  // the cover question answered OK

        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("Do you want to cover current data?\n"
                                            "Unsaved changes will be lost.")});
        QVERIFY(globalState().RadioImage == defaultImage());
        QVERIFY(!f.command("MenuUndo")->isEnabled());
        QVERIFY(f.title().endsWith(QLatin1String("[FileName:new.rdat*]")));
        QVERIFY(radio.sim.waitForExit(3000));
    }

    // Modified: the question of File Open; Cancel reads nothing and keeps the history.
    // Not modified: no question.
    void readWhileModified_data() {
        QTest::addColumn<bool>("english");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("agree");
        QTest::addColumn<QString>("question");  // "" : none
        const QString en =
            QStringLiteral("Do you want to cover current data?\nUnsaved changes will be lost.");
        const QString zh = QStringLiteral("覆盖当前数据？\n未保存的修改将丢失。");
        QTest::newRow("modified, OK") << true << true << true << en;
        QTest::newRow("modified, Cancel") << true << true << false << en;
        QTest::newRow("modified, Chinese, Cancel") << false << true << false << zh;
        QTest::newRow("not modified") << true << false << true << QString();
    }
    void readWhileModified() {
        QFETCH(bool, english);
        QFETCH(bool, modified);
        QFETCH(bool, agree);
        QFETCH(QString, question);
        EditingFixture f(english);
        SimulatedRadio radio;
        QVERIFY2(radio.start(f, radioImage()), qPrintable(radio.sim.error()));
        QVERIFY(f.start());
        if (modified)
            f.enterFrequency(1, FormChannelInformation::kColRx, QStringLiteral("410.125"));
        const ImageBytes before = globalState().RadioImage;
        const int steps = f.window->editHistory().stepCount();
        f.doubles.messages.answers = {agree ? BoxAnswer::Ok : BoxAnswer::Cancel};

        QCOMPARE(f.readFromRadio(), agree);

        QCOMPARE(f.doubles.messages.texts(),
                 question.isEmpty() ? QStringList() : QStringList{question});
        if (agree) {
            QCOMPARE(channel3(globalState().RadioImage.data()), channel3(radioImage().data()));
            QVERIFY(!f.command("MenuUndo")->isEnabled());
        } else {
            QVERIFY(globalState().RadioImage == before);
            QCOMPARE(f.window->editHistory().stepCount(), steps);
            QVERIFY(f.command("MenuUndo")->isEnabled());
            QVERIFY(f.title().contains(QLatin1Char('*')));
        }
    }

    // The image read is not what plan.rdat holds: the title keeps the name with the
    // modified marker, closing asks, and Save writes the file and makes the image clean.
    void afterAReadTheFileIsNotTheImage() {
        EditingFixture f;
        SimulatedRadio radio;
        QVERIFY2(radio.start(f, radioImage()), qPrintable(radio.sim.error()));
        QVERIFY(f.start());
        QVERIFY(f.writeDataFile(QStringLiteral("plan.rdat"), 0x300, 0x12));
        const QString plan = f.path(QStringLiteral("plan.rdat"));
        f.window->openStartFile(plan);
        QVERIFY2(f.title().endsWith(QLatin1String("[FileName:plan.rdat]")), qPrintable(f.title()));

        QVERIFY(f.readFromRadio());
        QVERIFY(f.doubles.messages.shown.isEmpty());  // it was not modified
        QVERIFY2(f.title().endsWith(QLatin1String("[FileName:plan.rdat*]")), qPrintable(f.title()));
        QVERIFY(!f.command("MenuUndo")->isEnabled());
        QVERIFY(f.window->imageModified());

        // Closing asks; Cancel keeps the window.
        f.doubles.messages.answers = {BoxAnswer::Cancel};
        QVERIFY(!f.window->close());
        QCOMPARE(f.doubles.messages.texts(),
                 QStringList{QStringLiteral("Save changes to plan.rdat before closing?")});

        f.command("MenuSave")->trigger();
        QVERIFY(f.doubles.files.calls.isEmpty());  // its own file, no dialog
        QFile saved(plan);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray bytes = saved.readAll();
        QCOMPARE(bytes.size(), data_file::kDataFileSize);
        QCOMPARE(
            channel3(reinterpret_cast<const uint8_t*>(bytes.constData()) + data_file::kImageOffset),
            channel3(radioImage().data()));
        QVERIFY2(f.title().endsWith(QLatin1String("[FileName:plan.rdat]")), qPrintable(f.title()));
    }

    // A read that fails midway leaves the image and what came with it as they were, also
    // the special-code flag the radio's identification reported.
    void failedReadChangesNothing() {
        EditingFixture f;
        SimulatedRadio radio;
        QVERIFY2(radio.start(f, radioImage(), {"--no-special", "--hangup-after", "3"}),
                 qPrintable(radio.sim.error()));
        QVERIFY(f.start());
        QVERIFY(globalState().SpecialCodeAllowed);
        const ImageBytes before = globalState().RadioImage;
        f.doubles.messages.answers = {BoxAnswer::Cancel, BoxAnswer::Cancel, BoxAnswer::Cancel};

        QVERIFY(f.readFromRadio());

        QVERIFY(!f.doubles.messages.shown.isEmpty());  // the failure was reported
        QVERIFY(globalState().RadioImage == before);
        QVERIFY(globalState().SpecialCodeAllowed);
        QVERIFY(!f.window->imageModified());
        QVERIFY2(f.title().endsWith(QLatin1String("[FileName:new.rdat]")), qPrintable(f.title()));
    }
};
KORVA_TEST(ReadTest);

#include "read_test.moc"
