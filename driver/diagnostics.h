// The console of a run: the one place where diagnostics are printed. Stages
// below the driver throw RunError and send warnings and progress lines to
// the sink; the driver prints them here, on standard output (and standard
// error for missing files), flushing with each message so that everything
// appears in the order of the run.
#pragma once

#include "common/diagnostics.h"
#include "common/message_sink.h"
#include "common/run_error.h"

namespace vrz {

// Prints what the error says and returns its exit status.
int print_run_error(const RunError& error);

// The sink that prints every line and warning at once on standard output.
class ConsoleSink : public MessageSink {
 public:
  void line(std::string_view text) override;
  void warning(WarningCode code, const std::string& message) override;
};

}  // namespace vrz
