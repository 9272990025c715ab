/*
 * Turns grammar text into a word network inside one Grammar object: a recursive-descent parser
 * with one token of lookahead builds a graph of nodes, the rule checks reject recursion, inlining
 * expands referenced rules into rule 0, and that graph is then read off as sentence nodes, words
 * and arcs. Links are indexes into nodes_, with -1 for none, so they stay valid when the vector
 * grows. Walks that mark nodes share one mark field, which has to be cleared between them. Node
 * indexes become sentence-node keys, so the order in which nodes are created shows in the result.
 */
#include "netcomp/testing/reference_grammar.h"

#include <cctype>
#include <cstring>
#include <map>
#include <set>

namespace vrz::netcomp::reference {
namespace {

struct Failure {};  // a syntax error or a raised compile error

constexpr std::size_t kMaxEntries = std::size_t{1} << 20;

enum Token { kEnd, kStart, kName, kArrow, kLParen, kRParen, kRBracket, kLBracket, kBar, kDot };

// next leads to what follows the node, alt to another choice at the same place, so a choice is
// entered through its first member. An empty name is the skip path of a bracketed option and
// stands for no word. mark is a visited flag, except in copy_node, where it holds the index of the
// copy.
struct Node {
  std::string name;
  int next, alt, mark;
};

struct Rule {
  bool named;
  std::string name;
  int first;
};

struct Reference {
  int referenced, referencing;
};

class Grammar {
 public:
  Grammar(const std::string& text, bool silence) : text_(text), silence_(silence) {}

  WordNetwork run() {
    WordNetwork result;
    try {
      rules_.push_back({false, "", -1});
      parse();
      finish();
      // The tables are copied only after finish() returns, so a rejected grammar yields empty ones
      // however late it failed.
      result.accepted = true;
      result.words = words_;
      result.nodes = sentence_nodes_;
      result.arcs = arcs_;
    } catch (const Failure&) {
      result.accepted = false;
    }
    return result;
  }

 private:
  // ---- lexer -------------------------------------------------------------
  static bool name_char(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '-' || c == '\'' || c == '_';
  }

  int lex() {
    const char* p = text_.c_str();
    for (;;) {
      const char c = p[cursor_];
      if (c == ' ' || c == '\t' || c == '\n') {
        ++cursor_;
        continue;
      }
      if (c == 0) return kEnd;
      switch (c) {
        case '(': ++cursor_; return kLParen;
        case ')': ++cursor_; return kRParen;
        case '[': ++cursor_; return kLBracket;
        case ']': ++cursor_; return kRBracket;
        case '|': ++cursor_; return kBar;
        case '.': ++cursor_; return kDot;
        default: break;
      }
      // An arrow is recognised only where a token begins, because '-' is also a name character:
      // S--->a without a space reads as the name S---, a skipped > and the name a.
      if (std::strncmp(p + cursor_, "--->", 4) == 0) {
        cursor_ += 4;
        return kArrow;
      }
      // This matches a prefix: starting gives the start token and then the name ing, while restart
      // stays one name.
      if (std::strncmp(p + cursor_, "start", 5) == 0) {
        cursor_ += 5;
        return kStart;
      }
      if (name_char(c)) {
        std::size_t end = cursor_;
        while (name_char(p[end])) ++end;
        token_text_ = text_.substr(cursor_, end - cursor_);
        cursor_ = end;
        if (token_text_.size() > 31) throw Failure{};
        return kName;
      }
      // Any other character, digits included, is dropped but still separates names: a1b gives a
      // and b.
      ++cursor_;
    }
  }

  void advance() { look_ = lex(); }
  void expect(int token) {
    if (look_ != token) throw Failure{};
    advance();
  }

  // ---- parser and its actions ---------------------------------------------
  int new_node(const std::string& name, int next, int alt) {
    if (nodes_.size() == kMaxEntries) throw Failure{};
    nodes_.push_back({name, next, alt, 0});
    return static_cast<int>(nodes_.size()) - 1;
  }

  void clear_marks() {
    for (Node& n : nodes_) n.mark = 0;
  }

