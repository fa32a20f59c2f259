/*
 * Checks the built-in default radio image and software record. The model analyses as UHF 400-480
 * MHz with the band extension off, and every channel is erased and left out of the scan list. The
 * option bytes lie in the ranges the function page accepts, and no password is set. The Init.dat
 * the build writes must equal defaultInitFileBytes(). Each slot reads defaultImage() directly or
 * through a fresh GlobalState, so the slots share no state.
 */
#include "core/default_image.h"

#include <QFile>
#include <QTest>

#include "core/data_files.h"
#include "core/radio_image.h"
#include "support/test_registry.h"

class DefaultImageTest : public QObject {
    Q_OBJECT
private slots:
    // The stored record must equal the bytes modelRecord builds for a non-VHF band with code 147,
    // placed at image::kModelRecord, and the band extension byte must be 0.
    void isUhf400To480() {
        GlobalState state;
        state.RadioImage = defaultImage();
        analyseModel(state);
        QCOMPARE(state.BandName, QStringLiteral("UHF"));
        QCOMPARE(state.BandLowerMHz, 400);
        QCOMPARE(state.BandUpperMHz, 480);
        const auto expected = modelRecord(false, 147);
        QVERIFY(std::equal(expected.begin(), expected.end(),
                           defaultImage().begin() + image::kModelRecord));
        QCOMPARE(int(defaultImage()[option::kBandExtension]), 0);
    }

    // Every channel erased (an empty channel) and out of the scan list.
    void channelsAreErased() {
        // Channels are numbered from 1 to kChannelCount as channelOffset takes them, and an erased
        // channel is all 0xFF across kChannelSize bytes.
        const ImageBytes& image = defaultImage();
        for (int channel = 1; channel <= image::kChannelCount; ++channel)
            for (int k = 0; k < image::kChannelSize; ++k)
                QCOMPARE(int(image[image::channelOffset(channel) + k]), 0xFF);
        QCOMPARE(int(image[image::kScanAddBits]), 0);
        QCOMPARE(int(image[image::kScanAddBits + 1]), 0);
    }

    // The function page would correct none of these bytes.
    void functionBytesInRange() {
        const ImageBytes& b = defaultImage();
        QVERIFY(b[option::kCallResponse] <= 5);
        QVERIFY(b[option::kMicReduction] <= 2);
        QVERIFY(b[option::kTimeOutTimer] <= 40);
        QVERIFY(b[option::kTimeOutWarning] <= 10);
        QVERIFY(b[option::kSquelchLevel] <= 9);
        // kVox packs two four-bit fields: the low nibble may be at most 9 and the high nibble at
        // most 5.
        QVERIFY((b[option::kVox] & 0x0F) <= 9);
        QVERIFY((b[option::kVox] >> 4) <= 5);
        // At least one of the top two bits of kAlertMethod must be set.
        QVERIFY((b[option::kAlertMethod] >> 6) != 0);
        // The infrared digits are packed one per nibble: the bank digits may be 0-9, while
        // hundreds, tens and units must each be 1-9.
        QVERIFY((b[option::kInfraredBank] >> 4) <= 9 && (b[option::kInfraredBank] & 0x0F) <= 9);
        QVERIFY(b[option::kInfraredHundreds] >= 1 && b[option::kInfraredHundreds] <= 9);
        const int tens = b[option::kInfraredTensUnits] >> 4,
                  units = b[option::kInfraredTensUnits] & 0x0F;
        QVERIFY(tens >= 1 && tens <= 9 && units >= 1 && units <= 9);
        // kAssignment holds two key assignments, one per nibble, each below 7.
        QVERIFY((b[keys::kAssignment] & 0x0F) < 7 && (b[keys::kAssignment] >> 4) < 7);
        // Only the voice prompt bits are masked out; the value must be none, Chinese or English.
        const int voice = b[option::kFeatures] & option::kVoicePromptBits;
        QVERIFY(voice == 0 || voice == option::kVoiceChinese || voice == option::kVoiceEnglish);
    }

    void noPassword() {
        // A password of all 0xFF bytes is unset, so analysing the default software record must
        // leave both password strings empty and nothing pending.
        for (int i = 0; i < image::kPasswordSize; ++i)
            QCOMPARE(int(defaultImage()[image::kPassword + i]), 0xFF);
        GlobalState state;
        state.SoftwareData = defaultSoftwareRecord();
        analyseSoftwareData(state);
        QCOMPARE(state.ProgramPassword, QString());
        QCOMPARE(state.NewPassword, QString());
        QVERIFY(!state.NewPasswordPending);
    }

    // The build writes the same bytes beside the application.
    void buildWroteInitDat() {
        // KORVA_BINARY_DIR is a string literal joined to "/Init.dat" at compile time; if the open
        // fails, the file name is the failure text.
        QFile file(QStringLiteral(KORVA_BINARY_DIR "/Init.dat"));
        QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
        const QByteArray bytes = file.readAll();
        QCOMPARE(bytes.size(), data_file::kInitFileSize);
        QCOMPARE(bytes, defaultInitFileBytes());
    }
};
KORVA_TEST(DefaultImageTest);

#include "default_image_test.moc"
