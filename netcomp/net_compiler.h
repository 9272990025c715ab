// The compiler's engine: one per compiler run, created empty, owning every
// table the run loads or builds until release. Its fields fall into groups,
// each filled by one step of the compiler; the steps live in their own
// modules and work on the groups they need.
#pragma once

#include <cstdint>
#include <new>
#include <string>

#include "netcomp/compile_error.h"
#include "netcomp/grammar_graph.h"
#include "netcomp/language_files.h"
#include "netcomp/state_network.h"
#include "netcomp/word_network.h"

namespace vrz::netcomp {

// Mode-flag bit that forbids a variant maximum of 0 and a non-zero selection switch.
inline constexpr int kModeStrictPronunciation = 2;

// compile_grammar results.
inline constexpr int kCompileOk = 0;
inline constexpr int kCompileFailed = 1;
inline constexpr int kCompileNoMemory = 3;
inline constexpr int kCompileForbiddenSettings = 9;

// write_network_files results.
inline constexpr int kWriteOk = 0;
inline constexpr int kWriteFailed = 1;
inline constexpr int kWriteNeedsNormalisation = 5;
inline constexpr int kWriteFlagged = 8;

// The numbers the driver read from the argument vector, and the failure
// flag. What the load stage derives (the boundary phone, the context-free
// flag) lives with the language data it came from.
struct RunState {
  bool failed = false;          // a check inside a stage raised an error
  std::string failure_message;  // the text that error carried; never printed
  int mode_flags = 0;
  int byte_order = 0;  // non-zero: 16-bit values are written low byte first
};

// Settings and tables of the network expansion.
struct ExpansionState {
  int silence = 0;    // non-zero: the word "_SIL" and silence at the sentence ends
  int selection = 0;  // non-zero: each word's base pronunciation
  int variant_max = 0;
  std::int32_t grammar_word_count = 0;  // word-table size when the parse finished
  std::int32_t variant_counter = 0;     // variants of the current word taken so far
  TriphoneTable triphones;
  std::vector<NetState> states;
  std::vector<std::int32_t> final_states;  // states after which the sentence may end
  std::size_t successor_entries = 0;       // over all states, against the limit

  void clear_tables();
};

class NetCompiler {
 public:
  NetCompiler() = default;
  NetCompiler(const NetCompiler&) = delete;
  NetCompiler& operator=(const NetCompiler&) = delete;
  ~NetCompiler() { release(); }

  // Parses the grammar text, checks its rules and builds the word network,
  // then expands it into the state network. 0 on success; 1 when the parse,
  // a check or the expansion failed; 3 when memory ran out while copying the
  // text or preparing the parse; 9 when the mode flags forbid the variant
  // maximum or selection switch; 1 or 2 from the variant step.
  int compile_grammar(const std::string& text, int variant_max, int selection, int silence);

  // The first part of compile_grammar: frees the grammar data, parses the
  // text, checks its rules and builds the word network. 0 on success; 1 when
  // the parse or a check failed; 3 when memory ran out before the parse.
  int parse_grammar_text(const std::string& text, int silence);

  // Writes the network and model files into output_dir. 0 on success; 1
  // when a file could not be written or a value or model reference does not
  // fit; 5 when the model's byte vectors need a normalisation switch that is
  // 0; 8 instead of 0 when flag is non-zero.
  int write_network_files(const std::string& output_dir, int mean_switch, int variance_switch,
                          int flag);

  // Frees everything the grammar stage built; safe to run more than once.
  void free_grammar_data();

  // Frees everything the engine holds; safe to run more than once.
  void release();

  RunState run;
  LanguageData language;  // model header, model tables and lexicon
  GrammarState grammar;
  WordNetwork network;
  ExpansionState expansion;

 private:
  int expand_network(int variant_max, int selection);
};

// Runs one step of a stage. An error the step raises sets the engine's
// failure flag and keeps its message (never printed); false then.
template <typename Step>
bool run_checked(NetCompiler& engine, Step step) {
  try {
    step();
    return true;
  } catch (const CompileError& error) {
    engine.run.failed = true;
    engine.run.failure_message = error.message();
  } catch (const std::bad_alloc&) {
    engine.run.failed = true;
    engine.run.failure_message = "Memory Allocation Error";
  }
  return false;
}

}  // namespace vrz::netcomp
