#pragma once
// Channel plans as text: the generic CSV of the common open-source radio programmer
// (header "Location,Name,Frequency,Duplex,Offset,Tone,...", one row per channel), written
// from an image and read back into one. The same text travels on the clipboard; pasted
// spreadsheet selections (tab-separated, with a header) are read the same way.
//
// Reading is done in two steps so that nothing is written before the user has seen it:
//   planImport(text, image, limits, placement, start) -> ImportPlan: per row of the text the
//       target channel and the settings it would get, or the reason it cannot be taken (in
//       English and Chinese);
//   applyImport(plan, image): writes the taken rows into their channels' records and scan
//       bits, and nothing else.
//
// Public API:
//   BandLimits, bandLimitsOf(state)       the frequency limits an import checks against
//   ChannelSettings, readChannelSettings  one channel as the plans see it
//   exportChannelsCsv(image, channels)    UTF-8 CSV text, "\n" lines
//   csvHeader()                           the header line's column names
//   planImport / applyImport / ImportPlan / PlanRow
//   rowTexts(settings, english, sep)      the grid's texts of planned settings
//   moreText(settings, english)           the editor-only settings in words
#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

#include "channels/tone_codes.h"
#include "core/global_state.h"

// The largest channel plan read from a file or the clipboard (4 MB): larger texts are not
// channel plans, and reading them whole would only stall the program.
constexpr qint64 kLargestPlanBytes = 4 * 1024 * 1024;

// Frequency limits for imported channels: receive within lowerMHz..upperMHz, transmit within
// lowerMHz..transmitUpperMHz (both ends included), as for a typed entry.
struct BandLimits {
    int lowerMHz = 0;
    int upperMHz = 0;
    int transmitUpperMHz = 0;
};
// BandLowerMHz, BandUpperMHz and WorkingUpperMHz of a state.
BandLimits bandLimitsOf(const GlobalState& state);

// Everything a plan sets in one channel. Frequencies in 10 Hz steps.
struct ChannelSettings {
    qint64 receiveSteps = 0;
    bool receiveOnly = false;
    qint64 transmitSteps = 0;  // meaningless when receiveOnly
    ToneWord decode = tones::kNone;
    ToneWord encode = tones::kNone;
    bool wide = true;
    bool highPower = true;
    bool scanAdd = true;
    int busyLock = 0;  // BusyLock: 0 none, 1 carrier, 2 QT/DQT
    bool compand = false;
    bool scramble = false;
    int scrambleType = 0;  // 0..7, shown as "1".."8"
    bool specialCode = false;

    friend bool operator==(const ChannelSettings& a, const ChannelSettings& b);
    friend bool operator!=(const ChannelSettings& a, const ChannelSettings& b) { return !(a == b); }
};

// Channel n (1..16) as shown: the receive and transmit frequencies as their shown texts read,
// tones as shown (a stored word that shows as none reads as none). Nothing for an empty
// channel or a number out of range.
std::optional<ChannelSettings> readChannelSettings(const ImageBytes& image, int n);

// The names of the header, in order.
QStringList csvHeader();

// A field as a CSV line holds it: quoted, its quotes doubled, when it holds a comma, a quote
// or a line break; otherwise as it is. Every CSV the program writes quotes its fields so.
QString csvField(const QString& field);

// One row per non-empty channel of the list (channel numbers 1..16, in the order given;
// numbers out of range and empty channels are left out), after the header line.
QByteArray exportChannelsCsv(const ImageBytes& image, const QList<int>& channels);
// All 16 channels.
QByteArray exportChannelsCsv(const ImageBytes& image);

enum class Placement {
    Auto,        // by Location when every row's Location lies in 1..16 (each once),
                 // otherwise in file order from the start channel
    Sequential,  // in file order from the start channel
    KeepGaps,    // a paste: when every row's Location lies in 1..16 (each once), the rows keep
                 // their distances from the lowest Location, counted from the start channel
                 // (channels 1, 2, 4, 5 pasted at 10 go to 10, 11, 13, 14); otherwise in
                 // file order from the start channel
};