  // Every path of the sequence at s continues at i.
  void append_paths(int s, int i) {
    for (int n = s; n != -1; n = nodes_[n].alt) {
      // The mark keeps a node shared by several paths from being extended twice, and keeps the
      // walk from running on into i. For a [b] c, the walk goes from a to the empty node, and both
      // that node and b get c as next.
      if (nodes_[n].mark) continue;
      nodes_[n].mark = 1;
      if (nodes_[n].next == -1) {
        nodes_[n].next = i;
      } else {
        append_paths(nodes_[n].next, i);
      }
    }
  }

  void append_item(int s, int i) {
    clear_marks();
    append_paths(s, i);
  }

  int item() {
    if (look_ == kName) {
      // The name must be taken before advance(), which overwrites token_text_ if another name
      // follows.
      const int node = new_node(token_text_, -1, -1);
      advance();
      return node;
    }
    if (look_ == kLParen) {
      advance();
      const int value = alternatives();
      expect(kRParen);
      return value;
    }
    if (look_ == kLBracket) {
      advance();
      const int value = alternatives();
      expect(kRBracket);
      // The empty node heads the choice, so whatever is appended later follows both the skip and
      // the bracketed content.
      return new_node("", -1, value);
    }
    throw Failure{};
  }

  int sequence() {
    const int first = item();
    while (look_ == kName || look_ == kLParen || look_ == kLBracket) append_item(first, item());
    return first;
  }

  int alternatives() {
    const int first = sequence();
    while (look_ == kBar) {
      advance();
      const int next = sequence();
      // The left side may already be a choice, so the new one goes at the end of its chain: in (a
      // | b) c | d, d is linked after b and does not get c.
      int n = first;
      while (nodes_[n].alt != -1) n = nodes_[n].alt;
      nodes_[n].alt = next;
    }
    return first;
  }

  void parse() {
    advance();
    expect(kStart);
    expect(kLParen);
    if (look_ != kName) throw Failure{};
    start_symbol_ = token_text_;
    advance();
    expect(kRParen);
    expect(kDot);
    while (look_ == kName) {
      const std::string name = token_text_;
      advance();
      expect(kArrow);
      const int first = alternatives();
      expect(kDot);
      // True only for the first rule, which replaces the unnamed placeholder from run(); slot 0 is
      // therefore the start rule. With no rules the placeholder stays, with first at -1.
      if (rule_count_ < static_cast<int>(rules_.size())) {
        rules_[rule_count_] = {true, name, first};
      } else {
        rules_.push_back({true, name, first});
      }
      ++rule_count_;
    }
    expect(kEnd);
  }

  // ---- rule checks ----------------------------------------------------------
  bool graph_holds(int n, const std::string& name) {
    if (n == -1 || nodes_[n].mark) return false;
    nodes_[n].mark = 1;
    if (nodes_[n].name == name) return true;
    return graph_holds(nodes_[n].next, name) || graph_holds(nodes_[n].alt, name);
  }

  void collect_references() {
    references_.clear();
    for (int i = 0; i < rule_count_; ++i) {
      for (int j = 0; j < rule_count_; ++j) {
        clear_marks();
        if (graph_holds(rules_[i].first, rules_[j].name)) {
          if (i == j) throw Failure{};  // self referencing
          // Entries are ordered by referencing rule, then referenced rule; inline_rules depends on
          // this when it inspects only entry 0.
          references_.push_back({j, i});
        }
      }
    }
  }

  void check_cycles() {
    std::vector<Reference> left = references_;
    // Each round drops references to rules that refer to nothing any more. If S uses A and A uses
    // B, the reference to B goes first, then the one to A. Rules the start rule cannot reach are
    // checked too.
    while (!left.empty()) {
      std::vector<bool> marked(left.size(), false);
      bool any = false;
      for (std::size_t e = 0; e < left.size(); ++e) {
        bool referencing = false;
        for (const Reference& other : left) {
          if (other.referencing == left[e].referenced) referencing = true;
        }
        if (!referencing) {
          marked[e] = true;
          any = true;
        }
      }
      if (!any) throw Failure{};  // cyclic definition
      std::vector<Reference> kept;
      for (std::size_t e = 0; e < left.size(); ++e) {
        if (!marked[e]) kept.push_back(left[e]);
      }
      left = kept;
    }
  }

