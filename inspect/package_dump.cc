/*
 * Two stages share one Document. package_document() turns each wanted package file into a branch
 * of that tree, and file_entry() deals with absent and undecodable files so that the builders for
 * single files see decoded values only. document_text() then walks the tree without knowing
 * anything about packages: write_value() and write_object() call each other, and the shape tests
 * choose between a single line and an indented block. Document keeps keys in insertion order, so
 * the order in which the builders add keys is the order of the output.
 */
#include "inspect/package_dump.h"

#include <sstream>

#include "config/settings_table.h"
#include "proof/package_format.h"

namespace vrz::inspect {

using namespace vrz::proof;  // the package readers and the proof of what it hears
namespace {

// The order of the tests matters: the optional must hold something before ok() can be asked, and
// ok() must be true before value() is taken. describe therefore needs no failure handling, and a
// bad file costs only its own entry.
template <class T, class Describe>
Document file_entry(const PackageFile<T>& file, Describe describe) {
  if (!file) return Document{{"missing", true}};
  if (!file->ok()) return Document{{"error", file->error().message()}};
  return describe(file->value());
}

Document word_ref(const Package& package, std::uint16_t boot_number) {
  return Document{{"boot number", boot_number}, {"word", word_text(package, boot_number)}};
}

// A magic word or variant: 0 marks one the word file lacks.
Document entry_word_ref(const Package& package, std::uint16_t boot_number) {
  return Document{{"boot number", boot_number}, {"word", entry_word_text(package, boot_number)}};
}

// The "states" count in the header is the length of the decoded list, so it agrees with the
// entries below it.
Document network_document(const Package& package, const NetworkFile& network) {
  Document header{{"words after word 0", network.following_words},
                  {"streams x triphones", network.units},
                  {"states", network.states.size()},
                  {"words", network.word_count},
                  {"streams", network.streams},
                  {"triphones", network.triphones},
                  {"start record position", network.start_position},
                  {"final record position", network.final_position}};
  Document states = Document::array();
  for (std::size_t s = 0; s < network.states.size(); ++s) {
    const NetworkState& state = network.states[s];
    Document entry{{"state", s}, {"triphone", state.triphone}, {"successors", state.successors}};
    // Only a state that carries a word gets the "word" and "text" keys, so a consumer has to test
    // for them instead of expecting null. The test is for presence, so word number 0 is still
    // shown.
    if (state.word) {
      entry["word"] = *state.word;
      entry["text"] = word_text(package, *state.word);
    }
    states.push_back(std::move(entry));
  }
  return Document{{"header", header},
                  {"entry states", network.entry_states},
                  {"final states", network.final_states},
                  {"states", states}};
}

Document words_document(const std::vector<std::string>& words) {
  Document list = Document::array();
  for (std::size_t i = 0; i < words.size(); ++i) list.push_back({{"position", i}, {"word", words[i]}});
  return Document{{"words", list}};
}

Document triphones_document(const TriphoneFile& phones) {
  Document list = Document::array();
  for (std::size_t i = 0; i < phones.size(); ++i) {
    Document entry{{"triphone", i}, {"phone", phones[i]}};
    // The key is present only for the silence phone; its absence means "not silence".
    if (phones[i] == kSilencePhone) entry["silence"] = true;
    list.push_back(std::move(entry));
  }
  return Document{{"triphones", list}};
}

Document units_document(const Package& package, const UnitFile& file) {
  // The network is needed only to split the unit number. When it is missing or did not decode, the
  // units are still listed, without "stream" and "triphone".
  const NetworkFile* network = package.network && package.network->ok() ? &package.network->value() : nullptr;
  Document units = Document::array();
  for (std::size_t u = 0; u < file.units.size(); ++u) {
    const UnitRecord& unit = file.units[u];
    Document entry{{"unit", u}};
    // Units run through all triphones of stream 0, then those of stream 1, and so on: with 40
    // triphones, unit 85 is stream 2, triphone 5. The zero test guards the division and the
    // remainder.
    if (network != nullptr && network->triphones != 0) {
      entry["stream"] = u / network->triphones;
      entry["triphone"] = u % network->triphones;
    }
    entry["position"] = unit.position;
    entry["hmm position"] = unit.hmm_position;
    entry["mixtures"] = unit.mixtures;
    units.push_back(std::move(entry));
  }
  return Document{{"total words", file.total_words}, {"units", units}};
}

Document hmms_document(const HmmFile& file) {
  Document records = Document::array();
  for (const HmmRecord& record : file.records) {
    records.push_back({{"position", record.position}, {"size", record.size}, {"values", record.values}});
  }
  return Document{{"total words", file.total_words}, {"records", records}};
}

// A mixture that has Gaussians holds a list of objects, so is_flat_record() turns it down and the
// text form gives it a nested block.
Document mixtures_document(const MixtureFile& file) {
  Document records = Document::array();
  for (std::size_t i = 0; i < file.records.size(); ++i) {
    Document gaussians = Document::array();
    for (const Gaussian& g : file.records[i].gaussians) {
      gaussians.push_back({{"weight", g.weight}, {"mean", g.mean}, {"variance", g.variance}});
    }
    records.push_back({{"mixture", i}, {"position", file.records[i].position}, {"gaussians", gaussians}});
  }
  return Document{{"total words", file.total_words}, {"records", records}};
}

Document vectors_document(const VectorFile& file) {
  Document vectors = Document::array();
  for (std::size_t i = 0; i < file.vectors.size(); ++i) {
    vectors.push_back({{"vector", i}, {"values", file.vectors[i]}});
  }
  return Document{{"count", file.count}, {"words per vector", file.words_per_vector}, {"vectors", vectors}};
}

// Looks up the configuration word for a stored code. The search goes on past a definition whose
// key matches but which lacks the code, so a later definition with the same key can still supply
// it. When nothing matches, the fixed text is returned, and commands_document() writes the raw
// code beside it so that the value is not lost.
std::string setting_word(const std::string& key, std::int16_t code) {
  for (const SettingDefinition& definition : SettingsTable::definitions()) {
    if (definition.key != key) continue;
    for (const SettingWord& word : definition.words) {
      if (word.code == code) return word.word;
    }
  }
  return "(no word has this code)";
}

// Slots count from 0 but commands are shown from 1: slot 4 appears as command 5. The extension
// commands in commands_document() add the same 1, so the two lists can be matched by number.
Document command_items_document(const Package& package, const CommandFile& file, std::size_t slot) {
  Document entry{{"command", slot + 1}};
  auto items = command_items(file, slot);
  // Without a consistent item list, the raw slot contents go out with the error, and "words" and
  // "boot numbers" are left out. The failure stays in this entry, so the other slots are still
  // described.
  if (!items) {
    entry["stored"] = file.slots[slot];
    entry["error"] = "marks an extension that its extension record does not match";
    return entry;
  }
  Document words = Document::array(), numbers = Document::array();
  // Each item adds one element to both lists, so equal positions belong together. The number of an
  // extension item is not a word position and must not go through word_text(); extension 3 is
  // shown as "<extension 3>".
  for (const CommandItem& item : *items) {
    words.push_back(item.is_extension ? "<extension " + std::to_string(item.number) + ">"
                                      : word_text(package, item.number));
    numbers.push_back(item.number);
  }
  entry["words"] = words;
  entry["boot numbers"] = numbers;
  return entry;
}

Document commands_document(const Package& package, const CommandFile& file) {
  Document magic = Document::array();
  // variant_groups runs parallel to magic_words: group i belongs to magic word i, so there must be
  // at least as many groups as magic words.
  for (std::size_t i = 0; i < file.magic_words.size(); ++i) {
    Document entry = entry_word_ref(package, file.magic_words[i]);
    Document variants = Document::array();
    for (std::uint16_t variant : file.variant_groups[i]) variants.push_back(entry_word_ref(package, variant));
    entry["variants"] = variants;
    magic.push_back(std::move(entry));
  }
  Document commands = Document::array();
  for (std::size_t slot = 0; slot < kCommandSlots; ++slot) {
    // Empty slots are left out without renumbering the rest: with only slots 0 and 2 filled,
    // commands 1 and 3 appear.
    if (!file.slots[slot].empty()) commands.push_back(command_items_document(package, file, slot));
  }
  Document extension_commands = Document::array();
  for (const ExtensionCommand& command : file.extension_commands) {
    extension_commands.push_back({{"command", command.slot + 1},
                                  {"extension", command.extension_id},
                                  {"position", command.position},
                                  {"entries", command.entries}});
  }
  Document value_tables = Document::array();
  for (const ValueTable& table : file.value_tables) {
    Document values = Document::array();
    for (const ValueEntry& entry : table.entries) {
      Document value = word_ref(package, entry.boot_number);
      value["value"] = entry.value;
      values.push_back(std::move(value));
    }
    value_tables.push_back({{"extension", table.extension_id}, {"values", values}});
  }
  Document settings = Document::array();
  // Settings are matched by position: code i of the file belongs to key i of setting_keys(). A
  // change in that order would put the wrong name on a stored code.
  for (std::size_t i = 0; i < kSettingCount; ++i) {
    const std::string& key = SettingsTable::setting_keys()[i];
    settings.push_back({{"key", key}, {"word", setting_word(key, file.settings[i])}, {"code", file.settings[i]}});
  }
  return Document{{"training", file.training},       {"magic words", magic},
                  {"commands", commands},             {"extension commands", extension_commands},
                  {"value tables", value_tables},     {"settings", settings},
                  {"fuzzy", file.fuzzy}};
}

Document report_document(const ReportFile& report) {
  Document settings = Document::array();
  for (const std::string& line : report.user_settings) {
    // Splits at the first run of blanks: "A  B C" gives key "A" and word "B C", as later blanks
    // stay in the word. Without a blank, both searches give npos, so the whole line becomes the
    // key and the word is empty.
    const std::size_t blank = line.find(' ');
    const std::size_t word = line.find_first_not_of(' ', blank);
    settings.push_back({{"key", line.substr(0, blank)},
                        {"word", word == std::string::npos ? "" : line.substr(word)}});
  }
  return Document{{"boot copy bytes", report.boot_bytes}, {"tool", report.tool},
                  {"version", report.version},             {"compiled", report.compiled},
                  {"fuzzy", report.fuzzy},                 {"user settings", settings},
                  {"recognition", report.recognition}};
}

}  // namespace

Document package_document(const Package& package, const std::string& only_file) {
  Document files;
  // make() runs only for a wanted file, so the others are never built. The lambdas may capture by
  // reference because add() calls them before it returns. The name must match exactly; when none
  // does, files is never assigned to and stays null.
  const auto add = [&](std::string_view name, auto make) {
    if (only_file.empty() || only_file == name) files[std::string(name)] = make();
  };
  add(kReportFile, [&] { return file_entry(package.report, report_document); });
  add(kNetworkFile, [&] {
    return file_entry(package.network, [&](const NetworkFile& n) { return network_document(package, n); });
  });
  // The word list is only present or absent and carries no decode result, so it cannot go through
  // file_entry().
  add(kWordFile, [&] { return package.words ? words_document(*package.words) : Document{{"missing", true}}; });
  add(kTriphoneFile, [&] { return file_entry(package.triphones, triphones_document); });
  add(kStaticWidthFile, [&] {
    return file_entry(package.static_width, [](std::uint16_t w) { return Document{{"static width", w}}; });
  });
  add(kUnitFile, [&] {
    return file_entry(package.units, [&](const UnitFile& u) { return units_document(package, u); });
  });
  add(kMeanFile, [&] { return file_entry(package.means, vectors_document); });
  add(kVarianceFile, [&] { return file_entry(package.variances, vectors_document); });
  add(kHmmFile, [&] { return file_entry(package.hmms, hmms_document); });
  add(kMixtureOffsetFile, [&] {
    return file_entry(package.mixture_offsets, [](const CountedList& l) { return Document{{"positions", l}}; });
  });
  add(kMixtureFile, [&] { return file_entry(package.mixtures, mixtures_document); });
  add(kVarianceConstantFile, [&] {
    return file_entry(package.variance_constants, [](const CountedList& l) { return Document{{"constants", l}}; });
  });
  add(kSwitchFile, [&] {
    return file_entry(package.switches, [](const SwitchFile& s) {
      return Document{{"mean normalisation", s.mean_switch},
                      {"variance normalisation", s.variance_switch},
                      {"low byte first", s.low_byte_first}};
    });
  });
  add(kCommandFile, [&] {
    return file_entry(package.commands, [&](const CommandFile& c) { return commands_document(package, c); });
  });
  add(kScaleFile, [&] {
    return file_entry(package.scale, [](const std::vector<std::uint16_t>& v) { return Document{{"values", v}}; });
  });
  return Document{{"package", package.dir},
                  {"byte order", package.byte_order == Endian::kLittle ? "low byte first" : "high byte first"},
                  {"files", files}};
}

namespace {

// An empty array passes this test, so callers that want "(none)" must check for emptiness
// themselves.
bool is_scalar_list(const Document& value) {
  if (!value.is_array()) return false;
  for (const Document& item : value) {
    if (item.is_structured()) return false;
  }
  return true;
}

// dump() would put quotes around a string and escape its contents, so strings are taken as they
// are. Numbers, booleans and null keep their JSON spelling.
std::string scalar_text(const Document& value) {
  if (value.is_string()) return value.get<std::string>();
  return value.dump();
}

std::string list_text(const Document& list) {
  std::string text;
  for (const Document& item : list) text += (text.empty() ? "" : " ") + scalar_text(item);
  return text;
}

// A record of values and lists of values fits on one line.
bool is_flat_record(const Document& value) {
  // The shape is decided for each record, not for the whole list: a magic word with no variants
  // holds an empty list and fits on one line, while one with variants holds a list of objects and
  // becomes a block.
  if (!value.is_object()) return false;
  for (const auto& item : value.items()) {
    if (item.value().is_structured() && !is_scalar_list(item.value())) return false;
  }
  return true;
}

// The brackets keep the blanks inside a list apart from the commas between fields: triphone 4 with
// successors 5 and 6 becomes "triphone: 4, successors: [5 6]". An empty list shows as "[]".
std::string flat_record_text(const Document& record) {
  std::string text;
  for (const auto& item : record.items()) {
    const std::string value = item.value().is_array() ? "[" + list_text(item.value()) + "]"
                                                      : scalar_text(item.value());
    text += (text.empty() ? "" : ", ") + item.key() + ": " + value;
  }
  return text;
}

void write_value(std::ostringstream& out, const Document& value, std::size_t depth);

void write_object(std::ostringstream& out, const Document& object, std::size_t depth) {
  const std::string indent(2 * depth, ' ');
  for (const auto& item : object.items()) {
    const Document& value = item.value();
    if (!value.is_structured()) {
      out << indent << item.key() << ": " << scalar_text(value) << "\n";
    } else if (is_scalar_list(value)) {
      out << indent << item.key() << ": " << (value.empty() ? "(none)" : list_text(value)) << "\n";
    } else if (value.empty()) {
      // Only an empty object can get here, since an empty array already counts as a scalar list
      // above.
      out << indent << item.key() << ": (none)\n";
    } else {
      out << indent << item.key() << ":\n";
      write_value(out, value, depth + 1);
    }
  }
}

void write_value(std::ostringstream& out, const Document& value, std::size_t depth) {
  // The depth is passed on unchanged because write_object() indents its own keys; the step inwards
  // was made by whoever called this.
  if (value.is_object()) return write_object(out, value, depth);
  const std::string indent(2 * depth, ' ');
  for (const Document& item : value) {
    if (is_flat_record(item)) {
      out << indent << "- " << flat_record_text(item) << "\n";
    } else if (item.is_object()) {
      // The lone dash marks where the record begins, and its keys follow one level further in, so
      // neighbouring records stay apart.
      out << indent << "-\n";
      write_object(out, item, depth + 1);
    } else {
      // A list inside a list stays on one line; anything structured within it comes out as JSON
      // through scalar_text().
      out << indent << "- " << (item.is_array() ? list_text(item) : scalar_text(item)) << "\n";
    }
  }
}

}  // namespace

std::string document_text(const Document& document) {
  std::ostringstream out;
  write_value(out, document, 0);
  return out.str();
}

}  // namespace vrz::inspect
