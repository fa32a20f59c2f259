#pragma once
// The list of the data files last opened or saved, newest first, kept in the settings
// store under "RecentFiles" (the full paths, one per line).
#include <QStringList>

class SettingsStore;

namespace recent_files {

inline constexpr int kLimit = 8;
inline constexpr char kSettingsKey[] = "RecentFiles";

// The list with path put first: an earlier entry for the same file goes, and the list
// keeps at most kLimit entries. Empty paths and paths with a line break are not taken.
QStringList withFile(const QStringList& list, const QString& path);

// The list as stored (at most kLimit entries, no empty ones).
QStringList load(SettingsStore& settings);
void store(SettingsStore& settings, const QStringList& list);

// Puts a file opened or saved at the head of the stored list.
void remember(SettingsStore& settings, const QString& path);
// Takes a file off the stored list.
void forget(SettingsStore& settings, const QString& path);

}  // namespace recent_files
