/*
 * Sets up what a radio command needs before a RadioSession exists. prepare() picks the port, opens
 * the trace file with a header line, and creates the progress printer. setup() then packs these,
 * with the invocation's settings, clock and retry limits, into a LinkSetup. The context keeps
 * ownership of the trace writer and progress printer and passes the session only raw pointers, so
 * it must outlive every session built from it.
 */
#include "cli/radio_context.h"

#include <unistd.h>

#include "cli/report.h"
#include "core/global_state.h"

namespace cli {

// The invocation is kept by pointer and read again in setup(), so it must outlive this context.
// Each failure is reported here, and the caller only returns the status.
int RadioContext::prepare(const Invocation& invocation) {
    invocation_ = &invocation;
    QString error;
    if (!choosePort(invocation.value("port"), *invocation.settings, &port_, &error))
        return usageError(error, invocation.command);
    if (!invocation.global.tracePath.isEmpty()) {
        // The data file of the command is never the trace: refused before anything is
        // written (the command line's files were already compared as it started).
        trace_ = std::make_unique<files::StreamFileWriter>();
        QString reason;
        if (!trace_->open(invocation.global.tracePath, files::StreamFileWriter::Mode::Replace,
                          reason, invocation.positional) ||
            !trace_->write(QStringLiteral("# korva77-cli %1 on %2\n")
                               .arg(invocation.command, port_.label)
                               .toUtf8(),
                           reason))
            return fail(kFileError, invocation.global.tracePath,
                        pick("cannot write the trace: %1", "无法写入跟踪文件：%1").arg(reason));
    }
    // The progress printer is created only once the port and trace have succeeded; standard error
    // counts as a terminal only when isatty returns exactly 1.
    progress_ = std::make_unique<ProgressPrinter>(
        ProgressPrinter::modeFor(invocation.global.progress, invocation.global.quiet,
                                 ::isatty(STDERR_FILENO) == 1),
        stderr);
    return kSuccess;
}

// prepare() must have succeeded first, because invocation_ is dereferenced here. A missing trace
// passes on as nullptr, which the session and tracing port read as "no trace".
LinkSetup RadioContext::setup(bool acceptModelMismatch) const {
    LinkSetup setup;
    setup.port = port_;
    setup.settings = invocation_->settings;
    setup.trace = trace_.get();
    setup.clock = invocation_->clock;
    setup.timeoutRounds = invocation_->global.timeoutRounds;
    setup.restarts = invocation_->global.restarts;
    setup.acceptModelMismatch = acceptModelMismatch;
    setup.progress = progress_.get();
    return setup;
}

}  // namespace cli
