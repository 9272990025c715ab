// Proves that a package's network hears what its command file names: every
// magic word and kept variant on its own, and every command as a whole
// sentence, with each word of an extension's value table in the extension's
// place. The compiler runs it on every package before publishing it, the
// inspector's check as one of its properties. Tested by heard_proof_test.cc.
#pragma once

#include <optional>
#include <string>

#include "proof/command_file.h"
#include "proof/expected_language.h"
#include "proof/word_graph.h"

namespace vrz::proof {

// The first word or command the network does not hear, described; nothing
// when it hears all of them.
std::optional<std::string> find_unheard(WordGraph& graph, const ExpectedLanguage& expected,
                                        const CommandFile& file);

// True when some sentence of the network is this word alone.
bool hears_alone(WordGraph& graph, WordId word);

// "LIGHT", or "<extension 256>" for an extension item.
std::string item_text(const WordGraph& graph, const CommandItem& item);
// The items of a command, blank-separated.
std::string items_text(const WordGraph& graph, const std::vector<CommandItem>& items);
// command 3 "LIGHT ON"
std::string command_text(const WordGraph& graph, const ExpectedCommand& command);

}  // namespace vrz::proof
