#pragma once
// Comparing the radio with the bytes a write of a data file sends, shared by write --verify
// and verify.
#include <QString>
#include <QStringList>

#include "core/global_state.h"

namespace cli {

// The bytes 0x000..0x2FF a whole-image write of the image sends: the VOX level nibble
// cleared and, with a pending new password, that password in the 0x2F0 block.
ImageBytes bytesAWriteSends(const ImageBytes& image, bool newPasswordPending,
                            const QString& newPassword);

// The regions of 0x000..0x2FF where the radio differs from what was expected ("Channel 3",
// "Function setup", ..., in the language in force); empty when they agree.
QStringList differingRegions(const ImageBytes& expected, const ImageBytes& radio);

// "verify failed: the radio holds other data than were written in: Channel 3, Function setup"
// (afterWrite) or "... than the file in: ...".
QString differsText(const QStringList& regions, bool afterWrite);

}  // namespace cli
