/*
 * Converts channels between the radio image and CSV text laid out in the columns of kColumnNames,
 * in both directions. Export reads each channel through readChannelSettings into a
 * ChannelSettings, turns it into fields with exportRow and quotes each with csvField. Import
 * decodes the bytes, picks the delimiter from the header line, then RecordReader splits the
 * records, and RowReader with readRow checks each row. planImport gathers the results into an
 * ImportPlan of taken and refused rows, each taken one with the channel it would fill. Nothing
 * reaches the image until applyImport stores the taken rows; rowTexts and moreText describe
 * settings for display.
 */
#include "plans/channel_csv.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringDecoder>
#include <algorithm>

#include "channels/channel_records.h"
#include "core/global_state.h"
#include "core/radio_image.h"
#include "core/value_helpers.h"

namespace {

// ---- Columns ----------------------------------------------------------------------------

enum Column {
    // The order of the exported fields; each value indexes kColumnNames, and ColumnCount, kept
    // last, sizes that table and every exported row.
    ColLocation,
    ColName,
    ColFrequency,
    ColDuplex,
    ColOffset,
    ColTone,
    ColRToneFreq,
    ColCToneFreq,
    ColDtcsCode,
    ColDtcsPolarity,
    ColRxDtcsCode,
    ColCrossMode,
    ColMode,
    ColTStep,
    ColSkip,
    ColPower,
    ColComment,
    ColUrCall,
    ColRpt1Call,
    ColRpt2Call,
    ColDvCode,
    ColumnCount
};

// Header names, matched without regard to case on import; entry k names Column k, so the enum and
// this list must stay in step.
const char* const kColumnNames[ColumnCount] = {
    "Location", "Name",      "Frequency", "Duplex",       "Offset",     "Tone",
    "rToneFreq", "cToneFreq", "DtcsCode", "DtcsPolarity", "RxDtcsCode", "CrossMode",
    "Mode",     "TStep",     "Skip",      "Power",        "Comment",    "URCALL",
    "RPT1CALL", "RPT2CALL",  "DVCODE"};

// What an unused tone column holds, as the other programs write it.
const char* const kPlaceholderTone = "88.5";
// Written in unused DCS columns, and read in their place when a column is missing; the DCS and
// polarity placeholders pass their own checks, so a missing column does not fail on its own.
const char* const kPlaceholderDcs = "023";
const char* const kPlaceholderPolarity = "NN";
// With no CrossMode column, a Cross row reads as Tone->Tone.
const char* const kPlaceholderCrossMode = "Tone->Tone";

// A transmit frequency more than 70 MHz from receive is exported as split, with Offset holding the
// transmit frequency itself; nearer ones are written as + or - with the difference.
constexpr qint64 kSplitAboveSteps = 70 * frequency::kStepsPerMHz;
// A power written in watts is rounded to the nearer of these two levels in readRow.
constexpr int kHighWatts10 = 50;  // 5.0 W
constexpr int kLowWatts10 = 10;   // 1.0 W
// CTCSS tones a channel plan may name, in tenths of a hertz: those the pages take when typed.
constexpr int kLowestPlanTenths = tones::kCtcssLowestTyped;
constexpr int kHighestPlanTenths = tones::kCtcssHighest;

// ---- Numbers written from integers --------------------------------------------------------

// 10 Hz steps as MHz with six decimals: 44600625 -> "446.006250".
QString mhzText(qint64 steps) {
    // The remainder is in 10 Hz steps; times ten it is in hertz, padded to six digits, so a
    // remainder of 625 steps becomes 006250.
    return QStringLiteral("%1.%2")
        .arg(steps / frequency::kStepsPerMHz)
        .arg((steps % frequency::kStepsPerMHz) * 10, 6, 10, QLatin1Char('0'));
}

// 10 Hz steps as the grid shows them: "446.00625" with the separator given.
QString shownMhzText(qint64 steps, const QString& separator) {
    // Unlike mhzText, the remainder stays in 10 Hz steps padded to kDecimals digits, and the
    // decimal sign is the caller's separator.
    return QStringLiteral("%1%2%3")
        .arg(steps / frequency::kStepsPerMHz)
        .arg(separator)
        .arg(steps % frequency::kStepsPerMHz, frequency::kDecimals, 10, QLatin1Char('0'));
}

// Tenths of a hertz as text: 885 -> "88.5".
QString tenthsText(int tenths) { return QStringLiteral("%1.%2").arg(tenths / 10).arg(tenths % 10); }

// Writes the code's octal digits padded to three: code 19 -> "23" -> "023".
QString dcsCodeText(int code) {
    return QString::number(code, 8).rightJustified(3, QLatin1Char('0'));
}

// ---- Tones ------------------------------------------------------------------------------

struct Tone {
    // None also stands for a CTCSS value at or above kCtcssShownLimit, which the pages show as no
    // tone.
    enum Kind { None, Ctcss, Dcs } kind = None;
    int tenths = 0;  // CTCSS
    // Holds the numeric value whose octal digits are the code as written, e.g. 19 for "023".
    int code = 0;    // DCS, as an octal number
    bool inverted = false;
};

// Splits a stored tone word into kind and value; wordOf builds the word again from the result.
Tone toneOf(ToneWord word) {
    Tone tone;
    if (word == tones::kNone) return tone;
    // The DCS flag in the high byte marks a DCS word; one more high bit is joined above the low
    // byte to form the code, and a separate flag gives inversion.
    if (word.high & tones::kDcsFlag) {
        tone.kind = Tone::Dcs;
        tone.code = ((word.high & tones::kDcsHighCodeBit) << 8) | word.low;
        tone.inverted = word.high & tones::kDcsInvertedFlag;
        return tone;
    }
    // For CTCSS, the masked high byte and the low byte together give tenths of a hertz.
    const int tenths = (word.high & tones::kCtcssHighMask) * 256 + word.low;
    if (tenths >= tones::kCtcssShownLimit) return tone;  // shows as none
    tone.kind = Tone::Ctcss;
    tone.tenths = tenths;
    return tone;
}

// The stored words are formed the way the grid stores a typed tone.
ToneWord wordOf(const Tone& tone) {
    // Going through the typed-text parser stores an imported or re-read tone exactly as one the
    // user typed, so such words compare equal.
    const QString point = QStringLiteral(".");
    switch (tone.kind) {
    case Tone::None:
        return tones::kNone;
    case Tone::Ctcss:
        return ToneWordFromText(CtcssText(tone.tenths, point), NumberReading::Leading, point).word;
    case Tone::Dcs:
        return ToneWordFromText(QStringLiteral("D") + dcsCodeText(tone.code) +
                                    (tone.inverted ? QStringLiteral("I") : QStringLiteral("N")),
                                NumberReading::Leading, point)
            .word;
    }
    return tones::kNone;
}

// ---- Comment words ----------------------------------------------------------------------

QStringList commentWords(const ChannelSettings& s) {
    // Only settings that are not off get a word, one key=value each, which readRow reads back;
    // scramble types 0..7 are written as 1..8.
    QStringList words;
    if (s.busyLock == BusyLockCarrier) words << QStringLiteral("busy=carrier");
    if (s.busyLock == BusyLockQtDqt) words << QStringLiteral("busy=qt");
    if (s.scramble) words << QStringLiteral("scramble=%1").arg(s.scrambleType + 1);
    if (s.compand) words << QStringLiteral("compand=on");
    if (s.specialCode) words << QStringLiteral("code=special");
    return words;
}

// ---- CSV text ---------------------------------------------------------------------------


QStringList exportRow(int n, const ChannelSettings& s) {
    // Starts with one empty field per column, so every row has ColumnCount fields whatever is
    // filled in.
    QStringList f;
    for (int k = 0; k < ColumnCount; ++k) f << QString();
    f[ColLocation] = QString::number(n);
    f[ColFrequency] = mhzText(s.receiveSteps);
    // A simplex channel keeps Offset 0.000000 and an empty Duplex.
    f[ColOffset] = mhzText(0);
    // A receive-only channel exports Duplex off and leaves Offset at zero.
    if (s.receiveOnly) {
        f[ColDuplex] = QStringLiteral("off");
    } else if (s.transmitSteps != s.receiveSteps) {
        // Example: receive 145.000 MHz and transmit 145.600 MHz give a difference of +0.6 MHz,
        // written as Duplex + and Offset 0.600000; transmit 446.000 against receive 145.000 is
        // more than 70 MHz apart, so it is split with Offset 446.000000.
        const qint64 difference = s.transmitSteps - s.receiveSteps;
        const qint64 size = difference < 0 ? -difference : difference;
        if (size > kSplitAboveSteps) {
            f[ColDuplex] = QStringLiteral("split");
            f[ColOffset] = mhzText(s.transmitSteps);
        } else {
            f[ColDuplex] = difference > 0 ? QStringLiteral("+") : QStringLiteral("-");
            f[ColOffset] = mhzText(size);
        }
    }

    // Unused tone columns get the placeholders that the other programs write.
    f[ColRToneFreq] = QLatin1String(kPlaceholderTone);
    f[ColCToneFreq] = QLatin1String(kPlaceholderTone);
    f[ColDtcsCode] = QLatin1String(kPlaceholderDcs);
    f[ColRxDtcsCode] = QLatin1String(kPlaceholderDcs);
    f[ColCrossMode] = QLatin1String(kPlaceholderCrossMode);
    // The two letters are the transmit and receive polarity, 'R' where that tone is inverted.
    QString polarity = QLatin1String(kPlaceholderPolarity);
    const Tone tx = toneOf(s.encode);
    const Tone rx = toneOf(s.decode);
    const auto letter = [](const Tone& t) { return t.inverted ? QLatin1Char('R') : QLatin1Char('N'); };
    // No tone in either direction: Tone stays empty.
    if (tx.kind == Tone::None && rx.kind == Tone::None) {
        f[ColTone] = QString();
    } else if (tx.kind == Tone::Ctcss && rx.kind == Tone::None) {
        // A transmit tone alone is Tone mode, with the tone in rToneFreq.
        f[ColTone] = QStringLiteral("Tone");
        f[ColRToneFreq] = tenthsText(tx.tenths);
    } else if (tx.kind == Tone::Ctcss && rx.kind == Tone::Ctcss && tx.tenths == rx.tenths) {
        // TSQL needs equal CTCSS tones both ways and writes the tone in cToneFreq, the column
        // readRow reads for both directions.
        f[ColTone] = QStringLiteral("TSQL");
        f[ColCToneFreq] = tenthsText(rx.tenths);
    } else if (tx.kind == Tone::Dcs && rx.kind == Tone::Dcs && tx.code == rx.code) {
        // DTCS shares one code in DtcsCode for both directions; the two polarities may still
        // differ.
        f[ColTone] = QStringLiteral("DTCS");
        f[ColDtcsCode] = dcsCodeText(tx.code);
        polarity[0] = letter(tx);
        polarity[1] = letter(rx);
    } else {
        // Any other pair is Cross, including different tones of one kind or a receive tone with no
        // transmit tone: 88.5 Hz out with 100.0 Hz in becomes Tone->Tone, and a DCS receive tone
        // alone becomes ->DTCS.
        f[ColTone] = QStringLiteral("Cross");
        const auto part = [](const Tone& t) {
            return t.kind == Tone::Ctcss ? QStringLiteral("Tone")
                   : t.kind == Tone::Dcs ? QStringLiteral("DTCS")
                                         : QString();
        };
        f[ColCrossMode] = part(tx) + QStringLiteral("->") + part(rx);
        if (tx.kind == Tone::Ctcss) f[ColRToneFreq] = tenthsText(tx.tenths);
        if (tx.kind == Tone::Dcs) {
            f[ColDtcsCode] = dcsCodeText(tx.code);
            polarity[0] = letter(tx);
        }
        if (rx.kind == Tone::Ctcss) f[ColCToneFreq] = tenthsText(rx.tenths);
        // Only in Cross mode does a receive DCS code go in RxDtcsCode.
        if (rx.kind == Tone::Dcs) {
            f[ColRxDtcsCode] = dcsCodeText(rx.code);
            polarity[1] = letter(rx);
        }
    }
    f[ColDtcsPolarity] = polarity;
    f[ColMode] = s.wide ? QStringLiteral("FM") : QStringLiteral("NFM");
    // The step is always written as 12.50; the import does not read this column.
    f[ColTStep] = QStringLiteral("12.50");
    // An empty Skip means the channel is in the scan list; S means it is skipped.
    f[ColSkip] = s.scanAdd ? QString() : QStringLiteral("S");
    f[ColPower] = s.highPower ? QStringLiteral("5.0W") : QStringLiteral("1.0W");
    f[ColComment] = commentWords(s).join(QLatin1Char(' '));
    return f;
}

// The records of a text, one after another. A field that starts with a double quote may
// hold the delimiter, line breaks and doubled quotes up to its closing quote; a quote inside
// an unquoted field is an ordinary character. A line that starts with '#' is a comment.
// Lines end with "\n" (the text is normalised before).
struct Record {
    // Tells planImport whether a record is a row to read, a line to list as skipped, or a broken
    // row to refuse with the quote reason.
    enum Kind {
        Row,
        Comment,    // a line starting with '#'
        Empty,      // nothing but spaces and delimiters
        OpenQuote,  // a quote that is never closed: the record is its first line only
    };
    Kind kind = Row;
    int line = 0;  // where the record starts, 1 = first line
    QStringList fields;
};

// Walks the normalised text record by record for planImport. It keeps a reference to the text, so
// the text must outlive it, and a copy of a reader continues from the same place on its own.
class RecordReader {
public:
    RecordReader(const QString& text, QChar delimiter) : text_(text), delimiter_(delimiter) {}

