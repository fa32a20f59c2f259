/*
 * Runs the start-up steps that need no window, in a fixed order: the locale's decimal separator,
 * then the language and port read from the settings store, then the reset of session flags, then
 * the start-up file load, then model and software-record analysis. The language callback runs
 * right after EnglishMode is known, before any later step. The parsing helpers are pure and can be
 * called on their own.
 */
#include "core/startup.h"

#include <QCoreApplication>
#include <cmath>

#include "core/data_files.h"
#include "core/radio_image.h"
#include "platform/platform.h"

namespace {

constexpr int kDefaultPort = 1;
constexpr double kLargestNumber = 32767;  // the setting was a 16-bit number

}  // namespace

QString detectDecimalSeparator(const QLocale& locale) {
    // Formats 0.5 in the locale and looks for a point: a locale writing "0.5" gives ".", one
    // writing "0,5" gives ",".
    return locale.toString(0.5).contains(QLatin1Char('.')) ? QStringLiteral(".")
                                                           : QStringLiteral(",");
}

bool englishModeFromSetting(const QString& text) { return text == QLatin1String("True"); }

int portNumberFromSetting(const QString& text) {
    // An empty text means port 1, but a non-empty text with no digits gives 0 further down.
    if (text.isEmpty()) return kDefaultPort;

    // The leading decimal number: blanks, a sign, digits, a point and decimals.
    int i = 0;
    // Only spaces and tabs are skipped; any other leading character ends the scan.
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))) {
        negative = text.at(i) == QLatin1Char('-');
        ++i;
    }
    double value = 0;
    bool seenDigit = false;
    // The unicode() < 128 test keeps to ASCII 0-9, so digits of other scripts, which isDigit
    // accepts, end the number.
    for (; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
        value = value * 10 + text.at(i).digitValue();
        seenDigit = true;
    }
    // A point with no digits before it still counts: ".5" gives 0.5, which rounds to 0; "3." gives
    // 3.
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        double scale = 0.1;
        for (++i; i < text.size() && text.at(i).isDigit() && text.at(i).unicode() < 128; ++i) {
            value += scale * text.at(i).digitValue();
            scale /= 10;
            seenDigit = true;
        }
    }
    // Text such as "COM3" or "-" has no digit and yields 0.
    if (!seenDigit) return 0;
    if (negative) value = -value;
    // Halves go to the even neighbour (default rounding mode of nearbyint).
    const double rounded = std::nearbyint(value);
    // 2.5 rounds to 2 and 3.5 to 4; 32767.4 rounds to 32767 and is kept, 32767.6 rounds to 32768
    // and gives 0.
    if (rounded > kLargestNumber || rounded < -kLargestNumber) return 0;
    return static_cast<int>(rounded);
}

// Fields not set here, such as EnglishMode, ComPortNumber and AppFolder, keep their values.
void resetStartupState(GlobalState& state) {
    state.ChannelPageOpen = false;
    state.OptionPageOpen = false;
    state.KeyPageOpen = false;
    state.SpecialCodeAllowed = true;
    state.ChannelEditOpen = false;
    state.TransferIsRead = false;
    state.ProgramPassword.clear();
    state.PageWindowState = 0;
    state.CurrentFilePath.clear();
    // An untitled session shows this name while its path stays empty.
    state.CurrentFileName = QStringLiteral("new.rdat");
    state.LanguageChanged = false;
    state.ChannelGridStale = false;
    state.ChannelEditStale = false;
}

bool runStartup(GlobalState& state, const QLocale& locale, const LanguageKnown& languageKnown) {
    state.DecimalSeparator = detectDecimalSeparator(locale);

    SettingsStore& settings = platform::settings();
    state.EnglishMode = englishModeFromSetting(settings.read(QString::fromLatin1(kLanguageKey)));
    state.ComPortNumber = portNumberFromSetting(settings.read(QString::fromLatin1(kComPortKey)));
    if (languageKnown) languageKnown(state.EnglishMode);

    resetStartupState(state);

    // A caller such as a test may set AppFolder beforehand; applicationDirPath is asked only when
    // a QCoreApplication exists.
    if (state.AppFolder.isEmpty() && QCoreApplication::instance())
        state.AppFolder = QCoreApplication::applicationDirPath();
    state.InitFileName = QStringLiteral("/Init.dat");
    state.ModelChanged = false;
    // The result is held until both analyses have run, whichever image was loaded.
    const bool fromFile = loadStartupFile(state);

    analyseModel(state);
    analyseSoftwareData(state);
    return fromFile;
}
