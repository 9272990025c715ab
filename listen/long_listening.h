// The listener on long recordings (an evening of television, a morning in
// the kitchen): each recording read block by block, split at its pauses
// (speech_parts.h), and each part heard as the device would hear one
// utterance, printed as soon as it is heard with its start and end in the
// recording:
//
//     FILE<TAB>START<TAB>END<TAB>WORDS<TAB>MEANING
//
// (seconds, to 0.01, padding included), then a closing line with the parts
// heard, the audio's length and the wakes (parts heard as a magic word) per
// hour, which is how a user counts the false wakes of a package on sound
// that holds no magic word.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "listen/listening_session.h"
#include "listen/speech_parts.h"

namespace vrz::listen {

// False when a recording could not be read to its end (the parts before the
// fault are still heard).
bool listen_to_long_recordings(ListeningSession& session, const std::vector<std::string>& files,
                               const SplitOptions& split, std::ostream& out, std::ostream& err);

}  // namespace vrz::listen