    bool atEnd() const { return at_ >= text_.size(); }

    // The next record; false at the end of the text.
    bool next(Record* record) {
        // Each call starts a fresh record at at_; its line is noted before any line breaks inside
        // quotes are counted.
        if (atEnd()) return false;
        record->line = line_;
        record->fields.clear();
        record->kind = Record::Row;
        const qsizetype start = at_;
        const int startLine = line_;
        // Only a '#' as the very first character of a record makes a comment; a line starting with
        // spaces and then '#' is read as a row.
        if (text_.at(at_) == QLatin1Char('#')) {
            record->kind = Record::Comment;
            skipLine();
            return true;
        }
        const QChar* const data = text_.constData();
        const qsizetype size = text_.size();
        QString field;
        bool blank = true;
        for (;;) {
            // One field, starting at at_.
            field.clear();
            // A field that opens with a quote is read up to its closing quote, taking delimiters
            // and line breaks as text.
            if (at_ < size && data[at_] == QLatin1Char('"')) {
                ++at_;
                bool closed = false;
                bool spansLines = false;
                while (at_ < size) {
                    const QChar c = data[at_];
                    if (c == QLatin1Char('"')) {
                        // A doubled quote is one literal quote: "a""b" reads as a"b.
                        if (at_ + 1 < size && data[at_ + 1] == QLatin1Char('"')) {
                            field += c;
                            at_ += 2;
                            continue;
                        }
                        ++at_;
                        closed = true;
                        break;
                    }
                    // Line breaks inside quotes advance the line count, so later records report
                    // their right line.
                    if (c == QLatin1Char('\n')) {
                        spansLines = true;
                        ++line_;
                    }
                    field += c;
                    ++at_;
                }
                // A quote that runs to the end, or one closed by a lone quote on a later line
                // that does not end its field, was never meant to open a field over lines.
                const bool endsField = at_ >= size || data[at_] == delimiter_ ||
                                       data[at_] == QLatin1Char('\n');
                // Falling back to the raw first line lets the row reach the plan with its Location
                // and Name, refused with a reason, instead of taking in the rest of the file.
                if (!closed || (spansLines && !endsField)) {
                    // The record is its first line, split plainly, so that its Location shows.
                    at_ = start;
                    line_ = startLine;
                    skipLine();
                    record->kind = Record::OpenQuote;
                    // Leaves out the line's own newline so that the last field does not carry it.
                    const qsizetype end = text_.at(at_ - 1) == QLatin1Char('\n') ? at_ - 1 : at_;
                    record->fields = text_.mid(start, end - start).split(delimiter_);
                    return true;
                }
            }
            // Text after a closing quote, up to the delimiter, joins the field: "ab"c reads as
            // abc; an unquoted field is taken whole here.
            const qsizetype from = at_;
            while (at_ < size && data[at_] != delimiter_ && data[at_] != QLatin1Char('\n')) ++at_;
            if (field.isEmpty()) field = text_.mid(from, at_ - from);
            else field += QStringView(data + from, at_ - from);
            // A record is Empty only when every one of its fields is blank after trimming.
            if (blank && !field.trimmed().isEmpty()) blank = false;
            record->fields << field;
            // At the end of a text with no final newline, the last field still counts.
            if (at_ >= size) break;
            if (data[at_] == QLatin1Char('\n')) {
                ++at_;
                ++line_;
                break;
            }
            ++at_;  // the delimiter
        }
        if (blank) record->kind = Record::Empty;
        return true;
    }

private:
    // Moves past the next newline, or to the end of the text when there is none, and counts one
    // line.
    void skipLine() {
        const qsizetype end = text_.indexOf(QLatin1Char('\n'), at_);
        at_ = end < 0 ? text_.size() : end + 1;
        ++line_;
    }

