// A second, deliberately plain implementation of grammar generation (both
// passes, the command model, extension expansion, the optimizer's ordering,
// merging, tree writing and renumbering), run against the real one on
// thousands of random configurations. Any difference in the grammar text, the
// tables, the report lines or what is printed points at a fault in one of
// the two.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <sstream>

#include "grammar/testing/grammar_test_fixture.h"

namespace vrz {
namespace {

using Lines = std::vector<std::string>;
using Numbers = std::vector<std::int32_t>;

// Ends a model run, like RunError ends a real one.
struct ModelStop {
  int status;
};

struct ModelExtension {
  std::string key;
  Lines tokens;
};

// Everything the model reads.
struct ModelWorld {
  LineList config;
  Lines vocabulary;
  MagicWordTable magic_table;
  std::vector<ModelExtension> extensions;  // the pack's extension table, in order
  // How many variants of a magic word are tried, from index 6 of its list downwards; pass() caps
  // it at 7.
  std::int32_t fuzzy = 3;
  bool stabilizer = true;
  bool optimizer_off = false;
  bool state_detection = true;
};

// What the model produces; compared field by field with the real run.
struct ModelResult {
  int status = 0;
  std::string printed;
  std::string grammar_text;
  Lines grammar_lines;
  WordIndex word_index;
  std::vector<Numbers> slots;
  Lines magic_words, conflict_words, exit_words, magic_line_list, recognition_lines;
  bool stabilizer = true;
};

bool in(const Lines& list, const std::string& word) {
  for (const std::string& w : list) {
    if (w == word) return true;
  }
  return false;
}

class Model {
 public:
  explicit Model(const ModelWorld& world) : w_(world), stabilizer_(world.stabilizer) {}

  ModelResult run() {
    try {
      // The first pass leaves in conflict_words the magic words that are also one-word commands.
      // If there are some, the output is thrown away and a second pass skips them as variants.
      // Configured magic words and the three fixed ones are added without that check, so a clash
      // with one of those survives and ends in error 18.
      pass();
      if (!r_.conflict_words.empty()) {
        // conflict_words is kept, because pass() takes a filled list as the sign of the second
        // run.
        r_.grammar_lines.clear();
        r_.word_index.clear();
        r_.slots.clear();
        r_.magic_words.clear();
        r_.exit_words.clear();
        r_.magic_line_list.clear();
        r_.recognition_lines.clear();
        pass();
        if (!r_.conflict_words.empty()) error(18, "Magic word cannot be used for a command.");
      }
      for (std::size_t i = 0; i < r_.grammar_lines.size(); ++i) {
        if (i > 0) r_.grammar_text += "\n";
        r_.grammar_text += r_.grammar_lines[i];
      }
    } catch (const ModelStop& stop) {
      r_.status = stop.status;
    }
    r_.printed = out_.str();
    r_.stabilizer = stabilizer_;
    return r_;
  }

 private:
  struct Node {
    std::string word;
    std::vector<int> children;  // positions in the node pool
  };

  const ModelWorld& w_;
  bool stabilizer_;
  ModelResult r_;
  std::ostringstream out_;
  // Set by the first lookup of a word outside the vocabulary and kept for both passes; until then
  // register_extension treats no word as an extension.
  bool table_loaded_ = false;
  Lines expanded_;
  // Outlives expanded_, so the emitter still finds the tokens after that list is cleared.
  std::map<std::string, Lines> rule_tokens_;
  Lines rule_lines_;
  // Nodes refer to each other by position, since growing the vector can move them. The second pass
  // adds its trees behind those of the first.
  std::vector<Node> pool_;

  // --- diagnostics -------------------------------------------------------
  [[noreturn]] void error(int code, const std::string& message) {
    out_ << "\n" << " " << " ! Error: " << message << "\n" << " EC:" << code << "\n";
    out_ << "\n" << " " << "VoderuRodazeze" << " has is ended with errors." << "\n";
    throw ModelStop{code};
  }
  [[noreturn]] void internal(int code) {
    out_ << "\n Internal Error\n Please report this bug\n EC:" << code << "\n";
    out_ << "\n VoderuRodazeze has is ended with errors.\n";
    throw ModelStop{code};
  }
  void warning(int code, const std::string& message) {
    out_ << "\n" << " " << " !!!! Warning !!!!" << "\n" << "  " << message << "\n";
    out_ << "  WC:" << code << "\n";
  }

