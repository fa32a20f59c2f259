#pragma once
// What is in force with an image at one moment: the image itself and what was derived with
// it and cannot be derived from it again (the band limits including the band extension a
// read brought, whether the radio takes the special CDCSS code). Undo and redo put a whole
// snapshot back, so that the limits and flags follow the image they came with.
#include <QString>

#include "core/global_state.h"

struct DocumentSnapshot {
    ImageBytes image{};
    QString bandName;
    int bandLowerMHz = 0;
    int bandUpperMHz = 0;
    int workingUpperMHz = 0;
    bool specialCodeAllowed = true;

    // The snapshot of what a state holds now.
    static DocumentSnapshot of(const GlobalState& state);
    // An image with default limits and flags (for histories of images alone).
    static DocumentSnapshot ofImage(const ImageBytes& image);
    // Puts image, limits and flag into a state (the software record stays).
    void applyTo(GlobalState& state) const;
    // The same snapshot holding another image.
    DocumentSnapshot withImage(const ImageBytes& other) const;

    bool operator==(const DocumentSnapshot& other) const;
    bool operator!=(const DocumentSnapshot& other) const { return !(*this == other); }
};