    const QString& text_;
    QChar delimiter_;
    qsizetype at_ = 0;
    int line_ = 1;
};


// ---- Reading fields ---------------------------------------------------------------------

// A decimal number "123.456" (no sign, no exponent) scaled by 10^decimals. finer is set when
// digits beyond those decimals are not all zero (the value is then cut there). The decimal
// point is '.' or the one given: ',' in a text separated by semicolons or tabs.
std::optional<qint64> fixedValue(const QString& raw, int decimals, bool* finer = nullptr,
                                 QChar point = QLatin1Char('.')) {
    // Example with decimals 1: "88.5" gives whole 88 and fraction 5, so 885; "88" is padded to
    // 880; "88.55" is cut to 885 with finer set; ".5" gives 5; ".", "" and "-1" fail. Only ASCII
    // digits count.
    const QString text = raw.trimmed();
    if (finer) *finer = false;
    qint64 whole = 0;
    int i = 0;
    int digits = 0;
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        // Nine whole digits at most keep whole below 10^9, so whole * scale stays far inside
        // qint64 for the few decimals used here.
        if (++digits > 9) return std::nullopt;
        whole = whole * 10 + (text.at(i).unicode() - '0');
    }
    qint64 fraction = 0;
    int places = 0;
    // Either '.' or the given point is the decimal sign, so "446.5" still reads in a text
    // separated by semicolons.
    if (i < text.size() && (text.at(i) == QLatin1Char('.') || text.at(i) == point)) {
        ++i;
        for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            ++digits;
            const int d = text.at(i).unicode() - '0';
            // Digits past the kept places only set finer when they are not zero; trailing zeros
            // such as those in "446.006250" are accepted.
            if (places < decimals) {
                fraction = fraction * 10 + d;
                ++places;
            } else if (d != 0 && finer) {
                *finer = true;
            }
        }
    }
    // Anything left after the number, such as a unit or a second point, refuses the whole text.
    if (digits == 0 || i != text.size()) return std::nullopt;
    for (; places < decimals; ++places) fraction *= 10;
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k) scale *= 10;
    return whole * scale + fraction;
}

struct Reason {
    QString english;
    QString chinese;
};

// One row being read: its fields by column, and the first reason it cannot be taken.
class RowReader {
public:
    // Holds references to the record's fields and to the header's column map, both owned by
    // planImport, together with the text's decimal sign.
    RowReader(const QStringList& fields, const QHash<int, int>& columns,
              QChar point = QLatin1Char('.'))
        : fields_(fields), columns_(columns), point_(point) {}

    // The settings kept in a comment word that this row's Comment names.
    bool namesBusy = false;
    bool namesScramble = false;
    bool namesCompand = false;
    bool namesCode = false;

    QChar point() const { return point_; }

    bool has(int column) const { return columns_.contains(column); }
    // A missing column, or a row shorter than the header, reads as an empty field.
    QString field(int column) const {
        const int at = columns_.value(column, -1);
        return at >= 0 && at < fields_.size() ? fields_.at(at).trimmed() : QString();
    }
    // The field, or what an unused column holds when the column is missing.
    QString fieldOr(int column, const char* fallback) const {
        return has(column) ? field(column) : QString::fromLatin1(fallback);
    }

    // A row has failed once it holds an English reason; fail keeps only the first reason, so later
    // checks do not hide the cause.
    bool failed() const { return !reason_.english.isEmpty(); }
    const Reason& reason() const { return reason_; }
    void fail(const QString& english, const QString& chinese) {
        if (!failed()) reason_ = {english, chinese};
    }
    void failValue(int column, const QString& value) {
        const QString name = QLatin1String(kColumnNames[column]);
        fail(QStringLiteral("%1 \"%2\" is not understood").arg(name, value),
             QStringLiteral("%1 的值“%2”无法识别").arg(name, value));
    }
    void failNumber(int column, const QString& value) {
        const QString name = QLatin1String(kColumnNames[column]);
        fail(QStringLiteral("%1 \"%2\" is not a number").arg(name, value),
             QStringLiteral("%1 的值“%2”不是数字").arg(name, value));
    }

    // A frequency in 10 Hz steps.
    std::optional<qint64> frequency(int column) {
        // An empty or malformed field fails as not a number; a value with more decimals than 10 Hz
        // steps, such as 446.006255, gets its own reason.
        const QString text = field(column);
        bool finer = false;
        const std::optional<qint64> steps = fixedValue(text, frequency::kDecimals, &finer, point_);
        if (!steps) {
            failNumber(column, text);
            return std::nullopt;
        }
        if (finer) {
            fail(QStringLiteral("%1 %2 is finer than 10 Hz steps").arg(kColumnNames[column], text),
                 QStringLiteral("%1 %2 不是 10 Hz 的整数倍").arg(kColumnNames[column], text));
            return std::nullopt;
        }
        return steps;
    }

