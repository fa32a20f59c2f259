// Any text read as a channel plan: a CSV file or rows pasted from the clipboard, onto an
// image whose channels come from the input too, within any band limits. Planning never
// crashes; applying writes only the taken rows' channel records and scan bits, each channel
// ends up showing exactly the settings the plan listed, and the written channels export and
// plan back to the same settings.
//
// Input: one byte of options (placement, band, whether channel records follow), one byte
// for the start channel, optionally 256 bytes of channel records and 2 scan-bit bytes, then
// the text (UTF-8).
#include <QByteArray>
#include <QSet>

#include "channels/channel_records.h"
#include "core/default_image.h"
#include "core/radio_image.h"
#include "fuzz_support.h"
#include "plans/channel_csv.h"

namespace {

bool insidePlannedChannel(int address, const QSet<int>& channels) {
    if (address == image::kScanAddBits || address == image::kScanAddBits + 1) return true;
    for (const int n : channels) {
        const int start = ChannelRecordOffset(n - 1);
        if (address >= start && address < start + record::kSize) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    countExecution(size);
    FuzzInput in(data, size);
    const uint8_t options = in.byte();
    const int start = 1 + in.below(16);
    const Placement placement = (options & 1)      ? Placement::Sequential
                                : (options & 0x40) ? Placement::KeepGaps
                                                   : Placement::Auto;
    const BandLimits bands[] = {{400, 480, 480}, {400, 480, 520}, {136, 174, 174},
                                {0, 1000, 1000}, {470, 400, 400}};
    const BandLimits limits = bands[(options >> 1) % 5];

    ImageBytes image = defaultImage();
    if (options & 0x10) {
        size_t taken = 0;
        const uint8_t* records =
            in.take(image::kChannelCount * record::kSize + 2, &taken);
        for (size_t i = 0; i < taken; ++i) {
            const size_t address = i < size_t(image::kChannelCount * record::kSize)
                                       ? ChannelRecordOffset(0) + i
                                       : image::kScanAddBits + (i - image::kChannelCount * record::kSize);
            image[address] = records[i];
        }
    }
    size_t textSize = 0;
    const uint8_t* text = in.take(in.remaining(), &textSize);
    const QByteArray bytes(reinterpret_cast<const char*>(text), int(textSize));

    const ImportPlan plan = planImport(bytes, image, limits, placement, start);
    if (!plan.ok()) {
        KORVA_FUZZ_CHECK(plan.rows.isEmpty() && !plan.error(false).isEmpty());
        return 0;
    }

    KORVA_FUZZ_CHECK(plan.rows.size() <= image::kChannelCount + ImportPlan::kMostListedRows,
                     "%d rows listed", int(plan.rows.size()));
    QSet<int> targets;
    for (const PlanRow& row : plan.rows) {
        KORVA_FUZZ_CHECK(!(row.taken && row.skipped));
        if (!row.taken) {
            KORVA_FUZZ_CHECK(!row.reason(true).isEmpty() && !row.reason(false).isEmpty());
            continue;
        }
        KORVA_FUZZ_CHECK(IsChannelNumber(row.channel), "channel %d", row.channel);
        KORVA_FUZZ_CHECK(!targets.contains(row.channel), "channel %d twice", row.channel);
        targets.insert(row.channel);
        KORVA_FUZZ_CHECK(rowTexts(row.settings, true, QStringLiteral(".")).size() == 7);
        moreText(row.settings, false);
    }
    KORVA_FUZZ_CHECK(plan.takenCount() == targets.size());

    ImageBytes after = image;
    applyImport(plan, after);
    for (int address = 0; address < image::kSize; ++address)
        if (!insidePlannedChannel(address, targets))
            KORVA_FUZZ_CHECK(after[size_t(address)] == image[size_t(address)],
                             "byte %d changed", address);
    for (int n = 1; n <= image::kChannelCount; ++n)
        if (!targets.contains(n))
            KORVA_FUZZ_CHECK(ScanBitIsSet(after, n) == ScanBitIsSet(image, n), "scan bit %d", n);

    for (const PlanRow& row : plan.rows) {
        if (!row.taken) continue;
        const std::optional<ChannelSettings> shown = readChannelSettings(after, row.channel);
        KORVA_FUZZ_CHECK(shown.has_value(), "channel %d empty after import", row.channel);
        KORVA_FUZZ_CHECK(*shown == row.settings, "channel %d differs from the plan", row.channel);
    }

    // What was written exports and plans back to the same settings in the same channels.
    const QList<int> channels = plan.targetChannels();
    if (channels.isEmpty()) return 0;
    const ImportPlan again =
        planImport(exportChannelsCsv(after, channels), after, limits, Placement::Auto, start);
    KORVA_FUZZ_CHECK(again.ok() && again.takenCount() == int(channels.size()));
    for (const PlanRow& row : again.rows) {
        KORVA_FUZZ_CHECK(row.taken && row.replaces);
        KORVA_FUZZ_CHECK(row.settings == *readChannelSettings(after, row.channel));
    }
    ImageBytes twice = after;
    applyImport(again, twice);
    KORVA_FUZZ_CHECK(twice == after, "importing the export changed the image");
    return 0;
}