  bool vocab(const std::string& word) const { return in(w_.vocabulary, word); }

  // Word numbers stop at 255 because extension IDs start at 256. A word that already has a number
  // gets a new one here, so callers that must keep the old number look it up first.
  void give(WordIndex& index, const std::string& word, std::int32_t& counter) {
    if (counter >= 256) error(14, "Too many different words (Max 256)");
    index[word] = counter;
    counter = counter + 1;
  }

  static bool contains(const std::string& line, const std::string& text) {
    return line.find(text) != std::string::npos;
  }

  std::size_t find_from(std::size_t from, const std::string& text) const {
    // A line matches when it contains the text anywhere. The colon in a key keeps "__COMMAND1:"
    // from matching "__COMMAND12:". The size of the configuration stands for not found.
    for (std::size_t i = from; i < w_.config.size(); ++i) {
      if (contains(w_.config[i], text)) return i;
    }
    return w_.config.size();
  }

  // --- extensions --------------------------------------------------------
  int key_position(const std::string& word) const {
    for (std::size_t i = 0; i < w_.extensions.size(); ++i) {
      if (w_.extensions[i].key == word) return static_cast<int>(i);
    }
    return -1;
  }

  static bool is_operator(const std::string& token) {
    return token.find_first_of("|()[]") != std::string::npos;
  }

  // Returns 256 plus the table position, or -1 for a word that is no key: NUM, ZAHL and WEIT give
  // 256, 257 and 258. The first use in a pass also writes the extension's rule and numbers those
  // of its words that have no number yet.
  std::int32_t find_extension(const std::string& word, WordIndex& index, std::int32_t& counter) {
    table_loaded_ = true;
    const int at = key_position(word);
    if (at < 0) return -1;
    if (!in(expanded_, word)) {
      const Lines& tokens = w_.extensions[static_cast<std::size_t>(at)].tokens;
      rule_lines_.push_back(word + " ---> (    ");
      std::string body;
      for (const std::string& token : tokens) {
        body += " " + token;
        if (index.count(token)) continue;
        if (is_operator(token)) {
          if (token.size() != 1) internal(113);
          continue;
        }
        if (!vocab(token)) error(17, "Numbers are not fully in vocabulary");
        give(index, token, counter);
      }
      rule_lines_.push_back(body);
      rule_lines_.push_back("\n).");
      expanded_.push_back(word);
      rule_tokens_[word] = tokens;
    }
    return 256 + at;
  }

  // Numbers an extension's words in the index the optimizer rebuilds; the key itself gets no
  // number. False tells the emitter to number the word as an ordinary one.
  bool register_extension(WordIndex& index, const std::string& word, std::int32_t& counter) {
    if (!table_loaded_ || key_position(word) < 0) return false;
    auto tokens = rule_tokens_.find(word);
    // Reached when a key is also in the vocabulary: ZAHL is then numbered as a plain word and
    // never expanded, yet it counts as a key here once some other word has loaded the table.
    if (tokens == rule_tokens_.end()) internal(114);
    for (const std::string& token : tokens->second) {
      if (is_operator(token)) {
        if (token.size() != 1) internal(113);
        continue;
      }
      if (!index.count(token)) give(index, token, counter);
    }
    return true;
  }

