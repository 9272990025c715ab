// Network expansion: word models, triphones, pronunciation variants and the
// state network, on packs made by the pack builder.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "netcomp/testing/test_pack.h"
#include "netcomp/word_models.h"

namespace vrz::netcomp {
namespace {

using testing::describe_states;
using testing::describe_triphones;
using testing::expansion_with;
using testing::LoadedEngine;
using testing::PackRecipe;

// With trees a triphone keeps its neighbour phones; the expected texts show one state for each
// phone.
const std::string kTrees = "trees yes\nstates 1\n";
// Without trees the model is context-free, and both neighbours of a phone read 255.
const std::string kNoTrees = "trees no\nstates 1\n";

// A triphone reads {phone, left neighbour, right neighbour}, and 40, the pack's phone count, is
// the boundary. For ON q12 q30 that gives {12,40,30} and {30,12,40}. Context stops at word edges:
// in AB BA AB the last phone of AB still has 40 on its right although BA follows.
TEST(NetworkExpansion, TriphonesOfWordsInTheirContext) {
  const struct {
    std::string name;
    std::string grammar;
    std::vector<std::string> dictionary;
    std::string model;
    // Starts with {255,255,255} in each case, the entry that silence uses, so a grammar's own
    // triphones count from 1.
    std::string triphones;
  } cases[] = {
      {"two phones between boundaries",
       "start(x). x ---> ON .",
       {"ON q12 q30"},
       kTrees,
       "{255,255,255} {12,40,30} {30,12,40}"},
      {"one phone", "start(x). x ---> A .", {"A q7"}, kTrees, "{255,255,255} {7,40,40}"},
      {"context-free model",
       "start(x). x ---> ON .",
       {"ON q12 q30"},
       kNoTrees,
       "{255,255,255} {12,255,255} {30,255,255}"},
      {"repeated triphones once, in order of first use",
       "start(x). x ---> AB BA AB .",
       {"AB q1 q2 q1 q2", "BA q2 q1"},
       kTrees,
       "{255,255,255} {1,40,2} {2,1,1} {1,2,2} {2,1,40} {2,40,1} {1,2,40}"},
      {"silence word in the grammar",
       "start(x). x ---> _SIL A .",
       {"A q7"},
       kTrees,
       "{255,255,255} {7,40,40}"},
      {"first dictionary entry of a word with variants",
       "start(x). x ---> ON .",
       {"ON q1 q2", "ON q3"},
       kNoTrees,
       "{255,255,255} {1,255,255} {2,255,255}"},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, c.dictionary, c.model});
    ASSERT_EQ(loaded.load_result, language::LoadResult::kLoaded) << c.name;
    EXPECT_EQ(loaded.engine.compile_grammar(c.grammar), ExpandResult::kExpanded) << c.name;
    EXPECT_EQ(describe_triphones(loaded.engine), c.triphones) << c.name;
  }
}

// A state reads number:triphone/word[successors]. In the one-word case 1:2/1[0] is state 1 with
// triphone 2 (q2) and word position 1 (A), leading to state 0. Only the last state of a word
// carries the word; the earlier ones show a dash, as 2:1/-[1] does for q1. An empty start rule has
// one place that is both start and end, so its single silence state is in both lists.
TEST(NetworkExpansion, StatesFollowTheWordNetwork) {
  const struct {
    std::string name;
    std::string grammar;
    SilenceWord silence;
    // Triphone numbers follow the words the grammar uses, not the dictionary: B's q3 is 3 when A
    // is in the grammar too, but 1 in the case that has B without A.
    std::string states;
  } cases[] = {
      // Word positions: _SIL 0, A 1. The silence of the end place comes
      // first, then A last phone first, then the start place's silence.
      {"one word", "start(x). x ---> A .", SilenceWord::kAdded,
       "states: 0:0/0[0] 1:2/1[0] 2:1/-[1] 3:0/0[2 3]\nstart: 2 3\nfinal: 0 1"},
      // The arc list runs B, A: B's state enters first, then A's first
      // state, then the place's silence, which leads to both and itself.
      {"two words to the end", "start(x). x ---> A | B .", SilenceWord::kAdded,
       "states: 0:0/0[0] 1:3/2[0] 2:2/1[0] 3:1/-[2] 4:0/0[1 3 4]\nstart: 1 3 4\nfinal: 0 1 2"},
      {"two words without silence", "start(x). x ---> A | B .", SilenceWord::kLeftOut,
       "states: 0:3/1[] 1:2/0[] 2:1/-[1]\nstart: 0 2\nfinal: 0 1"},
      {"silence word carried by an arc", "start(x). x ---> _SIL B .", SilenceWord::kAdded,
       "states: 0:0/0[0] 1:1/1[0] 2:0/0[1 2] 3:0/0[1 2] 4:0/0[3 4]\nstart: 3 4\nfinal: 0 1"},
      {"empty start rule", "start(x).", SilenceWord::kAdded, "states: 0:0/0[0]\nstart: 0\nfinal: 0"},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, {"A q1 q2", "B q3"}, kNoTrees});
    ASSERT_EQ(loaded.load_result, language::LoadResult::kLoaded) << c.name;
    EXPECT_EQ(loaded.engine.compile_grammar(c.grammar, expansion_with(1, c.silence)), ExpandResult::kExpanded)
        << c.name;
    EXPECT_EQ(describe_states(loaded.engine), c.states) << c.name;
  }
}

