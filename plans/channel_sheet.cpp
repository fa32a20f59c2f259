/*
 * Builds the texts of the printable channel sheet from a state's image, band, file name and the
 * given time, in English or Chinese. Each of the 16 channels gives one row: the grid's texts for a
 * channel that holds one, empty cells otherwise. It also gives one entry of editor-only settings
 * per channel. The function setup lines and the two side keys follow. The image is only read; the
 * returned struct is painted elsewhere.
 */
#include "plans/channel_sheet.h"

#include "channels/channel_records.h"
#include "core/radio_image.h"
#include "functions/function_setup.h"
#include "functions/key_assignment.h"
#include "plans/channel_csv.h"

ChannelSheet channelSheet(const GlobalState& state, bool english, const QDateTime& when) {
    ChannelSheet sheet;
    const QString& sep = state.DecimalSeparator;
    sheet.title = QString::fromLatin1(kAppTitle) + pick(english, " channel sheet", " 信道表");

    // The limits in force, the band extension after a read included, as the title shows them.
    QString band = state.BandName;
    // A positive WorkingUpperMHz, the upper limit after a read extended the band, wins over
    // BandUpperMHz. For example, lower 400, band upper 470 and working upper 480 give "
    // 400-480MHz". The range is added only when BandLowerMHz is positive.
    const int upper = state.WorkingUpperMHz > 0 ? state.WorkingUpperMHz : state.BandUpperMHz;
    if (state.BandLowerMHz > 0)
        band += QStringLiteral(" %1-%2MHz").arg(state.BandLowerMHz).arg(upper);
    sheet.facts << qMakePair(pick(english, "Model", "机型"), QString::fromLatin1(kAppTitle) + QLatin1Char(' ') + band)
                << qMakePair(pick(english, "File", "文件"), state.CurrentFileName)
                << qMakePair(pick(english, "Date", "日期"),
                             when.toString(QStringLiteral("yyyy-MM-dd HH:mm")));

    sheet.columns = QStringList{pick(english, "CH", "信道"),
                                pick(english, "Rx Frequency", "接收频率"),
                                pick(english, "Tx Frequency", "发射频率"),
                                pick(english, "CTCSS/DCS Decode", "解码"),
                                pick(english, "CTCSS/DCS Encode", "编码"),
                                pick(english, "Tx Power", "发射功率"),
                                pick(english, "Scan Add", "扫描添加"),
                                pick(english, "Channel Spacing", "宽/窄带")};
    sheet.moreCaption = pick(english, "More", "更多");
    for (int n = 1; n <= image::kChannelCount; ++n) {
        QStringList row{QString::number(n)};
        // readChannelSettings decides whether the channel is empty; the row texts themselves come
        // from ChannelRowTexts at index n - 1, so the sheet shows exactly what the grid shows.
        const std::optional<ChannelSettings> settings = readChannelSettings(state.RadioImage, n);
        if (settings) {
            row << ChannelRowTexts(state.RadioImage, n - 1, english, sep);
            sheet.more << moreText(*settings, english);
        } else {
            // k starts at 1 because the channel number is already in the row. An empty channel
            // gets one empty cell per remaining column and an empty More entry, so rows and more
            // keep one entry per channel, matched by index.
            for (int k = 1; k < sheet.columns.size(); ++k) row << QString();
            sheet.more << QString();
        }
        sheet.rows << row;
    }

    sheet.functionsTitle = pick(english, "Function Setup", "功能设定");
    for (const FunctionSetupLine& line : functionSetupLines(state.RadioImage, english))
        sheet.functions << qMakePair(line.caption, line.value);

    sheet.keysTitle = pick(english, "Key Setting", "键设定");
    // Both keys' functions are decoded from the one assignment byte. QStringList::value gives an
    // empty text when an entry number lies outside the list.
    const uint8_t assignment = state.RadioImage[keys::kAssignment];
    const QStringList functions = keyFunctionTexts(english);
    sheet.keys << qMakePair(QStringLiteral("PF1"),
                            functions.value(keyFunctionEntry(assignment, keys::kPf1)))
               << qMakePair(QStringLiteral("PF2"),
                            functions.value(keyFunctionEntry(assignment, keys::kPf2)));
    return sheet;
}
