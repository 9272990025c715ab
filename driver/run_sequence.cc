#include "driver/run_sequence.h"

#include <exception>
#include <iostream>
#include <optional>

#include "config/line_reader.h"
#include "config/settings_table.h"
#include "driver/command_line.h"
#include "driver/diagnostics.h"
#include "driver/run_context.h"
#include "vocab/extension_registry.h"
#include "vocab/magic_word_table.h"
#include "vocab/pack_file_names.h"
#include "vocab/vocabulary.h"

namespace vrz {
namespace {

// The lists the driver hands from stage to stage during one run.
struct RunLists {
  LineList word_list;
  LineList compound_list;
  LineList config_lines;
  SettingsTable settings;
  MagicWordTable magic_words;
  Vocabulary vocabulary;  // the word list after strip_underscores
  std::optional<ExtensionRegistry> extensions;  // its table is loaded on first need
};

void read_language_inputs(RunContext& context, RunLists& lists) {
  if (context.source_dir.empty()) {
    report_error(19, "Source path (option -d) is missing, but is mandatory for this operation");
  }
  read_logical_lines(context.word_list_path, false, lists.word_list);
  for (std::string& word : lists.word_list) to_upper_ascii(word);
  read_magic_word_table(context.source_dir + kMagicWordTableFile, lists.magic_words);
  // The pack's compound list is read for its format check only; the word
  // list's own compounds replace it right after.
  read_logical_lines(context.source_dir + kCompoundListFile, true, lists.compound_list);
  strip_underscores(lists.compound_list, lists.word_list);
  lists.vocabulary = Vocabulary(lists.word_list);
  lists.extensions.emplace(context.source_dir);
}

int run_stages(RunContext& context) {
  RunLists lists;
  print_warranty(std::cout);
  read_language_inputs(context, lists);
  read_logical_lines(context.config_path, false, lists.config_lines);
  for (std::string& line : lists.config_lines) to_upper_ascii(line);
  return 0;
}

}  // namespace

int run_voderurodazeze(int argc, const char* const* argv) {
  RunContext context;
  try {
    context.version += " (Linux Version)";
    print_banner(std::cout, context);
    CommandLineRequest request;
    try {
      request = parse_command_line(argc, argv, context);
    } catch (const std::exception& e) {
      std::cout << e.what() << "\n" << " EC:" << 3 << std::flush;
      return 3;
    }
    if (request.show_usage) {
      print_usage(std::cout, context, request.show_help);
      return 0;
    }
    return run_stages(context);
  } catch (const RunEnded& ended) {
    return ended.exit_status();
  }
}

}  // namespace vrz
