// korva77-cli info: what a data file holds, in the words of the application's pages
// (English): the model and band, the channels as the channel grid shows them, the function
// setup, the two keys and whether a new password is pending.
#include <QFileInfo>

#include "channels/channel_records.h"
#include "channels/tone_codes.h"
#include "cli/command.h"
#include "cli/data_file_io.h"
#include "cli/report.h"
#include "core/data_files.h"
#include "core/radio_image.h"
#include "core/value_helpers.h"
#include "functions/function_setup.h"
#include "functions/key_assignment.h"

namespace cli {

namespace {

// The grid's frequencies use a point whatever the locale, so the output reads the same on
// every machine.
const QString kSeparator = QStringLiteral(".");
// Passed to each text helper below, so captions, channel cells, function values and key names come
// out in English whatever the message locale is.
constexpr bool kEnglish = true;

// Uses the helper's text when it returns one; otherwise it falls back to the model name and the
// raw band byte in hexadecimal, padded to two digits, so a file with an unknown band still gets a
// line.
QString modelText(const ImageBytes& image) {
    if (const std::optional<QString> text = modelBandText(image)) return *text;
    return QStringLiteral("%1, band code 0x%2 (not a band of the model)")
        .arg(modelName(image))
        .arg(image[image::kBandCode], 2, 16, QLatin1Char('0'));
}

// Pads every cell except the last to its column width plus two spaces of gap, and leaves the last
// cell bare. For widths {2, 12} and cells {"1", "145.500"} this gives "1" followed by three
// spaces, then "145.500". trimmed() drops the trailing blanks left when the last cells are empty.
QString row(const QStringList& cells, const QList<int>& widths) {
    QString text;
    for (int i = 0; i < cells.size(); ++i)
        text += i + 1 < cells.size() ? cells[i].leftJustified(widths[i] + 2) : cells[i];
    return text.trimmed() + QLatin1Char('\n');
}

// Builds every row before printing, because each column is as wide as its caption or its longest
// cell. widths has one entry per caption (eight), so a row must never have more cells than that.
QString channelTable(const ImageBytes& image) {
    const QStringList captions = {QStringLiteral("CH"),
                                  QStringLiteral("Rx Frequency"),
                                  QStringLiteral("Tx Frequency"),
                                  QStringLiteral("CTCSS/DCS Decode"),
                                  QStringLiteral("CTCSS/DCS Encode"),
                                  QStringLiteral("Tx Power"),
                                  QStringLiteral("Scan Add"),
                                  QStringLiteral("Channel Spacing")};
    QList<QStringList> rows;
    for (int c = 0; c < image::kChannelCount; ++c) {
        // The first column counts channels from one: slot c = 0 prints as "1".
        QStringList cells{QString::number(c + 1)};
        cells << ChannelRowTexts(image, c, kEnglish, kSeparator);
        rows << cells;
    }
    QList<int> widths;
    for (const QString& caption : captions) widths << caption.size();
    for (const QStringList& cells : rows)
        for (int i = 0; i < cells.size(); ++i) widths[i] = qMax(widths[i], cells[i].size());
    // The caption row is laid out with the same widths, so the header lines up with the data.
    QString text = row(captions, widths);
    for (const QStringList& cells : rows) text += row(cells, widths);
    return text;
}

// The page's functions, a tick box as "on" or "off".
QString functionSetup(const ImageBytes& image) {
    QString text;
    for (const FunctionSetupLine& line : functionSetupLines(image, kEnglish)) {
        // A negative switched marks a line that is not a tick box; its value text is shown as it
        // is. Otherwise a nonzero value prints "on" and zero prints "off".
        const QString value = line.switched < 0 ? line.value
                              : line.switched    ? QStringLiteral("on")
                                                 : QStringLiteral("off");
        // The caption with its colon is padded to 24 characters; a negative field width
        // left-aligns it, so the values form a column.
        text += QStringLiteral("  %1 %2\n").arg(line.caption + QLatin1Char(':'), -24).arg(value);
    }
    return text;
}

// Both keys are decoded from the one assignment byte. QStringList::value returns an empty string
// for an index outside the list, so an unknown code prints a blank name.
QString keySetting(const ImageBytes& image) {
    const QStringList names = keyFunctionTexts(kEnglish);
    const uint8_t assignment = image[keys::kAssignment];
    return QStringLiteral("  PF1: %1\n  PF2: %2\n")
        .arg(names.value(keyFunctionEntry(assignment, keys::kPf1)),
             names.value(keyFunctionEntry(assignment, keys::kPf2)));
}

// The pending-password flag is not stored in the image. It is read from a local GlobalState that
// holds only this file's record, after analyseSoftwareData has run on that state.
int run(const Invocation& invocation) {
    const QString path = invocation.positional.value(0);
    LoadedFile file;
    QString reason;
    if (!loadDataFile(path, &file, &reason)) return fail(kFileError, path, reason);
    GlobalState record;
    record.SoftwareData = file.record;
    analyseSoftwareData(record);

    QString text;
    // Only the file name is printed, not the directory part of the path given.
    text += QStringLiteral("File: %1\n").arg(QFileInfo(path).fileName());
    text += QStringLiteral("Model: %1\n\n").arg(modelText(file.image));
    text += QStringLiteral("Channel Information\n") + channelTable(file.image);
    text += QStringLiteral("\nFunction Setup\n") + functionSetup(file.image);
    text += QStringLiteral("\nKey Setting\n") + keySetting(file.image);
    text += QStringLiteral("\nNew password pending: %1\n")
                .arg(record.NewPasswordPending ? QStringLiteral("yes") : QStringLiteral("no"));
    out(text);
    return kSuccess;
}

// info has no options of its own; only the options of every command apply.
QList<QCommandLineOption> options() { return {}; }

}  // namespace

// Minimum and maximum positional counts are both 1, so dispatch rejects "info" alone and "info a
// b" before run is reached.
CommandDefinition infoCommand() {
    return {"info", "FILE.rdat", "show what a data file holds", "显示数据文件的内容", options, 1,
            1,      run};
}

}  // namespace cli
