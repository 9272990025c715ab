// The lines a run adds on standard error where the texts it keeps on
// standard output leave the user guessing: what a missing pack file says
// about the -d directory, that the output path is a file, which fuzzy value
// a run without -z used, and that a failed run published nothing. Each note
// is one line beginning with the program's name, or empty when there is
// nothing to add. Tested by run_notes_test.cc.
#pragma once

#include <cstdint>
#include <string>

namespace vrz {

// "voderurodazeze: TEXT" and a line feed: the form of every note.
std::string note_line(const std::string& text);

// For an input that was not found at path: what it means for the pack
// directory source_dir (ending in "/"); empty when path lies elsewhere.
std::string missing_pack_file_note(const std::string& path, const std::string& source_dir);

// The output path names something that is no directory; empty otherwise.
std::string output_path_note(const std::string& output_dir);

// The summary shows the -z value as given, 0 when there was none.
std::string default_fuzzy_note(std::int32_t fuzzy_used);

// A failed run that had begun its package leaves the output as it was.
std::string nothing_published_note(const std::string& output_dir);

}  // namespace vrz