struct PlanRow {
    int line = 0;          // line of the text where the row starts (1 = first line)
    QString location;      // the row's Location field as written
    QString name;          // the row's Name field as written (shown only: the radio stores none)
    int channel = 0;       // target channel 1..16; 0 when the row has none
    bool taken = false;    // the row will be written
    bool skipped = false;  // a comment or empty line, not a row: the reason says which
    bool replaces = false; // the target channel holds a channel now
    ChannelSettings settings;  // valid when taken
    QString reasonEnglish;     // why the row is not taken
    QString reasonChinese;
    QString reason(bool english) const { return english ? reasonEnglish : reasonChinese; }
};

struct ImportPlan {
    // A text that cannot be read at all (no header with a Frequency column, no rows, UTF-16
    // without a byte-order mark): the error, and no rows.
    QString errorEnglish;
    QString errorChinese;
    bool byLocation = false;  // rows go to their Locations; otherwise from startChannel on
    bool keepsGaps = false;   // rows keep the distances of their Locations from startChannel on
    int startChannel = 1;
    // The text has a Name column and at least one row fills it in (a plan exported by this
    // program has the column, but empty).
    bool hasNames = false;
    // Every taken row, and the rows not taken and the skipped lines up to kMostListedRows of
    // them, in the order of the text.
    QList<PlanRow> rows;
    // Rows of the text beyond those listed: none of them is taken.
    int unlistedRows = 0;
    static constexpr int kMostListedRows = 200;

    bool ok() const { return errorEnglish.isEmpty(); }
    QString error(bool english) const { return english ? errorEnglish : errorChinese; }
    int takenCount() const;
    // The rows of the text (listed or not), skipped lines left out.
    int rowCount() const;
    // The channels taken rows go to, ascending.
    QList<int> targetChannels() const;
};

// Reads CSV, semicolon-separated (with decimal commas) or tab-separated text with a header
// (any column order; only Frequency is required; a byte-order mark, "\r\n", "\n" or "\r"
// lines, comment lines starting with "#" and empty rows are allowed, and listed as skipped)
// and plans where each row goes and what it sets. startChannel is 1..16. A row that replaces
// a channel keeps the channel's busy lock-out, scramble and its type, compand and CDCSS mode
// unless the Comment names them, and its power when the text has no Power column.
ImportPlan planImport(const QString& text, const ImageBytes& image, const BandLimits& limits,
                      Placement placement, int startChannel);
// The same for bytes: UTF-8 with or without a byte-order mark, or UTF-16 with one (UTF-16
// without one is refused by name).
ImportPlan planImport(const QByteArray& utf8, const ImageBytes& image, const BandLimits& limits,
                      Placement placement, int startChannel);

// Text for a terminal: control characters (C0, DEL, C1) written as "\t", "\n", "\r" or
// "\xNN", so that a field cannot move the cursor, change colours or end a line.
QString terminalText(const QString& text);

// Writes every taken row of the plan into its channel: a channel that is empty now first gets
// the new-channel defaults, then receive, transmit (erased for receive-only), both tones,
// spacing, power, scan bit, busy lock-out, compand, scramble and its type, and CDCSS mode.
// Nothing outside those records and scan bits changes.
void applyImport(const ImportPlan& plan, ImageBytes& image);

// The grid's texts of planned settings: receive, transmit ("" for receive-only), decode,
// encode, power, scan add, spacing.
QStringList rowTexts(const ChannelSettings& settings, bool english, const QString& separator);
// The settings the grid does not show, when not at their defaults: "Busy: Carrier, Scramble 3,
// Compand, Special code" (or the Chinese words); "" when all are at their defaults.
QString moreText(const ChannelSettings& settings, bool english);
