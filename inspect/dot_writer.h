// Draws a package as a Graphviz DOT graph: the word network (the network's
// sentences with shared beginnings and endings merged, one node per place in
// a sentence, one edge per group of words), the command trees of the command
// file, or the raw state network.
#pragma once

#include <string>

#include "proof/package.h"

namespace vrz::inspect {

enum class DotView { kWords, kCommands, kStates };

// Nothing when the files the view needs are missing or do not decode.
std::optional<std::string> write_dot(const proof::Package& package, DotView view);

// Runs Graphviz's dot on the text to make a PNG. Returns an error message, or
// nothing on success.
std::optional<std::string> render_png(const std::string& dot_text, const std::string& png_path);

}  // namespace vrz::inspect