    std::optional<Tone> ctcss(int column) {
        // A missing column reads as the placeholder tone; an empty field in a present column fails
        // as not a number.
        const QString text = fieldOr(column, kPlaceholderTone);
        bool finer = false;
        const std::optional<qint64> tenths = fixedValue(text, 1, &finer, point_);
        if (!tenths) {
            failNumber(column, text);
            return std::nullopt;
        }
        // A fraction finer than 0.1 Hz, such as 88.55, is refused here rather than rounded.
        if (finer || *tenths < kLowestPlanTenths || *tenths > kHighestPlanTenths) {
            const QString range = tenthsText(kLowestPlanTenths) + QStringLiteral("..") +
                                  tenthsText(kHighestPlanTenths);
            fail(QStringLiteral("CTCSS tone %1 is outside %2 Hz in steps of 0.1 Hz").arg(text, range),
                 QStringLiteral("CTCSS 亚音 %1 不在 %2 Hz（步进 0.1 Hz）之内").arg(text, range));
            return std::nullopt;
        }
        Tone tone;
        tone.kind = Tone::Ctcss;
        tone.tenths = int(*tenths);
        return tone;
    }

    // A DCS code written as up to three octal digits ("023"), any the pages take when typed
    // (000..777); polarity 'N' or 'R'.
    std::optional<Tone> dcs(int column, QChar polarity) {
        const QString text = fieldOr(column, kPlaceholderDcs);
        // Up to three octal digits, read in base 8: "23" gives 19, the same as "023"; "8", "0234"
        // and an empty field fail.
        bool octal = !text.isEmpty() && text.size() <= 3;
        int code = 0;
        for (int i = 0; octal && i < text.size(); ++i) {
            const QChar c = text.at(i);
            if (c < QLatin1Char('0') || c > QLatin1Char('7')) octal = false;
            else code = code * 8 + (c.unicode() - '0');
        }
        if (!octal) {
            fail(QStringLiteral("The radio has no DCS code %1").arg(text),
                 QStringLiteral("本机没有 DCS 码 %1").arg(text));
            return std::nullopt;
        }
        Tone tone;
        tone.kind = Tone::Dcs;
        tone.code = code;
        // Any letter but R counts as normal; readRow has already checked the polarity letters
        // before calling this.
        tone.inverted = polarity == QLatin1Char('R');
        return tone;
    }

private:
    const QStringList& fields_;
    const QHash<int, int>& columns_;
    QChar point_;
    Reason reason_;
};

QString bandText(int lower, int upper) { return QStringLiteral("%1-%2 MHz").arg(lower).arg(upper); }

// A stored frequency outside 50..530 MHz shows as empty, so no band reaches past it.
BandLimits shownLimits(const BandLimits& band) {
    // Each limit is clamped into the shown range; transmit has its own upper limit and is clamped
    // separately.
    BandLimits limits = band;
    limits.lowerMHz = std::max(limits.lowerMHz, frequency::kValidLowestMHz);
    limits.upperMHz = std::min(limits.upperMHz, frequency::kValidHighestMHz);
    limits.transmitUpperMHz = std::min(limits.transmitUpperMHz, frequency::kValidHighestMHz);
    return limits;
}

// Whether a row's receive frequency is one a channel can take: a quick look for rows that
// are only counted, before the whole row is read.
bool receiveCanBeTaken(const RowReader& row, const BandLimits& band) {
    // Checks only the receive frequency; a row that passes may still fail later in readRow.
    const BandLimits limits = shownLimits(band);
    bool finer = false;
    const std::optional<qint64> steps =
        fixedValue(row.field(ColFrequency), frequency::kDecimals, &finer, row.point());
    return steps && !finer && *steps >= limits.lowerMHz * frequency::kStepsPerMHz &&
           *steps <= limits.upperMHz * frequency::kStepsPerMHz;
}

