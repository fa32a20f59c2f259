#pragma once
// What a fleet run writes into each radio: the plan's own regions laid over the radio's own
// image, whether that fits the radio's band, whether the radio already holds it, and the
// fingerprint that tells one radio from another.
//
// The plan carries the channel records (16..271), the function setup bytes (275..313, with
// the side keys), the scan bits (382..383) and the programming password (752..757). Every
// other byte of 0x000-0x2FF stays the radio's own: its model record with its band, and the
// bytes no page interprets. 0x300-0x3FF (the factory alignment) is never written.
#include <QString>
#include <QStringList>
#include <optional>

#include "core/global_state.h"
#include "core/radio_image.h"

namespace fleet {

// One region the plan carries, first and last address inclusive.
struct PlanRegion {
    int first;
    int last;
    const char* name;  // "channel records", ...
};
// The four regions in address order.
const QList<PlanRegion>& planRegions();
// The address lies in one of the plan's regions.
bool carriedByPlan(int address);

// The image the write sends: the radio's image with the plan's regions laid over it and the
// VOX level cleared (as every write clears it).
ImageBytes overlayPlan(const ImageBytes& plan, const ImageBytes& radio);

// Bytes 0x000-0x2FF of the radio equal those of the write image: nothing to write.
bool alreadyHoldsPlan(const ImageBytes& radio, const ImageBytes& writeImage);

// The first 8 hexadecimal digits of the SHA-256 of the factory alignment (0x300-0x3FF),
// "-" when the region is blank (every byte 0xFF or every byte 0x00).
QString fingerprint(const ImageBytes& radio);

// The band of an image's model record: "UHF 400-480MHz"; an unknown code gives
// "UHF code 12".
QString bandText(const ImageBytes& image);

// The band limits a radio works in once the plan is written: its own band, with the upper
// limit 520 MHz when the written function bytes turn the band extension on over a band
// starting at 400 MHz. Nothing when the model record holds an unknown band code.
struct RadioBand {
    bool vhf = false;
    int lowerMHz = 0;
    int upperMHz = 0;         // the band's own upper limit
    int workingUpperMHz = 0;  // with the extension rule
    QString text;             // "450-530MHz"
};
std::optional<RadioBand> radioBand(const ImageBytes& writeImage);

// Whether the plan fits the radio: nothing when it does, otherwise the reason in the
// language asked for, e.g. "Channel 3 at 420.00000 MHz is outside this radio's 450-530 MHz
// band". A radio of the other kind (VHF/UHF) and one with an unknown band are refused too.
std::optional<QString> misfit(const ImageBytes& plan, const ImageBytes& radio, bool english);

// "UHF 400-480MHz, 4 channels in use" in the language asked for.
QString planSummary(const ImageBytes& plan, bool english);
// The channels 1..16 whose receive frequency is valid.
int channelsInUse(const ImageBytes& image);

}  // namespace fleet