  // ---- inlining -------------------------------------------------------------
  void reachable(int k, std::set<int>& seen) {
    if (k == -1 || seen.count(k)) return;
    seen.insert(k);
    reachable(nodes_[k].next, seen);
    reachable(nodes_[k].alt, seen);
  }

  int copy_node(int k) {
    if (k == -1) return -1;
    if (nodes_[k].mark != 0) return nodes_[k].mark;
    const int c = new_node(nodes_[k].name, -1, -1);
    // Set before the recursion so that a shared node is copied once. 0 can mean "not copied"
    // because the original already exists, so a copy's index is at least 1.
    nodes_[k].mark = c;
    const int alt = copy_node(nodes_[k].alt);
    nodes_[c].alt = alt;
    const int next = copy_node(nodes_[k].next);
    nodes_[c].next = next;
    return c;
  }

  int copy_graph(int k) {
    std::set<int> seen;
    reachable(k, seen);
    for (int n : seen) nodes_[n].mark = 0;
    return copy_node(k);
  }

  int replace(int n, const std::string& rule_name, int rule_first) {
    if (n == -1) return -1;
    if (nodes_[n].mark) return n;
    const int alt = replace(nodes_[n].alt, rule_name, rule_first);
    const int next = replace(nodes_[n].next, rule_name, rule_first);
    if (nodes_[n].name == rule_name) {
      const int c = copy_graph(rule_first);
      // The paths must be extended before alt is attached. For A c | b with A ---> x | y, the
      // copies of x and y get c, then b is linked after y; in the other order b would get c as
      // well. This call also clears the marks of the replace walk, so finished nodes may be
      // visited again, but they no longer carry the rule name.
      append_item(c, next);
      int last = c;
      while (nodes_[last].alt != -1) last = nodes_[last].alt;
      nodes_[last].alt = alt;
      // Several nodes can lead to n, so all links are moved to the one copy; otherwise a later
      // path would reach n and expand it again.
      for (Node& other : nodes_) {
        if (other.next == n) other.next = c;
        if (other.alt == n) other.alt = c;
      }
      for (int r = 0; r < rule_count_; ++r) {
        if (rules_[r].first == n) rules_[r].first = c;
      }
      nodes_[c].mark = 1;
      return c;
    }
    nodes_[n].next = next;
    nodes_[n].alt = alt;
    nodes_[n].mark = 1;
    return n;
  }

  void inline_rules() {
    // Ends because check_cycles has ruled out cycles. If two rules share a name, the earlier one
    // is inlined.
    while (!references_.empty() && references_[0].referencing == 0) {
      const int j = references_[0].referenced;
      clear_marks();
      const std::string name = rules_[j].name;
      const int first = rules_[j].first;
      rules_[0].first = replace(rules_[0].first, name, first);
      collect_references();
    }
  }

  // ---- word network -------------------------------------------------------
  int sentence_of(int key) {
    const auto found = sentence_numbers_.find(key);
    return found == sentence_numbers_.end() ? 0 : found->second;
  }

  void add_sentence_node(int key, int final) {
    if (sentence_of(key) != 0) return;
    // Sentence nodes are numbered from 1, leaving 0 for "none" in sentence_of.
    sentence_nodes_.push_back({key, 0, final});
    sentence_numbers_[key] = static_cast<int>(sentence_nodes_.size());
  }

  void walk_sentence_nodes(int n) {
    for (int m = n; m != -1; m = nodes_[m].alt) {
      if (nodes_[m].mark) continue;
      nodes_[m].mark = 1;
      add_sentence_node(nodes_[m].next, 0);
      walk_sentence_nodes(nodes_[m].next);
    }
  }

  void walk_parallel(int n) {
    for (int m = n; m != -1; m = nodes_[m].alt) {
      if (nodes_[m].mark) continue;
      nodes_[m].mark = 1;
      // A node inside a chain of alternatives must not also be the entry of a sentence node.
      if (nodes_[m].alt != -1 && sentence_of(nodes_[m].alt) != 0) throw Failure{};
      walk_parallel(nodes_[m].next);
    }
  }

  int find_word(const std::string& word) {
    for (std::size_t w = 0; w < words_.size(); ++w) {
      if (words_[w] == word) return static_cast<int>(w);
    }
    return -1;
  }