// Reads the settings of one row; the reader holds the reason when it cannot be taken.
ChannelSettings readRow(RowReader& row, const BandLimits& band) {
    // The checks run in order and return at the first failure, leaving the reason in row;
    // planImport then discards the returned settings.
    ChannelSettings s;
    const BandLimits limits = shownLimits(band);

    // Frequencies.
    if (row.field(ColFrequency).isEmpty()) {
        row.fail(QStringLiteral("No receive frequency"), QStringLiteral("没有接收频率"));
        return s;
    }
    // An empty Frequency has its own reason just above; a malformed one fails here as not a
    // number.
    const std::optional<qint64> receive = row.frequency(ColFrequency);
    if (!receive) return s;
    s.receiveSteps = *receive;
    // Both band ends are taken: with limits of 400..470 MHz, 470.00000 is accepted and 470.00001
    // is not.
    if (s.receiveSteps < limits.lowerMHz * frequency::kStepsPerMHz ||
        s.receiveSteps > limits.upperMHz * frequency::kStepsPerMHz) {
        const QString band = bandText(limits.lowerMHz, limits.upperMHz);
        const QString rxText = mhzText(s.receiveSteps);
        row.fail(QStringLiteral("Receive frequency %1 MHz is outside the band %2").arg(rxText, band),
                 QStringLiteral("接收频率 %1 MHz 超出频段 %2").arg(rxText, band));
        return s;
    }
    // Duplex is matched without case; an empty Duplex means transmit on the receive frequency.
    const QString duplex = row.field(ColDuplex).toLower();
    s.transmitSteps = s.receiveSteps;
    if (duplex == QLatin1String("off")) {
        s.receiveOnly = true;
    } else if (duplex == QLatin1String("+") || duplex == QLatin1String("-") ||
               duplex == QLatin1String("split")) {
        if (duplex == QLatin1String("split") && row.field(ColOffset).isEmpty()) {
            row.fail(QStringLiteral("Duplex split has no transmit frequency"),
                     QStringLiteral("Duplex 为 split，但没有发射频率"));
            return s;
        }
        const std::optional<qint64> offset = row.frequency(ColOffset);
        if (!offset) return s;
        // Example: receive 145.000 with Duplex - and Offset 0.600 gives transmit 144.400; split
        // takes Offset as the transmit frequency itself.
        s.transmitSteps = duplex == QLatin1String("split") ? *offset
                          : duplex == QLatin1String("+")   ? s.receiveSteps + *offset
                                                           : s.receiveSteps - *offset;
    } else if (!duplex.isEmpty()) {
        row.failValue(ColDuplex, row.field(ColDuplex));
        return s;
    }
    // A - offset larger than the receive frequency gives a negative value, which the message
    // writes as a minus before its magnitude.
    if (!s.receiveOnly && (s.transmitSteps < limits.lowerMHz * frequency::kStepsPerMHz ||
                           s.transmitSteps > limits.transmitUpperMHz * frequency::kStepsPerMHz)) {
        const QString band = bandText(limits.lowerMHz, limits.transmitUpperMHz);
        const QString txText = s.transmitSteps < 0 ? QStringLiteral("-") + mhzText(-s.transmitSteps)
                                                   : mhzText(s.transmitSteps);
        row.fail(QStringLiteral("Transmit frequency %1 MHz is outside the band %2").arg(txText, band),
                 QStringLiteral("发射频率 %1 MHz 超出频段 %2").arg(txText, band));
        return s;
    }

    // Tones.
    const QString polarity = row.fieldOr(ColDtcsPolarity, kPlaceholderPolarity).toUpper();
    // Polarity must be two letters, each N or R, transmit first; it is only demanded through
    // needPolarity when a DTCS tone is used.
    const bool polarityOk = polarity.size() == 2 &&
                            (polarity[0] == QLatin1Char('N') || polarity[0] == QLatin1Char('R')) &&
                            (polarity[1] == QLatin1Char('N') || polarity[1] == QLatin1Char('R'));
    const QString mode = row.field(ColTone);
    Tone tx;
    Tone rx;
    const auto needPolarity = [&]() {
        if (!polarityOk) row.failValue(ColDtcsPolarity, row.field(ColDtcsPolarity));
        return polarityOk;
    };
    // An empty Tone means no tone either way; a mode not listed here fails as not understood.
    if (mode.isEmpty()) {
    } else if (mode.compare(QLatin1String("Tone"), Qt::CaseInsensitive) == 0) {
        if (auto t = row.ctcss(ColRToneFreq)) tx = *t;
    } else if (mode.compare(QLatin1String("TSQL"), Qt::CaseInsensitive) == 0) {
        // TSQL reads cToneFreq for both directions, as exportRow writes it.
        if (auto t = row.ctcss(ColCToneFreq)) tx = rx = *t;
    } else if (mode.compare(QLatin1String("DTCS"), Qt::CaseInsensitive) == 0) {
        // DTCS reads DtcsCode for both directions, each with its own polarity letter.
        if (!needPolarity()) return s;
        if (auto t = row.dcs(ColDtcsCode, polarity[0])) tx = *t;
        if (auto t = row.dcs(ColDtcsCode, polarity[1])) rx = *t;
    } else if (mode.compare(QLatin1String("Cross"), Qt::CaseInsensitive) == 0) {
        const QString cross = row.fieldOr(ColCrossMode, kPlaceholderCrossMode);
        // Example: "DTCS->Tone" splits into DTCS and Tone, while "->DTCS" leaves transmit empty.
        // Each side must be empty, Tone or DTCS with that exact case, and the two may not both be
        // empty.
        const int arrow = int(cross.indexOf(QLatin1String("->")));
        const QString txPart = arrow < 0 ? QString() : cross.left(arrow).trimmed();
        const QString rxPart = arrow < 0 ? QString() : cross.mid(arrow + 2).trimmed();
        const auto known = [](const QString& part) {
            return part.isEmpty() || part == QLatin1String("Tone") || part == QLatin1String("DTCS");
        };
        if (arrow < 0 || !known(txPart) || !known(rxPart) || (txPart.isEmpty() && rxPart.isEmpty())) {
            row.failValue(ColCrossMode, cross);
            return s;
        }
        if ((txPart == QLatin1String("DTCS") || rxPart == QLatin1String("DTCS")) && !needPolarity())
            return s;
        if (txPart == QLatin1String("Tone")) {
            if (auto t = row.ctcss(ColRToneFreq)) tx = *t;
        } else if (txPart == QLatin1String("DTCS")) {
            if (auto t = row.dcs(ColDtcsCode, polarity[0])) tx = *t;
        }
        if (rxPart == QLatin1String("Tone")) {
            if (auto t = row.ctcss(ColCToneFreq)) rx = *t;
        } else if (rxPart == QLatin1String("DTCS")) {
            // In Cross mode a DCS receive tone comes from RxDtcsCode.
            if (auto t = row.dcs(ColRxDtcsCode, polarity[1])) rx = *t;
        }
    } else if (mode.compare(QLatin1String("TSQL-R"), Qt::CaseInsensitive) == 0 ||
               mode.compare(QLatin1String("DTCS-R"), Qt::CaseInsensitive) == 0) {
        // Squelch that opens on a carrier without the tone: this radio has no such mode.
        row.fail(QStringLiteral("Tone %1: reverse squelch is not available on this radio").arg(mode),
                 QStringLiteral("Tone %1：本机不支持反向静噪").arg(mode));
    } else {
        row.failValue(ColTone, mode);
    }
    // A failed tone column leaves tx or rx unset, so the failure check must come before the words
    // are stored.
    if (row.failed()) return s;
    s.encode = wordOf(tx);
    s.decode = wordOf(rx);

    // Mode, scan, power.
    const QString fmMode = row.field(ColMode);
    // "Auto" leaves the mode to a radio that picks one by band; this one only has FM.
    if (fmMode.compare(QLatin1String("FM"), Qt::CaseInsensitive) == 0 || fmMode.isEmpty() ||
        fmMode.compare(QLatin1String("Auto"), Qt::CaseInsensitive) == 0) {
        s.wide = true;
    } else if (fmMode.compare(QLatin1String("NFM"), Qt::CaseInsensitive) == 0) {
        s.wide = false;
    } else {
        row.fail(QStringLiteral("Mode %1 is not FM or NFM").arg(fmMode),
                 QStringLiteral("模式 %1 不是 FM 或 NFM").arg(fmMode));
        return s;
    }
    const QString skip = row.field(ColSkip).toUpper();
    // Empty or P means scanned, S means skipped; any other letter fails.
    if (skip.isEmpty() || skip == QLatin1String("P")) {
        s.scanAdd = true;
    } else if (skip == QLatin1String("S")) {
        s.scanAdd = false;
    } else {
        row.failValue(ColSkip, row.field(ColSkip));
        return s;
    }
    const QString power = row.field(ColPower);
    if (power.isEmpty() || power.compare(QLatin1String("High"), Qt::CaseInsensitive) == 0) {
        s.highPower = true;
    } else if (power.compare(QLatin1String("Low"), Qt::CaseInsensitive) == 0) {
        s.highPower = false;
    } else {
        // A number of watts, with or without a trailing W, read with the text's decimal sign.
        QString watts = power;
        if (watts.endsWith(QLatin1Char('W'), Qt::CaseInsensitive)) watts.chop(1);
        // Example: "4W" gives 40 tenths and high, "2.5" gives 25 and low, and "3.0W" gives 30, the
        // midpoint, which counts as high.
        const std::optional<qint64> tenths = fixedValue(watts, 1, nullptr, row.point());
        if (!tenths) {
            row.failValue(ColPower, power);
            return s;
        }
        // The nearer of 1.0 W and 5.0 W; exactly between counts as high.
        s.highPower = *tenths >= (kHighWatts10 + kLowWatts10) / 2;
    }

    // Words of the comment for what the other programs have no column for; other words
    // are the user's own and are passed over.
    const QStringList words = row.field(ColComment).split(QRegularExpression(QStringLiteral("\\s+")),
                                                           Qt::SkipEmptyParts);
    // Only key=value words with a non-empty key count; unknown keys are left alone, but a known
    // key with an unknown value refuses the row.
    for (const QString& word : words) {
        const int equals = int(word.indexOf(QLatin1Char('=')));
        if (equals <= 0) continue;
        const QString key = word.left(equals).toLower();
        const QString value = word.mid(equals + 1).toLower();
        bool ok = true;
        if (key == QLatin1String("busy")) {
            row.namesBusy = true;
            if (value == QLatin1String("carrier")) s.busyLock = BusyLockCarrier;
            else if (value == QLatin1String("qt")) s.busyLock = BusyLockQtDqt;
            else if (value == QLatin1String("none") || value == QLatin1String("off")) s.busyLock = BusyLockNone;
            else ok = false;
        } else if (key == QLatin1String("scramble")) {
            row.namesScramble = true;
            // Only a single digit 1..8 is a scramble type, stored as 0..7; "scramble=0" and
            // "scramble=10" both fail.
            const int type = value.size() == 1 ? value.at(0).unicode() - '0' : 0;
            if (type >= 1 && type <= 8) {
                s.scramble = true;
                s.scrambleType = type - 1;
            } else if (value == QLatin1String("off")) {
                s.scramble = false;
            } else {
                ok = false;
            }
        } else if (key == QLatin1String("compand")) {
            row.namesCompand = true;
            if (value == QLatin1String("on")) s.compand = true;
            else if (value == QLatin1String("off")) s.compand = false;
            else ok = false;
        } else if (key == QLatin1String("code")) {
            row.namesCode = true;
            if (value == QLatin1String("special")) s.specialCode = true;
            else if (value == QLatin1String("normal")) s.specialCode = false;
            else ok = false;
        }
        if (!ok) {
            row.fail(QStringLiteral("Comment word \"%1\" is not understood").arg(word),
                     QStringLiteral("备注中的“%1”无法识别").arg(word));
            return s;
        }
    }
    return s;
}

}  // namespace

