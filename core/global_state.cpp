/*
 * Keeps the one application state, built on the first call, and picks English or Chinese texts by
 * its EnglishMode.
 */
#include "core/global_state.h"

GlobalState& globalState() {
    static GlobalState state;
    return state;
}

QString pick(const char* english, const char* chinese) {
    return globalState().EnglishMode ? QString::fromUtf8(english) : QString::fromUtf8(chinese);
}

QString pick(const QString& english, const QString& chinese) {
    return globalState().EnglishMode ? english : chinese;
}

// Forwards to the bool overload, so the given state's language decides, not the global one's.
QString pick(const GlobalState& state, const char* english, const char* chinese) {
    return pick(state.EnglishMode, english, chinese);
}

QString pick(bool english, const char* englishText, const char* chinese) {
    return english ? QString::fromUtf8(englishText) : QString::fromUtf8(chinese);
}