  // --- one command ---------------------------------------------------------
  std::string build_command(int n, WordIndex& index, std::int32_t& counter, Lines& sequence) {
    // The section runs from the line after its key to the next line with a colon. If a key occurs
    // twice, the first one counts.
    const std::string key = "__COMMAND" + std::to_string(n) + ":";
    const std::size_t at = find_from(0, key);
    if (at == w_.config.size()) {
      r_.slots.emplace_back();
      return "";
    }
    const std::size_t begin = at + 1;
    std::size_t end = find_from(begin, ":");
    // A section that reaches the end of the configuration loses its last line if it has two or
    // more. With the key at 0 and three lines in all, begin is 1 and end falls from 3 to 2; with
    // two lines in all, end stays 2.
    if (end == w_.config.size() && end >= begin + 2) end = end - 1;
    if (begin >= end) {
      r_.slots.emplace_back();
      return "";
    }
    std::string text;
    for (std::size_t i = begin; i < end; ++i) {
      const std::string& line = w_.config[i];
      r_.slots.emplace_back();
      std::vector<std::string> words;
      std::string current;
      for (char c : line + " ") {
        if (c == ' ') {
          if (!current.empty()) words.push_back(current);
          current.clear();
        } else {
          current += c;
        }
      }
      for (const std::string& word : words) {
        // "A QQ B C D E" passes, because QQ stores no number.
        if (r_.slots.back().size() == 5) {
          error(8, "Too long word-sequence (Max 5 words):  " + line);
        }
        if (vocab(word)) {
          if (!index.count(word)) give(index, word, counter);
          r_.slots.back().push_back(index[word]);
        } else {
          const std::int32_t id = find_extension(word, index, counter);
          if (id >= 0) r_.slots.back().push_back(id);
        }
        sequence.push_back(word);
      }
      text += "      " + line + (i == end - 1 ? " |" : " |\n");
    }
    // Checked after all words, so a word error on any of the lines, such as 8 or 17, is reported
    // before 9.
    if (end - begin >= 2) error(9, "Too many slots for " + key);
    // The number is the count of report lines so far, not n. The magic word's line is already
    // there, so the first command found is Command1 whatever its section.
    r_.recognition_lines.push_back("Command" + std::to_string(r_.recognition_lines.size()) + ":" +
                                   text.substr(0, text.size() - 1));
    return text;
  }

