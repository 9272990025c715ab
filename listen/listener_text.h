// How the listener writes words and numbers in its lines and summaries, in
// one place, so that a sentence and a rate read the same in every mode.
#pragma once

#include <string>
#include <vector>

namespace vrz::listen {

// The words of a sentence with a space between each two; "" for none.
std::string joined(const std::vector<std::string>& words);

// A number with a fixed count of decimals: fixed(0.5, 2) is "0.50".
std::string fixed(double value, int decimals);

}  // namespace vrz::listen
