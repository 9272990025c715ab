// The list of labelled recordings a package is measured on: one recording a
// line, its file and the words spoken in it, with a tab between them:
//
//     # kitchen, evening
//     computer-1.wav<TAB>computer
//     lights/on.flac<TAB>lights on
//     radio.wav<TAB>
//
// Words are separated by blanks and read in upper case, as a package spells
// them; none stand for speech (or noise) that holds no word of a command. A
// relative file is taken from the list's folder. Blank lines and lines
// starting with # are skipped. The list is untrusted: its size, its lines
// and its count of recordings are capped, and each line not of this form is
// reported with its number, so that no recording is measured against words
// nobody meant. Tested by recording_list_test.cc.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vrz::listen {

inline constexpr std::size_t kLargestRecordingList = std::size_t{16} << 20;  // bytes
inline constexpr std::size_t kLongestListLine = 4096;                        // bytes
inline constexpr std::size_t kMostListedRecordings = 100000;
// Problems reported of one list; the rest are counted.
inline constexpr std::size_t kListProblemsReported = 10;

struct LabelledRecording {
  std::string file;                // the list's folder before a relative name
  std::vector<std::string> words;  // upper case; empty for no words
  std::size_t line = 0;            // from 1
};

struct ListProblem {
  std::string list;
  std::optional<std::size_t> line;  // from 1
  std::string what;
  // "LIST:LINE: what", or "LIST: what" for the whole list
  std::string message() const;
};

struct ListProblems {
  std::vector<ListProblem> reported;  // at most kListProblemsReported
  std::size_t more = 0;               // problems found beyond those
};

using RecordingList = std::variant<std::vector<LabelledRecording>, ListProblems>;

RecordingList read_recording_list(const std::string& path);

// The same for the list's text; name stands for the list in problems and
// folder for its folder.
RecordingList parse_recording_list(std::string_view text, const std::string& name,
                                   const std::filesystem::path& folder);

}  // namespace vrz::listen