  // --- one generation pass -------------------------------------------------
  void pass() {
    const bool first = r_.conflict_words.empty();
    expanded_.clear();
    rule_lines_.clear();
    std::int32_t counter = 0;
    WordIndex& index = r_.word_index;
    give(index, "_SIL", counter);

    const std::size_t marker = find_from(0, "__MAGIC WORD:");
    if (marker == w_.config.size()) error(5, "Wrong grammar for Magic Word");
    if (marker == w_.config.size() - 1) error(5, "Magic Word is missing");
    r_.recognition_lines.push_back("MagicWord:  " + w_.config[marker + 1]);
    const std::size_t end = find_from(marker + 1, "__COMMAND");
    if (end - marker - 1 > 2) error(5, "Too many Magic Words");

    for (std::size_t i = marker + 1; i < end; ++i) {
      const std::string& word = w_.config[i];
      if (!w_.magic_table.count(word)) error(15, ">" + word + "< isnot a valid magic word in your vocab");
      r_.magic_words.push_back(word);
      give(index, word, counter);
      const Lines& v = w_.magic_table.at(word);
      if (v.size() <= 5) internal(125);
      r_.magic_line_list.push_back(word);
      const int fuzzy = w_.fuzzy > 7 ? 7 : w_.fuzzy;
      // k runs from 6 down to 7 - fuzzy: fuzzy 3 takes entries 6, 5 and 4, of which a list of six
      // entries has only 5 and 4. The cap of 7 keeps k from going below 0, and entries past 6 are
      // never used.
      for (int k = 6; k > 6 - fuzzy; --k) {
        if (k >= static_cast<int>(v.size())) continue;
        const std::string& variant = v[static_cast<std::size_t>(k)];
        if (in(r_.magic_words, variant) || in(r_.conflict_words, variant)) continue;
        r_.magic_words.push_back(variant);
        give(index, variant, counter);
      }
      // A fixed word that is already a magic word, for example as a variant, does not become an
      // exit word either.
      for (const char* s : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) {
        if (!in(r_.magic_words, s) && vocab(s)) {
          r_.magic_words.push_back(s);
          give(index, s, counter);
          if (stabilizer_) r_.exit_words.push_back(s);
        }
      }
      // Stays off for the rest of the run, so the warning appears once even with two magic words
      // or a second pass.
      if (stabilizer_ && r_.exit_words.empty()) {
        stabilizer_ = false;
        warning(20, " *** Used Lexibank is limited *** ");
      }
    }
    // Holds only _SIL and the magic words. The optimizer starts again from this state, because it
    // numbers the command words in the order in which it writes them.
    WordIndex base_index = index;
    const std::int32_t base_counter = counter;

    std::string alternatives;
    bool any = false;
    for (const std::string& word : r_.magic_words) {
      // A magic word outside the vocabulary keeps its number and its place in the tables and is
      // only left out of the rule. It may be the first one, so the bar depends on what has been
      // written, not on the position.
      if (!vocab(word)) {
        warning(5, "Used Lexibank is compatible, but may not use all features of VoderuRodazeze!");
        continue;
      }
      if (any) alternatives += " | ";
      alternatives += word;
      any = true;
    }
    r_.grammar_lines.push_back("start( _Entry ).");
    r_.grammar_lines.push_back("_Entry   ---> (" + alternatives + " ) | _KO .");
    if (stabilizer_) {
      std::string exits;
      for (std::size_t i = 0; i < r_.exit_words.size(); ++i) {
        exits += (i ? " | " : "") + r_.exit_words[i];
      }
      r_.grammar_lines.push_back("_EXITS ---> ( " + exits + " ) .");
    }
    r_.grammar_lines.push_back("_KO   ---> (");
    Lines base_lines = r_.grammar_lines;

    std::vector<Lines> sequences;
    for (int n = 1; n <= 40; ++n) {
      Lines sequence;
      const std::string text = build_command(n, index, counter, sequence);
      if (text.empty()) continue;
      r_.grammar_lines.push_back(text);
      // Gathers candidates in the first pass only; after the loop the list is cut down to those
      // that are magic words.
      if (first && sequence.size() == 1) r_.conflict_words.push_back(sequence[0]);
      sequences.push_back(sequence);
    }
    if (sequences.empty()) error(7, "No command found (at least one __COMMAND section is needed)");
    Lines collisions;
    for (const std::string& word : r_.magic_words) {
      if (in(r_.conflict_words, word)) collisions.push_back(word);
    }
    r_.conflict_words = collisions;

    if (!w_.optimizer_off) {
      expanded_.clear();
      optimize(base_index, base_lines, sequences, base_counter);
      r_.grammar_lines = base_lines;
      r_.word_index = base_index;
    }
    std::string& last = r_.grammar_lines.back();
    // Puts the closing bracket in place of the final bar: "      A |" becomes "      A ).".
    last = last.substr(0, last.size() - 1) + ").";
    for (const std::string& line : rule_lines_) r_.grammar_lines.push_back(line);
  }

  // --- the optimizer -------------------------------------------------------
  static bool prefix(const Lines& a, const Lines& b) {
    if (b.size() < a.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i]) return false;
    }
    return true;
  }

  // Puts each command before the longer ones that begin with it, as insert() needs: {A B, A}
  // becomes {A, A B}. In the other order, inserting A into the finished chain would change nothing
  // and the short command would be lost. If one sequence begins another of equal length, both are
  // the same command, which is error 13.
  void order(std::vector<Lines>& s) {
    const std::size_t n = s.size();
  restart:
    for (std::size_t a = 0; a < n; ++a) {
      for (std::size_t b = 0; b < n; ++b) {
        if (b == a || !prefix(s[a], s[b])) continue;
        if (s[a].size() == s[b].size()) {
          std::string message = "Duplicate Command \"";
          for (const std::string& word : s[a]) message += " " + word;
          error(13, message + " \"");
        }
        if (a > b) {
          std::swap(s[a], s[b]);
          goto restart;
        }
      }
    }
  }

  int new_node(const std::string& word) {
    pool_.push_back(Node{word, {}});
    return static_cast<int>(pool_.size()) - 1;
  }