// Quotes a field only when it holds a comma, a quote or a line break, doubling any inner quotes:
// a"b becomes "a""b". The export always separates fields with commas.
QString csvField(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString escaped = field;
    escaped.replace(QLatin1String("\""), QLatin1String("\"\""));
    return QLatin1Char('"') + escaped + QLatin1Char('"');
}

// ---- Public -----------------------------------------------------------------------------

BandLimits bandLimitsOf(const GlobalState& state) {
    return {state.BandLowerMHz, state.BandUpperMHz, state.WorkingUpperMHz};
}

bool operator==(const ChannelSettings& a, const ChannelSettings& b) {
    // Transmit is compared only for channels that transmit, so two receive-only channels with
    // different leftover transmit values count as equal.
    return a.receiveSteps == b.receiveSteps && a.receiveOnly == b.receiveOnly &&
           (a.receiveOnly || a.transmitSteps == b.transmitSteps) && a.decode == b.decode &&
           a.encode == b.encode && a.wide == b.wide && a.highPower == b.highPower &&
           a.scanAdd == b.scanAdd && a.busyLock == b.busyLock && a.compand == b.compand &&
           a.scramble == b.scramble && a.scrambleType == b.scrambleType &&
           a.specialCode == b.specialCode;
}

std::optional<ChannelSettings> readChannelSettings(const ImageBytes& image, int n) {
    // Channel numbers here are 1-based; the record helpers take the 0-based index.
    if (!IsChannelNumber(n) || ChannelIsEmpty(image, n - 1)) return std::nullopt;
    const QString point = QStringLiteral(".");
    const int offset = ChannelRecordOffset(n - 1);
    // The frequency goes through the text the grid shows and back, so the value is the one the
    // user sees; a receive frequency that text cannot give makes the channel count as absent.
    const std::optional<qint64> receive =
        FrequencyValue(ShownFrequencyText(image, offset + record::kRxFrequency, point), point);
    if (!receive) return std::nullopt;
    ChannelSettings s;
    s.receiveSteps = *receive;
    const QString transmit = ShownFrequencyText(image, offset + record::kTxFrequency, point);
    const std::optional<qint64> transmitSteps =
        transmit.isEmpty() ? std::nullopt : FrequencyValue(transmit, point);
    // An empty or unreadable transmit frequency makes the channel receive-only, with transmitSteps
    // 0.
    s.receiveOnly = !transmitSteps;
    s.transmitSteps = transmitSteps.value_or(0);
    // The record view writes nothing here; it only needs a mutable image.
    ImageBytes& bytes = const_cast<ImageBytes&>(image);
    const ChannelRecord channel(bytes, n - 1);
    // Tones pass through toneOf and wordOf so they match the words an import would store, and a
    // CTCSS value past kCtcssShownLimit reads as no tone.
    s.decode = wordOf(toneOf(channel.decodeTone()));
    s.encode = wordOf(toneOf(channel.encodeTone()));
    s.wide = channel.wideSpacing();
    s.highPower = channel.highPower();
    s.scanAdd = channel.scanAdd();
    s.busyLock = channel.busyLock();
    s.compand = channel.compand();
    s.scramble = channel.scramble();
    s.scrambleType = channel.scrambleType();
    s.specialCode = channel.specialCode();
    return s;
}

QStringList csvHeader() {
    QStringList names;
    for (const char* name : kColumnNames) names << QLatin1String(name);
    return names;
}

