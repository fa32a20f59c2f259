#pragma once
// Data files for the commands: loading one with a clear reason when it is missing,
// unreadable, foreign or short, and writing one whole or not at all.
#include <QString>

#include "core/global_state.h"

namespace cli {

struct LoadedFile {
    ImageBytes image{};
    SoftwareRecord record{};
};

// Loads a data file (*.rdat). False with the reason (the file's path is not in it) when it
// cannot be read, does not start with the signature or is shorter than 1057 bytes.
bool loadDataFile(const QString& path, LoadedFile* file, QString* reason);

// Writes a data file atomically. False with the system's reason.
bool saveDataFile(const QString& path, const ImageBytes& image, const SoftwareRecord& record,
                  QString* reason);

// Whether a file could be created at the path now (its folder exists and is writable), so
// that a read does not take a minute only to find it cannot keep the result. False with
// the reason.
bool canCreate(const QString& path, QString* reason);

}  // namespace cli
