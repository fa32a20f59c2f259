/*
 * Builds what a fleet write sends to a radio and checks it first. The plan's four regions are
 * copied over the radio's own image, and the result is compared with the radio so that a needless
 * write can be skipped. misfit checks the plan's kind, the radio's band code and every used
 * channel's frequencies against the band the written image works in. radioBand runs the after-read
 * limit rule on a scratch state, so the band extension is judged from the written function bytes.
 */
#include "fleet/fleet_plan.h"

#include <QCryptographicHash>
#include <algorithm>

#include "channels/channel_records.h"

namespace fleet {

namespace {

const QString kPoint = QStringLiteral(".");

// A stored frequency in 10 Hz steps, or nothing when the field does not hold a valid one.
std::optional<qint64> storedFrequency(const ImageBytes& image, int fieldOffset) {
    // An empty shown text means the field holds no valid frequency, so FrequencyValue is only
    // given text that shows one.
    const QString text = ShownFrequencyText(image, fieldOffset, kPoint);
    if (text.isEmpty()) return std::nullopt;
    return FrequencyValue(text, kPoint);
}

bool isVhf(const ImageBytes& image) { return image[image::kModelByte] == image::kModelVhf; }

}  // namespace

const QList<PlanRegion>& planRegions() {
    static const QList<PlanRegion> regions = {
        {image::kChannelBase, image::kChannelBase + image::kChannelCount * image::kChannelSize - 1,
         "channel records"},
        {image::kFunctionFirst, image::kFunctionLast, "function setup"},
        {image::kScanAddBits, image::kScanAddBits + 1, "scan bits"},
        {image::kPassword, image::kPassword + image::kPasswordSize - 1, "programming password"},
    };
    return regions;
}

bool carriedByPlan(int address) {
    for (const PlanRegion& region : planRegions())
        if (address >= region.first && address <= region.last) return true;
    return false;
}

ImageBytes overlayPlan(const ImageBytes& plan, const ImageBytes& radio) {
    ImageBytes result = radio;
    for (const PlanRegion& region : planRegions())
        std::copy(plan.begin() + region.first, plan.begin() + region.last + 1,
                  result.begin() + region.first);
    // This runs after the copy, so the level is cleared whichever image the byte came from.
    result[option::kVox] &= static_cast<uint8_t>(~option::kVoxLevelBits);
    return result;
}

bool alreadyHoldsPlan(const ImageBytes& radio, const ImageBytes& writeImage) {
    // Bytes from kWritableEnd on are not compared, so a difference in the radio's own alignment
    // never counts as something to write.
    return std::equal(radio.begin(), radio.begin() + image::kWritableEnd, writeImage.begin());
}

QString fingerprint(const ImageBytes& radio) {
    const auto first = radio.begin() + image::kFactoryData;
    const auto last = radio.end();
    const bool allFF = std::all_of(first, last, [](uint8_t b) { return b == 0xFF; });
    const bool allZero = std::all_of(first, last, [](uint8_t b) { return b == 0x00; });
    // Every blank radio would hash alike, so a blank alignment is shown as "-" rather than as a
    // shared fingerprint.
    if (allFF || allZero) return QStringLiteral("-");
    const QByteArray bytes(reinterpret_cast<const char*>(radio.data() + image::kFactoryData),
                           image::kSize - image::kFactoryData);
    return QString::fromLatin1(
        QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex().left(8));
}

QString bandText(const ImageBytes& image) {
    if (const std::optional<QString> text = modelBandText(image)) return *text;
    // When the band is not known, the model name and the raw band code are shown instead, e.g.
    // "UHF code 12".
    return QStringLiteral("%1 code %2").arg(modelName(image)).arg(image[image::kBandCode]);
}

std::optional<RadioBand> radioBand(const ImageBytes& writeImage) {
    const bool vhf = isVhf(writeImage);
    const std::optional<Band> band = findBand(vhf, writeImage[image::kBandCode]);
    if (!band) return std::nullopt;
    RadioBand result;
    result.vhf = vhf;
    result.lowerMHz = band->lowerMHz;
    result.upperMHz = band->upperMHz;
    result.workingUpperMHz = band->upperMHz;
    // The same rule as after a read: the extension byte on a band starting at 400 MHz.
    GlobalState state;
    state.RadioImage = writeImage;
    state.BandLowerMHz = band->lowerMHz;
    state.WorkingUpperMHz = band->upperMHz;
    // A scratch state is used so the rule runs on the written image without touching any other
    // state. Only WorkingUpperMHz is read back from it.
    applyWorkingLimitAfterRead(state);
    result.workingUpperMHz = state.WorkingUpperMHz;
    // With the extension on, a band starting at 400 MHz with the upper limit 480 reads "400-520
    // MHz".
    result.text = QStringLiteral("%1-%2 MHz").arg(result.lowerMHz).arg(result.workingUpperMHz);
    return result;
}

std::optional<QString> misfit(const ImageBytes& plan, const ImageBytes& radio, bool english) {
    // The band is judged on the written image, because its function bytes come from the plan while
    // its model record is still the radio's own.
    const ImageBytes written = overlayPlan(plan, radio);
    const QString radioKind = modelName(radio);
    const QString planKind = modelName(plan);
    // The kind is compared first, so a plan of the other kind is refused before any band or
    // channel is looked at.
    if (radioKind != planKind)
        return pick(english, "This radio is %1, the plan is %2", "此对讲机为 %1，写频方案为 %2")
            .arg(radioKind, planKind);
    const std::optional<RadioBand> band = radioBand(written);
    if (!band)
        return pick(english, "This radio's band code %1 is unknown", "此对讲机的频段代码 %1 未知")
            .arg(radio[image::kBandCode]);
    // Both limits are converted to the same steps that storedFrequency returns, and the comparison
    // is inclusive at both ends.
    const qint64 lower = band->lowerMHz * frequency::kStepsPerMHz;
    const qint64 upper = band->workingUpperMHz * frequency::kStepsPerMHz;
    for (int c = 0; c < image::kChannelCount; ++c) {
        // Empty channels are skipped, so unused channel records never make a plan misfit.
        if (ChannelIsEmpty(plan, c)) continue;
        const int offset = ChannelRecordOffset(c);
        for (const int field : {record::kRxFrequency, record::kTxFrequency}) {
            const std::optional<qint64> value = storedFrequency(plan, offset + field);
            // A field without a valid frequency is passed over. The first frequency outside the
            // band, receive before transmit and channel by channel, ends the check.
            if (!value || (*value >= lower && *value <= upper)) continue;
            return pick(english, "Channel %1 at %2 MHz is outside this radio's %3 band",
                      "信道 %1 的 %2 MHz 超出此对讲机的 %3 频段")
                .arg(c + 1)
                .arg(ShownFrequencyText(plan, offset + field, kPoint), band->text);
        }
    }
    return std::nullopt;
}

int channelsInUse(const ImageBytes& image) {
    int count = 0;
    for (int c = 0; c < image::kChannelCount; ++c)
        if (!ChannelIsEmpty(image, c)) ++count;
    return count;
}

QString planSummary(const ImageBytes& plan, bool english) {
    return pick(english, "%1, %2 channels in use", "%1，使用 %2 个信道")
        .arg(bandText(plan))
        .arg(channelsInUse(plan));
}

}  // namespace fleet