  void walk_words(int n) {
    if (n == -1 || nodes_[n].mark) return;
    nodes_[n].mark = 1;
    if (!nodes_[n].name.empty() && find_word(nodes_[n].name) < 0) words_.push_back(nodes_[n].name);
    walk_words(nodes_[n].next);
    walk_words(nodes_[n].alt);
  }

  int word_number(int m) {
    if (nodes_[m].name.empty()) return 1;
    const int w = find_word(nodes_[m].name);
    if (w < 0) throw Failure{};  // word not found
    // Number 1 is reserved for the empty name, so words_[0] is word 2.
    return w + 2;
  }

  int existing_sentence_of(int key) {
    const int s = sentence_of(key);
    if (s == 0) throw Failure{};  // sentence node not found
    return s;
  }

  // Carries a past an empty node by giving it the arcs of whatever follows, or making it final at
  // the end. In S ---> a [b]., the sentence node after a becomes final through the skip and also
  // gets an arc for b to the end node.
  void closure(int k, int a) {
    if (k == -1) {
      sentence_nodes_[a - 1].final = 1;
      return;
    }
    for (int m = k; m != -1; m = nodes_[m].alt) {
      const int word = word_number(m);
      if (word != 1) {
        add_arc(a, existing_sentence_of(nodes_[m].next), word);
      } else {
        closure(nodes_[m].next, a);
      }
    }
  }

  void build_arcs(int n) {
    if (n == -1 || nodes_[n].mark) return;
    const int a = existing_sentence_of(n);
    nodes_[n].mark = 1;
    for (int m = n; m != -1; m = nodes_[m].alt) {
      const int word = word_number(m);
      if (word != 1) {
        add_arc(a, existing_sentence_of(nodes_[m].next), word);
      } else {
        closure(nodes_[m].next, a);
      }
      build_arcs(nodes_[m].next);
    }
  }

  // Each arc points to the arc before it from the same sentence node; the
  // node's first arc is its last one.
  void chain_arcs() {
    for (std::size_t a = 0; a < arcs_.size(); ++a) {
      // Arc numbers start at 1 and 0 ends the chain: if arcs 1 and 3 leave a node, first_arc is 3,
      // arc 3 points to 1 and arc 1 to 0.
      SentenceNode& from = sentence_nodes_[static_cast<std::size_t>(arcs_[a].from - 1)];
      arcs_[a].next_arc = from.first_arc;
      from.first_arc = static_cast<int>(a) + 1;
    }
  }

  // The compiler's tables hold at most 2^20 entries.
  void add_arc(int from, int to, int word) {
    if (arcs_.size() == kMaxEntries) throw Failure{};
    arcs_.push_back({from, to, word, 0});
  }

  void finish() {
    if (rules_[0].named && rules_[0].name != start_symbol_) throw Failure{};
    for (int i = 1; i < rule_count_; ++i) {
      if (rules_[i].name == start_symbol_) throw Failure{};
    }
    collect_references();
    check_cycles();
    inline_rules();

    const int start = rules_[0].first;
    add_sentence_node(start, start == -1 ? 1 : 0);
    // The end has key -1 and is number 2, after the start. With no rules, start is -1 itself, so
    // this call adds nothing and the single node is already final.
    add_sentence_node(-1, 1);
    clear_marks();
    walk_sentence_nodes(start);
    clear_marks();
    walk_parallel(start);
    clear_marks();
    // Added before the walk so that it comes first; a grammar that uses _SIL itself then finds
    // this entry instead of adding another.
    if (silence_) words_.push_back("_SIL");
    walk_words(start);
    clear_marks();
    build_arcs(start);
    chain_arcs();
  }

  const std::string text_;
  const bool silence_;
  std::size_t cursor_ = 0;
  int look_ = kEnd;
  std::string token_text_;
  std::string start_symbol_;
  std::vector<Node> nodes_;
  std::vector<Rule> rules_;
  int rule_count_ = 0;
  std::vector<Reference> references_;
  std::vector<SentenceNode> sentence_nodes_;
  std::map<int, int> sentence_numbers_;  // key -> sentence-node number
  std::vector<std::string> words_;
  std::vector<Arc> arcs_;
};

}  // namespace

WordNetwork build_word_network(const std::string& text, bool silence) {
  return Grammar(text, silence).run();
}

}  // namespace vrz::netcomp::reference
