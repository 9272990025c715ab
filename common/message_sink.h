// Where the stages below the driver send the lines that must appear among
// the progress of a run (warnings, the possible-options announcement, the
// network compiler's outcome lines). The driver owns the sink and prints each
// line at once, so that the order of every printed line is that of the run.
#pragma once

#include <string>
#include <string_view>

#include "common/exit_status.h"

namespace vrz {

class MessageSink {
 public:
  virtual ~MessageSink() = default;
  // A progress line, printed as given followed by a line feed.
  virtual void line(std::string_view text) = 0;
  // A warning block; the run goes on.
  virtual void warning(WarningCode code, const std::string& message) = 0;
};

// Takes every message and keeps none: for callers that only want the values.
class DiscardingSink : public MessageSink {
 public:
  void line(std::string_view) override {}
  void warning(WarningCode, const std::string&) override {}
};

}  // namespace vrz