  // Adds seq below node and shares the words already there. fresh turns true once this insertion
  // has created a node: a childless node is then only the end of the new path, not a complete
  // command.
  bool insert(int node, Lines seq, bool fresh) {
    if (pool_[static_cast<std::size_t>(node)].word != seq[0]) return false;
    if (seq.size() == 1) return true;
    int child = -1;
    for (int c : pool_[static_cast<std::size_t>(node)].children) {
      if (pool_[static_cast<std::size_t>(c)].word == seq[1]) {
        child = c;
        break;
      }
    }
    if (child < 0) {
      // A childless node of an earlier command is a place where a command may end, and the empty
      // child records that. A followed by A B C gives A the children "" and B, while B, being new,
      // gets only C.
      if (pool_[static_cast<std::size_t>(node)].children.empty() && !fresh) {
        // Created in a statement of its own, because new_node can move the pool and would leave a
        // reference into it dangling.
        const int empty = new_node("");
        pool_[static_cast<std::size_t>(node)].children.push_back(empty);
      }
      child = new_node(seq[1]);
      pool_[static_cast<std::size_t>(node)].children.push_back(child);
      fresh = true;
    }
    seq.erase(seq.begin());
    insert(child, seq, fresh);
    return true;
  }

  struct Emitter {
    Model& m;
    WordIndex& base;
    std::int32_t& counter;

    // For an extension key only its words are numbered. A word known to neither the vocabulary nor
    // the extension table gets a number like any other.
    void register_word(const std::string& word) {
      if (base.count(word)) return;
      if (m.register_extension(base, word, counter)) return;
      m.give(base, word, counter);
    }

    // Writes a node and everything below it. depth counts the branches still open around the node,
    // and the bar that ends a command is written only at 0. last is true for an only or final
    // child, where _EXITS can be offered as another choice.
    void emit(int at, std::string& text, int& depth, bool last) {
      const Node node = m.pool_[static_cast<std::size_t>(at)];
      const std::string& word = node.word;
      const bool stabilizer = m.stabilizer_;
      const bool states = m.w_.state_detection;
      if (word.empty()) return;
      if (node.children.empty()) {
        register_word(word);
        if (stabilizer && last) {
          // At depth 0 no bracket surrounds the choice, so it brings its own: LICHT AN becomes "
          // LICHT ( AN | _EXITS )  | ".
          if (depth == 0) {
            text += " ( " + word + " | " + "_EXITS" + " ) ";
          } else {
            text += " " + word + " | " + "_EXITS" + " ";
          }
        } else {
          text += " " + word;
        }
        if (depth == 0) text += " | ";
        return;
      }
      if (node.children.size() == 1) {
        text += " " + word;
        register_word(word);
        emit(node.children[0], text, depth, true);
        return;
      }
      depth = depth + 1;
      register_word(word);
      int e = -1;
      for (std::size_t i = 0; i < node.children.size(); ++i) {
        if (m.pool_[static_cast<std::size_t>(node.children[i])].word.empty()) e = static_cast<int>(i);
      }
      const std::size_t count = node.children.size();
      // Round brackets demand one of the children, square ones make them optional. With state
      // detection every branch gets square ones. Without it, a node with an empty child and at
      // least two others gets both, as in A [ ( B | C ) ].
      if (e < 0 && !states) {
        text += " " + word + " ( ";
      } else {
        text += " " + word + " [ ";
        if (e >= 0 && !states && count > 2) text += " ( ";
      }
      // Children before the last see this depth of 0, so each ends with a bar; the last one sees
      // the outer depth and adds none. With state detection and no stabilizer, A over B and C
      // gives " A [  B |  C ] | ".
      int own = 0;
      for (std::size_t i = 0; i < count; ++i) {
        if (static_cast<int>(i) == e) continue;
        if (i != count - 1) {
          emit(node.children[i], text, own, false);
        } else {
          emit(node.children[i], text, depth, true);
        }
      }
      if (e < 0) {
        text += states ? " ]" : " )";
      } else {
        if (!states && count > 2) text += " ) ";
        text += " ]";
      }
      depth = depth - 1;
      if (depth == 0) text += " | ";
    }
  };

