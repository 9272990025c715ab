// The listener's measure on labelled recordings: each recording of a list
// heard with one session and printed as it is heard (the same line or JSON
// object as a recording named on the command line, the JSON object also
// with the words spoken), then the summary of the measures
// (listening_tally.h). A recording that cannot be read is reported on the
// error stream and left out of the measures.
#pragma once

#include <ostream>
#include <vector>

#include "listen/listening_session.h"
#include "listen/recording_list.h"

namespace vrz::listen {

// False when a recording could not be read as audio.
bool listen_to_list(ListeningSession& session, const std::vector<LabelledRecording>& recordings,
                    std::ostream& out, std::ostream& err);

}  // namespace vrz::listen
