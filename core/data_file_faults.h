#pragma once
// Why a file is not a data file this program can load, in words the user can act on: the
// second line under "Error file！" and the reason a comparison names.
#include <QByteArray>
#include <QString>

#include "core/global_state.h"

// Why the bytes read from a file are not a data file of this radio, in the language in
// force ("not a data file of this radio", "it holds 20 bytes, a data file holds 1057");
// empty when they are one.
QString dataFileFault(const QByteArray& bytes);

// Reads the image and record of a data file. False with the reason (the system's, or
// dataFileFault's) when the file cannot be read or is not a data file; outputs untouched.
bool readDataFileImage(const QString& path, ImageBytes& image, SoftwareRecord& record,
                       QString& reason);