QByteArray exportChannelsCsv(const ImageBytes& image, const QList<int>& channels) {
    // The header comes first, then one row for each non-empty channel in the order given; lines
    // end in "\n" and the text is encoded as UTF-8.
    QString text = csvHeader().join(QLatin1Char(',')) + QLatin1Char('\n');
    for (const int n : channels) {
        const std::optional<ChannelSettings> settings = readChannelSettings(image, n);
        if (!settings) continue;
        QStringList fields = exportRow(n, *settings);
        for (QString& field : fields) field = csvField(field);
        text += fields.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    return text.toUtf8();
}

QByteArray exportChannelsCsv(const ImageBytes& image) {
    QList<int> all;
    // Every channel from 1 to kChannelCount in order; the other overload drops the empty ones.
    for (int n = 1; n <= image::kChannelCount; ++n) all << n;
    return exportChannelsCsv(image, all);
}

int ImportPlan::takenCount() const {
    return int(std::count_if(rows.begin(), rows.end(), [](const PlanRow& r) { return r.taken; }));
}

QList<int> ImportPlan::targetChannels() const {
    // Sorted, so the list does not follow file order when rows were placed by Location.
    QList<int> channels;
    for (const PlanRow& row : rows)
        if (row.taken) channels << row.channel;
    std::sort(channels.begin(), channels.end());
    return channels;
}

int ImportPlan::rowCount() const {
    // Counts the rows that stood for channel data, listed or not; comment and empty lines listed
    // as skipped are left out.
    return unlistedRows +
           int(std::count_if(rows.begin(), rows.end(), [](const PlanRow& r) { return !r.skipped; }));
}

namespace {

// UTF-16 without a byte-order mark: the text starts with letters of the Latin alphabet, so one
// byte of nearly every pair of its first bytes is zero.
bool looksLikeUtf16(const QByteArray& bytes) {
    // Looks at no more than the first 64 bytes, as 32 pairs; an odd last byte is left out.
    const int pairs = int(std::min<qsizetype>(bytes.size(), 64) / 2);
    if (pairs < 2) return false;
    int zeroFirst = 0;
    int zeroSecond = 0;
    for (int k = 0; k < pairs; ++k) {
        const char first = bytes.at(2 * k);
        const char second = bytes.at(2 * k + 1);
        if (first == 0 && second != 0) ++zeroFirst;
        if (second == 0 && first != 0) ++zeroSecond;
    }
    // At least three quarters of the pairs must have their zero in the same position: with 32
    // pairs, 24 or more.
    return std::max(zeroFirst, zeroSecond) * 4 >= pairs * 3;
}

// The settings a row replacing channel n does not name stay as the channel has them: busy
// lock-out, scramble and its type, compand and CDCSS mode (named only by Comment words), and
// power when the text has no Power column.
void keepUnnamed(const ImageBytes& image, int n, const RowReader& row, bool hasPower,
                 ChannelSettings& s) {
    // The record view writes nothing here; it only needs a mutable image.
    const ChannelRecord old(const_cast<ImageBytes&>(image), n - 1);
    // old reads the channel as it stands before the import.
    if (!row.namesBusy) s.busyLock = old.busyLock();
    if (!row.namesScramble) s.scramble = old.scramble();
    // The old scramble type also stays when the row turns scramble off, so switching scramble off
    // leaves the stored type as it was.
    if (!row.namesScramble || !s.scramble) s.scrambleType = old.scrambleType();
    if (!row.namesCompand) s.compand = old.compand();
    if (!row.namesCode) s.specialCode = old.specialCode();
    // Power is kept only when the whole text has no Power column; an empty Power field in a column
    // that is present means high.
    if (!hasPower) s.highPower = old.highPower();
}

// Placement by the rows' Locations is possible when every row names a different channel 1..16
// (so there are at most 16 rows). The lowest Location, or 0 when it is not possible.
int lowestLocation(RecordReader reader, const QHash<int, int>& columns) {
    // The reader arrives by value: this copy runs on to the end of the text while planImport's own
    // reader stays just after the header for the pass that reads the rows.
    if (!columns.contains(ColLocation)) return 0;
    QSet<int> seen;
    Record record;
    while (reader.next(&record)) {
        if (record.kind == Record::Comment || record.kind == Record::Empty) continue;
        // No decimal sign is needed here, since only Location is read.
        const RowReader row(record.fields, columns);
        bool ok = false;
        const int n = row.field(ColLocation).toInt(&ok);
        // A Location that is not a number, lies outside 1..16 or repeats anywhere gives up
        // placement by Location for the whole text.
        if (!ok || !IsChannelNumber(n) || seen.contains(n)) return 0;
        seen.insert(n);
    }
    return seen.isEmpty() ? 0 : *std::min_element(seen.begin(), seen.end());
}

}  // namespace

ImportPlan planImport(const QByteArray& bytes, const ImageBytes& image, const BandLimits& limits,
                      Placement placement, int startChannel) {
    // A byte-order mark chooses little or big endian UTF-16; the two mark bytes are dropped before
    // decoding.
    const bool littleEndian = bytes.startsWith("\xFF\xFE");
    if (littleEndian || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decode(littleEndian ? QStringConverter::Utf16LE : QStringConverter::Utf16BE);
        const QString text = decode(bytes.mid(2));
        return planImport(text, image, limits, placement, startChannel);
    }
    // Text without a mark that looks like UTF-16 gets an error plan with no rows.
    if (looksLikeUtf16(bytes)) {
        ImportPlan plan;
        plan.errorEnglish = QStringLiteral("The text is UTF-16 without a byte-order mark.\n"
                                           "Save it as UTF-8, or as UTF-16 with a byte-order mark.");
        plan.errorChinese = QStringLiteral("文本是没有字节顺序标记的 UTF-16。\n"
                                           "请另存为 UTF-8，或带字节顺序标记的 UTF-16。");
        return plan;
    }
    // Anything else is read as UTF-8; the text overload removes a UTF-8 mark.
    return planImport(QString::fromUtf8(bytes), image, limits, placement, startChannel);
}

ImportPlan planImport(const QString& input, const ImageBytes& image, const BandLimits& limits,
                      Placement placement, int startChannel) {
    ImportPlan plan;
    // The start channel is clamped into 1..kChannelCount: with 16 channels, 0 becomes 1 and 20
    // becomes 16.
    plan.startChannel = std::clamp(startChannel, 1, int(image::kChannelCount));
    QString text = input;
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    // Lines end with "\r\n", "\n" or "\r" alone (older spreadsheet exports).
    if (text.contains(QLatin1Char('\r'))) {
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    }

    // The header is the first line that is neither blank nor a comment; whichever of tab,
    // semicolon and comma it holds most separates the fields (commas on a tie). Texts
    // separated by semicolons come from spreadsheets that write decimal commas, and so may
    // tab-separated ones (a spreadsheet selection): both read a decimal comma as a point.
    QChar delimiter = QLatin1Char(',');
    for (qsizetype at = 0; at < text.size();) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), at);
        if (end < 0) end = text.size();
        const QStringView line = QStringView(text).mid(at, end - at);
        at = end + 1;
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const qsizetype commas = line.count(QLatin1Char(','));
        const qsizetype semicolons = line.count(QLatin1Char(';'));
        const qsizetype tabs = line.count(QLatin1Char('\t'));
        // Example: a header with 20 semicolons and no commas picks ';', while 5 tabs against 5
        // commas keeps ','.
        if (tabs > commas && tabs >= semicolons) delimiter = QLatin1Char('\t');
        else if (semicolons > commas) delimiter = QLatin1Char(';');
        break;
    }
    // Any delimiter but the comma makes ',' the decimal sign; fixedValue still takes '.' as well.
    const QChar point = delimiter == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');

    int listedOthers = 0;  // rows not taken and skipped lines listed so far
    // Lists a comment or empty line as a skipped row until kMostListedRows others have been
    // listed; after that such lines are dropped without being counted.
    const auto listSkipped = [&](const Record& record) {
        if (listedOthers >= ImportPlan::kMostListedRows) return;
        ++listedOthers;
        PlanRow row;
        row.line = record.line;
        row.skipped = true;
        if (record.kind == Record::Comment) {
            row.reasonEnglish = QStringLiteral("Comment line");
            row.reasonChinese = QStringLiteral("注释行");
        } else {
            row.reasonEnglish = QStringLiteral("Empty row");
            row.reasonChinese = QStringLiteral("空行");
        }
        plan.rows << row;
    };

    RecordReader reader(text, delimiter);
    Record record;
    QHash<int, int> columns;  // Column -> field position
    qsizetype headerSize = 0;
    // The first record that is neither a comment nor empty is the header, even a broken one;
    // comment and empty lines before it are listed as skipped.
    while (reader.next(&record)) {
        if (record.kind == Record::Comment || record.kind == Record::Empty) {
            listSkipped(record);
            continue;
        }
        const QStringList& header = record.fields;
        headerSize = header.size();
        for (int at = 0; at < header.size(); ++at) {
            const QString name = header.at(at).trimmed();
            // Names match without case; when a name appears twice, its first position wins.
            for (int k = 0; k < ColumnCount; ++k)
                if (!columns.contains(k) &&
                    name.compare(QLatin1String(kColumnNames[k]), Qt::CaseInsensitive) == 0)
                    columns.insert(k, at);
        }
        break;
    }
    // Without Frequency nothing can be read: the skipped lines listed so far are cleared and only
    // the error remains.
    if (!columns.contains(ColFrequency)) {
        plan.rows.clear();
        plan.errorEnglish = QStringLiteral("The text has no header line with a Frequency column.");
        plan.errorChinese = QStringLiteral("文本中没有含 Frequency 列的标题行。");
        return plan;
    }
    const bool hasPower = columns.contains(ColPower);

    // Sequential never looks at Locations; the other placements first let a copy of the reader
    // check them.
    const int lowest = placement == Placement::Sequential ? 0 : lowestLocation(reader, columns);
    plan.byLocation = placement == Placement::Auto && lowest > 0;
    plan.keepsGaps = placement == Placement::KeepGaps && lowest > 0;
    const bool inOrder = !plan.byLocation && !plan.keepsGaps;

    // next is the channel for the next taken row in file order; only taken rows advance it.
    int next = plan.startChannel;
    while (reader.next(&record)) {
        if (record.kind == Record::Comment || record.kind == Record::Empty) {
            listSkipped(record);
            continue;
        }
        // Rows in file order after channel 16 cannot be placed: beyond those listed they are
        // only counted.
        if (inOrder && next > image::kChannelCount && listedOthers >= ImportPlan::kMostListedRows) {
            ++plan.unlistedRows;
            continue;
        }
        // Past the listing limit, a row is read in full only when it looks takeable, with a field
        // count that fits and an in-band receive frequency; any other row is only counted.
        RowReader row(record.fields, columns, point);
        PlanRow planned;
        planned.line = record.line;
        planned.location = row.field(ColLocation);
        planned.name = row.field(ColName);
        // The quote check comes first, so a broken row is refused and listed even when its first
        // line alone would read.
        if (record.kind == Record::OpenQuote) {
            row.fail(QStringLiteral("A quote opened in this row is never closed"),
                     QStringLiteral("该行中的引号没有闭合"));
        } else if (listedOthers >= ImportPlan::kMostListedRows &&
                   (record.fields.size() > headerSize || !receiveCanBeTaken(row, limits))) {
            // Not taken, and beyond the rows listed: only counted.
            ++plan.unlistedRows;
            continue;
        } else if (record.fields.size() > headerSize) {
            // Most often a decimal comma in a text separated by commas: "446,00625".
            row.fail(QStringLiteral("The row has %1 fields, the header only %2")
                         .arg(record.fields.size())
                         .arg(headerSize),
                     QStringLiteral("该行有 %1 个字段，而标题行只有 %2 个")
                         .arg(record.fields.size())
                         .arg(headerSize));
        } else {
            planned.settings = readRow(row, limits);
        }
        if (!row.failed()) {
            // KeepGaps example: start 5 and Locations 3, 4 and 7 give lowest 3 and channels 5, 6
            // and 9; by Location, the same rows go to 3, 4 and 7.
            planned.channel = plan.byLocation  ? planned.location.toInt()
                              : plan.keepsGaps ? plan.startChannel + planned.location.toInt() - lowest
                                               : next;
            // A channel past 16 refuses the row: with KeepGaps, start 10 and Locations 1 and 9,
            // the second row would land on 18.
            if (!IsChannelNumber(planned.channel)) {
                planned.channel = 0;
                row.fail(QStringLiteral("No channel left after channel 16"),
                         QStringLiteral("第 16 信道之后没有信道"));
            } else if (inOrder) {
                ++next;
            }
        }
        if (row.failed()) {
            // Refused rows count against the listing limit; past it they are only counted.
            if (listedOthers >= ImportPlan::kMostListedRows) {
                ++plan.unlistedRows;
                continue;
            }
            ++listedOthers;
            // Values read before the failure are cleared, so the listed row shows none of them.
            planned.settings = ChannelSettings{};
            planned.reasonEnglish = row.reason().english;
            planned.reasonChinese = row.reason().chinese;
        } else {
            planned.taken = true;
            // A target channel that is not empty keeps the settings the row does not name.
            planned.replaces = !ChannelIsEmpty(image, planned.channel - 1);
            if (planned.replaces)
                keepUnnamed(image, planned.channel, row, hasPower, planned.settings);
        }
        plan.rows << planned;
    }
    plan.hasNames = std::any_of(plan.rows.begin(), plan.rows.end(),
                                [](const PlanRow& r) { return !r.name.isEmpty(); });
    // No rows at all when the text has a header followed only by comment or blank lines, or by
    // nothing; the listed skipped lines are then dropped along with the error.
    if (plan.rowCount() == 0) {
        plan.rows.clear();
        plan.errorEnglish = QStringLiteral("The text holds no channels.");
        plan.errorChinese = QStringLiteral("文本中没有信道。");
    }
    return plan;
}

