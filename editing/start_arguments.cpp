/*
 * Turns the command-line words into one action: run with at most one file, print the usage or the
 * version, or report a bad command line with the usage appended. Words are read in order, and help
 * or version returns at once. An error is kept while the later words are still scanned, so a
 * --help or --version that comes later still wins.
 */
#include "editing/start_arguments.h"

#include "core/global_state.h"

namespace {

const QString kUsage = QStringLiteral(
    "Usage: korva77 [FILE.rdat]\n"
    "Programming software of the KORVA-77 hand-held FM radio.\n"
    "\n"
    "  FILE.rdat      a data file to open when the main window appears\n"
    "  -h, --help     show this text and exit\n"
    "  -v, --version  show the version and exit\n");

bool isHelp(const QString& argument) {
    return argument == QLatin1String("--help") || argument == QLatin1String("-h");
}

bool isVersion(const QString& argument) {
    return argument == QLatin1String("--version") || argument == QLatin1String("-v");
}

}  // namespace

StartArguments parseStartArguments(const QStringList& arguments) {
    StartArguments result;
    // Cleared by "--". After it, every word, even one starting with '-', is taken as a file name.
    bool options = true;
    for (const QString& argument : arguments) {
        if (options && argument == QLatin1String("--")) {
            options = false;
            continue;
        }
        // The help and version checks come before the error check, so "korva77 -x --help" still
        // gives Help.
        if (options && isHelp(argument)) return {StartArguments::Action::Help, {}, kUsage};
        if (options && isVersion(argument))
            return {StartArguments::Action::Version,
                    {},
                    QStringLiteral("%1 %2\n").arg(QLatin1String(kAppTitle),
                                                  QStringLiteral(KORVA_VERSION))};
        // Once an error is set, the later words are only checked for help and version, so the
        // message of the first error is the one kept.
        if (result.action == StartArguments::Action::Error) continue;
        // The size test lets a lone "-" through, and it is taken as a file name.
        if (options && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            result = {StartArguments::Action::Error,
                      {},
                      QStringLiteral("korva77: unknown option %1\n").arg(argument) + kUsage};
        } else if (!result.file.isEmpty()) {
            result = {StartArguments::Action::Error,
                      {},
                      QStringLiteral("korva77: only one file can be opened\n") + kUsage};
        } else {
            result.file = argument;
        }
    }
    return result;
}

bool asksForTextOnly(const QStringList& arguments) {
    for (const QString& argument : arguments) {
        // Words after "--" are file names, so "korva77 -- --help" asks to open a file named --help
        // and prints no text.
        if (argument == QLatin1String("--")) return false;
        if (isHelp(argument) || isVersion(argument)) return true;
    }
    return false;
}
