/*
 * Refuses a command line on which an output file is also an input or another output, before the
 * command runs. Inputs are the positional arguments plus --base; outputs are -o (unless it is "-"
 * for standard output) plus --trace. Each output is compared with every input, then with each
 * earlier output, and the first clash is reported.
 */
#include "cli/file_roles.h"

#include "cli/report.h"
#include "core/careful_files.h"
#include "core/global_state.h"

namespace cli {

namespace {

// Matches against every name of each option the command declares, so that value() is only asked
// for options the parser knows.
bool hasOption(const QList<QCommandLineOption>& options, const QString& name) {
    for (const QCommandLineOption& option : options)
        if (option.names().contains(name)) return true;
    return false;
}

}  // namespace

int refuseSharedFiles(const Invocation& invocation, const QList<QCommandLineOption>& options) {
    // Every positional argument of a command is a file it reads.
    QStringList inputs = invocation.positional;
    // --base is counted only for commands that declare it and only when it is given.
    if (hasOption(options, QStringLiteral("base")) && !invocation.value("base").isEmpty())
        inputs << invocation.value("base");

    QStringList outputs;
    QStringList outputNames;
    if (hasOption(options, QStringLiteral("output"))) {
        const QString output = invocation.value("output");
        if (!output.isEmpty() && output != QLatin1String("-")) {
            outputs << output;
            outputNames << QStringLiteral("-o");
        }
    }
    if (!invocation.global.tracePath.isEmpty()) {
        outputs << invocation.global.tracePath;
        outputNames << QStringLiteral("--trace");
    }

    // Comparing output k only with outputs 0..k-1 checks each pair once. For example, "-o x
    // --trace x" gives outputs [x, x]; at k=1, j=0 they match and the message names --trace and -o
    // x.
    for (int k = 0; k < outputs.size(); ++k) {
        for (const QString& input : inputs) {
            // sameFile decides whether two paths name one file.
            if (files::sameFile(outputs[k], input))
                return fail(kFileError, outputs[k],
                            pick("%1 is the same file as the input %2; nothing written",
                                 "%1 与输入文件 %2 是同一个文件；未写入任何数据")
                                .arg(outputNames[k], input));
        }
        for (int j = 0; j < k; ++j) {
            if (files::sameFile(outputs[k], outputs[j]))
                return fail(kFileError, outputs[k],
                            pick("%1 is the same file as %2 %3; nothing written",
                                 "%1 与 %2 %3 是同一个文件；未写入任何数据")
                                .arg(outputNames[k], outputNames[j], outputs[j]));
        }
    }
    return kSuccess;
}

}  // namespace cli