QString terminalText(const QString& text) {
    // Writes control characters as escapes so hidden characters in a field show in a message: a
    // tab as \t, ESC as \x1b, and the range 0x7F..0x9F the same way; other characters pass through
    // unchanged.
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\t') shown += QStringLiteral("\\t");
        else if (u == '\n') shown += QStringLiteral("\\n");
        else if (u == '\r') shown += QStringLiteral("\\r");
        else if (u < 0x20 || (u >= 0x7F && u < 0xA0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else shown += c;
    }
    return shown;
}

void applyImport(const ImportPlan& plan, ImageBytes& image) {
    for (const PlanRow& row : plan.rows) {
        // Only taken rows with a channel number from 1 to 16 are written.
        if (!row.taken || !IsChannelNumber(row.channel)) continue;
        const int c = row.channel - 1;
        const ChannelSettings& s = row.settings;
        // An empty channel first gets the new-channel defaults, and the plan's values are then
        // written over them.
        if (ChannelIsEmpty(image, c)) ApplyNewChannelDefaults(image, c);
        const int offset = ChannelRecordOffset(c);
        StoreFrequency(image, offset + record::kRxFrequency, s.receiveSteps);
        // A receive-only row clears the transmit frequency through EraseTransmit instead of
        // storing one.
        if (s.receiveOnly)
            EraseTransmit(image, c);
        else
            StoreFrequency(image, offset + record::kTxFrequency, s.transmitSteps);
        // The record view is made after both frequencies are stored; it sets the remaining fields
        // one by one.
        ChannelRecord channel(image, c);
        channel.setDecodeTone(s.decode);
        channel.setEncodeTone(s.encode);
        channel.setWideSpacing(s.wide);
        channel.setHighPower(s.highPower);
        channel.setScanAdd(s.scanAdd);
        channel.setBusyLock(s.busyLock);
        channel.setCompand(s.compand);
        channel.setScramble(s.scramble);
        channel.setScrambleType(s.scrambleType);
        channel.setSpecialCode(s.specialCode);
    }
}

QStringList rowTexts(const ChannelSettings& s, bool english, const QString& separator) {
    // The cells in grid order: receive, transmit (empty when receive-only), decode, encode, power,
    // scan and spacing; the power and spacing lists hold the high and wide text at index 1, and
    // the scan list holds the added text at index 0.
    return {shownMhzText(s.receiveSteps, separator),
            s.receiveOnly ? QString() : shownMhzText(s.transmitSteps, separator),
            ToneTextFromWord(s.decode, english, separator),
            ToneTextFromWord(s.encode, english, separator),
            powerList(english).at(s.highPower ? 1 : 0),
            scanAddList(english).at(s.scanAdd ? 0 : 1),
            spacingList(english, separator).at(s.wide ? 1 : 0)};
}

QString moreText(const ChannelSettings& s, bool english) {
    QStringList parts;
    // Lists only the settings that are on, in the order busy lock, scramble, compand, special
    // code; a channel with all of them off gives an empty string.
    if (s.busyLock == BusyLockCarrier || s.busyLock == BusyLockQtDqt)
        parts << pick(english, "Busy lock-out: ", "繁忙锁定：") +
                     busyLockList(english).at(s.busyLock);
    if (s.scramble) parts << pick(english, "Scramble %1", "扰频 %1").arg(s.scrambleType + 1);
    if (s.compand) parts << pick(english, "Compand", "压扩");
    if (s.specialCode) parts << pick(english, "Special code", "特殊码");
    return parts.join(pick(english, ", ", "，"));
}
