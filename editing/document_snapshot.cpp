/*
 * Copies the image, band limits and special-code flag between a snapshot and the global state.
 * Both directions use the same fields, so applyTo after of puts back exactly what was taken.
 */
#include "editing/document_snapshot.h"

DocumentSnapshot DocumentSnapshot::of(const GlobalState& state) {
    DocumentSnapshot s;
    s.image = state.RadioImage;
    s.bandName = state.BandName;
    s.bandLowerMHz = state.BandLowerMHz;
    s.bandUpperMHz = state.BandUpperMHz;
    s.workingUpperMHz = state.WorkingUpperMHz;
    s.specialCodeAllowed = state.SpecialCodeAllowed;
    return s;
}

DocumentSnapshot DocumentSnapshot::ofImage(const ImageBytes& image) {
    DocumentSnapshot s;
    s.image = image;
    // Other fields keep their defaults: empty name, limits 0, special code allowed.
    return s;
}

void DocumentSnapshot::applyTo(GlobalState& state) const {
    state.RadioImage = image;
    state.BandName = bandName;
    state.BandLowerMHz = bandLowerMHz;
    state.BandUpperMHz = bandUpperMHz;
    state.WorkingUpperMHz = workingUpperMHz;
    state.SpecialCodeAllowed = specialCodeAllowed;
}

DocumentSnapshot DocumentSnapshot::withImage(const ImageBytes& other) const {
    // Copying first keeps this snapshot's limits and flag.
    DocumentSnapshot s = *this;
    s.image = other;
    return s;
}

bool DocumentSnapshot::operator==(const DocumentSnapshot& other) const {
    // Every field is compared, so a change of limits or flag alone makes two snapshots differ.
    return image == other.image && bandName == other.bandName &&
           bandLowerMHz == other.bandLowerMHz && bandUpperMHz == other.bandUpperMHz &&
           workingUpperMHz == other.workingUpperMHz &&
           specialCodeAllowed == other.specialCodeAllowed;
}
