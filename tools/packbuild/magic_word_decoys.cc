#include "tools/packbuild/magic_word_decoys.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <string>

#include "config/config_syntax.h"
#include "netcomp/word_network.h"
#include "tools/packbuild/accent_forms.h"
#include "tools/packbuild/decoy_choice.h"
#include "tools/packbuild/pack_build_error.h"

namespace vrz::packbuild {
namespace {

std::string fixed(double value, int decimals = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

std::string upper_ascii(std::string word) {
  for (char& c : word) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return word;
}

// Words of the grammar besides the decoys: every magic word of the table,
// the stabilizer words and the extensions' words. A decoy that were one of
// them would be skipped by the grammar, or would change what it stands for.
std::set<std::string> reserved_words(const PackSource& source) {
  std::set<std::string> reserved;
  for (const MagicWordSource& m : source.magic_words) reserved.insert(upper_ascii(m.word));
  for (const std::string& word : stabilizer_word_list()) reserved.insert(word);
  if (source.extensions) {
    for (const ExtensionSource& extension : *source.extensions) {
      for (const std::string& word : extension.words) reserved.insert(upper_ascii(word));
    }
  }
  return reserved;
}

// A decoy becomes a grammar word: plain letters within the grammar's name
// length, none of the reserved words.
bool may_be_decoy(const std::string& word, const std::set<std::string>& reserved) {
  return !word.empty() && word.size() <= netcomp::kMaxNameLength &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= 'A' && c <= 'Z'; }) &&
         reserved.count(word) == 0;
}

// One flag per phone of the lexicon: named on the "vowels" line. Empty
// without that line.
std::vector<bool> vowel_flags(const PackSource& source) {
  if (source.vowels.empty()) return {};
  std::vector<bool> vowel(source.lexicon->phones.size());
  for (std::size_t p = 0; p < vowel.size(); ++p) {
    vowel[p] = std::find(source.vowels.begin(), source.vowels.end(), source.lexicon->phones[p]) != source.vowels.end();
  }
  return vowel;
}

class Completer {
 public:
  Completer(std::filesystem::path file, PackSource& source, const PhoneCosts& costs)
      : file_(std::move(file)),
        source_(source),
        index_(indexed_words(source.lexicon->phones, source.lexicon->pronunciations), costs),
        reserved_(reserved_words(source)),
        vowel_(vowel_flags(source)),
        in_noise_(heard_in_noise(costs, vowel_)),
        accent_(accent_phones(source.lexicon->phones, vowel_)) {}

  void run() {
    std::vector<MagicWordSource> kept;
    for (MagicWordSource& entry : source_.magic_words) {
      if (entry.decoys == DecoySource::listed) check_listed(entry);
      if (entry.decoys == DecoySource::candidate && !keep_candidate(entry)) continue;
      if (entry.decoys != DecoySource::listed) choose(entry);
      kept.push_back(std::move(entry));
    }
    source_.magic_words = std::move(kept);
  }

 private:
  std::string at(std::size_t line) const { return file_.string() + ":" + std::to_string(line) + ": "; }

  std::uint32_t word_to_choose_for(const MagicWordSource& entry) const {
    const std::optional<std::uint32_t> word = index_.find(upper_ascii(entry.word));
    if (!word) {
      throw PackBuildError(file_.string(), entry.line,
                           entry.word + " is not in the pack's dictionary: its decoys cannot be chosen by ear");
    }
    return *word;
  }

  // A listed variant that sounds like its magic word would take the magic
  // word from its speaker.
  void check_listed(const MagicWordSource& entry) const {
    const std::optional<std::uint32_t> magic = index_.find(upper_ascii(entry.word));
    if (!magic) return;
    for (const std::string& variant : entry.variants) {
      const std::optional<std::uint32_t> word = index_.find(upper_ascii(variant));
      if (!word || *word == *magic) continue;
      const double d = word_distance(index_.costs(), index_.word(*magic).pronunciations,
                                     index_.word(*word).pronunciations);
      if (d >= index_.costs().homophone) continue;
      throw PackBuildError(file_.string(), entry.line,
                           "the variant " + variant + " of the magic word " + entry.word +
                               " is a homophone of it: distance " + fixed(d) + ", below the threshold " +
                               fixed(index_.costs().homophone));
    }
  }

  // The magic word as its speakers say it (the dictionary's forms, and the
  // accents' where the phones allow), heard through noise.
  DecoySafety safety_of(std::uint32_t magic) const {
    const std::vector<Phones>& own = index_.word(magic).pronunciations;
    return {in_noise_, accent_ ? accent_forms(own, *accent_) : own};
  }

  std::size_t syllables(const Phones& phones) const {
    return static_cast<std::size_t>(
        std::count_if(phones.begin(), phones.end(), [&](std::uint8_t p) { return vowel_[p]; }));
  }

