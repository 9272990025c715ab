// Hears a list of labelled recordings and counts them; see
// labelled_listening.h.
#include "listen/labelled_listening.h"

#include "listen/listening_tally.h"

namespace vrz::listen {

bool listen_to_list(ListeningSession& session, const std::vector<LabelledRecording>& recordings,
                    std::ostream& out, std::ostream& err) {
  const bool json = session.options().json;
  ListeningTally tally(session.meanings().magic_words());
  bool all_read = true;
  for (const LabelledRecording& recording : recordings) {
    const std::variant<HeardFile, AudioFailure> result = session.hear_file(recording.file);
    if (const auto* failure = std::get_if<AudioFailure>(&result)) {
      err << listener_message(failure->message()) << "\n";
      // The failure still reaches the tally, and the loop goes on: one bad recording costs only
      // itself and the final result.
      tally.add_unreadable();
      all_read = false;
      continue;
    }
    const HeardFile& heard = std::get<HeardFile>(result);
    // The label's words go through the same reader as the heard ones, so the tally compares two
    // kinds reached by the same rules.
    const HeardMeaning spoken = session.meanings().meaning_of(recording.words);
    tally.add({recording.words, spoken.kind}, {heard.heard.words, heard.heard.meaning.kind},
              heard.audio_seconds);
    if (json) {
      nlohmann::ordered_json object =
          heard_json(recording.file, heard.heard, heard.audio_seconds, heard.seconds);
      object["spoken"] = joined(recording.words);
      out << json_line(object);
    } else {
      out << heard_line(recording.file, heard.heard) << "\n";
    }
    // Hearing a recording takes time; flushing lets whoever reads the output see each result
    // before the next one starts.
    out.flush();
  }
  // The summary comes out even when some or all recordings failed, in the same form as the lines
  // before it.
  if (json) {
    out << json_line({{"summary", summary_json(tally.summary())}});
  } else {
    out << "\n" << summary_text(tally.summary());
  }
  return all_read;
}

}  // namespace vrz::listen
