// Word models: the phone sequence of every word of the word table, taken
// from the lexicon, and the triphones those phones make in their word
// context. create_hmm builds both for the whole word table, pronunciation
// variants included.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "language/edit_script.h"
#include "netcomp/expansion_state.h"
#include "language/language_files.h"
#include "netcomp/state_network.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

inline constexpr std::size_t kMaxWordModelPhones = 31;

// Byte 0 the phone count, then the phones: 32 bytes per word.
struct WordModel {
  std::uint8_t count = 0;
  std::array<std::uint8_t, kMaxWordModelPhones> phones{};
};

// Results of a grammar word's pronunciation besides the lexicon's own.
inline constexpr int kPronunciationOk = 0;
inline constexpr int kPronunciationTooLong = 1;
inline constexpr int kNoEntry = 4;
inline constexpr int kNotLookedUp = 7;  // a variant word's name: never looked up

// The phones of a grammar word: the base pronunciation when the variant
// maximum is 0 or the settings ask for the base pronunciation only, else the
// first dictionary entry, falling back to a base pronunciation that has
// phones. 0 on success; any other result fails, including a pronunciation
// longer than a word model holds. Without a lexicon every word fails.
int pronounce_word(language::Lexicon* lexicon, const std::string& word,
                   const ExpansionSettings& settings, language::PhoneSequence& phones);

// Phone i of the model with its neighbours: the boundary phone beside the
// first and the last phone; no contexts at all for the silence phone or in a
// context-free model.
Triphone phone_in_context(const WordModel& model, std::size_t i, std::int32_t boundary_phone,
                          bool context_free);

// Adds triphone 0 (silence), then fills models (one per word-table entry)
// and the expansion's triphone table: each grammar word and, after it, the
// variant words named after it, pronounced by the language's lexicon (which
// moves on to each variant). Raises "create_hmm: lookup pronunciation
// failed\n" for a word without a usable pronunciation.
void create_hmm(const language::LanguageData& language, const WordNetwork& network,
                ExpansionState& expansion, std::vector<WordModel>& models);

}  // namespace vrz::netcomp
