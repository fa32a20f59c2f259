#pragma once
// The files a command line names, by role: what a command reads (its file arguments and
// --base) and what it writes (-o and --trace). No output may be the same file as an input or
// as another output, however it is spelled (a link, "./", a hard link): a command that wrote
// over its own input would lose it.
#include <QCommandLineOption>
#include <QList>

#include "cli/command.h"

namespace cli {

// kSuccess, or kFileError once the clash has been reported on standard error. Called before
// a command runs, so that nothing is written.
int refuseSharedFiles(const Invocation& invocation, const QList<QCommandLineOption>& options);

}  // namespace cli
