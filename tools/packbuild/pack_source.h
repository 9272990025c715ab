// The content of a language pack in readable form, as the pack builder reads
// it from a source directory or as a test fills it in memory. Each part of
// the builder owns a few fields; a new part adds its own fields below.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tools/packbuild/dictionary_source.h"
#include "tools/packbuild/model_builder.h"
#include "tools/packbuild/model_options.h"
#include "tools/packbuild/phone_divergence.h"

namespace vrz::packbuild {

// Where a magic word's variants come from: listed in the source, or chosen
// by ear from the dictionary ("WORD by-ear"), or chosen by ear for a
// candidate that the builder keeps only when it is distinct enough to serve
// as a magic word ("WORD candidate").
enum class DecoySource { listed, by_ear, candidate };

// One line of the magic-word table: a magic word and its variants in order.
struct MagicWordSource {
  std::string word;
  std::vector<std::string> variants;
  DecoySource decoys = DecoySource::listed;
  // Words never chosen as its decoys ("WORD by-ear not A B ..."): those the
  // listener was heard to take for the magic word as people say it.
  std::vector<std::string> not_decoys{};
  std::size_t line = 0;  // in magic_words.txt, for messages
};

// One line of an extension word file's value part.
struct ExtensionValue {
  std::string word;
  std::int32_t value = 0;
};

// One extension: its key in the extension table, the name of its word file in
// the pack, the word part (words and one-character operators) and the values.
struct ExtensionSource {
  std::string key;
  std::string file;
  std::vector<std::string> words;
  std::vector<ExtensionValue> values;
};

struct PackSource {
  // Word list "LRS-41.bin" and compound list "LRS-22.bin", byte for byte.
  std::string words;
  std::optional<std::string> compounds;

  // Magic-word table "LRS-21.bin", in line order.
  std::vector<MagicWordSource> magic_words;
  // The phones that count a pronunciation's syllables (magic_words.txt's
  // "vowels" line), for the rule that keeps candidate magic words.
  std::vector<std::string> vowels;

  // Extension table "LRS-43.bin" with one word file per extension. Without a
  // value the pack has no extension table at all (a pack of the old format);
  // an empty list gives an empty table file.
  std::optional<std::vector<ExtensionSource>> extensions;

  // Lexicon: alphabet.txt, phones.txt and dictionary.txt to "LRS-14.bin",
  // "LRS-13.bin" and "LRS-12.bin"; all three or none. Or imported from the
  // dictionaries that dictionary_import.txt names, together with the word
  // list.
  std::optional<LexiconSource> lexicon;

  // model.txt: the options of the synthetic acoustic model written from it
  // (needs the lexicon's phone table).
  std::optional<ModelOptions> model;
  // Or model.txt names a model to import ("import DIR"): the tables made
  // from it for the lexicon's phone table, and how unlike its phones sound.
  std::optional<SyntheticModel> imported_model;
  std::optional<PhoneDivergences> phone_divergences;

  // Files copied into the pack unchanged, by name.
  std::map<std::string, std::string> boot_files;

  // Findings for the builder's user that do not stop the build, such as the
  // words an imported dictionary could not bring into the pack.
  std::vector<std::string> notes;

  // Written after everything else, replacing a generated file of the same
  // name: the way to put damaged or hostile files into a test pack.
  std::map<std::string, std::string> raw_files;
};

}  // namespace vrz::packbuild