  // Merges commands with the same first word into one tree, writes the trees and moves the slots
  // to the new numbers. counter is a copy of the value from before any command word was numbered.
  void optimize(WordIndex& base, Lines& base_lines, std::vector<Lines>& s, std::int32_t counter) {
    order(s);
    const std::size_t n = s.size();
    std::vector<int> roots;
    for (const Lines& seq : s) {
      const int root = new_node(seq[0]);
      int tail = root;
      for (std::size_t k = 1; k < seq.size(); ++k) {
        const int child = new_node(seq[k]);
        pool_[static_cast<std::size_t>(tail)].children.push_back(child);
        tail = child;
      }
      roots.push_back(root);
    }
    if (n >= 2) {
      for (std::size_t i = 1; i <= n - 1; ++i) {
        for (std::size_t j = i; j < n; ++j) {
          // A sequence that is already merged ends the search for this first word. With A B, C D,
          // A E, C F the third joins the first; the round for C then stops at the third, and C F
          // keeps a line of its own.
          if (s[j].empty()) break;
          if (!s[i - 1].empty() && s[j][0] == s[i - 1][0]) {
            for (int root : roots) {
              if (pool_[static_cast<std::size_t>(root)].word == s[j][0]) {
                insert(root, s[j], false);
                break;
              }
            }
            s[j].clear();
            pool_[static_cast<std::size_t>(roots[j])].children.clear();
            // With an empty word the root writes no line and cannot be chosen as a merge target
            // again.
            pool_[static_cast<std::size_t>(roots[j])].word.clear();
          }
        }
      }
    }
    Emitter emitter{*this, base, counter};
    for (int root : roots) {
      std::string text;
      int depth = 0;
      emitter.emit(root, text, depth, false);
      if (!text.empty()) base_lines.push_back("    " + text);
    }
    std::string& last = base_lines.back();
    // Drops the blank after the last bar, since pass() replaces exactly one character with the
    // closing bracket.
    last = last.substr(0, last.size() - 1);

    // The slots still hold numbers from r_.word_index, so pass() may replace that index only after
    // this step. Each number is traced back to its word and exchanged for the word's new one;
    // extension IDs from 256 up are the same in both.
    for (Numbers& entry : r_.slots) {
      for (std::int32_t& f : entry) {
        if (f > 255) continue;
        const std::string* word = nullptr;
        for (const auto& [w, number] : r_.word_index) {
          if (number == f) {
            word = &w;
            break;
          }
        }
        if (word == nullptr) internal(104);
        if (!base.count(*word)) base[*word] = 0;
        f = base[*word];
      }
    }
  }
};

// --- random worlds -----------------------------------------------------------

const std::vector<packbuild::ExtensionSource> kExtensions = {
    {"NUM", "LRS-44.bin", {"EINS", "|", "ZWEI"}, {{"EINS", 1}, {"ZWEI", 2}}},
    {"ZAHL", "LRS-45.bin", {"(", "DREI", "|", "EINS", ")", "[", "B", "]"}, {{"DREI", 3}}},
    {"WEIT", "LRS-46.bin", {"FERN", "|", "ZWEI"}, {{"FERN", 9}}},
};

class RandomWorlds {
 public:
  // The engine yields the same values everywhere for a given seed, but the standard leaves the
  // distributions to the library, so the worlds can differ between standard libraries.
  explicit RandomWorlds(unsigned seed) : rng_(seed) {}

  ModelWorld next() {
    ModelWorld w;
    w.vocabulary = {"COMPUTER", "HALLO", "KURZ", "A", "B", "C", "D", "E", "F", "G", "H",
                    "EINS", "ZWEI", "DREI", "V0", "V1", "V2", "V3", "V4", "V5", "V6"};
    for (const char* s : {"MIRANDOL", "PARLOVERSUM", "UNTERHALTUNG"}) {
      if (chance(0.75)) w.vocabulary.push_back(s);
    }
    if (chance(0.8)) w.vocabulary.push_back("FERN");  // else WEIT gives error 17
    if (chance(0.03)) w.vocabulary.push_back("ZAHL");  // a key that is also a word
    // Six to nine entries satisfy the check for more than five; KURZ below has five and ends in
    // internal error 125.
    w.magic_table["COMPUTER"] = variants(6 + pick(4));
    w.magic_table["HALLO"] = variants(6 + pick(4));
    w.magic_table["KURZ"] = variants(5);
    for (const ModelExtension& e : model_extensions()) w.extensions.push_back(e);

    w.fuzzy = static_cast<std::int32_t>(pick(10));
    w.state_detection = chance(0.6);
    // Tied to state detection, so a stabilizer without it does not occur in these worlds.
    w.stabilizer = w.state_detection;
    w.optimizer_off = chance(0.2);
    w.config = configuration();
    return w;
  }

