/*
 * Builds the short explanations for standard error as strings and prints nothing itself, so a
 * caller can stream an empty result without effect. The notes on a missing file and on the output
 * path depend on what kind of directory is found at the time of the call; the other two only fill
 * in their argument.
 */
#include "driver/run_notes.h"

#include "common/directory_kind.h"

namespace vrz {

std::string note_line(const std::string& text) { return "voderurodazeze: " + text + "\n"; }

std::string missing_pack_file_note(const std::string& path, const std::string& source_dir) {
  // The prefix is compared as plain characters, so the closing slash matters: "pack/" is cut from
  // "pack/LRS-21.bin" to leave "LRS-21.bin", but does not match "package/LRS-21.bin".
  if (source_dir.empty() || !path.starts_with(source_dir)) return "";
  const std::string file = path.substr(source_dir.size());
  if (!is_pack_file_name(file)) return "";  // the user's own file, kept in the pack's directory
  switch (directory_kind(source_dir)) {
    case DirectoryKind::kAbsent:
      return note_line(source_dir + " does not exist; -d names the directory of a language pack");
    case DirectoryKind::kNotDirectory:
      return note_line(source_dir + " is not a directory; -d names the directory of a language pack");
    case DirectoryKind::kPackage:
      return note_line(source_dir + " is a compiled package, not a language pack; -d names the pack "
                       "that packages are compiled from");
    case DirectoryKind::kLanguagePack:
      return note_line("the language pack in " + source_dir + " lacks " + file);
    case DirectoryKind::kOther:
      break;
  }
  return note_line(source_dir + " holds no language pack (" + file +
                   " is missing); -d names the directory of a pack's LRS-NN.bin files");
}

std::string output_path_note(const std::string& output_dir) {
  // A path that does not exist yet gets no note, just like a directory.
  if (directory_kind(output_dir) != DirectoryKind::kNotDirectory) return "";
  return note_line("the output path " + output_dir +
                   " is a file, not a directory (-s names the directory the package is written into)");
}

std::string default_fuzzy_note(std::int32_t fuzzy_used) {
  return note_line("fuzzy value " + std::to_string(fuzzy_used) +
                   " was used, the default (\"Fuzzy parameter: 0\" means that -z was not given)");
}

std::string nothing_published_note(const std::string& output_dir) {
  return note_line("the run failed, so nothing was published: " + output_dir + " is as it was before");
}

}  // namespace vrz
