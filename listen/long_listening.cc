// Hears long recordings part by part; see long_listening.h.
#include "listen/long_listening.h"

#include <chrono>

namespace vrz::listen {
namespace {

// One set of totals runs through all files of a call, so the closing rate covers them together. A
// file counted as unreadable still adds the parts and seconds read before its fault.
struct LongTotals {
  std::size_t parts = 0, wakes = 0, unreadable = 0;
  double seconds = 0;
};

// The time taken for hearing appears only in the JSON form; the tab-separated line leaves it out.
void print_part(const std::string& file, const SpeechPart& part, const Heard& heard, double taken,
                bool json, std::ostream& out) {
  if (json) {
    nlohmann::ordered_json object =
        heard_json(file, heard, static_cast<double>(part.samples.size()) / kListenSampleRate, taken);
    object["start"] = part.start_seconds();
    object["end"] = part.end_seconds();
    out << json_line(object);
  } else {
    out << file << '\t' << fixed(part.start_seconds(), 2) << '\t' << fixed(part.end_seconds(), 2)
        << '\t' << joined(heard.words) << '\t' << heard.meaning.text << "\n";
  }
  // Flushed after each part, so that it shows while the rest of a long recording is still being
  // read.
  out.flush();
}

void print_totals(const LongTotals& totals, bool json, std::ostream& out) {
  const double hours = totals.seconds / 3600;
  // The 0 only avoids a division by zero and is not printed: without audio the JSON has null and
  // the text "-".
  const double per_hour = hours > 0 ? static_cast<double>(totals.wakes) / hours : 0;
  if (json) {
    nlohmann::ordered_json summary;
    summary["parts"] = totals.parts;
    summary["wakes"] = totals.wakes;
    summary["audio_hours"] = hours;
    summary["wakes_per_hour"] = hours > 0 ? nlohmann::ordered_json(per_hour) : nullptr;
    summary["unreadable"] = totals.unreadable;
    out << json_line({{"summary", summary}});
    return;
  }
  out << "\nparts heard: " << totals.parts << " in " << fixed(hours, 3)
      << " h of audio; wakes (parts heard as a magic word): " << totals.wakes << ", "
      << (hours > 0 ? fixed(per_hour, 1) : "-") << " per hour\n";
}

// Hears one recording part by part; false when it could not be read to its end.
bool listen_to_long_recording(ListeningSession& session, const std::string& file,
                              const SplitOptions& split, LongTotals& totals, std::ostream& out,
                              std::ostream& err) {
  // A new splitter for each recording, so speech at the end of one file cannot run on into the
  // next.
  SpeechSplitter splitter(split);
  std::size_t samples = 0;
  // Given to both add and finish, so parts closed by a pause and the last one are timed, counted
  // and printed alike.
  const auto hear_part = [&](SpeechPart part) {
    const auto started = std::chrono::steady_clock::now();
    const Heard heard = session.hear(part.samples);
    const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - started;
    ++totals.parts;
    if (heard.meaning.kind == proof::SentenceKind::kMagicWord) ++totals.wakes;
    print_part(file, part, heard, taken.count(), session.options().json, out);
  };
  // A failure is only kept here and acted on after the open speech is heard and the seconds are
  // added.
  const std::optional<AudioFailure> failure =
      stream_audio(file, kLongRecording, [&](SampleBlock block) {
        // Counted from the blocks and not from the parts, so pauses belong to the hours: an hour
        // of audio with one minute of speech counts as an hour.
        samples += block.size();
        splitter.add(block, hear_part);
      });
  // The speech open where the reading stopped is heard as well.
  splitter.finish(hear_part);
  totals.seconds += static_cast<double>(samples) / kListenSampleRate;
  if (!failure) return true;
  err << listener_message(failure->message()) << "\n";
  ++totals.unreadable;
  return false;
}

}  // namespace

bool listen_to_long_recordings(ListeningSession& session, const std::vector<std::string>& files,
                               const SplitOptions& split, std::ostream& out, std::ostream& err) {
  LongTotals totals;
  bool all_read = true;
  for (const std::string& file : files) {
    // The call stands before the &&; the other way round, the first unreadable file would keep the
    // later ones from being heard.
    all_read = listen_to_long_recording(session, file, split, totals, out, err) && all_read;
  }
  print_totals(totals, session.options().json, out);
  return all_read;
}

}  // namespace vrz::listen
