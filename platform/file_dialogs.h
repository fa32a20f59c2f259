#pragma once
// The open and save file dialogs for data files.
#include <QString>

struct FileChoice {
    QString path;  // full path, "" when cancelled
    QString name;  // file name without folder
    bool cancelled() const { return path.isEmpty(); }
};

class FileDialogs {
public:
    virtual ~FileDialogs() = default;
    // mode "OPEN" (compared case-insensitively) opens an existing file; any other mode
    // asks for a file to save, with overwrite prompt and default extension "rdat".
    // English selects the filter texts' language. An initialName that is a folder makes
    // the dialog start in it.
    virtual FileChoice choose(const QString& mode, const QString& title,
                              const QString& initialName, bool english) = 0;

    // A file of another kind (channel plans, printed sheets): its filter ("CSV (*.csv)"),
    // the extension a saved name gets when it has none, and where the dialog starts (a
    // folder or a file). Saving asks before overwriting. Cancelled unless implemented.
    struct Request {
        bool save = false;
        QString title;
        QString filter;
        QString defaultSuffix;
        QString initialPath;
        // Lists the newest files first (by the time they were last written).
        bool newestFirst = false;
    };
    virtual FileChoice chooseFile(const Request& /*request*/) { return {}; }
};