// Each sentence node's words in the order of its arc list.
std::string arc_lists(const testing::Engine& engine) {
  // Reads the network left in the engine, so a compile must have run on it first.
  const WordNetwork& network = engine.parsed.network;
  std::string text = "words:";
  for (const std::string& word : network.words) text += " " + word;
  for (std::size_t s = 0; s < network.sentence_nodes.size(); ++s) {
    text += "\n" + std::to_string(s + 1) + ":";
    // Arc numbers start at 1 and 0 ends a list, so arc n is found at index n - 1.
    for (std::int32_t arc = network.sentence_nodes[s].first_arc; arc != 0;
         arc = network.arcs[static_cast<std::size_t>(arc - 1)].next_arc) {
      // Word numbers start at 2 because 1 means the empty word, which gets no arc. With the table
      // _SIL AN AUS, word number 3 is index 1, AN.
      text += " " + network.words[static_cast<std::size_t>(network.arcs[arc - 1].word - 2)];
    }
  }
  return text;
}

// Sentence node 1 is the start, 2 the end and 3 the place between the two words. AN has three
// dictionary entries and AUS one, so only AN gains variants. They join the end of the word table,
// yet their triphones are expected right behind those of AN, before {6,40,40} of AUS.
TEST(NetworkExpansion, VariantsAddWordsAndArcsBesideTheirWord) {
  const std::vector<std::string> dictionary = {"AN q1 q2", "AN q3", "AN q4 q5", "AUS q6"};
  const std::string grammar = "start(x). x ---> ( AN | AUS ) AN .";
  const struct {
    // Counts the word itself: 1 adds nothing and 2 adds AN+1. With 5 the result equals that for 3,
    // because the dictionary has no further entries.
    int variant_max;
    std::string arcs;
    std::string triphones;
  } cases[] = {
      {1, "words: _SIL AN AUS\n1: AUS AN\n2:\n3: AN", "{255,255,255} {1,40,2} {2,1,40} {6,40,40}"},
      {2, "words: _SIL AN AUS AN+1\n1: AUS AN AN+1\n2:\n3: AN AN+1",
       "{255,255,255} {1,40,2} {2,1,40} {3,40,40} {6,40,40}"},
      // Each new arc goes right after the arc it copies, so the second
      // variant comes before the first.
      {3, "words: _SIL AN AUS AN+1 AN+2\n1: AUS AN AN+2 AN+1\n2:\n3: AN AN+2 AN+1",
       "{255,255,255} {1,40,2} {2,1,40} {3,40,40} {4,40,5} {5,4,40} {6,40,40}"},
      {5, "words: _SIL AN AUS AN+1 AN+2\n1: AUS AN AN+2 AN+1\n2:\n3: AN AN+2 AN+1",
       "{255,255,255} {1,40,2} {2,1,40} {3,40,40} {4,40,5} {5,4,40} {6,40,40}"},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, dictionary, kTrees});
    ASSERT_EQ(loaded.load_result, language::LoadResult::kLoaded);
    EXPECT_EQ(loaded.engine.compile_grammar(grammar, expansion_with(c.variant_max)), ExpandResult::kExpanded)
        << c.variant_max;
    EXPECT_EQ(arc_lists(loaded.engine), c.arcs) << c.variant_max;
    EXPECT_EQ(describe_triphones(loaded.engine), c.triphones) << c.variant_max;
  }
}

// Each pronunciation is a single phone, so both states start and end the sentence and have no
// successors. They differ in triphone and in word position, which is how the variant taken can be
// told apart.
TEST(NetworkExpansion, VariantStatesCarryTheVariantWord) {
  LoadedEngine loaded(PackRecipe{40, {"AN q1", "AN q2"}, kNoTrees});
  ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> AN .", expansion_with(2, SilenceWord::kLeftOut)),
            ExpandResult::kExpanded);
  // Arc list AN, AN+1; word positions AN 0, AN+1 1.
  EXPECT_EQ(describe_states(loaded.engine), "states: 0:1/0[] 1:2/1[]\nstart: 0 1\nfinal: 0 1");
}

