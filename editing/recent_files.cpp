/*
 * Keeps the recent-files list as one settings value with the paths joined by line breaks. load
 * splits that value and drops empty, duplicate and surplus entries, and withFile puts a path at
 * the head. remember and forget read the stored list, change it, and write it back only when the
 * change did something.
 */
#include "editing/recent_files.h"

#include <QDir>

#include "platform/settings_store.h"

namespace recent_files {

namespace {

const QChar kSeparator = QLatin1Char('\n');

bool usable(const QString& path) { return !path.isEmpty() && !path.contains(kSeparator); }

// Two spellings of one file (a relative path, "..") are one entry.
QString cleaned(const QString& path) { return QDir::cleanPath(QDir(path).absolutePath()); }

}  // namespace

QStringList withFile(const QStringList& list, const QString& path) {
    // A path holding a line break would split into two entries when loaded, so it is refused just
    // like an empty path.
    if (!usable(path)) return list;
    const QString entry = cleaned(path);
    QStringList result{entry};
    // Skipping the entry equal to the cleaned path is what moves an earlier entry to the front.
    // The size check cuts the list at kLimit: with 8 entries and a new path, the old eighth entry
    // goes.
    for (const QString& other : list)
        if (other != entry && result.size() < kLimit) result << other;
    return result;
}

QStringList load(SettingsStore& settings) {
    QStringList list;
    // An empty stored value splits into one empty string, which usable drops, so a store with
    // nothing in it gives an empty list.
    const QStringList stored = settings.read(QLatin1String(kSettingsKey)).split(kSeparator);
    for (const QString& path : stored)
        if (usable(path) && !list.contains(path) && list.size() < kLimit) list << path;
    return list;
}

void store(SettingsStore& settings, const QStringList& list) {
    settings.write(QLatin1String(kSettingsKey), list.mid(0, kLimit).join(kSeparator));
}

void remember(SettingsStore& settings, const QString& path) {
    const QStringList before = load(settings);
    const QStringList after = withFile(before, path);
    if (after != before) store(settings, after);
}

void forget(SettingsStore& settings, const QString& path) {
    QStringList list = load(settings);
    // Nothing is written when the path is not on the list, since removeAll then returns 0.
    if (list.removeAll(path) > 0) store(settings, list);
}

}  // namespace recent_files
