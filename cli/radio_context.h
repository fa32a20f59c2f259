#pragma once
// What a radio command sets up around its transfers: the port chosen by --port or the
// settings, the --trace file (one per run, every pass of the run in it) and the progress.
#include <memory>

#include "cli/command.h"
#include "cli/radio_session.h"
#include "core/careful_files.h"

namespace cli {

class RadioContext {
public:
    // Chooses the port and opens the trace file. kSuccess, or the status of a failure
    // that has been reported (usage error for a bad port, file error for the trace).
    int prepare(const Invocation& invocation);
    LinkSetup setup(bool acceptModelMismatch = false) const;
    const PortChoice& port() const { return port_; }

private:
    const Invocation* invocation_ = nullptr;
    PortChoice port_;
    std::unique_ptr<files::StreamFileWriter> trace_;
    std::unique_ptr<ProgressPrinter> progress_;
};

}  // namespace cli