TEST(NetworkExpansion, FailuresAndTheirResults) {
  // As a word of its own 31 characters pass, but "+1" makes the variant's name 33 long. Cutting
  // two characters leaves 29, and the variant then has exactly 31.
  const std::string long_word(31, 'L');
  std::string phones_31, phones_32;
  // Each phone brings its own leading space, so the list can be put straight behind the word "A".
  for (int p = 0; p < 31; ++p) phones_31 += " " + testing::phone(p % 40);
  phones_32 = phones_31 + " q1";
  // The cases sit on both sides of two limits, 31 phones for a word and 31 characters for a
  // variant's name. Too many phones fail the compile for a grammar word, while a variant with too
  // many is kept without phones and the compile succeeds.
  const struct {
    std::string name;
    std::string grammar;
    std::vector<std::string> dictionary;
    int variant_max;
    ExpandResult result;
    std::string message;
  } cases[] = {
      {"word missing from the dictionary",
       "start(x). x ---> A B .",
       {"A q1"},
       1,
       ExpandResult::kFailed,
       "create_hmm: lookup pronunciation failed\n"},
      {"31 phones fit a word model", "start(x). x ---> A .", {"A" + phones_31}, 1,
       ExpandResult::kExpanded, ""},
      {"32 phones do not",
       "start(x). x ---> A .",
       {"A" + phones_32},
       1,
       ExpandResult::kFailed,
       "create_hmm: lookup pronunciation failed\n"},
      {"variant of 32 phones stays without phones",
       "start(x). x ---> A .",
       {"A q1", "A" + phones_32},
       2,
       ExpandResult::kExpanded,
       ""},
      {"variant name beyond 31 characters",
       "start(x). x ---> " + long_word + " .",
       {long_word + " q1", long_word + " q2"},
       2,
       ExpandResult::kFailed,
       "Error: variant word name too long\n"},
      {"variant name of 31 characters",
       "start(x). x ---> " + long_word.substr(2) + " .",
       {long_word.substr(2) + " q1", long_word.substr(2) + " q2"},
       2,
       ExpandResult::kExpanded,
       ""},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{40, c.dictionary, kNoTrees});
    ASSERT_EQ(loaded.load_result, language::LoadResult::kLoaded) << c.name;
    EXPECT_EQ(loaded.engine.compile_grammar(c.grammar, expansion_with(c.variant_max)), c.result) << c.name;
    // Compared on success as well, where the message has to be empty; a variant that is too long
    // therefore leaves no message.
    EXPECT_EQ(loaded.engine.expansion.failure.message, c.message) << c.name;
  }
}

// The same missing lexicon shows up at different steps. With variant maximum 1 the lookup for the
// word model fails; with 2 the variant step, which comes earlier, already gives up. The last
// grammar has no word to look up, and its success also shows that the two failures do not stick to
// the engine.
TEST(NetworkExpansion, WithoutALexiconNoWordIsPronounced) {
  testing::Engine engine;
  EXPECT_EQ(engine.compile_grammar("start(x). x ---> A ."), ExpandResult::kFailed);
  EXPECT_EQ(engine.compile_grammar("start(x). x ---> A .", expansion_with(2)),
            ExpandResult::kVariantsUncountable);
  EXPECT_EQ(engine.compile_grammar("start(x)."), ExpandResult::kExpanded);
}

// Calls pronounce_word directly, so maximum 0 and the base pronunciation are accepted here with
// the pack's own lexicon, although compile_grammar refuses them. A maximum above 1 still yields
// the first entry, lookup ignores case, and a variant name such as AN+1 is turned away with a
// result different from that of an unknown word.
TEST(NetworkExpansion, PronunciationOfGrammarWords) {
  LoadedEngine loaded(PackRecipe{40, {"AN q1 q2", "AN q3"}, kNoTrees});
  // The engine keeps ownership, so loaded has to outlive this pointer.
  language::Lexicon* lexicon = loaded.engine.language.lexicon.get();
  const struct {
    std::string word;
    int variant_max;
    bool base_pronunciation_only;
    int result;
    language::PhoneSequence phones;
  } cases[] = {
      {"AN", 1, false, 0, {1, 2}},
      {"an", 3, false, 0, {1, 2}},
      // The base pronunciation: empty without a letter-to-sound pronouncer.
      {"AN", 0, false, 0, {}},
      {"AN", 1, true, 0, {}},
      {"AUS", 1, false, kNoEntry, {}},
      {"AN+1", 1, false, kNotLookedUp, {}},
  };
  for (const auto& c : cases) {
    // Fresh for each case, so that the failing lookups are seen to leave it empty.
    language::PhoneSequence phones;
    const ExpansionSettings settings{c.variant_max, c.base_pronunciation_only, SilenceWord::kAdded,
                                     language::PronunciationSource::kPackLexicon};
    EXPECT_EQ(pronounce_word(lexicon, c.word, settings, phones), c.result)
        << c.word << " " << c.variant_max << " " << c.base_pronunciation_only;
    EXPECT_EQ(phones, c.phones) << c.word;
  }
}