  // Why a candidate is no magic word: none when it is one.
  std::optional<std::string> candidate_fault(std::uint32_t word) const {
    const IndexedWord& candidate = index_.word(word);
    if (candidate.pronunciations.size() != 1) {
      return std::to_string(candidate.pronunciations.size()) + " pronunciations";
    }
    const std::size_t count = syllables(candidate.pronunciations[0]);
    if (count < kFewestSyllables || count > kMostSyllables) return std::to_string(count) + " syllables";
    // Its own forms, and words pronounced exactly as it is, are not other speech.
    const auto same_speech = [&](std::uint32_t other) {
      const IndexedWord& w = index_.word(other);
      return w.word.starts_with(candidate.word) ||
             std::find(w.pronunciations.begin(), w.pronunciations.end(), candidate.pronunciations[0]) !=
                 w.pronunciations.end();
    };
    if (const auto near = nearest_homophone(index_, word, same_speech)) {
      return "sounds like " + index_.word(near->word).word + " (distance " + fixed(near->distance) +
             ", below the threshold " + fixed(index_.costs().homophone) + ")";
    }
    return std::nullopt;
  }

  bool keep_candidate(const MagicWordSource& entry) {
    if (source_.vowels.empty()) {
      throw PackBuildError(file_.string(), entry.line, "a candidate needs the \"vowels\" line to count syllables");
    }
    const std::optional<std::string> fault = candidate_fault(word_to_choose_for(entry));
    if (fault) source_.notes.push_back(at(entry.line) + "candidate " + entry.word + " left out: " + *fault);
    return !fault;
  }

  void choose(MagicWordSource& entry) {
    const std::uint32_t magic = word_to_choose_for(entry);
    const std::set<std::uint32_t> refused = words_refused(entry);
    const DecoyChoice choice = choose_decoys(
        index_, magic,
        [&](std::uint32_t word) { return !refused.contains(word) && may_be_decoy(index_.word(word).word, reserved_); },
        safety_of(magic));
    if (choice.decoys.size() < kDecoysPerMagicWord) {
      throw PackBuildError(file_.string(), entry.line,
                           "the dictionary gives " + entry.word + " " + std::to_string(choice.decoys.size()) +
                               " decoys, " + std::to_string(kDecoysPerMagicWord) + " are needed");
    }
    // The grammar takes the variants from the last one backwards.
    entry.variants.clear();
    for (auto it = choice.decoys.rbegin(); it != choice.decoys.rend(); ++it) entry.variants.push_back(it->word);
    report(entry, choice);
  }

  // The words the source says never to choose for the entry; a word the
  // dictionary lacks is a slip that would leave a known thief in place.
  std::set<std::uint32_t> words_refused(const MagicWordSource& entry) const {
    std::set<std::uint32_t> refused;
    for (const std::string& text : entry.not_decoys) {
      const std::optional<std::uint32_t> word = index_.find(upper_ascii(text));
      if (!word) {
        throw PackBuildError(file_.string(), entry.line,
                             text + ", never to be a decoy of " + entry.word + ", is not in the pack's dictionary");
      }
      refused.insert(*word);
    }
    return refused;
  }

  void report(const MagicWordSource& entry, const DecoyChoice& choice) {
    std::string line = at(entry.line) + entry.word + ": decoys by ear among " + std::to_string(choice.neighbours) +
                       " neighbours within " + fixed(choice.radius) + ", fuzzy 1 first:";
    for (const ChosenDecoy& decoy : choice.decoys) {
      const double share = choice.weight > 0 ? 100 * decoy.rejected / choice.weight : 0;
      line += " " + decoy.word + " " + fixed(decoy.distance) + " (" + fixed(decoy.distance_in_noise) + " in noise, rejects " +
              fixed(share, 1) + "%)";
    }
    source_.notes.push_back(line);
  }

  std::filesystem::path file_;
  PackSource& source_;
  PronunciationIndex index_;
  std::set<std::string> reserved_;
  std::vector<bool> vowel_;  // one flag per phone; empty without a "vowels" line
  PhoneCosts in_noise_;
  std::optional<AccentPhones> accent_;
};

}  // namespace

void complete_magic_words(const std::filesystem::path& source_dir, PackSource& source) {
  const std::filesystem::path file = source_dir / "magic_words.txt";
  if (!source.lexicon) {
    for (const MagicWordSource& entry : source.magic_words) {
      if (entry.decoys != DecoySource::listed) {
        throw PackBuildError(file.string(), entry.line,
                             "choosing the decoys of " + entry.word + " by ear needs the pack's dictionary");
      }
    }
    return;
  }
  if (source.magic_words.empty()) return;
  const PhoneCosts costs = source.phone_divergences ? measured_phone_costs(*source.phone_divergences)
                                                    : identity_phone_costs(source.lexicon->phones.size());
  Completer(file, source, costs).run();
}

}  // namespace vrz::packbuild