 private:
  std::mt19937 rng_;

  // Gives 0 to n - 1; n must be at least 1, because n - 1 wraps around for 0.
  std::size_t pick(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
  bool chance(double p) { return std::bernoulli_distribution(p)(rng_); }
  template <class T>
  const T& one_of(const std::vector<T>& items) {
    return items[pick(items.size())];
  }

  static std::vector<ModelExtension> model_extensions() {
    std::vector<ModelExtension> result;
    for (const auto& e : kExtensions) result.push_back({e.key, e.words});
    return result;
  }

  Lines variants(std::size_t count) {
    const Lines pool{"V0", "V1", "V2", "V3", "V4", "V5", "V6", "V7", "V8", "A", "", "MIRANDOL",
                     "COMPUTER", "V5"};
    Lines v;
    for (std::size_t i = 0; i < count; ++i) v.push_back(chance(0.6) ? "V" + std::to_string(i) : one_of(pool));
    return v;
  }

  std::string command_line() {
    const Lines words{"A", "B", "C", "D", "E", "F", "G", "H", "NUM", "ZAHL", "WEIT", "QQ"};
    // Many of these are magic words or possible variants, so a one-word command can clash and lead
    // to a second pass or error 18.
    const Lines single{"A", "B", "V4", "V5", "V6", "V2", "MIRANDOL", "COMPUTER", "NUM", "QQ"};
    if (chance(0.15)) return one_of(single);
    // One to four words, now and then up to seven, which can exceed the limit of five.
    std::size_t length = 1 + pick(chance(0.05) ? 7 : 4);
    std::string line;
    for (std::size_t i = 0; i < length; ++i) {
      if (i > 0) line += chance(0.1) ? "  " : " ";
      line += one_of(words);
    }
    return line;
  }

  LineList configuration() {
    LineList lines;
    if (chance(0.02)) lines.push_back("__NOISE:");
    if (!chance(0.01)) lines.push_back("__MAGIC WORD:");
    const Lines magic{"COMPUTER", "HALLO", "COMPUTER", "HALLO", "KURZ", "JARVIS"};
    std::size_t magic_count = chance(0.05) ? 0 : (chance(0.2) ? 2 : 1);
    if (chance(0.02)) magic_count = 3;
    for (std::size_t i = 0; i < magic_count; ++i) {
      std::string word = one_of(magic);
      // Either word ends the run, so nine in ten are replaced and more worlds get past the magic
      // word.
      if ((word == "KURZ" || word == "JARVIS") && !chance(0.1)) word = "COMPUTER";
      lines.push_back(word);
    }
    std::vector<int> numbers;
    const std::size_t commands = pick(14) + (chance(0.03) ? 0 : 1);
    // Numbers can repeat, and then only the first section is read. 41 and 42 lie beyond the last
    // command that pass() asks for.
    for (std::size_t i = 0; i < commands; ++i) numbers.push_back(1 + static_cast<int>(pick(chance(0.1) ? 42 : 12)));
    for (int n : numbers) {
      lines.push_back("__COMMAND" + std::to_string(n) + ":");
      if (chance(0.03)) continue;  // an empty section
      lines.push_back(command_line());
      if (chance(0.02)) lines.push_back(command_line());  // a second line
    }
    if (chance(0.2)) {
      lines.push_back("__NOISE:");
      lines.push_back("QUIET");
    } else if (chance(0.1)) {
      // After a one-line section this is the line that gets dropped; after an empty one it becomes
      // the command itself.
      lines.push_back(command_line());  // dropped or not, with the last section
    }
    return lines;
  }
};

void write_pack(const testutil::TempDir& pack) {
  packbuild::PackSource source;
  source.extensions = kExtensions;
  packbuild::write_pack(source, pack.path());
}

ModelResult run_real(const ModelWorld& world, const testutil::TempDir& pack) {
  ModelResult r;
  WordList words;
  for (const auto& word : world.vocabulary) words.push_back(word);
  Vocabulary vocabulary{std::move(words)};
  ExtensionRegistry registry(pack.path().string() + "/");
  SettingsTable settings;
  GrammarOptions options;
  options.fuzzy = world.fuzzy;
  options.stabilizer = world.stabilizer;
  options.optimizer = !world.optimizer_off;
  options.state_detection = world.state_detection;
  GrammarTables tables;
  testutil::PrintingSink messages;
  const Configuration configuration = Configuration::from_lines(world.config);
  const GrammarInputs inputs{configuration, vocabulary, world.magic_table, registry, settings, messages};
  testutil::EndedRun ended = testutil::run_until_ended([&] {
    GeneratedGrammar generated = generate_grammar(inputs, options);
    r.grammar_text = std::move(generated.text);
    tables = std::move(generated.tables);
  });
  // A negative status means the run was not ended early, which the model expresses as 0.
  r.status = ended.status < 0 ? 0 : ended.status;
  r.printed = ended.out;
  r.grammar_lines = tables.grammar_lines;
  r.word_index = tables.word_index;
  r.slots = tables.slot_table;
  r.magic_words = tables.magic_words;
  r.conflict_words = tables.conflict_words;
  r.exit_words = tables.exit_words;
  r.magic_line_list = tables.magic_line_list;
  r.recognition_lines = settings.recognition_lines;
  r.stabilizer = tables.stabilizer;
  return r;
}

std::string describe(const ModelWorld& w) {
  // State detection is not printed; in these worlds it equals the stabilizer setting.
  std::string text = "fuzzy " + std::to_string(w.fuzzy) + " stabilizer " +
                     std::to_string(w.stabilizer) + " optimizer_off " +
                     std::to_string(w.optimizer_off) + "\n";
  for (const std::string& line : w.config) text += "  " + line + "\n";
  return text;
}

TEST(GrammarCrossCheck, RandomConfigurationsAgreeWithPlainModel) {
  testutil::TempDir pack;
  write_pack(pack);
  RandomWorlds worlds(20240611);
  std::map<int, int> statuses;
  int failures = 0;
  for (int i = 0; i < 4000 && failures < 5; ++i) {
    const ModelWorld world = worlds.next();
    const ModelResult expected = Model(world).run();
    const ModelResult actual = run_real(world, pack);
    ++statuses[expected.status];
    // A stopped run leaves the model's tables half filled, and the real tables are taken over only
    // on success, so after an error just the status and the printed text are compared.
    const bool same = expected.status == actual.status && expected.printed == actual.printed &&
                      (expected.status != 0 ||
                       (expected.grammar_text == actual.grammar_text &&
                        expected.grammar_lines == actual.grammar_lines &&
                        expected.word_index == actual.word_index && expected.slots == actual.slots &&
                        expected.magic_words == actual.magic_words &&
                        expected.conflict_words == actual.conflict_words &&
                        expected.exit_words == actual.exit_words &&
                        expected.magic_line_list == actual.magic_line_list &&
                        expected.recognition_lines == actual.recognition_lines &&
                        expected.stabilizer == actual.stabilizer));
    if (!same) {
      ++failures;
      ADD_FAILURE() << "world " << i << "\n"
                    << describe(world) << "expected status " << expected.status << "\n"
                    << expected.printed << expected.grammar_text << "\nactual status "
                    << actual.status << "\n"
                    << actual.printed << actual.grammar_text;
    }
  }
  // The random worlds must reach the successful runs as well as the errors.
  EXPECT_GT(statuses[0], 1000);
  // Guards the generator: without enough duplicate commands (13) and magic words used as commands
  // (18), agreement would say little about order() and the second pass.
  EXPECT_GT(statuses[13], 10);
  EXPECT_GT(statuses[18], 10);
}

}  // namespace
}  // namespace vrz
