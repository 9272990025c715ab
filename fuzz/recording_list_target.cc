// Fuzz target: the text of a list of labelled recordings (voderurodazeze-listen
// --labels). Problems naming lines are an expected outcome; a recording
// without a file (a relative name is joined to the list's folder, an
// absolute one such as "/" kept as written), a word that is empty or holds a
// blank, or a line number beyond the text are faults.
#include <cstddef>
#include <cstdint>
#include <variant>

#include "fuzz/fuzz_support.h"
#include "listen/recording_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text = vrz::fuzz::input_text(data, size);
  const vrz::listen::RecordingList list = vrz::listen::parse_recording_list(text, "list", "set");
  const auto* recordings = std::get_if<std::vector<vrz::listen::LabelledRecording>>(&list);
  if (recordings == nullptr) return 0;
  for (const vrz::listen::LabelledRecording& recording : *recordings) {
    const bool in_folder = recording.file.starts_with("set/") && recording.file.size() > 4;
    const bool absolute = recording.file.starts_with('/');
    if (!(in_folder || absolute) || recording.line == 0 || recording.line > size) __builtin_trap();
    for (const std::string& word : recording.words) {
      if (word.empty() || word.find_first_of(" \t") != std::string::npos) __builtin_trap();
    }
  }
  vrz::fuzz::note_complete_run();
  return 0;
}