// With the base pronunciation only it is a variant of its own: the word takes
// it and its variants the dictionary entries (which the pack's own lexicon
// forbids).
TEST(NetworkExpansion, BasePronunciationOnlyMakesTheDictionaryEntriesVariants) {
  // The pack has no letter-to-sound pronouncer, so AN's base pronunciation is empty and AN gets an
  // arc but no state. The two states belong to AN+2 (q2, word position 2) and AN+1 (q1, position
  // 1), in arc-list order.
  LoadedEngine loaded(PackRecipe{40, {"AN q1", "AN q2"}, kNoTrees});
  ASSERT_EQ(loaded.engine.compile_grammar(
                "start(x). x ---> AN .",
                {3, true, SilenceWord::kLeftOut, language::PronunciationSource::kExternalPronouncer}),
            ExpandResult::kExpanded);
  EXPECT_EQ(arc_lists(loaded.engine), "words: AN AN+1 AN+2\n1: AN AN+2 AN+1\n2:");
  EXPECT_EQ(describe_states(loaded.engine), "states: 0:2/2[] 1:1/1[]\nstart: 0 1\nfinal: 0 1");
}

// Maximum 0 and base pronunciation only are each refused on their own with the pack's lexicon,
// while an external pronouncer allows both together. More than one variant is allowed with either
// kind of setting left alone.
TEST(NetworkExpansion, ThePacksOwnLexiconForbidsSomeSettings) {
  using language::PronunciationSource;
  const struct {
    PronunciationSource source;
    int variant_max;
    bool base_pronunciation_only;
    ExpandResult result;
  } cases[] = {
      {PronunciationSource::kPackLexicon, 0, false, ExpandResult::kForbiddenSettings},
      {PronunciationSource::kPackLexicon, 1, true, ExpandResult::kForbiddenSettings},
      {PronunciationSource::kPackLexicon, 1, false, ExpandResult::kExpanded},
      {PronunciationSource::kExternalPronouncer, 0, true, ExpandResult::kExpanded},
      {PronunciationSource::kPackLexicon, 2, false, ExpandResult::kExpanded},
  };
  for (const auto& c : cases) {
    LoadedEngine loaded(PackRecipe{5, {"A q1"}});
    const ExpansionSettings settings{c.variant_max, c.base_pronunciation_only, SilenceWord::kAdded,
                                     c.source};
    EXPECT_EQ(loaded.engine.compile_grammar("start(x). x ---> a .", settings), c.result)
        << c.variant_max << " " << c.base_pronunciation_only;
  }
}

// Every table of the expansion starts afresh with the next grammar.
TEST(NetworkExpansion, CompileCanRunAgainOnTheSameEngine) {
  // The first grammar brings in B, which would show up as word position 2 and triphone 3 if a
  // table survived. The second result must equal the one-word case of StatesFollowTheWordNetwork.
  LoadedEngine loaded(PackRecipe{40, {"A q1 q2", "B q3"}, kNoTrees});
  ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> A | B .", expansion_with(2)),
            ExpandResult::kExpanded);
  ASSERT_EQ(loaded.engine.compile_grammar("start(x). x ---> A ."),
            ExpandResult::kExpanded);
  EXPECT_EQ(describe_states(loaded.engine),
            "states: 0:0/0[0] 1:2/1[0] 2:1/-[1] 3:0/0[2 3]\nstart: 2 3\nfinal: 0 1");
  EXPECT_EQ(describe_triphones(loaded.engine), "{255,255,255} {1,255,255} {2,255,255}");
}

// A chain of 2^17 words built by rules that double each other: the states
// are built without deep recursion, whatever the stack.
TEST(NetworkExpansion, DeepNetworkIsBuilt) {
  std::string grammar = "start(Ra).";
  // Levels a to q give 17 rules, each naming the next level twice (Ra ---> Rb Rb), so Ra stands
  // for 2^17 = 131072 copies of the last rule, Rr.
  for (char level = 'a'; level < 'a' + 17; ++level) {
    grammar +=
        std::string(" R") + level + " ---> R" + char(level + 1) + " R" + char(level + 1) + " .";
  }
  grammar += std::string(" R") + char('a' + 17) + " ---> A .";
  LoadedEngine loaded(PackRecipe{40, {"A q1"}, kNoTrees});
  ASSERT_EQ(loaded.engine.compile_grammar(grammar), ExpandResult::kExpanded);
  // Each of the 131072 words has one state, and each of the 131073 places around them has one
  // silence state: 262145 in all.
  EXPECT_EQ(loaded.engine.expansion.states.size(), 2u * (1u << 17) + 1);
}

}  // namespace
}  // namespace vrz::netcomp
