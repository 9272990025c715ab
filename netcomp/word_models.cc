/*
 * Gives the entries of the word table their phone sequences and collects the triphones those
 * sequences need. One pass over the grammar words looks each up through pronounce_word, then reads
 * its variants from the same lexicon, which moves on with each call; store copies the phones and
 * registers a triphone for each. Nothing may use the lexicon between a word's lookup and the
 * reading of its variants. The caller sizes models to the word table beforehand, as nothing here
 * grows it.
 */
#include "netcomp/word_models.h"

#include <algorithm>
#include <string_view>

#include "netcomp/compile_error.h"
#include "language/lexicon.h"

namespace vrz::netcomp {
namespace {

// pronounce_word refuses a name containing this mark, so a grammar word spelled with it, unless it
// counts as silence, ends in kLookupFailed.
constexpr char kVariantMark = '+';
constexpr const char* kLookupFailed = "create_hmm: lookup pronunciation failed\n";

// A prefix test: a longer name such as "_SIL2" counts as silence too.
bool is_silence_word(std::string_view word) { return word.starts_with(kSilenceWord); }

// A variant word of word is named word, "+" and its number.
bool is_variant_of(std::string_view variant, std::string_view word) {
  // The size test comes first so that word.size() is a valid index. "AB+1" is a variant of "AB";
  // "ABC+1" is not, as a C stands where the mark should.
  return variant.size() > word.size() && variant.starts_with(word) &&
         variant[word.size()] == kVariantMark;
}

std::string variant_name(const std::string& word, std::int32_t number) {
  return word + kVariantMark + std::to_string(number);
}

class HmmBuilder {
 public:
  HmmBuilder(const language::LanguageData& language, const WordNetwork& network, ExpansionState& expansion,
             std::vector<WordModel>& models)
      : expansion_(expansion),
        models_(models),
        words_(network.words),
        lexicon_(language.lexicon.get()),
        boundary_(language.boundary_phone),
        context_free_(language.model.context_free) {}

  void build() {
    expansion_.triphones.add(kSilenceTriphone);
    const auto grammar_words = static_cast<std::size_t>(expansion_.grammar_word_count);
    // The cursor starts behind the grammar words and only moves forward. With the table A, B, C,
    // A+1, C+1 and three grammar words it starts at 3, goes to 4 with A, stays there for B and
    // reaches 5 with C.
    next_variant_ = grammar_words;
    for (std::size_t j = 0; j < grammar_words; ++j) {
      model_grammar_word(j);
      model_variants_of(words_[j]);
    }
  }

 private:
  void model_grammar_word(std::size_t j) {
    WordModel& model = models_[j];
    if (is_silence_word(words_[j])) {
      // Silence skips both the lexicon and store: its triphone was already added at the start of
      // build.
      model.count = 1;
      model.phones[0] = static_cast<std::uint8_t>(kNoPhone);
    } else {
      language::PhoneSequence phones;
      const ExpansionSettings& settings = expansion_.settings;
      if (pronounce_word(lexicon_, words_[j], settings, phones) !=
          kPronunciationOk) {
        raise_compile_error(kLookupFailed);
      }
      store(phones, model);
    }
    // The counter numbers the variants of one word, so it restarts before model_variants_of reads
    // it.
    expansion_.variant_counter = 0;
  }

  // The variant words follow the grammar words in the order of the words
  // they vary; the first one not handled yet either belongs to this word or
  // to a later one.
  void model_variants_of(const std::string& word) {
    if (next_variant_ >= words_.size() || !is_variant_of(words_[next_variant_], word)) return;
    std::int32_t& counter = expansion_.variant_counter;
    // Only the first variant's number is checked, and it must be 1; the ones after it are matched
    // by name prefix alone.
    if (words_[next_variant_] != variant_name(word, counter + 1)) {
      raise_compile_error(kLookupFailed);
    }
    for (; next_variant_ < words_.size() && is_variant_of(words_[next_variant_], word);
         ++next_variant_) {
      language::PhoneSequence phones;
      // No word is passed, so the order of the variant words alone ties each to its pronunciation.
      const int result = lexicon_ == nullptr ? 1 : lexicon_->next_pronunciation(phones);
      ++counter;
      // A variant the lexicon cannot give stays without phones: no arc
      // carries it into the state network.
      if (result != 0 || phones.size() > kMaxWordModelPhones) phones.clear();
      store(phones, models_[next_variant_]);
    }
  }

  void store(const language::PhoneSequence& phones, WordModel& model) {
    // The copy below is not bounded, so callers hand over at most kMaxWordModelPhones phones. The
    // count has to be set before the loop, because phone_in_context finds the last phone by it.
    model.count = static_cast<std::uint8_t>(phones.size());
    std::copy(phones.begin(), phones.end(), model.phones.begin());
    for (std::size_t i = 0; i < phones.size(); ++i) {
      expansion_.triphones.add(phone_in_context(model, i, boundary_, context_free_));
    }
  }

  ExpansionState& expansion_;
  std::vector<WordModel>& models_;
  const std::vector<std::string>& words_;
  language::Lexicon* const lexicon_;  // moves on to each variant as it is read
  const std::int32_t boundary_;
  const bool context_free_;
  std::size_t next_variant_ = 0;
};

}  // namespace

int pronounce_word(language::Lexicon* lexicon, const std::string& word,
                   const ExpansionSettings& settings, language::PhoneSequence& phones) {
  phones.clear();
  if (word.find(kVariantMark) != std::string::npos) return kNotLookedUp;
  if (lexicon == nullptr) return kNoEntry;
  int result = 0;
  if (settings.variant_max == 0 || settings.base_pronunciation_only) {
    result = lexicon->lookup_pronunciation(word, 0, phones);
  } else {
    result = lexicon->lookup_pronunciation(word, 1, phones);
    // Without a dictionary entry phones holds the base pronunciation.
    if (result == kNoEntry && !phones.empty()) result = kPronunciationOk;
  }
  // A sequence of 31 phones still fits; one of 32 turns a successful lookup into a failure.
  if (result == kPronunciationOk && phones.size() > kMaxWordModelPhones) {
    result = kPronunciationTooLong;
  }
  return result;
}

Triphone phone_in_context(const WordModel& model, std::size_t i, std::int32_t boundary_phone,
                          bool context_free) {
  const std::int32_t phone = model.phones[i];
  if (context_free || phone == kNoPhone) return Triphone{phone, kNoPhone, kNoPhone};
  // With phones 5, 9, 2 and boundary phone 40, the triphones as phone, left, right are 5,40,9 then
  // 9,5,2 then 2,9,40. A word of one phone gets the boundary on both sides.
  const std::int32_t left = i == 0 ? boundary_phone : model.phones[i - 1];
  const std::int32_t right = i + 1 == model.count ? boundary_phone : model.phones[i + 1];
  return Triphone{phone, left, right};
}

void create_hmm(const language::LanguageData& language, const WordNetwork& network,
                ExpansionState& expansion, std::vector<WordModel>& models) {
  HmmBuilder(language, network, expansion, models).build();
}

}  // namespace vrz::netcomp
